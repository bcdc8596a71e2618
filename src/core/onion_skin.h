#ifndef QUILLO_ONION_SKIN_H
#define QUILLO_ONION_SKIN_H

// Onion skin: the poses of the keyframes on either side of the current time,
// which the view draws as faint ghosts behind the figure.

#include "keyframe.h"
#include "vector.h"

struct OnionGhosts {
    bool hasBefore = false;
    bool hasAfter = false;
    Vector before{NUM_DOFS};
    Vector after{NUM_DOFS};
};

// The ghosts at time t of the animation in table[0] .. table[maxValid]: the
// poses the animation shows at the nearest keyframe before t and at the
// nearest after it, so that on a keyframe they are its two neighbours. Only
// keyframes from time 0 to the last keyframe's count, as for Page Up and
// Page Down.
OnionGhosts onionGhostsAt(const Keyframe* table, int maxValid, float t);

#endif
