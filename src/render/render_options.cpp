/*
 * Turns the command line into one RenderOptions, and later turns the frame selection in it into a
 * concrete range once the animation's length is known. The parser walks the arguments, looks each
 * option up in a table for its spelling and need of a value, and hands the value to apply(), which
 * checks and stores it. Checks between options wait until the walk is over, so the order of the
 * arguments does not matter to them. The first bad argument ends the parse with a message. A
 * request for help or the version ends it early too, before those last checks.
 */
#include "render_options.h"

#include <cctype>
#include <climits>

#include "decimal_token.h"

namespace {

// A frame number or a count: decimal digits only, at most INT_MAX, since a
// render numbers its frames with an int.
bool parseNumber(const std::string& text, long long& value) {
    // Ten digits are as many as INT_MAX (2147483647) has, and ten nines still fit a long long, so
    // stoll cannot throw here. A sign, a space or an empty text is refused; so is a number padded
    // with zeros to eleven digits.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoll(text);
    // The value is already stored when this returns false, as for 3000000000, so callers must not
    // use it then.
    return value <= INT_MAX;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x. A second one, as in 640x480x2, lands in the height, where parseNumber
    // refuses it.
    const size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h))
        return false;
    if (w < 1 || h < 1) return false;
    // The casts lose nothing, since parseNumber has held both to INT_MAX. The caller's size
    // changes only once both halves are good.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// "A-B", "A-", "-B" or "N".
bool parseFrames(const std::string& text, FrameSelection& frames, std::string& error) {
    const std::string expected = "--frames " + text + ": expected A-B, A-, -B or N, with frame numbers from 0";
    const size_t dash = text.find('-');
    // Works on a copy, so a chunk already stored in the selection survives and a bad text leaves
    // the caller's selection as it was.
    FrameSelection parsed = frames;
    if (dash == std::string::npos) {
        if (!parseNumber(text, parsed.first)) return error = expected, false;
        // A single number is a range of one frame: 7 gives first 7 and last 7.
        parsed.last = parsed.first;
        parsed.hasFirst = parsed.hasLast = true;
    } else {
        const std::string a = text.substr(0, dash), b = text.substr(dash + 1);
        // An empty side means an open end. "10-" sets only hasFirst, "-20" only hasLast, and
        // selectFrames fills in the other from the animation. A dash with nothing on either side
        // is refused below.
        parsed.hasFirst = !a.empty();
        parsed.hasLast = !b.empty();
        if (!parsed.hasFirst && !parsed.hasLast) return error = expected, false;
        if (parsed.hasFirst && !parseNumber(a, parsed.first)) return error = expected, false;
        if (parsed.hasLast && !parseNumber(b, parsed.last)) return error = expected, false;
        // Equal ends pass, as "5-5" is one frame. Whether the frames exist cannot be told here,
        // because the animation is not loaded yet.
        if (parsed.hasFirst && parsed.hasLast && parsed.first > parsed.last) {
            error = "--frames " + text + ": the first frame, " + a + ", is after the last, " + b;
            return false;
        }
    }
    frames = parsed;
    return true;
}

bool parseChunk(const std::string& text, FrameSelection& frames, std::string& error) {
    const size_t slash = text.find('/');
    long long k = 0, n = 0;
    if (slash == std::string::npos || !parseNumber(text.substr(0, slash), k) ||
        !parseNumber(text.substr(slash + 1), n)) {
        error = "--chunk " + text + ": expected K/N, the K-th (from 0) of N chunks, like 0/4";
        return false;
    }
    // Tested before K, so that 0/0 is answered with the message about N and the next message never
    // offers a range ending at -1.
    if (n < 1) {
        error = "--chunk " + text + ": N must be at least 1";
        return false;
    }
    if (k >= n) {
        error = "--chunk " + text + ": K counts from 0, so it must lie from 0 to " + std::to_string(n - 1);
        return false;
    }
    // Only the chunk fields are written. Thus --frames and --chunk combine in either order, and
    // the chunk divides the range that --frames picks.
    frames.chunk = k;
    frames.chunks = n;
    return true;
}

