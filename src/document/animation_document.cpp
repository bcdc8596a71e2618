#include "animation_document.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "interpolation.h"
#include "joint_limits.h"
#include "keyframe_file.h"
#include "keyframe_load_failure.h"
#include "keyframe_retime.h"
#include "keyframe_table.h"

namespace {

__attribute__((format(printf, 1, 2))) std::string format(const char* text, ...) {
    char line[256];
    va_list args;
    va_start(args, text);
    vsnprintf(line, sizeof line, text, args);
    va_end(args);
    return line;
}

// Only what the keyframe file holds of the animation: slots 0 .. maxValid
// and the loop.
bool sameTable(const EditState& a, const EditState& b) {
    if (a.maxValid != b.maxValid || a.loop != b.loop) return false;
    for (int i = 0; i <= a.maxValid; i++)
        if (!sameBits(a.table[i], b.table[i])) return false;
    return true;
}

}  // namespace

AnimationDocument::AnimationDocument(Clock clock) : clock(std::move(clock)) { startAfresh(); }

void AnimationDocument::startAfresh() {
    const Keyframe fresh;
    for (int i = 0; i < MAX_KEYFRAMES; i++) {
        keyframes[i] = fresh;
        keyframes[i].setID(i);
    }
    maxValidKeyframe = 0;
    joint_ui_data = fresh;
    loop = false;
    view = ViewSettings();
    loopJumpSaid = false;
    drag.active = false;
    // What a document starts with is nothing to lose, and no step to undo.
    history.clear();
    runs.reset();
    baseline = saved = state();
}

void AnimationDocument::jointRecordChanged() {
    if (showJointRecord) showJointRecord();
}

Outcome AnimationDocument::loadSlot() {
    const int id = joint_ui_data.getID();
    joint_ui_data = keyframes[id];
    jointRecordChanged();
    recordStep("Load Keyframe " + std::to_string(id));
    // The next Update Keyframe stores into the slot of the ID now shown,
    // which a keyframe file can make another one than this.
    const int shownID = joint_ui_data.getID();
    if (shownID != id) return {format("Status: Keyframe %d loaded successfully; it carries ID %d", id, shownID)};
    return {format("Status: Keyframe %d loaded successfully", id)};
}

// Storing beyond the last keyframe extends the animation to that slot, so
// that what the user stores is played and saved. What the update leaves that
// the user may not expect (slots in between that join the animation, a time
// out of order with the neighbours' or equal to one) is said. A pose that is
// not finite (a render of keyframes near the float limit can interpolate to
// one) is refused: it could be neither played nor saved.
Outcome AnimationDocument::updateSlot() {
    const int id = joint_ui_data.getID();
    const int bad = joint_ui_data.firstNonFiniteValue();
    if (bad >= 0)
        return {format("Status: Keyframe %d not updated: %s is not a finite number", id, keyframeValueName(bad))};
    const int previousLast = maxValidKeyframe;
    const float previousTime = keyframes[id].getTime();
    // The slot's interpolation is its own, set where "Interpolation" shows it.
    const InterpolationMode mode = keyframes[id].getMode();
    keyframes[id] = joint_ui_data;
    keyframes[id].setMode(mode);
    if (id > maxValidKeyframe) maxValidKeyframe = id;
    recordStep("Update Keyframe " + std::to_string(id));

    std::string warnings;
    const float t = keyframes[id].getTime();
    if (id <= previousLast && t != previousTime)
        warnings += format("; its time moved from %.3f s to %.3f s", previousTime, t);
    if (id > previousLast + 1) warnings += slotsJoinedNote(previousLast + 1, id - 1);
    warnings += timeOrderNote(id);
    warnings += loopSeamNote();
    if (warnings.empty()) return {format("Status: Keyframe %d updated successfully", id)};
    return {format("Status: Keyframe %d updated%s", id, warnings.c_str())};
}

// Slots first .. last join the animation: what they hold. Only a load leaves
// anything but the start-up pose beyond the last keyframe (the slots above a
// shorter file's keep what they held), so those are said to be from before
// it, with their times, before a save takes them into the file.
std::string AnimationDocument::slotsJoinedNote(int first, int last) const {
    bool earlier = false;
    for (int i = first; i <= last; i++) earlier = earlier || !holdsStartSlot(keyframes, i);
    if (!earlier) {
        if (first == last) return format("; keyframe %d in between holds no pose of yours", first);
        return format("; keyframes %d-%d in between hold no pose of yours", first, last);
    }
    // The times of the first few, and of the last; the status line is short.
    const int SHOWN_TIMES = 3;
    std::string times;
    for (int i = first; i <= last; i++) {
        const bool skipped = i - first >= SHOWN_TIMES && i < last;
        if (skipped && i - first > SHOWN_TIMES) continue;
        times += (i == first ? "" : ", ") + (skipped ? "..." : format("%.3f", keyframes[i].getTime()));
    }
    if (first == last)
        return format("; keyframe %d in between holds a pose from before the last load, at %s s", first, times.c_str());
    return format("; keyframes %d-%d in between hold poses from before the last load, at %s s", first, last,
                  times.c_str());
}

