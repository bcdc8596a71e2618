/*
 * Ties a clip's frame numbers, counted from 0, to the animation's times.
 */
#include "motion_clip.h"

#include "frame_files.h"

float MotionClip::time(long long frame) const { return frameTime(static_cast<int>(frame)); }

bool MotionClip::reachesLastFrame() const { return last == frameCount(animation.endTime()) - 1; }
