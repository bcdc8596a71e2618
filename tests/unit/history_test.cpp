/*
 * Checks the undo history and the snapshot type it stores. The history cases number their states:
 * step n leads from state(n - 1) to state(n), so a walk back or forward can be checked by number
 * and by label. The history is given the state before a step, while the newest state lives in the
 * caller's variable, which undo and redo overwrite. The snapshot cases then check what those
 * comparisons rest on: capture and apply carry every slot, and equality sees every bit.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "history.h"
#include "keyframe.h"

namespace {

// A state that differs from state(m) for every m != n.
EditState state(int n) {
    // The slot and maxValid repeat once n passes MAX_KEYFRAMES, as in the 1005-step case;
    // joint.time holds n itself and keeps such states apart.
    EditState s;
    s.maxValid = n % MAX_KEYFRAMES;
    s.table[n % MAX_KEYFRAMES].dofs[HEAD] = static_cast<float>(n);
    s.joint.time = static_cast<float>(n);
    return s;
}

std::string label(int n) { return "Update Keyframe " + std::to_string(n); }

// Steps 1 .. count, step n leading from state(n - 1) to state(n); returns
// the state after the last.
EditState makeSteps(History& history, int count) {
    // Only the states before each step are recorded: a count of 3 stores states 0, 1 and 2. State
    // 3 is just returned, so the caller must hold it as the current state for the first undo to
    // have something to hand to redo.
    for (int n = 1; n <= count; n++) history.record(label(n), state(n - 1));
    return state(count);
}

TEST(History, UndoAndRedoWalkTheStepsWithTheirLabels) {
    History history;
    EditState current = makeSteps(history, 3);
    std::string name;

    // Each row: the call, the state it leaves and the label it hands back.
    struct Move {
        bool undo;
        int state;
        // The label belongs to the step crossed, not to the state reached: undoing from state 3 to
        // state 2 hands back label 3, and redoing from state 1 to state 2 hands back label 2.
        int label;
    };
    const Move moves[] = {{true, 2, 3}, {true, 1, 2}, {false, 2, 2}, {false, 3, 3},
                          {true, 2, 3}, {true, 1, 2}, {true, 0, 1},  {false, 1, 1}};
    for (const Move& move : moves) {
        SCOPED_TRACE(testing::Message() << (move.undo ? "undo" : "redo") << " to state " << move.state);
        // Each row starts from the state the row before left, so a failed call ends the test here
        // instead of failing all later rows.
        ASSERT_TRUE(move.undo ? history.undo(current, name) : history.redo(current, name));
        EXPECT_TRUE(current == state(move.state));
        EXPECT_EQ(name, label(move.label));
    }
    // The last row ends at state 1: step 1 lies behind it, steps 2 and 3 ahead.
    EXPECT_EQ(history.undoCount(), 1u);
    EXPECT_EQ(history.redoCount(), 2u);
}

TEST(History, ReportsNothingToUndoOrRedoAndLeavesTheStateAlone) {
    History history;
    EditState current = state(7);
    std::string name = "untouched";
    EXPECT_FALSE(history.undo(current, name));
    EXPECT_FALSE(history.redo(current, name));

    current = makeSteps(history, 2);
    EXPECT_FALSE(history.redo(current, name));  // nothing undone yet
    EXPECT_TRUE(history.undo(current, name));
    EXPECT_TRUE(history.undo(current, name));
    // By now name holds label 1 from the last successful undo; resetting it makes a write by the
    // failing call visible.
    name = "untouched";
    EXPECT_FALSE(history.undo(current, name));
    EXPECT_TRUE(current == state(0));
    EXPECT_EQ(name, "untouched");
}

TEST(History, ANewStepAfterUndoDropsTheRedoBranch) {
    History history;
    EditState current = makeSteps(history, 3);
    std::string name;
    ASSERT_TRUE(history.undo(current, name));
    ASSERT_TRUE(history.undo(current, name));  // back at state 1

    // The state before the change goes in first, and only then does current change. Steps 2 and 3
    // are dropped, which leaves step 1 and the deletion to undo, in states 1 and 0.
    history.record("Delete Keyframe 0", current);
    current = state(100);
    EXPECT_EQ(history.redoCount(), 0u);
    EXPECT_FALSE(history.redo(current, name));

    ASSERT_TRUE(history.undo(current, name));
    EXPECT_EQ(name, "Delete Keyframe 0");
    EXPECT_TRUE(current == state(1));
    ASSERT_TRUE(history.undo(current, name));
    EXPECT_EQ(name, label(1));
    EXPECT_TRUE(current == state(0));
}

TEST(History, ForgetsTheOldestStepsBeyondItsCapacity) {
    struct Case {
        std::size_t capacity;
        int steps;
        std::size_t kept;
    };
    // A capacity of 0 still keeps one step, so the latest change can be undone.
    const Case cases[] = {{3, 5, 3}, {3, 3, 3}, {1, 4, 1}, {0, 2, 1}, {History::DEFAULT_CAPACITY, 1005, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", " << c.steps << " steps");
        History history(c.capacity);
        EditState current = makeSteps(history, c.steps);
        ASSERT_EQ(history.undoCount(), c.kept);
        std::string name;
        // The undo that fails ends the loop and leaves name alone, so name still holds the label
        // of the oldest kept step.
        while (history.undo(current, name)) {
        }
        // This is also the number of steps dropped. With capacity 3 and 5 steps, steps 1 and 2 are
        // gone: undo stops at state 2, and the last label is that of step 3.
        const int oldest = c.steps - static_cast<int>(c.kept);
        EXPECT_TRUE(current == state(oldest));
        EXPECT_EQ(name, label(oldest + 1));
        // All of it can be redone, up to the newest state.
        std::size_t redone = 0;
        while (history.redo(current, name)) redone++;
        EXPECT_EQ(redone, c.kept);
        EXPECT_TRUE(current == state(c.steps));
    }
}

TEST(History, ClearForgetsBothDirections) {
    History history;
    EditState current = makeSteps(history, 3);
    std::string name;
    // One undo leaves two steps to undo and one to redo, so clear has something to drop in both
    // directions.
    ASSERT_TRUE(history.undo(current, name));
    history.clear();
    EXPECT_FALSE(history.undo(current, name));
    EXPECT_FALSE(history.redo(current, name));
}

TEST(EditState, CapturesAndAppliesTheWholeTableInPlace) {
    Keyframe table[MAX_KEYFRAMES];
    Keyframe joint;
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        // IDs start at 40 so that none equals its slot's index, and the DOF values name their
        // place: slot 2, DOF 3 holds 203. The joint's values are all negative, so none can pass
        // for a table value.
        table[i].setID(i + 40);
        table[i].setTime(i * 0.5f);
        table[i].setMode(static_cast<InterpolationMode>(i % INTERPOLATION_MODE_COUNT));
        for (int d = 0; d < NUM_DOFS; d++) *table[i].getDOFPtr(d) = i * 100.0f + d;
    }
    joint.setID(3);
    joint.setTime(1.25f);
    for (int d = 0; d < NUM_DOFS; d++) *joint.getDOFPtr(d) = -d - 0.5f;

    const EditState captured = EditState::capture(table, 17, joint);

    Keyframe otherTable[MAX_KEYFRAMES];
    Keyframe otherJoint;
    // The addresses are taken before apply, which must write into the joint's existing storage:
    // code that holds these pointers would otherwise go on using the old values.
    float* jointAddresses[NUM_DOFS];
    for (int d = 0; d < NUM_DOFS; d++) jointAddresses[d] = otherJoint.getDOFPtr(d);
    int maxValid = 0;
    captured.apply(otherTable, maxValid, otherJoint);

    EXPECT_EQ(maxValid, 17);
    // The loop runs past maxValid, 17, because slots beyond the animation must be carried over
    // too.
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        SCOPED_TRACE(testing::Message() << "slot " << i);
        EXPECT_EQ(otherTable[i].getID(), i + 40);
        EXPECT_EQ(otherTable[i].getTime(), i * 0.5f);
        EXPECT_EQ(otherTable[i].getMode(), static_cast<InterpolationMode>(i % INTERPOLATION_MODE_COUNT));
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(otherTable[i].getDOF(d), i * 100.0f + d);
    }
    EXPECT_EQ(otherJoint.getID(), 3);
    EXPECT_EQ(otherJoint.getTime(), 1.25f);
    for (int d = 0; d < NUM_DOFS; d++) {
        EXPECT_EQ(otherJoint.getDOF(d), -d - 0.5f);
        EXPECT_EQ(otherJoint.getDOFPtr(d), jointAddresses[d]);  // the controls stay bound
    }
    EXPECT_TRUE(EditState::capture(otherTable, maxValid, otherJoint) == captured);
}

// Equality is by bits: what a step stored comes back exactly, and a change of
// any single value, even of a slot past the animation, shows.
TEST(EditState, ComparesEveryValueByItsBits) {
    const EditState base = state(5);
    EditState other = base;
    EXPECT_TRUE(other == base);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A float comparison would call a NaN unequal to itself, and a state holding one would never
    // match its own copy.
    other.table[5].dofs[HEAD] = nan;
    EditState same = other;
    EXPECT_TRUE(same == other);  // the same NaN is the same value

    struct Change {
        const char* name;
        void (*apply)(EditState&);
    };
    // Some rows would slip past a looser comparison: -0.0f equals 0.0f as a float, and 1e-30f is
    // lost under a tolerance. The joint time goes from 5 to -6.
    const Change changes[] = {
        {"maxValid", [](EditState& s) { s.maxValid++; }},
        {"joint id", [](EditState& s) { s.joint.id++; }},
        {"joint time", [](EditState& s) { s.joint.time = -s.joint.time - 1.0f; }},
        {"joint dof", [](EditState& s) { s.joint.dofs[L_KNEE] = 1.0f; }},
        {"last slot id", [](EditState& s) { s.table[MAX_KEYFRAMES - 1].id = 1; }},
        {"slot time", [](EditState& s) { s.table[0].time = 2.0f; }},
        {"slot dof", [](EditState& s) { s.table[31].dofs[ROOT_TRANSLATE_X] = 1e-30f; }},
        {"negative zero", [](EditState& s) { s.table[2].dofs[BEAK] = -0.0f; }},
        {"slot mode", [](EditState& s) { s.table[4].mode = InterpolationMode::Constant; }},
        {"loop", [](EditState& s) { s.loop = !s.loop; }},
    };
    for (const Change& change : changes) {
        // Each change starts from a fresh copy of base, so a difference can come only from the row
        // being tried.
        EditState changed = base;
        change.apply(changed);
        EXPECT_TRUE(changed != base) << change.name;
    }
}

}  // namespace
