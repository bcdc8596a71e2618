/*
 * Passes mouse drags of keyframes to the document and shows each outcome that carries a status.
 */
#include "keyframe_drags.h"

#include "application.h"
#include "control_display.h"
#include "frame_export.h"
#include "playback.h"

namespace {

void showDrag(const Outcome& outcome) {
    // An empty status leaves the status line and the view as they are.
    if (outcome.status.empty()) return;
    show(outcome);
    redrawView();
}

}  // namespace

void keyframeTimeDragged(int id, float time) {
    // A render's frames come from the table it started with.
    if (renderingFrames()) return;
    stopPlayback();
    showDrag(document.dragKeyframeTime(id, time));
}

void keyframeValueDragged(int id, int dof, float value) {
    if (renderingFrames()) return;
    stopPlayback();
    showDrag(document.dragKeyframeValue(id, dof, value));
}

// Ending and cancelling skip the render check, so a drag can still be closed during a render.
void keyframeDragEnded() { showDrag(document.endKeyframeDrag()); }

void keyframeDragCancelled() { showDrag(document.cancelKeyframeDrag()); }
