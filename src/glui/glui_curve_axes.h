#ifndef QUILLO_GLUI_CURVE_AXES_H
#define QUILLO_GLUI_CURVE_AXES_H

// The curve view's two axes, between window pixels and what they stand for:
// time across, from 0 at the left to the end at the right, and the value up,
// from `low` at the bottom to `high` at the top. Both are inset from the
// plot's edges by a point's reach, so that a point at either end of either
// axis can be hit from every side, as a timeline's ticks are.

#include "glui_controls.h"

struct GLUI_CurveAxes {
    static const int REACH = 4;

    GLUI_Rect plot;  // whole pixels
    float end = 0;   // the time at the right; 0 makes the whole width time 0
    float low = 0, high = 1;

    // Window x of `time` and the time at window x, not held to 0 .. end.
    float x_of(float time) const;
    float time_at(float x) const;
    // Window y of `value` and the value at window y, not held to low .. high.
    float y_of(float value) const;
    float value_at(float y) const;
    float seconds_per_pixel() const;
    float value_per_pixel() const;
    // The pixel columns from time 0 to the end, both included: the curve is
    // sampled at each.
    int columns() const;
    float column_time(int column) const;

private:
    float first_column() const { return plot.x + REACH; }
    float columns_spanned() const;
    float top_row() const { return plot.y + REACH; }
    float rows_spanned() const;
};

// The step a dragged value moves in: the power of ten at or below what one
// pixel spans, so that values set by dragging read plainly ("30.1", not
// "30.0917").
double glui_value_step(double value_per_pixel);

// The values low .. high shown zoomed in by `steps` notches (out for steps
// below 0) about `anchor`, which stays where it is: each notch shows
// GLUI_ZOOM_PER_NOTCH times less. The span stays within least .. most.
const float GLUI_ZOOM_PER_NOTCH = 1.25f;
void glui_zoom_range(float& low, float& high, float anchor, int steps, float least, float most);

// A range that shows the values lo .. hi with a margin of GLUI_FRAME_MARGIN
// of their span on each side; one at least `least` wide, centred on them,
// when they lie closer together (a flat curve).
const float GLUI_FRAME_MARGIN = 0.08f;
void glui_frame_range(float& low, float& high, float lo, float hi, float least);

#endif
