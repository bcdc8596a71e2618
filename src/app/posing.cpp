#include "posing.h"

#include <GL/freeglut.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "application.h"
#include "control_display.h"
#include "curve_window.h"
#include "figure_pick.h"
#include "joint_limits.h"
#include "keyframe.h"
#include "limb_ik.h"
#include "pinned_feet.h"
#include "playback.h"

namespace {

const int NONE = -1;

// What a drag on a part does: the DOFs a horizontal and a vertical drag turn
// (with Shift, the third one instead of the horizontal), the limb whose end
// a Ctrl+drag moves, and the Joint Control panel that shows the part.
struct PartPosing {
    const char* name;
    int horizontal, vertical, shiftHorizontal;
    int limb;           // a FigureLimb, or NONE
    bool endOnlyBelow;  // only its lower third moves the limb's end
    const char* panel;
};

const PartPosing PARTS[NUM_PARTS] = {
    {"torso", ROOT_ROTATE_Y, ROOT_ROTATE_X, ROOT_ROTATE_Z, NONE, false, "Root"},
    {"head", HEAD, NONE, NONE, NONE, false, "Head"},
    {"upper beak", HEAD, NONE, NONE, NONE, false, "Head"},  // fixed to the head
    {"lower beak", NONE, BEAK, NONE, NONE, false, "Beak"},
    {"right upper arm", R_SHOULDER_ROLL, R_SHOULDER_PITCH, R_SHOULDER_YAW, NONE, false, "Right arm"},
    {"right forearm", NONE, R_ELBOW, NONE, LIMB_R_ARM, true, "Right arm"},
    {"left upper arm", L_SHOULDER_ROLL, L_SHOULDER_PITCH, L_SHOULDER_YAW, NONE, false, "Left arm"},
    {"left forearm", NONE, L_ELBOW, NONE, LIMB_L_ARM, true, "Left arm"},
    {"right thigh", R_HIP_ROLL, R_HIP_PITCH, R_HIP_YAW, NONE, false, "Right leg"},
    {"right shin", NONE, R_KNEE, NONE, LIMB_R_LEG, true, "Right leg"},
    {"right foot", NONE, R_KNEE, NONE, LIMB_R_LEG, false, "Right leg"},  // fixed to the shin
    {"left thigh", L_HIP_ROLL, L_HIP_PITCH, L_HIP_YAW, NONE, false, "Left leg"},
    {"left shin", NONE, L_KNEE, NONE, LIMB_L_LEG, true, "Left leg"},
    {"left foot", NONE, L_KNEE, NONE, LIMB_L_LEG, false, "Left leg"},
};

const char* const HAND_OR_FOOT[NUM_LIMBS] = {"right hand", "left hand", "right foot", "left foot"};

// A drag turns its DOFs this much per pixel of pointer: degrees, and beak
// units (0 closed, 1 open).
const float DEGREES_PER_PIXEL = 0.5f;
const float BEAK_PER_PIXEL = 0.01f;
// Pixels the pointer must move before a press on a part is a drag, not a
// click that selects it.
const int CLICK_REACH = 3;
// The undo history's run for posing drags: the moves of one drag make one step.
const int POSING_RUN = -3;

enum class DragKind { None, Turn, MoveEnd };

struct Drag {
    DragKind kind = DragKind::None;
    int part = NONE;
    int pressX = 0, pressY = 0;
    bool moved = false;
    bool stepTaken = false;
    Vector pressPose{NUM_DOFS};
    std::string label;
    // Turn: the DOFs the two directions turn, and the way each goes so that
    // the part follows the pointer.
    int horizontal = NONE, vertical = NONE;
    float horizontalSign = 1.0f, verticalSign = 1.0f;
    // MoveEnd: the limb, the plane facing the camera through its end at the
    // press, which the end moves in, and where the pointer's line of sight
    // met that plane at the press: the end moves as the pointer does from
    // there, without a jump to it.
    FigureLimb limb = LIMB_R_ARM;
    Point3d planePoint{0, 0, 0}, planeNormal{0, 0, 1}, grabbed{0, 0, 0};
    bool outOfReach = false;
    std::string statusBefore;  // shown again once the end is back within reach
};

Drag drag;
int hovered = NONE;
bool backgroundPressed = false;
int backgroundX = 0, backgroundY = 0;

Vector jointPose() { return document.joint_ui_data.getDOFVector(); }

SceneRay rayAt(const Vector& pose, int x, int y) {
    return viewCamera.camera().rayThroughPixel(pose, Win[0], Win[1], x + 0.5, y + 0.5);
}

FigureHit partAt(const Vector& pose, int x, int y) { return pickFigurePart(pose, rayAt(pose, x, y)); }

float ratePerPixel(int dof) { return dof == BEAK ? BEAK_PER_PIXEL : DEGREES_PER_PIXEL; }

// Which way a DOF must turn for the grabbed point to follow the pointer:
// the sign of the point's motion on the screen, along x or along y (down),
// as the DOF grows. Where it hardly moves that way, growing it is as good.
float followingSign(const Vector& pose, int part, const Point3d& local, int dof, bool alongX) {
    const SceneCamera camera = viewCamera.camera();
    const auto shown = [&](const Vector& p, ViewPixel& pixel) {
        const Point3 q = figurePlacements(p)[part].apply({(float)local.x, (float)local.y, (float)local.z});
        return camera.pixelOf(p, Win[0], Win[1], {q.x, q.y, q.z}, pixel);
    };
    Vector turned = pose;
    turned[dof] += ratePerPixel(dof);
    ViewPixel a, b;
    if (!shown(pose, a) || !shown(turned, b)) return 1.0f;
    const double moved = alongX ? b.x - a.x : b.y - a.y;
    return std::fabs(moved) < 1e-3 ? 1.0f : moved > 0 ? 1.0f : -1.0f;
}

void beginTurn(const FigureHit& hit, bool shift) {
    const PartPosing& p = PARTS[hit.part];
    drag.kind = DragKind::Turn;
    drag.horizontal = shift && p.shiftHorizontal != NONE ? p.shiftHorizontal : p.horizontal;
    drag.vertical = p.vertical;
    if (drag.horizontal != NONE)
        drag.horizontalSign = followingSign(drag.pressPose, hit.part, hit.local, drag.horizontal, true);
    if (drag.vertical != NONE)
        drag.verticalSign = followingSign(drag.pressPose, hit.part, hit.local, drag.vertical, false);
    drag.label = std::string(p.name) + " drag";
}

// Where the line of sight through (x, y) meets the drag's plane; false where
// it runs along the plane.
bool onPlane(const Vector& pose, int x, int y, Point3d& point) {
    const SceneRay ray = rayAt(pose, x, y);
    const Point3d& n = drag.planeNormal;
    const double along = ray.direction.x * n.x + ray.direction.y * n.y + ray.direction.z * n.z;
    if (std::fabs(along) < 1e-9) return false;
    const Point3d& p = drag.planePoint;
    const double t = ((p.x - ray.origin.x) * n.x + (p.y - ray.origin.y) * n.y + (p.z - ray.origin.z) * n.z) / along;
    point = {ray.origin.x + t * ray.direction.x, ray.origin.y + t * ray.direction.y,
             ray.origin.z + t * ray.direction.z};
    return true;
}

void beginMoveEnd(FigureLimb limb, int x, int y) {
    drag.kind = DragKind::MoveEnd;
    drag.limb = limb;
    const Point3 end = limbEnd(drag.pressPose, limb);
    drag.planePoint = {end.x, end.y, end.z};
    // The line of sight through the end's pixel: the plane through the end
    // at right angles to it faces the camera there.
    ViewPixel pixel;
    if (viewCamera.camera().pixelOf(drag.pressPose, Win[0], Win[1], drag.planePoint, pixel))
        drag.planeNormal = rayAt(drag.pressPose, (int)pixel.x, (int)pixel.y).direction;
    if (!onPlane(drag.pressPose, x, y, drag.grabbed)) drag.grabbed = drag.planePoint;
    drag.statusBefore = shownStatus();
    drag.label = std::string(HAND_OR_FOOT[limb]) + " move";
}

// Whether a press at `hit` with Ctrl moves its limb's end: on a foot, or on
// the lower third of a forearm or a shin.
bool movesEnd(const FigureHit& hit) {
    const PartPosing& p = PARTS[hit.part];
    if (p.limb == NONE) return false;
    if (!p.endOnlyBelow) return true;
    const float length = -figurePartBox((FigurePart)hit.part).lo.y;
    return hit.local.y <= -length * 2.0f / 3.0f;
}

bool press(int x, int y, int modifiers) {
    if (!viewSettings.showFigure) return false;
    const FigureHit hit = partAt(jointPose(), x, y);
    if (hit.part < 0) {
        backgroundPressed = true;
        backgroundX = x, backgroundY = y;
        return false;
    }
    // Playback would put its own pose over the drag's at its next frame.
    stopPlayback();
    drag = Drag();
    drag.part = hit.part;
    drag.pressX = x, drag.pressY = y;
    drag.pressPose = jointPose();
    if ((modifiers & GLUT_ACTIVE_CTRL) && movesEnd(hit))
        beginMoveEnd((FigureLimb)PARTS[hit.part].limb, x, y);
    else
        beginTurn(hit, (modifiers & GLUT_ACTIVE_SHIFT) != 0);
    hovered = hit.part;
    return true;
}

// The pose the drag gives with the pointer at (x, y), and what the status
// line should say of it ("" for nothing).
Vector dragged(int x, int y, std::string& note) {
    Vector pose = drag.pressPose;
    if (drag.kind == DragKind::Turn) {
        const int dx = x - drag.pressX, dy = y - drag.pressY;
        if (drag.horizontal != NONE)
            pose[drag.horizontal] =
                dofWithinJointLimit(drag.horizontal, drag.pressPose[drag.horizontal] +
                                                         drag.horizontalSign * ratePerPixel(drag.horizontal) * dx);
        if (drag.vertical != NONE)
            pose[drag.vertical] = dofWithinJointLimit(
                drag.vertical, drag.pressPose[drag.vertical] + drag.verticalSign * ratePerPixel(drag.vertical) * dy);
        if (drag.part == PART_TORSO && editSettings.pinFeet) {
            const char* slipped = slippedFeet(keepFeetPinned(pose, drag.pressPose, viewCamera.camera()));
            if (*slipped) note = std::string("Status: Pin feet: ") + slipped;
        }
        return pose;
    }
    // The end moves in its plane as the pointer's line of sight does.
    Point3d at;
    if (!onPlane(pose, x, y, at)) return pose;
    const Point3d& p = drag.planePoint;
    const Point3 target = {(float)(p.x + at.x - drag.grabbed.x), (float)(p.y + at.y - drag.grabbed.y),
                           (float)(p.z + at.z - drag.grabbed.z)};
    const bool outOfReach = !reachWithLimb(pose, drag.limb, target).reached;
    if (outOfReach)
        note = "Status: Out of reach";
    else if (drag.outOfReach)
        note = drag.statusBefore;
    drag.outOfReach = outOfReach;
    return pose;
}

// A click on a part without a drag: Joint Control points at its panel, and
// the curve view shows the DOF a drag up and down turns (the one across
// where there is none).
void select(int part) {
    showHighlightedPanel(part >= 0 ? PARTS[part].panel : nullptr);
    if (part >= 0) showCurveOf(PARTS[part].vertical != NONE ? PARTS[part].vertical : PARTS[part].horizontal);
}

}  // namespace

