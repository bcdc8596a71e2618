#include "replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

mode_t currentUmask() {
    // The only portable way to read the mask is to set it; the program runs
    // on one thread, so putting it straight back is safe.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

ReplaceResult failAndRemove(const char* temporary) {
    unlink(temporary);
    return ReplaceResult::WriteFailed;
}

}  // namespace

ReplaceResult replaceFileContents(const char* path, const void* bytes, size_t size) {
    struct stat existing;
    const bool exists = stat(path, &existing) == 0;
    if (exists && (S_ISDIR(existing.st_mode) || access(path, W_OK) != 0)) return ReplaceResult::CreateFailed;
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());

    std::string temporary = std::string(path) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0) return ReplaceResult::CreateFailed;

    // Some file systems refuse permission changes; the contents matter more.
    (void)fchmod(fd, mode);

    FILE* file = fdopen(fd, "wb");
    if (!file) {
        close(fd);
        return failAndRemove(temporary.c_str());
    }
    const bool written = size == 0 || fwrite(bytes, 1, size, file) == size;
    const bool closed = fclose(file) == 0;
    if (!written || !closed) return failAndRemove(temporary.c_str());
    if (rename(temporary.c_str(), path) != 0) return failAndRemove(temporary.c_str());
    return ReplaceResult::Replaced;
}
