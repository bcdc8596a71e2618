#ifndef QUILLO_TESTS_SCRATCH_FILES_H
#define QUILLO_TESTS_SCRATCH_FILES_H

// File helpers shared by the tests of the file writers: a temporary directory
// per test, whole-file reads, and running a piece of code in a child process
// whose files cannot grow past a limit, so that writes fail for real, or as
// an unprivileged user, so that permissions apply.

#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace scratch {

class Directory {
public:
    Directory() {
        char pattern[] = "/tmp/quillo-files-XXXXXX";
        if (mkdtemp(pattern)) root = pattern;
        EXPECT_FALSE(root.empty());
    }
    ~Directory() {
        std::error_code ignored;
        if (!root.empty()) std::filesystem::remove_all(root, ignored);
    }
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;

    const std::string& path() const { return root; }
    std::string file(const std::string& name) const { return root + "/" + name; }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string root;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readLink(const std::string& path) {
    std::error_code error;
    return std::filesystem::read_symlink(path, error).string();
}

inline ino_t inodeOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Root passes every permission check; code that must meet them runs as this
// user in a child (see becomeUnprivileged).
const uid_t UNPRIVILEGED = 65534;

inline bool runningAsRoot() { return geteuid() == 0; }

// For a child: as root, becomes UNPRIVILEGED (user and group); otherwise
// stays as it is, already subject to permissions. False when that failed.
inline bool becomeUnprivileged() {
    if (!runningAsRoot()) return true;
    return setgroups(0, nullptr) == 0 && setgid(UNPRIVILEGED) == 0 && setuid(UNPRIVILEGED) == 0;
}

struct ChildResult {
    int exitCode;        // -1 when the child did not exit normally
    std::string output;  // what it wrote to standard output
    int signal = 0;      // the signal that ended it, if one did
};

// Runs `body` in a forked child and returns its result as the exit code. With
// `maxFileBytes` non-zero, files may not grow past that size: a write beyond
// it fails with EFBIG instead of raising SIGXFSZ.
template <typename Body>
ChildResult runInChild(rlim_t maxFileBytes, Body body) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, "pipe failed"};
    fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[1]);
        if (maxFileBytes != 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {maxFileBytes, maxFileBytes};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(200);
        }
        const int code = body();
        fflush(stdout);
        _exit(code);
    }
    close(pipeEnds[1]);
    ChildResult result = {-1, ""};
    char chunk[512];
    ssize_t n;
    while ((n = read(pipeEnds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, n);
    close(pipeEnds[0]);
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    }
    return result;
}

}  // namespace scratch

#endif
