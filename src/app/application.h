#ifndef QUILLO_APPLICATION_H
#define QUILLO_APPLICATION_H

// What the parts of the GUI share: the animation being edited, the view
// window, and what the view draws with. Everything runs on the GLUT main
// loop's thread, all GL calls included; only the frame files of a render are
// written on threads of their own (FrameWriter), which touch none of this.

#include "animation_document.h"
#include "view_camera.h"

// The keyframe table, the joint record the controls edit and the view draws,
// the undo history and the saved state.
extern AnimationDocument document;

// The view window: its size in pixels (width, height) and GLUT's id for it.
extern int Win[2];
extern int windowID;

// Render Control's settings, bound to its controls, and the camera: the
// document's, which the keyframe file keeps.
extern ViewSettings& viewSettings;

// Which of the windows that come and go are shown: not the document's, and
// not kept with the keyframe file.
struct WindowSettings {
    int showCurves = 0;  // the "Curves" window, Render Control's "Show curves"
};
extern WindowSettings windowSettings;

// Joint Control's settings for posing, bound to its controls.
struct EditSettings {
    int pinFeet = 0;  // a change of the root keeps both ankles where they are
};
extern EditSettings editSettings;

// The view's camera, document.view.camera, and the mouse that moves it.
extern CameraMouse viewCamera;

// Asks for a redraw of the view; none before the view window exists (tests
// drive the operations without a window).
void redrawView();

#endif
