#ifndef QUILLO_VIEW_SCENE_H
#define QUILLO_VIEW_SCENE_H

// The scene the view shows: the joint record's pose, drawn as Render Control
// and the camera say, into the back buffer of the current window.

// `onionSkin`: with the ghosts of onion skin when it is ticked. Frames
// rendered to file have none.
void drawView(bool onionSkin);

#endif
