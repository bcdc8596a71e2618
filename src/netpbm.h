#ifndef QUILLO_NETPBM_H
#define QUILLO_NETPBM_H

// Netpbm writers for images read back from the graphics library: rows arrive
// bottom row first and go into the file top row first. Grey buffers hold one
// byte per pixel, colour buffers four (red, green, blue, alpha; alpha is
// dropped). `raw` selects P5/P6, otherwise the plain forms P2/P3.
//
// Each returns true when the whole file was written and put in place. The
// file appears complete or not at all, replacing whatever file or symbolic
// link had its name (a link is never written through). A file that cannot be
// made gives "WARNING: Can't open output file %s" on standard output; one that
// fails later gives "WARNING: Can't write output file %s" and leaves an
// earlier file of that name as it was.
bool writePGM(const char* filename, const unsigned char* buffer, int width, int height, bool raw);
bool writePPM(const char* filename, const unsigned char* buffer, int width, int height, bool raw);

#endif
