#ifndef QUILLO_GLTF_EXPORT_H
#define QUILLO_GLTF_EXPORT_H

// The figure and its motion as one binary glTF 2.0 file (GLB), for engines,
// DCC tools and web viewers:
// - a node per part, named after it (figurePartName), parented as the
//   figure's joints are and placed at its pivot; the torso is the root and
//   stands at the root translation, in scene units;
// - each node's box as a mesh with normals, in a material of the part's
//   solid-style colour (metallic 0, roughness 1);
// - one animation, "Quillo": the root's translation and every jointed
//   node's rotation, sampled at the clip's frames with LINEAR interpolation.
// The nodes' own translation and rotation are the clip's first frame's, so
// that a viewer that does not play the animation shows that pose.

#include <string>
#include <vector>

#include "motion_clip.h"

// What asset.generator says: "Quillo 1.0".
std::string gltfGenerator();

// The sampler inputs: the clip's frame times, and, when the clip holds the
// animation's last frame and the last keyframe falls after it, that
// keyframe's time as well, so that the animation lasts as long as Quillo's.
std::vector<float> gltfSampleTimes(const MotionClip& clip);

std::string figureGltf(const MotionClip& clip);

#endif
