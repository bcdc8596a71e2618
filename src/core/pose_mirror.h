#ifndef QUILLO_POSE_MIRROR_H
#define QUILLO_POSE_MIRROR_H

#include "vector.h"

// The pose seen in a mirror standing in the figure's plane of symmetry (the
// plane x = 0 of the figure's frame): the right arm and leg take the left
// ones' values and the other way round (the limbs are built so that the same
// values give mirror poses), and the translation along x and the turns about
// y and z (root rotate y and z, the head) change sign. Rotate x, translate y
// and z and the beak lie in the mirror's plane and are kept.
//
// Mirroring twice gives the pose back. A sign change leaves a zero as +0
// (so a mirrored rest pose never shows "-0.000000"); only a -0 therefore
// comes back as +0, equal but not the same bits. Elements past NUM_DOFS are
// kept; a vector too short to be a pose comes back unchanged.
Vector mirroredPose(const Vector& pose);

#endif
