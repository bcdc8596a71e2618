/*
 * Keeps a set of radio buttons in which the choice is a single index held by the group. A click
 * found while a button draws goes to user_choose, which stores the index, copies it to the bound
 * variable and then reports the change. sync_live carries changes the other way, from the variable
 * to the group. A button finds its number from its place in the group's list, so the order of
 * attach calls decides which value each one stands for.
 */
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "glui_controls.h"
#include "glui_draw_context.h"

namespace {
const float RADIO_SPACING = 2.0f;
}

GLUI_RadioGroup::GLUI_RadioGroup(GLUI* glui, int* live_var, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::RadioGroup, "", id, cb), live_var(live_var) {
    if (live_var) value = *live_var;
}

void GLUI_RadioGroup::attach(GLUI_RadioButton* button) { buttons.push_back(button); }

// Returns -1 for a button that was never attached.
int GLUI_RadioGroup::index_of(const GLUI_RadioButton* button) const {
    auto it = std::find(buttons.begin(), buttons.end(), button);
    return it == buttons.end() ? -1 : static_cast<int>(it - buttons.begin());
}

void GLUI_RadioGroup::user_select(int i) { user_choose(i, false); }

// The variable is written before user_changed runs, so a reader there finds the new choice and the
// next sync_live sees no difference.
void GLUI_RadioGroup::user_choose(int i, bool deferred) {
    value = i;
    if (live_var) *live_var = i;
    user_changed(deferred);
}

bool GLUI_RadioGroup::sync_live() {
    // The group's value is always what its variable last held.
    if (!live_var || *live_var == value) return false;
    value = *live_var;
    return true;
}

float GLUI_RadioGroup::natural_width(const GLUI_Metrics& m) {
    float w = 0;
    for (GLUI_RadioButton* button : buttons) w = std::max(w, button->natural_width(m));
    return w;
}

// Stacks the buttons with a gap between neighbours only: three of height 20 start at 0, 22 and 44
// and give 64. An empty group has height 0.
float GLUI_RadioGroup::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    float cy = y;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) cy += RADIO_SPACING;
        cy += buttons[i]->arrange(m, x, cy, w);
    }
    rect = GLUI_Rect{x, y, w, cy - y};
    return rect.h;
}

void GLUI_RadioGroup::draw(GLUI_DrawContext& frame) {
    for (GLUI_RadioButton* button : buttons) button->draw(frame);
}

// Narrows the laid-out width to that of the widest button's hit rectangle.
GLUI_Rect GLUI_RadioGroup::hit_rect() const {
    GLUI_Rect r = rect;
    float widest = 0;
    for (GLUI_RadioButton* button : buttons) widest = std::max(widest, button->hit_rect().w);
    r.w = widest;
    return r;
}

GLUI_RadioButton::GLUI_RadioButton(GLUI* glui, GLUI_RadioGroup* group, const char* name)
    : GLUI_Control(glui, GLUI_Kind::RadioButton, name, -1, GLUI_CB()), group(group) {}

bool GLUI_RadioButton::is_chosen() const { return group->get_int_val() == group->index_of(this); }

float GLUI_RadioButton::natural_width(const GLUI_Metrics& m) { return marked_width(m); }

float GLUI_RadioButton::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    return arrange_marked(m, x, y, w, hit);
}

void GLUI_RadioButton::draw(GLUI_DrawContext& frame) {
    const GLUI_Metrics& m = frame.m;
    // The buttons share the label "##radio", so the pointer keeps their ids apart.
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(hit.x, hit.y));
    if (ImGui::InvisibleButton("##radio", ImVec2(hit.w, hit.h))) group->user_choose(group->index_of(this), true);
    const bool held = ImGui::IsItemActive();
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();

    // A white circle with a dark dot for the chosen button.
    ImDrawList* dl = frame.draw;
    const float d = mark_side(m);
    const ImVec2 centre(rect.x + d / 2, rect.y + m.frame_h / 2);
    const float r = d / 2;
    dl->AddCircleFilled(centre, r, ImGui::GetColorU32(held ? ImGuiCol_ButtonActive : ImGuiCol_FrameBg), 24);
    dl->AddCircle(centre, r - 0.5f, ImGui::GetColorU32(hovered ? ImGuiCol_Text : ImGuiCol_Border), 24);
    if (is_chosen()) dl->AddCircleFilled(centre, r * 0.45f, ImGui::GetColorU32(ImGuiCol_CheckMark), 16);
    dl->AddText(m.font, m.font_size, ImVec2(rect.x + d + m.inner_spacing, rect.y + (m.frame_h - m.line_h) / 2),
                ImGui::GetColorU32(ImGuiCol_Text), label.c_str());
}
