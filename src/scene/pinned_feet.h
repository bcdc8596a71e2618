#ifndef QUILLO_PINNED_FEET_H
#define QUILLO_PINNED_FEET_H

// Feet pinned to the ground while the body moves: after a change of the
// root's translation or rotation, the legs' inverse kinematics put both
// ankles back where they were in the scene, as the camera sees it.

#include "scene_camera.h"
#include "vector.h"

struct PinnedFeet {
    bool rightSlipped = false;  // the foot could not stay within the leg's limits,
    bool leftSlipped = false;   // and went as near as they allow
};

// `pose` has a new root; `before` is the pose whose ankles stay, both of
// NUM_DOFS values. Only the legs' pitch, roll and knee change in `pose`.
PinnedFeet keepFeetPinned(Vector& pose, const Vector& before, const SceneCamera& camera);

// "the right foot slipped", "both feet slipped", or "" for neither.
const char* slippedFeet(const PinnedFeet& feet);

#endif
