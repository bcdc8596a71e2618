#ifndef QUILLO_CONTROL_DISPLAY_H
#define QUILLO_CONTROL_DISPLAY_H

// What the control windows show of the document: the joint record in the
// spinners, the table on the timeline, the summary beside Quit, and the status
// line every operation reports on. Showing changes nothing but the controls.

#include "animation_document.h"
#include "edit_runs.h"

class GLUI;
class GLUI_Control;
class GLUI_StaticText;
class GLUI_Timeline;

// The controls that show the document, once the windows are built.
struct DocumentControls {
    GLUI* glui_joints = nullptr;    // "Joint Control"
    GLUI* glui_keyframe = nullptr;  // "Keyframe Control"
    GLUI_StaticText* status = nullptr;
    GLUI_StaticText* summary = nullptr;
    GLUI_Timeline* timeline = nullptr;
    GLUI* glui_render = nullptr;  // "Render Control", whose settings a keyframe file can bring
};
void setDocumentControls(const DocumentControls& controls);

// What Keyframe Control's "Interpolation" and "Loop" are bound to: the
// selected keyframe's mode (numbered as the radio buttons are) and the
// document's loop, put there whenever the window shows the document; a
// click puts the user's choice there for the controls' callbacks.
struct InterpolationShown {
    int mode = 0;
    int loop = 0;
};
InterpolationShown& interpolationShown();

// Has both windows that show the joint record show what it holds now,
// bringing a value outside a spinner's limits back within them; the
// timeline too.
void showJointRecord();
// Has the timeline show the table's keyframes, the selected one and the
// joint record's time, and the curve view its curve; repaints only what
// changed.
void showTimeline();
// Moves only the playheads of the timeline and the curve view to the joint
// record's time: for
// playback, which changes nothing else the timeline shows (edits of the table
// are refused or stop it, and a load shows the timeline itself).
void showPlayhead();
// Keyframe Control's "Time:", "Keyframe ID:", "Interpolation" and "Loop" as
// the document has them.
void showKeyframeControl();
// The summary beside Quit, and the timeline.
void showAnimationSummary();

// The Joint Control panel titled `title` shown highlighted, every other one
// plain; null for none.
void showHighlightedPanel(const char* title);

// An operation's outcome on the status line, with the document as it left
// it in the controls, Render Control's included.
void show(const Outcome& outcome);
// Formats a message onto the status line, as every operation reports.
__attribute__((format(printf, 1, 2))) void showStatus(const char* format, ...);
const char* shownStatus();

// How the user's change that a control's callback runs for came about, for
// the undo steps.
EditGesture editGesture(const GLUI_Control& control);

#endif
