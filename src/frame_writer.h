#ifndef QUILLO_FRAME_WRITER_H
#define QUILLO_FRAME_WRITER_H

// Writes a render's frame files on threads of their own, while the main
// thread draws and reads back the next frame. On the software renderer the
// drawing and the file each keep a core busy: at 1920x1080 a frame took
// 6.7 ms one after the other and 4.1 ms side by side (best of five rounds;
// drawing, reading back and swapping every frame without a file: 4.4 ms),
// at 640x480 1.0 and 0.6 ms. Packing and writing a frame then cost more than
// drawing and reading it back, so two threads write, each its own frames.
//
// The main thread asks for a buffer, reads the picture into it and hands it
// over with the file's name; the threads take the frames in the order they
// were handed over and write each with writePPM or writePGM in the raw form.
// Each file appears whole or not at all (replace_file.h); with two threads a
// frame may appear just before the one handed over before it. The writers'
// warnings go to standard output in the order the frames were handed over.
// finish() waits for the last one. Only the main thread calls the member
// functions.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    // `buffers` pictures may be read back ahead of the files being written,
    // by `threads` threads (both at least 1).
    explicit FrameWriter(int buffers, int threads = 1);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Room for the next picture, `bytes` long; waits until no thread needs
    // the buffer it returns any more.
    unsigned char* nextBuffer(size_t bytes);
    // The picture in the buffer nextBuffer last gave goes to the file
    // `filename`, rows bottom first: grey, one byte a pixel, or colour, four
    // bytes a pixel in the order blue, green, red, unused (GL_BGRA; netpbm.h).
    void write(const std::string& filename, bool grey, int width, int height);

    // Waits until every file handed over is written or has failed.
    void finish();
    // After finish: how many files failed, and errno of the first of them
    // (0 when what stood at its name was no file to replace, see netpbm.h).
    int failures() const { return failed; }
    int firstFailure() const { return firstError; }
    // While files are still being written: whether one has failed so far, so
    // that a render can stop at once rather than fail with every frame.
    bool anyFailedSoFar();

private:
    struct Frame {
        std::unique_ptr<unsigned char[]> pixels;
        size_t capacity = 0;
        std::string filename;
        bool grey = false;
        int width = 0, height = 0;
        // Guarded by lock:
        bool inUse = false;    // handed over and not yet reported
        bool written = false;  // its thread is done with it
        bool ok = false;
        int error = 0;
        std::string warning;
    };

    void writeFrames();
    // Reports the frames written, in order, up to the first still being
    // written; their buffers are free again. Called with lock held; whether
    // it freed any.
    bool reportWritten();

    std::vector<Frame> frames;  // a ring: frame k uses frames[k % size]
    std::mutex lock;
    // Each wakes only whom it concerns: a hand-over one writer, a buffer
    // done with the main thread.
    std::condition_variable handed, freed;
    long handedOver = 0;  // frames given to write(), guarded by lock
    long taken = 0;       // frames a thread has begun to write, guarded by lock
    long reported = 0;    // frames reported, guarded by lock
    bool stopping = false;
    int failed = 0;  // guarded by lock
    int firstError = 0;
    std::vector<std::thread> threads;
};

#endif
