#ifndef QUILLO_FRAME_STREAM_H
#define QUILLO_FRAME_STREAM_H

// Frames that leave the process through a pipe rather than as files: raw PPMs
// one after another (a stream that image2pipe readers take), or bare RGB
// for an encoder. Pictures come as the graphics library reads them back:
// four bytes a pixel, the bottom row first.

#include <cstddef>

// RGB rows top first, `paddedWidth` x `paddedHeight` (at least the picture's
// size), the extra column and row repeating the picture's last ones.
void rgbTopRowFirst(const unsigned char* bgra, int width, int height, int paddedWidth, int paddedHeight,
                    unsigned char* rgb);

#endif
