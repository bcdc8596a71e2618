#include "replace_file.h"

#include "termination.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>

namespace {

// As many links in a row as the kernel itself follows before it gives up.
const int MAX_LINK_HOPS = 40;

bool readLink(const std::string& path, std::string* target, int* error) {
    std::string text(PATH_MAX, '\0');
    for (;;) {
        const ssize_t n = readlink(path.c_str(), &text[0], text.size());
        if (n < 0) {
            *error = errno;
            return false;
        }
        if (static_cast<size_t>(n) < text.size()) {
            text.resize(n);
            *target = text;
            return true;
        }
        text.resize(text.size() * 2);
    }
}

// The file that the chain of symbolic links starting at `path` leads to: the
// first name on it that is not a link, whether or not it exists.
bool resolveLinks(const std::string& path, std::string* resolved, int* error) {
    std::string current = path;
    for (int hops = 0; hops <= MAX_LINK_HOPS; hops++) {
        struct stat st;
        if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            *resolved = current;
            return true;
        }
        std::string target;
        if (!readLink(current, &target, error)) return false;
        // A relative target is relative to the directory holding the link.
        current = !target.empty() && target[0] == '/' ? target : directoryOf(current) + "/" + target;
    }
    *error = ELOOP;
    return false;
}

const size_t TEMPORARY_LETTERS = 6;
const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// A fresh temporary name for `path`, in its directory. Each thread draws its
// own letters, so that writers on several threads need no lock.
std::string freshName(const std::string& path) {
    thread_local unsigned long long state = 0;
    if (state == 0) {
        timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        state = static_cast<unsigned long long>(now.tv_sec) * 1000000007ULL ^
                static_cast<unsigned long long>(now.tv_nsec) ^ static_cast<unsigned long long>(getpid()) << 32 ^
                reinterpret_cast<uintptr_t>(&state) ^ 1;
    }
    std::string name = temporaryPrefix(path);
    for (size_t i = 0; i < TEMPORARY_LETTERS; i++) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        name += LETTERS[state % (sizeof LETTERS - 1)];
    }
    return name;
}

// Tries fresh names until one is free. A name that appeared meanwhile is
// another's; a hundred taken in a row means something else is wrong.
template <typename MakeAt>
bool atFreshName(const std::string& path, std::string* name, MakeAt makeAt) {
    for (int attempt = 0; attempt < 100; attempt++) {
        *name = freshName(path);
        if (makeAt(name->c_str())) return true;
        if (errno != EEXIST) break;
    }
    const int error = errno;
    name->clear();
    errno = error;
    return false;
}

// An unnamed file is given a name through its /proc/self/fd entry, which
// needs no privilege (linkat's AT_EMPTY_PATH does).
bool canNameUnnamedFiles() {
    static const bool available = access("/proc/self/fd", X_OK) == 0;
    return available;
}

// Writes all of `bytes` at `offset`, or at the file's own position when it
// is negative, through short writes and interruptions.
bool writeAllAt(int fd, const char* bytes, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = offset < 0 ? ::write(fd, bytes, size) : pwrite(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        bytes += n;
        size -= static_cast<size_t>(n);
        if (offset >= 0) offset += n;
    }
    return true;
}

bool readAllAt(int fd, char* bytes, size_t size, off_t offset) {
    while (size > 0) {
        const ssize_t n = pread(fd, bytes, size, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;  // the file shrank under us
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
    return true;
}

// After a rename, so that the directory entry reaches the disk too. The
// file is in place by then; a failure here cannot be undone, so it is not
// reported.
void syncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)fsync(fd);
    close(fd);
}

}  // namespace

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string replaceFailure(const std::string& path, const ReplaceResult& result) {
    if (result.kind == ReplaceResult::NotRegularFile) return "cannot write " + path + ": not a regular file";
    return "cannot write " + path + ": " + strerror(result.error);
}

const char TEMPORARY_MARK[] = ".quillo-";

std::string temporaryPrefix(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return directory + "." + baseNameOf(path) + TEMPORARY_MARK;
}

bool writeAll(int fd, const void* bytes, size_t size) {
    return writeAllAt(fd, static_cast<const char*>(bytes), size, -1);
}

