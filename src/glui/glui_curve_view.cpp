#include "glui_curve_view.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glui_control_map.h"
#include "glui_draw_context.h"
#include "glui_held_end.h"
#include "glui_theme.h"

namespace {

// The view is this many lines of text wide and high: about 620 by 240
// pixels with the window's padding, which fit under Joint Control right of
// a 640-pixel view on a 1280-pixel screen.
const float WIDTH_IN_LINES = 47;
const float HEIGHT_IN_LINES = 17.5f;
// Pixels the pointer must move, with a point pressed, before the press
// becomes a drag: a click that wobbles a little stays a click.
const float DRAG_THRESHOLD = 3.0f;
// What the limits' range is framed with, on each side, when a curve is shown.
const float LIMITS_MARGIN = 0.05f;
// The value axis spans no less than this part of the limits' range when
// zoomed or framed, and no more than this many times it.
const float LEAST_SPAN = 1e-3f;
const float MOST_SPAN = 100.0f;
const float FLAT_CURVE_SPAN = 0.02f;
// Pixels apart within which the playhead's old and new columns are painted
// as one area.
const float STRIPS_JOINED = 48;

bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same(const std::vector<float>& a, const float* b, size_t n) {
    if (a.size() != n) return false;
    for (size_t i = 0; i < n; ++i)
        if (!same(a[i], b[i])) return false;
    return true;
}

std::string number(const char* format, float v) {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// A value as the labels show it: four significant digits, no "-0".
std::string label_of(float v) {
    const std::string text = number("%.4g", v);
    return text == "-0" ? "0" : text;
}

ImU32 limit_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.80f, 0.45f, 0.05f, 1.0f)); }
ImU32 beyond_limits_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.98f, 0.92f, 0.84f, 1.0f)); }
ImU32 zero_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.80f, 0.80f, 0.80f, 1.0f)); }
ImU32 curve_colour() { return ImGui::ColorConvertFloat4ToU32(ImVec4(0.10f, 0.20f, 0.45f, 1.0f)); }

}  // namespace

GLUI_CurveView::GLUI_CurveView(GLUI* glui, const char* label, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::CurveView, label, id, cb) {
    show_limits();
}

GLUI_CurveAxes GLUI_CurveView::axes() const {
    GLUI_CurveAxes a;
    a.plot = plot;
    a.end = end;
    a.low = view_low;
    a.high = view_high;
    return a;
}

void GLUI_CurveView::set_curve(const char* curve_name, float low, float high, bool wrapping) {
    const std::string next = curve_name ? curve_name : "";
    if (next == name && same(low, limit_low) && same(high, limit_high) && wrapping == wraps) return;
    name = next;
    limit_low = low;
    limit_high = high;
    wraps = wrapping;
    show_limits();
    content_changed_within(rect);
}

void GLUI_CurveView::show_limits() {
    const float margin = (limit_high - limit_low) * LIMITS_MARGIN;
    set_view(limit_low - margin, limit_high + margin);
}

void GLUI_CurveView::set_view(float low, float high) {
    if (!(low < high) || (low == view_low && high == view_high)) return;
    view_low = low;
    view_high = high;
    content_changed_within(rect);
}

void GLUI_CurveView::set_samples(const float* values, int count) {
    const size_t n = values && count > 0 ? static_cast<size_t>(count) : 0;
    if (same(samples, values, n)) return;
    samples.assign(values, values + n);
    content_changed_within(plot);
}

void GLUI_CurveView::set_keys(const float* times, const float* values, int count) {
    const size_t n = times && values && count > 0 ? static_cast<size_t>(count) : 0;
    if (same(key_times, times, n) && same(key_values, values, n)) return;
    key_times.assign(times, times + n);
    key_values.assign(values, values + n);
    content_changed_within(plot);
}

void GLUI_CurveView::set_selected(int key) {
    if (key == selected) return;
    selected = key;
    content_changed_within(plot);
}

