#ifndef QUILLO_CURVE_WINDOW_H
#define QUILLO_CURVE_WINDOW_H

// The "Curves" window: the curve view of one DOF, shown and hidden with
// Render Control's "Show curves" and built the first time it is shown. A
// press on a point selects that keyframe as a tick of the timeline does;
// dragging a point moves the keyframe's time or its value; Up and Down show
// the DOF of the joint spinner above or below.

class GLUI_Control;

// "Show curves"' callback: shows or hides the window as the box says.
void showCurvesChanged(int);

// The curve view shows DOF `dof`. Whatever picks a DOF calls it: a joint
// spinner pressed, and so a part of the figure picked in the view.
void showCurveOf(int dof);

// Joint Control's press callback: a joint spinner pressed shows its DOF.
void jointControlPressed(GLUI_Control* control);

#endif