bool posingButton(int button, int state, int x, int y, int modifiers) {
    if (button != GLUT_LEFT_BUTTON) return false;
    if (state == GLUT_DOWN) return press(x, y, modifiers);
    if (backgroundPressed) {
        backgroundPressed = false;
        if (std::abs(x - backgroundX) < CLICK_REACH && std::abs(y - backgroundY) < CLICK_REACH) select(NONE);
    }
    if (drag.kind == DragKind::None) return false;
    if (!drag.moved) select(drag.part);
    drag.kind = DragKind::None;
    return true;
}

bool posingMotion(int x, int y) {
    if (drag.kind == DragKind::None) return false;
    if (!drag.moved && std::abs(x - drag.pressX) < CLICK_REACH && std::abs(y - drag.pressY) < CLICK_REACH) return true;
    drag.moved = true;
    // Playback started during the drag (Space) would put its own pose over
    // the drag's at its next frame, as it would at the press.
    stopPlayback();
    std::string note;
    const Vector pose = dragged(x, y, note);
    document.joint_ui_data.setDOFVector(pose);
    // The spinners show the values as they change.
    showJointRecord();
    document.recordStep(drag.label, POSING_RUN, drag.stepTaken ? EditGesture::Continued : EditGesture::Own);
    drag.stepTaken = true;
    showAnimationSummary();
    if (!note.empty()) showStatus("%s", note.c_str());
    redrawView();
    return true;
}

void posingHover(int x, int y) {
    if (drag.kind != DragKind::None) return;
    int part = NONE;
    if (viewSettings.showFigure && x >= 0) part = partAt(jointPose(), x, y).part;
    if (part == hovered) return;
    hovered = part;
    redrawView();
}

bool posingCancel() {
    if (drag.kind == DragKind::None) return false;
    if (drag.stepTaken) {
        document.takeBackStep();
        showJointRecord();
        showAnimationSummary();
        showStatus("Status: Drag cancelled");
        redrawView();
    }
    drag.kind = DragKind::None;
    return true;
}

int highlightedPart() { return viewSettings.showFigure ? hovered : NONE; }

bool pinFeetAfterRootChange(const Vector& before) {
    if (!editSettings.pinFeet) return false;
    Vector pose = jointPose();
    const char* slipped = slippedFeet(keepFeetPinned(pose, before, viewCamera.camera()));
    document.joint_ui_data.setDOFVector(pose);
    showJointRecord();
    if (*slipped) showStatus("Status: Pin feet: %s", slipped);
    redrawView();
    return true;
}
