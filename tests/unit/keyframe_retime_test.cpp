// Where a dragged keyframe may go in time, and the drags of the document:
// whole frames, a frame short of the neighbours, 0 the least and "Time:"'s
// last the latest; one step per drag, none for one called off.

#include "keyframe_retime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation_document.h"
#include "frame_files.h"
#include "history.h"
#include "joint_limits.h"

namespace {

// Slots 0 .. times.size() - 1 of `table` at those times.
int setTimes(Keyframe* table, const std::vector<float>& times) {
    // Only the times are set; joint values and IDs keep their defaults. The return value is the
    // index of the last slot, the maxValid that retimeRange takes, so three times give 2.
    for (size_t i = 0; i < times.size(); i++) table[i].setTime(times[i]);
    return (int)times.size() - 1;
}

// The expected times follow from 24 frames a second, as 2 s is frame 48. 1.27 s is frame 30.48 and
// goes to 30; a neighbour at 0.51 s is frame 12.24, so the first frame past it is 13, while one at
// 0.5000001 s counts as frame 12 and also leaves 13.
TEST(RetimeRange, WholeFramesAFrameShortOfTheNeighboursFromZeroToTheLatestTime) {
    const float F = DUMP_SEC_PER_FRAME;
    const struct {
        const char* what;
        std::vector<float> times;
        int id;
        float wanted, placed;
    } cases[] = {
        {"to the nearest frame", {0, 1, 2}, 1, 1.27f, frameTime(30)},
        {"half a frame rounds up", {0, 1, 2}, 1, 12.5f * F, frameTime(13)},
        {"stops a frame after the one before", {0, 1, 2}, 1, 0.0f, frameTime(1)},
        {"stops a frame before the one after", {0, 1, 2}, 1, 5.0f, frameTime(47)},
        {"the first stops at 0", {0.5f, 1, 2}, 0, -3.0f, 0.0f},
        {"the first stops a frame before the second", {0, 1}, 0, 1.0f, frameTime(23)},
        {"the last stops at Time:'s latest", {0, 1}, 1, 12.0f, TIME_MAX},
        {"the last stops a frame after the one before", {0, 1, 2}, 2, 0.0f, frameTime(25)},
        {"a neighbour off the frames: the next frame past it", {0, 0.51f, 2}, 2, 0.0f, frameTime(13)},
        {"a neighbour a hair off a frame counts as on it", {0, 0.5000001f, 2}, 2, 0.0f, frameTime(13)},
        {"the only keyframe", {0}, 0, 2.0f, frameTime(48)},
        {"a time that is no number: the earliest", {0, 1, 2}, 1, NAN, frameTime(1)},
    };
    for (const auto& c : cases) {
        Keyframe table[MAX_KEYFRAMES];
        const int maxValid = setTimes(table, c.times);
        // The range comes from the neighbours and the time limits alone; the wanted time enters
        // only in nearestRetime.
        const RetimeRange range = retimeRange(table, maxValid, c.id);
        ASSERT_FALSE(range.empty()) << c.what;
        // Compared exactly, so a placed time must be the very float frameTime gives for that
        // frame, or TIME_MAX at the upper end.
        EXPECT_EQ(nearestRetime(range, c.wanted), c.placed) << c.what;
    }
}

// The moved keyframe's own time plays no part in these rows. Out of order, the neighbours of
// keyframe 2 are at 3 s and 2 s, so it would have to be at frame 73 or later and at frame 47 or
// earlier. The 1e12 s row has a frame number near 2.4e13, too large for an int.
TEST(RetimeRange, NeighboursWithNoFrameBetweenThemLeaveNone) {
    const struct {
        const char* what;
        std::vector<float> times;
        int id;
    } cases[] = {
        {"two frames apart leaves one", {0, 1, 1.01f, 1 + 2 * DUMP_SEC_PER_FRAME}, -1},
        {"a frame apart", {0, 1, 1.01f, 1 + DUMP_SEC_PER_FRAME}, 2},
        {"out of order", {0, 3, 1, 2}, 2},
        {"the second at 0", {0, 0, 1}, 0},
        {"the one before past the latest", {0, 11, 12}, 2},
        {"a time past any int's frame", {0, 1e12f, 1e13f}, 2},
    };
    for (const auto& c : cases) {
        Keyframe table[MAX_KEYFRAMES];
        const int maxValid = setTimes(table, c.times);
        // An id of -1 marks the row that does leave a frame: keyframe 2 between frames 24 and 26
        // can only be at 25, so both ends of the range are equal.
        if (c.id < 0) {
            const RetimeRange range = retimeRange(table, maxValid, 2);
            EXPECT_EQ(range.first, range.last) << c.what;
            continue;
        }
        EXPECT_TRUE(retimeRange(table, maxValid, c.id).empty()) << c.what;
    }
}

// Keyframes 0-3 at 0, 1, 2, 3 s, right knee 0, 30, 60, 10, the joint record
// showing keyframe 1.
class KeyframeDrag : public ::testing::Test {
protected:
    void SetUp() override {
        const float knees[] = {0, 30, 60, 10};
        for (int i = 0; i < 4; i++) {
            doc.keyframes[i].setTime((float)i);
            *doc.keyframes[i].getDOFPtr(R_KNEE) = knees[i];
        }
        doc.maxValidKeyframe = 3;
        doc.joint_ui_data = doc.keyframes[1];
        // The fields above were written directly, not through a drag. The tests expect "Nothing to
        // undo" once their own steps are undone, so this setup must not count as a step.
        doc.followEdits();
        before = state();
    }
    // Includes the joint record, so comparing states also catches an edit or undo that leaves the
    // record out of step with the table.
    EditState state() const { return EditState::capture(doc.keyframes, doc.maxValidKeyframe, doc.joint_ui_data); }

