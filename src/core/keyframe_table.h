#ifndef QUILLO_KEYFRAME_TABLE_H
#define QUILLO_KEYFRAME_TABLE_H

#include "keyframe.h"
#include "vector.h"

// Inserting and deleting keyframes in the keyframe table: `table` is the
// MAX_KEYFRAMES slots, slots 0 .. maxValid the animation. Slots that move take
// their new index as their ID, so that Load Keyframe and Update Keyframe,
// which address slots by ID, keep finding the keyframe the user sees. Slots
// are assigned in place, so controls bound to them stay valid.

enum class InsertStatus {
    INSERTED,    // `slot` is the new keyframe's index
    TABLE_FULL,  // every slot is in use (maxValid == MAX_KEYFRAMES - 1)
    TIME_TAKEN,  // `slot` is the keyframe that already has exactly this time
};

struct InsertResult {
    InsertStatus status;
    int slot;  // -1 for TABLE_FULL
};

// Stores `pose` at `time` as a new keyframe, in time order: after the last of
// slots 0 .. maxValid whose time is at most `time` (at slot 0 when there is
// none), the slots from there to maxValid moving up one; maxValid grows by
// one. The new keyframe takes the interpolation mode of the keyframe before
// it (of the one after it at slot 0). Slots past the new maxValid are left
// as they were. A refusal changes nothing. `time` must be finite (the
// callers refuse any other); maxValid must lie in 0 .. MAX_KEYFRAMES - 1.
InsertResult insertKeyframe(Keyframe* table, int& maxValid, const Vector& pose, float time);

enum class DeleteStatus {
    DELETED,
    ONLY_KEYFRAME,     // an animation keeps at least one keyframe (maxValid == 0)
    NO_SUCH_KEYFRAME,  // the id is negative or beyond maxValid
};

// Removes slot `id`: the slots after it move down one and maxValid drops by
// one. The slot thereby vacated is reset to how start-up leaves a slot (its
// index as ID, time 0, every DOF 0), so no stale copy of the last keyframe
// lingers past the animation. A refusal changes nothing.
DeleteStatus deleteKeyframe(Keyframe* table, int& maxValid, int id);

// The slot of keyframes 0 .. maxValid whose time is the nearest before t
// (dir -1) or after it (dir +1), among times from 0 to the last keyframe's;
// -1 when there is none.
int neighbourKeyframe(const Keyframe* table, int maxValid, float t, int dir);
// The first of keyframes 0 .. maxValid at exactly time t, or -1.
int keyframeAt(const Keyframe* table, int maxValid, float t);

// The first of keyframes 1 .. maxValid whose time is not after the time of
// the keyframe before it, or -1 when the times rise all the way: where
// playback jumps instead of moving.
int firstKeyframeOutOfOrder(const Keyframe* table, int maxValid);

// Whether slot i holds what start-up leaves in it, as Delete Keyframe leaves
// a slot it empties: its index as ID, time 0, every DOF 0.
bool holdsStartSlot(const Keyframe* table, int i);

#endif
