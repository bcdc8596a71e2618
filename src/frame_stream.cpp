/*
 * Packs bottom-first four-byte pictures into top-first RGB rows, padded at the right and bottom,
 * and writes byte runs to a descriptor in full.
 */
#include "frame_stream.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "netpbm.h"

void rgbTopRowFirst(const unsigned char* bgra, int width, int height, int paddedWidth, int paddedHeight,
                    unsigned char* rgb) {
    const size_t rowIn = static_cast<size_t>(width) * 4, rowOut = static_cast<size_t>(paddedWidth) * 3;
    for (int r = 0; r < height; r++) {
        unsigned char* out = rgb + static_cast<size_t>(r) * rowOut;
        // Flips the rows: with height 480, output row 0 comes from input row 479.
        bgraToRgb(bgra + static_cast<size_t>(height - 1 - r) * rowIn, width, out);
        // Width 5 padded to 6 copies column 4 into column 5; this needs a width of at least 1.
        for (int c = width; c < paddedWidth; c++) memcpy(out + 3 * c, out + 3 * (width - 1), 3);
    }
    // Runs last, so the row it repeats already has its padded columns.
    for (int r = height; r < paddedHeight; r++)
        memcpy(rgb + static_cast<size_t>(r) * rowOut, rgb + static_cast<size_t>(height - 1) * rowOut, rowOut);
}

std::string rawPpmHeader(int width, int height) {
    char header[64];
    snprintf(header, sizeof header, "P6\n%d %d\n255\n", width, height);
    return header;
}

bool writeAll(int fd, const void* bytes, size_t size) {
    const char* at = static_cast<const char*>(bytes);
    while (size > 0) {
        const ssize_t n = write(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        // A write of 0 bytes sets no errno, so the caller would otherwise report a stale reason.
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        at += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
