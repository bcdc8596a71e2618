#include "render_progress.h"

#include <cmath>

namespace {

// Redrawing the line for every frame of a fast render would cost more than
// some frames do, and nobody reads faster than this.
const double SECONDS_PER_REDRAW = 0.1;

}  // namespace

std::string formatDuration(double seconds) {
    if (!(seconds >= 0.0)) seconds = 0.0;
    char text[64];
    if (seconds < 59.95) {
        snprintf(text, sizeof text, "%.1f s", seconds);
    } else if (seconds < 3600.0) {
        const long whole = std::lround(seconds);
        snprintf(text, sizeof text, "%ld min %02ld s", whole / 60, whole % 60);
    } else {
        const long minutes = std::lround(seconds / 60.0);
        snprintf(text, sizeof text, "%ld h %02ld min", minutes / 60, minutes % 60);
    }
    return text;
}

std::string progressLine(long long done, long long total, double elapsedSeconds) {
    char text[160];
    const int n = snprintf(text, sizeof text, "frame %lld of %lld", done, total);
    std::string line(text, n);
    if (done > 0 && elapsedSeconds > 0.0) {
        const double rate = done / elapsedSeconds;
        snprintf(text, sizeof text, ", %.0f fps, %s left", rate, formatDuration((total - done) / rate).c_str());
        line += text;
    }
    return line;
}

std::string renderSummary(long long frames, const std::string& part, int width, int height, const std::string& note,
                          double seconds) {
    char text[160];
    snprintf(text, sizeof text, "%lld frame%s", frames, frames == 1 ? "" : "s");
    std::string summary = text;
    if (!part.empty()) summary += " (" + part + ")";
    snprintf(text, sizeof text, ", %dx%d", width, height);
    summary += text;
    if (!note.empty()) summary += " (" + note + ")";
    return summary + ", " + formatDuration(seconds);
}

void ProgressLine::update(long long done, double elapsedSeconds) {
    if (!live) return;
    if (shown && elapsedSeconds - lastShown < SECONDS_PER_REDRAW && done < total) return;
    lastShown = elapsedSeconds;
    shown = true;
    // Back to the start of the line, the new text, and away with the rest of the old.
    fprintf(out, "\r%s\033[K", progressLine(done, total, elapsedSeconds).c_str());
    fflush(out);
}

void ProgressLine::clear() {
    if (!shown) return;
    fputs("\r\033[K", out);
    fflush(out);
    shown = false;
}
