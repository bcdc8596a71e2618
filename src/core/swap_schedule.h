#ifndef QUILLO_SWAP_SCHEDULE_H
#define QUILLO_SWAP_SCHEDULE_H

// Which frames of a render the view shows. Showing one means a buffer swap,
// which on a software renderer copies the whole picture to the window
// system: in a loop of drawing and reading back it added 0.2 to 0.4 ms a
// frame at 640x480 and 2 to 4 ms at 1920x1080, as much as writing the
// frame's file or more. A person following the render needs no more than a
// few dozen pictures a second, whatever a frame costs. The first frame is
// shown at once, later ones once `interval` seconds have passed since the
// last one shown. Playback paces the control windows' repaints by the same
// rule.
class SwapSchedule {
public:
    explicit SwapSchedule(double interval) : interval(interval) {}

    // A frame has been drawn at `now` (seconds on any steady clock): true
    // when it is to be shown.
    bool show(double now) {
        drawnSinceShown = true;
        if (shownAny && now - lastShown < interval) return false;
        shownAny = true;
        lastShown = now;
        drawnSinceShown = false;
        return true;
    }

    // Whether the last frame drawn is not on show yet: the render shows it
    // when it ends, so the view holds the picture of its last frame.
    bool behind() const { return drawnSinceShown; }

private:
    double interval;
    double lastShown = 0.0;
    bool shownAny = false;
    bool drawnSinceShown = false;
};

#endif
