#ifndef QUILLO_VIEW_FORMAT_H
#define QUILLO_VIEW_FORMAT_H

#include "offscreen_gl.h"

// The view window's framebuffer as the GUI asks for it,
// glutInitDisplayMode(GLUT_RGBA | GLUT_ALPHA | GLUT_DOUBLE | GLUT_DEPTH), and
// as Mesa gives it (glGetIntegerv in the window: 8-8-8-8, 32 depth bits, no
// stencil). An off-screen render draws into this same format so that its
// frames equal the GUI's byte for byte; a change of the window's display mode
// changes this too.
const FramebufferFormat VIEW_FRAMEBUFFER_FORMAT = {8, 8, 8, 8, 32, 0};

#endif