GLUI_Rect GLUI_CurveView::playhead_strip(float time) const {
    const float x = std::round(axes().x_of(std::max(0.0f, std::min(end, time))));
    return GLUI_Rect{x - 1, plot.y, 3, plot.h};
}

void GLUI_CurveView::set_playhead(float time) {
    if (same(time, playhead)) return;
    // Playback moves the playhead at every step: only the columns the line
    // leaves and enters are painted again. Within its column only the time
    // the control map gives can change, which no pixel shows.
    const GLUI_Rect before = playhead_strip(playhead), after = playhead_strip(time);
    const bool map_text_changed = number("%.3f", time) != number("%.3f", playhead);
    playhead = time;
    if (after.x == before.x) {
        if (map_text_changed && glui_control_map_enabled()) content_changed_within(after);
        return;
    }
    // Each area painted costs a pass over all the window's triangles: two
    // columns close together are painted as one.
    if (std::fabs(after.x - before.x) < STRIPS_JOINED) return content_changed_within(glui_union(before, after));
    content_changed_within(before);
    content_changed_within(after);
}

void GLUI_CurveView::set_end(float time) {
    if (glui_set_axis_end(time, held_key, end, held_end)) content_changed_within(rect);
}

void GLUI_CurveView::apply_held_end() {
    if (held_key < 0) return;
    held_key = -1;
    set_end(held_end);
}

int GLUI_CurveView::key_at(float x, float y) const {
    const GLUI_CurveAxes a = axes();
    int found = -1;
    float nearest = 0;
    for (size_t i = 0; i < key_times.size(); ++i) {
        if (!(key_times[i] >= 0 && key_times[i] <= end)) continue;
        const float dx = std::fabs(x - std::round(a.x_of(key_times[i])));
        const float dy = std::fabs(y - std::round(a.y_of(key_values[i])));
        if (dx > REACH || dy > REACH) continue;
        const float distance = dx * dx + dy * dy;
        if (found < 0 || distance < nearest) {
            found = static_cast<int>(i);
            nearest = distance;
        }
    }
    return found;
}

void GLUI_CurveView::report(const Pick& p, bool deferred, int change) {
    auto run = [this, p, change] {
        pick = p;
        run_callback_for(change);
    };
    if (deferred) {
        after_frame(run);
    } else {
        run();
    }
}

void GLUI_CurveView::user_press(float x, float y) { press(x, y, false); }
void GLUI_CurveView::user_move(float x, float y) { move(x, y, false); }
void GLUI_CurveView::user_release() { release(false); }
void GLUI_CurveView::user_escape() { escape(false); }
void GLUI_CurveView::user_wheel(float y, int steps) { zoom(y, steps); }
void GLUI_CurveView::user_frame() { frame_curve(); }

void GLUI_CurveView::user_step(int steps) {
    Pick p;
    p.kind = GLUI_CURVES_PICK_STEP;
    p.steps = steps;
    report(p, false, GLUI_CHANGE_REPEATED);
}

void GLUI_CurveView::press(float x, float y, bool deferred) {
    press_x = x;
    press_y = y;
    axis = DragAxis::None;
    called_off = false;
    held_key = key_at(x, y);
    if (held_key < 0) return;
    held_time = key_times[held_key];
    held_value = key_values[held_key];
    held_end = end;
    Pick p;
    p.kind = GLUI_CURVES_PICK_KEY;
    p.key = held_key;
    p.time = held_time;
    p.value = held_value;
    pick_in_drag = p;
    report(p, deferred, GLUI_CHANGE_NEW);
}

