#ifndef QUILLO_GLUI_METRICS_H
#define QUILLO_GLUI_METRICS_H

// Sizes the layout works with, all in pixels, derived from the font. The
// theme gives ImGui the same paddings and spacings, so that what ImGui draws
// itself (a text field's text, a button's label) sits where the layout
// expects it.

struct ImFont;

struct GLUI_Metrics {
    ImFont* font = nullptr;
    float font_size = 13;
    float line_h = 13;   // one line of text
    float frame_h = 19;  // a text field, a radio button's row
    float button_h = 21;
    float pad_x = 5;          // text inside a frame, from its left edge (the style's FramePadding.x)
    float pad_y = 3;          // ... and from its top edge (FramePadding.y)
    float spacing_y = 4;      // between controls stacked in a column
    float column_gap = 10;    // between columns
    float panel_pad = 6;      // inside an embossed panel's frame
    float window_pad = 6;     // around a window's content
    float label_gap = 6;      // between a spinner's label and its field
    float inner_spacing = 5;  // between a radio button's circle and its label (the style's ItemInnerSpacing.x)
    float arrows_w = 13;      // a spinner's arrow buttons
    float separator_h = 8;

    float text_width(const char* text) const;
    float wrapped_height(const char* text, float width) const;
};

// The metrics of the layer's font; needs the shared font atlas built.
GLUI_Metrics glui_metrics();

#endif
