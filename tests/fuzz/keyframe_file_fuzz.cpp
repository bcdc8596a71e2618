// libFuzzer target for the keyframe file. Each input is read as a keyframe
// file, and the outcome must be the one keyframe_file.h promises, as worked
// out here by a reading of its own: the same numbers on success, the same
// line on failure, and a failed load changes nothing. Whatever loads must
// save as a file that loads again, and saving that gives the same bytes: the
// file keeps six decimals, so the first save may round, and from then on a
// load and a save change nothing.

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
};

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
    return expected;
}

// A table whose every value differs, so that a stray write shows.
void fillDistinct(Keyframe* table) {
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        table[i].setID(1000 + i);
        table[i].setTime(0.5f * i + 0.25f);
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = i * 100.0f + d + 0.125f;
    }
}

bool sameSlot(const Keyframe& a, const Keyframe& b) {
    if (a.getID() != b.getID() || !sameFloat(a.getTime(), b.getTime())) return false;
    for (int d = 0; d < NUM_DOFS; d++)
        if (!sameFloat(a.getDOF(d), b.getDOF(d))) return false;
    return true;
}

LoadResult loadFromMemory(const char* data, size_t size, Keyframe* table, int* maxValid) {
    // Opened for reading only, so the bytes are never written to.
    FILE* file = fmemopen(const_cast<char*>(data), size, "r");
    if (!file) fail("fmemopen failed");
    const LoadResult result = readKeyframes(file, table, maxValid);
    std::fclose(file);
    return result;
}

// The value a save and a load give back: six decimals, then the nearest float.
bool closeAfterSave(float loaded, float original) {
    return std::fabs(double(loaded) - double(original)) <= 5e-7 + std::fabs(double(original)) * FLT_EPSILON;
}

void checkSaveRoundTrip(const Keyframe* table, int maxValid) {
    const std::string saved = formatKeyframes(table, maxValid);
    Keyframe again[MAX_KEYFRAMES];
    int maxValidAgain = -1;
    const LoadResult result = loadFromMemory(saved.data(), saved.size(), again, &maxValidAgain);
    if (result.kind != LoadResult::Loaded) fail("a saved file does not load", saved);
    if (maxValidAgain != maxValid) fail("a saved file loads another count", saved);
    for (int i = 0; i <= maxValid; i++) {
        bool close = again[i].getID() == table[i].getID() && closeAfterSave(again[i].getTime(), table[i].getTime());
        for (int d = 0; d < NUM_DOFS; d++) close = close && closeAfterSave(again[i].getDOF(d), table[i].getDOF(d));
        if (!close) fail("a saved file loads other values", saved);
    }
    if (formatKeyframes(again, maxValidAgain) != saved) fail("saving a loaded save changes it", saved);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const char* data = reinterpret_cast<const char*>(bytes);
    Keyframe table[MAX_KEYFRAMES], before[MAX_KEYFRAMES];
    fillDistinct(table);
    fillDistinct(before);
    const int maxValidBefore = 7;
    int maxValid = maxValidBefore;

    const LoadResult result = loadFromMemory(data, size, table, &maxValid);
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
        return 0;
    }

    if (result.kind != LoadResult::Loaded)
        fail("a good file is refused", "line " + std::to_string(result.line) + ": " + input);
    if (maxValid != int(expected.blocks.size()) - 1) fail("a good file loads another count", input);
    for (int i = 0; i <= maxValid; i++) {
        const ExpectedBlock& block = expected.blocks[i];
        bool same = table[i].getID() == block.id && matches(table[i].getTime(), block.values[0]);
        for (int d = 0; d < NUM_DOFS; d++) same = same && matches(table[i].getDOF(d), block.values[1 + d]);
        if (!same) fail("a good file loads other values", "keyframe " + std::to_string(i) + ": " + input);
    }
    for (int i = maxValid + 1; i < MAX_KEYFRAMES; i++)
        if (!sameSlot(table[i], before[i])) fail("a load changed a slot beyond the file", input);

    checkSaveRoundTrip(table, maxValid);
    return 0;
}
