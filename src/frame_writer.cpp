#include "frame_writer.h"

#include <cerrno>

#include "netpbm.h"
#include "termination.h"

FrameWriter::FrameWriter(int buffers) : frames(buffers > 0 ? buffers : 1) {
    // The thread starts with the termination signals blocked, so that a
    // request always reaches the thread that can stop the render.
    const TerminationHeldBack held;
    thread = std::thread([this] { writeFrames(); });
}

FrameWriter::~FrameWriter() { finish(); }

unsigned char* FrameWriter::nextBuffer(size_t bytes) {
    std::unique_lock<std::mutex> guard(lock);
    changed.wait(guard, [this] { return handedOver - written < (long)frames.size(); });
    Frame& frame = frames[handedOver % frames.size()];
    guard.unlock();
    if (frame.capacity < bytes || !frame.pixels) {
        frame.pixels.reset(new unsigned char[bytes > 0 ? bytes : 1]);
        frame.capacity = bytes;
    }
    return frame.pixels.get();
}

void FrameWriter::write(const std::string& filename, bool grey, int width, int height) {
    {
        const std::lock_guard<std::mutex> guard(lock);
        Frame& frame = frames[handedOver % frames.size()];
        frame.filename = filename;
        frame.grey = grey;
        frame.width = width;
        frame.height = height;
        handedOver++;
    }
    changed.notify_all();
}

void FrameWriter::finish() {
    if (!thread.joinable()) return;
    {
        const std::lock_guard<std::mutex> guard(lock);
        stopping = true;
    }
    changed.notify_all();
    thread.join();
}

void FrameWriter::writeFrames() {
    for (;;) {
        std::unique_lock<std::mutex> guard(lock);
        changed.wait(guard, [this] { return written < handedOver || stopping; });
        if (written == handedOver) return;  // stopping, and nothing is left
        const Frame& frame = frames[written % frames.size()];
        guard.unlock();

        const char* name = frame.filename.c_str();
        const bool ok = frame.grey ? writePGM(name, frame.pixels.get(), frame.width, frame.height, true)
                                   : writePPM(name, frame.pixels.get(), frame.width, frame.height, true);
        if (!ok && failed++ == 0) firstError = errno;

        guard.lock();
        written++;
        guard.unlock();
        changed.notify_all();
    }
}
