#include "curve_display.h"

#include <vector>

#include "application.h"
#include "glui.h"
#include "joint_limits.h"

namespace {

GLUI* window = nullptr;
GLUI_CurveView* view = nullptr;
int dof = ROOT_TRANSLATE_X;

}  // namespace

void setCurveView(GLUI* curvesWindow, GLUI_CurveView* curves) {
    window = curvesWindow;
    view = curves;
}

GLUI_CurveView* curveView() { return view; }

bool curveViewShown() { return view && window->is_shown(); }

int curveDOF() { return dof; }

void setCurveDOF(int shown) { dof = shown; }

void showCurve() {
    if (!curveViewShown()) return;
    const JointLimit& limit = JOINT_LIMITS[dof];
    view->set_curve(keyframeValueName(dof), limit.low, limit.high, limit.wraps);
    view->set_end(document.endTime());

    // The points are the values the keyframes hold; the curve, as the view
    // poses it, passes through them where they lie within the limits.
    const int count = document.maxValidKeyframe + 1;
    float times[MAX_KEYFRAMES], values[MAX_KEYFRAMES];
    for (int i = 0; i < count; i++) {
        times[i] = document.keyframes[i].getTime();
        values[i] = document.keyframes[i].getDOF(dof);
    }
    view->set_keys(times, values, count);
    const int id = document.joint_ui_data.getID();
    view->set_selected(id < count ? id : -1);

    std::vector<float> samples((size_t)view->get_sample_count());
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = document.getInterpolatedJointDOFS(view->get_sample_time((int)i))[dof];
    view->set_samples(samples.data(), (int)samples.size());
    showCurvePlayhead();
}

void showCurvePlayhead() {
    if (curveViewShown()) view->set_playhead(document.joint_ui_data.getTime());
}
