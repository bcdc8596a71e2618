#ifndef QUILLO_SCENE_CAMERA_H
#define QUILLO_SCENE_CAMERA_H

// The view's camera, and the same camera as numbers: the matrices that the
// drawing's GL calls build (scene.h), computed on the processor in the same
// order, and the ways between a pixel of the view and a point near the
// figure, for picking the figure's parts with the mouse.
//
// Frames. Eye space is the graphics library's: the eye at the origin,
// looking down -z. The figure's frame is the one drawScene draws the figure
// (or the cube) in, and the one figurePlacements gives the parts' placements
// in (figure_pose.h): it sits at the pose's root translation, and the
// camera's turn about the root is applied after that translation, so the
// figure's frame depends on both the camera and the pose. Rays and points
// here are in the figure's frame of a given pose, in scene units: a part's
// placement takes its box there unchanged.
//
// Pixels. Positions in the view window as GLUT reports the pointer: x to the
// right and y down from the window's top-left corner, one unit per pixel, so
// the pixel GLUT calls (i, j) covers [i, i + 1) x [j, j + 1) and its centre is
// (i + 0.5, j + 0.5). A mouse event at (x, y) looks through (x + 0.5, y + 0.5).

#include "matrix4.h"
#include "vector.h"
#include "view_settings.h"

// The vertical field of view, in degrees, and the distances of the clipping
// planes from the eye, in scene units.
const double CAMERA_FOVY = 60.0;
const double NEAR_CLIP = 0.1;
const double FAR_CLIP = 1000.0;

// The turn the scene is presented with at the start view, about the root:
// a little from the figure's right and from above, so that three sides of
// the cube show.
const float PRESENTATION_TURN_Y = 30.0f;
const float PRESENTATION_TURN_X = 30.0f;

// A line of sight: the points origin + t * direction for t >= 0.
struct SceneRay {
    Point3d origin;
    Point3d direction;  // of unit length, so t is in scene units
};

struct ViewPixel {
    double x, y;
};

// The camera: where it stands (view_settings.h) and what that makes of the
// picture. The default is the start view; a camera with yaw and tilt 0
// draws with exactly the calls of the presentation turn alone.
// SceneCamera{placement} is the camera standing there.
struct SceneCamera : CameraPlacement {
    // The model-view matrix drawScene draws a pose with: from the figure's
    // frame of that pose (of NUM_DOFS values) into eye space.
    Matrix4 viewMatrix(const Vector& pose) const;
    // The projection matrix of a view width x height pixels, as
    // setSceneViewport loads it.
    static Matrix4 projectionMatrix(int width, int height);

    // The line of sight through a pixel of a view width x height pixels, in
    // the figure's frame of the pose. It starts where it crosses the near
    // clipping plane and leads away from the eye, so whatever the view shows
    // at that pixel lies on it at some t >= 0.
    SceneRay rayThroughPixel(const Vector& pose, int width, int height, double x, double y) const;
    // Where a point of the figure's frame of the pose shows in a view width x
    // height pixels; false for a point in the eye's plane or behind the eye,
    // which shows nowhere. A point outside the view has a pixel outside it.
    bool pixelOf(const Vector& pose, int width, int height, const Point3d& point, ViewPixel& pixel) const;
};

// How high the start view sees the scene from: the angle, in degrees, of
// the line from the root to the camera above the figure's horizontal plane
// (about 25.7). A camera's tilt adds to it.
double presentationElevation();

// The axis a tilt turns the frame at the root about, before the presentation
// turn: the line in the picture's plane across the figure's vertical axis as
// the start view shows it, so that a tilt keeps that axis between its start
// place and the line of sight.
Point3d tiltAxis();

#endif
