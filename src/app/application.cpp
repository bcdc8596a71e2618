/*
 * Builds the document first, then globals that refer into it.
 */
#include "application.h"

#include <GL/freeglut.h>

#include "wall_clock.h"

AnimationDocument document(wallSeconds);

int Win[2] = {640, 480};
// GLUT ids start at 1.
int windowID = 0;

ViewSettings& viewSettings = document.view;
EditSettings editSettings;
WindowSettings windowSettings;
// Takes document's camera, so must stay defined below it.
CameraMouse viewCamera(document.view.camera);

void redrawView() {
    if (windowID != 0) glutPostWindowRedisplay(windowID);
}
