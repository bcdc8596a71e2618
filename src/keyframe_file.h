#ifndef QUILLO_KEYFRAME_FILE_H
#define QUILLO_KEYFRAME_FILE_H

#include "keyframe.h"

// The keyframe file: the index of the last keyframe, then for each keyframe
// its ID, its time and its NUM_DOFS values, one number per line, each block
// followed by an empty line.

enum class SaveResult {
    Saved,
    OpenFailed,   // `path` is not writable or is a directory, or its temporary sibling could not be made
    WriteFailed,  // a write or the close failed; the previous file is untouched
};

// Writes table[0] .. table[maxValid] to `path`. The bytes go to a temporary
// file beside `path` that is renamed over it only once everything was written,
// so a failed save never destroys the previous file.
SaveResult saveKeyframes(const char* path, const Keyframe* table, int maxValid);

struct LoadResult {
    enum Kind { Loaded, OpenFailed /* or could not be read */, Invalid };
    Kind kind;
    int line;  // for Invalid: the line of the offending token, counted from 1
};

// Reads `path` into table[0] .. table[N] and *maxValid = N. Numbers may be
// separated by any white space; whatever follows the last block is ignored.
// The whole file is checked before anything is stored: a file that is short,
// holds a token of the wrong kind (an ID must be an integer; NaN, infinities,
// numbers beyond a float and tokens over 64 characters are refused), or a
// count outside 0 .. MAX_KEYFRAMES - 1 leaves the table and *maxValid exactly
// as they were. For a short file `line` is its last line (1 when empty).
LoadResult loadKeyframes(const char* path, Keyframe* table, int* maxValid);

#endif
