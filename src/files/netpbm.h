#ifndef QUILLO_NETPBM_H
#define QUILLO_NETPBM_H

#include <cstddef>
#include <functional>
#include <string>

class FileDigest;

// Netpbm writers for images read back from the graphics library: rows arrive
// bottom row first and go into the file top row first. Grey buffers hold one
// byte per pixel, colour buffers four: blue, green, red and one the file
// leaves out, as glReadPixels gives them with GL_BGRA and GL_UNSIGNED_BYTE
// (the order the software renderer keeps its pixels in, so the read-back
// is a copy). `raw` selects P5/P6, otherwise the plain forms P2/P3.
//
// Each returns true when the whole file was written and put in place, as
// replace_file.h describes: whatever file or symbolic link had its name is
// replaced (a link is never written through). A file that cannot be
// made gives "WARNING: Can't open output file %s" on standard output; one that
// fails later gives "WARNING: Can't write output file %s" and leaves an
// earlier file of that name as it was; with `warning` given, the line goes
// there instead, for the caller to print. After a failure errno holds the
// reason, or 0 when what stands at the name is no regular file, link or
// directory (a FIFO, a device, a socket), which is left alone.
//
// `pixelsRead`, when given, is called once no more of `buffer` is needed:
// after the last row is in the file's blocks and before the last block is
// written, so that the buffer can take the next picture meanwhile.
// `digest`, when given, takes the size and SHA-256 of the bytes written
// (file_digest.h).
bool writePGM(const char* filename, const unsigned char* buffer, int width, int height, bool raw,
              std::string* warning = nullptr, const std::function<void()>& pixelsRead = {},
              FileDigest* digest = nullptr);
bool writePPM(const char* filename, const unsigned char* buffer, int width, int height, bool raw,
              std::string* warning = nullptr, const std::function<void()>& pixelsRead = {},
              FileDigest* digest = nullptr);

// The writers gather the file's bytes, the header and then whole rows, into
// blocks of at most this many bytes (a row longer than that alone), and hand
// each block to one write() call.
extern const size_t NETPBM_BLOCK_BYTES;

// The header writePPM gives a raw colour image of that size, so that a stream
// of frames can be the frame files one after another, byte for byte.
std::string rawPpmHeader(int width, int height);

// The pixels of a raw colour row: `pixels` four-byte pixels from `bgra`
// (blue, green, red, unused) go to `rgb` as red, green, blue, exactly
// 3 * pixels bytes.
void bgraToRgb(const unsigned char* bgra, size_t pixels, unsigned char* rgb);

#endif
