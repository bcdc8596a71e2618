/*
 * Draws a horizontal groove, a dark line with a light one just below it, across the width given to
 * arrange.
 */
#include <imgui.h>

#include <cmath>

#include "glui_controls.h"
#include "glui_draw_context.h"
#include "glui_theme.h"

GLUI_Separator::GLUI_Separator(GLUI* glui) : GLUI_Control(glui, GLUI_Kind::Separator, "", -1, GLUI_CB()) {}

float GLUI_Separator::natural_width(const GLUI_Metrics&) { return 0; }

float GLUI_Separator::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, m.separator_h};
    return rect.h;
}

void GLUI_Separator::draw(GLUI_DrawContext& frame) {
    // Aims at a pixel row's centre: top 10 and height 7 give 13.5.
    const float y = std::floor(rect.y + rect.h / 2) + 0.5f;
    frame.draw->AddLine(ImVec2(rect.x, y), ImVec2(rect.x + rect.w, y), glui_emboss_dark());
    frame.draw->AddLine(ImVec2(rect.x, y + 1), ImVec2(rect.x + rect.w, y + 1), glui_emboss_light());
}
