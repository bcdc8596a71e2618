#ifndef QUILLO_KEYFRAME_DRAGS_H
#define QUILLO_KEYFRAME_DRAGS_H

// Keyframes dragged with the mouse: a tick along the timeline, a point of
// the curve view across (its time) or up and down (a value). Each move stops
// playback and shows what the document made of it, the status line saying
// where the keyframe is; the drag is one undo step once let go, and Escape
// during it puts the keyframe back.

void keyframeTimeDragged(int id, float time);
void keyframeValueDragged(int id, int dof, float value);
void keyframeDragEnded();
void keyframeDragCancelled();

#endif
