// What a render to files costs per frame, in the real program's view, with
// the floors it is judged against, all measured in the same run. Needs an X
// display (bench/run-all starts an Xvfb). Files go to a temporary directory
// that is removed afterwards.
//
//   render_bench [--figure] [--export-only] [width height [rounds]]
//
// With --figure the view shows the figure in Solid w/ outlines, walking,
// instead of the cube. With --export-only it measures one export and the
// one-thread floor once each, after an export that is not counted, and
// prints "export WALL_MS CPU_MS floor WALL_MS CPU_MS" (a frame's) on
// standard output for thread_bench, which runs it with each number of
// rasterizer threads.
//
// Each round measures, in turn and in an order that rotates from round to
// round (the machine is shared, so neighbours' load spreads over all four):
//   - the export: the Render Frames To File button pressed through the
//     control layer, exactly as a click runs it;
//   - the GL floor: the view's clearing and drawing and the read-back in the
//     buffer's own layout (GL_BGRA) for every frame; no swap, no file;
//   - the write floor: a frame file's bytes written into a new file per
//     frame, in the write() calls the writer makes (one per frame up to
//     NETPBM_BLOCK_BYTES, so at 640x480; a block each above);
//   - the one-thread floor: all of a frame on this thread, one step after
//     another: the GL floor's drawing and read-back, the pixels packed into
//     the file's bytes, and the write floor's write; its processor time is
//     what a frame costs at the least, with the rasterizer threads this
//     process has (none at the sizes the GUI takes none for).
// The goals compare, within each round, the export's wall time with the
// larger of the GL and write floors, and its processor time with the
// one-thread floor's.
//
// Before each of them the files of the ones before are removed and the file
// system is synced: their pages, still dirty in the page cache, would
// otherwise be written back to the disk during the next one and take the
// disk and processor time from it; removed, they need no writing back, and
// syncfs leaves nothing of theirs pending. Each one so starts from a clean
// page cache and leaves the same dirty pages to its own end.
//
// A separate pass puts glFinish between the phases of each frame (drawing,
// read-back, conversion, write, swap) to show where the time goes.
//
// The benchmark checks that it measures the view: the first frame's corner
// is the clear colour, the last frame's file holds exactly what the view's
// back buffer holds after the render, every file is whole, and the GL floor
// reads the view: its last read-back is the export's last frame. It stops with "render_bench: FAILED" otherwise.

#include <GL/freeglut.h>
#include <fcntl.h>
#include <sys/stat.h>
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
#include "frame_files.h"
#include "frame_readback.h"
#include "frame_stream.h"
#include "glui.h"
#include "netpbm.h"
#include "timer.h"
#include "view_scene.h"

namespace {

using bench::Bytes;
using bench::fail;
using bench::readFile;
using bench::renderButton;

int rounds = 5;
bool exportOnly = false;
std::string workDir;  // the scratch directory
// A window of the benchmark's own: a timer callback may find any window
// current, and this one is when the button is pressed.
int notTheView = 0;

std::string header() { return rawPpmHeader(Win[0], Win[1]); }

size_t frameFileSize() { return header().size() + (size_t)Win[0] * Win[1] * 3; }

// A fresh, empty directory for one variant, and the working directory
// there; what earlier variants wrote is removed and the file system synced
// first.
void enter(const std::string& name) {
    if (chdir(workDir.c_str()) != 0) fail("cannot enter " + workDir);
    bench::emptyDirectory(workDir);
    const int dir = open(workDir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir < 0 || syncfs(dir) != 0) fail("cannot sync the file system of " + workDir);
    close(dir);
    const std::string path = workDir + "/" + name;
    if (mkdir(path.c_str(), 0755) != 0 || chdir(path.c_str()) != 0) fail("cannot prepare " + path);
}

void poseFrame(int k) { document.joint_ui_data.setDOFVector(document.getInterpolatedJointDOFS(frameTime(k))); }

// The view's back buffer as the writer gets it: rows bottom first, blue,
// green, red and one more byte a pixel.
Bytes readView() {
    Bytes bgra((size_t)Win[0] * Win[1] * 4);
    readFrame(Win[0], Win[1], bgra.data());
    return bgra;
}

// The file's pixels in the view's layout (readView), the fourth byte 0.
Bytes filePixelsAsView(const Bytes& file) {
    const size_t start = header().size();
    const size_t w = Win[0], h = Win[1];
    Bytes bgra(w * h * 4);
    for (size_t r = 0; r < h; r++)
        for (size_t c = 0; c < w; c++)
            for (size_t k = 0; k < 3; k++) bgra[((h - 1 - r) * w + c) * 4 + 2 - k] = file[start + (r * w + c) * 3 + k];
    return bgra;
}

bool sameColours(const Bytes& a, const Bytes& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i += 4)
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) return false;
    return true;
}

