#ifndef QUILLO_FRAME_SINK_H
#define QUILLO_FRAME_SINK_H

// Where a render's frames go: files, a stream of images, a video. A sink
// reads each frame from the current context's draw buffer once it is drawn.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "frame_files.h"
#include "frame_manifest.h"
#include "frame_writer.h"
#include "video_encoder.h"

class FrameSink {
public:
    virtual ~FrameSink() = default;
    // The frame just drawn: false with `error` when it could not go out, or
    // when frames before it have failed.
    virtual bool put(long long frame, std::string& error) = 0;
    // After the last frame (also after a stop): false with `error` when a
    // frame or the output as a whole failed.
    virtual bool finish(std::string& error) = 0;
    // How many frames are out whole; final once finish has returned.
    virtual long long written() const = 0;
};

// Frame files in `directory`, "frame%03d.ppm" (or .png) by the frame's
// number, written on the frame writer's threads, as many as the format asks
// for the cores this process may use. The writer's warnings go to `warnings`.
class FrameFileSink : public FrameSink {
public:
    FrameFileSink(const std::string& directory, int width, int height, FILE* warnings,
                  FrameFormat format = FrameFormat::Ppm);

    bool put(long long frame, std::string& error) override;
    bool finish(std::string& error) override;
    long long written() const override { return handedOver - writer.failures(); }

    // After finish: how many files failed, and the first one's reason.
    int failures() const { return writer.failures(); }
    std::string failureReason() const;

    // Before the first frame: keep each file's size and SHA-256, for
    // manifest(). After finish: the files written whole, by their names in
    // the directory, in frame order (frame_manifest.h).
    void keepManifest() { writer.keepDigests(); }
    std::vector<WrittenFile> manifest() const;

private:
    std::string directory;
    int width, height;
    FrameFormat format;
    FrameWriter writer;
    long long handedOver = 0;
};

// Each frame as its file's bytes, one after another, onto a file descriptor
// (quillo-render's "-o -").
class FrameStreamSink : public FrameSink {
public:
    FrameStreamSink(int fd, int width, int height);

    bool put(long long frame, std::string& error) override;
    bool finish(std::string&) override { return true; }
    long long written() const override { return count; }

private:
    int fd;
    int width, height;
    std::vector<unsigned char> bgra;   // the picture read back, kept from frame to frame
    std::vector<unsigned char> frame;  // the header, then the pixels
    size_t pixelsAt = 0;
    long long count = 0;
};

// The frames encoded into a video by ffmpeg; start the encoder first. Each
// picture is read back straight into the encoder's next room.
class VideoSink : public FrameSink {
public:
    VideoSink(int width, int height) : width(width), height(height) {}
    VideoEncoder encoder;

    bool put(long long frame, std::string& error) override;
    bool finish(std::string& error) override;
    long long written() const override { return count; }

private:
    int width, height;
    long long count = 0;
};

// "frame0241.ppm and above are left from an earlier render" (with " in DIR"
// for another directory than the working one): frame files of `format`
// numbered `frames` or higher in `directory`, which a video tool would join
// onto the new ones; "" when there are none.
std::string leftoverFramesNote(const std::string& directory, int frames, FrameFormat format = FrameFormat::Ppm);

#endif
