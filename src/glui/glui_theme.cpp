/*
 * Gives ImGui a light grey look with black text and white fields, and supplies the colours that
 * controls paint with directly. glui_apply_theme replaces the whole style it is handed and takes
 * its paddings from a default GLUI_Metrics. The colour functions do not read that style, so a
 * change to its palette leaves them as they are.
 */
#include "glui_theme.h"

#include <cmath>

#include "glui_metrics.h"

namespace {

ImU32 grey(float v, float a = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(v, v, v, a)); }

}  // namespace

const ImVec4 GLUI_WINDOW_BG(0.847f, 0.847f, 0.847f, 1.0f);

void glui_apply_theme(ImGuiStyle& style) {
    const GLUI_Metrics m;
    // Starts from ImGui's defaults, so nothing set earlier survives and applying the theme twice
    // gives the same result.
    style = ImGuiStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.FramePadding = ImVec2(m.pad_x, m.pad_y);
    style.FrameRounding = 2;
    style.FrameBorderSize = 1;
    style.ItemSpacing = ImVec2(6, 4);
    style.ItemInnerSpacing = ImVec2(m.inner_spacing, 4);
    style.ButtonTextAlign = ImVec2(0.5f, 0.5f);
    style.AntiAliasedLines = false;  // crisp one-pixel frames
    style.AntiAliasedFill = true;

    ImVec4* c = style.Colors;
    const ImVec4 black(0, 0, 0, 1), white(1, 1, 1, 1);
    auto g = [](float v) { return ImVec4(v, v, v, 1); };
    // Has to come before the named colours, which overwrite it; entries not named below stay at
    // this grey.
    for (int i = 0; i < ImGuiCol_COUNT; ++i) c[i] = g(0.8f);
    c[ImGuiCol_Text] = black;
    c[ImGuiCol_TextDisabled] = g(0.45f);
    c[ImGuiCol_WindowBg] = GLUI_WINDOW_BG;
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = g(0.95f);
    c[ImGuiCol_Border] = g(0.50f);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
    // The same white in all three states keeps a field from changing under the pointer.
    c[ImGuiCol_FrameBg] = white;
    c[ImGuiCol_FrameBgHovered] = white;
    c[ImGuiCol_FrameBgActive] = white;
    c[ImGuiCol_CheckMark] = black;
    c[ImGuiCol_Button] = g(0.925f);
    c[ImGuiCol_ButtonHovered] = g(0.975f);
    c[ImGuiCol_ButtonActive] = g(0.72f);
    c[ImGuiCol_Separator] = g(0.55f);
    c[ImGuiCol_TextSelectedBg] = ImVec4(0.26f, 0.46f, 0.82f, 0.40f);
    c[ImGuiCol_NavHighlight] = g(0.2f);
}

ImU32 glui_emboss_dark() { return grey(0.56f); }
ImU32 glui_emboss_light() { return grey(1.0f); }
ImU32 glui_text_colour() { return grey(0.0f); }
ImU32 glui_selection_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.16f, 0.36f, 0.80f, 1.0f)); }
ImU32 glui_playhead_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.85f, 0.10f, 0.10f, 1.0f)); }

// Dots fall on every second pixel: from x0 = 0 to x1 = 5 they sit at 0, 2 and 4. The right and
// bottom edges are exclusive, hence the - 1.
void glui_draw_focus_rect(ImDrawList* draw, float x0, float y0, float x1, float y1) {
    const ImU32 colour = grey(0.25f);
    x0 = std::floor(x0);
    y0 = std::floor(y0);
    x1 = std::floor(x1);
    y1 = std::floor(y1);
    for (float x = x0; x < x1; x += 2) {
        draw->AddRectFilled(ImVec2(x, y0), ImVec2(x + 1, y0 + 1), colour);
        draw->AddRectFilled(ImVec2(x, y1 - 1), ImVec2(x + 1, y1), colour);
    }
    for (float y = y0; y < y1; y += 2) {
        draw->AddRectFilled(ImVec2(x0, y), ImVec2(x0 + 1, y + 1), colour);
        draw->AddRectFilled(ImVec2(x1 - 1, y), ImVec2(x1, y + 1), colour);
    }
}
