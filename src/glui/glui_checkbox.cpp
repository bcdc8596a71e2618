/*
 * A tick box whose value is kept at 0 or 1 and mirrored in an optional live variable. What the
 * user does, by mouse, by Space or through user_toggle, ends in user_set, which stores the value
 * and the variable before the callback is run or queued. What the program writes to the variable
 * comes in through sync_live, which runs no callback.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "glui_controls.h"
#include "glui_draw_context.h"

GLUI_Checkbox::GLUI_Checkbox(GLUI* glui, const char* name, int* live_var, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::Checkbox, name, id, cb), live_var(live_var) {
    sync_live();
}

void GLUI_Checkbox::user_toggle() { user_set(!value, false); }

void GLUI_Checkbox::user_set(int v, bool deferred) {
    value = v ? 1 : 0;
    if (live_var) *live_var = value;
    user_changed(deferred);
}

bool GLUI_Checkbox::sync_live() {
    if (!live_var) return false;
    // Any value but 0 ticks the box, and the variable then holds 1, as the
    // box shows.
    const int shown = *live_var ? 1 : 0;
    if (*live_var != shown) *live_var = shown;
    // Compared with the value shown last, so a variable that went from 1 to 5 is set back to 1 and
    // counts as unchanged.
    const bool changed = shown != value;
    value = shown;
    return changed;
}

float GLUI_Checkbox::natural_width(const GLUI_Metrics& m) { return marked_width(m); }

float GLUI_Checkbox::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    return arrange_marked(m, x, y, w, hit);
}

void GLUI_Checkbox::draw(GLUI_DrawContext& frame) {
    const GLUI_Metrics& m = frame.m;
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(hit.x, hit.y));
    bool toggled = ImGui::InvisibleButton("##checkbox", ImVec2(hit.w, hit.h));
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    // Space toggles a focused box; the focus rectangle goes round its label.
    const float side = mark_side(m);
    const float label_x = rect.x + side + m.inner_spacing;
    // Starts 2 pixels left of the label; the 3 added to the width puts its right edge 1 pixel
    // beyond the click area.
    const GLUI_Rect label_box{label_x - 2, rect.y + 1, hit.x + hit.w - label_x + 3, m.frame_h - 2};
    if (keyboard_press(frame, label_box, false)) toggled = true;
    ImGui::PopID();
    // Done before the square is drawn, so this frame already shows the new state.
    if (toggled) user_set(!value, true);

    // A white square, with a tick when set; it darkens while pressed.
    ImDrawList* dl = frame.draw;
    const ImVec2 p0(rect.x + 0.5f, std::floor(rect.y + (m.frame_h - side) / 2) + 0.5f);
    const ImVec2 p1(p0.x + side - 1, p0.y + side - 1);
    dl->AddRectFilled(p0, p1, ImGui::GetColorU32(held ? ImGuiCol_ButtonActive : ImGuiCol_FrameBg));
    dl->AddRect(p0, p1, ImGui::GetColorU32(hovered ? ImGuiCol_Text : ImGuiCol_Border));
    if (value) {
        // With a side of 16 the pad is 3 and the tick 16 - 1 - 6 = 9 wide.
        const float pad = std::max(2.0f, std::floor(side / 5));
        ImGui::RenderCheckMark(dl, ImVec2(p0.x + pad, p0.y + pad), ImGui::GetColorU32(ImGuiCol_CheckMark),
                               side - 1 - 2 * pad);
    }
    dl->AddText(m.font, m.font_size, ImVec2(label_x, rect.y + (m.frame_h - m.line_h) / 2),
                ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
}
