#ifndef QUILLO_GLUI_RENDERER_H
#define QUILLO_GLUI_RENDERER_H

// Draws ImGui's output with fixed-function OpenGL into the current window.
// Each control window has a GL context of its own, so the state set here
// never reaches the application's view window.

#include <imgui.h>

#include "glui_pixel_rect.h"

// Uploads the atlas into the current GL context; returns the texture name.
unsigned glui_create_font_texture(ImFontAtlas& atlas);

// Clears to background and draws, only within `area` (the rest of the
// window's back buffer is left as it is); commands naming the atlas's
// texture id are drawn with font_texture.
void glui_render_draw_data(ImDrawData* data, unsigned font_texture, int width, int height, const ImVec4& background,
                           GLUI_PixelRect area);

#endif
