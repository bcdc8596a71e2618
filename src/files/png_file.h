#ifndef QUILLO_PNG_FILE_H
#define QUILLO_PNG_FILE_H

// PNG frame files, a few hundredth of a raw PPM's bytes for the same frame:
// at farm scale the shared storage, not the drawing, limits a render. The
// picture comes as netpbm.h's colour buffers do (four bytes a pixel, blue,
// green, red, unused, bottom row first) and goes out as 8-bit RGB with no
// alpha and no other chunk, so that it decodes to exactly the raw PPM's
// pixels.
//
// Encoded by libspng with zlib, at the settings that cost least time for
// frames of the scene (measured on 961-frame renders of the cube and the
// figure, 640x480 and 1920x1080, one core):
//   - no row filter: Sub, Up, Average and Paeth each took 1.5 to 2.7 times
//     as long for files at most 15 % smaller (Average's were larger), and
//     choosing per row 3.6 to 7.4 times as long;
//   - level 3: levels 1 to 3 took the same time, 3 the fewest bytes;
//   - memLevel 4, a hash table of 2048 entries rather than zlib's default of
//     32768, which the encoder slides every 32 KiB of input: 20 to 25 % less
//     time for files within 1 % of the size.
// libspng took 0.78 to 0.84 times libpng's time at these settings (1.26 ms
// against 1.52 for a 640x480 cube, 8.0 against 10.1 ms for a 1920x1080
// figure); the files are a 140th (cube) and an 80th to a 150th (figure) of
// the PPM's.
//
// The file is replaced as netpbm.h's writers replace theirs, with their
// warnings, errno and `pixelsRead`; `digest` as there. A picture without a
// row or a column (EINVAL), or an encoder's failure (ENOMEM), fails the file
// as a failed write does.

#include <functional>
#include <string>
#include <vector>

class FileDigest;

// The picture's PNG, appended to `out`; false when the encoder fails.
bool encodePNG(const unsigned char* bgra, int width, int height, std::vector<unsigned char>& out);

bool writePNG(const char* filename, const unsigned char* bgra, int width, int height, std::string* warning = nullptr,
              const std::function<void()>& pixelsRead = {}, FileDigest* digest = nullptr);

#endif
