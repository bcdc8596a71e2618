#ifndef QUILLO_GLUI_FONT_H
#define QUILLO_GLUI_FONT_H

// The one font of every control window, in one atlas that all the windows'
// ImGui contexts share.

#include <imgui.h>

// Draw commands name the font texture by this id; each window binds its own
// copy of the atlas, since GLUT gives every window its own GL context.
extern const ImTextureID GLUI_FONT_TEXTURE_ID;

// The shared atlas, built on first use: DejaVu Sans when installed, else
// ImGui's built-in font.
ImFontAtlas* glui_font_atlas();

#endif
