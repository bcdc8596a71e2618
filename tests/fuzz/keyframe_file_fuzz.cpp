// libFuzzer target for the keyframe file. Each input is read as a keyframe
// file, and the outcome must be the one keyframe_file.h and
// keyframe_trailer.h promise, as worked out here by a reading of its own:
// the same numbers, modes and settings on success, the same line on
// failure, and a failed load changes nothing. Whatever loads must save as a
// file that loads again, and saving that gives the same bytes: the file
// keeps six decimals, so the first save may round, and from then on a load
// and a save change nothing.

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "keyframe.h"
#include "keyframe_file.h"

namespace {

[[noreturn]] void fail(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "keyframe file fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
    std::abort();
}

const int FIELDS = 2 + NUM_DOFS;  // ID, time, the pose
const size_t MAX_TOKEN = 64;

struct Token {
    std::string text;
    int line;
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The file's tokens with the line each starts on, and its last line.
struct Tokens {
    std::vector<Token> tokens;
    int lastLine = 1;
};

Tokens split(const char* data, size_t size) {
    Tokens result;
    int line = 1;
    for (size_t i = 0; i < size;) {
        if (isSpace(data[i])) {
            if (data[i++] == '\n') line++;
            continue;
        }
        const size_t start = i;
        while (i < size && !isSpace(data[i])) i++;
        result.tokens.push_back({std::string(data + start, i - start), line});
    }
    result.lastLine = size > 0 && data[size - 1] == '\n' ? line - 1 : line;
    return result;
}

// A sign at most, then digits only.
bool readInt(const std::string& text, int* value) {
    size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (size_t k = i; k < text.size(); k++)
        if (!isDigit(text[k])) return false;
    errno = 0;
    const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < INT_MIN || parsed > INT_MAX) return false;
    *value = int(parsed);
    return true;
}

// A sign at most, digits with a decimal point somewhere or none, at least one
// digit, then perhaps an exponent with digits.
bool isDecimal(const std::string& text) {
    size_t i = text.size() > 0 && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) i++, digits++;
    if (i < text.size() && text[i] == '.')
        for (i++; i < text.size() && isDigit(text[i]); i++) digits++;
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) i++;
        const size_t exponentStart = i;
        while (i < text.size() && isDigit(text[i])) i++;
        if (i == exponentStart) return false;
    }
    return i == text.size();
}

// What a float read from `text` may be: exactly `value`, or, for a number
// too small for a float (`underflow`), a zero of its sign too.
struct ExpectedFloat {
    float value;
    bool underflow;
};

bool readFloat(const std::string& text, ExpectedFloat* expected) {
    if (!isDecimal(text)) return false;
    errno = 0;
    const float parsed = std::strtof(text.c_str(), nullptr);
    if (std::isinf(parsed)) return false;
    *expected = {parsed, errno == ERANGE || (parsed != 0.0f && std::fabs(parsed) < FLT_MIN)};
    return true;
}

bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool matches(float loaded, const ExpectedFloat& expected) {
    if (sameFloat(loaded, expected.value)) return true;
    return expected.underflow && loaded == 0.0f && std::signbit(loaded) == std::signbit(expected.value);
}

struct ExpectedBlock {
    int id;
    ExpectedFloat values[1 + NUM_DOFS];  // the time, then the pose
};

struct Expected {
    bool loads;
    int line;  // when it does not
    std::vector<ExpectedBlock> blocks;
    // The trailer's, when the file has one.
    bool trailer = false;
    std::vector<int> modes;  // per block, numbered as InterpolationMode
    bool loop = false;
    int style = 0, figure = 0;
    struct Number {
        double value;
        bool underflow;  // too small for a double: a zero of its sign will do too
    } camera[5] = {{0, false}, {0, false}, {-7.5, false}, {0, false}, {0, false}};
};

const char* const MODE_WORDS[] = {"smooth", "smooth-no-overshoot", "ease", "linear", "constant"};
const char* const STYLE_WORDS[] = {"wireframe", "solid", "outlines"};

int indexOf(const std::string& word, const char* const* words, int count) {
    for (int i = 0; i < count; i++)
        if (word == words[i]) return i;
    return -1;
}

// A number as strtod reads it, finite, in the decimal form the file allows.
bool readDouble(const std::string& text, Expected::Number* expected) {
    if (!isDecimal(text)) return false;
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    if (std::isinf(parsed)) return false;
    *expected = {parsed, errno == ERANGE || (parsed != 0.0 && std::fabs(parsed) < DBL_MIN)};
    return true;
}

