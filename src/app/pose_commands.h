#ifndef QUILLO_POSE_COMMANDS_H
#define QUILLO_POSE_COMMANDS_H

// Mirror Pose, Copy Pose and Paste Pose: whole poses of the joint record at
// once. The program keeps a pose clipboard of its own, holding the 24 joint
// values without a time.

// The buttons' operations. Mirror and Paste are editing steps; they stop
// playback first and leave Time and Keyframe ID as they are.
void mirrorPoseButton(int);
void copyPoseButton(int);
void pastePoseButton(int);

// The key of a control window or the view, as GLUT gives it (Ctrl+C is 3,
// Ctrl+V 22): whether it was Ctrl+C or Ctrl+V, which copy and paste.
bool poseClipboardKey(unsigned char key, int modifiers);

#endif