    // Declared before doc, whose clock reads it through this. No test advances it, so what counts
    // as one step here never depends on time passing.
    double now = 100.0;
    AnimationDocument doc{[this] { return now; }};
    EditState before;
};

TEST_F(KeyframeDrag, ARetimeIsOneStepOnceLetGoAndTheJointRecordShowingItFollows) {
    // 1.3 s is frame 31.2, so the keyframe lands on frame 31, 1.292 s.
    EXPECT_EQ(doc.dragKeyframeTime(1, 1.3f).status, "Status: Keyframe 1 at 1.292 s");
    EXPECT_EQ(doc.dragKeyframeTime(1, 0.0f).status, "Status: Keyframe 1 at 0.042 s, a frame after keyframe 0");
    EXPECT_EQ(doc.dragKeyframeTime(1, 2.5f).status, "Status: Keyframe 1 at 1.958 s, a frame before keyframe 2");
    EXPECT_EQ(doc.dragKeyframeTime(1, 1.5f).status, "Status: Keyframe 1 at 1.500 s");
    EXPECT_EQ(doc.keyframes[1].getTime(), 1.5f);
    EXPECT_EQ(doc.joint_ui_data.getTime(), 1.5f);
    // The starting time is the one before the first of the four moves, not the one before the
    // last.
    EXPECT_EQ(doc.endKeyframeDrag().status, "Status: Keyframe 1 moved from 1.000 s to 1.500 s");
    EXPECT_TRUE(doc.unsaved());
    EXPECT_EQ(doc.undo().status, "Status: Undid retime of keyframe 1");
    EXPECT_TRUE(state() == before);
    // One undo has taken back all four moves, so none of them was recorded by itself.
    EXPECT_EQ(doc.undo().status, "Status: Nothing to undo");
    EXPECT_EQ(doc.redo().status, "Status: Redid retime of keyframe 1");
    EXPECT_EQ(doc.keyframes[1].getTime(), 1.5f);
}

TEST_F(KeyframeDrag, AValueDragStaysWithinTheLimitsAndIsOneStep) {
    EXPECT_EQ(doc.dragKeyframeValue(1, R_KNEE, 42.5f).status, "Status: Keyframe 1 right knee 42.500");
    EXPECT_EQ(doc.dragKeyframeValue(1, R_KNEE, 90.0f).status, "Status: Keyframe 1 right knee 75.000, its limit");
    EXPECT_EQ(doc.joint_ui_data.getDOF(R_KNEE), KNEE_MAX);
    EXPECT_EQ(doc.dragKeyframeValue(1, R_KNEE, 50.0f).status, "Status: Keyframe 1 right knee 50.000");
    // The start is the 30 held before the drag; the stop at 75 on the way leaves no trace.
    EXPECT_EQ(doc.endKeyframeDrag().status, "Status: Keyframe 1 right knee changed from 30.000 to 50.000");
    EXPECT_EQ(doc.keyframes[1].getDOF(R_KNEE), 50.0f);
    EXPECT_EQ(doc.undo().status, "Status: Undid right knee change at keyframe 1");
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(doc.undo().status, "Status: Nothing to undo");

    // A keyframe the joint record does not show moves alone.
    doc.dragKeyframeValue(2, R_KNEE, 5.0f);
    doc.dragKeyframeTime(2, 2.5f);  // another drag: the first is a step of its own
    // Ends the retime alone, since the knee change became a step when the retime began. The two
    // undos below therefore take them back in reverse order.
    EXPECT_EQ(doc.endKeyframeDrag().status, "Status: Keyframe 2 moved from 2.000 s to 2.500 s");
    EXPECT_EQ(doc.joint_ui_data.getDOF(R_KNEE), 30.0f);
    EXPECT_EQ(doc.joint_ui_data.getTime(), 1.0f);
    EXPECT_EQ(doc.undo().status, "Status: Undid retime of keyframe 2");
    EXPECT_EQ(doc.undo().status, "Status: Undid right knee change at keyframe 2");
    EXPECT_TRUE(state() == before);
}

TEST_F(KeyframeDrag, OneCalledOffOrLetGoWhereItStartedIsNoStep) {
    // 2.9 s is frame 69.6, so the keyframe lands on frame 70, still short of keyframe 3 at frame
    // 72.
    doc.dragKeyframeTime(2, 2.9f);
    doc.dragKeyframeValue(2, R_KNEE, 12.0f);  // ends the retime: a step
    EXPECT_EQ(doc.cancelKeyframeDrag().status, "Status: Keyframe 2 right knee back at 60.000");
    EXPECT_EQ(doc.keyframes[2].getDOF(R_KNEE), 60.0f);
    // Calling off the knee drag leaves the earlier retime in place, as that was already a finished
    // step.
    EXPECT_EQ(doc.keyframes[2].getTime(), frameTime(70));
    EXPECT_EQ(doc.undo().status, "Status: Undid retime of keyframe 2");
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(doc.undo().status, "Status: Nothing to undo");

    doc.dragKeyframeTime(1, 1.6f);
    EXPECT_EQ(doc.cancelKeyframeDrag().status, "Status: Keyframe 1 back at 1.000 s");
    EXPECT_TRUE(state() == before);
    doc.dragKeyframeTime(3, 2.5f);
    // Back on its starting time, frame 72, so letting go finds no change to record even though the
    // keyframe moved in between.
    doc.dragKeyframeTime(3, 3.0f);
    EXPECT_EQ(doc.endKeyframeDrag().status, "Status: Keyframe 3 stays at 3.000 s");
    EXPECT_TRUE(state() == before);
    EXPECT_EQ(doc.undo().status, "Status: Nothing to undo");
    // With no drag under way there is nothing to say.
    EXPECT_EQ(doc.endKeyframeDrag().status, "");
    EXPECT_EQ(doc.cancelKeyframeDrag().status, "");
}

TEST_F(KeyframeDrag, RefusalsChangeNothing) {
    // Keyframes 1 and 3 end up on frames 24 and 25 with keyframe 2 halfway between, so no whole
    // frame is left for it.
    doc.keyframes[2].setTime(1.0f + DUMP_SEC_PER_FRAME / 2);
    doc.keyframes[3].setTime(1.0f + DUMP_SEC_PER_FRAME);
    doc.followEdits();
    // Taken after the times above are changed, so it is this state, not the fixture's, that the
    // refusals must preserve.
    const EditState held = state();
    // The drags run in order while the array is being initialised; the loop below only compares
    // their statuses, and one state check then covers all four.
    const struct {
        Outcome outcome;
        const char* status;
    } cases[] = {
        {doc.dragKeyframeTime(2, 5.0f), "Status: Keyframe 2 not moved: keyframes 1 and 3 leave no frame between them"},
        {doc.dragKeyframeTime(4, 5.0f), "Status: Keyframe 4 not moved: the animation ends at keyframe 3"},
        {doc.dragKeyframeValue(-1, R_KNEE, 5.0f), "Status: Keyframe -1 not changed: the animation ends at keyframe 3"},
        {doc.dragKeyframeValue(1, R_KNEE, NAN), "Status: Keyframe 1 not changed: no value to set"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.outcome.status, c.status);
    EXPECT_TRUE(state() == held);
    // An empty status shows that none of the refused calls left a drag under way.
    EXPECT_EQ(doc.endKeyframeDrag().status, "");
}

}  // namespace