Expected expectedLoad(const char* data, size_t size) {
    const Tokens file = split(data, size);
    size_t next = 0;
    auto reject = [&](int line) { return Expected{false, line, {}}; };
    // The next token, or null when the file ends first.
    auto take = [&]() -> const Token* { return next < file.tokens.size() ? &file.tokens[next++] : nullptr; };

    const Token* count = take();
    int last = 0;
    if (!count) return reject(file.lastLine);
    if (count->text.size() > MAX_TOKEN || !readInt(count->text, &last) || last < 0 || last >= MAX_KEYFRAMES)
        return reject(count->line);

    Expected expected{true, 0, std::vector<ExpectedBlock>(last + 1)};
    for (ExpectedBlock& block : expected.blocks) {
        for (int field = 0; field < FIELDS; field++) {
            const Token* token = take();
            if (!token) return reject(file.lastLine);
            const bool read =
                token->text.size() <= MAX_TOKEN &&
                (field == 0 ? readInt(token->text, &block.id) : readFloat(token->text, &block.values[field - 1]));
            if (!read) return reject(token->line);
        }
    }
    expected.modes.assign(last + 1, 0);

    // The trailer: the word alone on the line after the last block, and
    // from there to the end of the file; anything else there is ignored.
    const Token* first = take();
    if (!first || first->text != "interpolation") return expected;
    if (next < file.tokens.size() && file.tokens[next].line == first->line) return expected;
    expected.trailer = true;
    // The next token, which must be there and be as `ok` says.
    auto expect = [&](const std::function<bool(const std::string&)>& ok, const Token** at) {
        *at = take();
        return *at && ok((*at)->text);
    };
    auto failAt = [&](const Token* at) { return reject(at ? at->line : file.lastLine); };
    const Token* at = nullptr;
    if (!expect([](const std::string& t) { return t == "loop"; }, &at)) return failAt(at);
    if (!expect([](const std::string& t) { return t == "0" || t == "1"; }, &at)) return failAt(at);
    expected.loop = at->text == "1";
    for (int& mode : expected.modes) {
        if (!expect([&](const std::string& t) { return (mode = indexOf(t, MODE_WORDS, 5)) >= 0; }, &at))
            return failAt(at);
    }
    bool style = false, figure = false, camera = false;
    while (next < file.tokens.size()) {
        const Token* key = take();
        if (key->text == "style" && !style) {
            style = true;
            if (!expect([&](const std::string& t) { return (expected.style = indexOf(t, STYLE_WORDS, 3)) >= 0; }, &at))
                return failAt(at);
        } else if (key->text == "figure" && !figure) {
            figure = true;
            if (!expect([](const std::string& t) { return t == "0" || t == "1"; }, &at)) return failAt(at);
            expected.figure = at->text == "1";
        } else if (key->text == "camera" && !camera) {
            camera = true;
            for (Expected::Number& value : expected.camera) {
                if (!expect([&](const std::string& t) { return t.size() <= MAX_TOKEN && readDouble(t, &value); }, &at))
                    return failAt(at);
            }
        } else {
            return reject(key->line);
        }
    }
    return expected;
}

// A table whose every value differs, so that a stray write shows.
void fillDistinct(Keyframe* table) {
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        table[i].setID(1000 + i);
        table[i].setTime(0.5f * i + 0.25f);
        table[i].setMode(static_cast<InterpolationMode>(1 + i % 4));
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = i * 100.0f + d + 0.125f;
    }
}

// Settings no file gives, so that a stray write shows.
AnimationSettings distinctSettings() {
    AnimationSettings settings;
    settings.loop = true;
    settings.view.renderStyle = 2;
    settings.view.showFigure = 1;
    settings.view.camera.yaw = 12.5;
    settings.inFile = true;
    return settings;
}

bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<double> cameraOf(const AnimationSettings& settings) {
    const CameraPlacement& c = settings.view.camera;
    return {c.x, c.y, c.z, c.yaw, c.tilt};
}

// The same values, whether or not the file said so: a setting at its start
// value is never written, and reads back as that value.
bool sameValues(const AnimationSettings& a, const AnimationSettings& b) {
    return a.loop == b.loop && a.view.renderStyle == b.view.renderStyle && a.view.showFigure == b.view.showFigure &&
           cameraOf(a) == cameraOf(b);
}

// The same to the bit, and from the same place.
bool sameSettings(const AnimationSettings& a, const AnimationSettings& b) {
    const std::vector<double> p = cameraOf(a), q = cameraOf(b);
    for (int k = 0; k < 5; k++)
        if (!sameDouble(p[k], q[k])) return false;
    return sameValues(a, b) && a.inFile == b.inFile;
}

bool loadedAsExpected(const AnimationSettings& loaded, const Expected& expected) {
    if (loaded.inFile != expected.trailer || loaded.loop != expected.loop ||
        loaded.view.renderStyle != expected.style || loaded.view.showFigure != expected.figure)
        return false;
    const std::vector<double> camera = cameraOf(loaded);
    for (int k = 0; k < 5; k++) {
        const Expected::Number& want = expected.camera[k];
        const bool zeroOfItsSign = camera[k] == 0.0 && std::signbit(camera[k]) == std::signbit(want.value);
        if (!sameDouble(camera[k], want.value) && !(want.underflow && zeroOfItsSign)) return false;
    }
    return true;
}

