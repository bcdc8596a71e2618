#include "curve_window.h"

#include <algorithm>
#include <vector>

#include "application.h"
#include "curve_display.h"
#include "frame_export.h"
#include "glui.h"
#include "keyframe_drags.h"
#include "transport.h"
#include "window_place.h"

namespace {

GLUI* window = nullptr;

// The DOFs in the order of Joint Control's spinners, which Up and Down
// follow; each spinner's id is its DOF.
std::vector<int> dofsInSpinnerOrder() {
    std::vector<int> order;
    const GLUI* joints = GLUI_Master.find_glui("Joint Control");
    if (!joints) return order;
    for (const auto& control : joints->get_controls()) {
        const int id = control->get_id();
        if (control->get_kind() == GLUI_Kind::Spinner && id >= 0 && id < NUM_DOFS) order.push_back(id);
    }
    return order;
}

// Up (-1) or Down (+1): the DOF of the spinner above or below, stopping at
// the first and the last.
void stepCurve(int steps) {
    const std::vector<int> order = dofsInSpinnerOrder();
    for (size_t i = 0; i < order.size(); i++) {
        if (order[i] != curveDOF()) continue;
        const long next = (long)i + steps;
        if (next >= 0 && next < (long)order.size()) showCurveOf(order[(size_t)next]);
        return;
    }
}

void curvePicked(int) {
    if (renderingFrames()) return;
    const GLUI_CurveView* view = curveView();
    const int key = view->get_picked_key();
    switch (view->get_pick()) {
    case GLUI_CURVES_PICK_KEY: return goToKeyframe(key);
    case GLUI_CURVES_PICK_KEY_TIME: return keyframeTimeDragged(key, view->get_picked_time());
    case GLUI_CURVES_PICK_KEY_VALUE: return keyframeValueDragged(key, curveDOF(), view->get_picked_value());
    case GLUI_CURVES_PICK_KEY_DROP: return keyframeDragEnded();
    case GLUI_CURVES_PICK_KEY_CANCEL: return keyframeDragCancelled();
    case GLUI_CURVES_PICK_STEP: return stepCurve(view->get_steps());
    }
}

// Pixels between the window and the ones it stands beside.
const int GAP = 12;

// Where a control window is on the screen; false while unknown.
bool onScreen(const char* title, ScreenRect& r) {
    GLUI* glui = GLUI_Master.find_glui(title);
    if (!glui || !glui->get_screen_origin(r.x, r.y)) return false;
    glui->measure(r.w, r.h);
    return true;
}

// Under Joint Control, right of the view, where a 1280x800 screen has room
// beside the default view; else right of Render Control or of Joint Control,
// or below the row under the view, on screens with room there. Where none
// has room for it (1024x768), it stands at the screen's left edge just above
// the row under the view, over the view's lower left corner rather than over
// any control (Render Control's "Show curves" among them, which would then be
// out of reach).
void placeBesideTheOthers() {
    int width, height, screenWidth, screenHeight;
    window->measure(width, height);
    ScreenRect joints, keyframes, render;
    if (!window->get_screen_size(screenWidth, screenHeight) || !onScreen("Joint Control", joints) ||
        !onScreen("Keyframe Control", keyframes) || !onScreen("Render Control", render))
        return;
    const ScreenRect view{0, 0, Win[0], Win[1]};
    const int rowTop = std::min(keyframes.y, render.y);
    const int rowBottom = std::max(keyframes.y + keyframes.h, render.y + render.h);
    const std::vector<ScreenRect> corners = {
        {joints.x, joints.y + joints.h + GAP},
        {render.x + render.w + GAP, render.y},
        {joints.x + joints.w + GAP, joints.y},
        {keyframes.x, rowBottom + GAP},
    };
    const ScreenRect fallback{0, std::max(0, rowTop - height - GAP)};
    const ScreenRect place =
        firstFreePlace(width, height, corners, {view, joints, keyframes, render}, screenWidth, screenHeight, fallback);
    window->set_position(place.x, place.y);
}

void buildWindow() {
    window = GLUI_Master.create_glui("Curves", 0, Win[0] + GAP, Win[1] / 2);
    GLUI_CurveView* view = window->add_curve_view("Curves", -1, curvePicked);
    // Its callbacks run with the view window current, as the other control
    // windows' do.
    window->set_main_gfx_window(windowID);
    setCurveView(window, view);
    placeBesideTheOthers();
}

}  // namespace

void showCurvesChanged(int) {
    if (!windowSettings.showCurves) {
        if (window) window->hide();
        return;
    }
    if (window) {
        window->show();
    } else {
        buildWindow();
    }
    showCurve();
}

void showCurveOf(int dof) {
    if (dof < 0 || dof >= NUM_DOFS || dof == curveDOF()) return;
    setCurveDOF(dof);
    showCurve();
}

void jointControlPressed(GLUI_Control* control) {
    if (control->get_kind() == GLUI_Kind::Spinner) showCurveOf(control->get_id());
}
