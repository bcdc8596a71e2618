// What a render to files costs per frame, in the real program's view, with
// the floors it is judged against, all measured in the same run. Needs an X
// display (bench/run-all starts an Xvfb). Files go to a temporary directory
// that is removed afterwards.
//
//   render_bench [--figure] [width height [rounds]]
//
// With --figure the view shows the figure in Solid w/ outlines, walking,
// instead of the cube.
//
// Each round measures, in turn and in an order that rotates from round to
// round (the machine is shared, so neighbours' load spreads over all three):
//   - the export: the Render Frames To File button pressed through the
//     control layer, exactly as a click runs it;
//   - the GL-only loop: the view's drawing, the read-back and a swap for
//     every frame, no file;
//   - one write() per frame of a frame file's bytes into a new file.
// A separate pass puts glFinish between the phases of each frame (drawing,
// read-back, conversion, write, swap) to show where the time goes.
//
// The benchmark checks that it measures the view: the first frame's corner
// is the clear colour, the last frame's file holds exactly what the view's
// back buffer holds after the render, and every file is whole. It stops
// with "render_bench: FAILED" otherwise.

#include <GL/freeglut.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "animator.h"
#include "bench_support.h"
#include "control_windows.h"
#include "figure.h"
#include "frame_files.h"
#include "glui.h"
#include "netpbm.h"

