#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "glui_controls.h"
#include "glui_draw_context.h"
#include "glui_limits.h"
#include "glui_theme.h"

namespace {

// Holding an arrow: the first repeat comes after this many seconds, later
// ones ever faster down to the shortest interval.
const double REPEAT_DELAY = 0.4;
const double REPEAT_FIRST_INTERVAL = 0.12;
const double REPEAT_SHORTEST_INTERVAL = 0.02;
const double REPEAT_SPEED_UP = 0.85;
// Pixels the pointer must move, with an arrow pressed, before it scrubs.
const float SCRUB_THRESHOLD = 3.0f;
// Scrubbing moves an integer spinner one unit per this many pixels, a float
// spinner half a step per pixel.
const double INT_SCRUB_PIXELS_PER_UNIT = 4.0;
const double FLOAT_SCRUB_STEPS_PER_PIXEL = 0.5;

bool parse_number(const char* text, double& v) {
    char* end = nullptr;
    const double parsed = std::strtod(text, &end);
    if (end == text) return false;
    while (*end == ' ') ++end;
    if (*end != '\0' || !std::isfinite(parsed)) return false;
    v = parsed;
    return true;
}

}  // namespace

GLUI_Spinner::GLUI_Spinner(GLUI* glui, const char* name, int data_type, void* live_var, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::Spinner, name, id, cb),
      data_type(data_type == GLUI_SPINNER_INT ? GLUI_SPINNER_INT : GLUI_SPINNER_FLOAT),
      live_var(live_var) {
    if (live_var) {
        double v;
        read_live(v);
        value = limited(v);
        if (value != v) write_live(value);
    }
}

double GLUI_Spinner::limited(double v) const {
    if (data_type == GLUI_SPINNER_INT) v = std::round(v);
    v = glui_apply_limits(v, low, high, limit_mode);
    if (std::isnan(v)) v = 0;
    if (data_type == GLUI_SPINNER_INT) {
        v = std::max(-2147483648.0, std::min(2147483647.0, v));
    } else {
        v = static_cast<float>(v);  // what the float variable will hold
    }
    return v;
}

double GLUI_Spinner::step() const {
    if (data_type == GLUI_SPINNER_INT) return 1.0;
    const double range = limit_mode == GLUI_LIMIT_NONE ? 100.0 : high - low;
    return glui_float_step(range, speed);
}

std::string GLUI_Spinner::format(double v) const {
    char buffer[64];
    if (data_type == GLUI_SPINNER_INT) {
        std::snprintf(buffer, sizeof buffer, "%ld", std::lround(v));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.3f", v);
        if (std::string(buffer) == "-0.000") return "0.000";
    }
    return buffer;
}

void GLUI_Spinner::read_live(double& v) const {
    if (data_type == GLUI_SPINNER_INT) {
        v = *static_cast<const int*>(live_var);
    } else {
        v = *static_cast<const float*>(live_var);
    }
}

void GLUI_Spinner::write_live(double v) {
    if (data_type == GLUI_SPINNER_INT) {
        *static_cast<int*>(live_var) = static_cast<int>(v);
    } else {
        *static_cast<float*>(live_var) = static_cast<float>(v);
    }
}

void GLUI_Spinner::set_float_limits(float lo, float hi, int mode) {
    low = lo;
    high = hi;
    if (data_type == GLUI_SPINNER_INT) {
        low = std::round(low);
        high = std::round(high);
    }
    limit_mode = mode;
    const double v = limited(value);
    if (v != value) {
        value = v;
        if (live_var) write_live(v);
    }
    layout_changed();
}

void GLUI_Spinner::set_int_limits(int lo, int hi, int mode) {
    set_float_limits(static_cast<float>(lo), static_cast<float>(hi), mode);
}

void GLUI_Spinner::set_speed(float s) { speed = s; }

float GLUI_Spinner::get_float_val() const { return static_cast<float>(value); }

int GLUI_Spinner::get_int_val() const { return static_cast<int>(std::lround(value)); }

void GLUI_Spinner::user_set_float(float v) { user_set(v, false, GLUI_CHANGE_NEW); }

void GLUI_Spinner::user_set_int(int v) { user_set(v, false, GLUI_CHANGE_NEW); }

void GLUI_Spinner::user_set(double v, bool deferred, int change) {
    value = limited(v);
    if (live_var) write_live(value);
    user_changed(deferred, change);
}

