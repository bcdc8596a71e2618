#ifndef QUILLO_KEYFRAME_EDITING_H
#define QUILLO_KEYFRAME_EDITING_H

// Editing an animation safely: every change of the keyframe table or of the
// pose in Joint Control is a step that Ctrl+Z undoes, the summary line marks
// a table that the keyframe file does not hold, and Insert / Delete Keyframe
// keep the table in time order.

#include <string>

#include "edit_runs.h"

// A step was made: the state before it (the table, the joint record with its
// time and ID) is what undo brings back. A step that changed nothing is none.
// Edits of one `run` (a joint spinner's DOF, or the caller's own negative
// number) join into one step as edit_runs.h says: a hold, a drag, a run of
// the wheel.
void recordStep(const std::string& label, int run = NO_RUN, EditGesture gesture = EditGesture::Own);

// The joint record, Time or Keyframe ID changed by what is no step (typing
// "Time:", a render's last frame): the next step's state before is this.
void followEditState();

// A joint spinner changed its DOF: one step, or part of the step of a run on
// the same spinner (a hold, a drag or turns of the wheel). During playback,
// playback stops where it stood and the new value stands.
void jointEdited(int dof, EditGesture gesture);

// Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y. Playback stops first; its whole run is
// the step undone then.
void undoEdit();
void redoEdit();
// The key of a control window or the view, as GLUT gives it (Ctrl+Z is 26):
// whether it was one of the two.
bool undoRedoKey(unsigned char key, int modifiers);

void insertKeyframeButton(int);
void deleteKeyframeButton(int);

// The keyframe file now holds the table as it is (after a load or a save);
// the caller shows the summary.
void markKeyframesSaved();
// Whether the table differs from what the last load or save left.
bool keyframesUnsaved();

// Quit and Load Keyframes From File, with unsaved keyframes: the first press
// only warns (`warning` on the status line) and returns false; the next press
// of the same button, with nothing else in between, returns true.
bool mayDiscardKeyframes(const char* button, const char* warning);
// Anything else happened: a warned button must be pressed twice again.
void forgetDiscardWarning();

#endif
