#include "keyframe_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "decimal_token.h"
#include "keyframe_trailer.h"
#include "replace_file.h"
#include "token_stream.h"

namespace {

// Formats numbers with the C locale's decimal point for as long as it lives,
// whatever locale the process has chosen.
class CNumericLocale {
public:
    CNumericLocale() : c(newlocale(LC_NUMERIC_MASK, "C", nullptr)), previous(c ? uselocale(c) : nullptr) {}
    ~CNumericLocale() {
        if (!c) return;
        uselocale(previous);
        freelocale(c);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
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

}  // namespace

std::string formatKeyframes(const Keyframe* table, int maxValid, const AnimationSettings& settings) {
    const CNumericLocale numbersAsInC;
    std::string text;
    appendLine(text, "%d\n", maxValid);
    text += '\n';
    for (int i = 0; i <= maxValid; i++) {
        const KeyframeValues keyframe = table[i].values();
        appendLine(text, "%d\n", keyframe.id);
        appendLine(text, "%f\n", keyframe.time);
        for (float value : keyframe.dofs) appendLine(text, "%f\n", value);
        text += '\n';
    }
    if (needsTrailer(table, maxValid, settings)) appendTrailer(text, table, maxValid, settings);
    return text;
}

namespace {

// Reads the numbers of the file one by one, remembering where the first one
// that is missing or of the wrong kind sits.
class NumberReader {
public:
    explicit NumberReader(FILE* file) : tokens(file) {}

    bool readInt(int* value) { return read(value, parseDecimalInt); }
    bool readFloat(float* value) { return read(value, parseFiniteFloat); }

    LoadResult failure() const {
        if (readError != 0) return {LoadResult::OpenFailed, 0, readError};
        return {LoadResult::Invalid, badLine, 0};
    }
    // Marks the number read last as unacceptable though well-formed.
    void rejectLast() { badLine = tokens.line(); }

    // After the last block: the trailer, where the next line holds its
    // first word alone; anything else there is no concern of the reader.
    LoadResult readRest(KeyframeValues* blocks, int count, AnimationSettings* settings) {
        // By length: a token may hold a NUL.
        const size_t length = sizeof TRAILER_FIRST_WORD - 1;
        if (tokens.next() != TokenStream::Token || tokens.tooLong() || tokens.length() != length ||
            std::memcmp(tokens.text(), TRAILER_FIRST_WORD, length) != 0)
            return {LoadResult::Loaded, 0, 0};
        const int firstLine = tokens.line();
        errno = 0;  // so that a failed read leaves its own reason
        const TokenStream::Status status = tokens.next();
        if (status == TokenStream::ReadError) return {LoadResult::OpenFailed, 0, errno != 0 ? errno : EIO};
        if (status == TokenStream::Token && tokens.line() == firstLine) return {LoadResult::Loaded, 0, 0};
        const TrailerRead trailer = readTrailer(tokens, status, blocks, count, settings);
        switch (trailer.kind) {
        case TrailerRead::Read: return {LoadResult::Loaded, 0, 0};
        case TrailerRead::Invalid: return {LoadResult::Invalid, trailer.line, 0};
        case TrailerRead::ReadError: break;
        }
        return {LoadResult::OpenFailed, 0, trailer.error};
    }

private:
    template <typename T>
    bool read(T* value, bool (*parse)(const char*, size_t, T*)) {
        errno = 0;  // so that a failed read leaves its own reason
        switch (tokens.next()) {
        case TokenStream::ReadError: readError = errno != 0 ? errno : EIO; return false;
        case TokenStream::End: badLine = tokens.lastLine(); return false;
        case TokenStream::Token: break;
        }
        if (tokens.tooLong() || !parse(tokens.text(), tokens.length(), value)) {
            badLine = tokens.line();
            return false;
        }
        return true;
    }

