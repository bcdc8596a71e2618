#ifndef QUILLO_KEYFRAME_TRAILER_H
#define QUILLO_KEYFRAME_TRAILER_H

// The keyframe file's trailer: what the keyframe blocks cannot hold, after
// the last of them, where a reader of the blocks alone stops, so that it
// still reads the same poses. A file is given one only when something
// differs from what a file without it means (every keyframe Smooth, no loop,
// the start view):
//
//   interpolation             the trailer's first line, the word alone on it
//   loop 1                    or 0
//   smooth                    one mode word per keyframe, 0 .. N
//   linear                    (interpolation_mode.h)
//   style solid               the view's settings, each only when it is not
//   figure 1                  at its start value, in any order
//   camera X Y Z YAW TILT     the camera's numbers as held, to the last bit
//
// Words and numbers may be separated by any white space, as the blocks'
// numbers are. The trailer runs to the end of the file.

#include <cerrno>
#include <string>

#include "keyframe.h"
#include "token_stream.h"
#include "view_settings.h"

// What a keyframe file holds besides each keyframe's pose and mode.
struct AnimationSettings {
    bool loop = false;
    ViewSettings view;  // its picture: the style, the figure and the camera; onion skin is never kept
    // On loading: the file had a trailer, so all of these are the file's
    // own, even those it leaves at their start values.
    bool inFile = false;
};

// The trailer's first word.
inline constexpr char TRAILER_FIRST_WORD[] = "interpolation";

// Whether table[0] .. table[maxValid] with `settings` needs a trailer.
bool needsTrailer(const Keyframe* table, int maxValid, const AnimationSettings& settings);
// Appends the trailer's lines to `text`.
void appendTrailer(std::string& text, const Keyframe* table, int maxValid, const AnimationSettings& settings);

struct TrailerRead {
    enum Kind { Read, Invalid, ReadError };
    Kind kind;
    int line;   // Invalid: the line of the offending word, or the last line when the file ends early
    int error;  // ReadError: the errno
};

// Reads the trailer after its first line from `tokens`, which has just
// given `status` for the word that follows that line. On success the modes
// go into blocks[0 .. count - 1] and the rest into *settings (when given);
// otherwise nothing is stored.
TrailerRead readTrailer(TokenStream& tokens, TokenStream::Status status, KeyframeValues* blocks, int count,
                        AnimationSettings* settings);

#endif
