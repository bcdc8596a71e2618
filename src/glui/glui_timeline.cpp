#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "glui_controls.h"
#include "glui_draw_context.h"
#include "glui_held_end.h"
#include "glui_theme.h"

namespace {

// The track is at least this many lines of text wide: wide enough to aim
// at a time, narrow enough to widen no window it is put in.
const float MIN_WIDTH_IN_LINES = 15;
// Pixels the pointer must move, with the track pressed, before the press
// becomes a drag: a click that wobbles a little stays a click.
const float DRAG_THRESHOLD = 3.0f;

// NaN counts as equal to NaN, so setting it again changes nothing.
bool same(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

GLUI_Timeline::GLUI_Timeline(GLUI* glui, const char* label, int id, GLUI_CB cb)
    : GLUI_Control(glui, GLUI_Kind::Timeline, label, id, cb) {}

void GLUI_Timeline::set_ticks(const float* times, int count) {
    const size_t n = times && count > 0 ? static_cast<size_t>(count) : 0;
    bool changed = n != ticks.size();
    for (size_t i = 0; i < n && !changed; ++i) changed = !same(times[i], ticks[i]);
    if (!changed) return;
    ticks.assign(times, times + n);
    content_changed_within(track);
}

void GLUI_Timeline::set_selected(int tick) {
    if (tick == selected) return;
    selected = tick;
    content_changed_within(track);
}

void GLUI_Timeline::set_playhead(float time) {
    if (same(time, playhead)) return;
    // Playback moves the playhead at every step; the window repaints only
    // when the line moves to another pixel column or the time the control
    // map gives for it changes.
    const bool moved =
        playhead_column(time) != playhead_column(playhead) || playhead_text(time) != playhead_text(playhead);
    playhead = time;
    if (moved) content_changed_within(track);
}

float GLUI_Timeline::playhead_column(float time) const {
    float x;
    if (std::isnan(time) || !column_of(std::max(0.0f, std::min(end, time)), x)) return -1;
    return x;
}

std::string GLUI_Timeline::playhead_text(float time) {
    char number[32];
    std::snprintf(number, sizeof number, "%.3f", time);
    return number;
}

void GLUI_Timeline::set_end(float time) {
    if (glui_set_axis_end(time, held_tick, end, held_end)) content_changed_within(track);
}

void GLUI_Timeline::apply_held_end() {
    if (held_tick < 0) return;
    held_tick = -1;
    set_end(held_end);
}

void GLUI_Timeline::user_click(float x) {
    report(click_at(std::max(track.x, std::min(x, track.x + track.w - 1))), false, GLUI_CHANGE_NEW);
}

void GLUI_Timeline::user_wheel(int steps) {
    if (steps == 0) return;
    report(wheel_pick(steps), false, GLUI_CHANGE_REPEATED);
}

void GLUI_Timeline::user_press(float x) { press(x, false); }

void GLUI_Timeline::user_move(float x) { move(x, false); }

void GLUI_Timeline::user_release() { release(false); }

void GLUI_Timeline::user_escape() { escape(false); }

void GLUI_Timeline::press(float x, bool deferred) {
    press_x = last_x = x;
    dragging = called_off = false;
    const Pick p = click_at(x);
    held_tick = p.kind == GLUI_TIMELINE_PICK_TICK ? p.tick : -1;
    held_tick_time = p.time;
    held_end = end;
    report(p, deferred, GLUI_CHANGE_NEW);
}

void GLUI_Timeline::move(float x, bool deferred) {
    if (x == last_x || called_off) return;
    if (!dragging && std::fabs(x - press_x) >= DRAG_THRESHOLD) dragging = true;
    if (!dragging) return;
    last_x = x;
    Pick p;
    if (held_tick >= 0) {
        p.kind = GLUI_TIMELINE_PICK_TICK_DRAG;
        p.tick = held_tick;
        const float span = columns_spanned();
        const float moved = span > 0 ? (x - press_x) / span * end : 0.0f;
        p.time = std::max(0.0f, std::min(end, held_tick_time + moved));
    } else {
        p.kind = GLUI_TIMELINE_PICK_TIME;
        p.time = time_at(x);
    }
    pick_in_drag = p;
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

void GLUI_Timeline::release(bool deferred) {
    const bool dropped = dragging && held_tick >= 0 && !called_off;
    dragging = false;
    apply_held_end();
    if (!dropped) return;
    Pick p = pick_in_drag;
    p.kind = GLUI_TIMELINE_PICK_TICK_DROP;
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

void GLUI_Timeline::escape(bool deferred) {
    if (!dragging || held_tick < 0 || called_off) return;
    called_off = true;
    Pick p = pick_in_drag;
    p.kind = GLUI_TIMELINE_PICK_TICK_CANCEL;
    apply_held_end();
    report(p, deferred, GLUI_CHANGE_CONTINUED);
}

float GLUI_Timeline::first_column() const { return track.x + TICK_REACH; }

float GLUI_Timeline::columns_spanned() const { return std::max(0.0f, track.w - 1 - 2 * TICK_REACH); }

bool GLUI_Timeline::column_of(float time, float& x) const {
    if (!(time >= 0 && time <= end)) return false;
    x = first_column() + (end > 0 ? std::round(time / end * columns_spanned()) : 0.0f);
    return true;
}

float GLUI_Timeline::time_at(float x) const {
    const float span = columns_spanned();
    if (end <= 0 || span <= 0) return 0;
    const float u = std::max(0.0f, std::min(1.0f, (x - first_column()) / span));
    return u * end;
}

GLUI_Timeline::Pick GLUI_Timeline::click_at(float x) const {
    Pick p;
    float nearest = TICK_REACH + 1.0f;
    for (size_t i = 0; i < ticks.size(); ++i) {
        float tick_x;
        if (!column_of(ticks[i], tick_x)) continue;
        const float distance = std::fabs(x - tick_x);
        if (distance <= TICK_REACH && distance < nearest) {
            nearest = distance;
            p.kind = GLUI_TIMELINE_PICK_TICK;
            p.tick = static_cast<int>(i);
            p.time = ticks[i];
        }
    }
    if (p.kind == GLUI_TIMELINE_PICK_NONE) {
        p.kind = GLUI_TIMELINE_PICK_TIME;
        p.time = time_at(x);
    }
    return p;
}

GLUI_Timeline::Pick GLUI_Timeline::wheel_pick(int steps) const {
    Pick p;
    p.kind = GLUI_TIMELINE_PICK_WHEEL;
    p.time = playhead;
    p.wheel_steps = steps;
    return p;
}

void GLUI_Timeline::report(const Pick& p, bool deferred, int change) {
    // Each callback sees its own pick, also when the frames built from one
    // paint's input made several before any callback ran.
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

float GLUI_Timeline::natural_width(const GLUI_Metrics& m) { return std::ceil(MIN_WIDTH_IN_LINES * m.line_h); }

float GLUI_Timeline::arrange(const GLUI_Metrics& m, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, m.frame_h};
    const float left = std::round(x), right = std::round(x + w);
    track = GLUI_Rect{left, std::round(y), std::max(1.0f, right - left), m.frame_h};
    return rect.h;
}

std::string GLUI_Timeline::shown_text() const {
    // The control map's text: everything the track shows.
    std::string text = "ticks";
    char number[48];
    for (size_t i = 0; i < ticks.size(); ++i) {
        std::snprintf(number, sizeof number, "%s%.3f", i == 0 ? " " : ",", ticks[i]);
        text += number;
    }
    std::snprintf(number, sizeof number, " selected %d playhead ", selected);
    text += number + playhead_text(playhead);
    std::snprintf(number, sizeof number, " end %.3f", end);
    return text + number;
}

void GLUI_Timeline::draw(GLUI_DrawContext& frame) {
    ImGui::PushID(this);
    ImGui::SetCursorScreenPos(ImVec2(track.x, track.y));
    ImGui::InvisibleButton("##timeline", ImVec2(track.w, track.h));
    const bool activated = ImGui::IsItemActivated();
    const bool active = ImGui::IsItemActive();
    const bool deactivated = ImGui::IsItemDeactivated();
    ImGui::PopID();
    handle_input(activated, active, deactivated, frame.escape_pressed);
    paint(frame);
}

void GLUI_Timeline::handle_input(bool activated, bool active, bool deactivated, bool escape_pressed) {
    const ImGuiIO& io = ImGui::GetIO();
    // The pointer's position is unknown for a frame when it leaves the
    // window during a drag; the drag goes on where it comes back.
    const bool known = ImGui::IsMousePosValid();
    const float x = std::floor(io.MousePos.x);
    if (activated && known) {
        press(x, true);
    } else if (active && known) {
        move(x, true);
    }
    if (active && escape_pressed) escape(true);
    if (deactivated) release(true);

    if (io.MouseWheel != 0 && ImGui::GetActiveID() == 0 &&
        ImGui::IsMouseHoveringRect(ImVec2(track.x, track.y), ImVec2(track.x + track.w, track.y + track.h))) {
        const int steps = static_cast<int>(std::lround(io.MouseWheel));
        if (steps != 0) report(wheel_pick(steps), true, GLUI_CHANGE_REPEATED);
    }
}

// A sunken white strip; short dark ticks, the selected one a wide bar in the
// selection colour; the playhead a red line with a small flag at the top.
// Everything stays inside the track.
void GLUI_Timeline::paint(GLUI_DrawContext& frame) const {
    ImDrawList* dl = frame.draw;
    const float x0 = track.x, y0 = track.y, x1 = track.x + track.w, y1 = track.y + track.h;
    dl->AddRectFilled(ImVec2(x0, y0), ImVec2(x1, y1), ImGui::GetColorU32(ImGuiCol_FrameBg));
    dl->AddRect(ImVec2(x0, y0), ImVec2(x1, y1), ImGui::GetColorU32(ImGuiCol_Border));

    const float inset = std::floor(track.h / 4);
    float x;
    for (size_t i = 0; i < ticks.size(); ++i) {
        if (static_cast<int>(i) == selected || !column_of(ticks[i], x)) continue;
        dl->AddRectFilled(ImVec2(x, y0 + inset), ImVec2(x + 1, y1 - inset), glui_text_colour());
    }
    if (selected >= 0 && static_cast<size_t>(selected) < ticks.size() && column_of(ticks[selected], x)) {
        dl->AddRectFilled(ImVec2(std::max(x0, x - 1), y0 + 2), ImVec2(std::min(x1, x + 2), y1 - 2),
                          glui_selection_colour());
    }
    // A playhead beyond either end stands at that end.
    x = playhead_column(playhead);
    if (x >= 0) {
        const ImU32 red = glui_playhead_colour();
        dl->AddRectFilled(ImVec2(x, y0 + 1), ImVec2(x + 1, y1 - 1), red);
        const float flag = 3;
        const float left = std::max(x0 + 1, x - flag), right = std::min(x1 - 1, x + 1 + flag);
        dl->AddTriangleFilled(ImVec2(left, y0 + 1), ImVec2(right, y0 + 1), ImVec2(x + 0.5f, y0 + 1 + flag), red);
    }
}
