#include <imgui.h>

#include <cmath>

#include "glui_controls.h"
#include "glui_draw_context.h"
#include "glui_theme.h"

GLUI_StaticText::GLUI_StaticText(GLUI* glui, const char* t)
    : GLUI_Control(glui, GLUI_Kind::StaticText, "", -1, GLUI_CB()), text(t ? t : ""), text_at_creation(text) {}

void GLUI_StaticText::set_text(const char* t) {
    const char* next = t ? t : "";
    if (text == next) return;
    text = next;
    // On as many lines as the text before, the new one changes only its own
    // area (a render's progress, say); on more or fewer it moves what lies
    // below it.
    const GLUI_Metrics* m = window_metrics();
    if (m && rect.w > 0 && std::ceil(m->wrapped_height(text.c_str(), rect.w)) == rect.h) {
        content_changed_within(rect);
    } else {
        layout_changed();
    }
}

float GLUI_StaticText::natural_width(const GLUI_Metrics& m) {
    return std::ceil(m.text_width(text_at_creation.c_str()));
}

float GLUI_StaticText::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, std::ceil(m.wrapped_height(text.c_str(), w))};
    return rect.h;
}

void GLUI_StaticText::draw(GLUI_DrawContext& frame) {
    frame.draw->AddText(frame.m.font, frame.m.font_size, ImVec2(rect.x, rect.y), glui_text_colour(), text.c_str(),
                        nullptr, rect.w);
}
