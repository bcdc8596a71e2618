#include "netpbm.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#define QUILLO_NETPBM_SSSE3 1
#endif

#include "image_file.h"

// Rows are gathered into blocks of this size before they go to the file, so
// a frame costs a handful of write calls rather than one per pixel.
const size_t NETPBM_BLOCK_BYTES = 1024 * 1024;

namespace {

const int MAX_SAMPLE = 255;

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

std::string headerOf(Form form, int width, int height) {
    char header[64];
    snprintf(header, sizeof header, "%s\n%d %d\n%d\n", magic(form), width, height, MAX_SAMPLE);
    return header;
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

// Collects bytes and hands them to the file a block at a time; the file
// remembers the first failing write and skips later ones.
// The block's storage is kept from one image to the next: a fresh megabyte
// per frame costs the kernel a page fault and zeroing for each of its pages,
// which at 640x480 took about as long as writing the file. Each thread keeps
// its own, so frames can be written on a thread of their own.
class BlockWriter {
public:
    BlockWriter(ImageFile& file, size_t capacity) : file(file), capacity(capacity), block(storage(capacity)) {}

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
        static thread_local std::vector<unsigned char> kept;
        if (kept.size() < capacity) kept.resize(capacity);
        return kept.data();
    }

    ImageFile& file;
    size_t capacity;
    unsigned char* block;
    size_t used = 0;
};

// A pixel's four bytes read as one little-endian word, turned around and
// shifted, are red, green, blue and a zero; the four bytes go out and the
// next pixel overwrites the zero. The last pixel goes bytewise so nothing
// lands past the end.
void packRgbScalar(const unsigned char* in, size_t pixels, unsigned char* out) {
    size_t c = 0;
    for (; c + 1 < pixels; c++, in += 4, out += 3) {
        uint32_t bgra;
        memcpy(&bgra, in, 4);
        const uint32_t rgb = __builtin_bswap32(bgra) >> 8;
        memcpy(out, &rgb, 4);
    }
    for (; c < pixels; c++, in += 4) {
        *out++ = in[2];
        *out++ = in[1];
        *out++ = in[0];
    }
}

#ifdef QUILLO_NETPBM_SSSE3
// Four pixels per shuffle: sixteen bytes in, twelve out. Each store writes
// sixteen bytes, so the loop stops while two pixels are still to come and
// the last ones go as above. Twice as fast as the scalar loop (0.065 against
// 0.12 ms for a 640x480 frame, 0.55 against 1.3 ms at 1920x1080).
__attribute__((target("ssse3"))) void packRgbSsse3(const unsigned char* in, size_t pixels, unsigned char* out) {
    const __m128i toRgb = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    size_t c = 0;
    for (; c + 6 <= pixels; c += 4, in += 16, out += 12) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(four, toRgb));
    }
    packRgbScalar(in, pixels - c, out);
}

bool haveSsse3() {
    static const bool supported = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
    return supported;
}
#endif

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
    case Form::RawColour: bgraToRgb(in, width, out); return out + 3 * width;
    case Form::PlainGrey:
        for (size_t c = 0; c < width; c++) out = putSample(out, in[c]);
        *out++ = '\n';
        return out;
    case Form::PlainColour:
        for (size_t c = 0; c < width; c++, in += 4) {
            out = putSample(out, in[2]);
            out = putSample(out, in[1]);
            out = putSample(out, in[0]);
        }
        *out++ = '\n';
        return out;
    }
    return out;
}

bool writeNetpbm(const char* filename, const unsigned char* buffer, int width, int height, Form form,
                 std::string* warning, const std::function<void()>& pixelsRead, FileDigest* digest) {
    ImageFile file(filename, warning, digest);
    if (!file.isOpen()) {
        if (pixelsRead) pixelsRead();
        return file.refuse();
    }

    const size_t columns = width > 0 ? static_cast<size_t>(width) : 0;
    const size_t rowIn = columns * inputBytesPerPixel(form);
    const size_t rowOutMax = columns * outputBytesPerPixel(form) + 1;
    BlockWriter out(file, std::max(NETPBM_BLOCK_BYTES, rowOutMax));

    const std::string header = headerOf(form, width, height);
    memcpy(out.room(header.size()), header.data(), header.size());
    out.commit(header.size());

    // The buffer holds the bottom row first; the file wants the top row first.
    for (int r = height - 1; r >= 0; r--) {
        unsigned char* start = out.room(rowOutMax);
        out.commit(formatRow(form, buffer + static_cast<size_t>(r) * rowIn, columns, start) - start);
    }
    if (pixelsRead) pixelsRead();

    out.flush();
    return file.commit();
}

}  // namespace

std::string rawPpmHeader(int width, int height) { return headerOf(Form::RawColour, width, height); }

void bgraToRgb(const unsigned char* bgra, size_t pixels, unsigned char* rgb) {
#ifdef QUILLO_NETPBM_SSSE3
    if (haveSsse3()) return packRgbSsse3(bgra, pixels, rgb);
#endif
    packRgbScalar(bgra, pixels, rgb);
}

bool writePGM(const char* filename, const unsigned char* buffer, int width, int height, bool raw, std::string* warning,
              const std::function<void()>& pixelsRead, FileDigest* digest) {
    return writeNetpbm(filename, buffer, width, height, raw ? Form::RawGrey : Form::PlainGrey, warning, pixelsRead,
                       digest);
}

bool writePPM(const char* filename, const unsigned char* buffer, int width, int height, bool raw, std::string* warning,
              const std::function<void()>& pixelsRead, FileDigest* digest) {
    return writeNetpbm(filename, buffer, width, height, raw ? Form::RawColour : Form::PlainColour, warning, pixelsRead,
                       digest);
}
