#include <imgui.h>
#include <imgui_internal.h>

#include <cmath>

#include "glui_controls.h"
#include "glui_frame.h"
#include "glui_theme.h"

GLUI_Button::GLUI_Button(GLUI* glui, const char* name, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::Button, name, id, cb) {}

void GLUI_Button::user_click() { run_callback(); }

float GLUI_Button::natural_width(const GLUI_Metrics& m) {
    return std::ceil(m.text_width(label.c_str()) + 4 * m.pad_x);
}

float GLUI_Button::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, m.button_h};
    return rect.h;
}

void GLUI_Button::draw(GLUI_Frame& frame) {
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(rect.x, rect.y));
    bool pressed = ImGui::Button(label.c_str(), ImVec2(rect.w, rect.h));
    // Focus handed over in this frame waits for the next key: the Tab that
    // brought it here must not press the button or move on again.
    const bool just_focused = take_focus_request();
    if (just_focused) ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    // A button keeps the keyboard focus once clicked or reached with Tab;
    // Space or Enter press it, Tab moves on.
    if (ImGui::IsItemFocused()) {
        const ImGuiIO& io = ImGui::GetIO();
        if (ImGui::GetActiveID() == 0 && !just_focused) {
            if (ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Space], false) ||
                ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Enter], false)) {
                pressed = true;
            }
            if (ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Tab])) {
                pass_focus(io.KeyShift ? -1 : 1);
            }
        }
        const float inset = 3;
        glui_draw_focus_rect(frame.draw, rect.x + inset, rect.y + inset, rect.x + rect.w - inset,
                             rect.y + rect.h - inset);
    }
    if (pressed) run_callback_after_frame();
    ImGui::PopID();
}
