// Chunks of one render as a farm runs them with one core a task (Slurm's
// --cpus-per-task=1): one quillo-render process limited to one core is the
// base; 4 chunk processes, each limited to a core of its own, and 8 on 8,
// are measured against it, from the first start to the last exit. Each
// process chooses its rasterizer threads from the cores its affinity allows,
// as it does under a scheduler. Rounds run the three in an order that turns
// from round to round; the gains are judged within each round. Needs no
// display.
//
//   chunk_bench QUILLO_RENDER [--floor HEADLESS_FLOOR] [--figure] [WIDTHxHEIGHT [rounds [seconds [ppm|png]]]]
//
// By default 1920x1080, 5 rounds, 40 seconds (961 frames) of bench_support.h's
// turnaround, PPM frames; the cube, or with --figure the figure in Solid w/
// outlines. The cores are the last eight this process may use; with fewer,
// the chunk counts that fit, and the report says how many cores there were.
// Frames go to memory (/dev/shm) where it has room for one render.
//
// With --floor, each round also runs headless_floor --no-files the same
// ways: the drawing and read-back alone, which no writing can scale past,
// show how much of the chunks' gain the machine itself allows (the cores
// share the memory that the software renderer's frames pass through).
//
// It checks that it measured real frames: every file of every run is there,
// and in the first round the merged chunks are byte for byte the one
// process's frames, the first showing the scene. It stops with
// "chunk_bench: FAILED" otherwise.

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