// The sizes of the write() calls the writer makes for a frame file, as
// netpbm.cpp's BlockWriter gathers them: the header, then rows as long as
// the next one (with room for a plain row's newline) fits in the block.
std::vector<size_t> writerChunks() {
    const size_t row = (size_t)Win[0] * 3, block = std::max(NETPBM_BLOCK_BYTES, row + 1);
    std::vector<size_t> chunks;
    size_t used = header().size();
    for (int r = 0; r < Win[1]; r++) {
        if (used + row + 1 > block) {
            chunks.push_back(used);
            used = 0;
        }
        used += row;
    }
    if (used > 0) chunks.push_back(used);
    return chunks;
}

// ---------------------------------------------------------------------------
// The three variants of a round; each returns milliseconds per frame.

// The export also gives the processor time of all its threads, per frame,
// in `cpuMs`: from the press to the button's return, as its clock.
double exportRound(int frames, bool checkPictures, double& cpuMs) {
    enter("export");
    // What the rounds before left to repaint is painted first, as the
    // program's main loop paints it before anyone can click, and before the
    // view is cleared: a repaint would put the last pose back for the check.
    GLUI_Master.process_events();
    if (checkPictures) {
        // Nothing of an earlier frame stays in the view for the check to find.
        glutSetWindow(windowID);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        initGl();
    }
    // The button path must make the view current itself.
    glutSetWindow(notTheView);
    const double cpu = bench::processSeconds();
    Timer clock;
    renderButton()->user_click();
    const double ms = 1000.0 * clock.elapsed() / frames;
    cpuMs = 1000.0 * (bench::processSeconds() - cpu) / frames;
    glutSetWindow(windowID);

    bench::expectStatus(bench::renderedStatus(frames));
    for (int k = 0; k < frames; k++) {
        struct stat file;
        if (stat(frameFileName(k).c_str(), &file) != 0) fail(frameFileName(k) + " was not written");
        if ((size_t)file.st_size != frameFileSize()) fail(frameFileName(k) + " is not a whole frame");
    }
    if (checkPictures) {
        const Bytes first = readFile(frameFileName(0));
        if (first.size() != frameFileSize()) fail(frameFileName(0) + " is not a whole frame");
        bench::expectScene(frameFileName(0), first.data() + header().size(), (size_t)Win[0] * Win[1],
                           bench::Layout::FileRgb, viewSettings.showFigure, bench::clearColour());
        const Bytes last = readFile(frameFileName(frames - 1));
        if (last.size() != frameFileSize()) fail(frameFileName(frames - 1) + " is not a whole frame");
        if (!sameColours(filePixelsAsView(last), readView()))
            fail(frameFileName(frames - 1) + " differs from what the view holds after the render");
    }
    return ms;
}

// The GL floor: what the export asks of GL for a frame, and nothing else.
// Its last frame is the export's: `lastFile`, the export's last frame file.
double glFloorRound(int frames, const Bytes& lastFile) {
    enter("gl");
    glutSetWindow(windowID);
    Bytes bgra((size_t)Win[0] * Win[1] * 4);
    Timer clock;
    for (int k = 0; k < frames; k++) {
        poseFrame(k);
        drawView(false);
        readFrame(Win[0], Win[1], bgra.data());
    }
    const double ms = 1000.0 * clock.elapsed() / frames;
    bench::expectScene("the GL floor's last read-back", bgra.data(), (size_t)Win[0] * Win[1], bench::Layout::ViewBgra,
                       viewSettings.showFigure, bench::clearColour());
    if (!sameColours(bgra, filePixelsAsView(lastFile)))
        fail("the GL floor did not read the view: its last frame differs from the export's " +
             frameFileName(frames - 1));
    return ms;
}

