#include "keyframe_file.h"
SaveResult saveKeyframes(const char*, const Keyframe*, int) { return SaveResult::OpenFailed; }
LoadResult loadKeyframes(const char*, Keyframe*, int*) { return {LoadResult::OpenFailed, 0}; }
