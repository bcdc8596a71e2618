// quillo-render against the GUI's own render of the same animation, and
// chunks in parallel against one process, measured side by side in one run.
// Needs an X display for the GUI's part (bench/run-all starts an Xvfb).
//
//   headless_bench QUILLO_RENDER [--figure] [rounds [seconds]]
//
// The animation is 40 seconds long unless `seconds` says otherwise: 961
// frames at 640x480, the cube (or with --figure the figure in Solid w/
// outlines). Each round runs, in an order
// that rotates from round to round (the machine is shared):
//   - the GUI: Render Frames To File pressed through the control layer, in
//     this process's view window, from the press to the final status;
//   - quillo-render as one process, from its start to its exit;
//   - quillo-render as 4 processes at once, one chunk each, from the start
//     of the first to the exit of the last.
// Besides the min and median of each, the report gives the two ratios taken
// within each round, where all three met the same load from neighbours.
// Before the GUI starts, one pass of quillo-render's steps in an off-screen
// context of this process, each finished before the next (glFinish), shows
// where a frame's time goes: drawing, read-back, writing the file.
//
// It checks that it measured real frames: the first round's files of all
// three are compared byte for byte, every file of every round is whole, and
// the first frame shows the scene over the clear colour. It stops with
// "headless_bench: FAILED" otherwise.

#include <GL/freeglut.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "animator.h"
#include "application.h"
#include "bench_support.h"
#include "control_windows.h"
#include "figure.h"
#include "frame_files.h"
#include "frame_readback.h"
#include "glui.h"
#include "interpolation.h"
#include "keyframe_buttons.h"
#include "keyframe_file.h"
#include "netpbm.h"
#include "offscreen_gl.h"
#include "rasterizer_threads.h"
#include "scene.h"
#include "view_format.h"
#include "wall_clock.h"

extern char** environ;

