/*
 * Turns a keyframe table into decimal text and back. Saving builds the complete text in memory
 * under the C numeric locale, then passes it to replaceFileContents in one call. Loading pulls
 * tokens one at a time through NumberReader into a local array of blocks, which is copied to the
 * caller's table only after the last number has parsed. The reader also keeps why and where
 * reading stopped, and that becomes the LoadResult.
 */
#include "keyframe_file.h"

#include <cstdio>
#include <locale.h>
#include <string>

#include "decimal_token.h"
#include "replace_file.h"
#include "token_stream.h"

namespace {

// Formats numbers with the C locale's decimal point for as long as it lives,
// whatever locale the process has chosen.
class CNumericLocale {
public:
    // uselocale changes the calling thread only. If newlocale fails, `c` is null, the thread keeps
    // its locale and the destructor does nothing.
    CNumericLocale() : c(newlocale(LC_NUMERIC_MASK, "C", nullptr)), previous(c ? uselocale(c) : nullptr) {}
    ~CNumericLocale() {
        if (!c) return;
        // The previous locale goes back first, since a locale must not be freed while a thread
        // still uses it.
        uselocale(previous);
        freelocale(c);
    }
    // A copy would restore and free the same locale a second time.
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    // Must stay declared before `previous`: members are initialised in this order, and `previous`
    // depends on `c`.
    locale_t c;
    locale_t previous;
};

// Even FLT_MAX in "%f" takes under 50 characters.
template <typename T>
void appendLine(std::string& text, const char* format, T value) {
    char line[128];
    const int length = snprintf(line, sizeof line, format, value);
    if (length > 0 && static_cast<size_t>(length) < sizeof line) text.append(line, length);
}

// `maxValid` is an index, not a count: 2 writes three blocks.
std::string formatKeyframes(const Keyframe* table, int maxValid) {
    const CNumericLocale numbersAsInC;
    std::string text;
    appendLine(text, "%d\n", maxValid);
    text += '\n';
    for (int i = 0; i <= maxValid; i++) {
        appendLine(text, "%d\n", table[i].getID());
        appendLine(text, "%f\n", table[i].getTime());
        for (int d = 0; d < NUM_DOFS; d++) appendLine(text, "%f\n", table[i].getDOF(d));
        text += '\n';
    }
    return text;
}

struct Block {
    int id;
    float time;
    float dofs[NUM_DOFS];
};

// Reads the numbers of the file one by one, remembering where the first one
// that is missing or of the wrong kind sits.
class NumberReader {
public:
    explicit NumberReader(FILE* file) : tokens(file) {}

    bool readInt(int* value) { return read(value, parseDecimalInt); }
    bool readFloat(float* value) { return read(value, parseFiniteFloat); }

    LoadResult failure() const {
        if (readError) return {LoadResult::OpenFailed, 0};
        return {LoadResult::Invalid, badLine};
    }
    // Marks the number read last as unacceptable though well-formed.
    void rejectLast() { badLine = tokens.line(); }

private:
    template <typename T>
    bool read(T* value, bool (*parse)(const char*, size_t, T*)) {
        switch (tokens.next()) {
        case TokenStream::ReadError:
            readError = true;
            return false;
        case TokenStream::End:
            badLine = tokens.lastLine();
            return false;
        case TokenStream::Token:
            break;
        }
        // An overlong token is refused before the parser sees its text.
        if (tokens.tooLong() || !parse(tokens.text(), tokens.length(), value)) {
            badLine = tokens.line();
            return false;
        }
        return true;
    }

    TokenStream tokens;
    bool readError = false;
    int badLine = 0;
};

LoadResult readKeyframes(FILE* file, Block* blocks, int* count) {
    NumberReader numbers(file);
    int last = 0;
    if (!numbers.readInt(&last)) return numbers.failure();
    // `blocks` has MAX_KEYFRAMES elements, so this check is what keeps the loop below inside the
    // array.
    if (last < 0 || last >= MAX_KEYFRAMES) {
        numbers.rejectLast();
        return numbers.failure();
    }
    for (int i = 0; i <= last; i++) {
        if (!numbers.readInt(&blocks[i].id) || !numbers.readFloat(&blocks[i].time)) return numbers.failure();
        for (int d = 0; d < NUM_DOFS; d++)
            if (!numbers.readFloat(&blocks[i].dofs[d])) return numbers.failure();
    }
    *count = last + 1;
    return {LoadResult::Loaded, 0};
}

}  // namespace

SaveResult saveKeyframes(const char* path, const Keyframe* table, int maxValid) {
    const std::string text = formatKeyframes(table, maxValid);
    switch (replaceFileContents(path, text.data(), text.size())) {
    case ReplaceResult::Replaced: return SaveResult::Saved;
    case ReplaceResult::CreateFailed: return SaveResult::OpenFailed;
    case ReplaceResult::WriteFailed: return SaveResult::WriteFailed;
    }
    // Reached only for a value outside the three cases; it counts as a failure, so success is
    // never reported by default.
    return SaveResult::WriteFailed;
}

LoadResult loadKeyframes(const char* path, Keyframe* table, int* maxValid) {
    FILE* file = fopen(path, "rb");
    if (!file) return {LoadResult::OpenFailed, 0};
    Block blocks[MAX_KEYFRAMES];
    int count = 0;
    const LoadResult result = readKeyframes(file, blocks, &count);
    fclose(file);
    if (result.kind != LoadResult::Loaded) return result;

    // Slots from `count` on keep their old contents; the new *maxValid marks where the loaded
    // animation ends.
    for (int i = 0; i < count; i++) {
        *table[i].getIDPtr() = blocks[i].id;
        *table[i].getTimePtr() = blocks[i].time;
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = blocks[i].dofs[d];
    }
    *maxValid = count - 1;
    return result;
}
