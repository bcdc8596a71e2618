#ifndef QUILLO_IMAGE_FILE_H
#define QUILLO_IMAGE_FILE_H

// One image file on its way to the disk, as every image writer (netpbm.h,
// png_file.h) writes it: made beside its name and put in place whole
// (replace_file.h), with the warnings and errno netpbm.h describes, and its
// bytes counted and hashed on the way when a digest is given.

#include <cstddef>
#include <string>

#include "file_digest.h"
#include "replace_file.h"

class ImageFile {
public:
    // `warning` keeps the warning for the caller to print (nullptr: standard
    // output); `digest`, when given, starts afresh and takes every byte.
    ImageFile(const char* filename, std::string* warning, FileDigest* digest);

    bool isOpen() const { return file.isOpen(); }
    // For a file that could not be made: "WARNING: Can't open output file
    // NAME", errno the reason; returns false.
    bool refuse();

    void write(const void* bytes, size_t size);
    // For bytes that could not be made: "WARNING: Can't write output file
    // NAME", errno `error`, and what stood there left as it was; false.
    bool abandon(int error);

    // Puts the file in place and returns true, or gives "WARNING: Can't
    // write output file NAME", leaves what stood there as it was and returns
    // false with errno the reason (0: no regular file stands there).
    bool commit();

private:
    FileReplacement file;
    const char* filename;
    std::string* warning;
    FileDigest* digest;
};

#endif
