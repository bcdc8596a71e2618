// PNG frames against PPM frames: quillo-render writing the same animation
// both ways, each a whole process from its start to its exit, both pinned to
// the same cores (the last four this process may use, unless `cores` says
// otherwise), in rounds whose order turns about, judged within each round:
// PNG's throughput at least 0.8 times PPM's, and its bytes per frame at
// most a fifth. Then one frame's time split into its steps, each finished
// before the next, in this process on the first of those cores: drawing,
// read-back, compressing (or packing the PPM's bytes) and writing the file
// as the frame writer replaces it. Needs no display.
//
//   png_bench QUILLO_RENDER [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]
//
// The animation is bench_support.h's turnaround, 40 seconds (961 frames)
// unless `seconds` says otherwise: the cube, or with --figure the figure in
// Solid w/ outlines. Frames go to memory (/dev/shm) where it has room.
//
// It checks that it measured real frames: every file of every run is there,
// and in the first round every PNG decodes (libspng) to exactly the PPM's
// pixels, the first showing the scene. It stops with "png_bench: FAILED"
// otherwise.

#include <sched.h>
#include <unistd.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "animation_document.h"
#include "bench_support.h"
#include "figure.h"
#include "frame_files.h"
#include "frame_readback.h"
#include "frame_stream.h"
#include "frame_writer.h"
#include "keyframe_file.h"
#include "netpbm.h"
#include "offscreen_gl.h"
#include "pinned_runs.h"
#include "png_file.h"
#include "rasterizer_threads.h"
#include "replace_file.h"
#include "scene.h"
#include "view_format.h"
#include "wall_clock.h"

namespace {

using bench::Bytes;
using bench::fail;

int width = 640, height = 480;
bool figure = false;

std::string ppmName(int k) { return frameFileName(k, FrameFormat::Ppm); }
std::string pngName(int k) { return frameFileName(k, FrameFormat::Png); }

// Every PNG decodes to its PPM's pixels, and the first frame shows the scene.
void checkSamePixels(const std::string& ppmDir, const std::string& pngDir, int frames) {
    for (int k = 0; k < frames; k++) {
        const Bytes ppm = bench::framePixels(ppmDir + "/" + ppmName(k), FrameFormat::Ppm, width, height);
        if (bench::framePixels(pngDir + "/" + pngName(k), FrameFormat::Png, width, height) != ppm)
            fail(pngName(k) + " does not decode to " + ppmName(k) + "'s pixels");
        if (k == 0) bench::expectSceneShown(ppmDir + "/" + ppmName(k), ppm, figure);
    }
}

enum Phase { Draw, ReadBack, Compress, Pack, WritePng, WritePpm, PHASES };
const char* const phaseNames[PHASES] = {"draw (glFinish)",      "read-back",          "compress the PNG",
                                        "pack the PPM's bytes", "write the PNG file", "write the PPM file"};

// One frame's steps, each finished before the next, averaged over the
// animation; the files are replaced as the frame writer replaces them.
std::vector<double> phases(const std::string& keyframes, const std::string& dir, int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    if (sched_setaffinity(0, sizeof set, &set) != 0) fail("cannot pin this process");
    Scene scene;
    scene.showFigure = figure;
    scene.renderStyle = RENDER_SOLID_OUTLINED;
    chooseRasterizerThreads(scene, width, height);
    OffscreenGl gl;
    std::string error;
    if (!gl.open(width, height, VIEW_FRAMEBUFFER_FORMAT, error)) fail(error);
    initSceneGl();
    setSceneViewport(width, height);
    AnimationDocument animation(wallSeconds);
    if (loadKeyframes(keyframes.c_str(), animation.keyframes, &animation.maxValidKeyframe).kind != LoadResult::Loaded)
        fail("cannot load the animation");
    const int frames = frameCount(animation.endTime());
    const size_t w = width, h = height;
    Bytes bgra(w * h * 4), png;
    const std::string header = rawPpmHeader(width, height);
    Bytes ppm(header.begin(), header.end());
    ppm.resize(header.size() + w * h * 3);
    std::vector<double> sum(PHASES);
    bench::emptyDirectory(dir);
    for (int k = 0; k < frames; k++) {
        const Vector pose = animation.getInterpolatedJointDOFS(frameTime(k));
        scene.pose = &pose;
        double t = wallSeconds();
        drawScene(scene);
        glFinish();
        sum[Draw] += wallSeconds() - t;
        t = wallSeconds();
        readFrame(width, height, bgra.data());
        sum[ReadBack] += wallSeconds() - t;
        t = wallSeconds();
        png.clear();
        if (!encodePNG(bgra.data(), width, height, png)) fail("cannot encode a PNG");
        sum[Compress] += wallSeconds() - t;
        t = wallSeconds();
        rgbTopRowFirst(bgra.data(), width, height, width, height, &ppm[header.size()]);
        sum[Pack] += wallSeconds() - t;
        t = wallSeconds();
        if (replaceFileContents((dir + "/" + pngName(k)).c_str(), png.data(), png.size(), ReplaceOptions{}).kind !=
            ReplaceResult::Replaced)
            fail("cannot write the PNG");
        sum[WritePng] += wallSeconds() - t;
        t = wallSeconds();
        if (replaceFileContents((dir + "/" + ppmName(k)).c_str(), ppm.data(), ppm.size(), ReplaceOptions{}).kind !=
            ReplaceResult::Replaced)
            fail("cannot write the PPM");
        sum[WritePpm] += wallSeconds() - t;
    }
    checkSamePixels(dir, dir, frames);
    bench::emptyDirectory(dir);
    for (double& s : sum) s = 1000.0 * s / frames;
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc < 2) {
        fprintf(stderr, "Usage: png_bench QUILLO_RENDER [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]\n");
        return 2;
    }
    const std::string render = argv[1];
    int next = 2;
    const bench::RunOptions options = bench::readRunOptions(argc, argv, next, {});
    figure = options.figure, width = options.width, height = options.height;
    const int rounds = options.rounds;
    const float seconds = options.seconds;
    bench::expectExecutable(render);

