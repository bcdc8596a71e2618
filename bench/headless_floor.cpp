// The least a headless render of frame files can do, the floor quillo-render
// is judged against: a program of its own, so that it pays what any headless
// program pays (loading Mesa and LLVM, making the context, the first frame's
// shaders) and nothing more. The same context and config (EGL on Mesa's
// surfaceless platform, the view window's framebuffer format), the same
// rasterizer threads, the same scene code drawing the same poses, the same
// read-back; then, on the same thread, the frame's PPM bytes put together
// and handed to one plain write() into a new file. No writer threads, no
// replacement of the file beside its name, no progress, no signals.
//
//   headless_floor KEYFRAME_FILE DIR WIDTH HEIGHT [--figure] [--no-files] [--chunk K/N]
//
// writes DIR/frame000.ppm ... for the whole animation: the cube, or with
// --figure the figure in Solid w/ outlines; with --chunk the frames of
// quillo-render's chunk K of N. Its frames must equal quillo-render's; the
// benchmarks that run it check that they do. With --no-files it only draws
// and reads back each frame: what is left of a render when files cost
// nothing, the bound no writing can get below.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animation_document.h"
#include "figure.h"
#include "frame_files.h"
#include "frame_readback.h"
#include "frame_stream.h"
#include "keyframe_file.h"
#include "netpbm.h"
#include "offscreen_gl.h"
#include "rasterizer_threads.h"
#include "render_options.h"
#include "scene.h"
#include "view_format.h"
#include "wall_clock.h"

namespace {

[[noreturn]] void fail(const std::string& why) {
    fprintf(stderr, "headless_floor: %s\n", why.c_str());
    exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        fprintf(stderr, "Usage: headless_floor KEYFRAME_FILE DIR WIDTH HEIGHT [--figure] [--no-files] [--chunk K/N]\n");
        return 2;
    }
    const std::string directory = argv[2];
    const int width = atoi(argv[3]), height = atoi(argv[4]);
    bool figure = false, files = true;
    FrameSelection selection;
    for (int i = 5; i < argc; i++) {
        if (strcmp(argv[i], "--figure") == 0)
            figure = true;
        else if (strcmp(argv[i], "--no-files") == 0)
            files = false;
        else if (strcmp(argv[i], "--chunk") == 0 && i + 1 < argc &&
                 sscanf(argv[++i], "%lld/%lld", &selection.chunk, &selection.chunks) == 2)
            continue;
        else
            fail(std::string("unknown option ") + argv[i]);
    }
    if (width < 1 || height < 1) fail("bad size");

    AnimationDocument animation(wallSeconds);
    if (loadKeyframes(argv[1], animation.keyframes, &animation.maxValidKeyframe).kind != LoadResult::Loaded)
        fail(std::string("cannot load ") + argv[1]);
    const FrameRange range = selectFrames(selection, frameCount(animation.endTime()));

    Scene scene;
    scene.showFigure = figure;
    scene.renderStyle = figure ? RENDER_SOLID_OUTLINED : RENDER_WIREFRAME;
    chooseRasterizerThreads(scene, width, height);
    OffscreenGl gl;
    std::string error;
    if (!gl.open(width, height, VIEW_FRAMEBUFFER_FORMAT, error)) fail(error);
    initSceneGl();
    setSceneViewport(width, height);

    const size_t columns = static_cast<size_t>(width), rows = static_cast<size_t>(height);
    std::vector<unsigned char> bgra(columns * rows * 4);
    const std::string header = rawPpmHeader(width, height);
    std::vector<unsigned char> file(header.size() + columns * rows * 3);
    memcpy(file.data(), header.data(), header.size());
    for (int k = static_cast<int>(range.first); k <= range.last; k++) {
        const Vector pose = animation.getInterpolatedJointDOFS(frameTime(k));
        scene.pose = &pose;
        drawScene(scene);
        readFrame(width, height, bgra.data());
        if (!files) continue;
        rgbTopRowFirst(bgra.data(), width, height, width, height, &file[header.size()]);
        const std::string path = directory + "/" + frameFileName(k);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, file.data(), file.size()) != static_cast<ssize_t>(file.size()) || close(fd) != 0)
            fail("cannot write " + path + ": " + strerror(errno));
    }
    return 0;
}