bool parseStyle(const std::string& text, int& style) { return renderStyleOfWord(text.data(), text.size(), &style); }

// "X,Y,Z,YAW,TILT": five numbers, as the keyframe file's camera line holds them.
bool parseCamera(const std::string& text, CameraPlacement& camera) {
    double* const values[] = {&camera.x, &camera.y, &camera.z, &camera.yaw, &camera.tilt};
    size_t start = 0;
    for (size_t i = 0; i < 5; i++) {
        // The fifth number takes all the text that is left, so a sixth value is not dropped
        // silently but becomes part of what parseFiniteDouble must accept. With fewer than four
        // commas, find fails and the text is refused.
        const size_t comma = i < 4 ? text.find(',', start) : text.size();
        if (comma == std::string::npos || !parseFiniteDouble(text.data() + start, comma - start, values[i]))
            return false;
        start = comma + 1;
    }
    return true;
}

// Compares with the names frameFormatName gives, so the option's words and those names cannot
// drift apart. A new format must be added to the list in this loop.
bool parseFormat(const std::string& text, FrameFormat& format) {
    for (FrameFormat candidate : {FrameFormat::Ppm, FrameFormat::Png})
        if (text == frameFormatName(candidate)) return format = candidate, true;
    return false;
}

// Only the text is folded to lower case, so the suffix must be passed in lower case. The cast to
// unsigned char is needed because tolower is undefined for negative char values other than EOF.
bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    if (text.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[text.size() - suffix.size() + i])) != suffix[i]) return false;
    return true;
}

// How an option is spelled and whether it consumes a value; what it does is in apply(). An entry
// with takesValue set needs a valueName, because the message for a missing value appends it to a
// string, which a null pointer would break.
struct Option {
    char shortName;  // 0: none
    const char* longName;
    bool takesValue;
    const char* valueName;
};

// apply() picks its branch by the long name, so a new entry needs a branch there as well: without
// one the option would be accepted and do nothing. The help text is written separately and has to
// be kept in step by hand.
const Option OPTIONS[] = {
    {'o', "output", true, "DIR"},     {'s', "size", true, "WxH"},     {0, "figure", false, nullptr},
    {0, "no-figure", false, nullptr}, {0, "style", true, "STYLE"},    {0, "camera", true, "X,Y,Z,YAW,TILT"},
    {'f', "frames", true, "A-B"},     {0, "chunk", true, "K/N"},      {0, "video", true, "FILE"},
    {0, "gltf", true, "FILE.glb"},    {0, "bvh", true, "FILE.bvh"},   {0, "format", true, "FORMAT"},
    {0, "manifest", true, "FILE"},    {'q', "quiet", false, nullptr}, {'h', "help", false, nullptr},
    {0, "version", false, nullptr},
};

// Matches the whole name, so an abbreviation such as --out is unknown.
const Option* findLong(const std::string& name) {
    for (const Option& option : OPTIONS)
        if (name == option.longName) return &option;
    return nullptr;
}

const Option* findShort(char name) {
    for (const Option& option : OPTIONS)
        if (option.shortName && name == option.shortName) return &option;
    return nullptr;
}

