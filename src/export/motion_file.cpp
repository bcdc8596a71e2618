#include "motion_file.h"

#include "bvh_export.h"
#include "gltf_export.h"
#include "motion_clip.h"
#include "replace_file.h"

namespace {

// A file made once in a while, and worth a flush to the disk before it
// takes the old one's place; any temporary a kill left for it goes first.
ReplaceOptions motionFileReplacement() {
    ReplaceOptions options;
    options.durable = true;
    options.removeStaleTemporaries = true;
    return options;
}

}  // namespace

MotionExport exportMotion(const AnimationDocument& animation, MotionFormat format, long long first, long long last,
                          const std::string& path) {
    MotionExport exported;
    const MotionClip clip{animation, first, last};
    const std::string bytes = format == MotionFormat::Gltf ? figureGltf(clip) : figureBvh(clip);
    const ReplaceResult result = replaceFileContents(path.c_str(), bytes.data(), bytes.size(), motionFileReplacement());
    if (result.kind != ReplaceResult::Replaced) {
        exported.error = replaceFailure(path, result);
        return exported;
    }
    exported.written = true;
    exported.frames = clip.frames();
    return exported;
}
