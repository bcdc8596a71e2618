#include "frame_export.h"

#include <GL/freeglut.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "application.h"
#include "control_display.h"
#include "frame_files.h"
#include "frame_readback.h"
#include "frame_writer.h"
#include "glui.h"
#include "swap_schedule.h"
#include "termination.h"
#include "view_scene.h"
#include "wall_clock.h"

namespace {

const double RENDER_SEC_PER_SWAP = 1.0 / 30.0;  // shortest time between the pictures a render shows

// How often a render looks at the window system's events, in wall seconds:
// often enough that Escape stops it at once, seldom enough to cost nothing.
const double RENDER_SEC_PER_EVENT_LOOK = 0.05;

int frameToFile = 0;
int frameNumber = 0;                 // the frame a render is at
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

// The status line's note on frame files numbered `frames` or higher that an
// earlier, longer render left in the working directory; "" when there are none.
std::string leftoverFramesNote(int frames) {
    const std::string first = firstFrameFileFrom(".", frames);
    return first.empty() ? "" : "; " + first + " and above are left from an earlier render";
}

void reportRender(int N, const FrameWriter& writer) {
    const std::string leftovers = leftoverFramesNote(frameNumber);
    const int failed = writer.failures();
    const char* reason = writer.firstFailure() ? strerror(writer.firstFailure()) : "not a regular file";
    if (frameNumber < N && failed > 0) {
        showStatus("Status: Render cancelled: %d of %d frame(s) written; %d failed: %s%s", frameNumber - failed, N,
                   failed, reason, leftovers.c_str());
    } else if (frameNumber < N) {
        showStatus("Status: Render cancelled: %d of %d frame(s) written%s", frameNumber, N, leftovers.c_str());
    } else if (failed > 0) {
        showStatus("Status: Failed to write %d of %d frame file(s): %s%s", failed, N, reason, leftovers.c_str());
    } else {
        showStatus("Status: %d frame(s) rendered to file%s", N, leftovers.c_str());
    }
}

}  // namespace

bool renderingFrames() { return frameToFile != 0; }

void cancelRender() { renderCancelRequested = true; }

// Each frame is drawn as the view draws itself, read back from the back
// buffer and handed to the writer's thread; the view shows a frame only as
// often as a person can follow, and always the last.
void renderFramesToFileButton(int) {
    const float lastTime = document.endTime();
    const int N = frameCount(lastTime);
    if (N > MAX_RENDER_FRAMES) {
        showStatus(
            "Status: Render refused: more than %d frames (24 hours at 24 a second); the last keyframe is at %g s",
            MAX_RENDER_FRAMES, lastTime);
        return;
    }
    removeStaleFrameTemporaries(".", 0, INT_MAX);

    frameToFile = 1;
    renderCancelRequested = false;
    const TerminationDeferred deferred;
    GLUI_Master.take_escape_request();  // one pressed before the render is not for it
    CancelWatch cancel;
    const size_t frameBytes = (size_t)Win[0] * (size_t)Win[1] * 4;
    FrameWriter writer(renderFramesAhead(frameBytes), RENDER_WRITER_THREADS);
    // On the wall clock: the processor-time clock runs ahead of it while the
    // writers' threads work beside this one.
    const double start = wallSeconds();
    SwapSchedule swaps(RENDER_SEC_PER_SWAP);
    const auto showProgress = [N] { showStatus("Status: Rendering frame %d of %d...", frameNumber + 1, N); };
    for (frameNumber = 0; frameNumber < N; frameNumber++) {
        if (frameNumber == 0) showProgress();
        if (cancel.requested(showProgress)) break;
        document.joint_ui_data.setDOFVector(document.poseAt(frameTime(frameNumber)));
        drawView(false);
        writeFrame(frameFileName(frameNumber).c_str(), Win[0], Win[1], writer);
        if (swaps.show(wallSeconds() - start)) glutSwapBuffers();
    }
    if (swaps.behind()) glutSwapBuffers();
    writer.finish();
    frameToFile = 0;
    // Asked to end: every frame written is whole, and nothing is left half.
    if (terminationRequested()) exit(128 + terminationRequested());

    // The joint record holds the last frame's pose; the spinners show it. A
    // render is no editing step: the next one starts from this pose.
    showJointRecord();
    document.followEdits();
    reportRender(N, writer);
}
