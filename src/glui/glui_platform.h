#ifndef QUILLO_GLUI_PLATFORM_H
#define QUILLO_GLUI_PLATFORM_H

// The GLUT backend of the control windows: it opens a window, turns GLUT's
// input callbacks into queued events, feeds them to the window's ImGui
// context a frame's worth at a time, and presents what was drawn. It knows
// nothing of controls or layout: whenever GLUT asks a window to repaint, the
// platform calls the paint hook the window was opened with, and the hook
// builds and draws the frames with the functions below.

#include <deque>
#include <vector>

#include "glui_paint_hook.h"
#include "glui_pixel_rect.h"

struct ImGuiContext;

// freeglut's own record of whether glutInit has run; safe to ask before.
bool glui_glut_ready();

// Seconds on a steady clock.
double glui_now();

struct GLUI_InputEvent {
    enum Type { Move, Leave, Button, Wheel, Key, Deactivate } type = Move;
    float x = 0, y = 0;
    int button = 0;
    bool down = false;
    int key = 0;       // index into ImGui's KeysDown
    unsigned chr = 0;  // character typed with a key press, or 0
    float wheel = 0;
    int modifiers = 0;  // GLUT_ACTIVE_* bits
};

struct GLUI_WindowState {
    GLUI_PaintHook* hook = nullptr;
    int window_id = 0;
    ImGuiContext* context = nullptr;          // destroyed with the window state
    int width = 0, height = 0;                // as GLUT last reported
    int wanted_width = 0, wanted_height = 0;  // as last asked for
    int asked_x = 0, asked_y = 0;             // where the window was asked to stand
    int placed_x = 0, placed_y = 0;           // where it was last put to be seen whole
    int screen_x = 0, screen_y = 0;           // the client area's top-left corner on the screen
    bool position_known = false;
    std::deque<GLUI_InputEvent> events;
    double last_frame_time = 0;
    bool wants_ticks = false;  // a control is held and needs frames without input
    bool timer_pending = false;
    int cursor = -1;  // the GLUT cursor last set
    bool partial_paint_pending = false;
    bool areas_presentable = false;                 // the GLX can put parts of the back buffer on the window
    int presented_width = 0, presented_height = 0;  // the size at the last whole present

    ~GLUI_WindowState();
};

// Opens a GLUT window of the given size whose repaints go to `hook`, with
// `context` (which the window state takes over) set up for GLUT's input. The
// window that was current before stays current.
GLUI_WindowState* glui_open_window(GLUI_PaintHook* hook, ImGuiContext* context, const char* title, int x, int y,
                                   int width, int height);

// Asks for a new size unless it is the one asked for last. A window that
// would then reach past the screen's right or bottom edge is moved left and
// up just far enough to be seen whole.
void glui_resize_window(GLUI_WindowState& state, int width, int height);

// Has the window stand at (x, y), moved left and up as glui_resize_window
// moves it where it would not be seen whole.
void glui_place_window(GLUI_WindowState& state, int x, int y);
// The screen's size in pixels.
void glui_screen_size(int& width, int& height);

// Maps the window (where it stood) or unmaps it.
void glui_show_window(GLUI_WindowState& state, bool shown);

// Called with the window's state when a mouse button goes down in a control
// window, before the press is queued for it; null for none.
void glui_set_press_func(void (*f)(GLUI_WindowState& pressed));

// Called with a character key as GLUT gives it (Ctrl+Z as 26) and the
// modifiers, before the key is queued for the window; when it returns true
// the key was taken and is not queued. Null for none.
void glui_set_key_func(bool (*f)(GLUI_WindowState& window, unsigned char key, int modifiers));

// Handles the window-system events that are waiting, and returns.
void glui_process_events();

// Queues the end of ImGui's active item (a text field being edited lets go,
// as on a click elsewhere), in order with the other queued input.
void glui_queue_deactivate(GLUI_WindowState& state);

// Takes the queued input away without feeding it to ImGui.
std::deque<GLUI_InputEvent> glui_take_input(GLUI_WindowState& state);

// Posts a redisplay of a GLUT window, if there is one: ignored for id 0 and
// before glutInit.
void glui_post_redisplay_if_open(int window_id);

// Paints the window through its hook at once, with or without its queued
// input, then makes the window and context that were current before current
// again.
void glui_paint_now(GLUI_WindowState& state, bool with_input);

// For the paint hook, with the window and its context current:
bool glui_has_input(const GLUI_WindowState& state);
// Feeds ImGui the next frame's worth of queued input.
void glui_apply_next_input(GLUI_WindowState& state);
// Display size and time step of the frame about to be built.
void glui_new_frame(GLUI_WindowState& state);
// Shows the drawn frame, sets the pointer's shape, asks for another paint
// while input is queued and for ticks while wants_ticks.
void glui_present(GLUI_WindowState& state, bool wants_ticks);

// A repaint of only what changed: the owner draws those areas into the back
// buffer, and only they go to the window, which keeps the rest of what it
// shows. Possible where the display's GLX can copy a part of the back buffer
// to the window (GLX_MESA_copy_sub_buffer).
bool glui_can_present_areas(const GLUI_WindowState& state);
// Has the platform call the hook's paint_changes from the main loop soon,
// once however often it is asked before. Unlike GLUT's requests to paint,
// which the window system makes too (an expose), it is only ever the owner's.
void glui_schedule_partial_paint(GLUI_WindowState& state);
// Calls the hook's paint_changes at once, with the window current.
void glui_paint_changes_now(GLUI_WindowState& state);
// Puts the areas of the back buffer on the window, the window current; false
// when the window system refused (its size changed meanwhile): then the
// window is to be painted whole.
bool glui_present_areas(GLUI_WindowState& state, const std::vector<GLUI_PixelRect>& areas);

// Makes a GLUT window current for as long as it lives, then the one that was
// current before.
class GLUI_CurrentWindow {
public:
    explicit GLUI_CurrentWindow(int window_id);
    ~GLUI_CurrentWindow();
    GLUI_CurrentWindow(const GLUI_CurrentWindow&) = delete;
    GLUI_CurrentWindow& operator=(const GLUI_CurrentWindow&) = delete;

private:
    int saved;
};

#endif
