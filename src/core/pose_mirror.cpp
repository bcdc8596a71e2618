#include "pose_mirror.h"

#include <utility>

#include "keyframe.h"

namespace {

const std::pair<int, int> SWAPPED[] = {
    {R_SHOULDER_PITCH, L_SHOULDER_PITCH},
    {R_SHOULDER_YAW, L_SHOULDER_YAW},
    {R_SHOULDER_ROLL, L_SHOULDER_ROLL},
    {R_ELBOW, L_ELBOW},
    {R_HIP_PITCH, L_HIP_PITCH},
    {R_HIP_YAW, L_HIP_YAW},
    {R_HIP_ROLL, L_HIP_ROLL},
    {R_KNEE, L_KNEE},
};

const int NEGATED[] = {ROOT_TRANSLATE_X, ROOT_ROTATE_Y, ROOT_ROTATE_Z, HEAD};

}  // namespace

Vector mirroredPose(const Vector& pose) {
    Vector result(pose);
    if (pose.getDim() < NUM_DOFS) return result;  // not a pose; nothing to mirror
    for (const auto& pair : SWAPPED) std::swap(result[pair.first], result[pair.second]);
    // 0 - v rather than -v: the same for every other value, but +0 for 0.
    for (int dof : NEGATED) result[dof] = 0.0f - result[dof];
    return result;
}