    const int frames = frameCount(seconds);
    const double ppmBytes = (double)frames * (rawPpmHeader(width, height).size() + 3.0 * width * height);
    const std::string work = bench::makeScratchDir(bench::scratchParent(1.5 * ppmBytes));
    const std::string keyframes = work + "/keyframes.txt";
    bench::saveTurnaround(keyframes, seconds);
    const std::vector<int> cores = bench::lastCores(options.cores);
    const std::string size = options.size();

    std::vector<long long> ppmSizes, pngSizes;
    const auto run = [&](FrameFormat format) {
        const std::string dir = work + "/" + frameFormatName(format);
        bench::emptyDirectory(dir);
        sync();
        std::vector<std::string> args = {render, "-q", "-s",     size, "--format", frameFormatName(format),
                                         "-o",   dir,  keyframes};
        if (figure) args.insert(args.end(), {"--figure", "--style", "outlines"});
        const double elapsed = bench::runTogether({{args, cores}});
        (format == FrameFormat::Png ? pngSizes : ppmSizes) =
            bench::frameSizes(dir, frames, format == FrameFormat::Png ? pngName : ppmName);
        return elapsed;
    };

    run(FrameFormat::Ppm), run(FrameFormat::Png);  // not counted: the page cache comes up to speed
    std::vector<double> ppm, png, throughput;
    for (int r = 0; r < rounds; r++) {
        const bool pngFirst = r % 2 == 1;
        const double a = run(pngFirst ? FrameFormat::Png : FrameFormat::Ppm);
        const double b = run(pngFirst ? FrameFormat::Ppm : FrameFormat::Png);
        ppm.push_back(pngFirst ? b : a);
        png.push_back(pngFirst ? a : b);
        throughput.push_back(ppm.back() / png.back());
        if (r == 0) checkSamePixels(work + "/ppm", work + "/png", frames);
    }
    const double ppmPerFrame = std::accumulate(ppmSizes.begin(), ppmSizes.end(), 0.0) / frames;
    const double pngPerFrame = std::accumulate(pngSizes.begin(), pngSizes.end(), 0.0) / frames;
    bench::emptyDirectory(work + "/ppm");
    bench::emptyDirectory(work + "/png");
    const std::vector<double> steps = phases(keyframes, work + "/phases", cores.front());

    const bench::Figure p = bench::figure(ppm), n = bench::figure(png), t = bench::figure(throughput);
    printf(
        "PNG frames against PPM frames, quillo-render, %d frames at %s, %s, %d rounds, cores %s "
        "(PNG writers %d, PPM writers %d), frames under %s\n",
        frames, size.c_str(), figure ? "figure in Solid w/ outlines" : "cube", rounds,
        bench::describeCores(cores).c_str(), renderWriterThreads(FrameFormat::Png, (int)cores.size()),
        renderWriterThreads(FrameFormat::Ppm, (int)cores.size()), work.c_str());
    printf("  %-42s min %7.3f  median %7.3f s\n", "--format ppm, whole process", p.min, p.median);
    printf("  %-42s min %7.3f  median %7.3f s\n", "--format png, whole process", n.min, n.median);
    printf("  %-42s min %7.3f  median %7.3f x   (goal >= 0.80)\n", "PNG's throughput / PPM's, within each round", t.min,
           t.median);
    printf("  bytes per frame: PPM %.0f, PNG %.0f, 1/%.1f of the PPM's   (goal <= 1/5)\n", ppmPerFrame, pngPerFrame,
           ppmPerFrame / pngPerFrame);
    printf("  one frame's steps on core %d, each finished before the next (ms):", cores.front());
    for (int s = 0; s < PHASES; s++) printf("%s %s %.3f", s ? "," : "", phaseNames[s], steps[s]);
    printf("\n");
    bench::finish();
}
