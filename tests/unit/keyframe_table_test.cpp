/*
 * Tests inserting into and deleting from a keyframe table, an array of slots with the index of its
 * last valid one, which a successful call updates in place. Most tests build a Table from a list
 * of times, make the call and let expectSlots compare the slots. Expected slots carry marker, ID
 * and time together, so a keyframe that moved, one that was renumbered and one that stayed can be
 * told apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "keyframe.h"
#include "keyframe_table.h"
#include "vector.h"

namespace {

// Slot i of the animation holds the marker 100 + i in its head DOF and the ID
// 50 + i, so the result shows which keyframe went where and which slots were
// renumbered. Slots past the animation hold junk that must stay untouched.
const float kJunkTime = 1e6f;
const float kJunkMarker = 999.0f;
const int kJunkId = 900;
const float kNewMarker = -7.0f;  // the inserted pose

// Times {0, 1, 2} make slots 0 to 2 valid with IDs 50 to 52, while slot 3 gets ID 903, time 1e6
// and 999 in its DOFs. At most MAX_KEYFRAMES times may be given; times[i] is read for valid slots
// only.
struct Table {
    Keyframe slots[MAX_KEYFRAMES];
    int maxValid;

    explicit Table(const std::vector<float>& times) : maxValid(static_cast<int>(times.size()) - 1) {
        for (int i = 0; i < MAX_KEYFRAMES; i++) {
            const bool valid = i <= maxValid;
            slots[i].setID(valid ? 50 + i : kJunkId + i);
            slots[i].setTime(valid ? times[i] : kJunkTime);
            for (int d = 0; d < NUM_DOFS; d++) *slots[i].getDOFPtr(d) = valid ? 100.0f + i : kJunkMarker;
        }
    }
};

struct Slot {
    float marker;
    int id;
    float time;
};

// Slots 0 .. expected.size() - 1 hold `expected` in every DOF; the slots from
// `untouchedFrom` on still hold their junk.
void expectSlots(const Table& table, const std::vector<Slot>& expected, int untouchedFrom) {
    // A mismatch must stop here, because the loop below indexes expected up to maxValid. It
    // returns from expectSlots only; the calling test goes on.
    ASSERT_EQ(table.maxValid, static_cast<int>(expected.size()) - 1);
    for (int i = 0; i <= table.maxValid; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        EXPECT_EQ(table.slots[i].getID(), expected[i].id);
        EXPECT_EQ(table.slots[i].getTime(), expected[i].time);
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(table.slots[i].getDOF(d), expected[i].marker) << d;
    }
    // After an insert the caller passes the new count. After a delete it passes the old one,
    // because the vacated slot is reset and no longer holds junk.
    for (int i = untouchedFrom; i < MAX_KEYFRAMES; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i << " past the animation");
        EXPECT_EQ(table.slots[i].getID(), kJunkId + i);
        EXPECT_EQ(table.slots[i].getTime(), kJunkTime);
        EXPECT_EQ(table.slots[i].getDOF(HEAD), kJunkMarker);
    }
}

Vector newPose() {
    Vector pose(NUM_DOFS);
    for (int d = 0; d < NUM_DOFS; d++) pose[d] = kNewMarker;
    return pose;
}

// The new keyframe goes right after the last slot whose time is not later, even if earlier slots
// hold later times: with times 0, 3, 1 and new time 2 that is slot 2, so it lands in slot 3. It
// and the slots it pushes up take their slot number as ID, while the slots before it keep 50 + i.
TEST(InsertKeyframe, GoesInTimeOrderAndRenumbersTheSlotsThatMove) {
    struct Case {
        const char* name;
        std::vector<float> times;
        float time;
        int slot;
        std::vector<Slot> after;
    };
    const Case cases[] = {
        {"middle", {0, 1, 2}, 1.5f, 2, {{100, 50, 0}, {101, 51, 1}, {kNewMarker, 2, 1.5f}, {102, 3, 2}}},
        {"first", {1, 2}, 0.5f, 0, {{kNewMarker, 0, 0.5f}, {100, 1, 1}, {101, 2, 2}}},
        {"last", {0, 1}, 4.0f, 2, {{100, 50, 0}, {101, 51, 1}, {kNewMarker, 2, 4}}},
        {"after the only one", {0}, 0.25f, 1, {{100, 50, 0}, {kNewMarker, 1, 0.25f}}},
        // Times out of order: after the last slot whose time is not later.
        {"unsorted", {0, 3, 1}, 2.0f, 3, {{100, 50, 0}, {101, 51, 3}, {102, 52, 1}, {kNewMarker, 3, 2}}},
        {"unsorted, early", {0, 3, 1}, 0.5f, 1, {{100, 50, 0}, {kNewMarker, 1, 0.5f}, {101, 2, 3}, {102, 3, 1}}},
        {"before all, unsorted", {2, 1}, 0.0f, 0, {{kNewMarker, 0, 0}, {100, 1, 2}, {101, 2, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(c.times);
        const InsertResult result = insertKeyframe(table.slots, table.maxValid, newPose(), c.time);
        EXPECT_EQ(result.status, InsertStatus::INSERTED);
        EXPECT_EQ(result.slot, c.slot);
        expectSlots(table, c.after, static_cast<int>(c.after.size()));
    }
}

TEST(InsertKeyframe, FillsTheLastSlot) {
    std::vector<float> times;
    for (int i = 0; i < MAX_KEYFRAMES - 1; i++) times.push_back(static_cast<float>(i));
    // One slot is free. Inserting at slot 1 pushes the last keyframe, with marker 100 +
    // MAX_KEYFRAMES - 2, into the top slot.
    Table table(times);
    const InsertResult result = insertKeyframe(table.slots, table.maxValid, newPose(), 0.5f);
    EXPECT_EQ(result.status, InsertStatus::INSERTED);
    EXPECT_EQ(result.slot, 1);
    EXPECT_EQ(table.maxValid, MAX_KEYFRAMES - 1);
    EXPECT_EQ(table.slots[MAX_KEYFRAMES - 1].getID(), MAX_KEYFRAMES - 1);
    EXPECT_EQ(table.slots[MAX_KEYFRAMES - 1].getDOF(HEAD), 100.0f + MAX_KEYFRAMES - 2);
}

// A taken time is reported with the slot that holds it, a full table with -1. In the unsorted case
// time 1 sits in slot 2 behind the later time 3, so a search that stops at the first later time
// would miss it.
TEST(InsertKeyframe, RefusesAFullTableOrATimeTakenAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<float> times;
        float time;
        InsertStatus status;
        int slot;
    };
    std::vector<float> full;
    for (int i = 0; i < MAX_KEYFRAMES; i++) full.push_back(static_cast<float>(i));
    const Case cases[] = {
        {"time of the middle one", {0, 1, 2}, 1.0f, InsertStatus::TIME_TAKEN, 1},
        {"time of the first one", {0, 1, 2}, 0.0f, InsertStatus::TIME_TAKEN, 0},
        {"negative zero is zero", {0, 1}, -0.0f, InsertStatus::TIME_TAKEN, 0},
        {"time of an unsorted one", {0, 3, 1}, 1.0f, InsertStatus::TIME_TAKEN, 2},
        {"full", full, 40.0f, InsertStatus::TABLE_FULL, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(c.times);
        const InsertResult result = insertKeyframe(table.slots, table.maxValid, newPose(), c.time);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.slot, c.slot);
        std::vector<Slot> unchanged;
        for (size_t i = 0; i < c.times.size(); i++)
            unchanged.push_back({100.0f + i, 50 + static_cast<int>(i), c.times[i]});
        expectSlots(table, unchanged, static_cast<int>(c.times.size()));
    }
}

// The id passed in selects a slot number, not a stored ID: the slots carry 50 + i, yet 1 removes
// slot 1. In that case markers 102 and 103 move down to slots 1 and 2 and take those numbers as
// IDs.
TEST(DeleteKeyframe, MovesTheLaterSlotsDownAndResetsTheVacatedSlot) {
    struct Case {
        const char* name;
        std::vector<float> times;
        int id;
        std::vector<Slot> after;
    };
    const Case cases[] = {
        {"middle", {0, 1, 2, 3}, 1, {{100, 50, 0}, {102, 1, 2}, {103, 2, 3}}},
        {"first", {0, 1, 2}, 0, {{101, 0, 1}, {102, 1, 2}}},
        {"last", {0, 1, 2}, 2, {{100, 50, 0}, {101, 51, 1}}},
        {"one of two", {0, 1}, 0, {{101, 0, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(c.times);
        EXPECT_EQ(deleteKeyframe(table.slots, table.maxValid, c.id), DeleteStatus::DELETED);
        expectSlots(table, c.after, static_cast<int>(c.times.size()));

        // The slot the last keyframe left is as start-up leaves a slot.
        const Keyframe& vacated = table.slots[table.maxValid + 1];
        EXPECT_EQ(vacated.getID(), table.maxValid + 1);
        EXPECT_EQ(vacated.getTime(), 0.0f);
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(vacated.getDOF(d), 0.0f) << d;
    }
}

TEST(DeleteKeyframe, EmptiesAFullTableFromTheTop) {
    std::vector<float> times;
    for (int i = 0; i < MAX_KEYFRAMES; i++) times.push_back(static_cast<float>(i));
    Table table(times);
    // The top slot has no later slot to take over its place, so it must come out reset.
    EXPECT_EQ(deleteKeyframe(table.slots, table.maxValid, MAX_KEYFRAMES - 1), DeleteStatus::DELETED);
    EXPECT_EQ(table.maxValid, MAX_KEYFRAMES - 2);
    EXPECT_EQ(table.slots[MAX_KEYFRAMES - 1].getID(), MAX_KEYFRAMES - 1);
    EXPECT_EQ(table.slots[MAX_KEYFRAMES - 1].getDOF(HEAD), 0.0f);
}

// An id out of range takes precedence over the rule that one keyframe must remain: in a table of
// one, 0 gives ONLY_KEYFRAME but 1 gives NO_SUCH_KEYFRAME.
TEST(DeleteKeyframe, RefusesTheOnlyKeyframeAndIdsOutsideTheAnimation) {
    struct Case {
        const char* name;
        std::vector<float> times;
        int id;
        DeleteStatus status;
    };
    const Case cases[] = {
        {"only keyframe", {0}, 0, DeleteStatus::ONLY_KEYFRAME},
        {"past the only keyframe", {0}, 1, DeleteStatus::NO_SUCH_KEYFRAME},
        {"past the last", {0, 1, 2}, 3, DeleteStatus::NO_SUCH_KEYFRAME},
        {"far past", {0, 1, 2}, MAX_KEYFRAMES, DeleteStatus::NO_SUCH_KEYFRAME},
        {"negative", {0, 1, 2}, -1, DeleteStatus::NO_SUCH_KEYFRAME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(c.times);
        EXPECT_EQ(deleteKeyframe(table.slots, table.maxValid, c.id), c.status);
        std::vector<Slot> unchanged;
        for (size_t i = 0; i < c.times.size(); i++)
            unchanged.push_back({100.0f + i, 50 + static_cast<int>(i), c.times[i]});
        expectSlots(table, unchanged, static_cast<int>(c.times.size()));
    }
}

// Insert then delete of the new slot gives the animation back, moved slots
// keeping their new IDs.
TEST(KeyframeTable, DeletingTheInsertedKeyframeRestoresTheOrder) {
    Table table({0, 1, 2});
    const InsertResult result = insertKeyframe(table.slots, table.maxValid, newPose(), 0.5f);
    ASSERT_EQ(result.status, InsertStatus::INSERTED);
    EXPECT_EQ(deleteKeyframe(table.slots, table.maxValid, result.slot), DeleteStatus::DELETED);
    // The insert gave markers 101 and 102 the IDs 2 and 3, and the delete brings them back to 1
    // and 2; slot 0 never moved and keeps 50. Slot 3 was filled and then vacated, so junk is
    // expected only from slot 4 on.
    expectSlots(table, {{100, 50, 0}, {101, 1, 1}, {102, 2, 2}}, 4);
}

}  // namespace
