#ifndef QUILLO_SCENE_H
#define QUILLO_SCENE_H

// What the view shows, drawn from a value with OpenGL and GLU alone: the GUI's
// view window and the renderer without a display draw the same picture from
// the same Scene, into whatever context is current.

#include "scene_camera.h"
#include "vector.h"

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
    // The part drawn highlighted (a FigurePart), only with the figure; -1
    // for none. The view's alone: frames show none.
    int highlightPart = -1;
};

// The context's background colour. Once per context.
void initSceneGl();

// The viewport and the perspective projection for a view of width x height
// pixels. After every change of size.
void setSceneViewport(int width, int height);

// Clears the colour buffer (and the depth buffer where the scene tests
// depth), draws the scene into the current draw buffer and flushes.
void drawScene(const Scene& scene);

// The two steps of the model-view matrix that drawScene draws with, for
// SceneCamera's matrices to follow: loadSceneFrame loads the camera's
// translation alone, the frame the ghosts and the figure each start from;
// enterFigureFrame then moves the current matrix into the figure's frame of
// a pose, at its root translation and turned as the camera sees the figure.
void loadSceneFrame(const SceneCamera& camera);
void enterFigureFrame(const SceneCamera& camera, const Vector& pose);

// Whether drawScene tests depth for the scene, and so clears the depth buffer
// as well: only the figure in a solid style.
bool sceneTestsDepth(const Scene& scene);

// A cube of side 2 about the model-view origin, in the current colour.
void drawCube();

#endif
