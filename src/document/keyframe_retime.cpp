#include "keyframe_retime.h"

#include <algorithm>
#include <cmath>

#include "frame_files.h"
#include "joint_limits.h"

namespace {

// A time a hair off a frame's counts as that frame's, as the transport keys
// count it: a keyframe typed as 0.5 is on frame 12.
const double ON_FRAME = 1e-3;

// The first frame after time t, and the last one before it.
int frameAfter(float t) { return (int)std::floor((double)t / DUMP_SEC_PER_FRAME + ON_FRAME) + 1; }
int frameBefore(float t) { return (int)std::ceil((double)t / DUMP_SEC_PER_FRAME - ON_FRAME) - 1; }

}  // namespace

RetimeRange retimeRange(const Keyframe* table, int maxValid, int id) {
    RetimeRange range;
    const float before = id > 0 ? table[id - 1].getTime() : 0.0f;
    const float after = id < maxValid ? table[id + 1].getTime() : TIME_MAX;
    if (!std::isfinite(before) || !std::isfinite(after)) return range;
    const int latest = frameBefore(TIME_MAX) + 1;
    // Held within a little beyond 0 .. TIME_MAX first: a keyframe file may
    // hold times whose frame numbers no int counts.
    range.first = id > 0 ? std::max(0, frameAfter(std::max(-1.0f, std::min(TIME_MAX, before)))) : 0;
    range.last = id < maxValid ? std::min(latest, frameBefore(std::max(-1.0f, std::min(TIME_MAX + 1, after)))) : latest;
    return range;
}

float nearestRetime(const RetimeRange& range, float wanted) {
    int frame = range.first;
    if (std::isfinite(wanted)) {
        const double nearest = std::floor((double)wanted / DUMP_SEC_PER_FRAME + 0.5);
        frame = (int)std::max((double)range.first, std::min((double)range.last, nearest));
    }
    return std::min(TIME_MAX, frameTime(frame));
}
