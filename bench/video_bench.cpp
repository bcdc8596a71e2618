// quillo-render --video against the encoder alone: ffmpeg with the encoding
// settings quillo-render gives it, encoding the same raw frames read from a
// file in place of the pipe, so that what is left over is what drawing,
// reading back and handing on the frames add to the encoding. ffmpeg alone
// runs two ways: with the file as its one input, as a user would, and with
// quillo-render's whole command line, whose empty second input makes it read
// each input on a thread of its own (faster from a file too). Each program is
// a whole process from its start to its exit, all pinned to the same cores
// (the last seven this process may use, unless `cores` says otherwise), timed
// in wall seconds and in the processor seconds the kernel counted for all its
// threads and children (quillo-render's include its ffmpeg's). Rounds run
// them in an order that turns from one round to the next, and the goal is
// judged on the ratio of wall times within each round: quillo-render at most
// 1.1 times the faster of the two. Needs no display.
//
//   video_bench QUILLO_RENDER [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]
//
// The animation is bench_support.h's turnaround, 40 seconds (961 frames)
// unless `seconds` says otherwise: the cube, or with --figure the figure in
// Solid w/ outlines. Its frames are rendered once beforehand, untimed, as
// quillo-render's PPM stream (-o -), and kept without their headers as one
// file of bare RGB, what the pipe into ffmpeg carries. Files go to memory
// (/dev/shm) where it has room. The width and height must be even, as
// yuv420p needs, so that both encoders take the very same pictures.
//
// It checks that all measured the real thing: the stream's first frame shows
// the scene, and in the first round ffmpeg's framemd5 of every video lists
// one line for every frame of the animation, and the same lines for all. It
// stops with "video_bench: FAILED" otherwise.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "frame_files.h"
#include "netpbm.h"
#include "pinned_runs.h"

