/*
 * Decides whether an animation needs a trailer, writes one as text, and reads one back from a
 * token stream. Writer and reader share one layout: the loop flag, a mode word per keyframe, then
 * optional view settings. Reading goes through a cursor that holds one word of lookahead, and
 * results stay in local copies until the stream has ended cleanly.
 */
#include "keyframe_trailer.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "decimal_token.h"

namespace {

// A camera that is not all finite numbers could not be read back; the start
// view stands in for it.
bool cameraToKeep(const CameraPlacement& camera) {
    const double values[] = {camera.x, camera.y, camera.z, camera.yaw, camera.tilt};
    for (double value : values)
        if (!std::isfinite(value)) return false;
    // A camera at the start view counts as nothing to keep, since a reader starts from that view
    // anyway.
    return camera != CameraPlacement();
}

// The shortest text that reads back as exactly `value`, in every locale.
void appendExact(std::string& text, double value) {
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 always suffice. No terminating zero is written, hence the append by pointers.
    char number[32];
    const std::to_chars_result result = std::to_chars(number, number + sizeof number, value);
    text.append(number, result.ptr);
}

// The words of the trailer one by one, and where the first that is missing
// or not what it should be sits.
class Words {
public:
    // `status` belongs to the token the stream has already read, so the first check looks at that
    // one and does not advance.
    Words(TokenStream& tokens, TokenStream::Status status) : tokens(tokens), status(status) {}

    bool more() const { return status == TokenStream::Token; }
    void next() {
        errno = 0;  // so that a failed read leaves its own reason
        status = tokens.next();
        if (status == TokenStream::ReadError) readError = errno != 0 ? errno : EIO;
    }
    bool is(const char* word) const {
        return more() && !tokens.tooLong() && tokens.length() == std::strlen(word) &&
               std::memcmp(tokens.text(), word, tokens.length()) == 0;
    }
    // Each reads the word there and moves past it, or stays on it and says no.
    bool flag(bool* value) {
        if (!is("0") && !is("1")) return false;
        *value = is("1");
        return next(), true;
    }
    bool mode(InterpolationMode* value) {
        if (!more() || !interpolationModeOfWord(tokens.text(), tokens.length(), value)) return false;
        return next(), true;
    }
    bool style(int* value) {
        if (!more() || !renderStyleOfWord(tokens.text(), tokens.length(), value)) return false;
        return next(), true;
    }
    bool number(double* value) {
        if (!more() || tokens.tooLong() || !parseFiniteDouble(tokens.text(), tokens.length(), value)) return false;
        return next(), true;
    }
    // A keyword already seen is refused without moving on, so a second "figure" falls through to
    // the caller's failure and its line is the one reported.
    bool key(const char* word, bool& seen) {
        if (seen || !is(word)) return false;
        seen = true;
        return next(), true;
    }

    bool failed() const { return status == TokenStream::ReadError; }
    TrailerRead failure() const {
        // Tested first because more() is also false after a read error, which would otherwise pass
        // for a file that ended early.
        if (failed()) return {TrailerRead::ReadError, 0, readError};
        return {TrailerRead::Invalid, more() ? tokens.line() : tokens.lastLine(), 0};
    }

private:
    TokenStream& tokens;
    TokenStream::Status status;
    int readError = 0;
};

}  // namespace

// One keyframe that is not Smooth is enough. The view conditions must match those in
// appendTrailer, or a setting could be lost or an empty trailer written.
bool needsTrailer(const Keyframe* table, int maxValid, const AnimationSettings& settings) {
    for (int i = 0; i <= maxValid; i++)
        if (table[i].getMode() != InterpolationMode::Smooth) return true;
    const ViewSettings& view = settings.view;
    return settings.loop || view.renderStyle != RENDER_WIREFRAME || view.showFigure != 0 || cameraToKeep(view.camera);
}

void appendTrailer(std::string& text, const Keyframe* table, int maxValid, const AnimationSettings& settings) {
    text += TRAILER_FIRST_WORD;
    // The loop line is written even when it is 0, because readTrailer insists on it. The leading
    // newline ends the first word's line.
    text += settings.loop ? "\nloop 1\n" : "\nloop 0\n";
    for (int i = 0; i <= maxValid; i++) text += std::string(interpolationModeWord(table[i].getMode())) + "\n";
    const ViewSettings& view = settings.view;
    if (view.renderStyle != RENDER_WIREFRAME) text += std::string("style ") + renderStyleWord(view.renderStyle) + "\n";
    if (view.showFigure != 0) text += "figure 1\n";
    if (cameraToKeep(view.camera)) {
        const CameraPlacement& c = view.camera;
        text += "camera";
        // The order must stay that of the list in readTrailer, as the numbers carry no names.
        for (double value : {c.x, c.y, c.z, c.yaw, c.tilt}) {
            text += ' ';
            appendExact(text, value);
        }
        text += '\n';
    }
}

TrailerRead readTrailer(TokenStream& tokens, TokenStream::Status status, KeyframeValues* blocks, int count,
                        AnimationSettings* settings) {
    Words words(tokens, status);
    AnimationSettings read;
    read.inFile = true;
    bool loopSeen = false;
    if (!words.key("loop", loopSeen) || !words.flag(&read.loop)) return words.failure();
    // Requires count to be at most MAX_KEYFRAMES. The modes wait here so that a later bad word
    // leaves the blocks untouched.
    InterpolationMode modes[MAX_KEYFRAMES];
    for (int i = 0; i < count; i++)
        if (!words.mode(&modes[i])) return words.failure();

    bool style = false, figure = false, camera = false;
    ViewSettings& view = read.view;
    // Settings come in any order, each at most once; one left out keeps its default in `read`.
    while (words.more()) {
        if (words.key("style", style)) {
            if (!words.style(&view.renderStyle)) return words.failure();
        } else if (words.key("figure", figure)) {
            bool shown = false;
            if (!words.flag(&shown)) return words.failure();
            view.showFigure = shown ? 1 : 0;
        } else if (words.key("camera", camera)) {
            CameraPlacement& c = view.camera;
            for (double* value : {&c.x, &c.y, &c.z, &c.yaw, &c.tilt})
                if (!words.number(value)) return words.failure();
        } else {
            return words.failure();
        }
    }
    // The loop also ends on a read error, which must not pass for the end of the file.
    if (words.failed()) return words.failure();

    for (int i = 0; i < count; i++) blocks[i].mode = modes[i];
    if (settings) *settings = read;
    return {TrailerRead::Read, 0, 0};
}
