#include "bench_support.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "animator.h"
#include "control_windows.h"
#include "figure.h"
#include "glui.h"

namespace bench {

namespace {
std::string name = "bench";
std::string scratchDir;  // once made
}  // namespace

void setName(const char* argv0) {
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
    argv[1] = argv[0];
    argc--;
    argv++;
    return true;
}

void startProgram(char* argv0, const char* width, const char* height) {
    char* sizeArgs[] = {argv0, const_cast<char*>(width), const_cast<char*>(height)};
    readWindowSize(3, sizeArgs);
    initDS();
    initGlut(1, sizeArgs);
    initGlui();
    initGl();
}

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

std::string makeScratchDir(const std::string& parent) {
    std::string path = parent + "/quillo-" + name + "-XXXXXX";
    if (!mkdtemp(&path[0])) fail("cannot make a temporary directory: " + std::string(strerror(errno)));
    scratchDir = path;
    return path;
}

void removeScratchDir() {
    if (scratchDir.empty()) return;
    const std::string path = scratchDir;
    scratchDir.clear();
    // The working directory may be inside it.
    std::error_code error;
    if (chdir("/") != 0 || std::filesystem::remove_all(path, error) == static_cast<std::uintmax_t>(-1))
        fprintf(stderr, "%s: cannot remove %s: %s\n", name.c_str(), path.c_str(), error.message().c_str());
}

void loadStraightMove(bool figure) {
    *keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    keyframes[1].setTime(1000.0f);
    *keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    maxValidKeyframe = 1;
    if (!figure) return;
    showFigure = 1;
    renderStyle = RENDER_SOLID_OUTLINED;
    const std::pair<int, float> stride[] = {{R_SHOULDER_PITCH, 40},
                                            {L_SHOULDER_PITCH, -40},
                                            {R_ELBOW, 60},
                                            {L_ELBOW, 20},
                                            {R_HIP_PITCH, -30},
                                            {L_HIP_PITCH, 30},
                                            {R_KNEE, 45},
                                            {L_KNEE, 10},
                                            {HEAD, 20}};
    for (int i = 0; i < 2; i++)
        for (const auto& d : stride) *keyframes[i].getDOFPtr(d.first) = d.second;
}

Figure figure(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return {v.front(), n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2};
}

std::string renderedStatus(int frames) { return "Status: " + std::to_string(frames) + " frame(s) rendered to file"; }

void expectStatus(const std::string& expected) {
    const std::string said = status->get_text();
    if (said != expected) fail("the status line reads \"" + said + "\", not \"" + expected + "\"");
}

}  // namespace bench
