#ifndef QUILLO_EDITING_H
#define QUILLO_EDITING_H

// Edits of the joint record from the controls, and undo and redo, over every
// window. During playback each stops it first: its whole run is a step.

#include "edit_runs.h"

// A joint spinner changed its DOF: one step, or part of the step of a run on
// the same spinner (a hold, a drag or turns of the wheel).
void jointEdited(int dof, EditGesture gesture);
// "Time:" or "Keyframe ID:" typed: no step of its own, but what the next
// step undoes to holds it.
void timeOrIDEdited();

// Ctrl+Z and Ctrl+Shift+Z / Ctrl+Y.
void undoEdit();
void redoEdit();
// The key of a control window or the view, as GLUT gives it (Ctrl+Z is 26):
// whether it was one of the two.
bool undoRedoKey(unsigned char key, int modifiers);

#endif
