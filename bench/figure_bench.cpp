// What showing the figure costs against the cube, in the real program's view:
// the time per redraw (draw and swap, as playback does) and per exported
// frame (draw, read-back, file write and swap, as Render Frames To File does),
// for the cube and for the figure in each render style. The scenes take turns
// in rounds, and each ratio to the cube is the median of the ratios within a
// round, so that a machine whose load changes weighs on all alike. Needs an X
// display (bench/run-all starts an Xvfb). Frame files go to a temporary
// directory that is removed afterwards.
//
//   figure_bench [width height [rounds]]
//
// The benchmark checks that it measures what it names: every render says on
// the status line that all its frames went to file, and the first frame shows
// the scene, the cube alone or the figure in its style. It stops with
// "figure_bench: FAILED" otherwise.

#include <GL/freeglut.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "animator.h"
#include "application.h"
#include "bench_support.h"
#include "control_windows.h"
#include "figure.h"
#include "frame_export.h"
#include "frame_files.h"
#include "timer.h"
#include "view_window.h"

namespace {

using bench::fail;
using bench::processSeconds;

// Many short rounds: the load of a shared machine changes less within one.
int rounds = 41;
const int REDRAWS = 30;                 // per scene and round
const float ANIMATION_SECONDS = 0.25f;  // 7 exported frames per scene and round

struct Scene {
    const char* name;
    int figure, style;
    std::vector<double> redraw, exported, cpu;  // seconds per frame, one per round
};

double median(const std::vector<double>& v) { return bench::figure(v).median; }

// The median of a[i] / floor[i].
double medianRatio(const std::vector<double>& a, const std::vector<double>& floor) {
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); i++) r.push_back(a[i] / floor[i]);
    return median(r);
}

// The frame file's pixels (P6, 8 bits), to check what was really drawn.
std::vector<unsigned char> readFrame(const char* name) {
    FILE* f = fopen(name, "rb");
    if (!f) fail("a frame file is missing");
    int w = 0, h = 0, maxval = 0;
    if (fscanf(f, "P6 %d %d %d", &w, &h, &maxval) != 3 || fgetc(f) == EOF || w != Win[0] || h != Win[1] ||
        maxval != 255)
        fail("a frame file has the wrong header");
    std::vector<unsigned char> rgb((size_t)w * h * 3);
    if (fread(rgb.data(), 1, rgb.size(), f) != rgb.size()) fail("a frame file is short");
    fclose(f);
    return rgb;
}

struct Census {
    long white = 0, orange = 0, dark = 0;
};

Census census(const std::vector<unsigned char>& rgb) {
    Census c;
    for (size_t i = 0; i < rgb.size(); i += 3) {
        const int r = rgb[i], g = rgb[i + 1], b = rgb[i + 2];
        if (r == 255 && g == 255 && b == 255) c.white++;
        if (r > 200 && g > 60 && g < 180 && b < 80) c.orange++;
        if (r < 40 && g < 40 && b < 40) c.dark++;
    }
    return c;
}

// Fails unless the first frame file shows what the scene should: the white
// cube alone, or the figure with its orange beak and feet, outlined in black
// only in that style.
void checkPicture(const Scene& s) {
    const Census c = census(readFrame("frame000.ppm"));
    if (!s.figure) {
        if (c.white < 1000 || c.orange || c.dark) fail("the cube's frame does not show the white cube alone");
        return;
    }
    if (c.orange < 50) fail("a figure frame shows no orange beak and feet");
    if (c.white > 0) fail("a figure frame shows the white cube");
    if ((s.style == RENDER_SOLID_OUTLINED) != (c.dark > 200))
        fail("black outlines where there should be none, or none where there should be");
}

