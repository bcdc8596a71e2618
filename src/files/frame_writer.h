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
// were handed over and write each with writePPM, writePGM (both raw) or
// writePNG.
// A buffer is free again as soon as its pixels are packed into the file's
// bytes, before they are written, and the one freed last is given out first:
// at 640x480 the main thread so reads back into a buffer still in the cache,
// where reading into four in turn cost it about a tenth more than into one.
// Each file appears whole or not at all (replace_file.h); with two threads a
// frame may appear just before the one handed over before it. The writers'
// warnings go to the stream the writer is given (the GUI's standard output,
// quillo-render's standard error) in the order the frames were handed over.
// finish() waits for the last one. Only the main thread calls the member
// functions.

#include <condition_variable>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "frame_files.h"
#include "frame_manifest.h"

// How a render writes its frames, in the GUI and in quillo-render alike.
// With one thread the files were the limit at every size: at 640x480 a frame
// took 0.48 to 0.57 ms against 0.37 to 0.47 ms with two (pinned to three
// cores), and 2.9 to 3.4 against 2.0 to 2.5 ms at 1920x1080. Four frames in
// hand let the main thread read a frame back while both threads write; above
// 64 MB a frame (4096x4096 and up) two, as the memory they take adds up.
// A PNG frame costs more to compress than to draw and read back (1.1 ms
// against 0.4 for a 640x480 cube, 7.6 against 4.6 ms for a 1920x1080
// figure, each on one core), so PNG frames get a writer for each core
// beyond the main thread, from RENDER_WRITER_THREADS up to six; Mesa's
// rasterizer threads are chosen as for PPM frames (rasterizer_threads.h).
// On four cores a PNG render so kept 0.86 to 1.06 times a PPM render's
// throughput (961 frames, medians of rounds side by side).
// With W writers, W + 2 frames in hand keep them all busy.
extern const int RENDER_WRITER_THREADS;
int renderWriterThreads(FrameFormat format, int cores);
int renderFramesAhead(size_t frameBytes, int writerThreads = RENDER_WRITER_THREADS);

class FrameWriter {
public:
    // `buffers` pictures may be read back ahead of the files being written,
    // by `threads` threads (both at least 1); their warnings go to `warnings`.
    explicit FrameWriter(int buffers, int threads = 1, FILE* warnings = stdout);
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
    // The same for a colour picture, as a raw PPM or a PNG.
    void write(const std::string& filename, FrameFormat format, int width, int height);

    // From now on the size and SHA-256 of each file written whole are kept,
    // in the order handed over (file_digest.h); writtenFiles() has them
    // after finish, named as handed over.
    void keepDigests() { digests = true; }
    const std::vector<WrittenFile>& writtenFiles() const { return written; }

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
    struct Pixels {
        std::unique_ptr<unsigned char[]> bytes;
        size_t capacity = 0;
    };
    struct Frame {
        int pixels = -1;  // its picture's buffer, until the buffer is free again
        std::string filename;
        bool grey = false;
        FrameFormat format = FrameFormat::Ppm;
        int width = 0, height = 0;
        // Guarded by lock:
        bool written = false;  // its thread is done with it
        bool ok = false;
        int error = 0;
        std::string warning;
        long long size = 0;  // with digests
        std::string sha256;
    };

    void hand(const std::string& filename, bool grey, FrameFormat format, int width, int height);
    void writeFrames();
    // The frame's picture buffer is free again, if it was not yet. Called
    // with lock held.
    void freeBuffer(Frame& frame);
    // Reports the frames written, in order, up to the first still being
    // written; their places in the ring are free again. Called with lock
    // held; whether it freed any.
    bool reportWritten();

    std::vector<Frame> frames;    // a ring: frame k uses frames[k % size]
    std::vector<Pixels> buffers;  // as many as frames
    std::mutex lock;
    std::vector<int> freeBuffers;  // guarded by lock; the last one freed at the back
    int given = -1;                // the buffer nextBuffer gave for the next hand-over; main thread only
    // Each wakes only whom it concerns: a hand-over one writer, frames
    // reported the main thread.
    std::condition_variable handed, freed;
    long handedOver = 0;  // frames given to write(), guarded by lock
    long taken = 0;       // frames a thread has begun to write, guarded by lock
    long reported = 0;    // frames reported, guarded by lock
    long busy = 0;        // threads writing a frame, guarded by lock
    bool stopping = false;
    int failed = 0;  // guarded by lock
    int firstError = 0;
    bool digests = false;              // set before the first hand-over
    std::vector<WrittenFile> written;  // guarded by lock
    FILE* const warnings;
    std::vector<std::thread> threads;
};

#endif
