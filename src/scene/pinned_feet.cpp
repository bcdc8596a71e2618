/*
 * Carries each ankle's old position through eye space into the figure's frame of the new pose,
 * where the leg's inverse kinematics reach for it, and puts the outcome into words.
 */
#include "pinned_feet.h"

#include "limb_ik.h"

PinnedFeet keepFeetPinned(Vector& pose, const Vector& before, const SceneCamera& camera) {
    // The camera's frame stays put while the root moves: an ankle kept in
    // it is kept in the scene.
    const Matrix4 seenBefore = camera.viewMatrix(before);
    // One inverse serves both legs: the view matrix reads only the root translation from the pose,
    // which bending a leg leaves alone.
    const Matrix4 backIntoFigure = camera.viewMatrix(pose).inverse();
    PinnedFeet feet;
    for (FigureLimb leg : {LIMB_R_LEG, LIMB_L_LEG}) {
        const Point3 ankle = limbEnd(before, leg);
        const Point3d eye = seenBefore.transformPoint({ankle.x, ankle.y, ankle.z});
        const Point3d there = backIntoFigure.transformPoint(eye);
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
