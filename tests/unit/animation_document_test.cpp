// The animation document alone: no window, no controls, its own clock.

#include "animation_document.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "interpolation.h"
#include "keyframe_file.h"
#include "scratch_files.h"

namespace {

// A document on a clock the test moves, in a directory of its own.
class Document : public ::testing::Test {
public:
    // getcwd returns its own buffer on success and null on failure, so comparing the result with
    // oldCwd checks the call. The old directory has to be read before the chdir, since TearDown
    // goes back to it. Once inside the scratch directory, a test can use bare names such as
    // keyframes.txt.
    void SetUp() override {
        ASSERT_EQ(getcwd(oldCwd, sizeof oldCwd), oldCwd);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }
    // Runs before the fixture's members are destroyed, so the process has already left the scratch
    // directory when dir goes away.
    void TearDown() override { ASSERT_EQ(chdir(oldCwd), 0); }

    // Keyframes 0-2 at 0, 1 and 2 s, translate x 0, 1 and 2.
    void threeKeyframes() {
        // The table is written directly, not through an operation of the document, so no step is
        // recorded. followEdits then makes these keyframes the state that a later undo comes back
        // to.
        for (int i = 0; i < 3; i++) {
            doc.keyframes[i].setTime((float)i);
            *doc.keyframes[i].getDOFPtr(ROOT_TRANSLATE_X) = (float)i;
        }
        doc.maxValidKeyframe = 2;
        doc.followEdits();
    }
    // The joint record as a user sets it in the controls.
    void editJoint(int id, float time, float head) {
        // Sets the ID, the time and the head and nothing else; the other joints keep what they
        // held. No step is recorded here, so a test that wants undo to return to this record calls
        // followEdits afterwards.
        doc.joint_ui_data.setID(id);
        doc.joint_ui_data.setTime(time);
        *doc.joint_ui_data.getDOFPtr(HEAD) = head;
    }
    // A copy of the table, the last keyframe's index, the joint record and the loop, for comparing
    // before and after. The view is not part of it, so a change of the view does not show in such
    // a comparison.
    EditState state() const {
        return EditState::capture(doc.keyframes, doc.maxValidKeyframe, doc.joint_ui_data, doc.loop);
    }

