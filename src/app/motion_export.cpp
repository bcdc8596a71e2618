/*
 * Writes the whole animation to a fixed file name in the chosen format and reports the result in
 * the status line.
 */
#include "motion_export.h"

#include "application.h"
#include "control_display.h"
#include "frame_export.h"
#include "motion_file.h"

namespace {

void exportAnimation(MotionFormat format, const char* name) {
    // The render's own limit: past it the file would hold gigabytes.
    const int N = animationFramesWithinLimit("Export");
    // Negative means refused, with the status line already saying why.
    if (N < 0) return;
    if (N < 1) {
        showStatus("Status: Nothing to export: the last keyframe's time, %g s, gives no frame", document.endTime());
        return;
    }
    // Frames count from 0 and the last is passed too, so N = 30 gives 0 to 29.
    const MotionExport exported = exportMotion(document, format, 0, N - 1, name);
    if (!exported.written)
        showStatus("Status: Export failed: %s", exported.error.c_str());
    else
        showStatus("Status: Exported %lld %s to %s", exported.frames, exported.frames == 1 ? "frame" : "frames", name);
}

}  // namespace

void exportGltfButton(int) { exportAnimation(MotionFormat::Gltf, "animation.glb"); }

void exportBvhButton(int) { exportAnimation(MotionFormat::Bvh, "animation.bvh"); }
