#ifndef QUILLO_FRAME_FILES_H
#define QUILLO_FRAME_FILES_H

// The names of the frame files a render writes, and the ones an earlier,
// longer render left behind: a video tool joins every numbered file it finds
// onto the new frames, so the user must hear of them.

#include <string>

// "frame%03d.ppm": frame 7 is frame007.ppm, frame 1234 frame1234.ppm.
extern const char FRAME_FILE_NAME[];

// The frame number a render would write under `name`, or -1 for any other
// name (frame7.ppm and frame0007.ppm are no render's).
int frameNumberOfFile(const std::string& name);

// The name of the lowest-numbered frame file in `directory` whose number is
// at least `first`, or "" when there is none or the directory can't be read.
std::string firstFrameFileFrom(const std::string& directory, int first);

#endif
