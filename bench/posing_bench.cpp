// Time for what posing in the view does at each pointer move: a pick (a ray
// against the figure's parts), and a two-bone solve. Both must stay well
// under a millisecond, so that hovering and dragging cost the view nothing
// it would notice.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "figure_pick.h"
#include "keyframe.h"
#include "limb_ik.h"
#include "scene_camera.h"

namespace {

const int WIDTH = 640, HEIGHT = 480;

Vector posed() {
    Vector pose(NUM_DOFS);
    pose[ROOT_ROTATE_Y] = 20.0f;
    pose[R_SHOULDER_ROLL] = 40.0f;
    pose[L_ELBOW] = 60.0f;
    pose[R_KNEE] = 50.0f;
    return pose;
}

// Pixels across the figure and the background alike; the benchmark checks
// that it picked parts at all, so that it measures picks that test the boxes.
void pick(benchmark::State& state) {
    const Vector pose = posed();
    const SceneCamera camera;
    int k = 0, hits = 0;
    for (auto _ : state) {
        const double x = 200 + (k * 37) % 240, y = 100 + (k * 53) % 300;
        k++;
        const FigureHit hit = pickFigurePart(pose, camera.rayThroughPixel(pose, WIDTH, HEIGHT, x, y));
        hits += hit.part >= 0;
        benchmark::DoNotOptimize(hit);
    }
    if (k >= 100 && hits == 0) {
        fprintf(stderr, "posing_bench: no pick met the figure; the benchmark measures nothing\n");
        exit(1);
    }
}
BENCHMARK(pick);

// Targets beyond the arm's reach, where a drag that pulls a hand past it
// takes the solve to its limits. The benchmark checks that each solve moved
// the hand well nearer its target (a tenth of the way at least; these close
// about half of it), so that it measures solves that do the work.
void solveArm(benchmark::State& state) {
    const Vector rest = posed();
    const Point3 end = limbEnd(rest, LIMB_R_ARM);
    int k = 0, unmoved = 0;
    for (auto _ : state) {
        Vector pose = rest;
        const float d = 0.001f * (k++ % 200);
        const LimbReach reach = reachWithLimb(pose, LIMB_R_ARM, {end.x + d, end.y + 0.3f, end.z + 0.2f});
        benchmark::DoNotOptimize(reach);
        unmoved += !(reach.miss < 0.9f * std::sqrt(d * d + 0.3f * 0.3f + 0.2f * 0.2f));
    }
    if (unmoved > 0) {
        fprintf(stderr,
                "posing_bench: %d of %d solves left the hand less than a tenth nearer its target; the benchmark "
                "measures nothing\n",
                unmoved, k);
        exit(1);
    }
}
BENCHMARK(solveArm);

}  // namespace

BENCHMARK_MAIN();
