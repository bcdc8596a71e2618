// quillo-render: the GUI's Render Frames To File without a display. The same
// scene code draws each frame into an off-screen context of the view
// window's framebuffer format, and the same writers put it in the same files,
// so the frames are the GUI's byte for byte. Ranges and chunks of the frames
// let a scheduler spread one animation over many processes or machines.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "animation_document.h"
#include "frame_files.h"
#include "frame_manifest.h"
#include "frame_sink.h"
#include "keyframe_file.h"
#include "keyframe_load_failure.h"
#include "motion_file.h"
#include "offscreen_gl.h"
#include "rasterizer_threads.h"
#include "render_loop.h"
#include "render_options.h"
#include "render_progress.h"
#include "scene.h"
#include "termination.h"
#include "view_format.h"
#include "wall_clock.h"

namespace {

const char PROGRAM[] = "quillo-render";

enum ExitStatus { DONE = 0, FAILED = 1, USAGE = 2 };

__attribute__((format(printf, 1, 2))) void say(const char* format, ...) {
    fprintf(stderr, "%s: ", PROGRAM);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    fputc('\n', stderr);
}

const char* signalName(int signal) {
    switch (signal) {
    case SIGINT: return "SIGINT";
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    }
    return "a signal";
}

// Makes the directory and any missing parents, as mkdir -p: chunks started
// at once may race to make it, and each finding it made is fine.
bool makeDirectories(const std::string& path, std::string& error) {
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        if (!prefix.empty() && mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            error = "cannot make " + prefix + ": " + strerror(errno);
            return false;
        }
        if (end == std::string::npos) break;
    }
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return error = path + ": " + strerror(errno), false;
    if (!S_ISDIR(st.st_mode)) return error = path + " is not a directory", false;
    if (access(path.c_str(), W_OK | X_OK) != 0)
        return error = "cannot write in " + path + ": " + strerror(errno), false;
    return true;
}

// The keyframes with their modes, the loop, and the view the file was saved
// with (the start view where it holds none).
bool loadAnimation(const std::string& path, AnimationDocument& animation) {
    AnimationSettings settings;
    Keyframe* table = animation.keyframes;
    int* maxValid = &animation.maxValidKeyframe;
    const LoadResult result = path == "-" ? loadKeyframesFromStream(stdin, table, maxValid, &settings)
                                          : loadKeyframes(path.c_str(), table, maxValid, &settings);
    if (result.kind == LoadResult::Loaded) {
        animation.loop = settings.loop;
        takePicture(animation.view, settings.view);
        return true;
    }
    say("%s", keyframeLoadFailure(path == "-" ? "(standard input)" : path, result).c_str());
    return false;
}

// The file's view, with what the command line gives over it.
RenderSettings settingsFor(const ViewSettings& view, const RenderOptions& options) {
    RenderSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    settings.renderStyle = options.styleGiven ? options.style : view.renderStyle;
    settings.showFigure = options.figureGiven ? options.figure : view.showFigure != 0;
    settings.camera = SceneCamera{options.cameraGiven ? options.camera : view.camera};
    return settings;
}

// "241 frames" or "3 frames (10-12 of 25)": what a summary says of the range.
std::string framesOfRange(long long count, const FrameRange& range, int frameCount) {
    std::string text = std::to_string(count) + (count == 1 ? " frame" : " frames");
    if (range.first != 0 || range.count() != frameCount)
        text += " (" + std::to_string(range.first) + "-" + std::to_string(range.last) + " of " +
                std::to_string(frameCount) + ")";
    return text;
}

// The motion of the range into the --gltf and --bvh files, before any frame
// is drawn; false once one could not be written.
bool exportMotionFiles(const RenderOptions& options, const AnimationDocument& animation, const FrameRange& range,
                       int frameCount) {
    const struct {
        const std::string& path;
        MotionFormat format;
    } files[] = {{options.gltf, MotionFormat::Gltf}, {options.bvh, MotionFormat::Bvh}};
    for (const auto& file : files) {
        if (file.path.empty()) continue;
        if (range.count() == 0) {
            const std::string frames = frameCount > 0 ? "0-" + std::to_string(frameCount - 1) : "none";
            say("no frames to export into %s: the animation's frames are %s", file.path.c_str(), frames.c_str());
            return false;
        }
        const MotionExport exported = exportMotion(animation, file.format, range.first, range.last, file.path);
        if (!exported.written) return say("%s", exported.error.c_str()), false;
        if (!options.quiet)
            fprintf(stderr, "Exported %s to %s\n", framesOfRange(exported.frames, range, frameCount).c_str(),
                    file.path.c_str());
    }
    return true;
}

