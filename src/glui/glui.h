#ifndef QUILLO_GLUI_H
#define QUILLO_GLUI_H

// A small GLUI-compatible control layer: top-level GLUT windows holding
// panels, columns, spinners, buttons, checkboxes, static text, radio groups,
// timelines and curve views, most of them with values bound to the application's
// variables ("live variables").
// Drawing, text editing and hit testing are done by Dear ImGui.
//
// This header is what a program using the layer calls. A window made before
// GLUT is initialised has no window behind it: its controls, live variables
// and callbacks all work, nothing is drawn and no GLUT call is made. Tests
// drive such windows through the controls' user_* calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "glui_controls.h"
#include "glui_curve_view.h"
#include "glui_metrics.h"
#include "glui_paint_hook.h"
#include "glui_types.h"

struct GLUI_DrawContext;
struct GLUI_WindowState;

// One control window.
class GLUI : private GLUI_PaintHook {
    friend class GLUI_Master_Object;

public:
    GLUI(const char* name, int x, int y);
    ~GLUI();
    GLUI(const GLUI&) = delete;
    GLUI& operator=(const GLUI&) = delete;

    // A null panel means the window itself.
    GLUI_Panel* add_panel(const char* name, int type = GLUI_PANEL_EMBOSSED);
    GLUI_Spinner* add_spinner_to_panel(GLUI_Panel* panel, const char* name, int data_type, void* live_var = nullptr,
                                       int id = -1, GLUI_CB cb = GLUI_CB());
    void add_column(int draw_bar = 1);
    void add_column_to_panel(GLUI_Panel* panel, int draw_bar = 1);
    void add_separator();
    GLUI_Button* add_button_to_panel(GLUI_Panel* panel, const char* name, int id = -1, GLUI_CB cb = GLUI_CB());
    GLUI_Checkbox* add_checkbox(const char* name, int* live_var = nullptr, int id = -1, GLUI_CB cb = GLUI_CB());
    GLUI_Checkbox* add_checkbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var = nullptr, int id = -1,
                                         GLUI_CB cb = GLUI_CB());
    GLUI_StaticText* add_statictext_to_panel(GLUI_Panel* panel, const char* name);
    GLUI_Timeline* add_timeline(const char* name, int id = -1, GLUI_CB cb = GLUI_CB());
    GLUI_Timeline* add_timeline_to_panel(GLUI_Panel* panel, const char* name, int id = -1, GLUI_CB cb = GLUI_CB());
    GLUI_RadioGroup* add_radiogroup_to_panel(GLUI_Panel* panel, int* live_var = nullptr, int id = -1,
                                             GLUI_CB cb = GLUI_CB());
    GLUI_RadioButton* add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name);
    GLUI_CurveView* add_curve_view(const char* name, int id = -1, GLUI_CB cb = GLUI_CB());
    GLUI_CurveView* add_curve_view_to_panel(GLUI_Panel* panel, const char* name, int id = -1, GLUI_CB cb = GLUI_CB());
    void set_main_gfx_window(int window_id);
    int get_main_gfx_window() const { return main_gfx_window; }
    // Shows the bound variables' current values, brought within limits.
    void sync_live();
    // Called when text typed into one of the window's spinners cannot be
    // read as a number; the spinner keeps its value either way.
    void set_invalid_text_func(void (*f)(GLUI_Spinner* spinner, const char* text)) { invalid_text_func = f; }
    // Called after a frame in which the left mouse button went down over one
    // of the window's controls (other than a panel), with that control: for
    // a program that follows what the user works on.
    void set_press_func(void (*f)(GLUI_Control* control)) { press_func = f; }
    // Hides the window or shows it again, where it stood; a hidden window is
    // left out of the control map. Without a window only recorded.
    void show();
    void hide();
    bool is_shown() const { return shown; }
    // Moves the window to stand at (x, y), or as near as the screen lets it
    // be seen whole. Without a window nothing happens.
    void set_position(int x, int y);
    // The screen's size; false while unknown (no window).
    bool get_screen_size(int& width, int& height) const;

    const std::string& get_name() const { return name; }
    bool has_window() const { return state != nullptr; }
    // The nth control (creation order, from 0) with this label, or null.
    GLUI_Control* find_control(const char* label, int nth = 0) const;
    const std::vector<std::unique_ptr<GLUI_Control>>& get_controls() const { return controls; }
    // Where the window's client area is on the screen; false while unknown
    // (before the window is first shown, or with no window).
    bool get_screen_origin(int& x, int& y) const;

    // Lays the controls out and gives the window size that fits them, in
    // pixels; works with or without a window.
    void measure(int& width, int& height);
    // How many times what the window shows has changed (with a window, each
    // change asks for a repaint); counted with or without a window, so tests
    // can see that setting a control to what it shows already changes nothing.
    unsigned long get_content_changes() const { return content_changes; }
    // How many paints, whole or of the changed areas, reached the window.
    unsigned long get_paints() const { return paints; }

