#ifndef QUILLO_POSING_H
#define QUILLO_POSING_H

// Posing the figure with the mouse in the view, while the view shows it: the
// part under the pointer is highlighted; a left drag on a part turns its own
// joint; a Ctrl+drag on a hand or a foot moves it, the arm or the leg
// following (two-bone inverse kinematics); a click that does not move selects
// the part, whose panel in Joint Control is shown highlighted; Escape during
// a drag puts the pose back as it was at the press. Each drag, from press to
// release, is one undo step. Anything posing does not take is the camera's.

#include "vector.h"

// A button went down or up at (x, y) in the view; `modifiers` as
// glutGetModifiers gives them at the press. Whether posing took it.
bool posingButton(int button, int state, int x, int y, int modifiers);
// The pointer moved with a button held: whether posing took it.
bool posingMotion(int x, int y);
// The pointer moved with no button held (x < 0: it left the view).
void posingHover(int x, int y);
// Escape: whether a drag was under way, which then ends where it began.
bool posingCancel();

// The part the view draws highlighted (a FigurePart), or -1.
int highlightedPart();

// "Pin feet" is ticked and the root's translation or rotation changed from
// `before` to what the joint record holds: the legs follow so that both
// ankles stay where they were in the scene. Whether it was ticked.
bool pinFeetAfterRootChange(const Vector& before);

#endif
