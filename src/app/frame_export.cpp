#include "frame_export.h"

#include <GL/freeglut.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "application.h"
#include "control_display.h"
#include "frame_files.h"
#include "frame_sink.h"
#include "glui.h"
#include "render_loop.h"
#include "swap_schedule.h"
#include "termination.h"
#include "wall_clock.h"

namespace {

const double RENDER_SEC_PER_SWAP = 1.0 / 30.0;  // shortest time between the pictures a render shows

// How often a render looks at the window system's events, in wall seconds:
// often enough that Escape stops it at once, seldom enough to cost nothing.
const double RENDER_SEC_PER_EVENT_LOOK = 0.05;

int frameToFile = 0;
bool renderCancelRequested = false;  // Escape was pressed during the render under way

// A render runs inside one button callback, so between frames it lets the
// window system's events through now and then: the windows repaint, and
// Escape, in the view or in a control window, asks the render to stop. The
// control windows take no other input meanwhile, the view none but Escape.
// A termination request (SIGTERM, SIGINT, SIGHUP) stops it too.
// The status line's progress is set just before the events are let through,
// which repaints the windows, rather than at every frame: each change
// repaints "Keyframe Control", which took about a millisecond, three frames'
// drawing at 640x480.
class CancelWatch {
public:
    // `beforeLooking` runs when the events are about to be let through.
    template <class F>
    bool requested(F beforeLooking) {
        const double now = wallSeconds();
        if (now - lastLook >= RENDER_SEC_PER_EVENT_LOOK) {
            lastLook = now;
            beforeLooking();
            GLUI_Master.process_events();
            if (GLUI_Master.take_escape_request()) renderCancelRequested = true;
        }
        return renderCancelRequested || terminationRequested() != 0;
    }

private:
    double lastLook = wallSeconds();
};

void reportRender(int N, const RenderResult& result, const FrameFileSink& sink, FrameFormat format) {
    const std::string leftover = leftoverFramesNote(".", (int)result.drawn, format);
    const std::string leftovers = leftover.empty() ? "" : "; " + leftover;
    const int failed = sink.failures();
    const std::string reason = sink.failureReason();
    if (result.stopped && failed > 0) {
        showStatus("Status: Render cancelled: %lld of %d frame(s) written; %d failed: %s%s", result.written, N, failed,
                   reason.c_str(), leftovers.c_str());
    } else if (result.stopped) {
        showStatus("Status: Render cancelled: %lld of %d frame(s) written%s", result.written, N, leftovers.c_str());
    } else if (failed > 0) {
        showStatus("Status: Failed to write %d of %d frame file(s): %s%s", failed, N, reason.c_str(),
                   leftovers.c_str());
    } else {
        showStatus("Status: %d frame(s) rendered to file%s", N, leftovers.c_str());
    }
}

}  // namespace

int frameFileFormat = static_cast<int>(FrameFormat::Ppm);

int animationFramesWithinLimit(const char* refused) {
    const float lastTime = document.endTime();
    const int N = frameCount(lastTime);
    if (N <= MAX_RENDER_FRAMES) return N;
    showStatus("Status: %s refused: more than %d frames (24 hours at 24 a second); the last keyframe is at %g s",
               refused, MAX_RENDER_FRAMES, lastTime);
    return -1;
}

bool renderingFrames() { return frameToFile != 0; }

void cancelRender() { renderCancelRequested = true; }

// Each frame is drawn as the view draws itself, read back from the back
// buffer and handed to the writer's threads; the view shows a frame only as
// often as a person can follow, and always the last.
void renderFramesToFileButton(int) {
    const int N = animationFramesWithinLimit("Render");
    if (N < 0) return;
    const FrameFormat format =
        frameFileFormat == static_cast<int>(FrameFormat::Png) ? FrameFormat::Png : FrameFormat::Ppm;
    removeStaleFrameTemporaries(".", 0, INT_MAX, format);

    frameToFile = 1;
    renderCancelRequested = false;
    const TerminationDeferred deferred;
    GLUI_Master.take_escape_request();  // one pressed before the render is not for it
    CancelWatch cancel;
    FrameFileSink sink(".", Win[0], Win[1], stdout, format);
    RenderSettings settings;
    settings.width = Win[0];
    settings.height = Win[1];
    settings.renderStyle = viewSettings.renderStyle;
    settings.showFigure = viewSettings.showFigure != 0;
    settings.camera = viewCamera.camera();
    // On the wall clock: the processor-time clock runs ahead of it while the
    // writers' threads work beside this one.
    const double start = wallSeconds();
    SwapSchedule swaps(RENDER_SEC_PER_SWAP);
    RenderHooks hooks;
    hooks.stopBefore = [&](long long frame) {
        const auto showProgress = [&] { showStatus("Status: Rendering frame %lld of %d...", frame + 1, N); };
        if (frame == 0) showProgress();
        return cancel.requested(showProgress);
    };
    // The joint record follows the frames, so that the view, which redraws
    // it whenever the window system asks, shows the render's pose.
    hooks.drawn = [&](long long, const Vector& pose) {
        document.joint_ui_data.setDOFVector(pose);
        if (swaps.show(wallSeconds() - start)) glutSwapBuffers();
    };
    const RenderResult result = renderFrames(document, settings, 0, N - 1, sink, hooks, AfterFailedFrame::KeepGoing);
    if (swaps.behind()) glutSwapBuffers();
    frameToFile = 0;
    // Asked to end: every frame written is whole, and nothing is left half.
    if (terminationRequested()) exit(128 + terminationRequested());

    // The joint record holds the last frame's pose; the spinners show it. A
    // render is no editing step: the next one starts from this pose.
    showJointRecord();
    document.followEdits();
    reportRender(N, result, sink, format);
}
