/*
 * Tries the offered corners in order and returns at the first where the window fits, testing it
 * against the taken rectangles with overlap.
 */
#include "window_place.h"

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    // Strict comparisons let windows touch: x 0 with w 100 and x 100 do not overlap.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

ScreenRect firstFreePlace(int w, int h, const std::vector<ScreenRect>& corners, const std::vector<ScreenRect>& taken,
                          int screenWidth, int screenHeight, const ScreenRect& fallback) {
    for (const ScreenRect& corner : corners) {
        const ScreenRect r{corner.x, corner.y, w, h};
        bool free = r.x >= 0 && r.y >= 0 && r.x + w <= screenWidth && r.y + h <= screenHeight;
        for (const ScreenRect& other : taken) free = free && !overlap(r, other);
        if (free) return r;
    }
    return ScreenRect{fallback.x, fallback.y, w, h};
}
