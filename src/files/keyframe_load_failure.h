#ifndef QUILLO_KEYFRAME_LOAD_FAILURE_H
#define QUILLO_KEYFRAME_LOAD_FAILURE_H

// Why a keyframe file did not load, in the words the GUI's status line uses
// after "Status: ", so that the GUI and quillo-render give the same reason:
// "Failed to open file walk.txt: No such file or directory", "Invalid
// keyframe file walk.txt at line 27".

#include <string>

#include "keyframe_file.h"

// `result` is a failure (anything but LoadResult::Loaded).
std::string keyframeLoadFailure(const std::string& path, const LoadResult& result);

#endif