void measure(Scene& s) {
    viewSettings.showFigure = s.figure;
    viewSettings.renderStyle = s.style;

    // Redraws as playback makes them: the pose changes every frame.
    double cpu = processSeconds();
    Timer clock;
    for (int k = 0; k < REDRAWS; k++) {
        document.joint_ui_data.setDOFVector(document.getInterpolatedJointDOFS(ANIMATION_SECONDS * (float)k / REDRAWS));
        display();
    }
    glFinish();
    s.redraw.push_back(clock.elapsed() / REDRAWS);
    s.cpu.push_back((processSeconds() - cpu) / REDRAWS);

    clock.reset();
    renderFramesToFileButton(0);
    s.exported.push_back(clock.elapsed() / frameCount(ANIMATION_SECONDS));
    bench::expectStatus(bench::renderedStatus(frameCount(ANIMATION_SECONDS)));
    checkPicture(s);
}

void run(int) {
    if (chdir(bench::makeScratchDir().c_str()) != 0) fail("cannot enter the temporary directory");
    // As for a button of the control windows: the view is the current window.
    glutSetWindow(windowID);

    Scene scenes[] = {{"cube", 0, RENDER_WIREFRAME, {}, {}, {}},
                      {"figure, Wireframe", 1, RENDER_WIREFRAME, {}, {}, {}},
                      {"figure, Solid", 1, RENDER_SOLID, {}, {}, {}},
                      {"figure, Solid w/ outlines", 1, RENDER_SOLID_OUTLINED, {}, {}, {}}};
    for (Scene& s : scenes) measure(s);  // warm-up: the driver compiles its state on first use
    for (Scene& s : scenes) s.redraw.clear(), s.exported.clear(), s.cpu.clear();
    // Each round starts with another scene, so none always follows the others' file writes.
    const int n = sizeof scenes / sizeof scenes[0];
    for (int round = 0; round < rounds; round++)
        for (int k = 0; k < n; k++) measure(scenes[(round + k) % n]);

    const Scene& cube = scenes[0];
    printf("figure vs cube %dx%d, median of %d rounds\n", Win[0], Win[1], rounds);
    printf("  %-26s %10s %10s %10s %8s %8s\n", "", "redraw ms", "redraw cpu", "export ms", "redraw", "export");
    for (const Scene& s : scenes)
        printf("  %-26s %10.3f %10.3f %10.3f %7.2fx %7.2fx\n", s.name, 1000 * median(s.redraw), 1000 * median(s.cpu),
               1000 * median(s.exported), medianRatio(s.redraw, cube.redraw), medianRatio(s.exported, cube.exported));
    printf("  (target: an exported frame of the figure within 1.10x of the cube's)\n");
    bench::finish();
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc > 3) rounds = std::max(1, atoi(argv[3]));
    bench::startProgram(argv[0], argc > 2 ? argv[1] : "640", argc > 2 ? argv[2] : "480");

    // A walk cycle's extremes: arms and legs swing, the head turns, the beak opens.
    const struct {
        float time;
        std::vector<std::pair<int, float>> dofs;
    } keys[] = {
        {0.0f,
         {{ROOT_TRANSLATE_X, -1},
          {R_SHOULDER_PITCH, 40},
          {L_SHOULDER_PITCH, -40},
          {R_HIP_PITCH, -30},
          {L_HIP_PITCH, 30},
          {L_KNEE, 50},
          {R_ELBOW, 60}}},
        {ANIMATION_SECONDS / 2,
         {{ROOT_TRANSLATE_X, 0}, {HEAD, 40}, {BEAK, 1}, {R_SHOULDER_ROLL, 30}, {L_SHOULDER_ROLL, 30}}},
        {ANIMATION_SECONDS,
         {{ROOT_TRANSLATE_X, 1},
          {R_SHOULDER_PITCH, -40},
          {L_SHOULDER_PITCH, 40},
          {R_HIP_PITCH, 30},
          {L_HIP_PITCH, -30},
          {R_KNEE, 50},
          {L_ELBOW, 60}}},
    };
    for (int i = 0; i < 3; i++) {
        document.keyframes[i].setTime(keys[i].time);
        for (const auto& d : keys[i].dofs) *document.keyframes[i].getDOFPtr(d.first) = d.second;
    }
    document.maxValidKeyframe = 2;

    glutTimerFunc(1000, run, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
