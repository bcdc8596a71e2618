#include "scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "figure.h"
#include "keyframe.h"

namespace {

const double NEAR_CLIP = 0.1;
const double FAR_CLIP = 1000.0;
const double DEGREES = 3.14159265358979323846 / 180.0;

// Onion skin's tints, faint over the background: a pose before the current
// time in red, one after it in green.
const float GHOST_BEFORE_TINT[4] = {0.85f, 0.15f, 0.1f, 0.35f};
const float GHOST_AFTER_TINT[4] = {0.05f, 0.55f, 0.15f, 0.35f};

// Where the start view puts the scene's vertical axis, in eye space.
void presentedUp(double up[3]) {
    const double y = PRESENTATION_TURN_Y * DEGREES, x = PRESENTATION_TURN_X * DEGREES;
    up[0] = std::sin(y) * std::sin(x);
    up[1] = std::cos(x);
    up[2] = std::cos(y) * std::sin(x);
}

// Turns the frame at the root as the camera sees the scene. A tilt turns
// it about the line in the picture's plane across the vertical axis, which
// keeps that axis between its start place and the line of sight; a yaw turns
// it about the vertical axis itself. Neither is called when 0, so that the
// start view makes the presentation turn's calls alone and its picture is
// the same to the bit.
void turnForCamera(const SceneCamera& camera) {
    if (camera.tilt != 0.0) {
        double up[3];
        presentedUp(up);
        glRotatef((float)camera.tilt, (float)up[1], (float)-up[0], 0.0f);  // up x (0, 0, 1)
    }
    glRotatef(PRESENTATION_TURN_Y, 0, 1, 0);
    glRotatef(PRESENTATION_TURN_X, 1, 0, 0);
    if (camera.yaw != 0.0) glRotatef((float)camera.yaw, 0, 1, 0);
}

void drawGhost(const Vector& pose, const Scene& scene, const float tint[4]) {
    glPushMatrix();
    glTranslatef(pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]);
    turnForCamera(scene.camera);
    drawFigureGhost(pose, scene.renderStyle, tint);
    glPopMatrix();
}

// The cube is drawn without a depth test, and so is the figure's wireframe.
// Only a scene drawn with it needs its depth buffer cleared: clearing it for
// the cube anyway made drawing a frame half as dear again at 640x480
// (0.15 ms) and twice as dear at 1920x1080 (1.7 ms).
bool sceneTestsDepth(const Scene& scene) { return scene.showFigure && figureTestsDepth(scene.renderStyle); }

}  // namespace

double presentationElevation() {
    double up[3];
    presentedUp(up);
    return std::asin(up[2]) / DEGREES;
}

void initSceneGl() { glClearColor(0.7f, 0.7f, 0.9f, 1.0f); }

void setSceneViewport(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(CAMERA_FOVY, (double)width / (double)height, NEAR_CLIP, FAR_CLIP);
}

void drawScene(const Scene& scene) {
    const Vector& pose = *scene.pose;
    glClear(sceneTestsDepth(scene) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef((float)scene.camera.x, (float)scene.camera.y, (float)scene.camera.z);

    // Ghosts first: the figure covers them where the two overlap.
    if (scene.showFigure && scene.ghostBefore) drawGhost(*scene.ghostBefore, scene, GHOST_BEFORE_TINT);
    if (scene.showFigure && scene.ghostAfter) drawGhost(*scene.ghostAfter, scene, GHOST_AFTER_TINT);

    glPushMatrix();
    glTranslatef(pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]);
    turnForCamera(scene.camera);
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
