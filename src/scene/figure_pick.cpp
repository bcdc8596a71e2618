#include "figure_pick.h"

#include <algorithm>
#include <cmath>

namespace {

// A point or a direction in a part's own frame: the placement, a rigid
// motion, undone by its transpose.
Point3d intoPart(const Placement& p, const Point3d& v, bool isPoint) {
    const double x = v.x - (isPoint ? p.m[12] : 0.0), y = v.y - (isPoint ? p.m[13] : 0.0),
                 z = v.z - (isPoint ? p.m[14] : 0.0);
    return {p.m[0] * x + p.m[1] * y + p.m[2] * z, p.m[4] * x + p.m[5] * y + p.m[6] * z,
            p.m[8] * x + p.m[9] * y + p.m[10] * z};
}

// Where the ray enters the box (the slab test), or a negative distance where
// it misses it or the box lies behind its start.
double entry(const FigureBox& box, const Point3d& origin, const Point3d& direction) {
    const double o[3] = {origin.x, origin.y, origin.z}, d[3] = {direction.x, direction.y, direction.z};
    const double lo[3] = {box.lo.x, box.lo.y, box.lo.z}, hi[3] = {box.hi.x, box.hi.y, box.hi.z};
    double near = 0.0, far = INFINITY;
    for (int a = 0; a < 3; a++) {
        if (d[a] == 0.0) {
            if (o[a] < lo[a] || o[a] > hi[a]) return -1.0;
            continue;
        }
        double t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
        if (t0 > t1) std::swap(t0, t1);
        near = std::max(near, t0);
        far = std::min(far, t1);
        if (near > far) return -1.0;
    }
    return near;
}

}  // namespace

FigureHit pickFigurePart(const Vector& pose, const SceneRay& ray) {
    const auto placements = figurePlacements(pose);
    FigureHit nearest;
    for (int part = 0; part < NUM_PARTS; part++) {
        const Placement& placement = placements[part];
        const Point3d origin = intoPart(placement, ray.origin, true);
        const Point3d direction = intoPart(placement, ray.direction, false);
        const double t = entry(figurePartBox((FigurePart)part), origin, direction);
        if (t < 0.0 || (nearest.part >= 0 && t >= nearest.distance)) continue;
        nearest.part = part;
        nearest.distance = t;
        nearest.local = {origin.x + t * direction.x, origin.y + t * direction.y, origin.z + t * direction.z};
    }
    return nearest;
}
