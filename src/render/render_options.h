#ifndef QUILLO_RENDER_OPTIONS_H
#define QUILLO_RENDER_OPTIONS_H

// quillo-render's command line, and which of the animation's frames it
// renders. Frame numbers are global, as the GUI's render numbers its files,
// so that ranges and chunks rendered anywhere merge into one sequence.

#include <string>
#include <vector>

#include "frame_files.h"
#include "view_settings.h"

// Which frames to render. A range is clipped to the animation's frames; a
// chunk is one of `chunks` contiguous pieces of the frames the range leaves
// (all of them when no range is given).
struct FrameSelection {
    bool hasFirst = false, hasLast = false;  // "A-B", "A-", "-B", "N"
    long long first = 0, last = 0;
    long long chunk = 0, chunks = 1;  // "--chunk K/N": K from 0 to N - 1
};

struct RenderOptions {
    enum Action { Render, Help, Version };
    Action action = Render;
    std::string keyframeFile = "keyframes.txt";
    std::string output = ".";  // a directory, or "-": standard output
    bool outputGiven = false;
    int width = 640, height = 480;
    // The view's settings the command line gives, over what the keyframe
    // file holds: each is taken only where it was given.
    bool figureGiven = false;
    bool figure = false;  // --figure or --no-figure
    bool styleGiven = false;
    int style = 0;  // as the "Render Style" radio group numbers it (view_settings.h)
    bool cameraGiven = false;
    CameraPlacement camera;
    FrameSelection frames;
    std::string video;  // empty: frame files (or the stream) instead
    // The motion for other tools, a binary glTF and a BVH file; empty: none.
    // With either, frames are rendered only when --output or --video asks.
    std::string gltf, bvh;
    FrameFormat format = FrameFormat::Ppm;  // of the frame files
    std::string manifest;                   // empty: none written
    bool quiet = false;
};

// The options, or the reason they make no sense ("--size 0x0: ..."); `ok`
// says which. A usage error always comes with the usage line (renderUsage).
// Whether the command line asks for frames (files, the stream or a video),
// and not only for the motion's export.
bool rendersFrames(const RenderOptions& options);

struct ParsedOptions {
    bool ok;
    RenderOptions options;
    std::string error;
};
ParsedOptions parseRenderOptions(const std::vector<std::string>& arguments);

// "Usage: quillo-render [options] [KEYFRAME_FILE]", and the whole help.
std::string renderUsage();
std::string renderHelp();

// Frames first to last inclusive; empty when first > last.
struct FrameRange {
    long long first, last;
    long long count() const { return last >= first ? last - first + 1 : 0; }
};

// The frames of an animation of `frameCount` frames (0 .. frameCount - 1)
// that `selection` picks. Chunk k of n starts at floor(k C / n) of the C
// frames in range, so chunk sizes differ by one at most and the n chunks
// together hold each frame exactly once.
FrameRange selectFrames(const FrameSelection& selection, long long frameCount);

#endif