// Applies one option with its value; false with `error` when the value is bad.
bool apply(const Option& option, const std::string& value, RenderOptions& options, std::string& error) {
    // Short options arrive here under their long name too, so -s and --size share one branch. A
    // repeated option overwrites the earlier value, so the last one counts.
    const std::string name = option.longName;
    if (name == "output") {
        // An empty value can arrive from "--output=" or from an empty argument, so the branches
        // that store a file or directory name test for it.
        if (value.empty()) return error = "--output needs a directory, or - for standard output", false;
        options.output = value;
        // Records that the directory was named, even if it equals the default. rendersFrames() and
        // the clash with --video depend on this and not on the text.
        options.outputGiven = true;
    } else if (name == "size") {
        if (!parseSize(value, options.width, options.height))
            return error = "--size " + value + ": expected WxH, width and height from 1, like 640x480", false;
    } else if (name == "figure" || name == "no-figure") {
        // Both flags set the same pair of fields, so the later one wins. figureGiven is what lets
        // a plain --no-figure override a keyframe file that was saved with the figure shown.
        options.figureGiven = true;
        options.figure = name == "figure";
    } else if (name == "style") {
        if (!parseStyle(value, options.style))
            return error = "--style " + value + ": expected wireframe, solid or outlines", false;
        options.styleGiven = true;
    } else if (name == "camera") {
        if (!parseCamera(value, options.camera))
            return error = "--camera " + value + ": expected X,Y,Z,YAW,TILT, five numbers like 0,0,-7.5,30,10", false;
        options.cameraGiven = true;
    } else if (name == "frames") {
        return parseFrames(value, options.frames, error);
    } else if (name == "chunk") {
        return parseChunk(value, options.frames, error);
    } else if (name == "video") {
        if (value.empty()) return error = "--video needs a file name", false;
        options.video = value;
    } else if (name == "format") {
        if (!parseFormat(value, options.format)) return error = "--format " + value + ": expected ppm or png", false;
    } else if (name == "manifest") {
        if (value.empty()) return error = "--manifest needs a file name", false;
        options.manifest = value;
    } else if (name == "gltf") {
        if (value.empty()) return error = "--gltf needs a file name", false;
        // Only this ending is turned away, in upper or lower case; other names are taken as they
        // are.
        if (endsWithIgnoringCase(value, ".gltf"))
            return error = "--gltf " + value + ": the file is binary glTF; name it .glb", false;
        options.gltf = value;
    } else if (name == "bvh") {
        if (value.empty()) return error = "--bvh needs a file name", false;
        options.bvh = value;
    } else if (name == "quiet") {
        options.quiet = true;
    } else if (name == "help") {
        // Leaves the answer to main(); the parser sees the changed action and stops its walk.
        options.action = RenderOptions::Help;
    } else if (name == "version") {
        options.action = RenderOptions::Version;
    }
    return true;
}

// Carries fresh default options, so values stored before the error do not reach the caller.
ParsedOptions failure(const std::string& error) { return {false, RenderOptions(), error}; }

}  // namespace

