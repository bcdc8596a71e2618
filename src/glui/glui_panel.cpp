/*
 * Measures, places and draws a panel whose controls stand in side-by-side columns. The work runs
 * in three passes that must keep their order: natural_width stores the width of each column and of
 * the whole panel, arrange turns those into positions and sets rect, and draw reads rect and the
 * column positions. All three take the inset and title strip from padding and title_height, so
 * what is drawn matches what was measured.
 */
#include <algorithm>

#include "glui_controls.h"
#include "glui_draw_context.h"
#include "glui_theme.h"

// Starts with one column, so add can use columns.back() and arrange can divide by the column count
// before add_column is ever called.
GLUI_Panel::GLUI_Panel(GLUI* glui, const char* title, int type)
    : GLUI_Control(glui, GLUI_Kind::Panel, title, -1, GLUI_CB()), type(type), columns(1) {}

void GLUI_Panel::set_highlighted(bool on) {
    if (on == highlighted) return;
    highlighted = on;
    content_changed();
}

void GLUI_Panel::add(GLUI_Control* control) { columns.back().controls.push_back(control); }

// Controls added from here on go to the new column; earlier ones stay where they are.
void GLUI_Panel::add_column(int draw_bar) {
    columns.emplace_back();
    columns.back().bar_before = draw_bar != 0;
}

float GLUI_Panel::padding(const GLUI_Metrics& m) const {
    // Zero is a real override; only a negative value falls through to the default for the type.
    if (padding_override >= 0) return padding_override;
    return type == GLUI_PANEL_EMBOSSED ? m.panel_pad : 0.0f;
}

// An embossed panel's title sits in its top frame line.
float GLUI_Panel::title_height(const GLUI_Metrics& m) const {
    return type == GLUI_PANEL_EMBOSSED && !label.empty() ? m.line_h : 0.0f;
}

// The first pass finds the widest label and field, the second gives them to every spinner in the
// column. natural_width calls this before it measures the controls.
void GLUI_Panel::align_spinners(const GLUI_Metrics& m, Column& column) {
    float label_w = 0, field_w = 0;
    for (GLUI_Control* control : column.controls) {
        if (auto* spinner = dynamic_cast<GLUI_Spinner*>(control)) {
            label_w = std::max(label_w, spinner->label_width(m));
            field_w = std::max(field_w, spinner->field_width(m));
        }
    }
    for (GLUI_Control* control : column.controls) {
        if (auto* spinner = dynamic_cast<GLUI_Spinner*>(control)) spinner->set_column_widths(label_w, field_w);
    }
}

float GLUI_Panel::natural_width(const GLUI_Metrics& m) {
    float inner = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        align_spinners(m, column);
        column.natural = 0;
        for (GLUI_Control* control : column.controls) {
            column.natural = std::max(column.natural, control->natural_width(m));
        }
        inner += column.natural + (i > 0 ? m.column_gap : 0.0f);
    }
    natural = inner + 2 * padding(m);
    // A long title can make the panel wider than its columns need; that slack is not added to
    // column.natural.
    if (title_height(m) > 0) natural = std::max(natural, m.text_width(label.c_str()) + 4 * m.pad_x);
    return natural;
}

// With natural 200, w 260 and two columns, each column gets 30 extra. A w below natural gives no
// extra, so columns keep their measured widths and may reach past rect.
float GLUI_Panel::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    const float pad = padding(m);
    const float title_h = title_height(m);
    // Extra width goes to the columns in equal shares.
    const float extra = std::max(0.0f, w - natural) / static_cast<float>(columns.size());
    float cx = x + pad;
    const float top = y + title_h + pad;
    float bottom = top;
    for (size_t i = 0; i < columns.size(); ++i) {
        Column& column = columns[i];
        if (i > 0) cx += m.column_gap;
        column.x = cx;
        const float width = column.natural + extra;
        float cy = top;
        for (size_t k = 0; k < column.controls.size(); ++k) {
            if (k > 0) cy += m.spacing_y;
            cy += column.controls[k]->arrange(m, cx, cy, width);
        }
        bottom = std::max(bottom, cy);
        cx += width;
    }
    // An empty embossed panel still shows as a frame.
    if (type == GLUI_PANEL_EMBOSSED && bottom == top) bottom += m.line_h;
    rect = GLUI_Rect{x, y, w, bottom + pad - y};
    return rect.h;
}

void GLUI_Panel::draw(GLUI_DrawContext& frame) {
    const GLUI_Metrics& m = frame.m;
    ImDrawList* dl = frame.draw;
    if (type == GLUI_PANEL_EMBOSSED) {
        // An etched frame: a dark line with a light one beside it.
        const float title_h = title_height(m);
        // The frame's top edge runs through the middle of the title line: a title height of 16
        // puts it about 8 below rect.y.
        const float x0 = rect.x + 0.5f, y0 = rect.y + title_h / 2 + 0.5f;
        const float x1 = rect.x + rect.w - 1.5f, y1 = rect.y + rect.h - 1.5f;
        dl->AddRect(ImVec2(x0 + 1, y0 + 1), ImVec2(x1 + 1, y1 + 1), glui_emboss_light());
        dl->AddRect(ImVec2(x0, y0), ImVec2(x1, y1), glui_emboss_dark());
        if (title_h > 0) {
            const float tx = rect.x + 2 * m.pad_x;
            const float tw = m.text_width(label.c_str());
            // Painted over the frame before the text, so the top edge breaks around the title.
            dl->AddRectFilled(ImVec2(tx - 3, rect.y), ImVec2(tx + tw + 3, rect.y + title_h),
                              highlighted ? glui_selection_colour() : ImGui::ColorConvertFloat4ToU32(GLUI_WINDOW_BG));
            dl->AddText(m.font, m.font_size, ImVec2(tx, rect.y), highlighted ? IM_COL32_WHITE : glui_text_colour(),
                        label.c_str());
        }
    }
    const float top = rect.y + title_height(m) + padding(m);
    const float bottom = rect.y + rect.h - padding(m);
    for (size_t i = 0; i < columns.size(); ++i) {
        const Column& column = columns[i];
        if (i > 0 && column.bar_before) {
            // Centres the bar in the gap and drops the fraction: column.x 101 with a gap of 9
            // gives 96.5, cut to 96, then 96.5.
            const float bx = static_cast<float>(static_cast<int>(column.x - m.column_gap / 2)) + 0.5f;
            dl->AddLine(ImVec2(bx, top), ImVec2(bx, bottom), glui_emboss_dark());
            dl->AddLine(ImVec2(bx + 1, top), ImVec2(bx + 1, bottom), glui_emboss_light());
        }
        for (GLUI_Control* control : column.controls) control->draw(frame);
    }
}
