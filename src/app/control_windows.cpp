#include "control_windows.h"

#include <string>
#include <vector>

#include "application.h"
#include "control_display.h"
#include "curve_window.h"
#include "editing.h"
#include "frame_export.h"
#include "glui.h"
#include "interpolation_choice.h"
#include "joint_limits.h"
#include "keyframe_buttons.h"
#include "motion_export.h"
#include "playback.h"
#include "pose_commands.h"
#include "transport.h"

namespace {

GLUI_Timeline* timeline = nullptr;
GLUI_Spinner* jointSpinners[NUM_DOFS] = {};

const float SPINNER_SPEED = 0.1f;

// Between Keyframe Control and Render Control, beside it.
const int WINDOW_GAP = 23;

// One "Joint Control" spinner: its label and the DOF it edits, within that
// DOF's row of JOINT_LIMITS.
struct JointSpinner {
    const char* label;
    int dof;
};

// A button of "Joint Control", in a row under the last panel of its column.
struct PoseButton {
    const char* label;
    void (*operation)(int);
};

struct JointPanel {
    const char* title;
    std::vector<JointSpinner> spinners;
    bool newColumnBefore;
    std::vector<PoseButton> buttonsBelow;
};

// Root, head and beak; both arms; both legs: three columns. The arms' and
// legs' columns are of one height, so the pose buttons under them make one
// row.
const JointPanel JOINT_PANELS[] = {
    {"Root",
     {{"translate x:", ROOT_TRANSLATE_X},
      {"translate y:", ROOT_TRANSLATE_Y},
      {"translate z:", ROOT_TRANSLATE_Z},
      {"rotate x:", ROOT_ROTATE_X},
      {"rotate y:", ROOT_ROTATE_Y},
      {"rotate z:", ROOT_ROTATE_Z}},
     false,
     {}},
    {"Head", {{"head:", HEAD}}, false, {}},
    {"Beak", {{"beak:", BEAK}}, false, {}},
    {"Right arm",
     {{"shoulder pitch:", R_SHOULDER_PITCH},
      {"shoulder yaw:", R_SHOULDER_YAW},
      {"shoulder roll:", R_SHOULDER_ROLL},
      {"elbow:", R_ELBOW}},
     true,
     {}},
    {"Left arm",
     {{"shoulder pitch:", L_SHOULDER_PITCH},
      {"shoulder yaw:", L_SHOULDER_YAW},
      {"shoulder roll:", L_SHOULDER_ROLL},
      {"elbow:", L_ELBOW}},
     false,
     {{"Mirror Pose", mirrorPoseButton}}},
    {"Right leg",
     {{"hip pitch:", R_HIP_PITCH}, {"hip yaw:", R_HIP_YAW}, {"hip roll:", R_HIP_ROLL}, {"knee:", R_KNEE}},
     true,
     {}},
    {"Left leg",
     {{"hip pitch:", L_HIP_PITCH}, {"hip yaw:", L_HIP_YAW}, {"hip roll:", L_HIP_ROLL}, {"knee:", L_KNEE}},
     false,
     {{"Copy Pose", copyPoseButton}, {"Paste Pose", pastePoseButton}}},
};

void jointSpinnerChanged(int dof) { jointEdited(dof, editGesture(*jointSpinners[dof])); }

void timeOrIDChanged(int) { timeOrIDEdited(); }

void timelineChanged(int) { timelinePicked(timeline); }

// Text that a spinner could not read leaves its value as it was.
void reportInvalidText(GLUI_Spinner* spinner, const char* text) {
    std::string name = spinner->get_label();
    if (!name.empty() && name.back() == ':') name.pop_back();
    showStatus("Status: \"%s\" is not a number; %s stays %s", text, name.c_str(), spinner->shown_text().c_str());
}

}  // namespace

