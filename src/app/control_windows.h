#ifndef QUILLO_CONTROL_WINDOWS_H
#define QUILLO_CONTROL_WINDOWS_H

// The three control windows, "Joint Control", "Keyframe Control" and "Render
// Control": their controls bound to the joint record and the view's
// settings, their buttons to the operations that work on them.

void initGlui();

// Ctrl+letter shortcuts of the view and every control window (undo, redo,
// copy and paste the pose); whether the key was one. None while a render
// runs.
bool applicationShortcut(unsigned char key, int modifiers);

#endif
