/*
 * Flips a bottom-up BGRA picture into top-first RGB and pads it on the right and below.
 */
#include "frame_stream.h"

#include <cstring>

#include "netpbm.h"

void rgbTopRowFirst(const unsigned char* bgra, int width, int height, int paddedWidth, int paddedHeight,
                    unsigned char* rgb) {
    const size_t rowIn = static_cast<size_t>(width) * 4, rowOut = static_cast<size_t>(paddedWidth) * 3;
    for (int r = 0; r < height; r++) {
        unsigned char* out = rgb + static_cast<size_t>(r) * rowOut;
        // With height 3, output rows 0, 1, 2 read input rows 2, 1, 0.
        bgraToRgb(bgra + static_cast<size_t>(height - 1 - r) * rowIn, width, out);
        for (int c = width; c < paddedWidth; c++) memcpy(out + 3 * c, out + 3 * (width - 1), 3);
    }
    // Copies the last picture row already widened, so this must follow the loop above.
    for (int r = height; r < paddedHeight; r++)
        memcpy(rgb + static_cast<size_t>(r) * rowOut, rgb + static_cast<size_t>(height - 1) * rowOut, rowOut);
}
