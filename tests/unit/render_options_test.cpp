/*
 * Feeds whole command lines to parseRenderOptions and checks either the options that result or the
 * error text. Accepted lines are flattened by summary into one string, so a single comparison
 * covers the values and their side effects. The frame selections that come out of parsing then go
 * to selectFrames, which turns them into concrete frame ranges for a given animation length. The
 * last test skips the parser and checks that the chunks of one render join up without gaps.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "figure.h"
#include "render_options.h"

namespace {

// Splits at white space only, with no quoting, so no argument in the tables can hold a space. An
// empty line gives no arguments at all, and "--video=" stays one word with an empty value. No
// program name is put in front, so the parser is handed the arguments alone.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> result;
    for (std::string word; in >> word;) result.push_back(word);
    return result;
}

// What a command line comes to, in one line: every field, so that a case
// shows at once which option went where.
std::string summary(const RenderOptions& o) {
    // The pieces are written in a fixed order, whatever the order on the command line: "-q" given
    // first still ends up as "quiet" at the end. Most pieces appear only when they differ from the
    // default, which keeps the expected strings short. An unset figure prints nothing, while an
    // explicit --no-figure prints "no-figure".
    std::ostringstream out;
    out << (o.action == RenderOptions::Help      ? "help "
            : o.action == RenderOptions::Version ? "version "
                                                 : "")
        << o.keyframeFile << " -> " << o.output << " " << o.width << "x" << o.height << (o.figure ? " figure" : "")
        << (o.figureGiven && !o.figure ? " no-figure" : "") << " style" << o.style;
    // Default stream formatting applies, so the "+1e-3" of a case reads back as 0.001.
    if (o.cameraGiven) {
        const CameraPlacement& c = o.camera;
        out << " camera " << c.x << "," << c.y << "," << c.z << "," << c.yaw << "," << c.tilt;
    }
    // An open end prints as nothing: "10-" has no last frame and "-20" no first. A single number
    // sets both ends, so "-f 7" reads "7-7".
    const FrameSelection& f = o.frames;
    if (f.hasFirst || f.hasLast)
        out << " frames " << (f.hasFirst ? std::to_string(f.first) : "") << "-"
            << (f.hasLast ? std::to_string(f.last) : "");
    // One chunk is the whole render, so "--chunk 0/1" leaves the same summary as no option.
    if (f.chunks != 1) out << " chunk " << f.chunk << "/" << f.chunks;
    if (!o.video.empty()) out << " video " << o.video;
    // Ppm is the silent default; "--format=png --format ppm" showing no format proves that the
    // later option won.
    if (o.format != FrameFormat::Ppm) out << " " << frameFormatName(o.format);
    if (!o.manifest.empty()) out << " manifest " << o.manifest;
    if (!o.gltf.empty()) out << " gltf " << o.gltf;
    if (!o.bvh.empty()) out << " bvh " << o.bvh;
    // Depends on several options together: --gltf or --bvh alone turns frames off, and --output or
    // --video turns them on again. "-o ." does so too, although "." is also the default output, so
    // having been given must count and not just the value.
    out << (rendersFrames(o) ? "" : " no frames");
    if (o.quiet) out << " quiet";
    return out.str();
}

// Besides plain values, the cases fix the parsing rules: a repeated option takes its last value,
// short options can be run together as in "-qf3", "--" ends the options, and a lone "-" is a file
// name. "--help" ends the parsing, so the bad size after it goes unnoticed; with the size first,
// the line is an error in the test of usage errors.
TEST(RenderOptions, CommandLinesThatMakeSense) {
    const struct {
        const char* line;
        // Compared in full with summary's text, so a change to its wording or order must be
        // carried into these strings.
        const char* options;
    } cases[] = {
        {"", "keyframes.txt -> . 640x480 style0"},
        {"walk.txt", "walk.txt -> . 640x480 style0"},
        {"-o frames --size 1920x1080 --figure --style solid walk.txt", "walk.txt -> frames 1920x1080 figure style1"},
        {"--output=out -s641x481 --style=outlines", "keyframes.txt -> out 641x481 style2"},
        {"-o - -f 10-20", "keyframes.txt -> - 640x480 style0 frames 10-20"},
        {"-o- --frames 10-", "keyframes.txt -> - 640x480 style0 frames 10-"},
        {"--frames -20", "keyframes.txt -> . 640x480 style0 frames -20"},
        {"-f 7", "keyframes.txt -> . 640x480 style0 frames 7-7"},
        {"-f 5-5 --chunk 3/4", "keyframes.txt -> . 640x480 style0 frames 5-5 chunk 3/4"},
        {"--chunk 0/1", "keyframes.txt -> . 640x480 style0"},
        {"--video out.mp4 -q", "keyframes.txt -> . 640x480 style0 video out.mp4 quiet"},
        {"--format png -o frames", "keyframes.txt -> frames 640x480 style0 png"},
        {"--format=png --format ppm", "keyframes.txt -> . 640x480 style0"},
        {"--format ppm -o -", "keyframes.txt -> - 640x480 style0"},
        {"--format ppm --video out.mp4", "keyframes.txt -> . 640x480 style0 video out.mp4"},
        {"--bvh walk.bvh -o out --format png --manifest m.txt",
         "keyframes.txt -> out 640x480 style0 png manifest m.txt bvh walk.bvh"},
        {"--manifest part-3.txt --format png --chunk 3/8",
         "keyframes.txt -> . 640x480 style0 chunk 3/8 png manifest part-3.txt"},
        {"-qf3 x.txt", "x.txt -> . 640x480 style0 frames 3-3 quiet"},
        {"--style wireframe --style solid -s 1x1 -s 2x3", "keyframes.txt -> . 2x3 style1"},
        {"-- -odd-name.txt", "-odd-name.txt -> . 640x480 style0"},
        {"-", "- -> . 640x480 style0"},
        {"--help --size 0x0", "help keyframes.txt -> . 640x480 style0"},
        {"-h", "help keyframes.txt -> . 640x480 style0"},
        {"--version", "version keyframes.txt -> . 640x480 style0"},
        {"--no-figure", "keyframes.txt -> . 640x480 no-figure style0"},
        {"--no-figure --figure", "keyframes.txt -> . 640x480 figure style0"},
        {"--camera 0.5,-1,-12,30,-10", "keyframes.txt -> . 640x480 style0 camera 0.5,-1,-12,30,-10"},
        {"--camera=+1e-3,0,-7.5,180.25,0", "keyframes.txt -> . 640x480 style0 camera 0.001,0,-7.5,180.25,0"},
        // The motion alone, or with frames where --output or --video asks.
        {"--gltf walk.glb", "keyframes.txt -> . 640x480 style0 gltf walk.glb no frames"},
        {"--bvh=walk.bvh -f 10-20", "keyframes.txt -> . 640x480 style0 frames 10-20 bvh walk.bvh no frames"},
        {"--gltf a.GLB --bvh a.bvh --chunk 1/4",
         "keyframes.txt -> . 640x480 style0 chunk 1/4 gltf a.GLB bvh a.bvh no frames"},
        {"--gltf walk.glb -o frames", "keyframes.txt -> frames 640x480 style0 gltf walk.glb"},
        {"--bvh walk.bvh -o .", "keyframes.txt -> . 640x480 style0 bvh walk.bvh"},
        {"--bvh walk.bvh --video walk.mp4", "keyframes.txt -> . 640x480 style0 video walk.mp4 bvh walk.bvh"},
    };
    for (const auto& c : cases) {
        const ParsedOptions parsed = parseRenderOptions(words(c.line));
        EXPECT_TRUE(parsed.ok) << c.line << ": " << parsed.error;
        EXPECT_EQ(summary(parsed.options), c.options) << c.line;
    }
}

// Each of the view's options is taken over the keyframe file's only where
// it was given.
TEST(RenderOptions, TheViewOptionsSayWhetherTheyWereGiven) {
    const struct {
        const char* line;
        // These record that an option was typed, not what it chose: --no-figure sets figureGiven
        // just as --figure does.
        bool figureGiven, styleGiven, cameraGiven;
    } cases[] = {
        {"walk.txt -s 320x240", false, false, false},  {"--figure", true, false, false},
        {"--no-figure", true, false, false},           {"--style wireframe", false, true, false},
        {"--camera 0,0,-7.5,0,0", false, false, true},
    };
    for (const auto& c : cases) {
        const ParsedOptions parsed = parseRenderOptions(words(c.line));
        ASSERT_TRUE(parsed.ok) << c.line;
        EXPECT_EQ(parsed.options.figureGiven, c.figureGiven) << c.line;
        EXPECT_EQ(parsed.options.styleGiven, c.styleGiven) << c.line;
        EXPECT_EQ(parsed.options.cameraGiven, c.cameraGiven) << c.line;
    }
}

TEST(RenderOptions, UsageErrorsSayWhatIsWrong) {
    const struct {
        const char* line;
        // Only the start of the message, so a long explanation need be spelled out in one case and
        // can be cut short in the others. Bad values are reported under the long name even when
        // the short option was typed, as "-s 640" shows, while a missing value is reported under
        // the spelling used.
        const char* error;
    } cases[] = {
        {"--size 0x0", "--size 0x0: expected WxH, width and height from 1, like 640x480"},
        {"-s 640", "--size 640: expected WxH"},
        {"-s 640x-4", "--size 640x-4: expected WxH"},
        {"-s 99999999999x4", "--size 99999999999x4: expected WxH"},
        {"-s", "-s needs a value (WxH)"},
        {"--frames 9-5", "--frames 9-5: the first frame, 9, is after the last, 5"},
        {"--frames -", "--frames -: expected A-B, A-, -B or N, with frame numbers from 0"},
        {"-f 1-2-3", "--frames 1-2-3: expected A-B"},
        {"-f x", "--frames x: expected A-B"},
        {"-f 3000000000", "--frames 3000000000: expected A-B"},
        {"--chunk 4/4", "--chunk 4/4: K counts from 0, so it must lie from 0 to 3"},
        {"--chunk 0/0", "--chunk 0/0: N must be at least 1"},
        {"--chunk 1", "--chunk 1: expected K/N, the K-th (from 0) of N chunks, like 0/4"},
        {"--chunk -1/4", "--chunk -1/4: expected K/N"},
        {"--style glossy", "--style glossy: expected wireframe, solid or outlines"},
        {"--style", "--style needs a value (STYLE)"},
        {"--colour", "unknown option --colour"},
        {"--siz 1x1", "unknown option --siz"},
        {"-x", "unknown option -x"},
        {"-qx", "unknown option -x"},
        {"--figure=yes", "--figure takes no value"},
        {"--camera 0,0,-7.5,30", "--camera 0,0,-7.5,30: expected X,Y,Z,YAW,TILT, five numbers like 0,0,-7.5,30,10"},
        {"--camera 0,0,-7.5,30,10,0", "--camera 0,0,-7.5,30,10,0: expected X,Y,Z,YAW,TILT"},
        {"--camera 0,0,far,30,10", "--camera 0,0,far,30,10: expected X,Y,Z,YAW,TILT"},
        {"--camera 0,,-7.5,30,10", "--camera 0,,-7.5,30,10: expected X,Y,Z,YAW,TILT"},
        {"--camera nan,0,-7.5,30,10", "--camera nan,0,-7.5,30,10: expected X,Y,Z,YAW,TILT"},
        {"--camera", "--camera needs a value (X,Y,Z,YAW,TILT)"},
        {"a.txt b.txt", "more than one keyframe file: a.txt and b.txt"},
        {"--video out.mp4 -o frames", "--video writes one file instead of frame files; leave out --output"},
        {"--video=", "--video needs a file name"},
        {"--format jpeg", "--format jpeg: expected ppm or png"},
        {"--format PNG", "--format PNG: expected ppm or png"},
        {"--format", "--format needs a value (FORMAT)"},
        {"--format png -o -", "--format png is for frame files, and -o - writes one PPM stream; leave out one of them"},
        {"--video out.mp4 --format png",
         "--format png is for frame files, and --video writes one video; leave out one of them"},
        {"--manifest m.txt -o -",
         "--manifest lists frame files, and -o - writes one PPM stream; leave out one of them"},
        {"--manifest m.txt --video out.mp4",
         "--manifest lists frame files, and --video writes one video; leave out one of them"},
        {"--manifest=", "--manifest needs a file name"},
        {"--gltf walk.glb --manifest m.txt",
         "--manifest lists frame files, and --gltf and --bvh alone render no frames; leave out one of them"},
        {"--size 0x0 --help", "--size 0x0: expected WxH"},
        {"--gltf", "--gltf needs a value (FILE.glb)"},
        {"--gltf=", "--gltf needs a file name"},
        {"--bvh=", "--bvh needs a file name"},
        {"--gltf walk.gltf", "--gltf walk.gltf: the file is binary glTF; name it .glb"},
        {"--gltf WALK.GLTF", "--gltf WALK.GLTF: the file is binary glTF; name it .glb"},
        {"--gltf same --bvh same", "--gltf and --bvh name the same file, same"},
        {"--bvh out.mp4 --video out.mp4", "--video and --bvh name the same file, out.mp4"},
    };
    for (const auto& c : cases) {
        const ParsedOptions parsed = parseRenderOptions(words(c.line));
        EXPECT_FALSE(parsed.ok) << c.line;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test; a match further into the message gives npos and fails.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.line << ": " << parsed.error;
    }
}

TEST(RenderOptions, SelectsTheFramesOfARangeOrChunk) {
    const struct {
        const char* line;
        // A negative count behaves like 0: no frames are selected.
        long long frameCount;
        long long first, last;  // empty: last == first - 1
    } cases[] = {
        {"", 241, 0, 240},
        {"", 1, 0, 0},
        {"", 0, 0, -1},
        {"", -5, 0, -1},
        {"-f 10-20", 241, 10, 20},
        {"-f 10-", 241, 10, 240},
        {"-f -20", 241, 0, 20},
        {"-f 240", 241, 240, 240},
        {"-f 200-999", 241, 200, 240},  // clipped to the animation
        {"-f 241-300", 241, 241, 240},  // wholly past it: nothing
        {"-f 241", 241, 241, 240},
        {"--chunk 0/4", 241, 0, 59},
        {"--chunk 1/4", 241, 60, 119},
        {"--chunk 3/4", 241, 180, 240},
        {"--chunk 0/1", 241, 0, 240},
        {"--chunk 2/32", 3, 0, -1},  // more chunks than frames: some get none
        {"--chunk 31/32", 3, 2, 2},
        {"-f 100-199 --chunk 1/2", 241, 150, 199},
        {"-f 100-199 --chunk 1/2", 120, 110, 119},
        {"--chunk 7/8", 2147483647, 1879048191, 2147483646},
    };
    for (const auto& c : cases) {
        // Stops the test on a parse error, since the selection used below would mean nothing.
        const ParsedOptions parsed = parseRenderOptions(words(c.line));
        ASSERT_TRUE(parsed.ok) << c.line;
        // The range is clipped to the animation before it is split. With 120 frames, "-f 100-199
        // --chunk 1/2" first becomes 100 to 119, and the second half of those 20 frames is 110 to
        // 119. The expected starts agree with K * count / N rounded down: chunk 3 of 4 over 241
        // frames starts at 723 / 4 = 180. For chunk 7 of 8 over 2147483647 frames that product no
        // longer fits in 32 bits.
        const FrameRange range = selectFrames(parsed.options.frames, c.frameCount);
        // For an empty range only the count matters; its two ends are left unchecked.
        if (c.last < c.first) {
            EXPECT_EQ(range.count(), 0) << c.line << " of " << c.frameCount;
        } else {
            EXPECT_EQ(range.first, c.first) << c.line << " of " << c.frameCount;
            EXPECT_EQ(range.last, c.last) << c.line << " of " << c.frameCount;
        }
    }
}

// Chunks rendered on different machines must merge into exactly the whole:
// in order, no frame twice, none missing, sizes apart by one at most.
TEST(RenderOptions, TheChunksOfARenderHoldEveryFrameOnce) {
    // The lengths include 0 and values smaller than the number of chunks, where some chunks must
    // come out empty.
    for (long long frames : {0LL, 1LL, 2LL, 7LL, 241LL, 961LL})
        for (long long chunks : {1LL, 2LL, 3LL, 4LL, 8LL, 32LL, 1000LL}) {
            // The first frame no chunk has covered yet. The smallest size starts at the full
            // length, which no correct chunk can exceed, and the largest at 0, so the first chunk
            // replaces both or equals them.
            long long next = 0, smallest = frames, largest = 0;
            for (long long k = 0; k < chunks; k++) {
                // Neither end is set, so the chunks divide the whole animation.
                FrameSelection selection;
                selection.chunk = k;
                selection.chunks = chunks;
                const FrameRange range = selectFrames(selection, frames);
                // An empty chunk has no meaningful first frame to compare, and it adds 0 to next,
                // so the following chunk must still start at the same place.
                if (range.count() > 0) {
                    EXPECT_EQ(range.first, next) << k << "/" << chunks << " of " << frames;
                }
                next += range.count();
                smallest = std::min(smallest, range.count());
                largest = std::max(largest, range.count());
            }
            // Each non-empty chunk began where the one before ended, so reaching the full length
            // proves that nothing is missing or doubled. For 7 frames in 3 chunks, sizes of 2, 2
            // and 3 add up to 7 and differ by 1, which the next check allows.
            EXPECT_EQ(next, frames) << chunks << " chunks of " << frames;
            EXPECT_LE(largest - smallest, 1) << chunks << " chunks of " << frames;
        }
}

}  // namespace
