#include "frame_sink.h"

#include <cerrno>
#include <cstring>

#include "frame_files.h"
#include "frame_readback.h"
#include "frame_stream.h"
#include "netpbm.h"
#include "rasterizer_threads.h"
#include "replace_file.h"

namespace {

// "frames/frame007.ppm", or "frame007.ppm" in the working directory, as the
// GUI names it.
std::string framePath(const std::string& directory, long long frame, FrameFormat format) {
    const std::string name = frameFileName(static_cast<int>(frame), format);
    if (directory == ".") return name;
    return directory + (directory.back() == '/' ? "" : "/") + name;
}

// As many writer threads as the format asks for on the cores this process
// may use, and frames enough in hand to keep them all busy.
FrameWriter frameFileWriter(int width, int height, FrameFormat format, FILE* warnings) {
    const int threads = renderWriterThreads(format, availableCores());
    return FrameWriter(renderFramesAhead(static_cast<size_t>(width) * height * 4, threads), threads, warnings);
}

}  // namespace

FrameFileSink::FrameFileSink(const std::string& directory, int width, int height, FILE* warnings, FrameFormat format)
    : directory(directory),
      width(width),
      height(height),
      format(format),
      writer(frameFileWriter(width, height, format, warnings)) {}

// A full disk or a lost directory fails every frame after it too, so a
// failure so far is said at once; whether the render goes on is the caller's.
bool FrameFileSink::put(long long frame, std::string& error) {
    writeFrame(framePath(directory, frame, format).c_str(), width, height, writer, format);
    handedOver++;
    if (!writer.anyFailedSoFar()) return true;
    error = "cannot write frame files in " + directory;
    return false;
}

bool FrameFileSink::finish(std::string& error) {
    writer.finish();
    if (writer.failures() == 0) return true;
    error = "cannot write frame files in " + directory + ": " + failureReason();
    return false;
}

std::vector<WrittenFile> FrameFileSink::manifest() const {
    std::vector<WrittenFile> files = writer.writtenFiles();
    for (WrittenFile& file : files) file.name = baseNameOf(file.name);
    return files;
}

std::string FrameFileSink::failureReason() const {
    return writer.firstFailure() ? strerror(writer.firstFailure()) : "not a regular file";
}

FrameStreamSink::FrameStreamSink(int fd, int width, int height)
    : fd(fd), width(width), height(height), bgra(static_cast<size_t>(width) * height * 4) {
    const std::string header = rawPpmHeader(width, height);
    pixelsAt = header.size();
    frame.resize(header.size() + static_cast<size_t>(width) * height * 3);
    memcpy(frame.data(), header.data(), header.size());
}

bool FrameStreamSink::put(long long, std::string& error) {
    readFrame(width, height, bgra.data());
    rgbTopRowFirst(bgra.data(), width, height, width, height, frame.data() + pixelsAt);
    if (!writeAll(fd, frame.data(), frame.size()))
        return error = std::string("cannot write to standard output: ") + strerror(errno), false;
    count++;
    return true;
}

bool VideoSink::put(long long, std::string& error) {
    readFrame(width, height, encoder.nextPicture());
    if (!encoder.send(error)) return count = 0, false;  // no video is left
    count++;
    return true;
}

bool VideoSink::finish(std::string& error) {
    // Stopped before the first frame, or after a failed one: no video at all
    // rather than an empty or a broken one (the encoder, abandoned, removes
    // its file).
    if (count == 0) return true;
    if (encoder.finish(error)) return true;
    count = 0;
    return false;
}

std::string leftoverFramesNote(const std::string& directory, int frames, FrameFormat format) {
    const std::string first = firstFrameFileFrom(directory, frames, format);
    if (first.empty()) return "";
    return first + " and above are left from an earlier render" + (directory == "." ? "" : " in " + directory);
}
