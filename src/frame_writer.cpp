/*
 * Queues pictures in a ring of reusable frames that several threads write to files at once. The
 * caller fills the slot from nextBuffer() and passes it on with write(), one after the other and
 * from one thread, since both find the slot through handedOver. Files may finish in any order, but
 * results are counted and slots freed in frame order. The counters and flags are guarded by lock;
 * the pixels are not.
 */
#include "frame_writer.h"

#include <cerrno>
#include <cstdio>

#include "netpbm.h"
#include "termination.h"

FrameWriter::FrameWriter(int buffers, int threadCount) : frames(buffers > 0 ? buffers : 1) {
    // The threads start with the termination signals blocked, so that a
    // request always reaches the thread that can stop the render.
    const TerminationHeldBack held;
    for (int i = 0; i < (threadCount > 0 ? threadCount : 1); i++) threads.emplace_back([this] { writeFrames(); });
}

FrameWriter::~FrameWriter() { finish(); }

unsigned char* FrameWriter::nextBuffer(size_t bytes) {
    std::unique_lock<std::mutex> guard(lock);
    Frame& frame = frames[handedOver % frames.size()];
    freed.wait(guard, [&frame] { return !frame.inUse; });
    // The pixels need no lock: no thread takes this slot until write() raises handedOver.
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
        frame.inUse = true;
        handedOver++;
    }
    handed.notify_one();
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
    // joinable() lets the destructor call this again after an explicit finish().
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
}

void FrameWriter::writeFrames() {
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        handed.wait(guard, [this] { return taken < handedOver || stopping; });
        // Tested before stopping matters, so frames already queued are still written after
        // finish() is called.
        if (taken == handedOver) return;  // stopping, and nothing is left to take
        Frame& frame = frames[taken++ % frames.size()];
        guard.unlock();

        const char* name = frame.filename.c_str();
        std::string warning;
        const bool ok = frame.grey ? writePGM(name, frame.pixels.get(), frame.width, frame.height, true, &warning)
                                   : writePPM(name, frame.pixels.get(), frame.width, frame.height, true, &warning);
        // Saved at once, since later calls, even taking the lock, may change errno.
        const int error = errno;

        guard.lock();
        frame.written = true;
        frame.ok = ok;
        frame.error = error;
        frame.warning.swap(warning);
        if (reportWritten()) freed.notify_one();
    }
}

// Called with lock held. If frame 6 finishes before frame 5, the loop stops at 5 and returns
// false; when 5 finishes, both are reported and freed. So firstError belongs to the
// lowest-numbered failed frame, not the first to fail in time.
bool FrameWriter::reportWritten() {
    const long before = reported;
    for (; reported < taken; reported++) {
        Frame& frame = frames[reported % frames.size()];
        if (!frame.written) break;
        if (!frame.ok && failed++ == 0) firstError = frame.error;
        if (!frame.warning.empty()) {
            fputs(frame.warning.c_str(), stdout);
            fflush(stdout);
        }
        // Cleared for the slot's next picture, which would otherwise count as written before it
        // was.
        frame.written = false;
        frame.inUse = false;
    }
    return reported > before;
}
