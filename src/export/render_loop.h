#ifndef QUILLO_RENDER_LOOP_H
#define QUILLO_RENDER_LOOP_H

// One render, in the GUI's Render Frames To File and in quillo-render alike:
// each frame of a range drawn from the document's pose at its time into the
// current context, and handed to a sink. The same poses, settings and sink
// give the same bytes in both.

#include <functional>
#include <string>

#include "animation_document.h"
#include "frame_sink.h"
#include "scene.h"
#include "scene_camera.h"
#include "vector.h"

// What every frame is drawn with: the view's size and Render Control's
// settings, the camera included. Frames show no onion skin.
struct RenderSettings {
    int width = 640, height = 480;
    int renderStyle = 0;
    bool showFigure = false;
    SceneCamera camera;
};

// The scene each frame draws, its pose left for the frame to set.
Scene renderScene(const RenderSettings& settings);

// After a frame that could not go out: the GUI goes on and says how many
// failed; quillo-render stops at the first, with its reason.
enum class AfterFailedFrame { KeepGoing, Stop };

struct RenderHooks {
    // Before each frame: true stops the render there (Escape, a termination
    // request).
    std::function<bool(long long frame)> stopBefore;
    // Each frame once it is drawn from `pose` and handed to the sink.
    std::function<void(long long frame, const Vector& pose)> drawn;
};

struct RenderResult {
    long long drawn = 0;   // frames drawn and handed to the sink
    bool stopped = false;  // stopBefore ended it early
    bool failed = false;   // a frame, or the sink as a whole, failed: `error` says why
    std::string error;
    long long written = 0;  // frames out whole
};

// Frames first .. last of `animation` (first > last: none), the sink
// finished at the end whatever happened.
RenderResult renderFrames(const AnimationDocument& animation, const RenderSettings& settings, long long first,
                          long long last, FrameSink& sink, const RenderHooks& hooks, AfterFailedFrame policy);

#endif
