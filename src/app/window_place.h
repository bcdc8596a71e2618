#ifndef QUILLO_WINDOW_PLACE_H
#define QUILLO_WINDOW_PLACE_H

// Where a window that comes and goes stands when it first opens: the first
// of the places it is offered where it is seen whole on the screen and
// covers none of the windows already there; else the fallback.

#include <vector>

// A rectangle on the screen, in pixels.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

bool overlap(const ScreenRect& a, const ScreenRect& b);

// The top-left corner of the first of `corners` where a w x h window lies
// within screenWidth x screenHeight and overlaps none of `taken`, or
// `fallback` when none does.
ScreenRect firstFreePlace(int w, int h, const std::vector<ScreenRect>& corners, const std::vector<ScreenRect>& taken,
                          int screenWidth, int screenHeight, const ScreenRect& fallback);

#endif
