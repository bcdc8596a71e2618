// quillo-render against its floor, headless_floor: the same frames of the
// same animation, each program a whole process from its start to its exit,
// both pinned to the same cores (the last four this process may use, unless
// `cores` says otherwise). Rounds are interleaved, the order turned about
// from one round to the next, and the goal is judged on the ratio within
// each round, where both met the same neighbours' load. Needs no display.
//
//   floor_bench QUILLO_RENDER HEADLESS_FLOOR [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]
//
// The animation is bench_support.h's turnaround, 40 seconds (961 frames)
// unless `seconds` says otherwise: the cube, or with --figure the figure in
// Solid w/ outlines. Frames go to memory (/dev/shm) where it has room.
//
// Each round also runs the floor with --no-files, drawing and reading back
// alone: how far quillo-render is from a render whose files cost nothing.
//
// It checks that both measured the real thing: every file of every run is
// a whole frame, and in the first round every frame of the floor is byte for
// byte quillo-render's, the first showing the scene. It stops with
// "floor_bench: FAILED" otherwise.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame_files.h"
#include "netpbm.h"
#include "pinned_runs.h"

namespace {

using bench::fail;

std::string ppmName(int k) { return frameFileName(k); }

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc < 3) {
        fprintf(stderr,
                "Usage: floor_bench QUILLO_RENDER HEADLESS_FLOOR [--figure] [WIDTHxHEIGHT [rounds [seconds "
                "[cores]]]]\n");
        return 2;
    }
    const std::string render = argv[1], floor = argv[2];
    int next = 3;
    const bench::RunOptions options = bench::readRunOptions(argc, argv, next, {});
    const bool figure = options.figure;
    const int width = options.width, height = options.height, rounds = options.rounds;
    const float seconds = options.seconds;
    for (const std::string& program : {render, floor}) bench::expectExecutable(program);

    const int frames = frameCount(seconds);
    const long long fileSize = (long long)rawPpmHeader(width, height).size() + 3LL * width * height;
    const std::string work = bench::makeScratchDir(bench::scratchParent(2.5 * frames * fileSize));
    const std::string keyframes = work + "/keyframes.txt";
    bench::saveTurnaround(keyframes, seconds);
    const std::vector<int> cores = bench::lastCores(options.cores);
    const std::string size = options.size();

    enum Variant { Render, Floor, Drawing, VARIANTS };
    const auto run = [&](int variant) {
        const std::string dir = work + (variant == Render ? "/render" : variant == Floor ? "/floor" : "/drawing");
        bench::emptyDirectory(dir);
        sync();
        std::vector<std::string> args;
        if (variant != Render) {
            args = {floor, keyframes, dir, std::to_string(width), std::to_string(height)};
            if (figure) args.push_back("--figure");
            if (variant == Drawing) args.push_back("--no-files");
        } else {
            args = {render, "-q", "-s", size, "-o", dir, keyframes};
            if (figure) args.insert(args.end(), {"--figure", "--style", "outlines"});
        }
        const double elapsed = bench::runTogether({{args, cores}});
        if (variant != Drawing)
            for (long long bytes : bench::frameSizes(dir, frames, ppmName))
                if (bytes != fileSize) fail(dir + " holds a frame that is not whole");
        return elapsed;
    };

    run(Render), run(Floor);  // not counted: the page cache and the file system come up to speed
    std::vector<double> renders, floors, drawings, ratios, againstDrawing;
    for (int r = 0; r < rounds; r++) {
        double times[VARIANTS];
        // Render and floor next to each other, in turn first; the drawing alone after them.
        const int order[2][VARIANTS] = {{Render, Floor, Drawing}, {Floor, Render, Drawing}};
        for (int v : order[r % 2]) times[v] = run(v);
        renders.push_back(times[Render]);
        floors.push_back(times[Floor]);
        drawings.push_back(times[Drawing]);
        ratios.push_back(times[Render] / times[Floor]);
        againstDrawing.push_back(times[Render] / times[Drawing]);
        if (r == 0) {
            const std::vector<std::string> mine = bench::frameHashes(work + "/render", frames, ppmName),
                                           theirs = bench::frameHashes(work + "/floor", frames, ppmName);
            for (int k = 0; k < frames; k++)
                if (mine[k] != theirs[k]) fail("the floor's " + ppmName(k) + " differs from quillo-render's");
            bench::expectFrameShowsScene(work + "/render/" + ppmName(0), FrameFormat::Ppm, width, height, figure);
        }
    }

    const bench::Figure q = bench::figure(renders), f = bench::figure(floors), x = bench::figure(ratios),
                        d = bench::figure(drawings), y = bench::figure(againstDrawing);
    printf("quillo-render against its floor, %d frames at %s, %s, %d rounds, cores %s, frames under %s\n", frames,
           size.c_str(), figure ? "figure in Solid w/ outlines" : "cube", rounds, bench::describeCores(cores).c_str(),
           work.c_str());
    printf("  %-44s min %7.3f  median %7.3f s\n", "quillo-render, whole process", q.min, q.median);
    printf("  %-44s min %7.3f  median %7.3f s\n", "headless_floor, whole process", f.min, f.median);
    printf("  %-44s min %7.3f  median %7.3f s\n", "headless_floor --no-files (draw, read back)", d.min, d.median);
    printf("  %-44s min %7.3f  median %7.3f x   (goal <= 1.05)\n", "quillo-render / floor within each round", x.min,
           x.median);
    printf("  %-44s min %7.3f  median %7.3f x\n", "quillo-render / --no-files within each round", y.min, y.median);
    bench::finish();
}
