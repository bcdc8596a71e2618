/*
 * Corrects a window's position one axis at a time: 900 with size 300 on 1000 becomes 700.
 */
#include "glui_screen_fit.h"

#include <algorithm>

namespace {

int fit(int position, int size, int screen) {
    if (screen <= 0 || position + size <= screen) return position;
    return std::max(0, screen - size);
}

}  // namespace

void glui_fit_on_screen(int& x, int& y, int w, int h, int screen_w, int screen_h) {
    x = fit(x, w, screen_w);
    y = fit(y, h, screen_h);
}
