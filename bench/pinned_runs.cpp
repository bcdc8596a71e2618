/*
 * Forks programs onto chosen cores, times them, and checks the frame files they leave behind. Both
 * timing functions launch through start(): runTogether() forks its whole list before it waits for
 * the first, while runTimed() reaps a single child together with its resource usage. Between fork
 * and exec a child can report trouble only through its exit status, which the parent turns into a
 * call to fail(). The frame checks run on finished files, so they belong after the timed call has
 * returned and stay out of its figure.
 */
#include "pinned_runs.h"

#include <fcntl.h>
#include <sched.h>
#include <spng.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_support.h"
#include "file_digest.h"
#include "keyframe.h"
#include "keyframe_file.h"
#include "netpbm.h"
#include "wall_clock.h"

namespace bench {

// Core numbers come out ascending, possibly with gaps. lastCores() takes its tail from that order
// and describeCores() finds its ranges by it.
std::vector<int> allowedCores() {
    cpu_set_t set;
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof set, &set) != 0) fail("cannot read this process's affinity");
    for (int c = 0; c < CPU_SETSIZE; c++)
        if (CPU_ISSET(c, &set)) cores.push_back(c);
    return cores;
}

std::vector<int> lastCores(int count) {
    const std::vector<int> all = allowedCores();
    // Keeps end() - count from pointing before the first element. With cores 0 to 7 allowed and a
    // count of 4, the result is 4, 5, 6, 7.
    if ((int)all.size() <= count) return all;
    return std::vector<int>(all.end() - count, all.end());
}

std::string describeCores(const std::vector<int>& cores) {
    std::string text;
    for (size_t i = 0; i < cores.size();) {
        // j runs to the end of the consecutive stretch that begins at i. For {3, 5, 6, 7} the
        // first pass adds "3", the second moves j from 5 to 7 and adds ",5-7".
        size_t j = i;
        while (j + 1 < cores.size() && cores[j + 1] == cores[j] + 1) j++;
        if (!text.empty()) text += ",";
        text += std::to_string(cores[i]) + (j > i ? "-" + std::to_string(cores[j]) : "");
        i = j + 1;
    }
    return text;
}

namespace {

pid_t start(const Run& run) {
    // execv takes pointers to writable characters, so the arguments are copied. argv points into
    // these strings, which must stay unchanged until the exec.
    std::vector<std::string> args = run.argv;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        // This runs in the child, so the benchmark's own environment stays as it was. The split is
        // at the first '=': "A=b=c" sets A to "b=c", and "A=" sets it to an empty value.
        for (const std::string& setting : run.environment) {
            const size_t equals = setting.find('=');
            if (equals == std::string::npos)
                unsetenv(setting.c_str());
            else
                setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
        }
        if (!run.output.empty()) {
            const int fd = open(run.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // _exit, unlike exit, leaves alone the exit handlers and unflushed stdio buffers the
            // child inherited from the benchmark.
            if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) _exit(125);
            close(fd);
        }
        // Set before the exec, which preserves affinity, so the program's threads start out with
        // this mask too.
        if (!run.cores.empty()) {
            cpu_set_t set;
            CPU_ZERO(&set);
            for (int c : run.cores) CPU_SET(c, &set);
            if (sched_setaffinity(0, sizeof set, &set) != 0) _exit(126);
        }
        execv(argv[0], argv.data());
        // Reached only when execv fails. It does no PATH search, so argv[0] has to be a path.
        _exit(127);
    }
    return pid;
}

std::string commandLine(const Run& run) {
    std::string text;
    for (const std::string& a : run.argv) text += (text.empty() ? "" : " ") + a;
    return text + " (cores " + describeCores(run.cores) + ")";
}

}  // namespace

