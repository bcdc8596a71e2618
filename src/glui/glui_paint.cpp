// A window's paint loop: opening it on the platform, painting it (ImGui
// frames built from the controls, drawn by the renderer), and when what it
// shows changes, asking for a repaint and keeping the control map current.
// Control callbacks run from here too, after the frame that asked for them.

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "glui.h"
#include "glui_control_map.h"
#include "glui_draw_context.h"
#include "glui_font.h"
#include "glui_platform.h"
#include "glui_renderer.h"
#include "glui_theme.h"

namespace {

// Depth of control callbacks now running; set_text and sync_live repaint
// their windows from inside them.
int callback_depth = 0;

// Seconds between repaints that a long callback gets.
const double PROGRESS_INTERVAL = 0.1;
// Frames one paint may build from queued input before it draws.
const int MAX_FRAMES_PER_PAINT = 256;

// Pixels drawn again around a changed area: the edges of shapes that ImGui
// smooths reach a pixel beyond them.
const float AREA_MARGIN = 2;
const size_t MAX_REPAINT_AREAS = 4;

GLUI_PixelRect pixel_area(const GLUI_Rect& r) {
    return GLUI_PixelRect{
        static_cast<int>(std::floor(r.x - AREA_MARGIN)), static_cast<int>(std::floor(r.y - AREA_MARGIN)),
        static_cast<int>(std::ceil(r.x + r.w + AREA_MARGIN)), static_cast<int>(std::ceil(r.y + r.h + AREA_MARGIN))};
}

}  // namespace

void GLUI::open_window(int x, int y) {
    metrics = glui_metrics();
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGuiContext* context = ImGui::CreateContext(glui_font_atlas());
    ImGui::SetCurrentContext(context);
    glui_apply_theme(ImGui::GetStyle());
    ImGui::SetCurrentContext(previous);

    const int side = 2 * static_cast<int>(metrics.window_pad);
    state.reset(glui_open_window(this, context, name.c_str(), x, y, side, side));
    layout_changed();
}

void GLUI::build_frame() {
    glui_new_frame(*state);
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    // No background of ImGui's own: the renderer's clear gives the window's
    // colour, and on the software renderer a rectangle the size of the
    // window cost more than all the controls together (1.6 of 2.7 ms).
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoBackground;
    ImGui::Begin("##controls", nullptr, flags);
    GLUI_DrawContext frame{metrics,
                           ImGui::GetWindowDrawList(),
                           ImGui::GetTime(),
                           ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Escape], false),
                           false,
                           nullptr};
    main_panel->draw(frame);
    take_unclaimed_tab(frame);
    report_press();
    ImGui::End();
    ImGui::Render();
    wants_ticks = frame.wants_ticks;
}

// A focused control hands the focus on with Tab itself. Without one (after a
// click on a radio button or on nothing) Tab goes on from the control that
// held the focus last, or to the window's first (Shift+Tab: last) control.
void GLUI::take_unclaimed_tab(const GLUI_DrawContext& frame) {
    if (frame.focused != nullptr) {
        last_focused = frame.focused;
        return;
    }
    const ImGuiIO& io = ImGui::GetIO();
    if (focus_request != nullptr || ImGui::GetActiveID() != 0 || !ImGui::IsKeyPressed(io.KeyMap[ImGuiKey_Tab])) return;
    request_focus(next_focusable(last_focused, io.KeyShift ? -1 : 1));
}

void GLUI::report_press() {
    if (!press_func || !ImGui::IsMouseClicked(ImGuiMouseButton_Left) || !ImGui::IsMousePosValid()) return;
    const ImVec2 at = ImGui::GetIO().MousePos;
    for (const auto& control : controls) {
        const GLUI_Rect& r = control->get_rect();
        if (control->get_kind() == GLUI_Kind::Panel || at.x < r.x || at.x >= r.x + r.w || at.y < r.y ||
            at.y >= r.y + r.h)
            continue;
        GLUI_Control* pressed = control.get();
        after_frame([this, pressed] { press_func(pressed); });
        return;
    }
}

void GLUI::show() {
    if (shown) return;
    shown = true;
    if (!state) return;
    glui_show_window(*state, true);
    map_stale = true;
    content_changed();
}

void GLUI::hide() {
    if (!shown) return;
    shown = false;
    if (!state) return;
    glui_show_window(*state, false);
    if (glui_control_map_enabled()) {
        glui_control_map_set(this, std::string());
        glui_control_map_flush();
    }
}

// Builds frames for the queued input (when with_input), draws the last one,
// then runs the callbacks those frames asked for.
void GLUI::paint(bool with_input) {
    // A callback that runs for long lets events through now and then; the
    // window shows its progress, but clicks and keys must not start other
    // operations in the middle of it.
    if (with_input && callback_depth > 0) {
        if (discard_input()) escape_while_busy = true;
        with_input = false;
    }
    painting = true;
    if (font_texture == 0) font_texture = glui_create_font_texture(*glui_font_atlas());
    bool took_input = false;
    for (int frames = 0; with_input && glui_has_input(*state) && frames < MAX_FRAMES_PER_PAINT; ++frames) {
        glui_apply_next_input(*state);
        build_frame();
        took_input = true;
    }
    // One more frame shows the state the last input left behind.
    build_frame();
    painting = false;

    glui_render_draw_data(ImGui::GetDrawData(), font_texture, state->width, state->height, GLUI_WINDOW_BG,
                          GLUI_PixelRect{0, 0, state->width, state->height});
    glui_present(*state, wants_ticks);
    ++paints;
    last_paint_time = glui_now();
    // A paint after input paints whole once more, in case ImGui shows the
    // input's effect a frame late.
    repaint_all = took_input;
    repaint_areas.clear();

    update_control_map();
    run_after_frame();
}