// A file of `bytes`, written in the chunks given.
void writeFile(const std::string& name, const Bytes& bytes, const std::vector<size_t>& chunks) {
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) fail("cannot make " + name);
    size_t at = 0;
    for (size_t n : chunks) {
        if (write(fd, bytes.data() + at, n) != (ssize_t)n) fail("cannot write " + name);
        at += n;
    }
    if (at != bytes.size() || close(fd) != 0) fail("cannot write " + name);
}

// A frame file's bytes: the header, then room for the pixels.
Bytes frameFileWithHeader() {
    const std::string head = header();
    Bytes file(head.begin(), head.end());
    file.resize(frameFileSize());
    return file;
}

// The view's read-back `bgra` put into `file` after its header, as the
// writer turns it: rows top first, red, green, blue.
void packFrame(const Bytes& bgra, Bytes& file) {
    rgbTopRowFirst(bgra.data(), Win[0], Win[1], Win[0], Win[1], &file[file.size() - bgra.size() / 4 * 3]);
}

// Gives the processor time per frame in `cpuMs`, as exportRound does.
double oneThreadFloorRound(int frames, const Bytes& lastFile, double& cpuMs) {
    enter("one-thread");
    glutSetWindow(windowID);
    Bytes bgra((size_t)Win[0] * Win[1] * 4), file = frameFileWithHeader();
    const std::vector<size_t> chunks = writerChunks();
    const double cpu = bench::processSeconds();
    Timer clock;
    for (int k = 0; k < frames; k++) {
        poseFrame(k);
        drawView(false);
        readFrame(Win[0], Win[1], bgra.data());
        packFrame(bgra, file);
        writeFile(frameFileName(k), file, chunks);
    }
    const double ms = 1000.0 * clock.elapsed() / frames;
    cpuMs = 1000.0 * (bench::processSeconds() - cpu) / frames;
    if (file != lastFile)
        fail("the one-thread floor's last file differs from the export's " + frameFileName(frames - 1));
    return ms;
}

double writeFloorRound(int frames, const Bytes& fileBytes) {
    enter("write");
    const std::vector<size_t> chunks = writerChunks();
    Timer clock;
    for (int k = 0; k < frames; k++) writeFile(frameFileName(k), fileBytes, chunks);
    return 1000.0 * clock.elapsed() / frames;
}

// ---------------------------------------------------------------------------
// The phases of a frame, each finished before the next starts.

enum Phase { Draw, ReadBack, Conversion, Write, Swap, PHASES };
const char* const phaseNames[PHASES] = {"drawing", "read-back", "conversion", "write", "swap"};

