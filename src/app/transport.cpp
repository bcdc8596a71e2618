#include "transport.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdio>

#include "application.h"
#include "control_display.h"
#include "frame_export.h"
#include "frame_files.h"
#include "glui.h"
#include "keyframe_drags.h"
#include "keyframe_table.h"
#include "playback.h"

namespace {

// A drag or wheel run on the timeline is one undo step, however many times
// it visits on the way.
const int TIMELINE_RUN = -2;

// t held within 0 .. the last keyframe's time.
float withinAnimation(float t) {
    const float end = document.endTime();
    return t > end ? end : t < 0.0f ? 0.0f : t;
}

// The pose for animation time t into the joint record, as playback and a
// render put it there, and every control showing it.
void showPoseAt(float t) {
    document.joint_ui_data.setDOFVector(document.getInterpolatedJointDOFS(t));
    document.joint_ui_data.setTime(t);
    showJointRecord();
    redrawView();
}

// Stops playback and shows the pose at t, held within 0 .. the end; the
// keyframe it lands on (`keyframe`, or the one at exactly t) becomes the
// one "Keyframe ID:" shows, and the status names it.
void goToTime(float t, int keyframe, const char* label, int run, EditGesture gesture) {
    t = withinAnimation(t);
    stopPlayback();
    const int landedOn = keyframe >= 0 ? keyframe : keyframeAt(document.keyframes, document.maxValidKeyframe, t);
    if (landedOn >= 0) document.joint_ui_data.setID(landedOn);
    showPoseAt(t);
    document.recordStep(label, run, gesture);
    showAnimationSummary();
    // The time the controls took, within "Time:"'s limits.
    const float shown = document.joint_ui_data.getTime();
    if (landedOn >= 0)
        showStatus("Status: Time %.3f s (keyframe %d)", shown, landedOn);
    else
        showStatus("Status: Time %.3f s", shown);
}

// The frame time nearest t among the frames of 0 .. end.
float nearestFrameTime(float t, float end) {
    const int last = frameCount(end) - 1;
    double frame = std::floor((double)t / DUMP_SEC_PER_FRAME + 0.5);
    if (frame > last) frame = last;
    if (frame < 0) frame = 0;
    return frameTime((int)frame);
}

}  // namespace

// The transport keys: Left and Right step one output frame, Home and End go
// to the animation's start and end, Page Up and Page Down to the previous and
// next keyframe. Each stops playback and shows the pose for the new time; one
// that lands on a keyframe selects it in "Keyframe ID:", so that Update
// Keyframe stores into the keyframe shown.
void special(int key, int /*x*/, int /*y*/) {
    if (renderingFrames()) return;
    const Keyframe* keyframes = document.keyframes;
    const int maxValidKeyframe = document.maxValidKeyframe;
    const float now = document.joint_ui_data.getTime();
    const float end = document.endTime();
    float t;
    int keyframe = -1;
    switch (key) {
    case GLUT_KEY_LEFT: t = frameTimeBefore(now); break;
    case GLUT_KEY_RIGHT: t = frameTimeAfter(now); break;
    case GLUT_KEY_HOME: t = 0.0f; break;
    case GLUT_KEY_END:
        t = end;
        keyframe = maxValidKeyframe;
        break;
    case GLUT_KEY_PAGE_UP:
        keyframe = neighbourKeyframe(keyframes, maxValidKeyframe, now, -1);
        t = keyframe < 0 ? 0.0f : keyframes[keyframe].getTime();
        break;
    case GLUT_KEY_PAGE_DOWN:
        keyframe = neighbourKeyframe(keyframes, maxValidKeyframe, now, +1);
        t = keyframe < 0 ? end : keyframes[keyframe].getTime();
        break;
    default: return;
    }
    char label[48];
    snprintf(label, sizeof label, "time change to %.3f s", withinAnimation(t));
    goToTime(t, keyframe, label, NO_RUN, EditGesture::Own);
}

void timelinePicked(GLUI_Timeline* timeline) {
    if (renderingFrames()) return;
    const float end = document.endTime();
    switch (timeline->get_pick()) {
    case GLUI_TIMELINE_PICK_TICK: return goToKeyframe(timeline->get_picked_tick());
    case GLUI_TIMELINE_PICK_TICK_DRAG:
        return keyframeTimeDragged(timeline->get_picked_tick(), timeline->get_picked_time());
    case GLUI_TIMELINE_PICK_TICK_DROP: return keyframeDragEnded();
    case GLUI_TIMELINE_PICK_TICK_CANCEL: return keyframeDragCancelled();
    case GLUI_TIMELINE_PICK_TIME:
        return goToTime(nearestFrameTime(timeline->get_picked_time(), end), -1, "time change on the timeline",
                        TIMELINE_RUN, editGesture(*timeline));
    case GLUI_TIMELINE_PICK_WHEEL: {
        float t = document.joint_ui_data.getTime();
        for (int n = timeline->get_wheel_steps(); n > 0; n--) t = frameTimeAfter(t);
        for (int n = timeline->get_wheel_steps(); n < 0; n++) t = frameTimeBefore(t);
        return goToTime(t, -1, "time change on the timeline", TIMELINE_RUN, editGesture(*timeline));
    }
    }
}

void goToKeyframe(int keyframe) {
    if (renderingFrames() || keyframe < 0 || keyframe > document.maxValidKeyframe) return;
    char label[48];
    snprintf(label, sizeof label, "time change to keyframe %d", keyframe);
    goToTime(document.keyframes[keyframe].getTime(), keyframe, label, NO_RUN, EditGesture::Own);
}

// Output frames sit at multiples of DUMP_SEC_PER_FRAME, computed as a render
// computes them; these give the frame time just after or just before t. A
// time a hair off a frame's counts as that frame's.
float frameTimeAfter(float t) {
    const double frame = std::floor((double)t / DUMP_SEC_PER_FRAME + 1e-3) + 1;
    return DUMP_SEC_PER_FRAME * (float)frame;
}

float frameTimeBefore(float t) {
    const double frame = std::ceil((double)t / DUMP_SEC_PER_FRAME - 1e-3) - 1;
    return DUMP_SEC_PER_FRAME * (float)frame;
}