namespace {

using bench::fail;

// The program that quillo-render starts as "ffmpeg": the first on PATH.
std::string ffmpegOnPath() {
    const char* path = getenv("PATH");
    std::stringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::string candidate = (directory.empty() ? "." : directory) + "/ffmpeg";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    fail("there is no ffmpeg on PATH");
}

// The stream of `frames` raw PPMs in `streamPath`, each width x height, kept
// as bare RGB rows in `rawPath`; fails unless the stream holds exactly those
// frames, each with the header a raw PPM of that size has, the first showing
// the scene (the figure with `figure`).
void stripHeaders(const std::string& streamPath, const std::string& rawPath, int frames, int width, int height,
                  bool figure) {
    FILE* in = fopen(streamPath.c_str(), "rb");
    if (!in) fail("cannot read " + streamPath);
    FILE* out = fopen(rawPath.c_str(), "wb");
    if (!out) fail("cannot write " + rawPath);
    const std::string header = rawPpmHeader(width, height);
    std::vector<char> seen(header.size());
    bench::Bytes pixels(3ull * width * height);
    for (int k = 0; k < frames; k++) {
        if (fread(seen.data(), 1, seen.size(), in) != seen.size() || std::string(seen.begin(), seen.end()) != header)
            fail("frame " + std::to_string(k) + " of quillo-render's PPM stream has no " + std::to_string(width) + "x" +
                 std::to_string(height) + " raw PPM header");
        if (fread(pixels.data(), 1, pixels.size(), in) != pixels.size())
            fail("quillo-render's PPM stream ends within frame " + std::to_string(k));
        if (k == 0) bench::expectSceneShown("frame 0 of quillo-render's PPM stream", pixels, figure);
        if (fwrite(pixels.data(), 1, pixels.size(), out) != pixels.size()) fail("cannot write " + rawPath);
    }
    if (fgetc(in) != EOF) fail("quillo-render's PPM stream holds more than " + std::to_string(frames) + " frames");
    fclose(in);
    if (fclose(out) != 0) fail("cannot write " + rawPath);
}

// The frame lines of ffmpeg's framemd5 of `video` (stream, timestamps, size
// and MD5 of each decoded frame), without the comments that name the
// program and the file.
std::vector<std::string> framemd5(const std::string& ffmpeg, const std::string& video, const std::string& listing) {
    bench::runTogether({{{ffmpeg, "-v", "error", "-i", video, "-f", "framemd5", "-"}, {}, {}, listing}});
    FILE* in = fopen(listing.c_str(), "r");
    if (!in) fail("cannot read " + listing);
    std::vector<std::string> lines;
    std::string line;
    for (int c; (c = fgetc(in)) != EOF;) {
        if (c != '\n') {
            line += (char)c;
            continue;
        }
        if (!line.empty() && line[0] != '#') lines.push_back(line);
        line.clear();
    }
    fclose(in);
    if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    if (argc < 2) {
        fprintf(stderr, "Usage: video_bench QUILLO_RENDER [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]\n");
        return 2;
    }
    const std::string render = argv[1];
    int next = 2;
    bench::RunOptions defaults;
    defaults.cores = 7;
    const bench::RunOptions options = bench::readRunOptions(argc, argv, next, defaults);
    const bool figure = options.figure;
    const int width = options.width, height = options.height, rounds = options.rounds;
    const float seconds = options.seconds;
    if (width <= 0 || height <= 0 || width % 2 || height % 2) fail("the width and height must be even, as yuv420p's");
    bench::expectExecutable(render);
    const std::string ffmpeg = ffmpegOnPath();

    const int frames = frameCount(seconds);
    const double frameBytes = (double)rawPpmHeader(width, height).size() + 3.0 * width * height;
    const std::string work = bench::makeScratchDir(bench::scratchParent(2.2 * frames * frameBytes));
    const std::string keyframes = work + "/keyframes.txt", raw = work + "/frames.rgb";
    bench::saveTurnaround(keyframes, seconds);
    const std::vector<int> cores = bench::lastCores(options.cores);
    const std::string size = options.size();
    std::vector<std::string> style;
    if (figure) style = {"--figure", "--style", "outlines"};

    // The frames, once, as the pipe into ffmpeg would carry them.
    {
        const std::string stream = work + "/frames.ppm";
        std::vector<std::string> args = {render, "-q", "-s", size, "-o", "-", keyframes};
        args.insert(args.end(), style.begin(), style.end());
        bench::runTogether({{args, cores, {}, stream}});
        stripHeaders(stream, raw, frames, width, height, figure);
        unlink(stream.c_str());
    }

    enum Variant { Render, Encoder, TwoInputs, VARIANTS };
    const std::string videos[VARIANTS] = {work + "/a.mp4", work + "/b.mp4", work + "/c.mp4"};
    const auto run = [&](int variant) {
        const std::string& video = videos[variant];
        unlink(video.c_str());
        sync();
        bench::Run process;
        if (variant == Render) {
            process.argv = {render, "-q", "-s", size, "--video", video, keyframes};
            process.argv.insert(process.argv.end(), style.begin(), style.end());
        } else {
            // quillo-render's encoding settings (video_encoder.cpp), reading the file in place of the pipe:
            // with the one input a user would give, or with quillo-render's whole command line, whose empty
            // second input makes ffmpeg read each input on a thread of its own.
            process.argv = {ffmpeg,     "-hide_banner", "-loglevel",   "error", "-nostdin",   "-y", "-f", "rawvideo",
                            "-pix_fmt", "rgb24",        "-video_size", size,    "-framerate", "24", "-i", raw};
            if (variant == TwoInputs)
                process.argv.insert(process.argv.end(), {"-f", "rawvideo", "-pix_fmt", "gray", "-video_size", "2x2",
                                                         "-i", "file:/dev/null", "-map", "0:v"});
            process.argv.insert(process.argv.end(),
                                {"-c:v", "libx264", "-pix_fmt", "yuv420p", "-r", "24", "file:" + video});
        }
        process.cores = cores;
        const bench::Times times = bench::runTimed(process);
        struct stat st;
        if (stat(video.c_str(), &st) != 0 || st.st_size == 0) fail(video + " is missing or empty");
        return times;
    };

    run(Render), run(Encoder), run(TwoInputs);  // not counted: the page cache and the file system come up to speed
    std::vector<double> wall[VARIANTS], processor[VARIANTS], wallRatio, processorRatio;
    for (int r = 0; r < rounds; r++) {
        bench::Times times[VARIANTS];
        const int order[2][VARIANTS] = {{Render, Encoder, TwoInputs}, {TwoInputs, Encoder, Render}};
        for (int v : order[r % 2]) times[v] = run(v);
        for (int v = 0; v < VARIANTS; v++) {
            wall[v].push_back(times[v].wall);
            processor[v].push_back(times[v].processor);
        }
        // Against the faster of the two ways ffmpeg alone reads the file.
        const int alone = times[TwoInputs].wall < times[Encoder].wall ? TwoInputs : Encoder;
        wallRatio.push_back(times[Render].wall / times[alone].wall);
        processorRatio.push_back(times[Render].processor / times[alone].processor);
        if (r == 0) {
            const std::vector<std::string> mine = framemd5(ffmpeg, videos[Render], work + "/a.framemd5"),
                                           theirs = framemd5(ffmpeg, videos[Encoder], work + "/b.framemd5");
            if (framemd5(ffmpeg, videos[TwoInputs], work + "/c.framemd5") != theirs)
                fail("ffmpeg's video from the file with an empty second input differs from the one without");
            if ((int)mine.size() != frames)
                fail("quillo-render's video decodes to " + std::to_string(mine.size()) + " frames, not " +
                     std::to_string(frames));
            if ((int)theirs.size() != frames)
                fail("the encoder's video decodes to " + std::to_string(theirs.size()) + " frames, not " +
                     std::to_string(frames));
            for (int k = 0; k < frames; k++)
                if (mine[k] != theirs[k])
                    fail("frame " + std::to_string(k) +
                         " of quillo-render's video differs from the encoder's: " + mine[k] + " against " + theirs[k]);
        }
    }

    printf(
        "quillo-render --video against the encoder alone, %d frames at %s, %s, %d rounds, cores %s, files under "
        "%s\n",
        frames, size.c_str(), figure ? "figure in Solid w/ outlines" : "cube", rounds,
        bench::describeCores(cores).c_str(), work.c_str());
    printf("  %-44s %19s %19s\n", "s, min / median", "wall", "processor");
    const char* names[VARIANTS] = {"quillo-render --video, whole process", "ffmpeg from the raw file",
                                   "ffmpeg from the file, an empty 2nd input"};
    for (int v = 0; v < VARIANTS; v++) {
        const bench::Figure w = bench::figure(wall[v]), p = bench::figure(processor[v]);
        printf("  %-44s %8.3f / %8.3f %8.3f / %8.3f\n", names[v], w.min, w.median, p.min, p.median);
    }
    const bench::Figure w = bench::figure(wallRatio), p = bench::figure(processorRatio);
    printf("  %-44s %8.3f / %8.3f x  (goal <= 1.1)\n", "quillo-render / the faster encoder alone", w.min, w.median);
    printf("  %-44s %8.3f / %8.3f x\n", "the same, processor time", p.min, p.median);
    bench::finish();
}
