#ifndef QUILLO_HISTORY_H
#define QUILLO_HISTORY_H

#include <cstddef>
#include <deque>
#include <string>

#include "keyframe.h"

// What an editing step can change: the whole keyframe table, how much of it
// the animation uses, whether it loops, and the joint record the controls
// show, as plain values: a snapshot is one block of about 3.5 KB that copies
// without allocating and compares bit for bit.
struct EditState {
    KeyframeValues table[MAX_KEYFRAMES];
    int maxValid = 0;
    bool loop = false;
    KeyframeValues joint;

    static EditState capture(const Keyframe* table, int maxValid, const Keyframe& joint, bool loop = false);
    // Writes the table and the joint record back in place, so controls
    // bound to the joint record's fields stay bound; `loop` is a plain flag
    // for the caller to take.
    void apply(Keyframe* table, int& maxValid, Keyframe& joint) const;
};

// Bit for bit: a step that changed nothing compares equal, and so do two
// NaNs of the same pattern.
bool operator==(const EditState& a, const EditState& b);
bool operator!=(const EditState& a, const EditState& b);

// Undo and redo of editing steps. Each step is recorded, with its label, as
// the state before it; undoing it trades the state the caller has now for
// that one and keeps the newer state for redo. A new step after undos drops
// the steps that could have been redone. Beyond `capacity` steps the oldest
// are forgotten.
class History {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 1000;

    explicit History(std::size_t capacity = DEFAULT_CAPACITY);

    // `label` names the step for the status line ("Update Keyframe 3");
    // `before` is the state just before the step was made.
    void record(const std::string& label, const EditState& before);

    // On success `current` becomes the state to apply and `label` the label
    // of the step undone (redone); false, with both untouched, when there is
    // nothing to undo (redo).
    bool undo(EditState& current, std::string& label);
    bool redo(EditState& current, std::string& label);
    // The newest step undone and forgotten, nothing left to redo of it: for
    // an edit taken back before it was done. False when there is none.
    bool takeBack(EditState& current);

    std::size_t undoCount() const { return undoSteps.size(); }
    std::size_t redoCount() const { return redoSteps.size(); }
    void clear();

private:
    struct Step {
        std::string label;
        EditState state;
    };

    // Moves the newest step of `from` onto `to`, trading its state for `current`.
    static bool takeStep(std::deque<Step>& from, std::deque<Step>& to, EditState& current, std::string& label);

    std::size_t capacity;
    std::deque<Step> undoSteps;  // oldest first; each holds the state before its step
    std::deque<Step> redoSteps;  // next to redo last; each holds the state after its step
};

#endif
