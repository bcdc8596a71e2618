#include "video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "frame_stream.h"
#include "replace_file.h"

extern char** environ;

namespace {

const char* const FFMPEG = "ffmpeg";

// ".out.mp4.quillo-XXXXXX.mp4" beside "out.mp4": hidden, plainly this
// program's, and with the same extension, from which ffmpeg picks the
// container.
std::string temporaryPattern(const std::string& path, size_t& suffixLength) {
    const size_t slash = path.find_last_of('/');
    // The directory is cut off first so that a dot in it is not taken for the extension: "a.b/out"
    // has none, while "a.b/out.mp4" gives ".mp4" and a suffix length of 4. A leading dot marks a
    // hidden name, not an extension.
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = base.find_last_of('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : base.substr(dot);
    suffixLength = extension.size();
    return temporaryPrefix(path) + "XXXXXX" + extension;
}

std::string describeStatus(int status) {
    if (WIFEXITED(status)) return "ffmpeg failed with exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return std::string("ffmpeg was killed by ") + strsignal(WTERMSIG(status));
    return "ffmpeg failed";
}

}  // namespace

VideoEncoder::~VideoEncoder() { abandon(); }

bool VideoEncoder::start(const std::string& videoPath, int frameWidth, int frameHeight, std::string& error) {
    path = videoPath;
    width = frameWidth;
    height = frameHeight;
    paddedWidth = width + width % 2;
    paddedHeight = height + height % 2;
    rgb.assign(static_cast<size_t>(paddedWidth) * paddedHeight * 3, 0);

    // What stands at the name is replaced as a frame file would be: only a
    // file this process may write, keeping its owner and permission bits;
    // a link there is replaced, never written through.
    ReplacedFile replaced;
    const ReplaceResult may = mayReplace(path, &replaced);
    if (may.kind != ReplaceResult::Replaced) {
        error = "cannot write " + path + ": " +
                (may.kind == ReplaceResult::NotRegularFile ? "not a regular file" : strerror(may.error));
        return false;
    }

    size_t suffixLength = 0;
    std::string pattern = temporaryPattern(path, suffixLength);
    const int fd = mkstemps(&pattern[0], static_cast<int>(suffixLength));
    if (fd < 0) {
        error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    if (replaced.regular) {
        keepOwnerAndMode(fd, replaced);
    } else {
        // As a file made by fopen would be, not only for its owner as mkstemps makes it.
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
    }
    close(fd);
    temporary = pattern;

    // An ffmpeg that ends early must come back as an error from write(), not
    // end this process.
    signal(SIGPIPE, SIG_IGN);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error = std::string("cannot make a pipe to ffmpeg: ") + strerror(errno);
        abandon();
        return false;
    }
    input = pipeEnds[1];

    const std::string size = std::to_string(paddedWidth) + "x" + std::to_string(paddedHeight);
    const std::string output = "file:" + temporary;
    const char* argv[] = {FFMPEG,       "-hide_banner", "-loglevel", "error",  "-nostdin",     "-y",
                          "-f",         "rawvideo",     "-pix_fmt",  "rgb24",  "-video_size",  size.c_str(),
                          "-framerate", "24",           "-i",        "pipe:0", "-c:v",         "libx264",
                          "-pix_fmt",   "yuv420p",      "-r",        "24",     output.c_str(), nullptr};

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Signals this process ignores or catches start at their defaults in
    // ffmpeg, none blocked; and a group of its own (see the header).
    sigset_t defaults, none;
    sigemptyset(&defaults);
    for (const int signal : {SIGPIPE, SIGINT, SIGTERM}) sigaddset(&defaults, signal);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    const int spawned = posix_spawnp(&ffmpeg, FFMPEG, &files, &attributes, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    close(pipeEnds[0]);
    if (spawned != 0) {
        ffmpeg = -1;
        error = spawned == ENOENT ? "--video needs ffmpeg, and there is none on PATH (Debian: apt install ffmpeg)"
                                  : std::string("cannot start ffmpeg: ") + strerror(spawned);
        abandon();
        return false;
    }
    return true;
}

bool VideoEncoder::write(const unsigned char* bgra, std::string& error) {
    rgbTopRowFirst(bgra, width, height, paddedWidth, paddedHeight, rgb.data());
    if (writeAll(input, rgb.data(), rgb.size())) return true;
    // A pipe with no reader: ffmpeg has ended, and its status says why.
    const int reason = errno;
    std::string status;
    close(input);
    input = -1;
    int exitStatus = 0;
    if (ffmpeg > 0 && waitpid(ffmpeg, &exitStatus, 0) == ffmpeg) {
        ffmpeg = -1;
        status = describeStatus(exitStatus);
    }
    error = reason == EPIPE && !status.empty() ? status : std::string("cannot write to ffmpeg: ") + strerror(reason);
    abandon();
    return false;
}

bool VideoEncoder::finish(std::string& error) {
    if (ffmpeg < 0) return error = "no video under way", false;
    if (input >= 0) close(input);
    input = -1;
    int status = 0;
    pid_t waited;
    do waited = waitpid(ffmpeg, &status, 0);
    while (waited < 0 && errno == EINTR);
    // The process is no longer there to wait for, so abandon() must not signal a pid that may be
    // reused.
    ffmpeg = -1;
    if (waited < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = waited < 0 ? std::string("cannot wait for ffmpeg: ") + strerror(errno) : describeStatus(status);
        abandon();
        return false;
    }
    if (rename(temporary.c_str(), path.c_str()) != 0) {
        error = "cannot put the video in place as " + path + ": " + strerror(errno);
        abandon();
        return false;
    }
    temporary.clear();
    return true;
}

// Harmless to repeat, as each resource is marked released. ffmpeg is stopped and reaped before the
// unlink, so it cannot still be writing the file.
void VideoEncoder::abandon() {
    if (input >= 0) close(input);
    input = -1;
    if (ffmpeg > 0) {
        kill(ffmpeg, SIGTERM);
        int status;
        while (waitpid(ffmpeg, &status, 0) < 0 && errno == EINTR) {
        }
        ffmpeg = -1;
    }
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
}
