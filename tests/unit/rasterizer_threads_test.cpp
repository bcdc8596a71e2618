#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "rasterizer_threads.h"
#include "view_settings.h"

namespace {

Scene sceneOf(bool figure, int style) {
    Scene scene;
    scene.showFigure = figure;
    scene.renderStyle = style;
    return scene;
}

// Threads only where one thread takes longer than a 60 Hz frame to draw and
// read back the scene, by its measured cost per megapixel, and then only
// with cores to spare beyond the render's own threads.
TEST(RasterizerThreads, OnlyScenesOneThreadCannotDrawInAFrameGetThreads) {
    const Scene cube = sceneOf(false, RENDER_WIREFRAME), solidCube = sceneOf(false, RENDER_SOLID_OUTLINED),
                figure = sceneOf(true, RENDER_SOLID_OUTLINED), solid = sceneOf(true, RENDER_SOLID),
                wireframe = sceneOf(true, RENDER_WIREFRAME);
    const struct {
        const char* what;
        const Scene& scene;
        int width, height, cores, expected;
    } cases[] = {
        {"cube", cube, 640, 480, 15, 0},
        {"cube", cube, 1920, 1080, 15, 0},
        {"cube", cube, 3840, 2160, 15, 0},                        // 10 ms a frame
        {"cube", cube, 5120, 2880, 15, 4},                        // 18 ms
        {"cube in a solid style", solidCube, 3840, 2160, 15, 0},  // the cube is flat in every style
        {"figure", figure, 640, 480, 15, 0},
        {"figure", figure, 1920, 1080, 15, 0},
        {"figure", figure, 3840, 2160, 15, 4},  // 16.7 ms, just over the frame
        {"figure, Solid", solid, 3840, 2160, 15, 4},
        {"figure, Wireframe", wireframe, 3840, 2160, 15, 0},
        {"figure", figure, 3840, 2160, 64, 4},
        {"figure", figure, 3840, 2160, 7, 4},
        {"figure", figure, 3840, 2160, 6, 3},
        {"figure", figure, 3840, 2160, 5, 2},
        {"figure", figure, 3840, 2160, 4, 0},  // one thread would only hand over
        {"figure", figure, 3840, 2160, 1, 0},
        {"figure", figure, 0, 1080, 15, 0},
        {"figure", figure, -5, 1080, 15, 0},
        {"cube", cube, 16384, 16384, 15, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rasterizerThreads(c.scene, c.width, c.height, c.cores), c.expected)
            << c.what << " at " << c.width << "x" << c.height << " on " << c.cores << " cores";
}

TEST(RasterizerThreads, AValueTheUserSetWins) {
    const char* before = getenv("LP_NUM_THREADS");
    const std::string saved = before ? before : "";
    setenv("LP_NUM_THREADS", "7", 1);
    chooseRasterizerThreads(sceneOf(true, RENDER_SOLID_OUTLINED), 3840, 2160);
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "7");
    unsetenv("LP_NUM_THREADS");
    chooseRasterizerThreads(sceneOf(true, RENDER_SOLID_OUTLINED), 1920, 1080);
    EXPECT_STREQ(getenv("LP_NUM_THREADS"), "0");
    if (before) {
        setenv("LP_NUM_THREADS", saved.c_str(), 1);
    } else {
        unsetenv("LP_NUM_THREADS");
    }
}

}  // namespace
