#ifndef QUILLO_MOTION_EXPORT_H
#define QUILLO_MOTION_EXPORT_H

// Export glTF and Export BVH: the whole animation's motion, frame for frame
// as Render Frames To File renders it, for other tools, as "animation.glb"
// and "animation.bvh" in the working directory. Each file appears whole or
// not at all; the status line says how many frames went out, or why none did.

// The buttons' operations.
void exportGltfButton(int);
void exportBvhButton(int);

#endif
