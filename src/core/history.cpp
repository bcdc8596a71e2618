/*
 * Takes plain snapshots of the keyframe table and walks back and forth through them on two stacks.
 * Callers record the state before an edit; undo and redo then trade the caller's current state for
 * a stored one, so a step sits on one stack at a time. Recording a new step empties the redo
 * stack.
 */
#include "history.h"

#include <utility>

EditState EditState::capture(const Keyframe* table, int maxValid, const Keyframe& joint, bool loop) {
    EditState state;
    // Slots past maxValid are copied too, so undo also brings back keyframes outside the part in
    // use.
    for (int i = 0; i < MAX_KEYFRAMES; i++) state.table[i] = table[i].values();
    state.maxValid = maxValid;
    state.loop = loop;
    state.joint = joint.values();
    return state;
}

void EditState::apply(Keyframe* table, int& maxValid, Keyframe& joint) const {
    for (int i = 0; i < MAX_KEYFRAMES; i++) table[i].setValues(this->table[i]);
    maxValid = this->maxValid;
    joint.setValues(this->joint);
}

bool operator==(const EditState& a, const EditState& b) {
    if (a.maxValid != b.maxValid || a.loop != b.loop || !sameBits(a.joint, b.joint)) return false;
    for (int i = 0; i < MAX_KEYFRAMES; i++)
        if (!sameBits(a.table[i], b.table[i])) return false;
    return true;
}

bool operator!=(const EditState& a, const EditState& b) { return !(a == b); }

// A history that could hold nothing would silently make every step final.
History::History(std::size_t capacity) : capacity(capacity > 0 ? capacity : 1) {}

void History::record(const std::string& label, const EditState& before) {
    redoSteps.clear();
    undoSteps.push_back(Step{label, before});
    while (undoSteps.size() > capacity) undoSteps.pop_front();
}

bool History::takeStep(std::deque<Step>& from, std::deque<Step>& to, EditState& current, std::string& label) {
    if (from.empty()) return false;
    to.push_back(std::move(from.back()));
    from.pop_back();
    // With A stored and B current, undo hands back A and leaves B on the redo stack; redo trades
    // them again.
    std::swap(to.back().state, current);
    label = to.back().label;
    return true;
}

bool History::undo(EditState& current, std::string& label) { return takeStep(undoSteps, redoSteps, current, label); }

bool History::redo(EditState& current, std::string& label) { return takeStep(redoSteps, undoSteps, current, label); }

bool History::takeBack(EditState& current) {
    if (undoSteps.empty()) return false;
    // The caller's present state is overwritten here, not kept for redo.
    current = undoSteps.back().state;
    undoSteps.pop_back();
    return true;
}

void History::clear() {
    undoSteps.clear();
    redoSteps.clear();
}
