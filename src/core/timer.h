#ifndef QUILLO_TIMER_H
#define QUILLO_TIMER_H

#include <chrono>

// A stopwatch on the monotonic wall clock. Playback must follow real time;
// processor time runs ahead of it while the software renderer's own threads
// work, so the process clock would play animations too fast.
class Timer {
public:
    Timer() { reset(); }
    virtual ~Timer() {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void reset() { startClock = std::chrono::steady_clock::now(); }

    // Seconds since construction or the last reset; never negative and never
    // decreasing between resets, since the clock is monotonic.
    double elapsed() const {
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - startClock;
        return d.count() < 0.0 ? 0.0 : d.count();
    }

private:
    std::chrono::steady_clock::time_point startClock;
};

#endif
