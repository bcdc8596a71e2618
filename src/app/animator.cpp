#include "animator.h"

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "rasterizer_threads.h"
#include "scene.h"
#include "transport.h"
#include "view_window.h"

namespace {

// Largest view width or height accepted from the command line; larger sizes
// make the X libraries abort.
const int MAX_WINDOW_SIZE = 16384;

}  // namespace

void readWindowSize(int argc, char** argv) {
    if (argc == 3) {
        Win[0] = atoi(argv[1]);
        Win[1] = atoi(argv[2]);
    } else {
        puts("Usage: quillo [width] [height]");
        puts("Using 640x480 window by default...");
        Win[0] = 640;
        Win[1] = 480;
    }
    if (Win[0] > MAX_WINDOW_SIZE || Win[1] > MAX_WINDOW_SIZE) {
        const int width = Win[0] > MAX_WINDOW_SIZE ? MAX_WINDOW_SIZE : Win[0];
        const int height = Win[1] > MAX_WINDOW_SIZE ? MAX_WINDOW_SIZE : Win[1];
        printf("Window size %dx%d is too large, using %dx%d (at most %d pixels each way)\n", Win[0], Win[1], width,
               height, MAX_WINDOW_SIZE);
        Win[0] = width;
        Win[1] = height;
    }
    fflush(stdout);
}

void initGlut(int argc, char** argv) {
    // Mesa's software renderer would start a rasterizer thread per core;
    // they pay only where one thread cannot draw the view's frame in time
    // (rasterizer_threads.h). The view may show the figure in a solid style,
    // the dearest of its scenes, at any time, so the threads are chosen for
    // that. A value the user set is kept.
    Scene dearest;
    dearest.showFigure = true;
    dearest.renderStyle = RENDER_SOLID_OUTLINED;
    chooseRasterizerThreads(dearest, Win[0], Win[1]);

    glutInit(&argc, argv);
    // With an alpha channel the window's buffer holds four bytes a pixel in
    // the order GL_BGRA reads back, and a rendered frame is read back as a
    // copy (frame_readback.cpp); the colours drawn are the same. On Mesa
    // 22.3's llvmpipe this visual has 8 red, 8 green, 8 blue and 8 alpha
    // bits, 32 depth bits and no stencil: a renderer without a window must
    // draw into a buffer of exactly these sizes for its frames to be the
    // same bytes (the depth bits change the figure's pixels).
    glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH);
    glutInitWindowPosition(0, 0);
    glutInitWindowSize(Win[0], Win[1]);
    windowID = glutCreateWindow(argv[0]);

    glutReshapeFunc(reshape);
    glutDisplayFunc(display);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutPassiveMotionFunc(passiveMotion);
    glutEntryFunc(entry);
    glutKeyboardFunc(keyboard);
    glutSpecialFunc(special);
}

void initGl() { initSceneGl(); }
