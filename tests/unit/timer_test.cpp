// Only ordering and non-negativity are asserted, plus one coarse lower bound
// after a sleep: how fast anything runs is not this test's business.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "timer.h"

namespace {

void sleepFor20ms() { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }

TEST(Timer, ReadingsNeverDecreaseAndNeverGoNegative) {
    const Timer timer;
    double previous = timer.elapsed();
    EXPECT_GE(previous, 0.0);
    for (int i = 0; i < 10000; i++) {
        const double now = timer.elapsed();
        ASSERT_GE(now, previous) << "reading " << i;
        previous = now;
    }
}

TEST(Timer, CountsSleptTime) {
    const Timer timer;
    sleepFor20ms();
    EXPECT_GE(timer.elapsed(), 0.02);
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The clock runs on the steady clock, so a reading taken right after a start
// lies within the steady-clock interval that brackets the start and the
// reading: an ordering, not a bound on speed.
TEST(Timer, StartsAndRestartsNearZero) {
    const auto beforeConstruction = std::chrono::steady_clock::now();
    Timer timer;
    const double fresh = timer.elapsed();
    EXPECT_GE(fresh, 0.0);
    EXPECT_LE(fresh, secondsSince(beforeConstruction));

    sleepFor20ms();
    const auto beforeReset = std::chrono::steady_clock::now();
    timer.reset();
    const double afterReset = timer.elapsed();
    EXPECT_GE(afterReset, 0.0);
    EXPECT_LE(afterReset, secondsSince(beforeReset));
}

}  // namespace
