#include "scene.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include "figure.h"
#include "keyframe.h"

namespace {

// Onion skin's tints, faint over the background: a pose before the current
// time in red, one after it in green.
const float GHOST_BEFORE_TINT[4] = {0.85f, 0.15f, 0.1f, 0.35f};
const float GHOST_AFTER_TINT[4] = {0.05f, 0.55f, 0.15f, 0.35f};

// Turns the frame at the root as the camera sees the scene. A tilt turns
// it about the line in the picture's plane across the vertical axis, which
// keeps that axis between its start place and the line of sight; a yaw turns
// it about the vertical axis itself. Neither is called when 0, so that the
// start view makes the presentation turn's calls alone and its picture is
// the same to the bit.
void turnForCamera(const SceneCamera& camera) {
    if (camera.tilt != 0.0) {
        const Point3d axis = tiltAxis();
        glRotatef((float)camera.tilt, (float)axis.x, (float)axis.y, (float)axis.z);
    }
    glRotatef(PRESENTATION_TURN_Y, 0, 1, 0);
    glRotatef(PRESENTATION_TURN_X, 1, 0, 0);
    if (camera.yaw != 0.0) glRotatef((float)camera.yaw, 0, 1, 0);
}

void drawGhost(const Vector& pose, const Scene& scene, const float tint[4]) {
    glPushMatrix();
    enterFigureFrame(scene.camera, pose);
    drawFigureGhost(pose, scene.renderStyle, tint);
    glPopMatrix();
}

}  // namespace

// The cube is drawn without a depth test, and so is the figure's wireframe.
// Only a scene drawn with it needs its depth buffer cleared: clearing it for
// the cube anyway made drawing a frame half as dear again at 640x480
// (0.15 ms) and twice as dear at 1920x1080 (1.7 ms).
bool sceneTestsDepth(const Scene& scene) { return scene.showFigure && figureTestsDepth(scene.renderStyle); }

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
    loadSceneFrame(scene.camera);

    // Ghosts first: the figure covers them where the two overlap.
    if (scene.showFigure && scene.ghostBefore) drawGhost(*scene.ghostBefore, scene, GHOST_BEFORE_TINT);
    if (scene.showFigure && scene.ghostAfter) drawGhost(*scene.ghostAfter, scene, GHOST_AFTER_TINT);

    glPushMatrix();
    enterFigureFrame(scene.camera, pose);
    if (scene.showFigure) {
        drawFigure(pose, scene.renderStyle, scene.highlightPart);
    } else {
        glColor3f(1, 1, 1);
        drawCube();
    }
    glPopMatrix();

    glFlush();
}

void loadSceneFrame(const SceneCamera& camera) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef((float)camera.x, (float)camera.y, (float)camera.z);
}

void enterFigureFrame(const SceneCamera& camera, const Vector& pose) {
    glTranslatef(pose[ROOT_TRANSLATE_X], pose[ROOT_TRANSLATE_Y], pose[ROOT_TRANSLATE_Z]);
    turnForCamera(camera);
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
