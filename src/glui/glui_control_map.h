#ifndef QUILLO_GLUI_CONTROL_MAP_H
#define QUILLO_GLUI_CONTROL_MAP_H

// The control map: when QUILLO_CONTROL_MAP names a file, every control of
// every control window, one per line with its screen rectangle, so tests can
// find controls by label. Rewritten whole (temporary file, then rename)
// after what a window shows has changed.

#include <string>

class GLUI;

bool glui_control_map_enabled();
void glui_control_map_note_change();
// Writes the file if something changed since it was last written.
void glui_control_map_flush();
// The map's lines for one window, each ending in a newline.
std::string glui_control_map_lines(const GLUI& glui, int screen_x, int screen_y);

#endif
