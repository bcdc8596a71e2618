/*
 * Draws each frame and hands it to the sink before the next one is drawn over it; a stop only
 * leaves the loop, so the sink is finished either way.
 */
#include "render_loop.h"

#include "frame_files.h"

Scene renderScene(const RenderSettings& settings) {
    Scene scene;
    scene.renderStyle = settings.renderStyle;
    scene.showFigure = settings.showFigure;
    scene.camera = settings.camera;
    return scene;
}

RenderResult renderFrames(const AnimationDocument& animation, const RenderSettings& settings, long long first,
                          long long last, FrameSink& sink, const RenderHooks& hooks, AfterFailedFrame policy) {
    Scene scene = renderScene(settings);
    RenderResult result;
    for (long long frameNumber = first; frameNumber <= last; frameNumber++) {
        if (hooks.stopBefore && hooks.stopBefore(frameNumber)) {
            result.stopped = true;
            break;
        }
        const Vector pose = animation.getInterpolatedJointDOFS(frameTime(static_cast<int>(frameNumber)));
        // The scene keeps a pointer to this pass's pose, which is gone after it, so it is set
        // again before each draw.
        scene.pose = &pose;
        drawScene(scene);
        std::string error;
        const bool out = sink.put(frameNumber, error);
        result.drawn++;
        if (hooks.drawn) hooks.drawn(frameNumber, pose);
        // Under KeepGoing, later failures leave the first error in place.
        if (!out && !result.failed) {
            result.failed = true;
            result.error = error;
        }
        if (!out && policy == AfterFailedFrame::Stop) break;
    }
    // The sink's own reason, once everything is out, is the fuller one.
    std::string error;
    if (!sink.finish(error)) {
        result.failed = true;
        result.error = error;
    }
    // Asked only after finish, since frame files can still fail on the writer's threads until
    // then.
    result.written = sink.written();
    return result;
}
