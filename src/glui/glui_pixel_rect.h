#ifndef QUILLO_GLUI_PIXEL_RECT_H
#define QUILLO_GLUI_PIXEL_RECT_H

// Pixels x0 <= x < x1, y0 <= y < y1 of a window, y from the top.
struct GLUI_PixelRect {
    int x0, y0, x1, y1;
};

#endif
