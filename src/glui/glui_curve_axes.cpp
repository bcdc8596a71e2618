/*
 * Maps time and value to window pixels and back for a plot, and works out the ranges that zooming
 * or framing shows. The conversions rest on two pixel spans held at 0 or above, and a span of 0 is
 * tested for before dividing by it.
 */
#include "glui_curve_axes.h"

#include <algorithm>
#include <cmath>

// The span counts steps between columns, hence the 1 taken off: a plot 109 wide spans 100 and has
// 101 columns.
float GLUI_CurveAxes::columns_spanned() const { return std::max(0.0f, plot.w - 1 - 2 * REACH); }

float GLUI_CurveAxes::rows_spanned() const { return std::max(0.0f, plot.h - 1 - 2 * REACH); }

float GLUI_CurveAxes::x_of(float time) const {
    return first_column() + (end > 0 ? time / end * columns_spanned() : 0.0f);
}

float GLUI_CurveAxes::time_at(float x) const { return (x - first_column()) * seconds_per_pixel(); }

float GLUI_CurveAxes::y_of(float value) const {
    const float span = high - low;
    // Without a positive range, every value lands on the middle row.
    return top_row() + (span > 0 ? (high - value) / span * rows_spanned() : rows_spanned() / 2);
}

float GLUI_CurveAxes::value_at(float y) const { return high - (y - top_row()) * value_per_pixel(); }

float GLUI_CurveAxes::seconds_per_pixel() const {
    const float span = columns_spanned();
    return span > 0 ? end / span : 0.0f;
}

float GLUI_CurveAxes::value_per_pixel() const {
    const float span = rows_spanned();
    return span > 0 ? (high - low) / span : 0.0f;
}

int GLUI_CurveAxes::columns() const { return static_cast<int>(columns_spanned()) + 1; }

float GLUI_CurveAxes::column_time(int column) const {
    const float span = columns_spanned();
    if (span <= 0) return 0;
    // The last column is the end exactly, as it is the last keyframe's time.
    return column >= static_cast<int>(span) ? end : column / span * end;
}

double glui_value_step(double value_per_pixel) {
    // The negated test also catches NaN; dragging takes 0 to mean no rounding.
    if (!(value_per_pixel > 0) || !std::isfinite(value_per_pixel)) return 0;
    // For 0.03 the logarithm is about -1.52, floored to -2, giving 0.01.
    return std::pow(10.0, std::floor(std::log10(value_per_pixel)));
}

void glui_zoom_range(float& low, float& high, float anchor, int steps, float least, float most) {
    const float span = high - low;
    float wanted = span / std::pow(GLUI_ZOOM_PER_NOTCH, static_cast<float>(steps));
    wanted = std::max(least, std::min(most, wanted));
    if (!(span > 0) || wanted == span) return;
    const float scale = wanted / span;
    // One notch in on 0 .. 10 about 4 scales by 0.8, giving 0.8 .. 8.8.
    low = anchor - (anchor - low) * scale;
    high = anchor + (high - anchor) * scale;
}

void glui_frame_range(float& low, float& high, float lo, float hi, float least) {
    if (hi - lo < least) {
        const float centre = (lo + hi) / 2;
        lo = centre - least / 2;
        hi = centre + least / 2;
    }
    // Taken after any widening: 5 .. 5 with `least` 1 becomes 4.5 .. 5.5, then 4.42 .. 5.58.
    const float margin = (hi - lo) * GLUI_FRAME_MARGIN;
    low = lo - margin;
    high = hi + margin;
}
