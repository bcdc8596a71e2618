/*
 * Starts the program's windows, loads known animations, checks what was drawn or reported, and
 * reduces timings to figures. Two file-local strings tie the helpers together: setName fills the
 * program's name, makeScratchDir builds a path from that name and remembers it, and
 * removeScratchDir forgets it again. A check that does not hold goes through fail, a completed run
 * through finish, and both clear up the scratch directory before they exit.
 */
#include "bench_support.h"

#include <time.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "animator.h"
#include "application.h"
#include "control_display.h"
#include "control_windows.h"
#include "figure.h"
#include "glui.h"
#include "keyframe.h"

namespace bench {

namespace {
std::string name = "bench";
// Empty means there is nothing to remove.
std::string scratchDir;  // once made
}  // namespace

void setName(const char* argv0) {
    // Keeps what follows the last slash, so "build/chunk_bench" gives "chunk_bench". The name
    // becomes part of a directory name in makeScratchDir, where a slash would split the path.
    const char* slash = strrchr(argv0, '/');
    name = slash ? slash + 1 : argv0;
}

void fail(const std::string& why) {
    fprintf(stderr, "%s: FAILED: %s\n", name.c_str(), why.c_str());
    removeScratchDir();
    exit(1);
}

void finish() {
    fflush(stdout);
    removeScratchDir();
    exit(0);
}

bool takeFlag(int& argc, char**& argv, const char* flag) {
    if (argc < 2 || strcmp(argv[1], flag) != 0) return false;
    // The program's name moves over the flag and argv steps forward one: {"b", "--figure", "640"}
    // with argc 3 becomes {"b", "640"} with argc 2.
    argv[1] = argv[0];
    argc--;
    argv++;
    return true;
}

void startProgram(char* argv0, const char* width, const char* height) {
    char* sizeArgs[] = {argv0, const_cast<char*>(width), const_cast<char*>(height)};
    readWindowSize(3, sizeArgs);
    // A count of 1 passes on the program's name alone; the two sizes were for readWindowSize.
    initGlut(1, sizeArgs);
    initGlui();
    initGl();
}

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    // Threads add up: two that are both busy for one second count as two.
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

std::string makeScratchDir(const std::string& parent) {
    std::string path = parent + "/quillo-" + name + "-XXXXXX";
    // mkdtemp replaces the X's in place, so path holds the real name afterwards.
    if (!mkdtemp(&path[0])) fail("cannot make a temporary directory: " + std::string(strerror(errno)));
    // Remembered only once the directory exists, so the fail above never tries to remove the bare
    // template.
    scratchDir = path;
    return path;
}

void removeScratchDir() {
    if (scratchDir.empty()) return;
    const std::string path = scratchDir;
    // Forgotten before the removal, so a second call does nothing.
    scratchDir.clear();
    // The working directory may be inside it.
    std::error_code error;
    // A failure here is only reported, which leaves the exit status to fail or finish.
    if (chdir("/") != 0 || std::filesystem::remove_all(path, error) == static_cast<std::uintmax_t>(-1))
        fprintf(stderr, "%s: cannot remove %s: %s\n", name.c_str(), path.c_str(), error.message().c_str());
}

void emptyDirectory(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directory(path, error);
    // The entries are listed before the first is removed, because removing them during the walk
    // could disturb the iterator.
    std::vector<fs::path> inside;
    if (!error)
        for (fs::directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            inside.push_back(it->path());
    for (const fs::path& entry : inside)
        if (error || fs::remove_all(entry, error) == static_cast<std::uintmax_t>(-1)) break;
    // One error code runs through creating, listing and removing; each later step is skipped once
    // it is set.
    if (error) fail("cannot empty " + path + ": " + error.message());
}

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

GLUI_Button* renderButton() {
    auto* button =
        dynamic_cast<GLUI_Button*>(GLUI_Master.find_glui("Keyframe Control")->find_control("Render Frames To File"));
    // The cast gives null both for no control and for one that is not a button.
    if (!button) fail("no Render Frames To File button in Keyframe Control");
    return button;
}

void showFigureSolidOutlined() {
    viewSettings.showFigure = 1;
    viewSettings.renderStyle = RENDER_SOLID_OUTLINED;
}

void loadTurnaround(Keyframe* table, float seconds) {
    const float xs[3] = {-2.0f, 2.0f, 0.0f};
    for (int k = 0; k < 3; k++) {
        // With 40 seconds the keys fall at 0, 20 and 40; the product is a float, so an odd length
        // is not cut short.
        table[k].setTime(seconds * k / 2);
        *table[k].getDOFPtr(ROOT_TRANSLATE_X) = xs[k];
        for (int dof : {R_SHOULDER_PITCH, L_HIP_PITCH, R_KNEE, L_ELBOW, HEAD})
            *table[k].getDOFPtr(dof) = k == 1 ? 40.0f : 5.0f;
    }
}

Rgb clearColour() {
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    // Left unrounded: a channel of 0.5 gives 127.5, and expectScene then accepts 127 or 128.
    return {clear[0] * 255.0f, clear[1] * 255.0f, clear[2] * 255.0f};
}

void expectScene(const std::string& what, const unsigned char* pixels, size_t count, Layout layout, bool figure,
                 Rgb clear) {
    const bool bgra = layout == Layout::ViewBgra;
    const size_t step = bgra ? 4 : 3;
    // A byte of the clear colour is its float rounded either way.
    const auto near = [](int byte, float channel) { return std::fabs(byte - channel) < 1.0f; };
    const auto isClear = [&](const unsigned char* p) {
        return near(p[bgra ? 2 : 0], clear.red) && near(p[1], clear.green) && near(p[bgra ? 0 : 2], clear.blue);
    };
    // The count is tested first, so an empty picture is never read.
    if (count == 0 || !isClear(pixels)) {
        const std::string corner = count == 0 ? std::string("missing")
                                              : std::to_string(pixels[bgra ? 2 : 0]) + "," + std::to_string(pixels[1]) +
                                                    "," + std::to_string(pixels[bgra ? 0 : 2]);
        fail(what + "'s corner is " + corner + ", not the view's clear colour");
    }
    long white = 0, other = 0;  // white: the cube's colour, which the figure never shows
    for (size_t i = 0; i < count; i++) {
        const unsigned char* p = pixels + i * step;
        // White has equal channels, so the test holds in either byte order.
        white += p[0] == 255 && p[1] == 255 && p[2] == 255;
        other += !isClear(p);
    }
    if (figure && white > 0) fail(what + " shows the cube, not the figure");
    if (figure ? other < 1000 : white < 1000) fail(what + " does not show the " + (figure ? "figure" : "cube"));
}

void loadStraightMove(bool figure) {
    *document.keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    document.keyframes[1].setTime(1000.0f);
    *document.keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    // An index, not a count: keyframes 0 and 1 are in use.
    document.maxValidKeyframe = 1;
    if (figure) {
        showFigureSolidOutlined();
        const std::pair<int, float> stride[] = {{R_SHOULDER_PITCH, 40},
                                                {L_SHOULDER_PITCH, -40},
                                                {R_ELBOW, 60},
                                                {L_ELBOW, 20},
                                                {R_HIP_PITCH, -30},
                                                {L_HIP_PITCH, 30},
                                                {R_KNEE, 45},
                                                {L_KNEE, 10},
                                                {HEAD, 20}};
        // Both keyframes get the same limb angles, so the pose holds while the figure slides 0.004
        // units a second.
        for (int i = 0; i < 2; i++)
            for (const auto& d : stride) *document.keyframes[i].getDOFPtr(d.first) = d.second;
    }
    // As a load shows them: the summary and the timeline, whose playhead is
    // then all that playback moves.
    showAnimationSummary();
}

// Sorts its own copy, because callers pair rounds by index afterwards. Rounds of 3, 1, 10 and 2
// give a least of 1 and a median of 2.5. There must be at least one round.
Figure figure(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
}

// expectStatus compares whole strings, so this wording must match the program's to the letter.
std::string renderedStatus(int frames) { return "Status: " + std::to_string(frames) + " frame(s) rendered to file"; }

void expectStatus(const std::string& expected) {
    const std::string said = shownStatus();
    if (said != expected) fail("the status line reads \"" + said + "\", not \"" + expected + "\"");
}

}  // namespace bench
