#include "netpbm.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "replace_file.h"

namespace {

const int MAX_SAMPLE = 255;

// Rows are gathered into blocks of at least this size before they go to the
// file, so a frame costs a handful of write calls rather than one per pixel.
const size_t BLOCK_BYTES = 1024 * 1024;

enum class Form { RawGrey, PlainGrey, RawColour, PlainColour };

const char* magic(Form form) {
    switch (form) {
    case Form::RawGrey: return "P5";
    case Form::PlainGrey: return "P2";
    case Form::RawColour: return "P6";
    case Form::PlainColour: return "P3";
    }
    return "";
}

size_t inputBytesPerPixel(Form form) { return form == Form::RawGrey || form == Form::PlainGrey ? 1 : 4; }

// The most bytes one pixel can take in the file: "255 " per plain sample.
size_t outputBytesPerPixel(Form form) {
    switch (form) {
    case Form::RawGrey: return 1;
    case Form::PlainGrey: return 4;
    case Form::RawColour: return 3;
    case Form::PlainColour: return 12;
    }
    return 0;
}

// Every image appears whole or not at all: it is written beside its name and
// put in place once complete, so a reader (or a kill during a render) never
// meets a short file, and an earlier file of that name stays intact until
// then. A symbolic link at the name is replaced, never written through. The
// defaults, with no flush to the disk per image: a render writes hundreds.
const ReplaceOptions IMAGE_FILE{};

// Collects bytes and hands them to the file a block at a time; the file
// remembers the first failing write and skips later ones.
// The block's storage is kept from one image to the next: a fresh megabyte
// per frame costs the kernel a page fault and zeroing for each of its pages,
// which at 640x480 took about as long as writing the file.
class BlockWriter {
public:
    BlockWriter(FileReplacement& file, size_t capacity) : file(file), capacity(capacity), block(storage(capacity)) {}

    // Room for `n` bytes at the end of the block (n at most the capacity);
    // the caller fills what it needs and passes the count to commit().
    unsigned char* room(size_t n) {
        if (used + n > capacity) flush();
        return block + used;
    }
    void commit(size_t n) { used += n; }

    void flush() {
        if (used > 0) file.write(block, used);
        used = 0;
    }

private:
    static unsigned char* storage(size_t capacity) {
        static std::vector<unsigned char> kept;
        if (kept.size() < capacity) kept.resize(capacity);
        return kept.data();
    }

    FileReplacement& file;
    size_t capacity;
    unsigned char* block;
    size_t used = 0;
};

unsigned char* putSample(unsigned char* out, unsigned value) {
    if (value >= 100) *out++ = static_cast<unsigned char>('0' + value / 100);
    if (value >= 10) *out++ = static_cast<unsigned char>('0' + value / 10 % 10);
    *out++ = static_cast<unsigned char>('0' + value % 10);
    *out++ = ' ';
    return out;
}

// Formats one image row (`in` points at its first pixel) into `out` and
// returns the end of what was written.
unsigned char* formatRow(Form form, const unsigned char* in, size_t width, unsigned char* out) {
    switch (form) {
    case Form::RawGrey:
        if (width > 0) memcpy(out, in, width);
        return out + width;
    case Form::RawColour: {
        // Four bytes go out per pixel and the next pixel overwrites the
        // fourth; that halves the cost of byte-by-byte copying. The last
        // pixel is copied bytewise so nothing lands past the row.
        size_t c = 0;
        for (; c + 1 < width; c++, in += 4, out += 3) memcpy(out, in, 4);
        for (; c < width; c++, in += 4) {
            *out++ = in[0];
            *out++ = in[1];
            *out++ = in[2];
        }
        return out;
    }
    case Form::PlainGrey:
        for (size_t c = 0; c < width; c++) out = putSample(out, in[c]);
        *out++ = '\n';
        return out;
    case Form::PlainColour:
        for (size_t c = 0; c < width; c++, in += 4) {
            out = putSample(out, in[0]);
            out = putSample(out, in[1]);
            out = putSample(out, in[2]);
        }
        *out++ = '\n';
        return out;
    }
    return out;
}

void warn(const char* format, const char* filename) {
    printf(format, filename);
    fflush(stdout);
}

bool writeNetpbm(const char* filename, const unsigned char* buffer, int width, int height, Form form) {
    FileReplacement file(filename, IMAGE_FILE);
    if (!file.isOpen()) {
        warn("WARNING: Can't open output file %s\n", filename);
        return false;
    }

    const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
    const size_t rowIn = columns * inputBytesPerPixel(form);
    const size_t rowOutMax = columns * outputBytesPerPixel(form) + 1;
    BlockWriter out(file, std::max(BLOCK_BYTES, rowOutMax));

    char header[64];
    const int headerLength = snprintf(header, sizeof header, "%s\n%d %d\n%d\n", magic(form), width, height, MAX_SAMPLE);
    memcpy(out.room(headerLength), header, headerLength);
    out.commit(headerLength);

    // The buffer holds the bottom row first; the file wants the top row first.
    for (int r = height - 1; r >= 0; r--) {
        unsigned char* start = out.room(rowOutMax);
        out.commit(formatRow(form, buffer + static_cast<size_t>(r) * rowIn, columns, start) - start);
    }

    out.flush();
    if (file.commit().kind == ReplaceResult::Replaced) return true;

    warn("WARNING: Can't write output file %s\n", filename);
    return false;
}

}  // namespace

bool writePGM(const char* filename, const unsigned char* buffer, int width, int height, bool raw) {
    return writeNetpbm(filename, buffer, width, height, raw ? Form::RawGrey : Form::PlainGrey);
}

bool writePPM(const char* filename, const unsigned char* buffer, int width, int height, bool raw) {
    return writeNetpbm(filename, buffer, width, height, raw ? Form::RawColour : Form::PlainColour);
}
