#ifndef QUILLO_LIMB_IK_H
#define QUILLO_LIMB_IK_H

// Two-bone inverse kinematics for the figure's arms and legs: the angles
// that put a hand's wrist or a foot's ankle at a point, in closed form. The
// hinge (elbow, knee) follows from the law of cosines, then the shoulder or
// hip aims the limb; its yaw, the limb's twist about its own length, is kept.
// Everything stays within the joint limits: a point the limb cannot reach
// within them gets the nearest end the limits allow.

#include "figure_pose.h"
#include "vector.h"

enum FigureLimb { LIMB_R_ARM = 0, LIMB_L_ARM, LIMB_R_LEG, LIMB_L_LEG, NUM_LIMBS };

// The DOFs of a limb, and its two parts.
struct LimbJoints {
    int pitch, yaw, roll, bend;
    FigurePart upper, lower;
};
const LimbJoints& limbJoints(FigureLimb limb);

// The wrist (the forearm's far end) or the ankle (the shin's far end, where
// the foot hangs) of a pose of NUM_DOFS values, in the figure's frame.
Point3 limbEnd(const Vector& pose, FigureLimb limb);

struct LimbReach {
    bool reached;  // within REACH_TOLERANCE of the target
    float miss;    // the distance left between the end and the target, in scene units
};
const float REACH_TOLERANCE = 0.001f;

// Sets the limb's pitch, roll and bend in `pose` so that its end is at
// `target` (figure's frame), or as near as the limits allow; yaw and every
// other DOF stay.
LimbReach reachWithLimb(Vector& pose, FigureLimb limb, const Point3& target);

#endif