ParsedOptions parseRenderOptions(const std::vector<std::string>& arguments) {
    RenderOptions options;
    // A flag of its own, because keyframeFile holds a default name when none is given and so
    // cannot show whether one was.
    bool haveFile = false;
    bool optionsEnded = false;
    std::string error;

    auto takeFile = [&](const std::string& name) {
        if (haveFile) return error = "more than one keyframe file: " + options.keyframeFile + " and " + name, false;
        options.keyframeFile = name;
        haveFile = true;
        return true;
    };

    for (size_t i = 0; i < arguments.size(); i++) {
        const std::string& argument = arguments[i];
        // A lone dash is standard input, not an option. An empty argument counts as a file name as
        // well. After "--" everything does, which allows names that begin with a dash, even a
        // second "--".
        if (optionsEnded || argument == "-" || argument.empty() || argument[0] != '-') {
            if (!takeFile(argument)) return failure(error);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }

        if (argument.compare(0, 2, "--") == 0) {
            // --name, --name=value, or --name value
            const size_t equals = argument.find('=');
            // For --size=640x480 the equals sign is at 6, so four characters from 2 on give
            // "size". The value starts after the first equals sign, so later ones stay in it.
            const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
            const Option* option = findLong(name);
            if (!option) return failure("unknown option --" + name);
            std::string value;
            // The next argument is taken as the value even if it begins with a dash; "--frames
            // -20" and "--output -" rely on that. An empty value after the equals sign still
            // counts as given, and apply() judges it.
            if (option->takesValue) {
                if (equals != std::string::npos)
                    value = argument.substr(equals + 1);
                else if (i + 1 < arguments.size())
                    value = arguments[++i];
                else
                    return failure("--" + name + " needs a value (" + option->valueName + ")");
            } else if (equals != std::string::npos) {
                // Without this, --quiet=no would be taken as plain --quiet.
                return failure("--" + name + " takes no value");
            }
            if (!apply(*option, value, options, error)) return failure(error);
        } else {
            // -q, -qs640x480, -s 640x480: flags may share a dash, and a value
            // follows its letter directly or as the next argument.
            for (size_t c = 1; c < argument.size(); c++) {
                const Option* option = findShort(argument[c]);
                if (!option) return failure(std::string("unknown option -") + argument[c]);
                std::string value;
                if (option->takesValue) {
                    if (c + 1 < argument.size())
                        value = argument.substr(c + 1);
                    else if (i + 1 < arguments.size())
                        value = arguments[++i];
                    else
                        return failure(std::string("-") + argument[c] + " needs a value (" + option->valueName + ")");
                    // The value has used up the rest of the argument, so this ends the loop over
                    // the letters. In -qs640x480, q is applied first, then s takes 640x480, whose
                    // characters must not be read as options. When the value came from the next
                    // argument, `argument` still refers to the one holding the letters.
                    c = argument.size();
                }
                if (!apply(*option, value, options, error)) return failure(error);
            }
        }
        // Help and the version are answered at once, whatever follows.
        if (options.action != RenderOptions::Render) return {true, options, ""};
    }

    if (!options.video.empty() && options.outputGiven)
        return failure("--video writes one file instead of frame files; leave out --output");
    // The test for an empty name is needed because two options left out would compare equal.
    if (!options.gltf.empty() && options.gltf == options.bvh)
        return failure("--gltf and --bvh name the same file, " + options.gltf);
    // A name shared by --gltf and --bvh has already been refused, so comparing with options.gltf
    // is enough to tell which option to blame.
    for (const std::string& motion : {options.gltf, options.bvh})
        if (!motion.empty() && motion == options.video)
            return failure("--video and --" + std::string(motion == options.gltf ? "gltf" : "bvh") +
                           " name the same file, " + motion);
    // True just when the render writes separate frame files, the only output that --format png and
    // --manifest apply to.
    const bool frameFiles = rendersFrames(options) && options.video.empty() && options.output != "-";
    // Follows the conditions of frameFiles in turn to name the one that failed. When frameFiles is
    // true the text has no meaning and is not used.
    const std::string instead = !rendersFrames(options) ? "--gltf and --bvh alone render no frames"
                                : options.video.empty() ? "-o - writes one PPM stream"
                                                        : "--video writes one video";
    // Only png is refused. An explicit --format ppm leaves the same value as the default, so it
    // passes with a video or a stream.
    if (options.format == FrameFormat::Png && !frameFiles)
        return failure("--format png is for frame files, and " + instead + "; leave out one of them");
    if (!options.manifest.empty() && !frameFiles)
        return failure("--manifest lists frame files, and " + instead + "; leave out one of them");
    return {true, options, ""};
}

// Exporting motion replaces rendering unless frames are asked for too: "--gltf a.glb" alone gives
// false, "--gltf a.glb -o out" true. With neither export the answer is true. render() calls this
// as well, to stop once the motion files are written.
bool rendersFrames(const RenderOptions& options) {
    return (options.gltf.empty() && options.bvh.empty()) || options.outputGiven || !options.video.empty();
}

std::string renderUsage() { return "Usage: quillo-render [options] [KEYFRAME_FILE]"; }

