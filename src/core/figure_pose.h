#ifndef QUILLO_FIGURE_POSE_H
#define QUILLO_FIGURE_POSE_H

// Where each part of the figure lies for a pose: plain arithmetic, no
// graphics library, so the drawing and the tests share one source of truth.
//
// The figure's frame has its origin at the torso's centre. The figure faces
// +z, its left side is +x and its right side −x, and +y is up. Every part is a
// box in a frame of its own whose origin is the part's pivot; a part's
// placement maps that frame into the figure's, with the root rotations
// included and the root translation left out (the view applies that).
//
// Angles follow the pose's degrees:
// - pitch +: the limb swings forward; roll +: it swings out to its own side;
//   yaw +: it turns about its own length, its front towards its own side.
// - elbow +: the forearm bends forward; knee +: the shin bends backward.
// - head +: the head turns about the vertical, its face towards +x.
// - beak: 0 closed, 1 open, the lower half turned down by 30 degrees per unit.
// Left and right limbs with the same values are mirror images.

#include <array>

#include "vector.h"

enum FigurePart {
    PART_TORSO = 0,
    PART_HEAD,
    PART_UPPER_BEAK,
    PART_LOWER_BEAK,
    PART_R_UPPER_ARM,
    PART_R_FOREARM,
    PART_L_UPPER_ARM,
    PART_L_FOREARM,
    PART_R_THIGH,
    PART_R_SHIN,
    PART_R_FOOT,
    PART_L_THIGH,
    PART_L_SHIN,
    PART_L_FOOT,
    NUM_PARTS
};

struct Point3 {
    float x, y, z;
};

// An axis-aligned box in a part's own frame.
struct FigureBox {
    Point3 lo, hi;
};

// A rigid motion as a column-major 4x4 matrix, the layout glMultMatrixf takes.
struct Placement {
    float m[16];

    static Placement identity();
    Placement translated(float x, float y, float z) const;  // this, then a move in the local frame
    Placement rotated(float degrees, int axis) const;       // this, then a turn about a local axis
    Point3 apply(const Point3& p) const;
    Point3 applyToDirection(const Point3& d) const;  // the rotation alone
};

enum { AXIS_X = 0, AXIS_Y, AXIS_Z };

// Beak opening per unit of the beak DOF.
const float BEAK_OPEN_DEGREES = 30.0f;

FigureBox figurePartBox(FigurePart part);

// A part's name where other programs see it (a glTF node, a BVH joint):
// lower case with underscores, the side first, "right_forearm".
const char* figurePartName(FigurePart part);

// One turn a joint makes: `scale` times the pose's value `dof`, in degrees,
// about the part's own `axis`.
struct JointTurn {
    int dof;
    int axis;
    float scale;
};

// How a part hangs from its parent: its pivot, in the parent's frame, and the
// turns it makes there, each about the axes the ones before it left (as
// glRotatef calls in that order). A part's placement is its parent's, moved
// to the pivot and turned. The torso, the root, has no parent and turns about
// its own centre; the upper beak and the feet make no turn.
struct FigureJoint {
    FigurePart parent;  // NUM_PARTS for the torso
    Point3 pivot;
    int turns;
    JointTurn turn[3];
};

const FigureJoint& figureJoint(FigurePart part);

// Where the figure's chains end, in the frame of the part they end: the top
// of the head, the tip of the beak, the hands and the ankles (the feet make
// no turn of their own). A skeleton's last bones reach to them.
struct FigureEnd {
    FigurePart part;
    Point3 at;
    const char* name;  // "head_top", "beak_tip", "right_hand", "right_ankle"
};
const int NUM_FIGURE_ENDS = 6;
extern const FigureEnd FIGURE_ENDS[NUM_FIGURE_ENDS];

// Each part's placement for a pose of NUM_DOFS values.
std::array<Placement, NUM_PARTS> figurePlacements(const Vector& pose);

#endif
