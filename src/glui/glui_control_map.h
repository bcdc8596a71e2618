#ifndef QUILLO_GLUI_CONTROL_MAP_H
#define QUILLO_GLUI_CONTROL_MAP_H

// The control map: when QUILLO_CONTROL_MAP names a file, every control of
// every control window, one per line with its screen rectangle, so tests can
// find controls by label. Each window hands over its own lines when what it
// shows has changed; the file is rewritten whole (temporary file, then
// rename) when any window's lines changed.

#include <memory>
#include <string>
#include <vector>

#include "glui_controls.h"

bool glui_control_map_enabled();

// The map's lines for one window's controls, each ending in a newline, for
// a window whose client area sits at (screen_x, screen_y).
std::string glui_control_map_lines(const std::string& window_name,
                                   const std::vector<std::unique_ptr<GLUI_Control>>& controls, int screen_x,
                                   int screen_y);

// Replaces what the map lists for one window (any key unique to it). Windows
// are listed in the order they first gave their lines.
void glui_control_map_set(const void* window, std::string lines);

// Writes the file if some window's lines changed since it was last written.
void glui_control_map_flush();

#endif
