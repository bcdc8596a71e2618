#ifndef QUILLO_KEYFRAME_RETIME_H
#define QUILLO_KEYFRAME_RETIME_H

// Where a keyframe can be moved in time by dragging it: to whole output
// frames (1/24 s, the frames a render shows), each at least one frame after
// the keyframe before it and one before the keyframe after it, so that the
// keyframes keep their order; the first no earlier than 0, the last no later
// than TIME_MAX, the latest time "Time:" takes.

#include "keyframe.h"

struct RetimeRange {
    // Frame numbers, both included; none when last < first (the neighbours
    // leave no whole frame between them).
    int first = 0, last = -1;
    bool empty() const { return last < first; }
};

// The frames keyframe `id` of slots 0 .. maxValid may move to; `id` must lie
// in 0 .. maxValid.
RetimeRange retimeRange(const Keyframe* table, int maxValid, int id);

// The time of the frame of `range` nearest `wanted` (the first for a time
// that is no number); `range` must not be empty.
float nearestRetime(const RetimeRange& range, float wanted);

#endif
