#include "onion_skin.h"

#include "interpolation.h"
#include "keyframe_table.h"

OnionGhosts onionGhostsAt(const Keyframe* table, int maxValid, float t) {
    OnionGhosts ghosts;
    const int before = neighbourKeyframe(table, maxValid, t, -1);
    const int after = neighbourKeyframe(table, maxValid, t, +1);
    // What playback shows there: a keyframe's own values, brought within the
    // joint limits as the animation brings them.
    if (before >= 0) {
        ghosts.hasBefore = true;
        ghosts.before = animationPoseAt(table, maxValid, table[before].getTime());
    }
    if (after >= 0) {
        ghosts.hasAfter = true;
        ghosts.after = animationPoseAt(table, maxValid, table[after].getTime());
    }
    return ghosts;
}
