#ifndef QUILLO_GLUI_PLATFORM_H
#define QUILLO_GLUI_PLATFORM_H

// The GLUT side of a control window: the window itself, its callbacks, its
// ImGui context and the loop that turns queued input into ImGui frames.

#include <deque>
#include <vector>

#include "glui.h"
#include "glui_metrics.h"

struct ImGuiContext;

// freeglut's own record of whether glutInit has run; safe to ask before.
bool glui_glut_ready();

struct GLUI_InputEvent {
    enum Type { Move, Leave, Button, Wheel, Key, Deactivate } type = Move;
    float x = 0, y = 0;
    int button = 0;
    bool down = false;
    int key = 0;          // index into ImGui's KeysDown
    unsigned chr = 0;     // character typed with a key press, or 0
    float wheel = 0;
    int modifiers = 0;    // GLUT_ACTIVE_* bits
};

struct GLUI_WindowState {
    GLUI* glui = nullptr;
    int window_id = 0;
    ImGuiContext* context = nullptr;
    unsigned font_texture = 0;  // in this window's own GL context
    int width = 0, height = 0;  // as GLUT last reported
    int wanted_width = 0, wanted_height = 0;
    int screen_x = 0, screen_y = 0;
    bool position_known = false;
    std::deque<GLUI_InputEvent> events;
    bool building_frame = false;
    std::vector<GLUI_Control*> pending_callbacks;
    double last_frame_time = 0;
    double last_paint_time = 0;
    bool timer_pending = false;
    bool wants_ticks = false;
    int cursor = -1;  // the GLUT cursor last set
    GLUI_Metrics metrics;

    ~GLUI_WindowState();
};

// Opens the GLUT window for a control window and leaves the window that was
// current before current again.
GLUI_WindowState* glui_open_window(GLUI* glui, const char* title, int x, int y);

// Recomputes the layout and fits the window to it.
void glui_relayout(GLUI_WindowState& state);

void glui_post_redisplay(GLUI_WindowState& state);

// While a control's callback runs for long, the windows whose content it
// changes repaint now and then so the user sees the progress.
void glui_show_progress(GLUI_WindowState& state);

// Runs cb(id) as the callback of a control of glui: with glui's main
// graphics window current, the previous window current again afterwards,
// and a redisplay of the main graphics window posted.
void glui_run_callback(GLUI* glui, const GLUI_CB& cb, int id);

void glui_post_window_redisplay(int window_id);

// Seconds on a steady clock.
double glui_now();

#endif
