#include "pose_commands.h"

#include <GL/freeglut.h>

#include "application.h"
#include "control_display.h"
#include "playback.h"
#include "pose_mirror.h"

namespace {

bool poseCopied = false;
Vector copiedPose(NUM_DOFS);

// A new pose in the joint record: both windows show it, and it is one step.
// The control layer redraws the view after a button's callback, the view's
// keyboard callback after a key.
void setPose(const Vector& pose, const char* step) {
    // Playback would put its own pose over it at the next frame.
    stopPlayback();
    document.joint_ui_data.setDOFVector(pose);
    showJointRecord();
    document.recordStep(step);
    showAnimationSummary();
}

}  // namespace

void mirrorPoseButton(int) {
    setPose(mirroredPose(document.joint_ui_data.getDOFVector()), "Mirror Pose");
    showStatus("Status: Pose mirrored");
}

void copyPoseButton(int) {
    copiedPose = document.joint_ui_data.getDOFVector();
    poseCopied = true;
    showStatus("Status: Pose copied");
}

void pastePoseButton(int) {
    if (!poseCopied) return showStatus("Status: Nothing to paste: copy a pose first");
    setPose(copiedPose, "Paste Pose");
    showStatus("Status: Pose pasted");
}

bool poseClipboardKey(unsigned char key, int modifiers) {
    const unsigned char CTRL_C = 3, CTRL_V = 22;
    if (!(modifiers & GLUT_ACTIVE_CTRL)) return false;
    if (key == CTRL_C) {
        copyPoseButton(0);
        return true;
    }
    if (key == CTRL_V) {
        pastePoseButton(0);
        return true;
    }
    return false;
}
