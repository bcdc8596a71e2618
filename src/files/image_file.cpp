#include "image_file.h"

#include <limits.h>

#include <cerrno>
#include <cstdio>

namespace {

// The file replacement's defaults (see replace_file.h), with no flush to the
// disk per image: a render writes hundreds.
const ReplaceOptions IMAGE_FILE{};

// Prints the warning, or keeps it in `kept` for the caller to print.
void warn(const char* format, const char* filename, std::string* kept) {
    char line[PATH_MAX + 64];
    snprintf(line, sizeof line, format, filename);
    if (kept) {
        *kept = line;
        return;
    }
    fputs(line, stdout);
    fflush(stdout);
}

}  // namespace

ImageFile::ImageFile(const char* filename, std::string* warning, FileDigest* digest)
    : file(filename, IMAGE_FILE), filename(filename), warning(warning), digest(digest) {
    if (digest) digest->reset();
}

bool ImageFile::refuse() {
    const int reason = file.commit().error;
    warn("WARNING: Can't open output file %s\n", filename, warning);
    errno = reason;
    return false;
}

void ImageFile::write(const void* bytes, size_t size) {
    if (digest) digest->add(bytes, size);
    file.write(bytes, size);
}

bool ImageFile::abandon(int error) {
    // The replacement, never committed, leaves no trace when it goes.
    warn("WARNING: Can't write output file %s\n", filename, warning);
    errno = error;
    return false;
}

bool ImageFile::commit() {
    const ReplaceResult result = file.commit();
    if (result.kind == ReplaceResult::Replaced) return true;
    warn("WARNING: Can't write output file %s\n", filename, warning);
    errno = result.error;
    return false;
}
