#ifndef QUILLO_VIEW_SCENE_H
#define QUILLO_VIEW_SCENE_H

// The scene the view shows: the joint record's pose, drawn as Render Control
// and the camera say, into the back buffer of the current window.

// `viewExtras`: with what only the view shows, the ghosts of onion skin when
// it is ticked and the part under the pointer highlighted. Frames rendered
// to file have neither.
void drawView(bool viewExtras);

#endif
