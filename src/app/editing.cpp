#include "editing.h"

#include <GL/freeglut.h>

#include <string>

#include "application.h"
#include "control_display.h"
#include "playback.h"
#include "posing.h"

void jointEdited(int dof, EditGesture gesture) {
    // Playback would put its own pose over the value at its next frame.
    stopPlaybackKeepingEdit();
    // With "Pin feet", the legs' corrections are part of the root's step.
    if (dof <= ROOT_ROTATE_Z) {
        Keyframe before;
        before.setValues(document.jointBeforeEdit());
        pinFeetAfterRootChange(before.getDOFVector());
    }
    document.recordStep(std::string(keyframeValueName(dof)) + " change", dof, gesture);
    showAnimationSummary();
}

// Playback would put its own time over a typed one at its next frame, and
// the run it made would end in no step of its own.
void timeOrIDEdited() {
    stopPlaybackKeepingEdit();
    document.followEdits();
    // "Interpolation" shows the mode of the keyframe the ID now names.
    showKeyframeControl();
    showTimeline();
}

void undoEdit() {
    stopPlayback();
    show(document.undo());
    redrawView();
}

void redoEdit() {
    stopPlayback();
    show(document.redo());
    redrawView();
}

bool undoRedoKey(unsigned char key, int modifiers) {
    const unsigned char CTRL_Y = 25, CTRL_Z = 26;
    if (!(modifiers & GLUT_ACTIVE_CTRL)) return false;
    if (key == CTRL_Z && !(modifiers & GLUT_ACTIVE_SHIFT)) {
        undoEdit();
        return true;
    }
    if (key == CTRL_Z || key == CTRL_Y) {
        redoEdit();
        return true;
    }
    return false;
}
