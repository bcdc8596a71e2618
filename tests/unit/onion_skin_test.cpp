#include <gtest/gtest.h>

#include "onion_skin.h"

namespace {

TEST(OnionSkin, GhostsAreTheNeighbouringKeyframesAsTheAnimationShowsThem) {
    // Keyframes at 0, 1 and 2 s; keyframe 2's knee is past its limit (75),
    // as a keyframe file may have it.
    Keyframe table[3];
    for (int i = 0; i < 3; i++) {
        table[i].setTime((float)i);
        *table[i].getDOFPtr(ROOT_TRANSLATE_X) = (float)i;
    }
    *table[2].getDOFPtr(R_KNEE) = 100.0f;
    const struct {
        float t;
        int before, after;  // keyframes, or -1 for none
    } cases[] = {
        {0.0f, -1, 1}, {0.5f, 0, 1}, {1.0f, 0, 2}, {1.5f, 1, 2}, {2.0f, 1, -1}, {3.0f, 2, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        const OnionGhosts ghosts = onionGhostsAt(table, 2, c.t);
        ASSERT_EQ(ghosts.hasBefore, c.before >= 0);
        ASSERT_EQ(ghosts.hasAfter, c.after >= 0);
        if (c.before >= 0) {
            EXPECT_EQ(ghosts.before[ROOT_TRANSLATE_X], (float)c.before);
        }
        if (c.after >= 0) {
            EXPECT_EQ(ghosts.after[ROOT_TRANSLATE_X], (float)c.after);
        }
    }
    EXPECT_EQ(onionGhostsAt(table, 2, 1.0f).after[R_KNEE], 75.0f);
}

}  // namespace