// Keyframe id's time against its neighbours': playback jumps where a time is
// not after the one before it.
std::string AnimationDocument::timeOrderNote(int id) const {
    const float t = keyframes[id].getTime();
    if (id > 0 && t <= keyframes[id - 1].getTime()) {
        if (t < keyframes[id - 1].getTime())
            return format("; its time is before keyframe %d's, so playback jumps", id - 1);
        return format("; its time equals keyframe %d's, so playback jumps", id - 1);
    }
    if (id < maxValidKeyframe && t >= keyframes[id + 1].getTime()) {
        if (t > keyframes[id + 1].getTime())
            return format("; its time is after keyframe %d's, so playback jumps", id + 1);
        return format("; its time equals keyframe %d's, so playback jumps", id + 1);
    }
    return "";
}

// The new keyframe goes after every one at or before its time; the later
// ones move up a slot, each taking its new index as its ID.
Outcome AnimationDocument::insertSlot() {
    const float time = joint_ui_data.getTime();
    const int bad = joint_ui_data.firstNonFiniteValue();
    if (bad >= 0) return {format("Status: Keyframe not inserted: %s is not a finite number", keyframeValueName(bad))};
    const InsertResult result = insertKeyframe(keyframes, maxValidKeyframe, joint_ui_data.getDOFVector(), time);
    switch (result.status) {
    case InsertStatus::TABLE_FULL:
        return {format("Status: Keyframe not inserted: all %d keyframes are in use", MAX_KEYFRAMES)};
    case InsertStatus::TIME_TAKEN:
        return {format("Status: Keyframe not inserted: keyframe %d is at %.3f s: use Update Keyframe", result.slot,
                       keyframes[result.slot].getTime())};
    case InsertStatus::INSERTED: break;
    }
    joint_ui_data.setID(result.slot);
    jointRecordChanged();
    recordStep("Insert Keyframe " + std::to_string(result.slot));
    return {format("Status: Keyframe %d inserted at %.3f s", result.slot, time) + loopSeamNote()};
}

Outcome AnimationDocument::deleteSlot() {
    const int id = joint_ui_data.getID();
    switch (deleteKeyframe(keyframes, maxValidKeyframe, id)) {
    case DeleteStatus::ONLY_KEYFRAME: return {format("Status: Keyframe %d not deleted: it is the only keyframe", id)};
    case DeleteStatus::NO_SUCH_KEYFRAME:
        return {format("Status: Keyframe %d not deleted: the animation ends at keyframe %d", id, maxValidKeyframe)};
    case DeleteStatus::DELETED: break;
    }
    recordStep("Delete Keyframe " + std::to_string(id));
    if (maxValidKeyframe == 0) return {format("Status: Keyframe %d deleted; keyframe 0 remains", id)};
    return {format("Status: Keyframe %d deleted; keyframes 0-%d remain", id, maxValidKeyframe) + loopSeamNote()};
}

bool AnimationDocument::selectedSlotExists() const {
    const int id = joint_ui_data.getID();
    return id >= 0 && id < MAX_KEYFRAMES;
}

InterpolationMode AnimationDocument::selectedInterpolation() const {
    return selectedSlotExists() ? keyframes[joint_ui_data.getID()].getMode() : InterpolationMode::Smooth;
}

Outcome AnimationDocument::setInterpolation(InterpolationMode mode) {
    const int id = joint_ui_data.getID();
    if (!selectedSlotExists()) return {format("Status: Keyframe ID %d names no keyframe", id)};
    keyframes[id].setMode(mode);
    recordStep("Interpolation of keyframe " + std::to_string(id));
    const char* name = interpolationModeLabel(mode);
    if (id < maxValidKeyframe) return {format("Status: Keyframe %d to %d: %s", id, id + 1, name)};
    return {format("Status: Keyframe %d: %s, once a keyframe follows it", id, name)};
}

Outcome AnimationDocument::setLoop(bool on) {
    loop = on;
    recordStep(on ? "Loop on" : "Loop off");
    return {std::string(on ? "Status: Loop on" : "Status: Loop off") + loopSeamNote()};
}

// A cycle's last keyframe stands for its first: where their poses differ,
// playback and the frames jump at the restart. That is said once, when it
// comes about, and again only after it has been put right in between.
std::string AnimationDocument::loopSeamNote() {
    bool jumps = false;
    if (loop && maxValidKeyframe > 0) {
        const Keyframe& first = keyframes[0];
        const Keyframe& last = keyframes[maxValidKeyframe];
        for (int d = 0; d < NUM_DOFS; d++) jumps = jumps || first.getDOF(d) != last.getDOF(d);
    }
    const bool say = jumps && !loopJumpSaid;
    loopJumpSaid = jumps;
    return say ? "; the last keyframe does not repeat the first pose, so the loop jumps where it restarts" : "";
}

