#ifndef QUILLO_VIDEO_ENCODER_H
#define QUILLO_VIDEO_ENCODER_H

// A video made by ffmpeg (found on PATH) from frames piped into it: H.264 in
// yuv420p at 24 frames a second, in whatever container the file's extension
// names. ffmpeg is started with an argument vector, never through a shell,
// and the file name goes to it as a plain file ("file:" protocol), so no
// character in it is interpreted.
//
// The video is written beside its name and put in place when ffmpeg has
// finished it, so the name holds a whole video or nothing new. What stands
// at the name is replaced by the rules of the frame files (replace_file.h):
// only a file this process may write, keeping its owner and permission
// bits, and a link, never written through, but no directory, FIFO, device
// or socket. yuv420p holds only even sizes: an odd width or height gets one
// more column or row, repeating the last.
//
// ffmpeg runs in a process group of its own, so a Ctrl-C at the terminal
// reaches only the renderer, which then ends the video after the last frame
// it has drawn. It dies with the thread that called start() (tied_child.h):
// a renderer killed outright takes ffmpeg with it, leaving only the
// temporary, which the next start() for the same name removes. From start()
// on, SIGPIPE is ignored in this process, so that an ffmpeg that ends early
// is an error of write().
//
// The pictures go to ffmpeg from a thread of the encoder's own, which packs
// each into the RGB rows ffmpeg reads and splices them into the pipe, while
// the caller draws and reads back the next. Written from the drawing thread,
// a video had cost about the render's time and the encoder's added together
// (640x480, 961 frames: 1.30 times ffmpeg alone on the same frames from a
// file), since ffmpeg reads no input while it converts and hands on a frame,
// and the renderer drew nothing while it waited for the pipe. Spliced
// (vmsplice), ffmpeg reads the packed rows from where they are, with no
// copy into the pipe between: at 1920x1080, 1.19 times ffmpeg alone against
// 1.33 times with write(); with ffmpeg reading the pipe on a thread of its
// own besides (start()), 1.09 times, and 1.11 at 640x480 (bench/video_bench).

#include <sys/types.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class VideoEncoder {
public:
    VideoEncoder() = default;
    ~VideoEncoder();  // an encoder not finished is stopped and its file removed
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts ffmpeg for width x height frames into `path`; false with the
    // reason in `error` (ffmpeg missing, the directory not writable).
    bool start(const std::string& path, int width, int height, std::string& error);

    // The size of the encoded frames, and whether it differs from the frames'.
    int encodedWidth() const { return paddedWidth; }
    int encodedHeight() const { return paddedHeight; }
    bool padded() const { return paddedWidth != width || paddedHeight != height; }

    // Room for the next picture as read back (four bytes a pixel, bottom
    // row first, width x height); waits while every picture room is still
    // being packed. send() hands it to the encoder's thread.
    unsigned char* nextPicture();
    // False with the reason once ffmpeg could take no more (the picture is
    // then not sent, and no video is left): it failed, or ended early.
    bool send(std::string& error);
    // The same for a picture the caller keeps: copied into the next room.
    bool write(const unsigned char* bgra, std::string& error);

    // Ends the input once every picture sent is written, waits for ffmpeg
    // and puts the video in place.
    bool finish(std::string& error);

private:
    void startSending();
    void sendPictures();
    // Stops the thread once it has written what was sent (`drain`) or at
    // once, and gives the errno of a failed write, or 0.
    int stopSending(bool drain);
    // After a failed write: ffmpeg's status, if it has ended, says why.
    std::string failureReason(int writeError);
    void abandon();

    std::string path, temporary;
    int width = 0, height = 0, paddedWidth = 0, paddedHeight = 0;
    int input = -1;  // the pipe into ffmpeg's standard input
    pid_t ffmpeg = -1;

    // The pictures in hand: a ring, picture k in rooms[k % size]. Counts
    // and flags guarded by lock.
    std::vector<std::unique_ptr<unsigned char[]>> rooms;
    std::mutex lock;
    std::condition_variable handed, packed;
    long sent = 0;         // pictures handed to the thread
    long packedSoFar = 0;  // pictures the thread has packed: their rooms are free
    bool stopping = false, drainFirst = true;
    int writeError = 0;  // errno of the thread's failed write, 0 while none has failed
    std::thread sender;
    size_t pictureBytes = 0;                                 // an encoded frame's RGB
    bool splicing = false;                                   // packed pictures go to the pipe by vmsplice
    std::vector<std::vector<unsigned char>> packedPictures;  // the thread's
};

#endif
