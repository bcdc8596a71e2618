#include "keyframe_table.h"

InsertResult insertKeyframe(Keyframe* table, int& maxValid, const Vector& pose, float time) {
    if (maxValid >= MAX_KEYFRAMES - 1) return {InsertStatus::TABLE_FULL, -1};

    // Nothing keeps the slot times sorted (the user may give any keyframe any
    // time), so the place is found against every slot, not by a search that
    // stops at the first later time.
    const int taken = keyframeAt(table, maxValid, time);
    if (taken >= 0) return {InsertStatus::TIME_TAKEN, taken};
    int slot = 0;
    for (int i = 0; i <= maxValid; i++)
        if (table[i].getTime() <= time) slot = i + 1;

    for (int i = maxValid; i >= slot; i--) {
        table[i + 1] = table[i];
        table[i + 1].setID(i + 1);
    }
    // The new keyframe goes on as the motion around it went: the mode of
    // the keyframe before it, or of the one after it when it comes first.
    table[slot].setMode(table[slot > 0 ? slot - 1 : slot + 1].getMode());
    table[slot].setID(slot);
    table[slot].setTime(time);
    table[slot].setDOFVector(pose.makeDim(NUM_DOFS, pose));  // a slot's pose always has NUM_DOFS values
    maxValid++;
    return {InsertStatus::INSERTED, slot};
}

DeleteStatus deleteKeyframe(Keyframe* table, int& maxValid, int id) {
    if (id < 0 || id > maxValid) return DeleteStatus::NO_SUCH_KEYFRAME;
    if (maxValid == 0) return DeleteStatus::ONLY_KEYFRAME;

    for (int i = id; i < maxValid; i++) {
        table[i] = table[i + 1];
        table[i].setID(i);
    }
    table[maxValid] = Keyframe();
    table[maxValid].setID(maxValid);
    maxValid--;
    return DeleteStatus::DELETED;
}

int neighbourKeyframe(const Keyframe* table, int maxValid, float t, int dir) {
    const float end = table[maxValid].getTime();
    int best = -1;
    for (int i = 0; i <= maxValid; i++) {
        const float k = table[i].getTime();
        if (!(k >= 0.0f && k <= end)) continue;
        if (dir < 0 ? !(k < t) : !(k > t)) continue;
        if (best < 0 || (dir < 0 ? k > table[best].getTime() : k < table[best].getTime())) best = i;
    }
    return best;
}

int keyframeAt(const Keyframe* table, int maxValid, float t) {
    for (int i = 0; i <= maxValid; i++)
        if (table[i].getTime() == t) return i;
    return -1;
}

int firstKeyframeOutOfOrder(const Keyframe* table, int maxValid) {
    for (int i = 1; i <= maxValid; i++)
        if (!(table[i].getTime() > table[i - 1].getTime())) return i;
    return -1;
}

bool holdsStartSlot(const Keyframe* table, int i) {
    const Keyframe& slot = table[i];
    if (slot.getID() != i || slot.getTime() != 0.0f) return false;
    for (int d = 0; d < NUM_DOFS; d++)
        if (slot.getDOF(d) != 0.0f) return false;
    return true;
}
