// What Mesa's rasterizer threads buy a headless render, and what they cost:
// quillo-render with the threads it chooses itself, and with each fixed
// count (LP_NUM_THREADS), against the one-thread floor, headless_floor with
// none, which draws, reads back and writes every frame on its one thread.
// Each run is a whole process from its start to its exit, pinned to the same
// cores (the last seven this process may use, unless `cores` says otherwise),
// timed in wall seconds and in the processor seconds the kernel counted for
// all its threads. Rounds run every variant in an order that turns from one
// round to the next; the goals are judged within each round:
//   - quillo-render's own choice at most 1.25 times the floor's processor
//     time per frame;
//   - its wall time at most 1.05 times the best of the fixed counts'.
// Needs no display.
//
//   thread_bench QUILLO_RENDER HEADLESS_FLOOR [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]
//   thread_bench --gui RENDER_BENCH [--figure] [WIDTHxHEIGHT [rounds [cores]]]
//
// With --gui it measures the GUI's Render Frames To File the same ways:
// render_bench --export-only, pinned and given each LP_NUM_THREADS, times
// one export in the real program's view and, in the same process, the
// one-thread floor (drawing, read-back, packing and writing every frame in
// turn); the floor of the run with no threads is the one the export is
// judged against. That needs an X display (bench/run-all starts an Xvfb);
// render_bench checks its own frames.
//
// The animation is bench_support.h's turnaround, 40 seconds (961 frames)
// unless `seconds` says otherwise: the cube, or with --figure the figure in
// Solid w/ outlines. Frames go to memory (/dev/shm) where it has room.
//
// It checks that it measured real frames: every file of every run is whole,
// and in the first round every run's frames are byte for byte the floor's,
// whose first shows the scene. It stops with "thread_bench: FAILED"
// otherwise.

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

// A variant: quillo-render with `threads` rasterizer threads (-1: its own
// choice), or the floor.
struct Variant {
    std::string name;
    bool floor;
    int threads;
};

// The GUI's export, measured by render_bench --export-only in a process of
// its own with `threads` rasterizer threads (-1: the program's choice): the
// export's wall and processor time, and the one-thread floor's.
struct GuiTimes {
    bench::Times exported, floor;
};

GuiTimes runGui(const std::string& renderBench, bool figure, int width, int height, int threads,
                const std::vector<int>& cores, const std::string& work) {
    bench::Run process;
    process.argv = {renderBench, "--export-only"};
    if (figure) process.argv.insert(process.argv.begin() + 1, "--figure");
    process.argv.insert(process.argv.end(), {std::to_string(width), std::to_string(height)});
    process.cores = cores;
    process.environment = {threads < 0 ? std::string("LP_NUM_THREADS") : "LP_NUM_THREADS=" + std::to_string(threads)};
    process.output = work + "/times.txt";
    bench::runTimed(process);
    GuiTimes t{};
    FILE* file = fopen(process.output.c_str(), "r");
    const bool read = file && fscanf(file, "export %lf %lf floor %lf %lf", &t.exported.wall, &t.exported.processor,
                                     &t.floor.wall, &t.floor.processor) == 4;
    if (file) fclose(file);
    if (!read) fail("render_bench --export-only printed no times");
    return t;
}

