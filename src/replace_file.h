#ifndef QUILLO_REPLACE_FILE_H
#define QUILLO_REPLACE_FILE_H

#include <cstddef>

enum class ReplaceResult {
    Replaced,
    CreateFailed,  // `path` is not writable, is a directory, or no file can be made beside it
    WriteFailed,   // writing, closing or renaming failed; nothing was changed
};

// Gives `path` exactly `size` bytes from `bytes`. They are written to a new
// file in the same directory, which takes the place of `path` only once it was
// written and closed, so a failure leaves an earlier file as it was and no
// partial file behind. A replaced file keeps its permission bits; a new one
// gets those that creating it with fopen would give.
ReplaceResult replaceFileContents(const char* path, const void* bytes, size_t size);

#endif
