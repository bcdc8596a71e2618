#ifndef QUILLO_FRAME_WRITER_H
#define QUILLO_FRAME_WRITER_H

// Writes a render's frame files on a thread of its own, while the main
// thread draws and reads back the next frame. On the software renderer the
// drawing and the file each keep a core busy: at 1920x1080 a frame took
// 6.7 ms one after the other and 4.1 ms side by side (best of five rounds;
// drawing, reading back and swapping every frame without a file: 4.4 ms),
// at 640x480 1.0 and 0.6 ms.
//
// The main thread asks for a buffer, reads the picture into it and hands it
// over with the file's name; the thread writes the files in the order they
// were handed over, each with writePPM or writePGM in the raw form. finish()
// waits for the last one. Only the main thread calls the member functions.

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FrameWriter {
public:
    // `buffers` pictures may be read back ahead of the files being written.
    explicit FrameWriter(int buffers);
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Room for the next picture, `bytes` long; waits until the thread is done
    // with the buffer it returns.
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

private:
    struct Frame {
        std::unique_ptr<unsigned char[]> pixels;
        size_t capacity = 0;
        std::string filename;
        bool grey = false;
        int width = 0, height = 0;
    };

    void writeFrames();

    std::vector<Frame> frames;  // a ring: frame k uses frames[k % size]
    std::mutex lock;
    std::condition_variable changed;
    long handedOver = 0;  // frames given to write(), guarded by lock
    long written = 0;     // frames the thread is done with, guarded by lock
    bool stopping = false;
    int failed = 0;       // touched by the thread only until finish() has joined it
    int firstError = 0;
    std::thread thread;
};

#endif