void GLUI_CurveView::move(float x, float y, bool deferred) {
    if (held_key < 0 || called_off) return;
    const float dx = x - press_x, dy = y - press_y;
    if (axis == DragAxis::None) {
        if (std::max(std::fabs(dx), std::fabs(dy)) < DRAG_THRESHOLD) return;
        axis = std::fabs(dx) > std::fabs(dy) ? DragAxis::Time : DragAxis::Value;
    }
    const GLUI_CurveAxes a = axes();
    Pick p = pick_in_drag;
    if (axis == DragAxis::Time) {
        p.kind = GLUI_CURVES_PICK_KEY_TIME;
        p.time = std::max(0.0f, std::min(end, held_time + dx * a.seconds_per_pixel()));
        p.value = held_value;
    } else {
        p.kind = GLUI_CURVES_PICK_KEY_VALUE;
        p.time = held_time;
        const double step = glui_value_step(a.value_per_pixel());
        double v = held_value - dy * a.value_per_pixel();
        if (step > 0) v = std::round(v / step) * step;
        p.value = std::max(limit_low, std::min(limit_high, static_cast<float>(v)));
    }
    if (p.kind == pick_in_drag.kind && p.time == pick_in_drag.time && p.value == pick_in_drag.value) return;
    pick_in_drag = p;
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

void GLUI_CurveView::release(bool deferred) {
    const bool dropped = held_key >= 0 && axis != DragAxis::None && !called_off;
    axis = DragAxis::None;
    apply_held_end();
    if (!dropped) return;
    Pick p = pick_in_drag;
    p.kind = GLUI_CURVES_PICK_KEY_DROP;
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

void GLUI_CurveView::escape(bool deferred) {
    if (held_key < 0 || axis == DragAxis::None || called_off) return;
    called_off = true;
    Pick p = pick_in_drag;
    p.kind = GLUI_CURVES_PICK_KEY_CANCEL;
    apply_held_end();
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

void GLUI_CurveView::zoom(float y, int steps) {
    if (steps == 0) return;
    const float span = limit_high - limit_low;
    float low = view_low, high = view_high;
    const float anchor = std::max(low, std::min(high, axes().value_at(y)));
    glui_zoom_range(low, high, anchor, steps, span * LEAST_SPAN, span * MOST_SPAN);
    set_view(low, high);
}

void GLUI_CurveView::frame_curve() {
    float lo = INFINITY, hi = -INFINITY;
    for (float v : samples) {
        if (!std::isfinite(v)) continue;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    for (size_t i = 0; i < key_values.size(); ++i) {
        if (!std::isfinite(key_values[i]) || !(key_times[i] >= 0 && key_times[i] <= end)) continue;
        lo = std::min(lo, key_values[i]);
        hi = std::max(hi, key_values[i]);
    }
    if (!(lo <= hi)) return show_limits();
    const float span = limit_high - limit_low;
    float low, high;
    glui_frame_range(low, high, lo, hi, std::max(span * FLAT_CURVE_SPAN, span * LEAST_SPAN));
    set_view(low, high);
}

float GLUI_CurveView::natural_width(const GLUI_Metrics& m) { return std::ceil(WIDTH_IN_LINES * m.line_h); }

float GLUI_CurveView::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, std::ceil(HEIGHT_IN_LINES * m.line_h)};
    header_h = m.frame_h;
    const float gutter_w = std::ceil(m.text_width("-180.00") + m.pad_x);
    const float left = std::round(x + gutter_w), right = std::round(x + w);
    const float top = std::round(y + header_h), bottom = std::round(y + rect.h - m.line_h - 2);
    plot = GLUI_Rect{left, top, std::max(1.0f, right - left), std::max(1.0f, bottom - top)};
    return rect.h;
}

std::string GLUI_CurveView::shown_text() const {
    // The control map's text: everything the view shows but the samples,
    // the curve's name last, since it holds spaces.
    std::string text = "view " + number("%.3f", view_low) + " " + number("%.3f", view_high);
    text += " limits " + number("%.3f", limit_low) + " " + number("%.3f", limit_high) + " keys";
    for (size_t i = 0; i < key_times.size(); ++i)
        text += (i == 0 ? " " : ",") + number("%.3f", key_times[i]) + ":" + number("%.3f", key_values[i]);
    char tail[64];
    std::snprintf(tail, sizeof tail, " selected %d playhead %.3f end %.3f curve ", selected, playhead, end);
    return text + tail + name;
}

void GLUI_CurveView::draw(GLUI_DrawContext& frame) {
    handle_input(frame);
    paint(frame);
}

void GLUI_CurveView::handle_input(const GLUI_DrawContext& frame) {
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(plot.x, plot.y));
    ImGui::InvisibleButton("##curves", ImVec2(plot.w, plot.h));
    const bool activated = ImGui::IsItemActivated();
    const bool active = ImGui::IsItemActive();
    const bool deactivated = ImGui::IsItemDeactivated();
    const bool hovered = ImGui::IsItemHovered();
    ImGui::PopID();

    const ImGuiIO& io = ImGui::GetIO();
    const bool known = ImGui::IsMousePosValid();
    const float x = std::floor(io.MousePos.x), y = std::floor(io.MousePos.y);
    if (activated && known) {
        press(x, y, true);
    } else if (active && known) {
        move(x, y, true);
    }
    if (active && frame.escape_pressed) escape(true);
    if (deactivated) release(true);

    if (io.MouseWheel != 0 && !active && hovered) {
        zoom(y, static_cast<int>(std::lround(io.MouseWheel)));
    }
    // The window's keys, while nothing is held or edited in it.
    if (ImGui::GetActiveID() != 0 || io.KeyCtrl || io.KeyAlt) return;
    if (ImGui::IsKeyPressed('F', false)) frame_curve();
    for (int dir : {-1, 1}) {
        if (!ImGui::IsKeyPressed(io.KeyMap[dir < 0 ? ImGuiKey_UpArrow : ImGuiKey_DownArrow])) continue;
        Pick p;
        p.kind = GLUI_CURVES_PICK_STEP;
        p.steps = dir;
        report(p, true, GLUI_CHANGE_REPEATED);
    }
}

void GLUI_CurveView::paint(GLUI_DrawContext& frame) const {
    const GLUI_CurveAxes a = axes();
    paint_plot(frame, a);
    paint_labels(frame, a);
}

// A white plot in a border: shaded beyond the limits, the limits as lines,
// a faint line at 0, the curve, the keys as small squares (the selected one
// larger, in the selection colour), the playhead a red line.
void GLUI_CurveView::paint_plot(GLUI_DrawContext& frame, const GLUI_CurveAxes& a) const {
    ImDrawList* dl = frame.draw;
    const float x0 = plot.x, y0 = plot.y, x1 = plot.x + plot.w, y1 = plot.y + plot.h;
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), ImGui::GetColorU32(ImGuiCol_FrameBg));
    dl->PushClipRect(ImVec2(x0 + 1, y0 + 1), ImVec2(x1 - 1, y1 - 1), true);

    const float high_y = std::round(a.y_of(limit_high)), low_y = std::round(a.y_of(limit_low));
    if (high_y > y0) dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, high_y), beyond_limits_colour());
    if (low_y < y1) dl->AddRectFilled(ImVec2(x0, low_y + 1), ImVec2(x1, y1), beyond_limits_colour());
    if (limit_low < 0 && limit_high > 0) {
        const float zero_y = std::round(a.y_of(0));
        dl->AddRectFilled(ImVec2(x0, zero_y), ImVec2(x1, zero_y + 1), zero_colour());
    }
    dl->AddRectFilled(ImVec2(x0, high_y), ImVec2(x1, high_y + 1), limit_colour());
    dl->AddRectFilled(ImVec2(x0, low_y), ImVec2(x1, low_y + 1), limit_colour());

    // The curve through the samples, a point per column; a wrapping value
    // that comes in from the other end starts a new stretch.
    std::vector<ImVec2> stretch;
    const float half_range = (limit_high - limit_low) / 2;
    auto flush = [&] {
        if (stretch.size() >= 2)
            dl->AddPolyline(stretch.data(), static_cast<int>(stretch.size()), curve_colour(), 0, 1.5f);
        stretch.clear();
    };
    for (size_t i = 0; i < samples.size(); ++i) {
        const float v = samples[i];
        if (!std::isfinite(v)) {
            flush();
            continue;
        }
        if (wraps && i > 0 && std::fabs(v - samples[i - 1]) > half_range) flush();
        const float time = a.column_time(static_cast<int>(i));
        stretch.push_back(ImVec2(a.x_of(time) + 0.5f, a.y_of(v) + 0.5f));
    }
    flush();

    for (size_t i = 0; i < key_times.size(); ++i) {
        if (!(key_times[i] >= 0 && key_times[i] <= end) || !std::isfinite(key_values[i])) continue;
        const float x = std::round(a.x_of(key_times[i])), y = std::round(a.y_of(key_values[i]));
        const bool chosen = static_cast<int>(i) == selected;
        const float r = chosen ? 3 : 2;
        dl->AddRectFilled(ImVec2(x - r, y - r), ImVec2(x + r + 1, y + r + 1),
                          chosen ? glui_selection_colour() : glui_text_colour());
        if (!chosen) dl->AddRectFilled(ImVec2(x - r + 1, y - r + 1), ImVec2(x + r, y + r), IM_COL32_WHITE);
    }

    if (!std::isnan(playhead)) {
        const float x = std::round(a.x_of(std::max(0.0f, std::min(end, playhead))));
        dl->AddRectFilled(ImVec2(x, y0), ImVec2(x + 1, y1), glui_playhead_colour());
    }
    dl->PopClipRect();
    dl->AddRect(ImVec2(x0, y0), ImVec2(x1, y1), ImGui::GetColorU32(ImGuiCol_Border));
}

