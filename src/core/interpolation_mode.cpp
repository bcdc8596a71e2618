/*
 * Maps interpolation modes to labels, file words and button indices through one table. Its rows
 * must follow the enum's order, because a row's index is cast straight to the mode and back.
 */
#include "interpolation_mode.h"

#include <cstring>

namespace {

struct ModeNames {
    const char* label;
    const char* word;
};

const ModeNames NAMES[INTERPOLATION_MODE_COUNT] = {
    {"Smooth", "smooth"},     {"Smooth, no overshoot", "smooth-no-overshoot"}, {"Ease", "ease"}, {"Linear", "linear"},
    {"Constant", "constant"},
};

const ModeNames& namesOf(InterpolationMode mode) {
    const int index = static_cast<int>(mode);
    // A value outside the enum gets row 0, Smooth's names.
    return NAMES[index >= 0 && index < INTERPOLATION_MODE_COUNT ? index : 0];
}

}  // namespace

const char* interpolationModeLabel(InterpolationMode mode) { return namesOf(mode).label; }

const char* interpolationModeWord(InterpolationMode mode) { return namesOf(mode).word; }

bool interpolationModeOfWord(const char* text, size_t length, InterpolationMode* mode) {
    for (int i = 0; i < INTERPOLATION_MODE_COUNT; i++) {
        // The length test comes first, so memcmp stays within both strings and text needs no
        // terminator.
        if (std::strlen(NAMES[i].word) == length && std::memcmp(NAMES[i].word, text, length) == 0) {
            *mode = static_cast<InterpolationMode>(i);
            return true;
        }
    }
    return false;
}

bool interpolationModeOfIndex(int index, InterpolationMode* mode) {
    if (index < 0 || index >= INTERPOLATION_MODE_COUNT) return false;
    *mode = static_cast<InterpolationMode>(index);
    return true;
}
