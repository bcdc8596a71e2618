#include "joint_rotation.h"

Quaternion jointRotation(FigurePart part, const Vector& pose) {
    const FigureJoint& joint = figureJoint(part);
    Quaternion q;
    for (int t = 0; t < joint.turns; t++) {
        const JointTurn& turn = joint.turn[t];
        // The angle as the placement computes it, in single precision, so
        // that both describe the same turn.
        const float degrees = turn.scale * pose[turn.dof];
        q = q * Quaternion::aboutAxis(degrees, turn.axis);
    }
    return q.normalised();
}
