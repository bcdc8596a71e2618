#include "curve_display.h"

#include <vector>

#include "application.h"
#include "glui.h"
#include "joint_limits.h"

namespace {

GLUI* window = nullptr;
GLUI_CurveView* view = nullptr;
int dof = ROOT_TRANSLATE_X;

// What the samples were last taken from: the curve is the table's alone, so
// the joint record's changes (a posing drag, a spinner) show it again
// without interpolating the whole animation once more. The sample times are
// the view's columns up to its end, which a held point keeps as it was.
struct SampledFrom {
    int dof = -1;
    int count = 0;
    float lastTime = 0;
    bool loop = false;
    int maxValid = -1;
    KeyframeValues table[MAX_KEYFRAMES];
};
SampledFrom sampled;

bool sampledFromThis(int count, float lastTime) {
    if (sampled.dof != dof || sampled.count != count || sampled.lastTime != lastTime || sampled.loop != document.loop ||
        sampled.maxValid != document.maxValidKeyframe)
        return false;
    for (int i = 0; i <= document.maxValidKeyframe; i++)
        if (!sameBits(sampled.table[i], document.keyframes[i].values())) return false;
    return true;
}

void sampleCurve() {
    const int count = view->get_sample_count();
    const float lastTime = view->get_sample_time(count - 1);
    if (sampledFromThis(count, lastTime)) return;
    std::vector<float> samples((size_t)count);
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] = document.getInterpolatedJointDOFS(view->get_sample_time((int)i))[dof];
    view->set_samples(samples.data(), (int)samples.size());
    sampled.dof = dof;
    sampled.count = count;
    sampled.lastTime = lastTime;
    sampled.loop = document.loop;
    sampled.maxValid = document.maxValidKeyframe;
    for (int i = 0; i <= document.maxValidKeyframe; i++) sampled.table[i] = document.keyframes[i].values();
}

}  // namespace

void setCurveView(GLUI* curvesWindow, GLUI_CurveView* curves) {
    window = curvesWindow;
    view = curves;
    sampled = SampledFrom();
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

    sampleCurve();
    showCurvePlayhead();
}

void showCurvePlayhead() {
    if (curveViewShown()) view->set_playhead(document.joint_ui_data.getTime());
}
