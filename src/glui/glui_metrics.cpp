/*
 * Measures text with the shared atlas's first font and derives the layout's pixel sizes from it.
 */
#include "glui_metrics.h"

#include <imgui.h>

#include "glui_font.h"

float GLUI_Metrics::text_width(const char* text) const { return font->CalcTextSizeA(font_size, 1e9f, 0.0f, text).x; }

float GLUI_Metrics::wrapped_height(const char* text, float width) const {
    float h = font->CalcTextSizeA(font_size, 1e9f, width, text).y;
    return h < line_h ? line_h : h;
}

GLUI_Metrics glui_metrics() {
    GLUI_Metrics m;
    m.font = glui_font_atlas()->Fonts[0];
    m.font_size = m.font->FontSize;
    m.line_h = m.font_size;
    m.frame_h = m.font_size + 2 * m.pad_y;
    m.button_h = m.frame_h + 2;
    // Rounds to whole pixels: a 13-pixel font gives frame_h 19, and 13.3 becomes 13.
    m.arrows_w = static_cast<float>(static_cast<int>(m.frame_h * 0.7f + 0.5f));
    return m;
}
