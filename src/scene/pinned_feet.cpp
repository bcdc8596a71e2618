#include "pinned_feet.h"

#include "limb_ik.h"

namespace {

Point3d through(const Matrix4& m, const Point3d& p) {
    const double in[4] = {p.x, p.y, p.z, 1.0};
    double out[4];
    m.transform(in, out);
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

}  // namespace

PinnedFeet keepFeetPinned(Vector& pose, const Vector& before, const SceneCamera& camera) {
    // The camera's frame stays put while the root moves: an ankle kept in
    // it is kept in the scene.
    const Matrix4 seenBefore = camera.viewMatrix(before);
    const Matrix4 backIntoFigure = camera.viewMatrix(pose).inverse();
    PinnedFeet feet;
    for (FigureLimb leg : {LIMB_R_LEG, LIMB_L_LEG}) {
        const Point3 ankle = limbEnd(before, leg);
        const Point3d eye = through(seenBefore, {ankle.x, ankle.y, ankle.z});
        const Point3d there = through(backIntoFigure, eye);
        const LimbReach reach = reachWithLimb(pose, leg, {(float)there.x, (float)there.y, (float)there.z});
        (leg == LIMB_R_LEG ? feet.rightSlipped : feet.leftSlipped) = !reach.reached;
    }
    return feet;
}

const char* slippedFeet(const PinnedFeet& feet) {
    if (feet.rightSlipped && feet.leftSlipped) return "both feet slipped";
    if (feet.rightSlipped) return "the right foot slipped";
    if (feet.leftSlipped) return "the left foot slipped";
    return "";
}
