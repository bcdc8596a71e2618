#ifndef QUILLO_RENDER_PROGRESS_H
#define QUILLO_RENDER_PROGRESS_H

// What quillo-render tells a person while it runs and when it ends. On a
// terminal one line is rewritten in place; a log (standard error redirected)
// gets no such line, only the summary at the end.

#include <cstdio>
#include <string>

// "12.5 s", "3 min 07 s", "2 h 05 min": a duration for a person.
std::string formatDuration(double seconds);

// "frame 57 of 241, 118 fps, 1.6 s left"; without a rate or time left
// until one frame is done.
std::string progressLine(long long done, long long total, double elapsedSeconds);

// "241 frames, 640x480, 1.9 s". `part` goes after the count and `note` after
// the size, each when not empty: "61 frames (60-120 of 241), 641x480 (padded
// to 642x480 for yuv420p), 0.5 s".
std::string renderSummary(long long frames, const std::string& part, int width, int height, const std::string& note,
                          double seconds);

// The in-place line. Shown only when `live`; redrawn at most ten times a second.
class ProgressLine {
public:
    ProgressLine(FILE* out, bool live, long long total) : out(out), live(live), total(total) {}
    void update(long long done, double elapsedSeconds);
    // Takes the line away, so that what is printed next starts on a clean line.
    void clear();

private:
    FILE* out;
    bool live;
    long long total;
    double lastShown = -1.0;
    bool shown = false;
};

#endif
