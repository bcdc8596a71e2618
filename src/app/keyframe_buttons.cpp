#include "keyframe_buttons.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "application.h"
#include "control_display.h"
#include "playback.h"

namespace {

const char* const filenameKF = "keyframes.txt";

// Whether the unsaved keyframes may go: the table is saved, or the status
// line still shows the warning this button gave at its last press, which
// asks for a second press.
bool mayDiscardKeyframes(const char* warning) {
    if (!document.unsaved() || std::strcmp(shownStatus(), warning) == 0) return true;
    showStatus("%s", warning);
    return false;
}

}  // namespace

// During playback the loaded pose would last only until the next frame.
void loadKeyframeButton(int) {
    stopPlayback();
    show(document.loadSlot());
}

void updateKeyframeButton(int) {
    if (playing()) return showStatus("Status: Stop the animation before updating a keyframe");
    show(document.updateSlot());
}

void insertKeyframeButton(int) {
    if (playing()) return showStatus("Status: Stop the animation before inserting a keyframe");
    show(document.insertSlot());
}

void deleteKeyframeButton(int) {
    if (playing()) return showStatus("Status: Stop the animation before deleting a keyframe");
    show(document.deleteSlot());
}

void saveKeyframesToFileButton(int) { show(document.saveFile(filenameKF)); }

// Playback, if running, goes on with the loaded table from its next frame.
void loadKeyframesFromFileButton(int) {
    if (!mayDiscardKeyframes("Status: Unsaved keyframes: press Load Keyframes From File again to replace them")) return;
    show(document.loadFile(filenameKF));
}

void quitButton(int) {
    if (!mayDiscardKeyframes("Status: Unsaved keyframes: press Quit again to quit without saving")) return;
    exit(0);
}