// Where only controls that keep their changes within their rectangles
// changed (playback's clock in "Time:" and on the timeline, a render's
// progress on the status line), only those areas are drawn, into the back
// buffer, and only they are put on the window: the same triangles clipped to
// an area give the same pixels as a whole paint, and the rest of the window
// keeps what it shows. On the software renderer
// this took "Keyframe Control" 0.15 ms of processor time for "Time:" and the
// timeline, a whole paint 1.1 ms. GLUT's own requests to paint (an expose
// among them) always paint whole, so what the window system lost is drawn
// again.
void GLUI::paint_changes() {
    if (repaint_areas.empty()) return;
    if (repaint_all || glui_has_input(*state) || wants_ticks) {
        // A whole paint is due anyway, or input waits for one.
        repaint_areas.clear();
        repaint_all = true;
        return glui_post_redisplay_if_open(state->window_id);
    }
    painting = true;
    build_frame();
    painting = false;
    std::vector<GLUI_PixelRect> areas;
    for (const GLUI_Rect& r : repaint_areas) {
        const GLUI_PixelRect a = pixel_area(r);
        const GLUI_PixelRect within{std::max(a.x0, 0), std::max(a.y0, 0), std::min(a.x1, state->width),
                                    std::min(a.y1, state->height)};
        if (within.x1 > within.x0 && within.y1 > within.y0) areas.push_back(within);
    }
    repaint_areas.clear();
    for (const GLUI_PixelRect& area : areas)
        glui_render_draw_data(ImGui::GetDrawData(), font_texture, state->width, state->height, GLUI_WINDOW_BG, area);
    if (glui_present_areas(*state, areas)) {
        if (!areas.empty()) ++paints;
    } else {
        repaint_all = true;
        glui_post_redisplay_if_open(state->window_id);
    }
    last_paint_time = glui_now();
    update_control_map();
    run_after_frame();
}

// The control map places the controls by the window's screen origin, which
// the platform learns once the window is shown and again when it moves.
void GLUI::update_control_map() {
    if (!glui_control_map_enabled() || !shown) return;
    int x, y;
    if (!get_screen_origin(x, y)) return;
    if (map_stale || !origin_mapped || x != mapped_x || y != mapped_y) {
        glui_control_map_set(this, glui_control_map_lines(name, controls, x, y));
        map_stale = false;
        origin_mapped = true;
        mapped_x = x;
        mapped_y = y;
    }
    glui_control_map_flush();
}

void GLUI::run_after_frame() {
    std::vector<std::function<void()>> now;
    now.swap(pending);
    for (const auto& f : now) f();
}

bool GLUI::discard_input() {
    const int escape = ImGui::GetIO().KeyMap[ImGuiKey_Escape];
    bool pressed = false;
    for (const GLUI_InputEvent& e : glui_take_input(*state)) {
        if (e.type == GLUI_InputEvent::Key && e.down && e.key == escape) pressed = true;
    }
    return pressed;
}

void GLUI::end_editing() {
    // Only a window with an active item (a field being edited) has editing to end.
    if (!state || state->context->ActiveId == 0) return;
    glui_queue_deactivate(*state);
    glui_paint_now(*state, true);
}

void GLUI::post_redisplay_unless_painting() {
    if (!painting) glui_post_redisplay_if_open(state->window_id);
}

void GLUI::show_progress() {
    if (callback_depth == 0 || painting) return;
    if (glui_now() - last_paint_time < PROGRESS_INTERVAL) return;
    if (!repaint_all && !repaint_areas.empty()) {
        glui_paint_changes_now(*state);
    } else {
        glui_paint_now(*state, false);
    }
}

void GLUI::content_changed() {
    repaint_all = true;
    note_content_change();
}

void GLUI::content_changed_within(const GLUI_Rect& area) {
    // Apart, the areas of two controls cost less to draw than the rectangle
    // around both; many changes before one paint are drawn whole.
    if (!state || !glui_can_present_areas(*state) || repaint_areas.size() >= MAX_REPAINT_AREAS) {
        return content_changed();
    }
    repaint_areas.push_back(area);
    ++content_changes;
    map_stale = true;
    glui_schedule_partial_paint(*state);
    show_progress();
}

void GLUI::note_content_change() {
    ++content_changes;
    if (!state) return;
    map_stale = true;
    post_redisplay_unless_painting();
    show_progress();
}

void GLUI::layout_changed() {
    if (!state) return;
    int width, height;
    measure(width, height);
    glui_resize_window(*state, width, height);
    content_changed();
}

void GLUI::after_frame(std::function<void()> f) {
    if (state && painting) {
        pending.push_back(std::move(f));
    } else {
        f();
    }
}

void GLUI::report_invalid_text(GLUI_Spinner* spinner, const char* text) {
    if (!invalid_text_func) return;
    after_frame([this, spinner, copy = std::string(text)] { invalid_text_func(spinner, copy.c_str()); });
}

bool GLUI::callback_running() { return callback_depth > 0; }

void GLUI::run_callback(const GLUI_CB& cb, int id) {
    if (!cb) return;
    ++callback_depth;
    if (state && main_gfx_window > 0) {
        GLUI_CurrentWindow window(main_gfx_window);
        cb(id);
        // What the callback changed (a pose loaded into bound variables, say)
        // shows in the main graphics window as a user's change would.
        glui_post_redisplay_if_open(main_gfx_window);
    } else {
        cb(id);
    }
    --callback_depth;
}

void GLUI::post_main_redisplay() {
    if (state) glui_post_redisplay_if_open(main_gfx_window);
}