void AnimationDocument::beginDrag(int id, int value) {
    if (drag.active && drag.id == id && drag.value == value) return;
    endKeyframeDrag();
    drag.active = true;
    drag.id = id;
    drag.value = value;
    drag.before = state();
}

std::string AnimationDocument::dragSubject() const {
    if (drag.value == KEYFRAME_TIME) return format("Keyframe %d", drag.id);
    return format("Keyframe %d %s", drag.id, keyframeValueName(drag.value));
}

float AnimationDocument::draggedValue(const KeyframeValues& keyframe) const {
    return drag.value == KEYFRAME_TIME ? keyframe.time : keyframe.dofs[drag.value];
}

std::string AnimationDocument::dragShown(float v) const {
    return drag.value == KEYFRAME_TIME ? format("%.3f s", v) : format("%.3f", v);
}

// The keyframes keep their order, so the slot the drag moves stays the
// keyframe's, and nothing else moves.
Outcome AnimationDocument::dragKeyframeTime(int id, float time) {
    if (id < 0 || id > maxValidKeyframe)
        return {format("Status: Keyframe %d not moved: the animation ends at keyframe %d", id, maxValidKeyframe)};
    const RetimeRange range = retimeRange(keyframes, maxValidKeyframe, id);
    if (range.empty()) {
        if (id == 0) return {format("Status: Keyframe 0 not moved: keyframe 1 leaves no frame before it")};
        if (id == maxValidKeyframe)
            return {format("Status: Keyframe %d not moved: keyframe %d leaves no frame after it before %g s", id,
                           id - 1, TIME_MAX)};
        return {format("Status: Keyframe %d not moved: keyframes %d and %d leave no frame between them", id, id - 1,
                       id + 1)};
    }
    beginDrag(id, KEYFRAME_TIME);
    const float t = nearestRetime(range, time);
    keyframes[id].setTime(t);
    if (joint_ui_data.getID() == id) joint_ui_data.setTime(t);
    jointRecordChanged();
    std::string stop;
    if (id > 0 && t == nearestRetime(range, -1.0f) && time < t)
        stop = format(", a frame after keyframe %d", id - 1);
    else if (id < maxValidKeyframe && t == nearestRetime(range, TIME_MAX) && time > t)
        stop = format(", a frame before keyframe %d", id + 1);
    return {format("Status: Keyframe %d at %.3f s%s", id, t, stop.c_str())};
}

Outcome AnimationDocument::dragKeyframeValue(int id, int dof, float value) {
    if (id < 0 || id > maxValidKeyframe)
        return {format("Status: Keyframe %d not changed: the animation ends at keyframe %d", id, maxValidKeyframe)};
    if (dof < 0 || dof >= NUM_DOFS || !std::isfinite(value))
        return {format("Status: Keyframe %d not changed: no value to set", id)};
    beginDrag(id, dof);
    const JointLimit& limit = JOINT_LIMITS[dof];
    const float v = value < limit.low ? limit.low : value > limit.high ? limit.high : value;
    *keyframes[id].getDOFPtr(dof) = v;
    if (joint_ui_data.getID() == id) *joint_ui_data.getDOFPtr(dof) = v;
    jointRecordChanged();
    return {format("Status: %s %.3f%s", dragSubject().c_str(), v, v != value ? ", its limit" : "")};
}

Outcome AnimationDocument::endKeyframeDrag() {
    if (!drag.active) return {""};
    drag.active = false;
    const std::string subject = dragSubject();
    const bool time = drag.value == KEYFRAME_TIME;
    const KeyframeValues& from = drag.before.table[drag.id];
    const float now = draggedValue(keyframes[drag.id].values());
    if (sameBits(keyframes[drag.id].values(), from))
        return {format("Status: %s stays %s%s", subject.c_str(), time ? "at " : "", dragShown(now).c_str())};
    recordStep(time ? format("retime of keyframe %d", drag.id)
                    : format("%s change at keyframe %d", keyframeValueName(drag.value), drag.id));
    return {format("Status: %s %s from %s to %s", subject.c_str(), time ? "moved" : "changed",
                   dragShown(draggedValue(from)).c_str(), dragShown(now).c_str())};
}

Outcome AnimationDocument::cancelKeyframeDrag() {
    if (!drag.active) return {""};
    drag.active = false;
    restore(drag.before);
    jointRecordChanged();
    return {format("Status: %s back at %s", dragSubject().c_str(),
                   dragShown(draggedValue(drag.before.table[drag.id])).c_str())};
}