// The curve's name and limits above the plot; at its left the values of the
// limits' lines and of its top and bottom edges; under it the times of its
// ends.
void GLUI_CurveView::paint_labels(GLUI_DrawContext& frame, const GLUI_CurveAxes& a) const {
    const GLUI_Metrics& m = frame.m;
    ImDrawList* dl = frame.draw;
    const ImU32 text = glui_text_colour();
    const float text_y = rect.y + (header_h - m.line_h) / 2;
    dl->AddText(m.font, m.font_size, ImVec2(plot.x, text_y), text, name.c_str());
    const std::string limits = "limits " + label_of(limit_low) + " to " + label_of(limit_high);
    dl->AddText(m.font, m.font_size, ImVec2(plot.x + plot.w - m.text_width(limits.c_str()), text_y), limit_colour(),
                limits.c_str());

    // A label is centred on its value's row, within the plot's height, and
    // left out where it would cover one drawn before it.
    std::vector<float> taken;
    auto label = [&](float value, ImU32 colour) {
        const float row = std::round(a.y_of(value));
        if (row < plot.y || row >= plot.y + plot.h) return;
        const float top = std::max(plot.y, std::min(plot.y + plot.h - m.line_h, row - m.line_h / 2));
        for (float other : taken)
            if (std::fabs(other - top) < m.line_h) return;
        taken.push_back(top);
        const std::string shown = label_of(value);
        dl->AddText(m.font, m.font_size, ImVec2(plot.x - m.pad_x / 2 - m.text_width(shown.c_str()), top), colour,
                    shown.c_str());
    };
    label(limit_high, limit_colour());
    label(limit_low, limit_colour());
    label(view_high, text);
    label(view_low, text);

    const float times_y = plot.y + plot.h + 1;
    dl->AddText(m.font, m.font_size, ImVec2(plot.x, times_y), text, "0 s");
    const std::string last = number("%.2f s", end);
    dl->AddText(m.font, m.font_size, ImVec2(plot.x + plot.w - m.text_width(last.c_str()), times_y), text, last.c_str());
}
