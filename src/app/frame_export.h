#ifndef QUILLO_FRAME_EXPORT_H
#define QUILLO_FRAME_EXPORT_H

// Render Frames To File: the animation from time 0 to the last keyframe, one
// "frame%03d.ppm" (or .png) per frame, drawn as the view draws itself, while
// the view shows the render as often as a person can follow it and Escape
// can stop it.

// Render Control's "Frame format", bound to its radio group: 0 "PPM" (as at
// start), 1 "PNG", in FrameFormat's order (frame_files.h).
extern int frameFileFormat;

// The button's operation. It runs to its end inside the button's callback.
void renderFramesToFileButton(int);

// The frames from time 0 to the last keyframe, as a render gives them; -1,
// the status line saying "`refused` refused" and why, where they are more
// than a render takes (MAX_RENDER_FRAMES), which would run for days and fill
// the disk.
int animationFramesWithinLimit(const char* refused);

// Whether a render is under way: the view then takes no input but Escape.
bool renderingFrames();

// Escape pressed in the view during a render: it stops after the frame
// under way.
void cancelRender();

#endif
