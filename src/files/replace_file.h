#ifndef QUILLO_REPLACE_FILE_H
#define QUILLO_REPLACE_FILE_H

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <string>

#include "termination.h"

// A file written beside its destination and put in place only once it is
// complete: readers of the path see the old file or the new one whole, never
// a part, and a failure or a kill leaves the old file as it was. This is the
// one place that contract is kept, for the keyframe file and the frames alike.
//
// The new file is unnamed until it is put in place (O_TMPFILE) wherever the
// system offers that. A temporary name is needed only to replace an existing
// file (the link to the name, then the rename over it), and elsewhere while
// the whole file is written: ".<name>.quillo-XXXXXX" beside <name>, hidden
// and plainly this program's. SIGTERM, SIGINT and SIGHUP are held back on the
// writing thread until the replacement is over, so only a SIGKILL or a crash
// can leave a temporary behind; removeStaleTemporaries clears such leftovers.
//
// A replaced regular file keeps its permission bits, and its owner and group
// where the system permits; a new file gets the bits creating it with fopen
// would give. A directory, FIFO, device or socket at the path is left alone.

struct ReplaceOptions {
    // At a symbolic link: true puts the new file in place of the file the
    // link leads to (creating it if missing) and keeps the link; false
    // replaces the link itself, so that nothing is ever written through it.
    bool followLinks = false;
    // Flushes the new file to the disk before it takes the old one's place
    // and the directory afterwards, so that after a crash the path holds one
    // of the two whole. Costs a disk flush or two per file.
    bool durable = false;
    // Where the directory does not let a new file be made but the file itself
    // may be written, writes over the file in place instead. That is not
    // atomic: a reader or a crash meanwhile sees a mixture. A failed write
    // puts the old bytes back.
    bool inPlaceWhenDirectoryRefuses = false;
    // false: a named temporary file even where an unnamed one can be had, the
    // way taken on systems without O_TMPFILE.
    bool unnamedTemporary = true;
    // Removes the temporaries a kill left beside the destination for it
    // before the new file is made (a directory read: for a file saved now
    // and then, not for each frame).
    bool removeStaleTemporaries = false;
};

struct ReplaceResult {
    enum Kind {
        Replaced,
        ReplacedInPlace,  // written over the file itself (inPlaceWhenDirectoryRefuses)
        NotRegularFile,   // a FIFO, device or socket is at the path; nothing changed
        CreateFailed,     // the new file could not be made (see `error`); nothing changed
        WriteFailed,      // writing, flushing or putting it in place failed (see `error`); nothing changed
    };
    Kind kind;
    int error;     // the errno of CreateFailed and WriteFailed, else 0
    bool damaged;  // WriteFailed in place, and the old bytes could not all be put back
};

// What stood at a path when a new file was to take its place.
struct ReplacedFile {
    bool existed = false;
    // A regular file, and what the new one keeps of it.
    bool regular = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

// The rules above for what stands at `path` itself (a symbolic link is
// replaced, never followed): Replaced when a new file may take its place,
// with `replaced` saying what stands there; CreateFailed with EISDIR for a
// directory, or with the reason this process may not write a regular file
// there; NotRegularFile for a FIFO, device or socket. FileReplacement's
// first step, and the whole of the rules for a writer whose new file
// another program fills (ffmpeg a video) and which puts it in place itself.
ReplaceResult mayReplace(const std::string& path, ReplacedFile* replaced);

// Gives the new file `fd` what it keeps of the regular file it replaces:
// its owner and group where the system permits, and its permission bits.
void keepOwnerAndMode(int fd, const ReplacedFile& replaced);

// One replacement under way: made by the constructor, filled by write(),
// put in place by commit(). Abandoned without commit() it leaves no trace.
class FileReplacement {
public:
    FileReplacement(const char* path, const ReplaceOptions& options);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Whether the new file was made; when not, commit() says why.
    bool isOpen() const { return fd >= 0; }

    // Appends bytes to the new file. After the first failure nothing more is
    // written and commit() reports it.
    bool write(const void* bytes, size_t size);

    // Puts the file in place, or reports the first failure and abandons it.
    ReplaceResult commit();

private:
    enum class Way { Unnamed, Named, InPlace };

    // First, so that it outlives every step below.
    TerminationHeldBack held;

    void open(const char* path);
    bool openInPlace();
    bool writeInPlace(const char* bytes, size_t size);
    void putInPlace();
    bool nameUnnamed();
    void fail(ReplaceResult::Kind kind, int error);
    void abandon();

    ReplaceOptions options;
    std::string destination;  // the path, or with followLinks the file it leads to
    std::string directory;    // the destination's directory
    Way way = Way::Named;
    int fd = -1;
    std::string temporary;  // Named: the temporary file's name

    // What stood at the destination when the replacement began.
    ReplacedFile replaced;

    // InPlace: where the next bytes go, the old size, and the old bytes that
    // the new ones have overwritten so far, to put back after a failure.
    off_t position = 0;
    off_t oldSize = 0;
    std::string overwritten;

    ReplaceResult result = {ReplaceResult::Replaced, 0, false};
    bool finished = false;
};

// The directory holding `path` ("." for a bare name, "/" at the root) and
// the name within it.
std::string directoryOf(const std::string& path);
std::string baseNameOf(const std::string& path);

// "cannot write PATH: REASON" for a replacement, or a check for one
// (mayReplace), that did not put a file in place.
std::string replaceFailure(const std::string& path, const ReplaceResult& result);

// What marks a temporary as this program's: ".NAME.quillo-XXXXXX" beside NAME.
extern const char TEMPORARY_MARK[];
// How every temporary name for `path` begins: its directory, then
// ".NAME.quillo-".
std::string temporaryPrefix(const std::string& path);

// Writes all `size` bytes to `fd` at its position, through short writes
// and interruptions; false with errno set when the other end is gone or the
// write fails.
bool writeAll(int fd, const void* bytes, size_t size);

// The file a temporary of this program's stands for ("frame007.ppm" for
// ".frame007.ppm.quillo-Ab3dE9"), or "" for any other name. A temporary
// that another program fills may need `suffix` after the letters (ffmpeg
// picks a video's container from its extension: ".out.mp4.quillo-Ab3dE9.mp4"
// stands for "out.mp4" with the suffix ".mp4"); only names that end in it
// then count.
std::string replacedFileOfTemporary(const std::string& name, const std::string& suffix = "");

// Removes the temporaries of this program's in `directory` (with `suffix`,
// as above) that stand for a file `isFor` accepts, and that are regular
// files; nothing else is ever removed. Returns how many went. A temporary is
// left only by a kill or a crash, but one of another process writing the
// same file right now would go too (its write then fails, and says so):
// callers limit `isFor` to the files they write themselves.
int removeStaleTemporaries(const std::string& directory, const std::function<bool(const std::string&)>& isFor,
                           const std::string& suffix = "");

// The whole replacement at once: `path` gets exactly `size` bytes from `bytes`.
ReplaceResult replaceFileContents(const char* path, const void* bytes, size_t size, const ReplaceOptions& options);

#endif
