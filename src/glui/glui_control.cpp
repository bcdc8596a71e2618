/*
 * Gives the control kinds their shared behaviour, mostly by forwarding to the owning window, which
 * holds the callback queue, the focus request and the change tracking. A user's edit enters
 * through user_changed, which asks for the redraws and then runs the callback, at once or when the
 * frame being built is over. The rest is geometry and keyboard handling for the kinds to share.
 */
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "glui.h"
#include "glui_draw_context.h"
#include "glui_theme.h"

GLUI_Control::GLUI_Control(GLUI* glui, GLUI_Kind kind, const char* label, int id, GLUI_CB cb)
    : glui(glui), kind(kind), label(label ? label : ""), id(id), callback(cb) {}

GLUI_Control::~GLUI_Control() = default;

const char* GLUI_Control::get_kind_name() const {
    switch (kind) {
    case GLUI_Kind::Panel: return "panel";
    case GLUI_Kind::Spinner: return "spinner";
    case GLUI_Kind::Button: return "button";
    case GLUI_Kind::Checkbox: return "checkbox";
    case GLUI_Kind::StaticText: return "statictext";
    case GLUI_Kind::RadioGroup: return "radiogroup";
    case GLUI_Kind::RadioButton: return "radiobutton";
    case GLUI_Kind::Separator: return "separator";
    case GLUI_Kind::Timeline: return "timeline";
    case GLUI_Kind::CurveView: return "curves";
    }
    return "";
}

// Fallback for a kind without its own layout: it takes the place and width given and reports a
// height of 0.
float GLUI_Control::arrange(const GLUI_Metrics&, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, 0};
    return 0;
}

void GLUI_Control::run_callback() { glui->run_callback(callback, id); }

void GLUI_Control::run_callback_after_frame() {
    // The lambda holds a bare pointer, so the control must live until the frame is over.
    glui->after_frame([this] { run_callback(); });
}

void GLUI_Control::after_frame(std::function<void()> f) { glui->after_frame(std::move(f)); }

// {10, 10, 20, 5} and {25, 0, 10, 12} give {10, 0, 25, 15}. An empty rectangle is not skipped: its
// corner still stretches the result.
GLUI_Rect glui_union(const GLUI_Rect& a, const GLUI_Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return GLUI_Rect{x0, y0, x1 - x0, y1 - y0};
}

void GLUI_Control::content_changed() { glui->content_changed(); }

void GLUI_Control::content_changed_within(const GLUI_Rect& area) { glui->content_changed_within(area); }

void GLUI_Control::layout_changed() { glui->layout_changed(); }

const GLUI_Metrics* GLUI_Control::window_metrics() const { return glui->state ? &glui->metrics : nullptr; }

void GLUI_Control::post_main_redisplay() { glui->post_main_redisplay(); }

void GLUI_Control::user_changed(bool deferred, int change) {
    post_main_redisplay();
    content_changed();
    // Callbacks held for the end of a paint run one after another, each
    // with the kind of change it was asked for.
    if (deferred) {
        after_frame([this, change] { run_callback_for(change); });
    } else {
        run_callback_for(change);
    }
}

void GLUI_Control::run_callback_for(int change) {
    // Set just before the run, since several held callbacks of one control may each carry a
    // different change.
    last_change = change;
    run_callback();
}

void GLUI_Control::report_invalid_text(const char* text) {
    glui->report_invalid_text(dynamic_cast<GLUI_Spinner*>(this), text);
}

float GLUI_Control::mark_side(const GLUI_Metrics& m) { return m.line_h + 1; }

float GLUI_Control::marked_width(const GLUI_Metrics& m) const {
    return std::ceil(mark_side(m) + m.inner_spacing + m.text_width(label.c_str()));
}

float GLUI_Control::arrange_marked(const GLUI_Metrics& m, float x, float y, float w, GLUI_Rect& hit) {
    rect = GLUI_Rect{x, y, w, m.frame_h};
    // With w 200 and a marked width of 49 a click 100 pixels in misses; with w 40 the hit part
    // shrinks to 40.
    hit = GLUI_Rect{x, y, std::min(w, marked_width(m)), m.frame_h};
    return rect.h;
}

bool GLUI_Control::take_focus_request() { return glui->take_focus_request(this); }

void GLUI_Control::pass_focus(int dir) { glui->request_focus(glui->next_focusable(this, dir)); }

bool GLUI_Control::keyboard_press(GLUI_DrawContext& frame, const GLUI_Rect& box, bool enter_presses) {
    // Focus handed over in this frame waits for the next key: the Tab that
    // brought it here must not press the control or move on again.
    const bool just_focused = take_focus_request();
    // Done before the focus test below, so the control already counts as focused in this frame.
    if (just_focused) ImGui::SetFocusID(ImGui::GetItemID(), ImGui::GetCurrentWindow());
    // The control keeps the keyboard focus once clicked or reached with Tab.
    if (!ImGui::IsItemFocused()) return false;
    frame.focused = this;
    bool pressed = false;
    const ImGuiIO& io = ImGui::GetIO();
    // An active ImGui item, such as a button held by the mouse, keeps the keys from acting here.
    if (ImGui::GetActiveID() == 0 && !just_focused) {
        // The false turns key repeat off, so a held Space presses once; a held Tab does repeat and
        // moves on.
        pressed = ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Space], false) ||
                  (enter_presses && ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Enter], false));
        if (ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Tab])) pass_focus(io.KeyShift ? -1 : 1);
    }
    glui_draw_focus_rect(frame.draw, box.x, box.y, box.x + box.w, box.y + box.h);
    return pressed;
}
