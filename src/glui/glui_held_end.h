#ifndef QUILLO_GLUI_HELD_END_H
#define QUILLO_GLUI_HELD_END_H

// The end of a control's time axis (a timeline's, a curve view's) as the
// program sets it. While a point on the axis is held, the axis keeps the end
// it had at the press, so that the pointer keeps its time however the
// program moves the end (moving the last keyframe moves it); the end set
// meanwhile waits until the point is let go.

// `time` below 0 (or NaN) counts as 0. With a point held (`held` >= 0) the
// end goes to `waiting` and `end` stays. True when `end` changed.
inline bool glui_set_axis_end(float time, int held, float& end, float& waiting) {
    const float e = time > 0 ? time : 0.0f;  // NaN too
    if (held >= 0) {
        waiting = e;
        return false;
    }
    if (e == end) return false;
    end = e;
    return true;
}

#endif