int render(const RenderOptions& options) {
    const double start = wallSeconds();
    AnimationDocument animation(wallSeconds);
    if (!loadAnimation(options.keyframeFile, animation)) return FAILED;

    const float lastTime = animation.endTime();
    const int frameCount = ::frameCount(lastTime);
    const FrameRange range = selectFrames(options.frames, frameCount);
    const bool toFiles = options.video.empty() && options.output != "-";
    const bool toStream = options.video.empty() && !toFiles;
    const bool whole = range.first == 0 && range.count() == frameCount;

    if (range.count() > MAX_RENDER_FRAMES) {
        char what[96];
        if (whole)
            snprintf(what, sizeof what, "the animation's last keyframe is at %g s", lastTime);
        else
            snprintf(what, sizeof what, "frames %lld-%lld are %lld", range.first, range.last, range.count());
        say("%s: more than the %d frames (24 hours at 24 a second) one render writes; render it in parts with "
            "--frames or --chunk",
            what, MAX_RENDER_FRAMES);
        return FAILED;
    }

    if (!exportMotionFiles(options, animation, range, frameCount)) return FAILED;
    if (!rendersFrames(options)) return DONE;

    std::string error;
    if (toFiles && !makeDirectories(options.output, error)) return say("%s", error.c_str()), FAILED;
    // Refused now rather than after hours of frames.
    const bool manifest = !options.manifest.empty();
    if (manifest && !mayWriteManifest(options.manifest, error)) return say("%s", error.c_str()), FAILED;
    if (toStream && isatty(STDOUT_FILENO)) {
        say("-o - writes binary PPM frames, and standard output is a terminal: send it into a pipe or a file");
        return FAILED;
    }
    if (range.count() == 0) {
        const std::string frames = frameCount > 0 ? "0-" + std::to_string(frameCount - 1) : "none";
        if (!options.video.empty()) {
            say("no frames to encode into %s: the animation's frames are %s", options.video.c_str(), frames.c_str());
            return FAILED;
        }
        if (!options.quiet) say("no frames to render: the animation's frames are %s", frames.c_str());
        // An empty chunk lists no frame, so that the chunks' lists still add up.
        if (manifest && !writeManifest(options.manifest, {}, error)) return say("%s", error.c_str()), FAILED;
        return DONE;
    }

    // From here SIGINT and SIGTERM stop the render between frames (before the
    // first, a video is given up and no frame file is made).
    const TerminationDeferred deferred;
    std::unique_ptr<FrameSink> sink;
    FrameFileSink* files = nullptr;
    std::string sizeNote;
    if (toFiles) {
        removeStaleFrameTemporaries(options.output, static_cast<int>(range.first), static_cast<int>(range.last),
                                    options.format);
        // Standard output is for frames (-o -); every message goes to standard error.
        files = new FrameFileSink(options.output, options.width, options.height, stderr, options.format);
        sink.reset(files);
        if (manifest) files->keepManifest();
    } else if (toStream) {
        sink.reset(new FrameStreamSink(STDOUT_FILENO, options.width, options.height));
    } else {
        VideoSink* video = new VideoSink(options.width, options.height);
        sink.reset(video);
        if (!video->encoder.start(options.video, options.width, options.height, error))
            return say("%s", error.c_str()), FAILED;
        if (video->encoder.padded())
            sizeNote = "padded to " + std::to_string(video->encoder.encodedWidth()) + "x" +
                       std::to_string(video->encoder.encodedHeight()) + " for yuv420p";
    }

    // The context comes after the sink, so that ffmpeg starts up while Mesa
    // and LLVM load. Rasterizer threads by the rule the GUI's view takes them
    // by: only where one thread cannot draw this scene at this size in a
    // display's frame, and then as many as the cores this process may use (a
    // scheduler's affinity mask counts) leave beyond the writers and the
    // drawing; LP_NUM_THREADS set by the user wins.
    const RenderSettings settings = settingsFor(animation.view, options);
    chooseRasterizerThreads(renderScene(settings), options.width, options.height);
    OffscreenGl gl;
    if (!gl.open(options.width, options.height, VIEW_FRAMEBUFFER_FORMAT, error))
        return say("%s", error.c_str()), FAILED;
    initSceneGl();
    setSceneViewport(options.width, options.height);

    ProgressLine progress(stderr, isatty(STDERR_FILENO) && !options.quiet, range.count());
    const double renderStart = wallSeconds();
    RenderHooks hooks;
    hooks.stopBefore = [](long long) { return terminationRequested() != 0; };
    hooks.drawn = [&](long long frame, const Vector&) {
        progress.update(frame - range.first + 1, wallSeconds() - renderStart);
    };
    const RenderResult result =
        renderFrames(animation, settings, range.first, range.last, *sink, hooks, AfterFailedFrame::Stop);
    progress.clear();

    if (toFiles) {
        const std::string leftover = leftoverFramesNote(options.output, frameCount, options.format);
        if (!leftover.empty()) say("%s", leftover.c_str());
    }
    const long long written = result.written;
    const int signal = terminationRequested();
    if (result.failed) {
        say("%s; %lld of %lld frames written", result.error.c_str(), written, range.count());
        if (!signal) return FAILED;
    }
    if (signal) {
        say("stopped by %s: %lld of %lld frames written", signalName(signal), written, range.count());
        return 128 + signal;
    }
    // Only a chunk whose every frame is whole is listed.
    if (manifest && !writeManifest(options.manifest, files->manifest(), error)) return say("%s", error.c_str()), FAILED;
    if (!options.quiet) {
        const std::string part = whole ? ""
                                       : std::to_string(range.first) + "-" + std::to_string(range.last) + " of " +
                                             std::to_string(frameCount);
        fprintf(stderr, "%s\n",
                renderSummary(written, part, options.width, options.height, sizeNote, wallSeconds() - start).c_str());
    }
    return DONE;
}

}  // namespace

int main(int argc, char** argv) {
    installTerminationHandlers();
    // A reader that goes away (-o - | head -c 1000) must come back as an
    // error of write(), reported with exit status 1, not end the process
    // silently.
    signal(SIGPIPE, SIG_IGN);
    const ParsedOptions parsed = parseRenderOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        say("%s", parsed.error.c_str());
        fprintf(stderr, "%s\nTry '%s --help' for the options.\n", renderUsage().c_str(), PROGRAM);
        return USAGE;
    }
    switch (parsed.options.action) {
    case RenderOptions::Help: fputs(renderHelp().c_str(), stdout); return DONE;
    case RenderOptions::Version: printf("%s %s\n", PROGRAM, QUILLO_VERSION); return DONE;
    case RenderOptions::Render: break;
    }
    return render(parsed.options);
}