void phaseRound(int frames, std::vector<double> (&perPhase)[PHASES]) {
    enter("phases");
    glutSetWindow(windowID);
    Bytes bgra((size_t)Win[0] * Win[1] * 4), file = frameFileWithHeader();
    const std::vector<size_t> chunks = writerChunks();
    double sum[PHASES] = {};
    for (int k = 0; k < frames; k++) {
        poseFrame(k);
        Timer clock;
        drawView(false);
        glFinish();
        sum[Draw] += clock.elapsed();

        clock.reset();
        readFrame(Win[0], Win[1], bgra.data());
        sum[ReadBack] += clock.elapsed();

        clock.reset();
        packFrame(bgra, file);
        sum[Conversion] += clock.elapsed();

        clock.reset();
        writeFile(frameFileName(k), file, chunks);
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

using bench::Figure;
using bench::figure;

void line(const char* what, Figure f) { printf("  %-44s %7.3f / %7.3f ms\n", what, f.min, f.median); }

// The sizes of the view's buffer as GL gives them.
std::string visual() {
    GLint bits[6];
    const GLenum names[6] = {GL_RED_BITS, GL_GREEN_BITS, GL_BLUE_BITS, GL_ALPHA_BITS, GL_DEPTH_BITS, GL_STENCIL_BITS};
    for (int i = 0; i < 6; i++) glGetIntegerv(names[i], &bits[i]);
    char text[96];
    snprintf(text, sizeof text, "red %d, green %d, blue %d, alpha %d, depth %d, stencil %d bits", bits[0], bits[1],
             bits[2], bits[3], bits[4], bits[5]);
    return text;
}

void run(int) {
    workDir = bench::makeScratchDir();
    glutSetWindow(windowID);
    if (Win[0] != glutGet(GLUT_WINDOW_WIDTH) || Win[1] != glutGet(GLUT_WINDOW_HEIGHT))
        fail("the view is not the size asked for");
    const int frames = frameCount(document.keyframes[document.maxValidKeyframe].getTime());

    double unused = 0;
    exportRound(frames, true, unused);  // not counted: brings the renderer and the page cache up to speed
    const Bytes fileBytes = readFile(workDir + "/export/" + frameFileName(frames - 1));
    if (exportOnly) {
        double exportCpu = 0, floorCpu = 0;
        const double exportMs = exportRound(frames, false, exportCpu);
        const double floorMs = oneThreadFloorRound(frames, fileBytes, floorCpu);
        printf("export %.4f %.4f floor %.4f %.4f\n", exportMs, exportCpu, floorMs, floorCpu);
        bench::finish();
    }
    std::vector<double> exported, exportCpu, glFloor, written, oneThread, oneThreadCpu, ratio, cpuRatio;
    std::vector<double> perPhase[PHASES];
    for (int r = 0; r < rounds; r++) {
        for (int i = 0; i < 4; i++) {
            double cpuMs = 0;
            switch ((r + i) % 4) {
            case 0:
                exported.push_back(exportRound(frames, r == 0, cpuMs));
                exportCpu.push_back(cpuMs);
                break;
            case 1: glFloor.push_back(glFloorRound(frames, fileBytes)); break;
            case 2: written.push_back(writeFloorRound(frames, fileBytes)); break;
            case 3:
                oneThread.push_back(oneThreadFloorRound(frames, fileBytes, cpuMs));
                oneThreadCpu.push_back(cpuMs);
                break;
            }
        }
        ratio.push_back(exported.back() / std::max(glFloor.back(), written.back()));
        cpuRatio.push_back(exportCpu.back() / oneThreadCpu.back());
    }
    for (int r = 0; r < rounds; r++) phaseRound(frames, perPhase);
    enter("done");

    const Figure e = figure(exported), c = figure(exportCpu), r = figure(ratio);
    const char* threads = getenv("LP_NUM_THREADS");
    printf("render %dx%d, %s, %d frames, %d rounds; min / median ms per frame\n", Win[0], Win[1],
           viewSettings.showFigure ? "figure in Solid w/ outlines" : "cube", frames, rounds);
    printf("  the view: %s; LP_NUM_THREADS=%s\n", visual().c_str(), threads ? threads : "(unset)");
    const std::string writes =
        "write floor: " + std::to_string(writerChunks().size()) + " write() a frame, as the writer";
    line(writes.c_str(), figure(written));
    line("GL floor: clear, draw, read back BGRA", figure(glFloor));
    line("export: Render Frames To File", e);
    line("one-thread floor: all of a frame in turn", figure(oneThread));
    line("one-thread floor, processor time", figure(oneThreadCpu));
    line("export, processor time of all threads", c);
    printf("  export / the larger floor, in each round    %7.2f / %7.2f x  (goal <= 1.15)\n", r.min, r.median);
    const Figure cr = figure(cpuRatio);
    printf("  export / one-thread floor, processor time   %7.2f / %7.2f x  (goal <= 1.25)\n", cr.min, cr.median);
    printf("phases, glFinish between them\n");
    for (int p = 0; p < PHASES; p++) line(phaseNames[p], figure(perPhase[p]));
    bench::finish();
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    const bool figure = bench::takeFlag(argc, argv, "--figure");
    exportOnly = bench::takeFlag(argc, argv, "--export-only");
    if (argc > 3) rounds = std::max(1, atoi(argv[3]));
    bench::startProgram(argv[0], argc > 2 ? argv[1] : "640", argc > 2 ? argv[2] : "480");
    glutInitWindowSize(64, 64);
    notTheView = glutCreateWindow("render_bench: not the view");
    glutDisplayFunc([] {
        glClear(GL_COLOR_BUFFER_BIT);
        glutSwapBuffers();
    });

    // 10 s: 241 frames.
    bench::loadTurnaround(document.keyframes, 10.0f);
    document.maxValidKeyframe = 2;
    if (figure) bench::showFigureSolidOutlined();

    glutTimerFunc(1000, run, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
