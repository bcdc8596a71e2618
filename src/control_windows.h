#ifndef QUILLO_CONTROL_WINDOWS_H
#define QUILLO_CONTROL_WINDOWS_H

// The three control windows, "Joint Control", "Keyframe Control" and "Render
// Control", and the status line every operation reports on.

#include <string>

#include "edit_runs.h"

class GLUI;
class GLUI_Control;
class GLUI_StaticText;

extern GLUI* glui_joints;
extern GLUI* glui_keyframe;
extern GLUI_StaticText* status;
extern GLUI_StaticText* animationSummaryText;  // "Keyframes 0-4, 3.00 s"

// Builds the windows, their controls bound to the joint record, renderStyle
// and showFigure, and their buttons bound to the operations of animator.h.
void initGlui();

// Has both windows that show the joint record show what it holds now,
// bringing a value outside a spinner's limits back within them.
void showJointRecord();

// How the user's change that a control's callback runs for came about, for
// the undo steps.
EditGesture editGesture(const GLUI_Control& control);

// Formats a message onto the status line, as every operation reports.
__attribute__((format(printf, 1, 2))) void showStatus(const char* format, ...);

// Has the timeline show the table's keyframes, the selected one and the
// joint record's time; repaints only what changed.
void showTimeline();
// Moves only the timeline's playhead to the joint record's time: for
// playback, which changes nothing else the timeline shows (edits of the table
// are refused or stop it, and a load shows the timeline itself).
void showPlayhead();

// "Keyframes 0-4, 3.00 s": the animation's keyframes and its length.
std::string animationSummary(int maxValid, float lastTime);
// Puts the current table's summary beside Quit.
void showAnimationSummary();

#endif
