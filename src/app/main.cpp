// Quillo: pose a jointed figure, store poses as timed keyframes, play them
// back with cubic interpolation and render the animation to image files.

#include <GL/freeglut.h>

#include <csignal>

#include "animator.h"
#include "control_windows.h"
#include "termination.h"

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f), a write past it then fails and is
    // reported like a full disk, instead of killing the program and the
    // unsaved keyframes with it.
    signal(SIGXFSZ, SIG_IGN);
    // SIGTERM, SIGINT and SIGHUP end the program at once, or after the frame
    // under way when a render runs, never with a file half written.
    installTerminationHandlers();
    // The size is read before GLUT takes its own options off the command line.
    readWindowSize(argc, argv);
    initGlut(argc, argv);
    initGlui();
    initGl();
    glutMainLoop();
    return 0;
}