ReplaceResult mayReplace(const std::string& path, ReplacedFile* replaced) {
    *replaced = ReplacedFile();
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return {ReplaceResult::Replaced, 0, false};
        return {ReplaceResult::CreateFailed, errno, false};
    }
    replaced->existed = true;
    if (S_ISDIR(st.st_mode)) return {ReplaceResult::CreateFailed, EISDIR, false};
    if (S_ISLNK(st.st_mode)) return {ReplaceResult::Replaced, 0, false};
    if (!S_ISREG(st.st_mode)) return {ReplaceResult::NotRegularFile, 0, false};
    // Replacing a file one may not write would get round its permissions.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return {ReplaceResult::CreateFailed, errno, false};
    replaced->regular = true;
    replaced->owner = st.st_uid;
    replaced->group = st.st_gid;
    replaced->mode = st.st_mode & 07777;
    return {ReplaceResult::Replaced, 0, false};
}

void keepOwnerAndMode(int fd, const ReplacedFile& replaced) {
    if (!replaced.regular) return;
    // Only a privileged process may give a file away; an owner may still
    // keep a group it belongs to. Where neither is allowed the file becomes
    // the writer's, as any new file would.
    if (fchown(fd, replaced.owner, replaced.group) != 0) (void)fchown(fd, static_cast<uid_t>(-1), replaced.group);
    // After fchown, which clears the set-user-ID and set-group-ID bits. Some
    // file systems refuse permission changes; the contents matter more.
    (void)fchmod(fd, replaced.mode);
}

FileReplacement::FileReplacement(const char* path, const ReplaceOptions& options) : options(options) { open(path); }

FileReplacement::~FileReplacement() {
    if (!finished) abandon();
}

void FileReplacement::open(const char* path) {
    int error = 0;
    if (!options.followLinks) {
        destination = path;
    } else if (!resolveLinks(path, &destination, &error)) {
        fail(ReplaceResult::CreateFailed, error);
        return;
    }
    directory = directoryOf(destination);
    if (options.removeStaleTemporaries) {
        const std::string name = baseNameOf(destination);
        removeStaleTemporaries(directory, [&name](const std::string& of) { return of == name; });
    }

    const ReplaceResult may = mayReplace(destination, &replaced);
    if (may.kind != ReplaceResult::Replaced) {
        fail(may.kind, may.error);
        return;
    }

    // Created with the bits fopen asks for, so that the umask applies.
    const mode_t creationMode = 0666;
    int createError = 0;
    if (options.unnamedTemporary && canNameUnnamedFiles()) {
        fd = ::open(directory.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, creationMode);
        if (fd >= 0) {
            way = Way::Unnamed;
        } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            // EOPNOTSUPP: the file system has no unnamed files; EISDIR,
            // EINVAL: the kernel does not know O_TMPFILE. Anything else is
            // what a named file would meet too.
            createError = errno;
        }
    }
    if (fd < 0 && createError == 0) {
        const bool made = atFreshName(destination, &temporary, [&](const char* name) {
            fd = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, creationMode);
            return fd >= 0;
        });
        if (made)
            way = Way::Named;
        else
            createError = errno;
    }
    if (fd < 0) {
        const bool directoryRefuses = createError == EACCES || createError == EPERM;
        if (directoryRefuses && options.inPlaceWhenDirectoryRefuses && replaced.regular && openInPlace()) return;
        fail(ReplaceResult::CreateFailed, createError);
        return;
    }
    keepOwnerAndMode(fd, replaced);
}

