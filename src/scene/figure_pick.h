#ifndef QUILLO_FIGURE_PICK_H
#define QUILLO_FIGURE_PICK_H

// Which part of the figure a line of sight meets first: the parts' boxes as
// figure_pose places them, tested against the ray on the processor, so a
// pick reads no pixels back and costs a few microseconds.

#include "figure_pose.h"
#include "scene_camera.h"
#include "vector.h"

struct FigureHit {
    int part = -1;          // a FigurePart, or -1 where the ray meets no part
    double distance = 0.0;  // along the ray, in scene units
    Point3d local;          // where it meets the part, in the part's own frame
};

// The nearest part of the figure in a pose of NUM_DOFS values that the ray
// (in the figure's frame of that pose, scene_camera.h) meets.
FigureHit pickFigurePart(const Vector& pose, const SceneRay& ray);

#endif