bool GLUI_Spinner::sync_live() {
    if (!live_var) return false;
    double v;
    read_live(v);
    // A bound spinner's value is always what its variable last held, so an
    // unchanged variable leaves the control alone.
    if (v == value) return false;
    const double shown = limited(v);
    if (shown != v) write_live(shown);
    // Only a change of the digits shown repaints the window: a variable that
    // moves by less than the last one (playback's clock near a standstill)
    // leaves the picture as it is.
    const bool changed = format(shown) != format(value);
    value = shown;
    return changed;
}

float GLUI_Spinner::label_width(const GLUI_Metrics& m) const { return m.text_width(label.c_str()); }

float GLUI_Spinner::field_width(const GLUI_Metrics& m) const {
    // Wide enough for any value within the limits.
    float w;
    if (limit_mode == GLUI_LIMIT_NONE) {
        w = m.text_width(data_type == GLUI_SPINNER_INT ? "-000000" : "-0000.000");
    } else {
        w = std::max(m.text_width(format(low).c_str()), m.text_width(format(high).c_str()));
        // Fields of different ranges still line up in a window.
        w = std::max(w, m.text_width(data_type == GLUI_SPINNER_INT ? "000" : "-000.000"));
    }
    return std::ceil(w + 2 * m.pad_x + 4);
}

float GLUI_Spinner::natural_width(const GLUI_Metrics& m) {
    return std::ceil(column_label_w + (label.empty() ? 0 : m.label_gap) + column_field_w + m.arrows_w);
}

float GLUI_Spinner::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, m.frame_h};
    arrows = GLUI_Rect{x + w - m.arrows_w, y, m.arrows_w, m.frame_h};
    field = GLUI_Rect{arrows.x - column_field_w, y, column_field_w, m.frame_h};
    return rect.h;
}

void GLUI_Spinner::draw(GLUI_DrawContext& frame) {
    const GLUI_Metrics& m = frame.m;
    ImGui::PushID(this);
    frame.draw->AddText(m.font, m.font_size, ImVec2(rect.x, rect.y + (m.frame_h - m.line_h) / 2), glui_text_colour(),
                        label.c_str());
    draw_field(frame);
    draw_arrows(frame);
    // The mouse wheel over the field or the arrows steps as the arrows do.
    const ImGuiIO& io = ImGui::GetIO();
    if (io.MouseWheel != 0 && ImGui::GetActiveID() == 0 &&
        ImGui::IsMouseHoveringRect(ImVec2(field.x, field.y), ImVec2(arrows.x + arrows.w, arrows.y + arrows.h))) {
        user_set(value + (io.MouseWheel > 0 ? 1 : -1) * step(), true, GLUI_CHANGE_REPEATED);
    }
    ImGui::PopID();
}

void GLUI_Spinner::commit_text() {
    double v;
    if (parse_number(text, v)) {
        user_set(v, true, GLUI_CHANGE_NEW);
        return;
    }
    // Text that is not a number leaves the value as it was; the field shows
    // that value again from the next frame, and the window's owner is told.
    report_invalid_text(text);
}

int GLUI_Spinner::on_text_event(ImGuiInputTextCallbackData* data) {
    auto* self = static_cast<GLUI_Spinner*>(data->UserData);
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory) return 0;
    const int dir = data->EventKey == ImGuiKey_UpArrow ? 1 : data->EventKey == ImGuiKey_DownArrow ? -1 : 0;
    if (dir == 0) return 0;
    double base;
    if (!parse_number(data->Buf, base)) base = self->value;
    self->user_set(base + dir * self->step(), true, GLUI_CHANGE_REPEATED);
    const std::string shown = self->format(self->value);
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, shown.c_str());
    data->SelectAll();
    self->text_at_activation = shown;
    return 0;
}

void GLUI_Spinner::draw_field(GLUI_DrawContext& frame) {
    if (!editing) std::snprintf(text, sizeof text, "%s", format(value).c_str());
    ImGui::SetCursorScreenPos(ImVec2(field.x, field.y));
    ImGui::SetNextItemWidth(field.w);
    // Whatever is typed stays in the field until it is committed: a filter
    // that dropped characters would turn "12,5" into 125 unseen.
    const ImGuiInputTextFlags flags = ImGuiInputTextFlags_AutoSelectAll | ImGuiInputTextFlags_CallbackHistory;
    if (take_focus_request()) ImGui::SetKeyboardFocusHere();
    ImGui::InputText("##value", text, sizeof text, flags, &GLUI_Spinner::on_text_event, this);
    const bool active = ImGui::IsItemActive();
    if (active) frame.focused = this;
    if (active && !editing) {
        editing = true;
        text_at_activation = text;
    } else if (active && ImGui::IsKeyPressed(ImGui::GetIO().KeyMap[ImGuiKey_Tab])) {
        // Tab commits and moves on to the next control (Shift+Tab: the one before).
        editing = false;
        ImGui::ClearActiveID();
        if (text_at_activation != text) commit_text();
        pass_focus(ImGui::GetIO().KeyShift ? -1 : 1);
    } else if (!active && editing) {
        // Enter, Tab or a click elsewhere commits; Escape cancels.
        editing = false;
        if (!frame.escape_pressed && text_at_activation != text) commit_text();
    }
}