int gui(int argc, char** argv) {
    const std::string renderBench = argv[2];
    int next = 3;
    bench::RunOptions defaults;
    defaults.cores = 7;
    const bench::RunOptions options = bench::readRunOptions(
        argc, argv, next, defaults, {bench::RunField::Size, bench::RunField::Rounds, bench::RunField::Cores});
    const bool figure = options.figure;
    const int width = options.width, height = options.height, rounds = options.rounds;
    bench::expectExecutable(renderBench);
    const std::string work = bench::makeScratchDir();
    const std::vector<int> cores = bench::lastCores(options.cores);

    std::vector<int> counts = {-1};
    for (int threads : {0, 1, 2, 4, 6})
        if (threads < (int)cores.size()) counts.push_back(threads);
    const size_t count = counts.size();
    std::vector<std::vector<double>> wall(count), processor(count);
    std::vector<double> floorWall, floorProcessor, cpuRatio, wallRatio;
    for (int r = 0; r < rounds; r++) {
        std::vector<GuiTimes> times(count);
        for (size_t i = 0; i < count; i++) {
            const size_t v = (r + i) % count;
            times[v] = runGui(renderBench, figure, width, height, counts[v], cores, work);
        }
        const bench::Times floor = times[1].floor;  // counts[1] is 0: no rasterizer threads
        double bestWall = 1e300;
        for (size_t v = 1; v < count; v++) bestWall = std::min(bestWall, times[v].exported.wall);
        cpuRatio.push_back(times[0].exported.processor / floor.processor);
        wallRatio.push_back(times[0].exported.wall / bestWall);
        floorWall.push_back(floor.wall);
        floorProcessor.push_back(floor.processor);
        for (size_t v = 0; v < count; v++) {
            wall[v].push_back(times[v].exported.wall);
            processor[v].push_back(times[v].exported.processor);
        }
    }

    printf("rasterizer threads, GUI export at %dx%d, %s, %d rounds, cores %s\n", width, height,
           figure ? "figure in Solid w/ outlines" : "cube", rounds, bench::describeCores(cores).c_str());
    printf("  %-36s %21s %21s\n", "ms a frame, min / median", "wall", "processor");
    const auto row = [](const std::string& name, const std::vector<double>& w, const std::vector<double>& p) {
        const bench::Figure a = bench::figure(w), b = bench::figure(p);
        printf("  %-36s %9.3f / %9.3f %9.3f / %9.3f\n", name.c_str(), a.min, a.median, b.min, b.median);
    };
    row("one-thread floor, no threads", floorWall, floorProcessor);
    for (size_t v = 0; v < count; v++)
        row(counts[v] < 0 ? "export, the program's own choice" : "export, LP_NUM_THREADS=" + std::to_string(counts[v]),
            wall[v], processor[v]);
    const bench::Figure c = bench::figure(cpuRatio), w = bench::figure(wallRatio);
    printf("  own choice / floor, processor time   %7.2f / %7.2f x  (goal <= 1.25)\n", c.min, c.median);
    printf("  own choice / best fixed count, wall  %7.2f / %7.2f x  (goal <= 1.05)\n", w.min, w.median);
    bench::finish();
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc >= 3 && strcmp(argv[1], "--gui") == 0) return gui(argc, argv);
    if (argc < 3) {
        fprintf(stderr,
                "Usage: thread_bench QUILLO_RENDER HEADLESS_FLOOR [--figure] [WIDTHxHEIGHT [rounds [seconds "
                "[cores]]]]\n"
                "       thread_bench --gui RENDER_BENCH [--figure] [WIDTHxHEIGHT [rounds [cores]]]\n");
        return 2;
    }
    const std::string render = argv[1], floor = argv[2];
    int next = 3;
    bench::RunOptions defaults;
    defaults.cores = 7;
    const bench::RunOptions options = bench::readRunOptions(argc, argv, next, defaults);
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

    std::vector<Variant> variants = {{"floor, one thread", true, 0}, {"quillo-render, its own choice", false, -1}};
    for (int threads : {0, 1, 2, 4, 6})
        if (threads < (int)cores.size())
            variants.push_back({"quillo-render, LP_NUM_THREADS=" + std::to_string(threads), false, threads});

    const auto run = [&](const Variant& variant) {
        const std::string dir = work + "/out";
        bench::emptyDirectory(dir);
        sync();
        bench::Run process;
        if (variant.floor) {
            process.argv = {floor, keyframes, dir, std::to_string(width), std::to_string(height)};
            if (figure) process.argv.push_back("--figure");
        } else {
            process.argv = {render, "-q", "-s", size, "-o", dir, keyframes};
            if (figure) process.argv.insert(process.argv.end(), {"--figure", "--style", "outlines"});
        }
        process.cores = cores;
        process.environment = {variant.threads < 0 ? std::string("LP_NUM_THREADS")
                                                   : "LP_NUM_THREADS=" + std::to_string(variant.threads)};
        const bench::Times times = bench::runTimed(process);
        for (long long bytes : bench::frameSizes(dir, frames, ppmName))
            if (bytes != fileSize) fail(dir + " holds a frame that is not whole");
        return times;
    };

    run(variants[1]);  // not counted: the page cache and the file system come up to speed
    const size_t count = variants.size();
    std::vector<std::vector<double>> wall(count), processor(count);
    std::vector<double> cpuRatio, wallRatio;
    std::vector<std::string> floorHashes;
    for (int r = 0; r < rounds; r++) {
        std::vector<bench::Times> times(count);
        for (size_t i = 0; i < count; i++) {
            const size_t v = (r + i) % count;
            times[v] = run(variants[v]);
            if (r == 0) {
                const std::vector<std::string> hashes = bench::frameHashes(work + "/out", frames, ppmName);
                if (variants[v].floor) {
                    floorHashes = hashes;
                    bench::expectFrameShowsScene(work + "/out/" + ppmName(0), FrameFormat::Ppm, width, height, figure);
                } else if (!floorHashes.empty() && hashes != floorHashes) {
                    fail(variants[v].name + " wrote frames that differ from the floor's");
                }
            }
        }
        // The floor runs first in the first round, so every other run of it is checked.
        if (r == 0 && floorHashes.empty()) fail("the floor ran after the others in the first round");
        double bestWall = 1e300;
        for (size_t v = 2; v < count; v++) bestWall = std::min(bestWall, times[v].wall);
        cpuRatio.push_back(times[1].processor / times[0].processor);
        wallRatio.push_back(times[1].wall / bestWall);
        for (size_t v = 0; v < count; v++) {
            wall[v].push_back(1000.0 * times[v].wall / frames);
            processor[v].push_back(1000.0 * times[v].processor / frames);
        }
    }

    printf("rasterizer threads, %d frames at %s, %s, %d rounds, cores %s, frames under %s\n", frames, size.c_str(),
           figure ? "figure in Solid w/ outlines" : "cube", rounds, bench::describeCores(cores).c_str(), work.c_str());
    printf("  %-36s %21s %21s\n", "ms a frame, min / median", "wall", "processor");
    for (size_t v = 0; v < count; v++) {
        const bench::Figure w = bench::figure(wall[v]), p = bench::figure(processor[v]);
        printf("  %-36s %9.3f / %9.3f %9.3f / %9.3f\n", variants[v].name.c_str(), w.min, w.median, p.min, p.median);
    }
    const bench::Figure c = bench::figure(cpuRatio), w = bench::figure(wallRatio);
    printf("  own choice / floor, processor time   %7.2f / %7.2f x  (goal <= 1.25)\n", c.min, c.median);
    printf("  own choice / best fixed count, wall  %7.2f / %7.2f x  (goal <= 1.05)\n", w.min, w.median);
    bench::finish();
}
