#ifndef QUILLO_GLUI_SCREEN_FIT_H
#define QUILLO_GLUI_SCREEN_FIT_H

// Where a window of width w and height h that was asked to stand at (x, y)
// is seen whole on a screen_w x screen_h screen: (x, y) itself when it fits,
// otherwise moved left and up just far enough, but never past the screen's
// left or top edge. A screen size of 0 or less (unknown) leaves (x, y).
void glui_fit_on_screen(int& x, int& y, int w, int h, int screen_w, int screen_h);

#endif
