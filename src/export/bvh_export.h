#ifndef QUILLO_BVH_EXPORT_H
#define QUILLO_BVH_EXPORT_H

// The motion as a BVH file, the motion-capture format of retargeting tools:
// - HIERARCHY: the torso as the root, then a joint for each part a DOF
//   turns (head, lower_beak, the upper arms and forearms, the thighs and
//   shins), named after the part (figurePartName) and with its pivot as its
//   OFFSET; End Sites at the top of the head, the beak's tip, the hands and
//   the ankles (figure_pose's FIGURE_ENDS).
// - CHANNELS: Xposition Yposition Zposition and the root's three turns on
//   the torso, then each joint's turns in the order it makes them, one
//   channel per DOF: 24 in all.
// - MOTION: a line per frame of the clip, its channels in the hierarchy's
//   order, at 24 frames a second.
// A channel is the turn about its axis in degrees, so it is the DOF's value
// times its joint's scale: a DOF that turns the other way (a pitch, a right
// roll) is written negated, and the beak, in units of 30 degrees, times 30.

#include <string>

#include "motion_clip.h"

std::string figureBvh(const MotionClip& clip);

// A channel's value, or an offset, to six significant digits, without an
// exponent, which some readers do not take ("0.0000123457", "-40", "0").
std::string bvhNumber(double value);

#endif
