/*
 * Feeds timed sequences of edits to an EditRuns and checks, edit by edit, whether each joins the
 * step before it or starts a new one. The answer depends on the edits already given, so order
 * matters and joins() is called once per edit.
 */
#include "edit_runs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The values matter only in being different from each other and from NO_RUN.
const int KNEE = 22, HEAD = 6;
const double GAP = EditRuns::RUN_GAP_SECONDS;

// Each case is a sequence of edits on a clock of its own; `joins` is what
// each edit after the first must give.
struct Edit {
    int run;
    EditGesture gesture;
    double at;
    bool joins;
};

struct Case {
    const char* name;
    std::vector<Edit> edits;
};

TEST(EditRuns, PressesAreStepsOfTheirOwnWhatAPressGoesOnToDoJoinsIt) {
    using G = EditGesture;
    // The gap bounds Repeated edits only, and its end is exclusive: 0 then GAP / 2 joins, 0 then
    // exactly GAP does not. Continued joins even 4.9 seconds later, but only if the latest edit
    // was a press on the same run.
    const Case cases[] = {
        {"two clicks on one arrow, a moment apart", {{KNEE, G::Own, 0.0, false}, {KNEE, G::Own, 0.3, false}}},
        {"an arrow held: its repeats join the press",
         {{KNEE, G::Own, 0.0, false}, {KNEE, G::Continued, 0.4, true}, {KNEE, G::Continued, 0.52, true}}},
        {"a hold paused longer than the gap is still one press",
         {{KNEE, G::Own, 0.0, false}, {KNEE, G::Continued, 0.1, true}, {KNEE, G::Continued, 5.0, true}}},
        {"notches of the wheel within the gap", {{KNEE, G::Repeated, 0.0, false}, {KNEE, G::Repeated, GAP / 2, true}}},
        {"notches of the wheel just past the gap", {{KNEE, G::Repeated, 0.0, false}, {KNEE, G::Repeated, GAP, false}}},
        {"a wheel run on another spinner", {{KNEE, G::Repeated, 0.0, false}, {HEAD, G::Repeated, 0.1, false}}},
        {"a press after a wheel run", {{KNEE, G::Repeated, 0.0, false}, {KNEE, G::Own, 0.1, false}}},
        {"the wheel after a hold", {{KNEE, G::Own, 0.0, false}, {KNEE, G::Repeated, 0.1, false}}},
        {"a drag that goes on after a wheel run is no part of it",
         {{KNEE, G::Repeated, 0.0, false}, {KNEE, G::Continued, 0.1, false}}},
        {"a press going on after another control's edit",
         {{KNEE, G::Own, 0.0, false}, {HEAD, G::Own, 0.1, false}, {KNEE, G::Continued, 0.2, false}}},
        {"edits that never join", {{NO_RUN, G::Repeated, 0.0, false}, {NO_RUN, G::Repeated, 0.1, false}}},
    };
    for (const Case& c : cases) {
        // A fresh object per case, so the first edit has nothing to join and must give false too.
        EditRuns runs;
        for (size_t i = 0; i < c.edits.size(); i++) {
            const Edit& e = c.edits[i];
            EXPECT_EQ(runs.joins(e.run, e.gesture, e.at), e.joins) << c.name << ", edit " << i;
        }
    }
}

TEST(EditRuns, AfterAResetTheNextEditStartsAStep) {
    EditRuns runs;
    runs.joins(KNEE, EditGesture::Own, 0.0);
    runs.reset();
    // Without the reset this would join, as in the held arrow case.
    EXPECT_FALSE(runs.joins(KNEE, EditGesture::Continued, 0.1));
    runs.joins(KNEE, EditGesture::Repeated, 1.0);
    runs.reset();
    // Tests the reset only while RUN_GAP_SECONDS is above 0.1; with a shorter gap the answer would
    // be false anyway.
    EXPECT_FALSE(runs.joins(KNEE, EditGesture::Repeated, 1.1));
}

}  // namespace
