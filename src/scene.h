#ifndef QUILLO_SCENE_H
#define QUILLO_SCENE_H

// What the view shows, drawn from a value with OpenGL and GLU alone: the GUI's
// view window and the renderer without a display draw the same picture from
// the same Scene, into whatever context is current.

#include "vector.h"

// The vertical field of view, in degrees.
const double CAMERA_FOVY = 60.0;

// The turn the scene is presented with at the start view, about the root:
// a little from the figure's right and from above, so that three sides of
// the cube show.
const float PRESENTATION_TURN_Y = 30.0f;
const float PRESENTATION_TURN_X = 30.0f;

// The camera. The default is the start view; a camera with yaw and tilt 0
// draws with exactly the calls of the presentation turn alone.
struct SceneCamera {
    // The translation of the whole scene, in scene units: the view looks
    // down -z from the origin, so a more negative z is farther away; x and y
    // pan parallel to the view.
    double x = 0.0;
    double y = 0.0;
    double z = -7.5;
    // The orbit about the figure's root, in degrees from the start view:
    // yaw turns the scene about its vertical axis (the upright figure's
    // length), tilt raises the camera above the figure's horizontal plane
    // (negative: lowers it below).
    double yaw = 0.0;
    double tilt = 0.0;
};

struct Scene {
    const Vector* pose = nullptr;  // NUM_DOFS values
    int renderStyle = 0;           // RENDER_WIREFRAME, RENDER_SOLID or RENDER_SOLID_OUTLINED
    bool showFigure = false;       // false: the white cube at the root translation
    SceneCamera camera;
    // Onion skin: poses drawn as faint ghosts behind the figure, one tint
    // for a pose before the current time and one for a pose after it; null
    // for none. Only drawn with the figure.
    const Vector* ghostBefore = nullptr;
    const Vector* ghostAfter = nullptr;
};

// How high the start view sees the scene from: the angle, in degrees, of
// the line from the root to the camera above the figure's horizontal plane
// (about 25.7). A camera's tilt adds to it.
double presentationElevation();

// The context's background colour. Once per context.
void initSceneGl();

// The viewport and the perspective projection for a view of width x height
// pixels. After every change of size.
void setSceneViewport(int width, int height);

// Clears the colour buffer (and the depth buffer where the scene tests
// depth), draws the scene into the current draw buffer and flushes.
void drawScene(const Scene& scene);

// A cube of side 2 about the model-view origin, in the current colour.
void drawCube();

#endif