bool sameSlot(const Keyframe& a, const Keyframe& b) {
    if (a.getID() != b.getID() || !sameFloat(a.getTime(), b.getTime()) || a.getMode() != b.getMode()) return false;
    for (int d = 0; d < NUM_DOFS; d++)
        if (!sameFloat(a.getDOF(d), b.getDOF(d))) return false;
    return true;
}

LoadResult loadFromMemory(const char* data, size_t size, Keyframe* table, int* maxValid, AnimationSettings* settings) {
    // Opened for reading only, so the bytes are never written to.
    FILE* file = fmemopen(const_cast<char*>(data), size, "r");
    if (!file) fail("fmemopen failed");
    const LoadResult result = readKeyframes(file, table, maxValid, settings);
    std::fclose(file);
    return result;
}

// The value a save and a load give back: six decimals, then the nearest float.
bool closeAfterSave(float loaded, float original) {
    return std::fabs(double(loaded) - double(original)) <= 5e-7 + std::fabs(double(original)) * FLT_EPSILON;
}

void checkSaveRoundTrip(const Keyframe* table, int maxValid, const AnimationSettings& settings) {
    const std::string saved = formatKeyframes(table, maxValid, settings);
    Keyframe again[MAX_KEYFRAMES];
    int maxValidAgain = -1;
    AnimationSettings settingsAgain;
    const LoadResult result = loadFromMemory(saved.data(), saved.size(), again, &maxValidAgain, &settingsAgain);
    if (result.kind != LoadResult::Loaded) fail("a saved file does not load", saved);
    if (maxValidAgain != maxValid) fail("a saved file loads another count", saved);
    for (int i = 0; i <= maxValid; i++) {
        bool close = again[i].getID() == table[i].getID() && closeAfterSave(again[i].getTime(), table[i].getTime()) &&
                     again[i].getMode() == table[i].getMode();
        for (int d = 0; d < NUM_DOFS; d++) close = close && closeAfterSave(again[i].getDOF(d), table[i].getDOF(d));
        if (!close) fail("a saved file loads other values", saved);
    }
    if (!sameValues(settingsAgain, settings)) fail("a saved file loads other settings", saved);
    if (formatKeyframes(again, maxValidAgain, settingsAgain) != saved) fail("saving a loaded save changes it", saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const char* data = reinterpret_cast<const char*>(bytes);
    Keyframe table[MAX_KEYFRAMES], before[MAX_KEYFRAMES];
    fillDistinct(table);
    fillDistinct(before);
    const int maxValidBefore = 7;
    int maxValid = maxValidBefore;
    AnimationSettings settings = distinctSettings();

    const LoadResult result = loadFromMemory(data, size, table, &maxValid, &settings);
    const Expected expected = expectedLoad(data, size);
    const std::string input(data, size);

    if (result.kind == LoadResult::OpenFailed) fail("a file in memory could not be read", input);
    if (!expected.loads) {
        if (result.kind != LoadResult::Invalid) fail("a bad file loads", input);
        if (result.line != expected.line)
            fail("a bad file is reported at the wrong line",
                 "line " + std::to_string(result.line) + ", expected " + std::to_string(expected.line) + ": " + input);
        for (int i = 0; i < MAX_KEYFRAMES; i++)
            if (!sameSlot(table[i], before[i])) fail("a bad file changed the table", input);
        if (maxValid != maxValidBefore) fail("a bad file changed the count", input);
        if (!sameSettings(settings, distinctSettings())) fail("a bad file changed the settings", input);
        return 0;
    }

    if (result.kind != LoadResult::Loaded)
        fail("a good file is refused", "line " + std::to_string(result.line) + ": " + input);
    if (maxValid != int(expected.blocks.size()) - 1) fail("a good file loads another count", input);
    for (int i = 0; i <= maxValid; i++) {
        const ExpectedBlock& block = expected.blocks[i];
        bool same = table[i].getID() == block.id && matches(table[i].getTime(), block.values[0]) &&
                    static_cast<int>(table[i].getMode()) == expected.modes[i];
        for (int d = 0; d < NUM_DOFS; d++) same = same && matches(table[i].getDOF(d), block.values[1 + d]);
        if (!same) fail("a good file loads other values", "keyframe " + std::to_string(i) + ": " + input);
    }
    for (int i = maxValid + 1; i < MAX_KEYFRAMES; i++)
        if (!sameSlot(table[i], before[i])) fail("a load changed a slot beyond the file", input);

    if (!loadedAsExpected(settings, expected)) fail("a good file loads other settings", input);

    checkSaveRoundTrip(table, maxValid, settings);
    return 0;
}
