#ifndef QUILLO_ANIMATION_DOCUMENT_H
#define QUILLO_ANIMATION_DOCUMENT_H

// The animation being edited and everything that belongs to it: the keyframe
// table, whether it loops, the pose being edited (the joint record), the
// view it is seen in, the undo history, and what the keyframe file held when
// it was last loaded or saved. Each operation a
// user starts returns an Outcome for the status line. No window and no GL:
// the program's controls bind to the joint record's fields and show the
// outcomes; tests drive a document alone, on a clock of their own.

#include <functional>
#include <string>

#include "edit_runs.h"
#include "history.h"
#include "keyframe.h"
#include "vector.h"
#include "view_settings.h"

struct Outcome {
    std::string status;  // the status line's text: "Status: Keyframe 3 updated successfully"
};

class AnimationDocument {
public:
    // Seconds that never go back; they decide which edits join one undo step.
    using Clock = std::function<double()>;

    // The start-up state: one keyframe, slot i holding ID i, time 0 and
    // every DOF 0, as does the joint record; nothing to undo, nothing unsaved.
    explicit AnimationDocument(Clock clock);
    AnimationDocument(const AnimationDocument&) = delete;
    AnimationDocument& operator=(const AnimationDocument&) = delete;
    // Back to the start-up state, in place: the controls stay bound.
    void startAfresh();

    // The table: slots 0 .. maxValidKeyframe are the animation, and
    // maxValidKeyframe lies in 0 .. MAX_KEYFRAMES - 1.
    Keyframe keyframes[MAX_KEYFRAMES];
    int maxValidKeyframe = 0;
    // The pose being edited, with its time and its ID, which names the slot
    // the keyframe operations use. It never moves: controls stay bound to
    // its fields.
    Keyframe joint_ui_data;
    // Whether the animation is a cycle (interpolation.h): the last keyframe
    // then repeats the first pose, and the tangents at the two ends look
    // across the restart.
    bool loop = false;
    // The view's settings and camera. The keyframe file keeps them with the
    // animation and a load of a file that holds them brings them back, but
    // no change of them is an editing step, and none makes the table unsaved.
    ViewSettings view;

    // Called once an operation has put a new pose into the joint record
    // and before it records its step: the controls show it, and bring a
    // value outside their limits (from a keyframe file) back within them.
    void setJointRecordShown(std::function<void()> show) { showJointRecord = std::move(show); }

    // Load Keyframe: the slot the joint record's ID names into the joint
    // record, its stored ID included.
    Outcome loadSlot();
    // Update Keyframe: the joint record into the slot its ID names; storing
    // beyond the last keyframe extends the animation to that slot. A pose
    // that is not finite is refused.
    Outcome updateSlot();
    // Insert Keyframe: the joint record's pose at its time as a new keyframe
    // in time order, which the joint record's ID then names.
    Outcome insertSlot();
    // Delete Keyframe: the slot the joint record's ID names.
    Outcome deleteSlot();
    // The interpolation of the segment that leaves the slot the joint
    // record's ID names, as "Interpolation" shows and sets it: each slot has
    // its own, which Update Keyframe keeps and Insert Keyframe takes from
    // the keyframe before the new one.
    InterpolationMode selectedInterpolation() const;
    Outcome setInterpolation(InterpolationMode mode);
    // "Loop" ticked or cleared.
    Outcome setLoop(bool on);

    // Dragging a keyframe, as the timeline's ticks and the curve view's
    // points are dragged: its time to the frame of retimeRange
    // (keyframe_retime.h) nearest `time`, or DOF `dof` to `value` brought
    // within the DOF's limits. Each move changes the slot at once, and the
    // joint record with it when it shows that keyframe (its ID names it), so
    // that the view follows and Update Keyframe keeps what the drag set. A
    // drag is one step, recorded when it ends; one called off puts the table
    // and the joint record back as they were before it, and is no step. A
    // move of another keyframe or value ends the drag under way first; undo
    // and redo end it too. Ending or calling off with no drag under way says
    // nothing (an empty status).
    Outcome dragKeyframeTime(int id, float time);
    Outcome dragKeyframeValue(int id, int dof, float value);
    Outcome endKeyframeDrag();
    Outcome cancelKeyframeDrag();

    // The keyframe file. A load that fails changes nothing; one that works
    // shows the file's keyframe 0 in the joint record. Slots beyond the
    // file's last keyframe keep what they held.
    Outcome loadFile(const char* path);
    Outcome saveFile(const char* path);
    // Whether the table differs from what the last load or save left.
    bool unsaved() const;

    // Undo and redo of the steps below.
    Outcome undo();
    Outcome redo();
    // A step was made: the state before it is what undo brings back. A step
    // that changed nothing is none. Edits of one run join into one step as
    // edit_runs.h says.
    void recordStep(const std::string& label, int run = NO_RUN, EditGesture gesture = EditGesture::Own);
    // The joint record changed by what is no step (Time or Keyframe ID typed,
    // a render's last frame): the next step's state before is this one.
    void followEdits();
    // An edit under way cancelled (Escape during a drag): the step it made
    // is undone and forgotten, the table and the joint record as before it.
    void takeBackStep();
    // The joint record as the last step, or followEdits, left it: what an
    // edit being made now started from.
    KeyframeValues jointBeforeEdit() const { return baseline.joint; }

    // The pose the animation shows at `time`: the interpolation between the
    // keyframes, brought within the joint limits.
    Vector getInterpolatedJointDOFS(float time) const;
    float endTime() const { return keyframes[maxValidKeyframe].getTime(); }
    // "Keyframes 0-4, 3.00 s", with ", unsaved" while the file differs.
    std::string summary() const;

private:
    EditState state() const { return EditState::capture(keyframes, maxValidKeyframe, joint_ui_data, loop); }
    void jointRecordChanged();
    Outcome travel(bool (History::*move)(EditState&, std::string&), const char* verb, const char* nothing);
    std::string slotsJoinedNote(int first, int last) const;
    std::string timeOrderNote(int id) const;
    // A drag of `value` (a DOF, or KEYFRAME_TIME) of keyframe id starts,
    // unless it is the one under way.
    void beginDrag(int id, int value);
    // "Keyframe 2", "Keyframe 1 right knee": what the drag under way moves.
    std::string dragSubject() const;
    std::string dragShown(float v) const;
    // The value the drag under way moves, in `keyframe`.
    float draggedValue(const KeyframeValues& keyframe) const;
    // The table, the joint record and the loop as `state` holds them.
    void restore(const EditState& state);

    // A keyframe being dragged: what it moves, and the state before the
    // drag, which holds where it moved from and which calling it off brings
    // back.
    struct KeyframeDrag {
        bool active = false;
        int id = 0;
        int value = KEYFRAME_TIME;
        EditState before;
    };
    std::string loopSeamNote();
    bool selectedSlotExists() const;

    Clock clock;
    std::function<void()> showJointRecord;
    History history;
    EditRuns runs;
    EditState baseline;         // the state as the last step, or followEdits, left it
    EditState saved;            // the table as the last load or save left it
    bool loopJumpSaid = false;  // the status has said that the loop jumps where it restarts
    KeyframeDrag drag;
};

// "Keyframes 0-4, 3.00 s": the animation's keyframes and its length.
std::string animationSummary(int maxValid, float lastTime);

#endif
