#include "glui_theme.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "glui_metrics.h"

const ImTextureID GLUI_FONT_TEXTURE_ID = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1));

namespace {

const char* const FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// A proportional face at this size keeps the application's windows compact;
// ImGui's built-in fixed-width font is much wider.
const float FONT_SIZE = 13.0f;

bool file_exists(const char* path) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

ImU32 grey(float v, float a = 1.0f) { return ImGui::ColorConvertFloat4ToU32(ImVec4(v, v, v, a)); }

}  // namespace

const ImVec4 GLUI_WINDOW_BG(0.847f, 0.847f, 0.847f, 1.0f);

ImFontAtlas* glui_font_atlas() {
    // Lives until the process ends: every window's context points at it.
    static ImFontAtlas* atlas = nullptr;
    if (atlas) return atlas;
    atlas = new ImFontAtlas();
    ImFont* font = nullptr;
    if (file_exists(FONT_PATH)) {
        ImFontConfig config;
        config.OversampleH = 3;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        font = atlas->AddFontFromFileTTF(FONT_PATH, FONT_SIZE, &config);
    }
    if (!font) atlas->AddFontDefault();
    atlas->Build();
    atlas->SetTexID(GLUI_FONT_TEXTURE_ID);
    return atlas;
}

void glui_apply_theme(ImGuiStyle& style) {
    style = ImGuiStyle();
    style.WindowPadding = ImVec2(0, 0);
    style.WindowRounding = 0;
    style.WindowBorderSize = 0;
    style.FramePadding = ImVec2(5, 3);
    style.FrameRounding = 2;
    style.FrameBorderSize = 1;
    style.ItemSpacing = ImVec2(6, 4);
    style.ItemInnerSpacing = ImVec2(GLUI_Metrics().inner_spacing, 4);
    style.ButtonTextAlign = ImVec2(0.5f, 0.5f);
    style.AntiAliasedLines = false;  // crisp one-pixel frames
    style.AntiAliasedFill = true;

    ImVec4* c = style.Colors;
    const ImVec4 black(0, 0, 0, 1), white(1, 1, 1, 1);
    auto g = [](float v) { return ImVec4(v, v, v, 1); };
    for (int i = 0; i < ImGuiCol_COUNT; ++i) c[i] = g(0.8f);
    c[ImGuiCol_Text] = black;
    c[ImGuiCol_TextDisabled] = g(0.45f);
    c[ImGuiCol_WindowBg] = GLUI_WINDOW_BG;
    c[ImGuiCol_ChildBg] = ImVec4(0, 0, 0, 0);
    c[ImGuiCol_PopupBg] = g(0.95f);
    c[ImGuiCol_Border] = g(0.50f);
    c[ImGuiCol_BorderShadow] = ImVec4(0, 0, 0, 0);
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

float GLUI_Metrics::text_width(const char* text) const {
    return font->CalcTextSizeA(font_size, 1e9f, 0.0f, text).x;
}

float GLUI_Metrics::wrapped_height(const char* text, float width) const {
    float h = font->CalcTextSizeA(font_size, 1e9f, width, text).y;
    return h < line_h ? line_h : h;
}

GLUI_Metrics glui_metrics() {
    GLUI_Metrics m;
    m.font = glui_font_atlas()->Fonts[0];
    m.font_size = m.font->FontSize;
    m.line_h = m.font_size;
    m.frame_h = m.font_size + 2 * 3;  // FramePadding.y
    m.button_h = m.frame_h + 2;
    m.arrows_w = static_cast<float>(static_cast<int>(m.frame_h * 0.7f + 0.5f));
    return m;
}
