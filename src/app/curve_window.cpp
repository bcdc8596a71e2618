#include "curve_window.h"

#include <algorithm>
#include <vector>

#include "application.h"
#include "curve_display.h"
#include "frame_export.h"
#include "glui.h"
#include "keyframe_drags.h"
#include "transport.h"

namespace {

int placeX = 0, placeY = 0;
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

// Pixels between the window and the row of control windows it would
// otherwise stand in.
const int GAP = 12;

// Where the row below the view has no room for it (a 1024x768 screen), it
// stands at the screen's left edge just above the row, over the view's lower
// left corner rather than over any control (Render Control's "Show curves"
// among them, which would then be out of reach).
void placeAboveTheRowBelowTheView() {
    int width, height, screenWidth, screenHeight;
    window->measure(width, height);
    if (!window->get_screen_size(screenWidth, screenHeight) || placeX + width <= screenWidth) return;
    int top = placeY;
    for (const char* title : {"Keyframe Control", "Render Control"}) {
        const GLUI* row = GLUI_Master.find_glui(title);
        int x, y;
        if (row && row->get_screen_origin(x, y)) top = std::min(top, y);
    }
    window->set_position(0, top - height - GAP);
}

void buildWindow() {
    window = GLUI_Master.create_glui("Curves", 0, placeX, placeY);
    GLUI_CurveView* view = window->add_curve_view("Curves", -1, curvePicked);
    // Its callbacks run with the view window current, as the other control
    // windows' do.
    window->set_main_gfx_window(windowID);
    setCurveView(window, view);
    placeAboveTheRowBelowTheView();
}

}  // namespace

void setCurvesWindowPlace(int x, int y) {
    placeX = x;
    placeY = y;
}

void showCurvesChanged(int) {
    if (!viewSettings.showCurves) {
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
