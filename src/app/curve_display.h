#ifndef QUILLO_CURVE_DISPLAY_H
#define QUILLO_CURVE_DISPLAY_H

// What the curve view shows of the document: the curve of one DOF over the
// animation, as the view and the frames pose it (the interpolation within
// the joint limits), its keyframes' values, the selected keyframe and the
// joint record's time. Showing changes nothing but the view, and nothing at
// all while its window is hidden.

class GLUI;
class GLUI_CurveView;

// The view, once its window is built.
void setCurveView(GLUI* window, GLUI_CurveView* view);
GLUI_CurveView* curveView();
bool curveViewShown();

// The DOF whose curve the view shows; translate x at start.
int curveDOF();
void setCurveDOF(int dof);

// Everything the view shows; it repaints only what changed.
void showCurve();
// Only the playhead, for playback.
void showCurvePlayhead();

#endif