double runTogether(const std::vector<Run>& runs) {
    const double begin = wallSeconds();
    std::vector<pid_t> pids;
    for (const Run& run : runs) pids.push_back(start(run));
    // Waiting in list order does not distort the time: a child that ends early stays waitable, and
    // the loop finishes once the slowest has exited.
    for (size_t i = 0; i < pids.size(); i++) {
        int status = 0;
        if (waitpid(pids[i], &status, 0) != pids[i] || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            fail(commandLine(runs[i]) + " failed");
    }
    return wallSeconds() - begin;
}

Times runTimed(const Run& run) {
    const double begin = wallSeconds();
    const pid_t pid = start(run);
    int status = 0;
    struct rusage usage;
    // wait4 gives the usage of this one child, where getrusage's RUSAGE_CHILDREN would add up
    // those reaped before it.
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail(commandLine(run) + " failed");
    const double wall = wallSeconds() - begin;
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    // Processor time can exceed wall time: four threads busy for 1 s count as about 4 s.
    return {wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

std::string scratchParent(double bytes) {
    struct statvfs shm;
    // f_bavail counts blocks of f_frsize bytes: 1,000,000 blocks of 4096 make 4.096e9 bytes.
    return statvfs("/dev/shm", &shm) == 0 && (double)shm.f_bavail * shm.f_frsize > bytes ? "/dev/shm" : "/tmp";
}

std::vector<long long> frameSizes(const std::string& directory, int frames, std::string (*name)(int)) {
    std::vector<long long> sizes;
    for (int k = 0; k < frames; k++) {
        struct stat st;
        const std::string path = directory + "/" + name(k);
        if (stat(path.c_str(), &st) != 0 || st.st_size == 0) fail(path + " is missing or empty");
        sizes.push_back(st.st_size);
    }
    return sizes;
}

std::vector<std::string> frameHashes(const std::string& directory, int frames, std::string (*name)(int)) {
    std::vector<std::string> hashes;
    std::vector<unsigned char> block(1 << 20);
    FileDigest digest;
    for (int k = 0; k < frames; k++) {
        const std::string path = directory + "/" + name(k);
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) fail("cannot read " + path);
        // One digest and one buffer serve all the files, so each file begins with a reset.
        digest.reset();
        for (ssize_t n; (n = read(fd, block.data(), block.size())) > 0;) digest.add(block.data(), (size_t)n);
        close(fd);
        hashes.push_back(digest.sha256());
    }
    return hashes;
}

std::string RunOptions::size() const { return std::to_string(width) + "x" + std::to_string(height); }

RunOptions readRunOptions(int argc, char** argv, int& next, RunOptions defaults, const std::vector<RunField>& fields) {
    RunOptions options = defaults;
    if (argc > next && strcmp(argv[next], "--figure") == 0) options.figure = true, next++;
    // Arguments are matched by position alone. With the full list, "800x600 3" sets the size and
    // the rounds, and leaves seconds and cores at their defaults.
    for (RunField field : fields) {
        if (argc <= next) break;
        const char* text = argv[next++];
        switch (field) {
        case RunField::Size:
            if (sscanf(text, "%dx%d", &options.width, &options.height) != 2) fail("bad size");
            break;
        case RunField::Rounds: options.rounds = std::max(1, atoi(text)); break;
        case RunField::Seconds: options.seconds = std::max(0.0f, (float)atof(text)); break;
        case RunField::Cores: options.cores = std::max(1, atoi(text)); break;
        }
    }
    return options;
}

void expectExecutable(const std::string& program) {
    if (access(program.c_str(), X_OK) != 0) fail(program + " is not an executable");
}

Bytes framePixels(const std::string& path, FrameFormat format, int width, int height) {
    const Bytes file = readFile(path);
    // 3ull comes first so that the whole product is computed in 64 bits; 640x480 gives 921600.
    const size_t size = 3ull * width * height;
    if (format == FrameFormat::Ppm) {
        const std::string header = rawPpmHeader(width, height);
        // The length is compared first, so std::equal cannot run past the end of a short file.
        if (file.size() != header.size() + size || !std::equal(header.begin(), header.end(), file.begin()))
            fail(path + " is not a whole " + std::to_string(width) + "x" + std::to_string(height) + " raw PPM");
        return Bytes(file.begin() + header.size(), file.end());
    }
    Bytes rgb;
    spng_ctx* png = spng_ctx_new(0);
    size_t decoded = 0;
    spng_ihdr ihdr;
    // The checks short-circuit in order, and the decoded size must equal the buffer's before
    // anything is decoded into it. The context reads from `file`, which therefore has to outlive
    // it.
    if (spng_set_png_buffer(png, file.data(), file.size()) == 0 && spng_get_ihdr(png, &ihdr) == 0 &&
        (int)ihdr.width == width && (int)ihdr.height == height &&
        spng_decoded_image_size(png, SPNG_FMT_RGB8, &decoded) == 0 && decoded == size) {
        rgb.resize(size);
        if (spng_decode_image(png, rgb.data(), size, SPNG_FMT_RGB8, 0) != 0) rgb.clear();
    }
    spng_ctx_free(png);
    // An empty rgb marks failure at any step above; testing it here lets the context be freed
    // first.
    if (rgb.empty())
        fail(path + " does not decode to a " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    return rgb;
}

void expectSceneShown(const std::string& what, const Bytes& rgb, bool figure) {
    if (rgb.size() < 3) fail(what + " holds no pixels");
    const Rgb corner = {(float)rgb[0], (float)rgb[1], (float)rgb[2]};
    expectScene(what, rgb.data(), rgb.size() / 3, Layout::FileRgb, figure, corner);
}

void expectFrameShowsScene(const std::string& path, FrameFormat format, int width, int height, bool figure) {
    expectSceneShown(path, framePixels(path, format, width, height), figure);
}

void saveTurnaround(const std::string& path, float seconds) {
    // The table lives only for this call; the programs under test are separate processes and get
    // the animation from the file.
    Keyframe table[MAX_KEYFRAMES];
    for (int i = 0; i < MAX_KEYFRAMES; i++) table[i].setID(i);
    loadTurnaround(table, seconds);
    if (saveKeyframes(path.c_str(), table, 2).kind != SaveResult::Saved) fail("cannot write " + path);
}

}  // namespace bench
