#ifndef QUILLO_ANIMATOR_H
#define QUILLO_ANIMATOR_H

// Start-up, in the order main calls it: the window size from the command
// line, the view window with its callbacks (view_window.h), the control
// windows (control_windows.h), and the view's background colour. The
// document, the application's state (application.h), exists before all of
// them.

void readWindowSize(int argc, char** argv);
void initGlut(int argc, char** argv);
void initGl();

#endif