    TokenStream tokens;
    int readError = 0;  // the errno of a failed read
    int badLine = 0;
};

LoadResult readBlocks(FILE* file, KeyframeValues* blocks, int* count, AnimationSettings* settings) {
    NumberReader numbers(file);
    int last = 0;
    if (!numbers.readInt(&last)) return numbers.failure();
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
    return numbers.readRest(blocks, *count, settings);
}

// The keyframe file's way of being put in place; see saveKeyframes.
ReplaceOptions keyframeFileReplacement() {
    ReplaceOptions options;
    options.followLinks = true;
    options.durable = true;
    options.inPlaceWhenDirectoryRefuses = true;
    options.removeStaleTemporaries = true;
    return options;
}

}  // namespace

SaveResult saveKeyframes(const char* path, const Keyframe* table, int maxValid, const AnimationSettings& settings) {
    for (int i = 0; i <= maxValid; i++) {
        const int value = table[i].firstNonFiniteValue();
        if (value >= 0) return {SaveResult::NotFinite, 0, i, value, false};
    }
    const std::string text = formatKeyframes(table, maxValid, settings);
    const ReplaceResult replaced = replaceFileContents(path, text.data(), text.size(), keyframeFileReplacement());
    switch (replaced.kind) {
    case ReplaceResult::Replaced: return {SaveResult::Saved, 0, 0, 0, false};
    case ReplaceResult::ReplacedInPlace: return {SaveResult::SavedInPlace, 0, 0, 0, false};
    case ReplaceResult::NotRegularFile: return {SaveResult::NotRegularFile, 0, 0, 0, false};
    case ReplaceResult::CreateFailed: return {SaveResult::OpenFailed, replaced.error, 0, 0, false};
    case ReplaceResult::WriteFailed: break;
    }
    return {SaveResult::WriteFailed, replaced.error, 0, 0, replaced.damaged};
}

LoadResult loadKeyframes(const char* path, Keyframe* table, int* maxValid, AnimationSettings* settings) {
    // Without O_NONBLOCK, opening a FIFO waits until something opens it for
    // writing, and the whole program with it.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return {LoadResult::OpenFailed, 0, errno};
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int error = errno;
        close(fd);
        return {LoadResult::OpenFailed, 0, error};
    }
    if (!S_ISREG(st.st_mode) || st.st_size > MAX_KEYFRAME_FILE_BYTES) {
        close(fd);
        return {S_ISREG(st.st_mode) ? LoadResult::TooLarge : LoadResult::NotRegularFile, 0, 0};
    }
    // O_NONBLOCK stays set: reads of a regular file ignore it.
    FILE* file = fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        close(fd);
        return {LoadResult::OpenFailed, 0, error};
    }
    const LoadResult result = readKeyframes(file, table, maxValid, settings);
    fclose(file);
    return result;
}

LoadResult readKeyframes(FILE* file, Keyframe* table, int* maxValid, AnimationSettings* settings) {
    KeyframeValues blocks[MAX_KEYFRAMES];
    int count = 0;
    AnimationSettings read;
    const LoadResult result = readBlocks(file, blocks, &count, &read);
    if (result.kind != LoadResult::Loaded) return result;

    for (int i = 0; i < count; i++) table[i].setValues(blocks[i]);
    *maxValid = count - 1;
    if (settings) *settings = read;
    return result;
}

LoadResult loadKeyframesFromStream(FILE* stream, Keyframe* table, int* maxValid, AnimationSettings* settings) {
    // Read whole before any of it is parsed, so that the limit is the one a
    // file has: on its whole size, not on where its last keyframe ends.
    std::string bytes;
    char chunk[65536];
    errno = 0;  // so that a failed read leaves its own reason
    for (;;) {
        const size_t want = std::min(sizeof chunk, static_cast<size_t>(MAX_KEYFRAME_FILE_BYTES) + 1 - bytes.size());
        const size_t got = fread(chunk, 1, want, stream);
        bytes.append(chunk, got);
        if (bytes.size() > static_cast<size_t>(MAX_KEYFRAME_FILE_BYTES)) return {LoadResult::TooLarge, 0, 0};
        if (got < want) break;
    }
    if (ferror(stream)) return {LoadResult::OpenFailed, 0, errno != 0 ? errno : EIO};
    FILE* memory = fmemopen(&bytes[0], bytes.size(), "rb");
    if (!memory) return {LoadResult::OpenFailed, 0, errno};
    const LoadResult result = readKeyframes(memory, table, maxValid, settings);
    fclose(memory);
    return result;
}
