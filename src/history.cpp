/*
 * Copies the editing state out of and back into live keyframes, and keeps the undo and redo steps
 * as two stacks of such copies. The caller captures the state before an edit and records it. To
 * undo or redo, it passes in the present state, receives the one to show, and must then apply()
 * it, as History never touches the keyframes.
 */
#include "history.h"

#include <cstring>
#include <utility>

namespace {

KeyframeValues valuesOf(const Keyframe& keyframe) {
    KeyframeValues values;
    values.id = keyframe.getID();
    values.time = keyframe.getTime();
    for (int d = 0; d < NUM_DOFS; d++) values.dofs[d] = keyframe.getDOF(d);
    return values;
}

void store(const KeyframeValues& values, Keyframe& keyframe) {
    keyframe.setID(values.id);
    keyframe.setTime(values.time);
    for (int d = 0; d < NUM_DOFS; d++) *keyframe.getDOFPtr(d) = values.dofs[d];
}

// Compares field by field, so padding bytes never count. Unlike ==, memcmp tells 0.0f from -0.0f.
bool sameBits(const KeyframeValues& a, const KeyframeValues& b) {
    return a.id == b.id && std::memcmp(&a.time, &b.time, sizeof a.time) == 0 &&
           std::memcmp(a.dofs, b.dofs, sizeof a.dofs) == 0;
}

}  // namespace

EditState EditState::capture(const Keyframe* table, int maxValid, const Keyframe& joint) {
    EditState state;
    // Slots beyond maxValid are copied too, so `table` must have all MAX_KEYFRAMES entries.
    for (int i = 0; i < MAX_KEYFRAMES; i++) state.table[i] = valuesOf(table[i]);
    state.maxValid = maxValid;
    state.joint = valuesOf(joint);
    return state;
}

void EditState::apply(Keyframe* table, int& maxValid, Keyframe& joint) const {
    for (int i = 0; i < MAX_KEYFRAMES; i++) store(this->table[i], table[i]);
    maxValid = this->maxValid;
    store(this->joint, joint);
}

bool operator==(const EditState& a, const EditState& b) {
    if (a.maxValid != b.maxValid || !sameBits(a.joint, b.joint)) return false;
    for (int i = 0; i < MAX_KEYFRAMES; i++)
        if (!sameBits(a.table[i], b.table[i])) return false;
    return true;
}

bool operator!=(const EditState& a, const EditState& b) { return !(a == b); }

// A history that could hold nothing would silently make every step final.
History::History(std::size_t capacity) : capacity(capacity > 0 ? capacity : 1) {}

void History::record(const std::string& label, const EditState& before) {
    redoSteps.clear();
    // Trimming follows the push, and capacity is at least 1, so the new step survives: with
    // capacity 2, steps A, B and then C leave B and C.
    undoSteps.push_back(Step{label, before});
    while (undoSteps.size() > capacity) undoSteps.pop_front();
}

bool History::takeStep(std::deque<Step>& from, std::deque<Step>& to, EditState& current, std::string& label) {
    if (from.empty()) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    // After edits from state 0 to 1 to 2, undoSteps holds 0 and 1. Undo hands out 1 and leaves 2
    // in redoSteps; redo swaps them back. Steps only change stacks here, so capacity needs no
    // check.
    std::swap(to.back().state, current);
    label = to.back().label;
    return true;
}

bool History::undo(EditState& current, std::string& label) { return takeStep(undoSteps, redoSteps, current, label); }

bool History::redo(EditState& current, std::string& label) { return takeStep(redoSteps, undoSteps, current, label); }

void History::clear() {
    undoSteps.clear();
    redoSteps.clear();
}
