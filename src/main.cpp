// Quillo: pose a jointed figure, store poses as timed keyframes, play them
// back with cubic interpolation and render the animation to image files.

#include <GL/freeglut.h>

#include "animator.h"

int main(int argc, char** argv) {
    // The size is read before GLUT takes its own options off the command line.
    readWindowSize(argc, argv);
    initDS();
    initGlut(argc, argv);
    initGlui();
    initGl();
    glutMainLoop();
    return 0;
}