void GLUI_Spinner::draw_arrows(GLUI_DrawContext& frame) {
    ImGui::SetCursorScreenPos(ImVec2(arrows.x, arrows.y));
    ImGui::InvisibleButton("##arrows", ImVec2(arrows.w, arrows.h));
    const bool active = ImGui::IsItemActive();
    handle_arrows(frame, ImGui::IsItemActivated(), active);
    if (active) frame.wants_ticks = true;
    paint_arrows(frame, active, ImGui::IsItemHovered());
}

void GLUI_Spinner::handle_arrows(const GLUI_DrawContext& frame, bool activated, bool active) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    if (activated) {
        if (editing) {  // typed text counts before the arrow steps from it
            editing = false;
            if (text_at_activation != text) commit_text();
        }
        arrow_dir = mouse.y < arrows.y + arrows.h / 2 ? 1 : -1;
        press_y = mouse.y;
        scrubbing = false;
        repeats = 0;
        next_repeat = frame.now + REPEAT_DELAY;
        user_set(value + arrow_dir * step(), true, GLUI_CHANGE_NEW);
    } else if (active && arrow_dir != 0) {
        if (!scrubbing && std::fabs(mouse.y - press_y) >= SCRUB_THRESHOLD) {
            scrubbing = true;
            scrub_value = value;
            last_y = press_y;
        }
        if (scrubbing) {
            const double per_pixel =
                data_type == GLUI_SPINNER_INT ? 1.0 / INT_SCRUB_PIXELS_PER_UNIT : step() * FLOAT_SCRUB_STEPS_PER_PIXEL;
            scrub_value = glui_apply_limits(scrub_value + (last_y - mouse.y) * per_pixel, low, high, limit_mode);
            last_y = mouse.y;
            if (limited(scrub_value) != value) user_set(scrub_value, true, GLUI_CHANGE_CONTINUED);
        } else if (frame.now >= next_repeat) {
            ++repeats;
            user_set(value + arrow_dir * step(), true, GLUI_CHANGE_CONTINUED);
            next_repeat = frame.now + std::max(REPEAT_SHORTEST_INTERVAL,
                                               REPEAT_FIRST_INTERVAL * std::pow(REPEAT_SPEED_UP, repeats));
        }
    }
    if (!active) {
        arrow_dir = 0;
        scrubbing = false;
    }
}

// Two stacked arrow buttons; the pressed one looks pushed in.
void GLUI_Spinner::paint_arrows(GLUI_DrawContext& frame, bool active, bool hovered) const {
    ImDrawList* dl = frame.draw;
    const float half = std::floor(arrows.h / 2);
    const float cx = arrows.x + arrows.w / 2;
    const int hover_dir = ImGui::GetIO().MousePos.y < arrows.y + half ? 1 : -1;
    for (int dir : {1, -1}) {
        const float y0 = dir > 0 ? arrows.y : arrows.y + half;
        const float y1 = dir > 0 ? arrows.y + half : arrows.y + arrows.h;
        ImGuiCol fill = ImGuiCol_Button;
        if (active && (scrubbing || arrow_dir == dir))
            fill = ImGuiCol_ButtonActive;
        else if (hovered && hover_dir == dir)
            fill = ImGuiCol_ButtonHovered;
        dl->AddRectFilled(ImVec2(arrows.x, y0), ImVec2(arrows.x + arrows.w, y1), ImGui::GetColorU32(fill));
        dl->AddRect(ImVec2(arrows.x, y0), ImVec2(arrows.x + arrows.w, y1 + (dir > 0 ? 1 : 0)),
                    ImGui::GetColorU32(ImGuiCol_Border));
        const float cy = std::floor((y0 + y1) / 2) + 0.5f;
        const float tw = std::max(2.0f, std::floor(arrows.w / 2 - 3));
        const float th = std::max(1.5f, tw * 0.6f);
        if (dir > 0) {
            dl->AddTriangleFilled(ImVec2(cx, cy - th), ImVec2(cx + tw, cy + th), ImVec2(cx - tw, cy + th),
                                  glui_text_colour());
        } else {
            dl->AddTriangleFilled(ImVec2(cx - tw, cy - th), ImVec2(cx + tw, cy - th), ImVec2(cx, cy + th),
                                  glui_text_colour());
        }
    }
}
