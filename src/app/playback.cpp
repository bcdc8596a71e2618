#include "playback.h"

#include <GL/freeglut.h>

#include <chrono>
#include <thread>

#include "application.h"
#include "control_display.h"
#include "glui.h"
#include "swap_schedule.h"
#include "wall_clock.h"

namespace {

int animate_mode = 0;
Timer animationTimer;  // the playback time
Timer frameRateTimer;  // paces the redraws

const float SEC_PER_FRAME = 1.0f / 60.0f;  // time between playback redraws

// During playback the control windows follow the clock as often as a person
// can read a changing number, not at every redraw: repainting "Keyframe
// Control" for each of 60 redraws a second cost more processor time than
// drawing the view. A little under 1/15 s, so that every fourth redraw
// refreshes them: 15 times a second.
const double CONTROL_SEC_PER_REFRESH = 1.0 / 16.0;
SwapSchedule controlRefresh(CONTROL_SEC_PER_REFRESH);
double nextRedraw = 0.0;  // on frameRateTimer: when playback's next redraw is due
// What playback last put into the joint record (the pose and time it
// shows), or what the record held at Start before its first frame.
Keyframe shownByPlayback;

}  // namespace

bool playing() { return animate_mode != 0; }

const Timer& playbackClock() { return animationTimer; }

void animationStep() {
    Keyframe& joint = document.joint_ui_data;
    float t = (float)animationTimer.elapsed();
    if (t >= document.endTime()) {
        animationTimer.reset();
        t = (float)animationTimer.elapsed();
    }
    const Vector pose = document.getInterpolatedJointDOFS(t);
    joint.setDOFVector(pose);
    joint.setTime(t);
    shownByPlayback.setDOFVector(pose);
    shownByPlayback.setTime(t);
    // The "Time:" spinner and the timeline's playhead follow playback, at
    // most CONTROL_SEC_PER_REFRESH apart; the joint spinners keep what they
    // last showed. Stop shows where playback ended.
    if (!controlRefresh.show(wallSeconds())) return;
    showKeyframeControl();
    showPlayhead();
}

// Asks for a redraw of the view every SEC_PER_FRAME on the frame-rate clock.
// A redraw asked for late does not put off the ones after it, so what the
// sleeps overshoot does not add up (it cost one redraw a second in 60); one
// more than an interval late starts the count afresh, so a stall brings no
// burst. When none is due yet it sleeps until the next is rather than
// returning at once, so playback does not keep a processor core busy polling
// the clock.
void animate() {
    const double e = frameRateTimer.elapsed();
    if (e >= nextRedraw) {
        redrawView();
        nextRedraw += (double)SEC_PER_FRAME;
        if (e > nextRedraw) nextRedraw = e + (double)SEC_PER_FRAME;
    } else {
        std::this_thread::sleep_for(std::chrono::duration<double>(nextRedraw - e));
    }
}

void animateButton(int) {
    showKeyframeControl();
    if (animate_mode == 0) {
        frameRateTimer.reset();
        nextRedraw = (double)SEC_PER_FRAME;
        animationTimer.reset();
        shownByPlayback = document.joint_ui_data;
        animate_mode = 1;
        GLUI_Master.set_glutIdleFunc(animate);
        showStatus("Status: Animating...");
    } else {
        animate_mode = 0;
        GLUI_Master.set_glutIdleFunc(nullptr);
        // The whole run, from Start to Stop, is one step; the joint spinners
        // show the pose playback left, which is what Update Keyframe would
        // store, and the timeline its time.
        document.recordStep("playback");
        showJointRecord();
        showAnimationSummary();
        showStatus("Status: Animation stopped");
    }
}

void stopPlayback() {
    if (animate_mode) animateButton(0);
}

// The control's new value is in the joint record already: the record goes
// back to what playback showed for Stop to keep as its step, and the value
// then stands as an edit of the stopped pose.
void stopPlaybackKeepingEdit() {
    if (!animate_mode) return;
    Keyframe& joint = document.joint_ui_data;
    Keyframe edited;
    edited = joint;
    joint.setDOFVector(shownByPlayback.getDOFVector());
    joint.setTime(shownByPlayback.getTime());
    animateButton(0);
    joint = edited;
    showJointRecord();
}
