// Time per interpolated pose. Playback asks for one pose per displayed frame
// and frame rendering one per output frame; a call should stay well under a
// microsecond.

#include <benchmark/benchmark.h>

#include <cmath>

#include "interpolation.h"
#include "keyframe.h"
#include "vector.h"

namespace {

// Keyframes half a second apart, every DOF moving.
struct FullTable {
    Keyframe slots[MAX_KEYFRAMES];
    FullTable() {
        for (int k = 0; k < MAX_KEYFRAMES; k++) {
            slots[k].setID(k);
            slots[k].setTime(0.5f * k);
            for (int d = 0; d < NUM_DOFS; d++) *slots[k].getDOFPtr(d) = std::sin(0.9f * k + 0.4f * d) * 30.0f;
        }
    }
};

void interpolate(benchmark::State& state, int maxValid, float time) {
    static const FullTable table;
    for (auto _ : state) {
        Vector pose = interpolateKeyframes(table.slots, maxValid, time);
        benchmark::DoNotOptimize(pose.getData());
        benchmark::ClobberMemory();
    }
}

// The scan runs from slot 0 on every call, so the cost grows with the
// segment's position in the table.
BENCHMARK_CAPTURE(interpolate, keyframes32_middle, MAX_KEYFRAMES - 1, 7.75f);
BENCHMARK_CAPTURE(interpolate, keyframes32_near_end, MAX_KEYFRAMES - 1, 15.25f);
BENCHMARK_CAPTURE(interpolate, keyframes4, 3, 0.75f);

}  // namespace

BENCHMARK_MAIN();
