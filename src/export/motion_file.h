#ifndef QUILLO_MOTION_FILE_H
#define QUILLO_MOTION_FILE_H

// The animation's motion written to a file for other tools, a glTF (GLB)
// or a BVH, for the GUI's Export glTF and Export BVH and quillo-render's
// --gltf and --bvh alike. The file is put in place as every file of the
// program is (replace_file.h): whole or not at all, over a file the user may
// write, keeping its owner and mode, a symbolic link at its name replaced
// and never written through.

#include <string>

#include "animation_document.h"

enum class MotionFormat { Gltf, Bvh };

struct MotionExport {
    bool written = false;
    long long frames = 0;  // frames the file holds
    std::string error;     // why it was not written: "cannot write out/walk.glb: Permission denied"
};

// Frames first .. last (frame numbers of the whole animation, first <= last)
// into `path`.
MotionExport exportMotion(const AnimationDocument& animation, MotionFormat format, long long first, long long last,
                          const std::string& path);

#endif
