#ifndef QUILLO_KEYFRAME_FILE_H
#define QUILLO_KEYFRAME_FILE_H

#include <cstdio>
#include <string>

#include "keyframe.h"
#include "keyframe_trailer.h"

// The keyframe file: the index of the last keyframe, then for each keyframe
// its ID, its time and its NUM_DOFS values, one number per line, each block
// followed by an empty line; then, where the animation needs it, the trailer
// with each keyframe's interpolation, the loop and the view
// (keyframe_trailer.h). A table of Smooth keyframes with the default
// settings is written without one, as files were before it existed.

// Far more than any keyframe file can hold even with generous white space (a
// full table as the save writes it takes under 40 KiB); a larger file is
// refused unread.
const long MAX_KEYFRAME_FILE_BYTES = 16L * 1024 * 1024;

struct SaveResult {
    enum Kind {
        Saved,
        SavedInPlace,    // the directory refused a new file, so the file was written over; not atomic
        NotFinite,       // `keyframe` holds a value that is not a finite number; nothing written
        NotRegularFile,  // a FIFO, device or socket is at `path` (or where its link leads)
        OpenFailed,      // no file could be made, or `path` is a directory or not writable (see `error`)
        WriteFailed,     // writing or putting the file in place failed (see `error`)
    };
    Kind kind;
    int error;     // OpenFailed, WriteFailed: the errno
    int keyframe;  // NotFinite: the slot
    int value;     // NotFinite: the DOF index, or KEYFRAME_TIME
    bool damaged;  // WriteFailed in place, and the old bytes could not all be put back
};

// Writes table[0] .. table[maxValid] to `path`, or nothing when a value is not
// finite (the file could not be loaded back). The file is replaced as
// replace_file.h describes, flushed to the disk, following a symbolic link to
// the file it leads to, written over in place only where the directory
// refuses a new file, and clearing temporaries a kill left for it.
SaveResult saveKeyframes(const char* path, const Keyframe* table, int maxValid,
                         const AnimationSettings& settings = AnimationSettings());

// The bytes saveKeyframes writes for table[0] .. table[maxValid] and
// `settings` when every value is finite.
std::string formatKeyframes(const Keyframe* table, int maxValid,
                            const AnimationSettings& settings = AnimationSettings());

struct LoadResult {
    enum Kind {
        Loaded,
        OpenFailed,      // could not be opened or read (see `error`)
        NotRegularFile,  // a directory, FIFO, device or socket; not read
        TooLarge,        // over MAX_KEYFRAME_FILE_BYTES; not read
        Invalid,
    };
    Kind kind;
    int line;   // for Invalid: the line of the offending token, counted from 1
    int error;  // for OpenFailed: the errno
};

// Reads `path` into table[0] .. table[N] and *maxValid = N, and what the
// trailer holds into *settings when given (the defaults, inFile false, for a
// file without one); without a trailer every keyframe read is Smooth.
// Numbers may be separated by any white space; whatever follows the last
// block is ignored unless it is a trailer. The whole file is checked before
// anything is stored: a file that is short, holds a token of the wrong kind
// (an ID must be an integer; NaN, infinities, numbers beyond a float and
// tokens over 64 characters are refused), a count outside 0 ..
// MAX_KEYFRAMES - 1, or a trailer that is not as keyframe_trailer.h says
// leaves the table, *maxValid and *settings exactly as they were. For a
// short file `line` is its last line (1 when empty). Opening never waits: a
// FIFO at `path` is refused, not read.
LoadResult loadKeyframes(const char* path, Keyframe* table, int* maxValid, AnimationSettings* settings = nullptr);

// loadKeyframes on a file already open for reading, from where it stands:
// the same reading and checks, but none of the file's kind or size.
LoadResult readKeyframes(FILE* file, Keyframe* table, int* maxValid, AnimationSettings* settings = nullptr);

// loadKeyframes on a stream whose size cannot be known before it is read,
// such as standard input: the stream is read up to its end, and one that
// runs past MAX_KEYFRAME_FILE_BYTES is refused as TooLarge as soon as it
// does, as a file of that size is, so that an endless one ends too.
LoadResult loadKeyframesFromStream(FILE* stream, Keyframe* table, int* maxValid, AnimationSettings* settings = nullptr);

#endif