// The joint record then shows keyframe 0, as Load Keyframe would, so that
// the next Update Keyframe stores a pose of the file's.
Outcome AnimationDocument::loadFile(const char* path) {
    AnimationSettings settings;
    const LoadResult result = loadKeyframes(path, keyframes, &maxValidKeyframe, &settings);
    if (result.kind != LoadResult::Loaded) return {"Status: " + keyframeLoadFailure(path, result)};
    loop = settings.loop;
    // A file without a trailer says nothing of the view, which stays as it is.
    if (settings.inFile) takePicture(view, settings.view);
    drag.active = false;
    joint_ui_data = keyframes[0];
    joint_ui_data.setID(0);
    jointRecordChanged();
    recordStep("Load Keyframes From File");
    saved = state();
    // The file is the user's to keep as it is; where its times do not rise,
    // playback and the frames jump there, which is said.
    loopJumpSaid = false;
    const std::string seam = loopSeamNote();
    const int jump = firstKeyframeOutOfOrder(keyframes, maxValidKeyframe);
    if (jump < 0) return {"Status: Keyframes loaded successfully" + seam};
    const bool equal = keyframes[jump].getTime() == keyframes[jump - 1].getTime();
    return {format("Status: Keyframes loaded successfully; keyframe %d's time %s keyframe %d's, so playback jumps",
                   jump, equal ? "equals" : "is before", jump - 1) +
            seam};
}

Outcome AnimationDocument::saveFile(const char* path) {
    AnimationSettings settings;
    settings.loop = loop;
    settings.view = view;
    const SaveResult result = saveKeyframes(path, keyframes, maxValidKeyframe, settings);
    switch (result.kind) {
    case SaveResult::Saved:
    case SaveResult::SavedInPlace:
        saved = state();
        if (result.kind == SaveResult::Saved) return {"Status: Keyframes saved successfully"};
        return {"Status: Keyframes saved successfully (in place, not atomic: the directory is not writable)"};
    case SaveResult::NotFinite:
        return {format("Status: Keyframes not saved: %s of keyframe %d is not a finite number",
                       keyframeValueName(result.value), result.keyframe)};
    case SaveResult::NotRegularFile: return {format("Status: Failed to open file %s: not a regular file", path)};
    case SaveResult::OpenFailed: return {format("Status: Failed to open file %s: %s", path, strerror(result.error))};
    case SaveResult::WriteFailed: break;
    }
    return {format("Status: Failed to write file %s: %s%s", path, strerror(result.error),
                   result.damaged ? "; its old contents could not be put back" : "")};
}

bool AnimationDocument::unsaved() const { return !sameTable(state(), saved); }

// A drag under way is a step of its own before it is undone.
Outcome AnimationDocument::undo() {
    endKeyframeDrag();
    return travel(&History::undo, "Undid", "Status: Nothing to undo");
}

Outcome AnimationDocument::redo() {
    endKeyframeDrag();
    return travel(&History::redo, "Redid", "Status: Nothing to redo");
}

// One step back or forward: the state that step left comes back into the
// table and the joint record, in place.
Outcome AnimationDocument::travel(bool (History::*move)(EditState&, std::string&), const char* verb,
                                  const char* nothing) {
    EditState now = state();
    std::string label;
    if (!(history.*move)(now, label)) return {nothing};
    restore(now);
    baseline = now;
    runs.reset();
    jointRecordChanged();
    return {format("Status: %s %s", verb, label.c_str()) + loopSeamNote()};
}

void AnimationDocument::recordStep(const std::string& label, int run, EditGesture gesture) {
    const EditState now = state();
    const bool sameRun = runs.joins(run, gesture, clock());
    if (now == baseline) return;
    if (!sameRun) history.record(label, baseline);
    baseline = now;
}

void AnimationDocument::takeBackStep() {
    EditState before;
    if (!history.takeBack(before)) return;
    restore(before);
    baseline = before;
    runs.reset();
    jointRecordChanged();
}

void AnimationDocument::restore(const EditState& state) {
    state.apply(keyframes, maxValidKeyframe, joint_ui_data);
    loop = state.loop;
}

void AnimationDocument::followEdits() {
    baseline = state();
    runs.reset();
}

Vector AnimationDocument::getInterpolatedJointDOFS(float time) const {
    return animationPoseAt(keyframes, maxValidKeyframe, time, loop);
}

std::string AnimationDocument::summary() const {
    return animationSummary(maxValidKeyframe, endTime()) + (unsaved() ? ", unsaved" : "");
}

std::string animationSummary(int maxValid, float lastTime) {
    if (maxValid == 0) return format("Keyframe 0, %.2f s", lastTime);
    return format("Keyframes 0-%d, %.2f s", maxValid, lastTime);
}