bool FileReplacement::openInPlace() {
    // The regular file seen a moment ago may have been swapped for a FIFO:
    // opening must not wait for a writer, nor follow a new link.
    const int file = ::open(destination.c_str(), O_RDWR | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0) return false;
    struct stat st;
    if (fstat(file, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(file);
        return false;
    }
    fd = file;
    way = Way::InPlace;
    oldSize = st.st_size;
    return true;
}

bool FileReplacement::write(const void* bytes, size_t size) {
    // result.kind stays Replaced for as long as nothing has failed.
    if (fd < 0 || result.kind != ReplaceResult::Replaced) return false;
    const char* data = static_cast<const char*>(bytes);
    if (way == Way::InPlace) return writeInPlace(data, size);
    if (writeAll(fd, data, size)) return true;
    fail(ReplaceResult::WriteFailed, errno);
    return false;
}

bool FileReplacement::writeInPlace(const char* bytes, size_t size) {
    if (position < oldSize) {
        const size_t kept = std::min(size, static_cast<size_t>(oldSize - position));
        const size_t start = overwritten.size();
        overwritten.resize(start + kept);
        if (!readAllAt(fd, &overwritten[start], kept, position)) {
            overwritten.resize(start);
            fail(ReplaceResult::WriteFailed, errno);
            return false;
        }
    }
    if (!writeAllAt(fd, bytes, size, position)) {
        fail(ReplaceResult::WriteFailed, errno);
        return false;
    }
    position += static_cast<off_t>(size);
    return true;
}

ReplaceResult FileReplacement::commit() {
    if (finished) return result;
    if (fd >= 0 && result.kind == ReplaceResult::Replaced) putInPlace();
    abandon();
    return result;
}

void FileReplacement::putInPlace() {
    if (way == Way::InPlace) {
        if (ftruncate(fd, position) != 0) return fail(ReplaceResult::WriteFailed, errno);
        if (options.durable && fsync(fd) != 0) return fail(ReplaceResult::WriteFailed, errno);
        result.kind = ReplaceResult::ReplacedInPlace;
        close(fd);
        fd = -1;
        return;
    }

    if (options.durable && fsync(fd) != 0) return fail(ReplaceResult::WriteFailed, errno);
    if (way == Way::Named) {
        const int closed = close(fd);
        fd = -1;
        if (closed != 0) return fail(ReplaceResult::WriteFailed, errno);
        if (rename(temporary.c_str(), destination.c_str()) != 0) return fail(ReplaceResult::WriteFailed, errno);
        temporary.clear();
    } else {
        if (!nameUnnamed()) return fail(ReplaceResult::WriteFailed, errno);
        // The file systems that have unnamed files report write errors on
        // write() and fsync(), never on close().
        close(fd);
        fd = -1;
    }
    if (options.durable) syncDirectory(directory);
}

// Gives the unnamed file its name: the destination itself when nothing is
// there (one step, and never a temporary name), else a fresh name that is
// then renamed over the destination.
bool FileReplacement::nameUnnamed() {
    char self[32];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (!replaced.existed) {
        if (linkat(AT_FDCWD, self, AT_FDCWD, destination.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) return false;
        // Something appeared there meanwhile: replace it like any other file.
    }
    const bool linked = atFreshName(destination, &temporary, [&](const char* name) {
        return linkat(AT_FDCWD, self, AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0;
    });
    if (!linked) return false;
    if (rename(temporary.c_str(), destination.c_str()) != 0) return false;  // abandon() removes the temporary
    temporary.clear();
    return true;
}

void FileReplacement::fail(ReplaceResult::Kind kind, int error) { result = {kind, error, false}; }

// Whatever commit() did not put in place goes: an unnamed file vanishes with
// its descriptor, a named one is removed, a file written in place gets its
// old bytes back.
void FileReplacement::abandon() {
    finished = true;
    if (fd >= 0 && way == Way::InPlace) {
        const bool restored = writeAllAt(fd, overwritten.data(), overwritten.size(), 0) &&
                              ftruncate(fd, oldSize) == 0 && (!options.durable || fsync(fd) == 0);
        result.damaged = !restored;
    }
    if (fd >= 0) close(fd);
    fd = -1;
    if (!temporary.empty()) unlink(temporary.c_str());
    temporary.clear();
}

std::string replacedFileOfTemporary(const std::string& name, const std::string& suffix) {
    const size_t markLength = sizeof TEMPORARY_MARK - 1;
    if (name.size() < 2 + markLength + TEMPORARY_LETTERS + suffix.size() || name[0] != '.') return "";
    const size_t letters = name.size() - suffix.size() - TEMPORARY_LETTERS;
    if (name.compare(letters + TEMPORARY_LETTERS, suffix.size(), suffix) != 0) return "";
    const size_t mark = letters - markLength;
    if (name.compare(mark, markLength, TEMPORARY_MARK) != 0) return "";
    if (name.substr(letters, TEMPORARY_LETTERS).find_first_not_of(LETTERS) != std::string::npos) return "";
    return name.substr(1, mark - 1);
}

int removeStaleTemporaries(const std::string& directory, const std::function<bool(const std::string&)>& isFor,
                           const std::string& suffix) {
    DIR* dir = opendir(directory.c_str());
    if (!dir) return 0;
    int removed = 0;
    while (const dirent* entry = readdir(dir)) {
        const std::string of = replacedFileOfTemporary(entry->d_name, suffix);
        if (of.empty() || !isFor(of)) continue;
        // Only a regular file of that name is a temporary left by a kill.
        struct stat st;
        if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlinkat(dirfd(dir), entry->d_name, 0) == 0) removed++;
    }
    closedir(dir);
    return removed;
}

ReplaceResult replaceFileContents(const char* path, const void* bytes, size_t size, const ReplaceOptions& options) {
    FileReplacement file(path, options);
    file.write(bytes, size);
    return file.commit();
}
