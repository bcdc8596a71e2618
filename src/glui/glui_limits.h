#ifndef QUILLO_GLUI_LIMITS_H
#define QUILLO_GLUI_LIMITS_H

// How a spinner brings a value within its limits.

// Clamp replaces a value beyond a limit by that limit; wrap replaces a value
// above the high limit by the low one and below the low limit by the high
// one; any other mode leaves the value alone. A NaN becomes the low limit
// whenever there are limits, so a spinner never holds one.
double glui_apply_limits(double v, double low, double high, int limit_mode);

// A round step for arrow clicks on a float spinner: the largest of
// 1, 2 and 5 times a power of ten not above range * speed / 10.
double glui_float_step(double range, double speed);

#endif
