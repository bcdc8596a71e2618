#include "keyframe_editing.h"

#include <GL/freeglut.h>

#include <cstring>

#include "animator.h"
#include "control_windows.h"
#include "history.h"
#include "keyframe_table.h"
#include "wall_clock.h"

namespace {

History history;
EditState baseline;  // the state as the last step, or followEditState, left it
EditState saved;     // the table as the last load or save left it
const char* warnedButton = nullptr;
EditRuns runs;

EditState currentState() { return EditState::capture(keyframes, maxValidKeyframe, *joint_ui_data); }

// Only what the keyframe file holds: slots 0 .. maxValid.
bool sameTable(const EditState& a, const EditState& b) {
    if (a.maxValid != b.maxValid) return false;
    // With maxValid 4 this compares five slots; leftovers beyond them and the joint record do not
    // count.
    return std::memcmp(a.table, b.table, sizeof(KeyframeValues) * (a.maxValid + 1)) == 0;
}

// One step back or forward in the history (History::undo or redo): playback
// stops first, then the state that step left comes back into the table and
// the controls.
void travel(bool (History::*move)(EditState&, std::string&), const char* verb, const char* nothing) {
    if (animate_mode) animateButton(0);
    EditState state = currentState();
    std::string label;
    if (!(history.*move)(state, label)) return showStatus("%s", nothing);
    state.apply(keyframes, maxValidKeyframe, *joint_ui_data);
    baseline = state;
    runs.reset();
    showJointRecord();
    showAnimationSummary();
    redrawView();
    showStatus("Status: %s %s", verb, label.c_str());
}

}  // namespace

void recordStep(const std::string& label, int run, EditGesture gesture) {
    const EditState now = currentState();
    const bool sameRun = runs.joins(run, gesture, wallSeconds());
    forgetDiscardWarning();
    if (now == baseline) return;
    if (!sameRun) history.record(label, baseline);
    baseline = now;
    showAnimationSummary();
}

void followEditState() {
    baseline = currentState();
    runs.reset();
    forgetDiscardWarning();
}

void jointEdited(int dof, EditGesture gesture) {
    // Playback would put its own pose over the value at its next frame.
    if (animate_mode) stopPlaybackKeepingEdit();
    recordStep(std::string(keyframeValueName(dof)) + " change", dof, gesture);
}

void undoEdit() { travel(&History::undo, "Undid", "Status: Nothing to undo"); }

void redoEdit() { travel(&History::redo, "Redid", "Status: Nothing to redo"); }

bool undoRedoKey(unsigned char key, int modifiers) {
    const unsigned char CTRL_Y = 25, CTRL_Z = 26;
    if (!(modifiers & GLUT_ACTIVE_CTRL)) return false;
    // With Shift held, Ctrl+Z falls through to the redo test below.
    if (key == CTRL_Z && !(modifiers & GLUT_ACTIVE_SHIFT)) {
        undoEdit();
        return true;
    }
    if (key == CTRL_Z || key == CTRL_Y) {
        redoEdit();
        return true;
    }
    return false;
}

// The new keyframe goes after every one at or before its time; the later
// ones move up a slot, each taking its new index as its ID.
void insertKeyframeButton(int) {
    if (animate_mode) return showStatus("Status: Stop the animation before inserting a keyframe");
    const float time = joint_ui_data->getTime();
    const int bad = joint_ui_data->firstNonFiniteValue();
    if (bad >= 0) return showStatus("Status: Keyframe not inserted: %s is not a finite number", keyframeValueName(bad));
    const InsertResult result = insertKeyframe(keyframes, maxValidKeyframe, joint_ui_data->getDOFVector(), time);
    switch (result.status) {
    case InsertStatus::TABLE_FULL:
        return showStatus("Status: Keyframe not inserted: all %d keyframes are in use", MAX_KEYFRAMES);
    case InsertStatus::TIME_TAKEN:
        return showStatus("Status: Keyframe not inserted: keyframe %d is at %.3f s: use Update Keyframe", result.slot,
                          keyframes[result.slot].getTime());
    case InsertStatus::INSERTED: break;
    }
    // Set before recordStep, so that the new ID belongs to the recorded step and undo takes it
    // back too.
    joint_ui_data->setID(result.slot);
    showJointRecord();
    recordStep("Insert Keyframe " + std::to_string(result.slot));
    showStatus("Status: Keyframe %d inserted at %.3f s", result.slot, time);
}

void deleteKeyframeButton(int) {
    if (animate_mode) return showStatus("Status: Stop the animation before deleting a keyframe");
    const int id = joint_ui_data->getID();
    switch (deleteKeyframe(keyframes, maxValidKeyframe, id)) {
    case DeleteStatus::ONLY_KEYFRAME: return showStatus("Status: Keyframe %d not deleted: it is the only keyframe", id);
    case DeleteStatus::NO_SUCH_KEYFRAME:
        return showStatus("Status: Keyframe %d not deleted: the animation ends at keyframe %d", id, maxValidKeyframe);
    case DeleteStatus::DELETED: break;
    }
    recordStep("Delete Keyframe " + std::to_string(id));
    // deleteKeyframe has already lowered maxValidKeyframe: deleting one of keyframes 0-4 reports
    // 0-3.
    if (maxValidKeyframe == 0) return showStatus("Status: Keyframe %d deleted; keyframe 0 remains", id);
    showStatus("Status: Keyframe %d deleted; keyframes 0-%d remain", id, maxValidKeyframe);
}

void markKeyframesSaved() { saved = currentState(); }

bool keyframesUnsaved() { return !sameTable(currentState(), saved); }

bool mayDiscardKeyframes(const char* button, const char* warning) {
    // Compares addresses, not text, so a button must pass the same pointer at each press.
    if (!keyframesUnsaved() || warnedButton == button) {
        warnedButton = nullptr;
        return true;
    }
    showStatus("%s", warning);
    warnedButton = button;
    return false;
}

void forgetDiscardWarning() { warnedButton = nullptr; }
