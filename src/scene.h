#ifndef QUILLO_SCENE_H
#define QUILLO_SCENE_H

// What the view shows, drawn from a value with OpenGL and GLU alone: the GUI's
// view window and the renderer without a display draw the same picture from
// the same Scene, into whatever context is current.

#include "vector.h"

// The camera's translation of the whole scene, in scene units: the view
// looks down -z from the origin, so a more negative z is farther away.
struct SceneCamera {
    double x = 0.0;
    double y = 0.0;
    double z = -7.5;
};

struct Scene {
    const Vector* pose = nullptr;  // NUM_DOFS values
    int renderStyle = 0;           // RENDER_WIREFRAME, RENDER_SOLID or RENDER_SOLID_OUTLINED
    bool showFigure = false;       // false: the white cube at the root translation
    SceneCamera camera;
};

// The context's background colour. Once per context.
void initSceneGl();

// The viewport and the perspective projection for a view of width x height
// pixels. After every change of size.
void setSceneViewport(int width, int height);

// Whether drawing the scene tests depth, so that its depth buffer needs
// clearing.
bool sceneTestsDepth(const Scene& scene);

// Clears the colour buffer (and the depth buffer where the scene tests
// depth), draws the scene into the current draw buffer and flushes.
void drawScene(const Scene& scene);

// A cube of side 2 about the model-view origin, in the current colour.
void drawCube();

#endif