    // Seconds on the document's clock. It moves only where a test adds to it, and it stands before
    // doc so that it already has its value when doc is built around it.
    double now = 100.0;
    // The lambda holds this and reads now at each call, so a test that advances now moves the
    // document's clock with it.
    AnimationDocument doc{[this] { return now; }};
    scratch::Directory dir;
    // A working directory whose path does not fit makes getcwd return null, and SetUp's assertion
    // then stops the test before it changes directory.
    char oldCwd[4096];
};

const float NaN = std::numeric_limits<float>::quiet_NaN();

// Each row prepares the fixture, runs one operation on the document and compares the exact status
// text and the index of the last keyframe. Refused operations are listed beside the successful
// ones, with the index they must leave as it was.
TEST_F(Document, EachOperationSaysWhatItDid) {
    const struct {
        const char* name;
        // Runs after threeKeyframes, so a row only states how it differs from keyframes at 0, 1
        // and 2 s.
        std::function<void(Document&)> setUp;
        std::function<Outcome(AnimationDocument&)> operation;
        const char* status;
        // The index of the last keyframe, not a count: three keyframes give 2, and a successful
        // insert gives 3.
        int lastKeyframe;
    } cases[] = {
        {"load a slot", [](Document& t) { t.editJoint(1, 5.0f, 9.0f); },
         [](AnimationDocument& d) { return d.loadSlot(); }, "Status: Keyframe 1 loaded successfully", 2},
        {"load a slot that carries another ID",
         [](Document& t) {
             // The record's ID 1 chooses the slot to load, while the slot itself carries 7. The
             // two differ, so the status has to name both.
             t.doc.keyframes[1].setID(7);
             t.editJoint(1, 0.0f, 0.0f);
         },
         [](AnimationDocument& d) { return d.loadSlot(); }, "Status: Keyframe 1 loaded successfully; it carries ID 7",
         2},
        {"update", [](Document& t) { t.editJoint(1, 1.0f, 30.0f); },
         [](AnimationDocument& d) { return d.updateSlot(); }, "Status: Keyframe 1 updated successfully", 2},
        {"update beyond the end", [](Document& t) { t.editJoint(4, 4.0f, 0.0f); },
         [](AnimationDocument& d) { return d.updateSlot(); },
         "Status: Keyframe 4 updated; keyframe 3 in between holds no pose of yours", 4},
        {"update a pose that is not finite",
         [](Document& t) {
             // editJoint writes the head, so the bad value goes into another joint afterwards. The
             // status must then name the left knee, which shows that more than the edited joint is
             // looked at.
             t.editJoint(1, 1.0f, 0.0f);
             *t.doc.joint_ui_data.getDOFPtr(L_KNEE) = NaN;
         },
         [](AnimationDocument& d) { return d.updateSlot(); },
         "Status: Keyframe 1 not updated: left knee is not a finite number", 2},
        {"insert", [](Document& t) { t.editJoint(0, 1.5f, 0.0f); }, [](AnimationDocument& d) { return d.insertSlot(); },
         "Status: Keyframe 2 inserted at 1.500 s", 3},
        {"insert at a keyframe's time", [](Document& t) { t.editJoint(0, 1.0f, 0.0f); },
         [](AnimationDocument& d) { return d.insertSlot(); },
         "Status: Keyframe not inserted: keyframe 1 is at 1.000 s: use Update Keyframe", 2},
        {"insert into a full table",
         [](Document& t) {
             // Fills the whole table with times 0 to 31 s. The insert is tried at 40 s, where no
             // keyframe stands, so the refusal can come only from the full table and not from a
             // time already taken.
             for (int i = 0; i < MAX_KEYFRAMES; i++) t.doc.keyframes[i].setTime((float)i);
             t.doc.maxValidKeyframe = MAX_KEYFRAMES - 1;
             t.editJoint(0, 40.0f, 0.0f);
         },
         [](AnimationDocument& d) { return d.insertSlot(); },
         "Status: Keyframe not inserted: all 32 keyframes are in use", MAX_KEYFRAMES - 1},
        {"delete", [](Document& t) { t.editJoint(1, 0.0f, 0.0f); }, [](AnimationDocument& d) { return d.deleteSlot(); },
         "Status: Keyframe 1 deleted; keyframes 0-1 remain", 1},
        {"delete beyond the end", [](Document& t) { t.editJoint(5, 0.0f, 0.0f); },
         [](AnimationDocument& d) { return d.deleteSlot(); },
         "Status: Keyframe 5 not deleted: the animation ends at keyframe 2", 2},
        {"delete the only keyframe", [](Document& t) { t.doc.startAfresh(); },
         [](AnimationDocument& d) { return d.deleteSlot(); }, "Status: Keyframe 0 not deleted: it is the only keyframe",
         0},
        {"save", [](Document&) {}, [](AnimationDocument& d) { return d.saveFile("keyframes.txt"); },
         "Status: Keyframes saved successfully", 2},
        {"save a table that is not finite", [](Document& t) { t.doc.keyframes[2].setTime(NaN); },
         [](AnimationDocument& d) { return d.saveFile("keyframes.txt"); },
         "Status: Keyframes not saved: time of keyframe 2 is not a finite number", 2},
        {"load a file that is not there", [](Document&) {},
         [](AnimationDocument& d) { return d.loadFile("missing.txt"); },
         "Status: Failed to open file missing.txt: No such file or directory", 2},
        {"load a file with an error", [](Document&) { scratch::writeFile("bad.txt", "0\n\n0\nx\n"); },
         [](AnimationDocument& d) { return d.loadFile("bad.txt"); }, "Status: Invalid keyframe file bad.txt at line 4",
         2},
        {"load a saved file",
         [](Document& t) {
             // Starting afresh after the save leaves a single keyframe, so the expected last index
             // of 2 can come only from the file.
             t.doc.saveFile("keyframes.txt");
             t.doc.startAfresh();
         },
         [](AnimationDocument& d) { return d.loadFile("keyframes.txt"); }, "Status: Keyframes loaded successfully", 2},
        {"choose an interpolation", [](Document& t) { t.editJoint(1, 0.0f, 0.0f); },
         [](AnimationDocument& d) { return d.setInterpolation(InterpolationMode::Linear); },
         "Status: Keyframe 1 to 2: Linear", 2},
        {"choose the last keyframe's", [](Document& t) { t.editJoint(2, 0.0f, 0.0f); },
         [](AnimationDocument& d) { return d.setInterpolation(InterpolationMode::SmoothNoOvershoot); },
         "Status: Keyframe 2: Smooth, no overshoot, once a keyframe follows it", 2},
        {"tick Loop where the last keyframe is not the first pose", [](Document&) {},
         [](AnimationDocument& d) { return d.setLoop(true); },
         "Status: Loop on; the last keyframe does not repeat the first pose, so the loop jumps where it restarts", 2},
        {"tick Loop on a cycle", [](Document& t) { *t.doc.keyframes[2].getDOFPtr(ROOT_TRANSLATE_X) = 0.0f; },
         [](AnimationDocument& d) { return d.setLoop(true); }, "Status: Loop on", 2},
        {"clear Loop", [](Document& t) { t.doc.setLoop(true); }, [](AnimationDocument& d) { return d.setLoop(false); },
         "Status: Loop off", 2},
        {"undo with nothing done", [](Document&) {}, [](AnimationDocument& d) { return d.undo(); },
         "Status: Nothing to undo", 2},
        {"redo with nothing undone", [](Document&) {}, [](AnimationDocument& d) { return d.redo(); },
         "Status: Nothing to redo", 2},
    };
    for (const auto& c : cases) {
        // All rows share one document. Without the fresh start, the history, loop or keyframes of
        // one row would reach the next; "undo with nothing done", for example, needs an empty
        // history.
        doc.startAfresh();
        threeKeyframes();
        c.setUp(*this);
        EXPECT_EQ(c.operation(doc).status, c.status) << c.name;
        EXPECT_EQ(doc.maxValidKeyframe, c.lastKeyframe) << c.name;
    }
}

TEST_F(Document, RefusalsChangeNothingAndMakeNoStep) {
    const std::function<Outcome(AnimationDocument&)> refused[] = {
        [](AnimationDocument& d) { return d.insertSlot(); },  // at keyframe 1's time
        [](AnimationDocument& d) { return d.deleteSlot(); },  // beyond the end
        [](AnimationDocument& d) { return d.loadFile("missing.txt"); },
    };
    for (const auto& operation : refused) {
        doc.startAfresh();
        threeKeyframes();
        // One record serves the refusals: 1.0 s is keyframe 1's time, which the insert refuses,
        // and ID 9 lies beyond last keyframe 2, which the delete refuses. The load fails because
        // its file does not exist.
        editJoint(9, 1.0f, 0.0f);
        doc.followEdits();
        const EditState before = state();
        operation(doc);
        EXPECT_TRUE(before == state());
        // An equal state alone would not show a step that was recorded without changing anything;
        // the user would then press undo once for no effect.
        EXPECT_EQ(doc.undo().status, "Status: Nothing to undo");
    }
}

// Every kind of step comes back with undo, exactly, and goes again with
// redo: the table, the joint record, its time and its ID.
TEST_F(Document, UndoAndRedoTakeBackAndRedoEveryKindOfStep) {
    // Another animation's file: two keyframes, 4 s long.
    Keyframe other[2];
    other[1].setTime(4.0f);
    *other[1].getDOFPtr(HEAD) = 10.0f;
    // The second argument is the index of the last keyframe, so 1 writes both elements of the
    // array.
    scratch::writeFile("other.txt", formatKeyframes(other, 1));
    const struct {
        const char* name;
        std::function<void(Document&)> step;
        const char* undone;
    } steps[] = {
        {"Update Keyframe",
         [](Document& t) {
             // The time and the head differ both from what slot 1 holds and from the record typed
             // before the step, so undo has the table and the joint record to bring back.
             t.editJoint(1, 1.5f, 20.0f);
             t.doc.updateSlot();
         },
         "Status: Undid Update Keyframe 1"},
        {"Update beyond the end",
         [](Document& t) {
             // Storing into slot 6 moves the end of the animation from 2 to 6, so undo must
             // restore the last index as well as the slot.
             t.editJoint(6, 6.0f, 0.0f);
             t.doc.updateSlot();
         },
         "Status: Undid Update Keyframe 6"},
        {"Insert Keyframe",
         [](Document& t) {
             // The time decides the place, not the ID: 0.5 s falls between keyframes 0 and 1, so
             // the new keyframe becomes number 1 although the record says 0.
             t.editJoint(0, 0.5f, 5.0f);
             t.doc.insertSlot();
         },
         "Status: Undid Insert Keyframe 1"},
        {"Delete Keyframe",
         [](Document& t) {
             t.editJoint(0, 0.0f, 0.0f);
             t.doc.deleteSlot();
         },
         "Status: Undid Delete Keyframe 0"},
        {"Load Keyframe", [](Document& t) { t.doc.loadSlot(); }, "Status: Undid Load Keyframe 1"},
        {"Load Keyframes From File", [](Document& t) { t.doc.loadFile("other.txt"); },
         "Status: Undid Load Keyframes From File"},
        {"a joint's change",
         [](Document& t) {
             *t.doc.joint_ui_data.getDOFPtr(R_ELBOW) = 30.0f;
             // Called after the value has changed. The text given here is what the status shows
             // after "Undid" and "Redid".
             t.doc.recordStep("right elbow change", R_ELBOW);
         },
         "Status: Undid right elbow change"},
        {"playback",
         [](Document& t) {
             // Does by hand what playback leaves behind, a new time and the pose at that time, and
             // records both as one step that belongs to no single joint.
             t.doc.joint_ui_data.setTime(1.25f);
             t.doc.joint_ui_data.setDOFVector(t.doc.getInterpolatedJointDOFS(1.25f));
             t.doc.recordStep("playback");
         },
         "Status: Undid playback"},
        {"Interpolation", [](Document& t) { t.doc.setInterpolation(InterpolationMode::Constant); },
         "Status: Undid Interpolation of keyframe 1"},
    };
    for (const auto& s : steps) {
        doc.startAfresh();
        threeKeyframes();
        // The ID 1 also matters to the steps that set no ID of their own: Load Keyframe and
        // Interpolation act on keyframe 1 because of it.
        editJoint(1, 3.0f, -15.0f);  // typed, no step: what undo brings back
        doc.followEdits();
        const EditState before = state();
        s.step(*this);
        const EditState after = state();
        // If a step changed nothing, the comparisons after undo and redo would pass without
        // proving anything, so the test stops here.
        ASSERT_FALSE(before == after) << s.name;
        EXPECT_EQ(doc.undo().status, s.undone) << s.name;
        EXPECT_TRUE(state() == before) << s.name;
        // The redo text is built from the undo text: the 13 characters of "Status: Undid" are cut
        // off, and the rest, such as " Update Keyframe 1", follows "Status: Redid".
        EXPECT_EQ(doc.redo().status,
                  "Status: Redid" + std::string(s.undone).substr(std::string("Status: Undid").size()))
            << s.name;
        EXPECT_TRUE(state() == after) << s.name;
    }
}

// Own begins a new step. Continued joins the step before it on the same joint, whatever time has
// passed, and Repeated joins it only within the gap. A change of another joint in between ends the
// run for both.
TEST_F(Document, EditsMergeOnlyWithinARunOnOneControl) {
    using G = EditGesture;
    // Taken from the class, so the cases at 0.9 and 1.1 of the gap stay on either side of it if
    // the gap is changed.
    const double GAP = EditRuns::RUN_GAP_SECONDS;
    struct Edit {
        int dof;
        G gesture;
        double after;  // seconds after the edit before
    };
    const struct {
        const char* name;
        std::vector<Edit> edits;
        int steps;
    } cases[] = {
        {"a run of the wheel within the gap", {{HEAD, G::Repeated, 0}, {HEAD, G::Repeated, GAP * 0.9}}, 1},
        {"a run of the wheel past the gap", {{HEAD, G::Repeated, 0}, {HEAD, G::Repeated, GAP * 1.1}}, 2},
        {"a held arrow, however long", {{HEAD, G::Own, 0}, {HEAD, G::Continued, 3.0}, {HEAD, G::Continued, 3.0}}, 1},
        {"two clicks in quick succession", {{HEAD, G::Own, 0}, {HEAD, G::Own, 0.3}}, 2},
        {"the wheel on two spinners", {{HEAD, G::Repeated, 0}, {BEAK, G::Repeated, 0.1}}, 2},
        {"a drag going on after another spinner's change",
         {{HEAD, G::Own, 0}, {BEAK, G::Own, 0.1}, {HEAD, G::Continued, 0.1}},
         3},
    };
    for (const auto& c : cases) {
        // The clock is not set back between cases, so the first edit of a case comes at the very
        // time of the last edit before it. A run must therefore not outlive startAfresh, or the
        // two would merge.
        doc.startAfresh();
        float value = 0.0f;
        for (const Edit& e : c.edits) {
            now += e.after;
            *doc.joint_ui_data.getDOFPtr(e.dof) = (value += 0.1f);
            doc.recordStep(keyframeValueName(e.dof), e.dof, e.gesture);
        }
        // Steps are counted by undoing until the status says nothing is left, which is right only
        // because the history was empty when the case began.
        int undone = 0;
        while (doc.undo().status != "Status: Nothing to undo") undone++;
        EXPECT_EQ(undone, c.steps) << c.name;
        // A merged step must go back to the value before the first edit of its run: a wheel run
        // through 0.1 and 0.2 returns to 0, not to 0.1.
        for (int d = 0; d < NUM_DOFS; d++) EXPECT_EQ(doc.joint_ui_data.getDOF(d), 0.0f) << c.name;
    }
}

TEST_F(Document, TheUnsavedMarkComparesOnlyWhatTheFileHolds) {
    threeKeyframes();
    // Nothing has been saved yet, so a table that differs from the starting one counts as unsaved.
    EXPECT_TRUE(doc.unsaved());
    doc.saveFile("keyframes.txt");
    EXPECT_FALSE(doc.unsaved());
    EXPECT_EQ(doc.summary(), "Keyframes 0-2, 2.00 s");
    // The joint record and the slots past the animation are not in the file.
    editJoint(5, 4.0f, 30.0f);
    // Slot 9 lies past last keyframe 2, so its time is not written to the file and does not count.
    doc.keyframes[9].setTime(3.0f);
    EXPECT_FALSE(doc.unsaved());
    doc.keyframes[2].setTime(2.5f);
    EXPECT_TRUE(doc.unsaved());
    EXPECT_EQ(doc.summary(), "Keyframes 0-2, 2.50 s, unsaved");

    // The modes and the loop are the file's; the view is kept in it, but
    // is no edit of the animation.
    doc.saveFile("keyframes.txt");
    // Keyframe 2's 2.5 s was written directly into the table. followEdits makes it part of the
    // state undo returns to, which is also the state just saved.
    doc.followEdits();
    doc.keyframes[9].setMode(InterpolationMode::Linear);
    doc.view.showFigure = 1;
    doc.view.camera.yaw = 45.0;
    EXPECT_FALSE(doc.unsaved());
    editJoint(1, 0.0f, 0.0f);
    doc.setInterpolation(InterpolationMode::Ease);
    EXPECT_TRUE(doc.unsaved());
    // The mark goes out again because the contents equal the saved ones once more; it does not
    // merely remember that an edit took place.
    doc.undo();
    EXPECT_FALSE(doc.unsaved());
    doc.setLoop(true);
    EXPECT_TRUE(doc.unsaved());
}

// Each slot keeps its own mode: Update Keyframe leaves it, Insert Keyframe
// gives the new keyframe the one before it, and a file keeps them with the
// loop and the view, which a load of a file that holds them brings back.
TEST_F(Document, ModesLoopAndViewGoWithTheKeyframesAndTheFile) {
    threeKeyframes();
    editJoint(1, 0.0f, 0.0f);
    doc.setInterpolation(InterpolationMode::Constant);
    EXPECT_EQ(doc.selectedInterpolation(), InterpolationMode::Constant);
    editJoint(1, 1.0f, 12.0f);
    doc.updateSlot();
    EXPECT_EQ(doc.keyframes[1].getMode(), InterpolationMode::Constant);
    EXPECT_EQ(doc.keyframes[1].getDOF(HEAD), 12.0f);
    // 1.5 s lies between keyframes 1 and 2, so the new keyframe takes slot 2 and the old keyframe
    // 2 moves to slot 3. Slot 2 must then have keyframe 1's Constant, and slot 3 the Smooth it
    // brought along.
    editJoint(0, 1.5f, 0.0f);
    doc.insertSlot();
    EXPECT_EQ(doc.keyframes[2].getMode(), InterpolationMode::Constant);
    EXPECT_EQ(doc.keyframes[3].getMode(), InterpolationMode::Smooth);
    // The record named keyframe 0, which is still Smooth, before the insert. Constant here shows
    // that the insert moved the selection away from it.
    EXPECT_EQ(doc.selectedInterpolation(), InterpolationMode::Constant);
    // Constant holds keyframe 1's pose until keyframe 2's time.
    EXPECT_EQ(doc.getInterpolatedJointDOFS(1.25f)[HEAD], 12.0f);
    // The hold lasts up to the next keyframe's time but does not include it: 1.499 s still gives
    // 12, and 1.5 s gives the inserted keyframe's 0.
    EXPECT_EQ(doc.getInterpolatedJointDOFS(1.499f)[HEAD], 12.0f);
    EXPECT_EQ(doc.getInterpolatedJointDOFS(1.5f)[HEAD], 0.0f);

    doc.setLoop(true);
    doc.view.renderStyle = RENDER_SOLID;
    doc.view.camera.tilt = -10.0;
    doc.view.onionSkin = 1;
    doc.saveFile("looped.txt");
    const Keyframe plain;
    scratch::writeFile("plain.txt", formatKeyframes(&plain, 0));

    doc.startAfresh();
    // A marker that differs from the saved view: it must survive the load of plain.txt and be
    // replaced by the load of looped.txt.
    doc.view.showFigure = 1;
    doc.loadFile("plain.txt");  // holds no view: the view stays
    EXPECT_FALSE(doc.loop);
    EXPECT_EQ(doc.view.showFigure, 1);
    // rfind with position 0 matches only at the very start, so this tests a prefix. The loaded
    // loop jumps, and a note about that may follow the message.
    EXPECT_EQ(doc.loadFile("looped.txt").status.rfind("Status: Keyframes loaded successfully", 0), 0u);
    EXPECT_TRUE(doc.loop);
    EXPECT_EQ(doc.keyframes[1].getMode(), InterpolationMode::Constant);
    EXPECT_EQ(doc.keyframes[2].getMode(), InterpolationMode::Constant);
    EXPECT_EQ(doc.view.renderStyle, RENDER_SOLID);
    EXPECT_EQ(doc.view.showFigure, 0);  // as it was saved
    EXPECT_EQ(doc.view.camera.tilt, -10.0);
    EXPECT_EQ(doc.view.onionSkin, 0);  // the view's own, not the file's
    EXPECT_FALSE(doc.unsaved());
}

// Where a cycle's last keyframe does not repeat the first pose the loop
// jumps: said once when that comes about, not again at every edit after.
TEST_F(Document, ALoopThatJumpsIsSaidOnce) {
    const char* const NOTE = "; the last keyframe does not repeat the first pose, so the loop jumps where it restarts";
    // Translate x ends at 2 and begins at 0, so the loop jumps as soon as it is turned on.
    threeKeyframes();
    EXPECT_EQ(doc.setLoop(true).status, std::string("Status: Loop on") + NOTE);
    EXPECT_EQ(doc.undo().status, "Status: Undid Loop on");
    EXPECT_FALSE(doc.loop);
    EXPECT_EQ(doc.redo().status, std::string("Status: Redid Loop on") + NOTE);
    EXPECT_TRUE(doc.loop);
    // Changing keyframe 1 touches neither end of the loop. The jump was there before this update,
    // so the note is not repeated.
    editJoint(1, 1.0f, 5.0f);
    EXPECT_EQ(doc.updateSlot().status, "Status: Keyframe 1 updated successfully");
    // The last keyframe put right, then moved off the first pose again.
    editJoint(2, 2.0f, 0.0f);
    // The whole pose of keyframe 0 is copied because editJoint sets only the head; translate x
    // would otherwise stay different and the loop would still jump.
    doc.joint_ui_data.setDOFVector(doc.keyframes[0].getDOFVector());
    EXPECT_EQ(doc.updateSlot().status, "Status: Keyframe 2 updated successfully");
    editJoint(2, 2.0f, 30.0f);
    EXPECT_EQ(doc.updateSlot().status, std::string("Status: Keyframe 2 updated") + NOTE);
    EXPECT_EQ(doc.undo().status, "Status: Undid Update Keyframe 2");
    // Redoing the update brings the jump about again after undo had removed it, so the note
    // returns with it.
    EXPECT_EQ(doc.redo().status, std::string("Status: Redid Update Keyframe 2") + NOTE);
    doc.saveFile("keyframes.txt");
    // A load gives the note even though the loop already jumped before it, since the keyframes are
    // newly brought in.
    EXPECT_EQ(doc.loadFile("keyframes.txt").status, std::string("Status: Keyframes loaded successfully") + NOTE);
}

// What the animation shows: the interpolation, held within the joint
// limits where a cubic segment overshoots them.
TEST_F(Document, PosesComeFromTheTableWithinTheJointLimits) {
    threeKeyframes();
    EXPECT_EQ(doc.getInterpolatedJointDOFS(1.0f)[ROOT_TRANSLATE_X], 1.0f);
    // Times before the first keyframe give the first pose, and times after the last one give the
    // last pose.
    EXPECT_EQ(doc.getInterpolatedJointDOFS(-1.0f)[ROOT_TRANSLATE_X], 0.0f);
    EXPECT_EQ(doc.getInterpolatedJointDOFS(9.0f)[ROOT_TRANSLATE_X], 2.0f);
    *doc.keyframes[1].getDOFPtr(R_KNEE) = 75.0f;
    *doc.keyframes[2].getDOFPtr(R_KNEE) = 75.0f;
    bool overshoots = false;
    for (float t = 0.0f; t <= 2.0f; t += 0.05f) {
        EXPECT_LE(doc.getInterpolatedJointDOFS(t)[R_KNEE], 75.0f) << t;
        // The same table interpolated without the joint limits. It has to exceed 75 somewhere, or
        // the check above would pass even if the document had stopped applying the limits.
        overshoots = overshoots || interpolateKeyframes(doc.keyframes, doc.maxValidKeyframe, t)[R_KNEE] > 75.0f;
    }
    // Were the cubic itself within the limit, no lost limit would show here.
    EXPECT_TRUE(overshoots);
}

}  // namespace
