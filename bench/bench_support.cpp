#include "bench_support.h"

#include "control_windows.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "animator.h"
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

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

std::string makeScratchDir() {
    std::string path = "/tmp/quillo-" + name + "-XXXXXX";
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

std::string renderedStatus(int frames) { return "Status: " + std::to_string(frames) + " frame(s) rendered to file"; }

void expectStatus(const std::string& expected) {
    const std::string said = status->get_text();
    if (said != expected) fail("the status line reads \"" + said + "\", not \"" + expected + "\"");
}

}  // namespace bench
