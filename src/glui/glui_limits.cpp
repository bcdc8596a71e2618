/*
 * Pure arithmetic on doubles that keeps no state: one function bounds a value, the other picks a
 * step.
 */
#include "glui_limits.h"

#include <cmath>

#include "glui_types.h"

double glui_apply_limits(double v, double low, double high, int limit_mode) {
    if (limit_mode != GLUI_LIMIT_CLAMP && limit_mode != GLUI_LIMIT_WRAP) return v;
    if (std::isnan(v)) return low;
    if (limit_mode == GLUI_LIMIT_CLAMP) {
        if (v < low) return low;
        if (v > high) return high;
        return v;
    }
    // The excess is not carried over: with limits 0 and 360, 365 becomes 0, not 5.
    if (v > high) return low;
    if (v < low) return high;
    return v;
}

double glui_float_step(double range, double speed) {
    double target = range * speed / 10.0;
    // Written negated so that NaN also takes the fallback; log10 below needs a positive, finite
    // target.
    if (!(target > 0) || !std::isfinite(target)) return 0.1;
    double decade = std::pow(10.0, std::floor(std::log10(target)));
    // Rounding errors in log10 may put an exact power of ten one decade low.
    if (decade * 10.0 <= target * (1 + 1e-9)) decade *= 10.0;
    const double mantissa = target / decade;
    if (mantissa >= 5.0 * (1 - 1e-9)) return 5.0 * decade;
    if (mantissa >= 2.0 * (1 - 1e-9)) return 2.0 * decade;
    return decade;
}
