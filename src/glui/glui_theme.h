#ifndef QUILLO_GLUI_THEME_H
#define QUILLO_GLUI_THEME_H

// The look of every control window: a light classic grey style.

#include <imgui.h>

void glui_apply_theme(ImGuiStyle& style);

// Colours the layer draws with itself.
extern const ImVec4 GLUI_WINDOW_BG;
ImU32 glui_emboss_dark();
ImU32 glui_emboss_light();
ImU32 glui_text_colour();
// A timeline's selected tick and its playhead.
ImU32 glui_selection_colour();
ImU32 glui_playhead_colour();

// The classic dotted rectangle around the control that has the keyboard focus.
void glui_draw_focus_rect(ImDrawList* draw, float x0, float y0, float x1, float y1);

#endif
