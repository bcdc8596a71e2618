/*
 * Callbacks read the clicked value, stop playback, then edit the document and show the outcome.
 */
#include "interpolation_choice.h"

#include "application.h"
#include "control_display.h"
#include "playback.h"

void interpolationChosen(int) {
    InterpolationMode mode;
    // An index naming no mode changes nothing, and playback runs on.
    if (!interpolationModeOfIndex(interpolationShown().mode, &mode)) return;
    stopPlayback();
    show(document.setInterpolation(mode));
    redrawView();
}

void loopToggled(int) {
    const bool on = interpolationShown().loop != 0;
    stopPlayback();
    show(document.setLoop(on));
    redrawView();
}
