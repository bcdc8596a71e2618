#include "tied_child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace {

// Where PATH leads to `program`, as execvp looks: each directory in turn (an
// empty one is the current directory), the first executable regular file.
// Done before fork, so that the child only has to exec.
int findProgram(const char* program, std::string* path) {
    if (strchr(program, '/')) {
        *path = program;
        return 0;
    }
    const char* variable = getenv("PATH");
    const std::string directories = variable ? variable : "/bin:/usr/bin";
    int error = ENOENT;
    for (size_t start = 0;;) {
        const size_t end = directories.find(':', start);
        const std::string directory = directories.substr(start, end == std::string::npos ? end : end - start);
        const std::string candidate = (directory.empty() ? "." : directory) + "/" + program;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            if (access(candidate.c_str(), X_OK) == 0) {
                *path = candidate;
                return 0;
            }
            error = EACCES;  // there, but not to be run: one further on may be
        }
        if (end == std::string::npos) return error;
        start = end + 1;
    }
}

// In the child, between fork and exec, where only async-signal-safe calls
// may be made: another thread of the parent may have held any lock at the
// fork. Returns only when something failed, with errno set.
void becomeTiedChild(pid_t parent, const char* path, const char* const argv[], int input) {
    // The parent may have ended before the death signal was asked for; then
    // nobody would send it.
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) return;
    if (getppid() != parent) _exit(127);

    // A handler of the parent's must not run here, and what the parent
    // ignores for its own sake is no concern of the program.
    struct sigaction defaults;
    memset(&defaults, 0, sizeof defaults);
    defaults.sa_handler = SIG_DFL;
    for (int number = 1; number < NSIG; number++) {
        struct sigaction current;
        if (sigaction(number, nullptr, &current) != 0) continue;
        const bool resetAnyway = number == SIGPIPE || number == SIGINT || number == SIGTERM;
        if (current.sa_handler != SIG_DFL && (current.sa_handler != SIG_IGN || resetAnyway))
            sigaction(number, &defaults, nullptr);
    }
    if (setpgid(0, 0) != 0) return;
    if (input == STDIN_FILENO) {
        if (fcntl(STDIN_FILENO, F_SETFD, 0) != 0) return;
    } else if (dup2(input, STDIN_FILENO) < 0) {
        return;
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(path, const_cast<char* const*>(argv), environ);
}

}  // namespace

int startTiedChild(const char* program, const char* const argv[], int input, pid_t* child) {
    std::string path;
    if (const int error = findProgram(program, &path)) return error;

    // The child writes why its exec failed here; one that succeeded closes
    // it unwritten.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return errno;

    // Blocked across the fork, so that no handler of this process runs in
    // the child before it has put the defaults back.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        becomeTiedChild(parent, path.c_str(), argv, input);
        const int error = errno;
        (void)!write(report[1], &error, sizeof error);
        _exit(127);
    }
    const int forkError = errno;
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    close(report[1]);
    if (pid < 0) {
        close(report[0]);
        return forkError;
    }

    int execError = 0;
    ssize_t got;
    do got = read(report[0], &execError, sizeof execError);
    while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got == static_cast<ssize_t>(sizeof execError)) {
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return execError != 0 ? execError : ECHILD;
    }
    *child = pid;
    return 0;
}