std::string renderHelp() {
    // The defaults and exit statuses are repeated here as plain text, so a change to them must be
    // made here too. 130 and 143 are 128 plus the signal's number, 2 for SIGINT and 15 for
    // SIGTERM, as render() returns them.
    return renderUsage() +
           "\n"
           "Renders the animation of a keyframe file (default: keyframes.txt) into the frame files\n"
           "frame000.ppm, frame001.ppm, ... that the GUI's Render Frames To File writes, byte for byte,\n"
           "24 frames per second of animation time, without a display.\n"
           "\n"
           "  -o, --output DIR | -   frame files go to DIR (default: .); - writes the frames to\n"
           "                         standard output as one PPM stream\n"
           "  -s, --size WxH         default 640x480\n"
           "      --figure           draw the figure; --no-figure: the cube\n"
           "      --style wireframe|solid|outlines\n"
           "      --camera X,Y,Z,YAW,TILT\n"
           "                         the scene's translation and the orbit about the figure's root,\n"
           "                         in degrees (the start view: 0,0,-7.5,0,0)\n"
           "  -f, --frames A-B       only frames A to B, inclusive; also A-, -B and N\n"
           "      --chunk K/N        the K-th (from 0) of N contiguous, near-equal ranges of the\n"
           "                         frames (of the --frames range, if one is given)\n"
           "      --video FILE       encode the frames with ffmpeg (H.264, yuv420p, 24 fps) into FILE\n"
           "                         instead of frame files\n"
           "      --format ppm|png   the frame files' format (default ppm): frame000.png ... holds the\n"
           "                         same pixels in a few hundredth of the bytes\n"
           "      --manifest FILE    once every frame is written, list them in FILE, a line each:\n"
           "                         name, size in bytes and SHA-256\n"
           "      --gltf FILE.glb    write the figure and its motion as binary glTF 2.0\n"
           "      --bvh FILE.bvh     write the motion as BVH (a skeleton and its channels)\n"
           "                         With --gltf or --bvh, frames are rendered only when --output\n"
           "                         or --video is given; --frames and --chunk pick the frames\n"
           "                         exported too\n"
           "  -q, --quiet            no progress and no summary\n"
           "  -h, --help             this help\n"
           "      --version          the version\n"
           "\n"
           "The figure, the style and the camera are the ones the keyframe file was saved with, where\n"
           "it holds them, else the start view's (the cube, wireframe); the options above override them.\n"
           "A keyframe file of - is read from standard input. Exit status: 0 done, 1 a file could not\n"
           "be read or written, 2 bad options, 130 or 143 stopped by SIGINT or SIGTERM.\n";
}

// Both ends of the result are inclusive, and an empty range has its last frame one below its
// first.
FrameRange selectFrames(const FrameSelection& selection, long long frameCount) {
    if (frameCount <= 0) return {0, -1};
    const long long first = selection.hasFirst ? selection.first : 0;
    // The last frame is cut to the animation's end but the first is not. With 25 frames, "10-99"
    // gives 10 to 24, while "30-" starts past the end and comes back empty as 30 to 29.
    const long long last = selection.hasLast && selection.last < frameCount - 1 ? selection.last : frameCount - 1;
    if (first > last) return {first, first - 1};
    const long long inRange = last - first + 1;
    // A chunk count of zero or less is taken as one chunk, which avoids a division by zero.
    const long long k = selection.chunk, n = selection.chunks > 0 ? selection.chunks : 1;
    // Each chunk ends just before the point where the next begins, by the same rounded division,
    // so chunks neither overlap nor leave gaps. Ten frames in 4 chunks give 0-1, 2-4, 5-6 and 7-9.
    // With more chunks than frames some are empty: two frames in 4 chunks leave chunks 0 and 2
    // without any. Multiplying before dividing keeps the sizes within one frame of each other, and
    // long long holds the product of two int-sized numbers.
    return {first + k * inRange / n, first + (k + 1) * inRange / n - 1};
}
