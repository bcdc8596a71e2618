#include "video_encoder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "frame_stream.h"
#include "replace_file.h"
#include "termination.h"
#include "tied_child.h"

namespace {

const char* const FFMPEG = "ffmpeg";

// Pictures read back ahead of the one being packed: with three, the caller
// reads into one while the thread packs another and a third waits.
const int PICTURES_IN_HAND = 3;

// The pipe holds up to a frame (from the kernel's 64 KiB), so that ffmpeg
// takes a whole frame in a few reads; no more than this, however large the
// frame.
const int MOST_PIPE_BYTES = 1 << 20;

// The packed pictures the thread takes in turn. A picture spliced into the
// pipe is read by ffmpeg from this process's own pages, so its buffer may
// be packed again only once ffmpeg has read it: the pipe holds at most its
// capacity unread, so after two whole pictures more it has, where two
// pictures are at least the pipe's capacity.
const int PACKED_PICTURES = 3;

// Gives the pages of `bytes` to the pipe `fd` to be read from where they
// are, through partial splices and interruptions; false with errno set when
// the other end is gone.
bool spliceAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        struct iovec part = {const_cast<unsigned char*>(bytes), size};
        const ssize_t n = vmsplice(fd, &part, 1, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The temporary of a video is ".out.mp4.quillo-XXXXXX.mp4" beside "out.mp4":
// hidden, plainly this program's, and with the same extension, from which
// ffmpeg picks the container.
struct VideoName {
    std::string directory;  // "." for a name without one
    std::string base;       // "out.mp4"
    std::string extension;  // ".mp4", or "" for a name without one
};

VideoName videoName(const std::string& path) {
    VideoName name;
    name.directory = directoryOf(path);
    name.base = baseNameOf(path);
    const size_t dot = name.base.find_last_of('.');
    name.extension = dot == std::string::npos || dot == 0 ? "" : name.base.substr(dot);
    return name;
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
    pictureBytes = static_cast<size_t>(paddedWidth) * paddedHeight * 3;
    rooms.clear();
    for (int k = 0; k < PICTURES_IN_HAND; k++)
        rooms.emplace_back(new unsigned char[std::max<size_t>(1, static_cast<size_t>(width) * height * 4)]);

    // What stands at the name is replaced as a frame file would be: only a
    // file this process may write, keeping its owner and permission bits;
    // a link there is replaced, never written through.
    ReplacedFile replaced;
    const ReplaceResult may = mayReplace(path, &replaced);
    if (may.kind != ReplaceResult::Replaced) {
        error = replaceFailure(path, may);
        return false;
    }

    // A render killed before it could put its video in place left the
    // temporary behind; the next one into the same name clears it.
    const VideoName name = videoName(path);
    removeStaleTemporaries(
        name.directory, [&name](const std::string& of) { return of == name.base; }, name.extension);

    std::string pattern = temporaryPrefix(path) + "XXXXXX" + name.extension;
    const int fd = mkstemps(&pattern[0], static_cast<int>(name.extension.size()));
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
    // The second input, empty and not mapped, is there for how ffmpeg reads:
    // a lone input it reads on its main thread between converting one frame
    // and the next, so that a pipe, which holds at most a sixth of a
    // 1920x1080 frame, lies full and idle while it converts; with two, it
    // reads each on a thread of its own, and the pipe is drained meanwhile.
    // The video's bytes are the same either way.
    const char* argv[] = {FFMPEG,       "-hide_banner", "-loglevel",    "error",   "-nostdin",    "-y",
                          "-f",         "rawvideo",     "-pix_fmt",     "rgb24",   "-video_size", size.c_str(),
                          "-framerate", "24",           "-i",           "pipe:0",  "-f",          "rawvideo",
                          "-pix_fmt",   "gray",         "-video_size",  "2x2",     "-i",          "file:/dev/null",
                          "-map",       "0:v",          "-c:v",         "libx264", "-pix_fmt",    "yuv420p",
                          "-r",         "24",           output.c_str(), nullptr};

    const int spawned = startTiedChild(FFMPEG, argv, pipeEnds[0], &ffmpeg);
    close(pipeEnds[0]);
    if (spawned != 0) {
        ffmpeg = -1;
        error = spawned == ENOENT ? "--video needs ffmpeg, and there is none on PATH (Debian: apt install ffmpeg)"
                                  : std::string("cannot start ffmpeg: ") + strerror(spawned);
        abandon();
        return false;
    }
    // Not being able to grow the pipe only costs more reads.
    fcntl(input, F_SETPIPE_SZ, static_cast<int>(std::min<size_t>(pictureBytes, MOST_PIPE_BYTES)));
    const long capacity = fcntl(input, F_GETPIPE_SZ);
    splicing = capacity > 0 && 2 * pictureBytes >= static_cast<size_t>(capacity);
    packedPictures.assign(splicing ? PACKED_PICTURES : 1, std::vector<unsigned char>(pictureBytes));
    startSending();
    return true;
}

void VideoEncoder::startSending() {
    sent = packedSoFar = 0;
    stopping = false;
    drainFirst = true;
    writeError = 0;
    // The thread starts with the termination signals blocked, so that a
    // request always reaches the thread that can stop the render.
    const TerminationHeldBack held;
    sender = std::thread([this] { sendPictures(); });
}

void VideoEncoder::sendPictures() {
    std::unique_lock<std::mutex> guard(lock);
    for (long k = 0;; k++) {
        handed.wait(guard, [&] { return k < sent || stopping; });
        if ((stopping && !drainFirst) || k == sent) return;
        guard.unlock();
        std::vector<unsigned char>& rgb = packedPictures[k % packedPictures.size()];
        rgbTopRowFirst(rooms[k % rooms.size()].get(), width, height, paddedWidth, paddedHeight, rgb.data());
        guard.lock();
        packedSoFar = k + 1;
        guard.unlock();
        packed.notify_one();
        const bool ok = splicing ? spliceAll(input, rgb.data(), rgb.size()) : writeAll(input, rgb.data(), rgb.size());
        const int reason = errno;
        guard.lock();
        if (!ok) {
            writeError = reason;
            packed.notify_one();
            return;
        }
    }
}

int VideoEncoder::stopSending(bool drain) {
    if (sender.joinable()) {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stopping = true;
            drainFirst = drain;
        }
        handed.notify_one();
        sender.join();
    }
    return writeError;
}

unsigned char* VideoEncoder::nextPicture() {
    std::unique_lock<std::mutex> guard(lock);
    packed.wait(guard, [this] { return sent - packedSoFar < (long)rooms.size() || writeError != 0; });
    return rooms[sent % rooms.size()].get();
}

bool VideoEncoder::send(std::string& error) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        if (writeError == 0) {
            sent++;
            handed.notify_one();
            return true;
        }
    }
    error = failureReason(stopSending(false));
    abandon();
    return false;
}

