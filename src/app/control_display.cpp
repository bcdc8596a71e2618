/*
 * Copies the document's state into the control windows through one shared set of control pointers,
 * which setDocumentControls must fill in first. Bound controls are refreshed with sync_live, while
 * the timeline, summary and status line are handed their values. Wider refreshes call narrower
 * ones: show refreshes the joint record, then Render Control, then the summary, and sets the
 * status line last.
 */
#include "control_display.h"

#include <cstdarg>
#include <cstdio>

#include "application.h"
#include "curve_display.h"
#include "glui.h"

namespace {

DocumentControls controls;
char msg[256] = "";
InterpolationShown interpolation;

// Keyframe Control as the document has it.
void syncKeyframeControl() {
    // Both bound variables are set before sync_live, or the controls would show the previously
    // selected keyframe's mode.
    interpolation.mode = static_cast<int>(document.selectedInterpolation());
    interpolation.loop = document.loop ? 1 : 0;
    controls.glui_keyframe->sync_live();
}

}  // namespace

void setDocumentControls(const DocumentControls& shown) { controls = shown; }

InterpolationShown& interpolationShown() { return interpolation; }

void showJointRecord() {
    controls.glui_joints->sync_live();
    syncKeyframeControl();
    showTimeline();
}

void showTimeline() {
    GLUI_Timeline* timeline = controls.timeline;
    // Without a timeline the curve view is not refreshed from here either.
    if (!timeline) return;
    float times[MAX_KEYFRAMES];
    for (int i = 0; i <= document.maxValidKeyframe; i++) times[i] = document.keyframes[i].getTime();
    timeline->set_ticks(times, document.maxValidKeyframe + 1);
    timeline->set_end(document.endTime());
    const int id = document.joint_ui_data.getID();
    // The ID may lie past the table: with maxValidKeyframe 3, ID 3 is selected but ID 5 passes -1.
    timeline->set_selected(id <= document.maxValidKeyframe ? id : -1);
    timeline->set_playhead(document.joint_ui_data.getTime());
    showCurve();
}

void showPlayhead() {
    if (controls.timeline) controls.timeline->set_playhead(document.joint_ui_data.getTime());
    showCurvePlayhead();
}

void showKeyframeControl() { syncKeyframeControl(); }

void showAnimationSummary() {
    showTimeline();
    controls.summary->set_text(document.summary().c_str());
}

void showHighlightedPanel(const char* title) {
    for (const auto& control : controls.glui_joints->get_controls()) {
        auto* panel = dynamic_cast<GLUI_Panel*>(control.get());
        // Testing title first keeps a null out of the comparison and leaves every panel plain.
        if (panel) panel->set_highlighted(title && panel->get_label() == title);
    }
}

void show(const Outcome& outcome) {
    showJointRecord();
    if (controls.glui_render) controls.glui_render->sync_live();
    showAnimationSummary();
    // Passed through "%s" so that a percent sign in the outcome's text is not read as a
    // conversion.
    showStatus("%s", outcome.status.c_str());
}

// The message is formatted into msg and shown on the status line.
void showStatus(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // A longer message is cut to 255 characters plus the terminator.
    vsnprintf(msg, sizeof msg, format, args);
    va_end(args);
    controls.status->set_text(msg);
}

const char* shownStatus() { return controls.status->get_text(); }

EditGesture editGesture(const GLUI_Control& control) {
    switch (control.get_last_change()) {
    case GLUI_CHANGE_CONTINUED: return EditGesture::Continued;
    case GLUI_CHANGE_REPEATED: return EditGesture::Repeated;
    default: return EditGesture::Own;
    }
}
