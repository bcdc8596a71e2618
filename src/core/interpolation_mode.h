#ifndef QUILLO_INTERPOLATION_MODE_H
#define QUILLO_INTERPOLATION_MODE_H

#include <cstddef>

// How the segment that leaves a keyframe runs to the next keyframe. The
// values number the "Interpolation" radio buttons, in this order.
enum class InterpolationMode : int {
    Smooth = 0,         // the cubic Hermite curve with Catmull-Rom tangents
    SmoothNoOvershoot,  // the same with its tangents limited (Fritsch-Carlson)
    Ease,               // zero tangents at both ends
    Linear,             // a straight line
    Constant,           // the leaving keyframe's pose, held
};
const int INTERPOLATION_MODE_COUNT = 5;

// What the user reads: "Smooth", "Smooth, no overshoot", "Ease", "Linear",
// "Constant".
const char* interpolationModeLabel(InterpolationMode mode);
// The keyframe file's word for the mode: "smooth", "smooth-no-overshoot",
// "ease", "linear", "constant".
const char* interpolationModeWord(InterpolationMode mode);
// The mode whose word is exactly text[0 .. length); false for any other text.
bool interpolationModeOfWord(const char* text, size_t length, InterpolationMode* mode);
// The mode numbered `index` as the radio buttons are; false outside them.
bool interpolationModeOfIndex(int index, InterpolationMode* mode);

#endif