namespace {

using bench::Bytes;
using bench::fail;
using bench::readFile;

const int WIDTH = 640, HEIGHT = 480;
const int CHUNKS = 4;

std::string renderProgram;
bool figure = false;
int rounds = 5;
float seconds = 40.0f;
std::string workDir;
int frames = 0;

// A fresh, empty directory under the work directory.
std::string fresh(const std::string& name) {
    const std::string path = workDir + "/" + name;
    bench::emptyDirectory(path);
    return path;
}

// The animation, `seconds` long (bench_support.h's turnaround).
void writeAnimation(const std::string& path) {
    Keyframe table[MAX_KEYFRAMES];
    for (int i = 0; i < MAX_KEYFRAMES; i++) table[i].setID(i);
    bench::loadTurnaround(table, seconds);
    if (saveKeyframes(path.c_str(), table, 2).kind != SaveResult::Saved) fail("cannot write " + path);
}

const std::string header = rawPpmHeader(WIDTH, HEIGHT);
const size_t FILE_SIZE = header.size() + (size_t)WIDTH * HEIGHT * 3;

// Every frame file is there and whole, and the first shows the scene over
// `clear`, the clear colour of the context that drew it.
void checkFrames(const std::string& directory, bench::Rgb clear) {
    for (int k = 0; k < frames; k++) {
        struct stat st;
        if (stat((directory + "/" + frameFileName(k)).c_str(), &st) != 0 || (size_t)st.st_size != FILE_SIZE)
            fail(directory + "/" + frameFileName(k) + " is missing or not a whole frame");
    }
    const Bytes first = readFile(directory + "/" + frameFileName(0));
    bench::expectScene(directory + "/" + frameFileName(0), first.data() + header.size(), (size_t)WIDTH * HEIGHT,
                       bench::Layout::FileRgb, figure, clear);
}

// The frames of `reference` and of each of `others`, byte for byte; each of
// the reference's files is read once.
void checkSame(const std::string& reference, const std::vector<std::string>& others) {
    for (int k = 0; k < frames; k++) {
        const Bytes expected = readFile(reference + "/" + frameFileName(k));
        for (const std::string& other : others)
            if (readFile(other + "/" + frameFileName(k)) != expected)
                fail(other + "/" + frameFileName(k) + " and " + reference + "/" + frameFileName(k) + " differ");
    }
}

// ---------------------------------------------------------------------------
// quillo-render, as processes

pid_t spawnRender(const std::vector<std::string>& args) {
    std::vector<std::string> all = {renderProgram, "-q"};
    if (figure) all.insert(all.end(), {"--figure", "--style", "outlines"});
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, renderProgram.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        fail("cannot start " + renderProgram);
    return pid;
}

void waitRender(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("quillo-render failed");
}

// Starts each measurement with no dirty pages of an earlier one: 885 MB of
// frames a render, three renders a round, would otherwise reach the kernel's
// dirty limit and throttle whichever render runs then.
void settle() { sync(); }

double renderProcesses(const std::string& directory, int chunks, const std::vector<std::string>& extra = {}) {
    const std::string keyframes = workDir + "/keyframes.txt";
    settle();
    const double start = wallSeconds();
    std::vector<pid_t> running;
    for (int k = 0; k < chunks; k++) {
        std::vector<std::string> args = {"-o", directory, keyframes};
        if (chunks > 1) args.insert(args.end(), {"--chunk", std::to_string(k) + "/" + std::to_string(chunks)});
        args.insert(args.end(), extra.begin(), extra.end());
        running.push_back(spawnRender(args));
    }
    for (pid_t pid : running) waitRender(pid);
    return wallSeconds() - start;
}

// ---------------------------------------------------------------------------
// The GUI

double guiRender(const std::string& directory) {
    if (chdir(directory.c_str()) != 0) fail("cannot enter " + directory);
    glutSetWindow(windowID);
    // What start-up or the rounds before left to repaint is painted first,
    // as the program's main loop paints it before anyone can click.
    GLUI_Master.process_events();
    settle();
    const double start = wallSeconds();
    bench::renderButton()->user_click();
    const double elapsed = wallSeconds() - start;
    bench::expectStatus(bench::renderedStatus(frames));
    return elapsed;
}

// ---------------------------------------------------------------------------
// One frame's phases off screen, before the GUI starts

enum Phase { Draw, ReadBack, Write, PHASES };
const char* const phaseNames[PHASES] = {"draw", "read-back", "write (the frame writers, one after another)"};
double phaseMs[PHASES];

void measurePhases() {
    // As quillo-render chooses, before the first context; the renders this
    // process starts find the same value and choose the same themselves.
    Scene scene;
    scene.showFigure = figure;
    scene.renderStyle = RENDER_SOLID_OUTLINED;
    chooseRasterizerThreads(scene, WIDTH, HEIGHT);
    OffscreenGl gl;
    std::string error;
    if (!gl.open(WIDTH, HEIGHT, VIEW_FRAMEBUFFER_FORMAT, error)) fail(error);
    initSceneGl();
    setSceneViewport(WIDTH, HEIGHT);
    Keyframe table[MAX_KEYFRAMES];
    int maxValid = 0;
    if (loadKeyframes((workDir + "/keyframes.txt").c_str(), table, &maxValid).kind != LoadResult::Loaded)
        fail("cannot load the animation");
    const std::string directory = fresh("phases");
    Bytes bgra((size_t)WIDTH * HEIGHT * 4);
    double sum[PHASES] = {};
    settle();
    for (int k = 0; k < frames; k++) {
        const Vector pose = animationPoseAt(table, maxValid, frameTime(k));
        scene.pose = &pose;
        double t = wallSeconds();
        drawScene(scene);
        glFinish();
        sum[Draw] += wallSeconds() - t;
        t = wallSeconds();
        readFrame(WIDTH, HEIGHT, bgra.data());
        sum[ReadBack] += wallSeconds() - t;
        t = wallSeconds();
        if (!writePPM((directory + "/" + frameFileName(k)).c_str(), bgra.data(), WIDTH, HEIGHT, true))
            fail("cannot write the phases' frames");
        sum[Write] += wallSeconds() - t;
    }
    for (int p = 0; p < PHASES; p++) phaseMs[p] = 1000.0 * sum[p] / frames;
    checkFrames(directory, bench::clearColour());
    fresh("phases");
}

// ---------------------------------------------------------------------------
// Report

using bench::Figure;

void run(int) {
    // The view's clear colour, which quillo-render clears with too.
    const int current = glutGetWindow();
    glutSetWindow(windowID);
    const bench::Rgb clear = bench::clearColour();
    if (current) glutSetWindow(current);
    std::vector<double> gui, one, chunked, againstGui, chunkGain;
    for (int r = 0; r < rounds; r++) {
        for (int i = 0; i < 3; i++) {
            switch ((r + i) % 3) {
            case 0: {
                const std::string d = fresh("gui");
                gui.push_back(guiRender(d));
                checkFrames(d, clear);
                break;
            }
            case 1: {
                const std::string d = fresh("one");
                one.push_back(renderProcesses(d, 1));
                checkFrames(d, clear);
                break;
            }
            case 2: {
                const std::string d = fresh("chunks");
                chunked.push_back(renderProcesses(d, CHUNKS));
                checkFrames(d, clear);
                break;
            }
            }
        }
        // The three of a round ran within a second of each other: their
        // ratios see the same neighbours' load, which drifts between rounds.
        againstGui.push_back(one.back() / gui.back());
        chunkGain.push_back(one.back() / chunked.back());
        if (r == 0) {
            checkSame(workDir + "/gui", {workDir + "/one", workDir + "/chunks"});
        }
    }

    // What a process pays before its first frame is out and after its last:
    // loading Mesa and LLVM, the context, the first frame's shaders.
    std::vector<double> started;
    for (int r = 0; r < rounds; r++) started.push_back(renderProcesses(fresh("start"), 1, {"-f", "0"}));

    const Figure g = bench::figure(gui), o = bench::figure(one), c = bench::figure(chunked), s = bench::figure(started);
    printf(
        "quillo-render and the GUI, %d frames at %dx%d, %s, %d rounds, frames written under %s: "
        "min / median seconds\n",
        frames, WIDTH, HEIGHT, figure ? "figure in Solid w/ outlines" : "cube", rounds, workDir.c_str());
    printf("  GUI, Render Frames To File, press to status  %6.2f / %6.2f s\n", g.min, g.median);
    printf(
        "  quillo-render, one process, start to exit    %6.2f / %6.2f s   %5.2f / %5.2f x the GUI's time"
        "   (goal <= 1.00)\n",
        o.min, o.median, o.min / g.min, o.median / g.median);
    printf(
        "  of which start-up and exit (a 1-frame render)  %6.3f / %6.3f s; the rest %.3f ms a frame, the GUI's "
        "%.3f\n",
        s.min, s.median, 1000.0 * (o.min - s.min) / frames, 1000.0 * g.min / frames);
    printf(
        "  quillo-render, %d chunks in parallel          %6.2f / %6.2f s   %5.2f / %5.2f x one process's throughput"
        "   (goal >= 2.50 on >= 4 cores; %ld here)\n",
        CHUNKS, c.min, c.median, o.min / c.min, o.median / c.median, sysconf(_SC_NPROCESSORS_ONLN));
    const Figure pairedGui = bench::figure(againstGui), pairedChunks = bench::figure(chunkGain);
    printf(
        "  within each round: quillo-render %5.2f / %5.2f x the GUI's time, %d chunks %5.2f / %5.2f x its throughput\n",
        pairedGui.min, pairedGui.median, CHUNKS, pairedChunks.min, pairedChunks.median);
    printf("  one process's frame, each phase finished before the next (ms):");
    double total = 0;
    for (int p = 0; p < PHASES; p++) {
        printf(" %s %.3f%s", phaseNames[p], phaseMs[p], p + 1 < PHASES ? "," : "");
        total += phaseMs[p];
    }
    printf(
        "; sum %.3f, against %.3f a frame in the process, where the file is written beside the next frame's "
        "drawing\n",
        total, 1000.0 * (o.min - s.min) / frames);
    bench::finish();
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc < 2) {
        fprintf(stderr, "Usage: headless_bench QUILLO_RENDER [--figure] [rounds [seconds]]\n");
        return 2;
    }
    // Absolute: the renders run from directories of their own.
    char* absolute = realpath(argv[1], nullptr);
    renderProgram = absolute ? absolute : argv[1];
    free(absolute);
    int next = 2;
    if (argc > next && strcmp(argv[next], "--figure") == 0) figure = true, next++;
    if (argc > next) rounds = std::max(1, atoi(argv[next++]));
    if (argc > next) seconds = std::max(0.0f, (float)atof(argv[next]));
    if (access(renderProgram.c_str(), X_OK) != 0) fail(renderProgram + " is not an executable");

    // The frames go to memory where there is room for three renders' worth,
    // so that the disk's own delays (writeback of the renders before) stay
    // out of a comparison of the two programs.
    struct statvfs shm;
    const bool inMemory = statvfs("/dev/shm", &shm) == 0 && (double)shm.f_bavail * shm.f_frsize > 4e9;
    workDir = bench::makeScratchDir(inMemory ? "/dev/shm" : "/tmp");
    writeAnimation(workDir + "/keyframes.txt");
    frames = frameCount(seconds);
    measurePhases();

    // The GUI, with the same animation loaded as its own button loads it.
    bench::startProgram(argv[0], "640", "480");
    if (figure) bench::showFigureSolidOutlined();
    if (chdir(workDir.c_str()) != 0) fail("cannot enter " + workDir);
    loadKeyframesFromFileButton(0);
    bench::expectStatus("Status: Keyframes loaded successfully");
    if (frameCount(document.keyframes[document.maxValidKeyframe].getTime()) != frames)
        fail("the GUI's animation has another length");

    glutTimerFunc(1000, run, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