FrameFormat format = FrameFormat::Ppm;
std::string nameOf(int k) { return frameFileName(k, format); }

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc < 2) {
        fprintf(stderr,
                "Usage: chunk_bench QUILLO_RENDER [--floor HEADLESS_FLOOR] [--figure] [WIDTHxHEIGHT [rounds [seconds "
                "[ppm|png]]]]\n");
        return 2;
    }
    const std::string render = argv[1];
    int next = 2;
    std::string floor;
    if (argc > next + 1 && strcmp(argv[next], "--floor") == 0) floor = argv[next + 1], next += 2;
    bench::RunOptions defaults;
    defaults.width = 1920, defaults.height = 1080;
    const bench::RunOptions options = bench::readRunOptions(
        argc, argv, next, defaults, {bench::RunField::Size, bench::RunField::Rounds, bench::RunField::Seconds});
    const bool figure = options.figure;
    const int width = options.width, height = options.height, rounds = options.rounds;
    const float seconds = options.seconds;
    if (argc > next) format = strcmp(argv[next++], "png") == 0 ? FrameFormat::Png : FrameFormat::Ppm;
    bench::expectExecutable(render);

    const int frames = frameCount(seconds);
    const double ppmBytes = (double)frames * (rawPpmHeader(width, height).size() + 3.0 * width * height);
    const std::string work = bench::makeScratchDir(bench::scratchParent(1.2 * ppmBytes));
    const std::string keyframes = work + "/keyframes.txt", out = work + "/frames";
    bench::saveTurnaround(keyframes, seconds);
    const std::vector<int> cores = bench::lastCores(8);
    std::vector<int> chunkCounts;
    for (int n : {4, 8})
        if (n <= (int)cores.size()) chunkCounts.push_back(n);
    if (chunkCounts.empty() && cores.size() > 1) chunkCounts.push_back((int)cores.size());
    const std::string size = options.size();

    // `chunks` processes, chunk k on cores[k] alone (the base: one, all
    // frames): quillo-render, or the floor drawing alone.
    const auto run = [&](int chunks, bool drawingAlone = false) {
        bench::emptyDirectory(out);
        sync();
        std::vector<bench::Run> runs;
        for (int k = 0; k < chunks; k++) {
            const std::string chunk = std::to_string(k) + "/" + std::to_string(chunks);
            std::vector<std::string> args;
            if (drawingAlone) {
                args = {floor,        keyframes, out,  std::to_string(width), std::to_string(height),
                        "--no-files", "--chunk", chunk};
                if (figure) args.push_back("--figure");
            } else {
                args = {render, "-q", "-s", size, "--format", frameFormatName(format), "-o", out, keyframes};
                if (figure) args.insert(args.end(), {"--figure", "--style", "outlines"});
                if (chunks > 1) args.insert(args.end(), {"--chunk", chunk});
            }
            runs.push_back({args, {cores[k]}});
        }
        const double elapsed = bench::runTogether(runs);
        if (!drawingAlone) bench::frameSizes(out, frames, nameOf);
        return elapsed;
    };

    run(1);  // not counted: the page cache comes up to speed
    std::vector<double> base;
    std::vector<std::vector<double>> chunked(chunkCounts.size()), gains(chunkCounts.size()),
        drawingGains(chunkCounts.size());
    std::vector<std::string> wholeHashes;
    for (int r = 0; r < rounds; r++) {
        const int variants = 1 + (int)chunkCounts.size();
        std::vector<double> times(variants);
        for (int i = 0; i < variants; i++) {
            const int v = (r + i) % variants;
            times[v] = run(v == 0 ? 1 : chunkCounts[v - 1]);
            if (r == 0) {
                const std::vector<std::string> hashes = bench::frameHashes(out, frames, nameOf);
                if (wholeHashes.empty()) {
                    wholeHashes = hashes;
                    bench::expectFrameShowsScene(out + "/" + nameOf(0), format, width, height, figure);
                } else if (hashes != wholeHashes) {
                    const std::string what = v == 0 ? "one process's" : std::to_string(chunkCounts[v - 1]) + " chunks'";
                    fail("the frames of " + what + " render differ from the first run's");
                }
            }
        }
        base.push_back(times[0]);
        for (size_t c = 0; c < chunkCounts.size(); c++) {
            chunked[c].push_back(times[c + 1]);
            gains[c].push_back(times[0] / times[c + 1]);
        }
        if (floor.empty()) continue;
        const double alone = run(1, true);
        for (size_t c = 0; c < chunkCounts.size(); c++) drawingGains[c].push_back(alone / run(chunkCounts[c], true));
    }

    const bench::Figure b = bench::figure(base);
    printf(
        "chunks on a core each against one process on one core, %d frames at %s, %s, %s frames, %d rounds, "
        "cores %s of the %zu this process may use; frames under %s\n",
        frames, size.c_str(), figure ? "figure in Solid w/ outlines" : "cube", frameFormatName(format), rounds,
        bench::describeCores(cores).c_str(), bench::allowedCores().size(), work.c_str());
    printf("  %-40s min %7.3f  median %7.3f s\n", "1 process on 1 core, all frames", b.min, b.median);
    for (size_t c = 0; c < chunkCounts.size(); c++) {
        const int n = chunkCounts[c];
        const bench::Figure t = bench::figure(chunked[c]), g = bench::figure(gains[c]);
        const std::string what = std::to_string(n) + " chunks, a core each";
        printf(
            "  %-40s min %7.3f  median %7.3f s   throughput within each round: min %5.2f  median %5.2f x"
            "   (goal >= %.1f)\n",
            what.c_str(), t.min, t.median, g.min, g.median,
            n == 4   ? 3.6
            : n == 8 ? 7.0
                     : 0.9 * n);
    }
    for (size_t c = 0; c < chunkCounts.size() && !floor.empty(); c++) {
        const bench::Figure g = bench::figure(drawingGains[c]);
        const std::string what = "drawing alone, " + std::to_string(chunkCounts[c]) + " on a core each";
        printf("  %-40s within each round, against one on one core: min %5.2f  median %5.2f x\n", what.c_str(), g.min,
               g.median);
    }
    if (chunkCounts.size() < 2) printf("  (fewer than 8 cores here: only the chunk counts that fit)\n");
    bench::finish();
}
