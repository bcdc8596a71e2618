#ifndef QUILLO_MOTION_CLIP_H
#define QUILLO_MOTION_CLIP_H

// The motion an export holds: frames first .. last of the animation, frame k
// the pose the rendered frame k shows (the interpolation, then the joint
// limits) at its time, frameTime(k). The exporters sample the document
// through it as the render loop does, so a file's motion is the frames'.

#include "animation_document.h"
#include "vector.h"

struct MotionClip {
    const AnimationDocument& animation;
    long long first, last;  // frame numbers of the whole animation; first <= last

    long long frames() const { return last - first + 1; }
    float time(long long frame) const;
    Vector pose(long long frame) const { return animation.getInterpolatedJointDOFS(time(frame)); }

    // Where the animation ends: its last keyframe's time, which can fall
    // after its last frame's (a keyframe at 1.01 s has its last frame at
    // 1 s), and whether the clip holds that last frame.
    float endTime() const { return animation.endTime(); }
    bool reachesLastFrame() const;
};

#endif