private:
    // The controls reach the window's internals through GLUI_Control's
    // protected helpers.
    friend class GLUI_Control;

    template <class T>
    T* adopt(T* control);
    GLUI_Panel* panel_or_main(GLUI_Panel* panel) { return panel ? panel : main_panel.get(); }

    // What the window shows has changed: the control map, a redisplay, and
    // during a long callback a repaint now and then. The second form for a
    // change within `area` alone: unless something else changed too, the
    // next repaint draws only there.
    void content_changed();
    void content_changed_within(const GLUI_Rect& area);
    void note_content_change();
    // The layout may have changed too: the window is fitted to it.
    void layout_changed();
    // Runs f once the frame being built is finished, or now when no frame
    // of this window is being built: what a callback changes must not
    // reach the controls halfway through a frame.
    void after_frame(std::function<void()> f);
    void report_invalid_text(GLUI_Spinner* spinner, const char* text);
    // Runs cb(id) as GLUI does: with the main graphics window current, the
    // previous window current again afterwards, and a redisplay of the main
    // graphics window posted.
    void run_callback(const GLUI_CB& cb, int id);
    // Whether a control's callback (of any window) is running now.
    static bool callback_running();
    void post_main_redisplay();

    // Keyboard focus handed on with Tab among the spinners, buttons and
    // checkboxes.
    GLUI_Control* next_focusable(const GLUI_Control* from, int dir) const;
    void request_focus(GLUI_Control* control) { focus_request = control; }
    bool take_focus_request(const GLUI_Control* control);

    // The paint loop (glui_paint.cpp): the platform calls paint whenever the
    // window is to be repainted.
    void open_window(int x, int y);
    void paint(bool with_input) override;
    void paint_changes() override;
    void build_frame();
    void take_unclaimed_tab(const GLUI_DrawContext& frame);
    // The control a press in this frame went down on, for press_func.
    void report_press();
    void run_after_frame();
    // Input that arrives while a control's callback runs is dropped; true
    // when it held a press of Escape.
    bool discard_input();
    // Ends text editing in this window, committing what was typed, as a
    // click elsewhere in it would.
    void end_editing();
    void post_redisplay_unless_painting();
    // While a control's callback runs for long, the windows whose content it
    // changes repaint now and then so the user sees the progress.
    void show_progress();
    void update_control_map();

    std::string name;
    std::vector<std::unique_ptr<GLUI_Control>> controls;  // creation order
    std::unique_ptr<GLUI_Panel> main_panel;
    int main_gfx_window = 0;
    GLUI_Control* focus_request = nullptr;
    GLUI_Control* last_focused = nullptr;  // where Tab goes on from when no control holds the focus
    unsigned long content_changes = 0;
    unsigned long paints = 0;

    // Only with a window:
    std::unique_ptr<GLUI_WindowState> state;
    GLUI_Metrics metrics;
    unsigned font_texture = 0;                   // in this window's own GL context
    bool painting = false;                       // a frame of this window is being built
    std::vector<std::function<void()>> pending;  // to run after the frame
    void (*invalid_text_func)(GLUI_Spinner*, const char*) = nullptr;
    void (*press_func)(GLUI_Control*) = nullptr;
    bool shown = true;
    bool escape_while_busy = false;  // Escape was pressed while a callback ran
    bool wants_ticks = false;        // the last frame had a control held
    // A change that only repaint_areas show; and whether the next repaint
    // must draw everything anyway.
    std::vector<GLUI_Rect> repaint_areas;
    bool repaint_all = true;
    double last_paint_time = 0;
    bool map_stale = true;       // the control map's lines for this window are out of date
    bool origin_mapped = false;  // ... or were made for another screen origin
    int mapped_x = 0, mapped_y = 0;
};

class GLUI_Master_Object {
public:
    GLUI* create_glui(const char* name, long flags = 0, int x = -1, int y = -1);
    // Installs f as GLUT's idle callback (null removes it); before GLUT is
    // initialised it is only recorded.
    void set_glutIdleFunc(void (*f)());
    void (*get_glutIdleFunc() const)() { return idle_func; }
    // The first window with this title, or null.
    GLUI* find_glui(const char* title) const;

    // Ends text editing in every control window, committing what was
    // typed, as a click elsewhere would; for a program's own windows to
    // call on a click.
    void end_editing();
    // For a callback that runs for long: handles the window-system events
    // that are waiting and returns. The control windows repaint but take
    // no input while a callback runs; an Escape pressed in one of them is
    // kept for take_escape_request.
    void process_events();
    // True once for each time Escape was pressed in a control window while
    // a callback ran.
    bool take_escape_request();
    // Ctrl+letter keys pressed in a control window while no text is being
    // edited go to f first, with the key as GLUT's keyboard callback gives it
    // (Ctrl+Z is 26) and glutGetModifiers(); it runs as a control's callback
    // does and returns whether it took the key. For shortcuts that work the
    // same over every window of a program.
    void set_shortcut_func(bool (*f)(unsigned char key, int modifiers));

private:
    // What the master has the platform call when a mouse button goes down in
    // a control window.
    static void on_press(GLUI_WindowState& pressed);
    static bool on_key(GLUI_WindowState& window, unsigned char key, int modifiers);
    static void run_shortcut(int);

    bool (*shortcut_func)(unsigned char key, int modifiers) = nullptr;
    unsigned char shortcut_key = 0;  // the key run_shortcut hands on
    int shortcut_modifiers = 0;
    bool shortcut_taken = false;

    std::vector<std::unique_ptr<GLUI>> windows;
    void (*idle_func)() = nullptr;
};

extern GLUI_Master_Object GLUI_Master;

#endif