void initGlui() {
    GLUI_Master.set_glutIdleFunc(nullptr);
    Keyframe& joint_ui_data = document.joint_ui_data;

    // "Joint Control": one spinner per DOF, and the pose buttons.
    GLUI* glui_joints = GLUI_Master.create_glui("Joint Control", 0, Win[0] + 12, 0);
    for (const JointPanel& jointPanel : JOINT_PANELS) {
        if (jointPanel.newColumnBefore) glui_joints->add_column(0);
        GLUI_Panel* panel = glui_joints->add_panel(jointPanel.title, GLUI_PANEL_EMBOSSED);
        for (const JointSpinner& j : jointPanel.spinners) {
            GLUI_Spinner* spinner = glui_joints->add_spinner_to_panel(
                panel, j.label, GLUI_SPINNER_FLOAT, joint_ui_data.getDOFPtr(j.dof), j.dof, jointSpinnerChanged);
            jointSpinners[j.dof] = spinner;
            const JointLimit& limit = JOINT_LIMITS[j.dof];
            spinner->set_float_limits(limit.low, limit.high, limit.wraps ? GLUI_LIMIT_WRAP : GLUI_LIMIT_CLAMP);
            spinner->set_speed(SPINNER_SPEED);
        }
        if (jointPanel.buttonsBelow.empty()) continue;
        GLUI_Panel* row = glui_joints->add_panel("", GLUI_PANEL_NONE);
        for (const PoseButton& button : jointPanel.buttonsBelow) {
            if (&button != &jointPanel.buttonsBelow.front()) glui_joints->add_column_to_panel(row, 0);
            glui_joints->add_button_to_panel(row, button.label, 0, button.operation);
        }
    }

    // Under the legs: whether a change of the root keeps the feet where they are.
    glui_joints->add_checkbox("Pin feet", &editSettings.pinFeet, -1, GLUI_CB());

    // "Keyframe Control": the joint record's time and ID, the keyframe
    // operations, the status line and Quit.
    // Below the view, and below Joint Control where a small view leaves it
    // the taller, so that the wider Keyframe Control and Render Control
    // beside it cover none of its controls.
    int jointWidth = 0, jointHeight = 0;
    glui_joints->measure(jointWidth, jointHeight);
    const int belowTop = (Win[1] > jointHeight ? Win[1] : jointHeight) + 64;
    GLUI* glui_keyframe = GLUI_Master.create_glui("Keyframe Control", 0, 0, belowTop);

    GLUI_Panel* panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    GLUI_Spinner* timeSpinner = glui_keyframe->add_spinner_to_panel(panel, "Time:", GLUI_SPINNER_FLOAT,
                                                                    joint_ui_data.getTimePtr(), -1, timeOrIDChanged);
    timeSpinner->set_float_limits(TIME_MIN, TIME_MAX, GLUI_LIMIT_CLAMP);
    timeSpinner->set_speed(SPINNER_SPEED);
    glui_keyframe->add_column_to_panel(panel, 0);
    GLUI_Spinner* idSpinner = glui_keyframe->add_spinner_to_panel(panel, "Keyframe ID:", GLUI_SPINNER_INT,
                                                                  joint_ui_data.getIDPtr(), -1, timeOrIDChanged);
    idSpinner->set_int_limits(0, MAX_KEYFRAMES - 1, GLUI_LIMIT_CLAMP);
    idSpinner->set_speed(SPINNER_SPEED);

    glui_keyframe->add_separator();

    panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    glui_keyframe->add_button_to_panel(panel, "Load Keyframe", 0, loadKeyframeButton);
    glui_keyframe->add_button_to_panel(panel, "Load Keyframes From File", 0, loadKeyframesFromFileButton);
    glui_keyframe->add_button_to_panel(panel, "Start / Stop Animation", 0, animateButton);
    glui_keyframe->add_button_to_panel(panel, "Insert Keyframe", 0, insertKeyframeButton);
    glui_keyframe->add_column_to_panel(panel, 0);
    glui_keyframe->add_button_to_panel(panel, "Update Keyframe", 0, updateKeyframeButton);
    glui_keyframe->add_button_to_panel(panel, "Save Keyframes To File", 0, saveKeyframesToFileButton);
    glui_keyframe->add_button_to_panel(panel, "Render Frames To File", 0, renderFramesToFileButton);
    glui_keyframe->add_button_to_panel(panel, "Delete Keyframe", 0, deleteKeyframeButton);

    // The keyframes on the animation's time axis, and where "Time:" is. It
    // parts the buttons from the status line as a separator would, which
    // keeps the window within a 1024x768 screen below a 640x480 view.
    timeline = glui_keyframe->add_timeline("Timeline", -1, timelineChanged);

    panel = glui_keyframe->add_panel("", GLUI_PANEL_EMBOSSED);
    GLUI_StaticText* status = glui_keyframe->add_statictext_to_panel(panel, "Status: Ready");

    panel = glui_keyframe->add_panel("", GLUI_PANEL_NONE);
    glui_keyframe->add_button_to_panel(panel, "Quit", 0, quitButton);
    glui_keyframe->add_column_to_panel(panel, 0);
    // Made with about the longest summary, which sets the column's width.
    GLUI_StaticText* summary = glui_keyframe->add_statictext_to_panel(panel, "Keyframes 0-31, 10.00 s, unsaved");

    // Beside it all, from the top, where the window has the height for it:
    // how the selected keyframe's segment runs, and whether the animation
    // is a cycle.
    glui_keyframe->add_column(0);
    panel = glui_keyframe->add_panel("Interpolation", GLUI_PANEL_EMBOSSED);
    GLUI_RadioGroup* modes =
        glui_keyframe->add_radiogroup_to_panel(panel, &interpolationShown().mode, -1, interpolationChosen);
    for (int m = 0; m < INTERPOLATION_MODE_COUNT; m++)
        glui_keyframe->add_radiobutton_to_group(modes, interpolationModeLabel(static_cast<InterpolationMode>(m)));
    glui_keyframe->add_checkbox("Loop", &interpolationShown().loop, -1, loopToggled);

    // "Render Control": whether the view shows the figure or the cube, the
    // style the figure is drawn in, and whether the view shows onion skin
    // and the curve view; under them the motion's export for other tools,
    // stacked, which keeps the window narrow.
    int keyframeWidth = 0, keyframeHeight = 0;
    glui_keyframe->measure(keyframeWidth, keyframeHeight);
    GLUI* glui_render = GLUI_Master.create_glui("Render Control", 0, keyframeWidth + WINDOW_GAP, belowTop);
    panel = glui_render->add_panel("Render Style", GLUI_PANEL_EMBOSSED);
    GLUI_RadioGroup* styles = glui_render->add_radiogroup_to_panel(panel, &viewSettings.renderStyle, -1, GLUI_CB());
    glui_render->add_radiobutton_to_group(styles, "Wireframe");
    glui_render->add_radiobutton_to_group(styles, "Solid");
    glui_render->add_radiobutton_to_group(styles, "Solid w/ outlines");
    glui_render->add_checkbox("Show figure", &viewSettings.showFigure, -1, GLUI_CB());
    glui_render->add_checkbox("Onion skin", &viewSettings.onionSkin, -1, GLUI_CB());
    // The "Curves" window is built when first shown.
    glui_render->add_checkbox("Show curves", &windowSettings.showCurves, -1, showCurvesChanged);
    panel = glui_render->add_panel("Export", GLUI_PANEL_EMBOSSED);
    glui_render->add_button_to_panel(panel, "Export glTF", 0, exportGltfButton);
    glui_render->add_button_to_panel(panel, "Export BVH", 0, exportBvhButton);
    // What Render Frames To File writes, in a column of its own beside the
    // render style: no taller, the window still leaves room for the curve
    // view beside the others on a 1280x800 screen.
    glui_render->add_column(0);
    panel = glui_render->add_panel("Frame format", GLUI_PANEL_EMBOSSED);
    GLUI_RadioGroup* formats = glui_render->add_radiogroup_to_panel(panel, &frameFileFormat, -1, GLUI_CB());
    glui_render->add_radiobutton_to_group(formats, "PPM");
    glui_render->add_radiobutton_to_group(formats, "PNG");

    setDocumentControls({glui_joints, glui_keyframe, status, summary, timeline, glui_render});
    showAnimationSummary();
    // An operation of the document that puts a pose into the joint record
    // has the controls show it, within their limits, before it is a step.
    document.setJointRecordShown(showJointRecord);

    // Control callbacks then run with the view window current, and a changed
    // control redraws the view.
    glui_joints->set_main_gfx_window(windowID);
    glui_keyframe->set_main_gfx_window(windowID);
    glui_render->set_main_gfx_window(windowID);

    // Undo and redo work over every window, as over the view.
    GLUI_Master.set_shortcut_func(applicationShortcut);

    // Text typed into a spinner that is no number is reported, not read.
    glui_joints->set_invalid_text_func(reportInvalidText);
    // A joint spinner pressed shows its DOF's curve.
    glui_joints->set_press_func(jointControlPressed);
    glui_keyframe->set_invalid_text_func(reportInvalidText);
}

bool applicationShortcut(unsigned char key, int modifiers) {
    // A render's frames come from the table and pose it started with.
    if (renderingFrames()) return true;
    if (undoRedoKey(key, modifiers)) return true;
    if (!poseClipboardKey(key, modifiers)) return false;
    redrawView();
    return true;
}