bool VideoEncoder::write(const unsigned char* bgra, std::string& error) {
    memcpy(nextPicture(), bgra, static_cast<size_t>(width) * height * 4);
    return send(error);
}

std::string VideoEncoder::failureReason(int reason) {
    // A pipe with no reader: ffmpeg has ended, and its status says why.
    std::string status;
    close(input);
    input = -1;
    int exitStatus = 0;
    if (ffmpeg > 0 && waitpid(ffmpeg, &exitStatus, 0) == ffmpeg) {
        ffmpeg = -1;
        status = describeStatus(exitStatus);
    }
    return reason == EPIPE && !status.empty() ? status : std::string("cannot write to ffmpeg: ") + strerror(reason);
}

bool VideoEncoder::finish(std::string& error) {
    if (ffmpeg < 0) return error = "no video under way", false;
    if (const int reason = stopSending(true)) {
        error = failureReason(reason);
        abandon();
        return false;
    }
    if (input >= 0) close(input);
    input = -1;
    int status = 0;
    pid_t waited;
    do waited = waitpid(ffmpeg, &status, 0);
    while (waited < 0 && errno == EINTR);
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

void VideoEncoder::abandon() {
    // An ffmpeg stopped first ends a write the thread may be waiting in.
    if (ffmpeg > 0) kill(ffmpeg, SIGTERM);
    stopSending(false);
    if (input >= 0) close(input);
    input = -1;
    if (ffmpeg > 0) {
        int status;
        while (waitpid(ffmpeg, &status, 0) < 0 && errno == EINTR) {
        }
        ffmpeg = -1;
    }
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
}
