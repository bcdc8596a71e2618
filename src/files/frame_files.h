#ifndef QUILLO_FRAME_FILES_H
#define QUILLO_FRAME_FILES_H

// The frames of an animation: how many there are and when each falls, the
// names of their files, and the ones an earlier, longer render left behind:
// a video tool joins every numbered file it finds onto the new frames, so
// the user must hear of them.

#include <string>

// What a render writes its colour frames as: raw PPM, or PNG (png_file.h),
// whose decoded pixels are the PPM's. The names differ only in the extension.
enum class FrameFormat { Ppm, Png };

// "ppm" or "png": the extension of its files, and quillo-render's --format.
const char* frameFormatName(FrameFormat format);

// Frames per second of animation time, and its inverse in single precision
// (1/24 is 0.041666668f): frame k shows the pose at frameTime(k).
inline constexpr float DUMP_FRAME_PER_SEC = 24.0f;
inline constexpr float DUMP_SEC_PER_FRAME = 1.0f / DUMP_FRAME_PER_SEC;

// Frames from time 0 to the last keyframe's time T inclusive: 24 T in single
// precision, truncated toward zero, plus one. Times beyond what an int can
// count (only a keyframe file can hold them) are held at the int range, and
// a time that is no number counts no frame.
int frameCount(float lastKeyframeTime);

// The most frames one render writes: 24 hours at 24 a second. A keyframe
// file of a kilobyte can put its last keyframe at 1e9 s, two billion frames
// that would fill any disk; a longer animation is rendered in parts
// (quillo-render's --frames and --chunk).
inline constexpr int MAX_RENDER_FRAMES = 24 * 60 * 60 * 24;

inline float frameTime(int frame) { return DUMP_SEC_PER_FRAME * (float)frame; }

// The file name of one frame, "frame%03d.ppm" (or .png): frame 7 is
// frame007.ppm, frame 1234 frame1234.ppm.
std::string frameFileName(int frame, FrameFormat format = FrameFormat::Ppm);

// The frame number a render in `format` would write under `name`, or -1 for
// any other name (frame7.ppm and frame0007.ppm are no render's, nor is
// frame007.png one of a PPM render's).
int frameNumberOfFile(const std::string& name, FrameFormat format = FrameFormat::Ppm);

// The name of the lowest-numbered frame file of `format` in `directory` whose
// number is at least `first`, or "" when there is none or the directory
// can't be read. A video tool reads one extension, so only those count.
std::string firstFrameFileFrom(const std::string& directory, int first, FrameFormat format = FrameFormat::Ppm);

// Removes the temporaries that a killed render left in `directory` for the
// frames first .. last in `format`, and nothing else; see
// removeStaleTemporaries.
void removeStaleFrameTemporaries(const std::string& directory, int first, int last,
                                 FrameFormat format = FrameFormat::Ppm);

#endif
