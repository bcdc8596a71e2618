#ifndef QUILLO_JOINT_ROTATION_H
#define QUILLO_JOINT_ROTATION_H

// The turn a part makes at its pivot for a pose, relative to its parent (the
// torso's: relative to the figure's frame), as one unit quaternion: the
// product of its joint's turns (figure_pose.h) in their order. The identity
// for a part that makes none.

#include "figure_pose.h"
#include "quaternion.h"
#include "vector.h"

Quaternion jointRotation(FigurePart part, const Vector& pose);

#endif
