#ifndef QUILLO_WALL_CLOCK_H
#define QUILLO_WALL_CLOCK_H

// Seconds on the monotonic wall clock, for what a person or a scheduler sees
// pass: a render's pace, the gap between two edits. The animation's own clock
// is Timer (timer.h).

#include <chrono>

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

#endif
