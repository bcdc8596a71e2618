#ifndef QUILLO_PLAYBACK_H
#define QUILLO_PLAYBACK_H

// Playback: Start / Stop Animation plays the keyframes in real time, in a
// loop, by redrawing the view at most 60 times a second of processor time;
// each redraw first puts the pose for the playback clock's time into the
// joint record.

#include "timer.h"

// Whether playback runs.
bool playing();

// The button's operation: starts playback from time 0, or stops it where it
// stands, the whole run from Start to Stop being one undo step.
void animateButton(int);
// Stops playback if it runs, as the button would.
void stopPlayback();
// A control bound to the joint record (a joint spinner, "Time:", "Keyframe
// ID:") changed while playback runs: playback stops, the step it makes
// ending at the pose it showed, and the changed value stands.
void stopPlaybackKeepingEdit();

// The idle callback while playback runs.
void animate();
// In every redraw of the view while playback runs: the pose for the playback
// clock's time into the joint record. Reaching the last keyframe's time
// restarts the clock, dropping the overshoot.
void animationStep();

// The clock playback's time comes from, reset at Start and at each restart.
const Timer& playbackClock();

#endif
