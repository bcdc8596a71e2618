#include "motion_export.h"

#include "application.h"
#include "control_display.h"
#include "frame_files.h"
#include "motion_file.h"

namespace {

void exportAnimation(MotionFormat format, const char* name) {
    const float lastTime = document.endTime();
    const int N = frameCount(lastTime);
    // The render's own limit: past it the file would hold gigabytes.
    if (N > MAX_RENDER_FRAMES) {
        showStatus(
            "Status: Export refused: more than %d frames (24 hours at 24 a second); the last keyframe is at %g s",
            MAX_RENDER_FRAMES, lastTime);
        return;
    }
    if (N < 1) {
        showStatus("Status: Nothing to export: the last keyframe's time, %g s, gives no frame", lastTime);
        return;
    }
    const MotionExport exported = exportMotion(document, format, 0, N - 1, name);
    if (!exported.written)
        showStatus("Status: Export failed: %s", exported.error.c_str());
    else
        showStatus("Status: Exported %lld %s to %s", exported.frames, exported.frames == 1 ? "frame" : "frames", name);
}

}  // namespace

void exportGltfButton(int) { exportAnimation(MotionFormat::Gltf, "animation.glb"); }

void exportBvhButton(int) { exportAnimation(MotionFormat::Bvh, "animation.bvh"); }
