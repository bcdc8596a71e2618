#include "frame_writer.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include "file_digest.h"
#include "netpbm.h"
#include "png_file.h"
#include "termination.h"

const int RENDER_WRITER_THREADS = 2;

namespace {

const int RENDER_FRAMES_AHEAD = 4;
const int RENDER_FRAMES_AHEAD_LARGE = 2;
const size_t RENDER_LARGE_FRAME_BYTES = 64u << 20;
const int MAX_PNG_WRITER_THREADS = 6;

}  // namespace

int renderWriterThreads(FrameFormat format, int cores) {
    if (format != FrameFormat::Png) return RENDER_WRITER_THREADS;
    return std::max(RENDER_WRITER_THREADS, std::min(MAX_PNG_WRITER_THREADS, cores - 1));
}

int renderFramesAhead(size_t frameBytes, int writerThreads) {
    if (frameBytes > RENDER_LARGE_FRAME_BYTES) return RENDER_FRAMES_AHEAD_LARGE;
    return std::max(RENDER_FRAMES_AHEAD, writerThreads + 2);
}

FrameWriter::FrameWriter(int bufferCount, int threadCount, FILE* warnings)
    : frames(bufferCount > 0 ? bufferCount : 1), buffers(frames.size()), warnings(warnings) {
    for (int i = (int)buffers.size() - 1; i >= 0; i--) freeBuffers.push_back(i);
    // The threads start with the termination signals blocked, so that a
    // request always reaches the thread that can stop the render.
    const TerminationHeldBack held;
    for (int i = 0; i < (threadCount > 0 ? threadCount : 1); i++) threads.emplace_back([this] { writeFrames(); });
}

FrameWriter::~FrameWriter() { finish(); }

unsigned char* FrameWriter::nextBuffer(size_t bytes) {
    if (given < 0) {  // none asked for since the last hand-over
        std::unique_lock<std::mutex> guard(lock);
        // The next place in the ring is free once fewer frames than it has
        // places are handed over and not yet reported; those are the only
        // ones that can hold a buffer, so one is free then too.
        freed.wait(guard, [this] { return handedOver - reported < (long)frames.size(); });
        given = freeBuffers.back();
        freeBuffers.pop_back();
    }
    Pixels& buffer = buffers[given];
    if (buffer.capacity < bytes || !buffer.bytes) {
        buffer.bytes.reset(new unsigned char[bytes > 0 ? bytes : 1]);
        buffer.capacity = bytes;
    }
    return buffer.bytes.get();
}

void FrameWriter::write(const std::string& filename, bool grey, int width, int height) {
    hand(filename, grey, FrameFormat::Ppm, width, height);
}

void FrameWriter::write(const std::string& filename, FrameFormat format, int width, int height) {
    hand(filename, false, format, width, height);
}

void FrameWriter::hand(const std::string& filename, bool grey, FrameFormat format, int width, int height) {
    assert(given >= 0 && "nextBuffer gives the buffer the picture is read into");
    bool wake = false;
    {
        const std::lock_guard<std::mutex> guard(lock);
        Frame& frame = frames[handedOver % frames.size()];
        frame.pixels = given;
        given = -1;
        frame.filename = filename;
        frame.grey = grey;
        frame.format = format;
        frame.width = width;
        frame.height = height;
        handedOver++;
        // A writer at work takes the next frame itself when it is done; one
        // asleep is woken only for frames beyond those: a wake-up cost the
        // main thread about a twentieth of a 640x480 frame.
        wake = handedOver - taken > busy;
    }
    if (wake) handed.notify_one();
}

bool FrameWriter::anyFailedSoFar() {
    const std::lock_guard<std::mutex> guard(lock);
    return failed > 0;
}

void FrameWriter::finish() {
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    handed.notify_all();
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

void FrameWriter::writeFrames() {
    FileDigest digest;  // this thread's, for one file after another
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        handed.wait(guard, [this] { return taken < handedOver || stopping; });
        if (taken == handedOver) return;  // stopping, and nothing is left to take
        Frame& frame = frames[taken++ % frames.size()];
        busy++;
        guard.unlock();

        const char* name = frame.filename.c_str();
        const unsigned char* pixels = buffers[frame.pixels].bytes.get();
        // Freed as soon as it is packed, so that the main thread reads the
        // next picture into the buffer freed last. Nobody waits on it: the
        // main thread waits for a place in the ring, which only a report frees.
        const auto pixelsRead = [this, &frame] {
            const std::lock_guard<std::mutex> held(lock);
            freeBuffer(frame);
        };
        std::string warning;
        FileDigest* const hashed = digests ? &digest : nullptr;
        bool ok;
        if (frame.grey)
            ok = writePGM(name, pixels, frame.width, frame.height, true, &warning, pixelsRead, hashed);
        else if (frame.format == FrameFormat::Png)
            ok = writePNG(name, pixels, frame.width, frame.height, &warning, pixelsRead, hashed);
        else
            ok = writePPM(name, pixels, frame.width, frame.height, true, &warning, pixelsRead, hashed);
        const int error = errno;
        const std::string sha256 = ok && hashed ? digest.sha256() : "";

        guard.lock();
        busy--;
        frame.written = true;
        frame.ok = ok;
        frame.error = error;
        frame.warning.swap(warning);
        frame.size = digest.size();
        frame.sha256 = sha256;
        if (reportWritten()) freed.notify_one();
    }
}

void FrameWriter::freeBuffer(Frame& frame) {
    if (frame.pixels < 0) return;
    freeBuffers.push_back(frame.pixels);
    frame.pixels = -1;
}

bool FrameWriter::reportWritten() {
    const long before = reported;
    for (; reported < taken; reported++) {
        Frame& frame = frames[reported % frames.size()];
        if (!frame.written) break;
        if (!frame.ok && failed++ == 0) firstError = frame.error;
        if (frame.ok && digests) written.push_back({frame.filename, frame.size, frame.sha256});
        if (!frame.warning.empty()) {
            fputs(frame.warning.c_str(), warnings);
            fflush(warnings);
        }
        frame.written = false;
    }
    return reported > before;
}
