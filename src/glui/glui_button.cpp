/*
 * A push button that holds no value of its own: a mouse click or key press found while drawing
 * queues the callback, while user_click runs it at once.
 */
#include <imgui.h>

#include <cmath>

#include "glui_controls.h"
#include "glui_draw_context.h"

GLUI_Button::GLUI_Button(GLUI* glui, const char* name, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::Button, name, id, cb) {}

void GLUI_Button::user_click() { run_callback(); }

// A text 40.3 wide with a pad of 6 gives ceil(64.3), so 65.
float GLUI_Button::natural_width(const GLUI_Metrics& m) { return std::ceil(m.text_width(label.c_str()) + 4 * m.pad_x); }

float GLUI_Button::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, m.button_h};
    return rect.h;
}

void GLUI_Button::draw(GLUI_DrawContext& frame) {
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    bool pressed = ImGui::Button(label.c_str(), ImVec2(rect.w, rect.h));
    // Space or Enter press a focused button; the focus rectangle sits inside it.
    const float inset = 3;
    const GLUI_Rect focus_box{rect.x + inset, rect.y + inset, rect.w - 2 * inset, rect.h - 2 * inset};
    // keyboard_press asks ImGui about the item submitted last, so it must directly follow the
    // button.
    if (keyboard_press(frame, focus_box, true)) pressed = true;
    if (pressed) run_callback_after_frame();
    ImGui::PopID();
}