namespace {

using Bytes = std::vector<unsigned char>;

using bench::fail;

int rounds = 5;
std::string workDir;  // the scratch directory
// A window of the benchmark's own: a timer callback may find any window
// current, and this one is when the button is pressed.
int notTheView = 0;

std::string frameName(int k) {
    char name[32];
    snprintf(name, sizeof name, FRAME_FILE_NAME, k);
    return name;
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string header() {
    char text[64];
    snprintf(text, sizeof text, "P6\n%d %d\n255\n", Win[0], Win[1]);
    return text;
}

size_t frameFileSize() { return header().size() + (size_t)Win[0] * Win[1] * 3; }

// A fresh, empty directory for one variant, and the working directory there.
void enter(const std::string& name) {
    const std::string path = workDir + "/" + name;
    const std::string command = "rm -rf '" + path + "' && mkdir '" + path + "'";
    if (system(command.c_str()) != 0 || chdir(path.c_str()) != 0) fail("cannot prepare " + path);
}

void poseFrame(int k) { joint_ui_data->setDOFVector(getInterpolatedJointDOFS(DUMP_SEC_PER_FRAME * (float)k)); }

Bytes readView() {
    Bytes rgba((size_t)Win[0] * Win[1] * 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, Win[0], Win[1], GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

// The file's pixels as the view holds them: rows bottom first, four bytes each.
Bytes filePixelsAsView(const Bytes& file) {
    const size_t start = header().size();
    const size_t w = Win[0], h = Win[1];
    Bytes rgba(w * h * 4);
    for (size_t r = 0; r < h; r++)
        for (size_t c = 0; c < w; c++)
            for (size_t k = 0; k < 3; k++) rgba[((h - 1 - r) * w + c) * 4 + k] = file[start + (r * w + c) * 3 + k];
    return rgba;
}

bool sameRgb(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) return false;
    return true;
}

bool isClearColour(const unsigned char* rgb) {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    for (int k = 0; k < 3; k++)
        if (std::abs(rgb[k] - clear[k] * 255.0f) > 1.0f) return false;
    return true;
}

// ---------------------------------------------------------------------------
// The three variants of a round; each returns milliseconds per frame.

GLUI_Button* renderButton() {
    auto* button = dynamic_cast<GLUI_Button*>(glui_keyframe->find_control("Render Frames To File"));
    if (!button) fail("no Render Frames To File button in Keyframe Control");
    return button;
}

double exportRound(int frames, bool checkPictures) {
    enter("export");
    if (checkPictures) {
        // Nothing of an earlier frame stays in the view for the check to find.
        glutSetWindow(windowID);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        initGl();
    }
    // The button path must make the view current itself.
    glutSetWindow(notTheView);
    Timer clock;
    renderButton()->user_click();
    const double ms = 1000.0 * clock.elapsed() / frames;
    glutSetWindow(windowID);

    bench::expectStatus(bench::renderedStatus(frames));
    for (int k = 0; k < frames; k++) {
        if (access(frameName(k).c_str(), F_OK) != 0) fail(frameName(k) + " was not written");
    }
    if (checkPictures) {
        const Bytes first = readFile(frameName(0));
        if (first.size() != frameFileSize()) fail(frameName(0) + " is not a whole frame");
        const unsigned char* pixels = first.data() + header().size();
        long white = 0;  // the cube's colour, which the figure never shows
        for (size_t i = 0; i + 2 < first.size() - header().size(); i += 3)
            white += pixels[i] == 255 && pixels[i + 1] == 255 && pixels[i + 2] == 255;
        if (showFigure ? white > 0 : white < 1000)
            fail(frameName(0) + (showFigure ? " shows the cube, not the figure" : " does not show the cube"));
        const unsigned char* corner = pixels;
        if (!isClearColour(corner))
            fail(frameName(0) + "'s corner is " + std::to_string(corner[0]) + "," + std::to_string(corner[1]) + "," +
                 std::to_string(corner[2]) + ", not the view's clear colour");
        const Bytes last = readFile(frameName(frames - 1));
        if (last.size() != frameFileSize()) fail(frameName(frames - 1) + " is not a whole frame");
        if (!sameRgb(filePixelsAsView(last), readView()))
            fail(frameName(frames - 1) + " differs from what the view holds after the render");
    }
    return ms;
}

double glOnlyRound(int frames) {
    glutSetWindow(windowID);
    Bytes rgba((size_t)Win[0] * Win[1] * 4);
    Timer clock;
    for (int k = 0; k < frames; k++) {
        poseFrame(k);
        drawView();
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, Win[0], Win[1], GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        glutSwapBuffers();
    }
    glFinish();
    const double ms = 1000.0 * clock.elapsed() / frames;
    if (!isClearColour(rgba.data())) fail("the GL-only loop did not read the view");
    return ms;
}

void writeOnce(const std::string& name, const Bytes& bytes) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || write(fd, bytes.data(), bytes.size()) != (ssize_t)bytes.size() || close(fd) != 0)
        fail("cannot write " + name);
}

double writeRound(int frames, const Bytes& fileBytes) {
    enter("write");
    Timer clock;
    for (int k = 0; k < frames; k++) writeOnce(frameName(k), fileBytes);
    return 1000.0 * clock.elapsed() / frames;
}

// ---------------------------------------------------------------------------
// The phases of a frame, each finished before the next starts.

enum Phase { Draw, ReadBack, Conversion, Write, Swap, PHASES };
const char* const phaseNames[PHASES] = {"drawing", "read-back", "conversion", "write", "swap"};

void phaseRound(int frames, std::vector<double> (&perPhase)[PHASES]) {
    enter("phases");
    glutSetWindow(windowID);
    const size_t w = Win[0], h = Win[1];
    Bytes rgba(w * h * 4);
    const std::string head = header();
    Bytes file(head.begin(), head.end());
    file.resize(frameFileSize());
    double sum[PHASES] = {};
    for (int k = 0; k < frames; k++) {
        poseFrame(k);
        Timer clock;
        drawView();
        glFinish();
        sum[Draw] += clock.elapsed();

        clock.reset();
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, Win[0], Win[1], GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        sum[ReadBack] += clock.elapsed();

        clock.reset();
        for (size_t r = 0; r < h; r++) rgbaToRgb(&rgba[(h - 1 - r) * w * 4], w, &file[head.size() + r * w * 3]);
        sum[Conversion] += clock.elapsed();

        clock.reset();
        writeOnce(frameName(k), file);
        sum[Write] += clock.elapsed();

        clock.reset();
        glutSwapBuffers();
        glFinish();
        sum[Swap] += clock.elapsed();
    }
    for (int p = 0; p < PHASES; p++) perPhase[p].push_back(1000.0 * sum[p] / frames);
}

// ---------------------------------------------------------------------------
// Report

struct Figure {
    double min, median;
};

Figure figure(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
}

void line(const char* what, Figure f, Figure floor, const char* floorName) {
    printf("  %-36s %7.3f / %7.3f ms   %5.2f / %5.2f x %s\n", what, f.min, f.median, f.min / floor.min,
           f.median / floor.median, floorName);
}

void run(int) {
    workDir = bench::makeScratchDir();
    glutSetWindow(windowID);
    if (Win[0] != glutGet(GLUT_WINDOW_WIDTH) || Win[1] != glutGet(GLUT_WINDOW_HEIGHT))
        fail("the view is not the size asked for");
    const int frames = frameCount(keyframes[maxValidKeyframe].getTime());

    exportRound(frames, true);  // not counted: brings the renderer and the page cache up to speed
    const Bytes fileBytes = readFile(workDir + "/export/" + frameName(frames - 1));
    std::vector<double> exported, glOnly, written;
    std::vector<double> perPhase[PHASES];
    for (int r = 0; r < rounds; r++) {
        for (int i = 0; i < 3; i++) {
            switch ((r + i) % 3) {
            case 0: exported.push_back(exportRound(frames, r == 0)); break;
            case 1: glOnly.push_back(glOnlyRound(frames)); break;
            case 2: written.push_back(writeRound(frames, fileBytes)); break;
            }
        }
    }
    for (int r = 0; r < rounds; r++) phaseRound(frames, perPhase);

    const Figure e = figure(exported), g = figure(glOnly), w = figure(written);
    printf("render %dx%d, %s, %d frames, %d rounds; min / median ms per frame, and as a ratio of the floor\n", Win[0],
           Win[1], showFigure ? "figure in Solid w/ outlines" : "cube", frames, rounds);
    line("one write() of the same bytes", w, w, "one write()");
    line("GL only: draw, read back, swap", g, w, "one write()");
    line("export: Render Frames To File", e, w, "one write()");
    line("export", e, g, "GL only");
    printf("  goal: export <= 1.00 x GL only at 640x480, <= 1.15 x at 1920x1080\n");
    printf("phases, glFinish between them\n");
    for (int p = 0; p < PHASES; p++) line(phaseNames[p], figure(perPhase[p]), w, "one write()");
    fflush(stdout);

    bench::removeScratchDir();
    exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    const bool figure = argc > 1 && strcmp(argv[1], "--figure") == 0;
    if (figure) argv[1] = argv[0], argc--, argv++;
    char* sizeArgs[] = {argv[0], argc > 2 ? argv[1] : (char*)"640", argc > 2 ? argv[2] : (char*)"480"};
    if (argc > 3) rounds = std::max(1, atoi(argv[3]));
    readWindowSize(3, sizeArgs);
    initDS();
    initGlut(1, argv);
    initGlui();
    initGl();
    glutInitWindowSize(64, 64);
    notTheView = glutCreateWindow("render_bench: not the view");
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
    });

    // Translate x -2 -> 2 -> 0 over 10 s: 241 frames.
    *keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    keyframes[1].setTime(5.0f);
    *keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    keyframes[2].setTime(10.0f);
    *keyframes[2].getDOFPtr(ROOT_TRANSLATE_X) = 0.0f;
    maxValidKeyframe = 2;
    if (figure) {
        showFigure = 1;
        renderStyle = RENDER_SOLID_OUTLINED;
        // A stride each way: arms and legs swing through the whole render.
        const int swinging[] = {R_SHOULDER_PITCH, L_HIP_PITCH, R_KNEE, L_ELBOW, HEAD};
        for (int k = 0; k < 3; k++)
            for (int dof : swinging) *keyframes[k].getDOFPtr(dof) = k == 1 ? 40.0f : 5.0f;
    }

    glutTimerFunc(1000, run, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
