#include "glui_font.h"

#include <cstdint>
#include <cstdio>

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

}  // namespace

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
