#ifndef QUILLO_VIEW_CAMERA_H
#define QUILLO_VIEW_CAMERA_H

// The camera of the view window and how the mouse moves it: a left drag
// orbits about the figure's root, a middle drag pans, a right drag and the
// wheel move the camera along its line of sight, within bounds. A move of
// the camera is no editing step and no keyframe holds it; the camera itself
// is a CameraPlacement (scene_camera.h), the program's the one the keyframe
// file keeps (application.h).

#include "scene.h"

// The bounds of the camera's distance (-z) in scene units: never into the
// figure, never so far that it vanishes.
const double CAMERA_NEAREST = 2.0;
const double CAMERA_FARTHEST = 100.0;
// The camera's elevation above or below the figure's horizontal plane stops
// this far short of looking straight down or up, where a yaw would spin the
// picture about the line of sight.
const double CAMERA_MAX_ELEVATION = 89.0;

const double ORBIT_DEGREES_PER_PIXEL = 0.5;
const float ZOOM_UNITS_PER_PIXEL = 0.01f;  // of a right drag
const double ZOOM_UNITS_PER_WHEEL_STEP = 0.5;

// Turns the camera by yaw and tilt degrees: yaw wraps around to -180 ..
// 180, tilt stops where the elevation reaches CAMERA_MAX_ELEVATION.
void orbitCamera(CameraPlacement& camera, double yaw, double tilt);
// Moves the camera parallel to the view, by scene units right and up.
void panCamera(CameraPlacement& camera, double right, double up);
// Moves the camera `nearer` scene units towards the root (negative: away),
// within CAMERA_NEAREST .. CAMERA_FARTHEST.
void zoomCamera(CameraPlacement& camera, double nearer);

// The drags and the wheel over the view, as GLUT's mouse and motion
// callbacks report them (window coordinates, y down). Only one drag at a
// time: the button pressed first moves the camera until it is released.
class CameraMouse {
public:
    // A camera of its own, at the start view.
    CameraMouse() : cam(&own) {}
    // Moves `placement` instead, which outlives the mouse: the program's
    // is the document's, which the keyframe file keeps.
    explicit CameraMouse(CameraPlacement& placement) : cam(&placement) {}
    CameraMouse(const CameraMouse&) = delete;
    CameraMouse& operator=(const CameraMouse&) = delete;

    SceneCamera camera() const { return SceneCamera{*cam}; }
    // Back to the start view; a drag under way goes on from there.
    void reset() { *cam = CameraPlacement(); }

    // A button went down or up at (x, y); whether the camera moved (a step
    // of the wheel moves it at once).
    bool button(int button, int state, int x, int y);
    // The pointer moved to (x, y) with a button held, in a view `viewHeight`
    // pixels high; whether the camera moved.
    bool motion(int x, int y, int viewHeight);

private:
    CameraPlacement own;
    CameraPlacement* cam;
    int dragButton = -1;  // none
    int lastX = 0, lastY = 0;
};

#endif
