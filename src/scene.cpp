#include "scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "figure.h"
#include "keyframe.h"

namespace {

const double CAMERA_FOVY = 60.0;
const double NEAR_CLIP = 0.1;
const double FAR_CLIP = 1000.0;

// The turn the scene is presented with: a little from the figure's right and
// from above, so that three sides of the cube show.
const float PRESENTATION_TURN_Y = 30.0f;
const float PRESENTATION_TURN_X = 30.0f;

}  // namespace

void initSceneGl() { glClearColor(0.7f, 0.7f, 0.9f, 1.0f); }

void setSceneViewport(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(CAMERA_FOVY, (double)width / (double)height, NEAR_CLIP, FAR_CLIP);
}

// The cube is drawn without a depth test, and so is the figure's wireframe.
// Only a scene drawn with it needs its depth buffer cleared: clearing it for
// the cube anyway made drawing a frame half as dear again at 640x480
// (0.15 ms) and twice as dear at 1920x1080 (1.7 ms).
bool sceneTestsDepth(const Scene& scene) { return scene.showFigure && figureTestsDepth(scene.renderStyle); }

void drawScene(const Scene& scene) {
    const Vector& pose = *scene.pose;
    glClear(sceneTestsDepth(scene) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef((float)scene.camera.x, (float)scene.camera.y, (float)scene.camera.z);

    glPushMatrix();
    glTranslatef(pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]);
    glRotatef(PRESENTATION_TURN_Y, 0, 1, 0);
    glRotatef(PRESENTATION_TURN_X, 1, 0, 0);
    if (scene.showFigure) {
        drawFigure(pose, scene.renderStyle);
    } else {
        glColor3f(1, 1, 1);
        drawCube();
    }
    glPopMatrix();

    glFlush();
}

void drawCube() {
    glBegin(GL_QUADS);
    // z = +1
    glVertex3f(-1, -1, 1);
    glVertex3f(1, -1, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(-1, 1, 1);
    // z = -1
    glVertex3f(1, -1, -1);
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, 1, -1);
    glVertex3f(1, 1, -1);
    // x = -1
    glVertex3f(-1, -1, -1);
    glVertex3f(-1, -1, 1);
    glVertex3f(-1, 1, 1);
    glVertex3f(-1, 1, -1);
    // x = +1
    glVertex3f(1, -1, 1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, 1, -1);
    glVertex3f(1, 1, 1);
    // y = +1
    glVertex3f(-1, 1, 1);
    glVertex3f(1, 1, 1);
    glVertex3f(1, 1, -1);
    glVertex3f(-1, 1, -1);
    // y = -1
    glVertex3f(-1, -1, -1);
    glVertex3f(1, -1, -1);
    glVertex3f(1, -1, 1);
    glVertex3f(-1, -1, 1);
    glEnd();
}
