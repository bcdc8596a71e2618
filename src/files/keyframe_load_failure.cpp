/*
 * Turns a load result into one line of text, adding the system's reason, the size limit or the
 * line number where the kind has one; Loaded gives an empty string.
 */
#include "keyframe_load_failure.h"

#include <cstring>

std::string keyframeLoadFailure(const std::string& path, const LoadResult& result) {
    switch (result.kind) {
    case LoadResult::Loaded: break;
    case LoadResult::OpenFailed: return "Failed to open file " + path + ": " + strerror(result.error);
    case LoadResult::NotRegularFile: return "Failed to open file " + path + ": not a regular file";
    case LoadResult::TooLarge:
        // 16 * 1024 * 1024 bytes comes out as "over 16 MiB".
        return "Failed to open file " + path + ": over " + std::to_string(MAX_KEYFRAME_FILE_BYTES / (1024 * 1024)) +
               " MiB, too large for a keyframe file";
    case LoadResult::Invalid: return "Invalid keyframe file " + path + " at line " + std::to_string(result.line);
    }
    return "";
}
