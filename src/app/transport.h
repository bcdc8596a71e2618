#ifndef QUILLO_TRANSPORT_H
#define QUILLO_TRANSPORT_H

// Moving through the animation's time by hand: the view's transport keys and
// the timeline in Keyframe Control. Each stops playback, shows the pose at
// the new time, selects the keyframe it lands on and is an undo step.

#include "keyframe.h"

class GLUI_Timeline;

// The view's special-key callback: Left and Right step one output frame, Home
// and End go to the animation's start and end, Page Up and Page Down to the
// previous and next keyframe.
void special(int key, int x, int y);

// The timeline's callback: a click or drag goes to the nearest frame time, a
// click on a tick to its keyframe, the wheel one frame per notch; a drag
// that starts on a tick moves that keyframe's time.
void timelinePicked(GLUI_Timeline* timeline);

// Goes to keyframe `keyframe`'s time and selects it, as a click on its tick
// does.
void goToKeyframe(int keyframe);

// Output frames sit at multiples of DUMP_SEC_PER_FRAME: the frame time just
// after or just before t.
float frameTimeAfter(float t);
float frameTimeBefore(float t);

#endif
