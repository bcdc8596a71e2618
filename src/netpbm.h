#ifndef QUILLO_NETPBM_H
#define QUILLO_NETPBM_H

#include <cstddef>

// Netpbm writers for images read back from the graphics library: rows arrive
// bottom row first and go into the file top row first. Grey buffers hold one
// byte per pixel, colour buffers four (red, green, blue, alpha; alpha is
// dropped). `raw` selects P5/P6, otherwise the plain forms P2/P3.
//
// Each returns true when the whole file was written and put in place, as
// replace_file.h describes: whatever file or symbolic link had its name is
// replaced (a link is never written through). A file that cannot be
// made gives "WARNING: Can't open output file %s" on standard output; one that
// fails later gives "WARNING: Can't write output file %s" and leaves an
// earlier file of that name as it was. After a failure errno holds the
// reason, or 0 when what stands at the name is no regular file, link or
// directory (a FIFO, a device, a socket), which is left alone.
bool writePGM(const char* filename, const unsigned char* buffer, int width, int height, bool raw);
bool writePPM(const char* filename, const unsigned char* buffer, int width, int height, bool raw);

// The pixels of a raw colour row: `pixels` four-byte pixels from `rgba` go
// to `rgb` as red, green, blue, exactly 3 * pixels bytes; alpha is dropped.
void rgbaToRgb(const unsigned char* rgba, size_t pixels, unsigned char* rgb);

#endif
