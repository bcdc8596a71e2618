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

// Each part's placement for a pose of NUM_DOFS values.
std::array<Placement, NUM_PARTS> figurePlacements(const Vector& pose);

#endif
