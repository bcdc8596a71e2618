#include "view_window.h"

#include <GL/freeglut.h>

#include "application.h"
#include "control_windows.h"
#include "frame_export.h"
#include "glui.h"
#include "playback.h"
#include "posing.h"
#include "scene.h"
#include "view_scene.h"

namespace {

const unsigned char ESCAPE = 27;

}  // namespace

void reshape(int width, int height) {
    Win[0] = width;
    Win[1] = height;
    setSceneViewport(Win[0], Win[1]);
}

void display() {
    // A render sets each frame's pose itself; playback must not replace it.
    if (playing() && !renderingFrames()) animationStep();
    drawView(!renderingFrames());
    glutSwapBuffers();
}

// The mouse poses the figure where it grabs a part (posing.h), and moves the
// camera elsewhere (view_camera.h). A click in the view also commits a value
// being typed into a control, as a click elsewhere would.
void mouse(int button, int state, int x, int y) {
    if (renderingFrames()) return;  // a render's frames keep the pose and the camera they started with
    if (state == GLUT_DOWN) GLUI_Master.end_editing();
    if (posingButton(button, state, x, y, glutGetModifiers())) return;
    if (viewCamera.button(button, state, x, y)) glutPostRedisplay();
}

void motion(int x, int y) {
    if (renderingFrames()) return;
    if (posingMotion(x, y)) return;
    if (viewCamera.motion(x, y, Win[1])) glutPostRedisplay();
}

void passiveMotion(int x, int y) {
    if (!renderingFrames()) posingHover(x, y);
}

// Nothing is under the pointer once it has left the view.
void entry(int state) {
    if (state == GLUT_LEFT && !renderingFrames()) posingHover(-1, -1);
}

// Space starts and stops playback, as the button does; Ctrl+Z undoes, Ctrl+Y
// and Ctrl+Shift+Z redo; Ctrl+C and Ctrl+V copy and paste the pose; r puts
// the camera back where it starts; Escape ends a posing drag where it began. While a render runs, Escape asks it to
// stop and nothing else is taken.
void keyboard(unsigned char key, int /*x*/, int /*y*/) {
    if (renderingFrames()) {
        if (key == ESCAPE) cancelRender();
        return;
    }
    if (key == ESCAPE && posingCancel()) return;
    if (applicationShortcut(key, glutGetModifiers())) return;
    if (key == ' ') animateButton(0);
    if (key == 'r' || key == 'R') {
        viewCamera.reset();
        glutPostRedisplay();
    }
}
