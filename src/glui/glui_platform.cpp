#include "glui_platform.h"

#include <GL/freeglut.h>
#include <GL/glx.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>

#include "glui_screen_fit.h"

namespace {

// Never destroyed: windows still look themselves up here while the
// process's static objects are torn down.
std::map<int, GLUI_WindowState*>& windows_by_id() {
    static auto* windows = new std::map<int, GLUI_WindowState*>;
    return *windows;
}

GLUI_WindowState* state_of(int window_id) {
    auto& windows = windows_by_id();
    auto it = windows.find(window_id);
    return it == windows.end() ? nullptr : it->second;
}

// While a control is held its window draws at this rate (milliseconds).
const int TICK_MS = 20;

void (*press_func)(GLUI_WindowState& pressed) = nullptr;
bool (*key_func)(GLUI_WindowState& window, unsigned char key, int modifiers) = nullptr;

const int ESCAPE_KEY = 27;

// Keys that are not characters sit above the 256 character codes.
int special_key_index(int glut_key) { return 256 + glut_key; }

class ContextScope {
public:
    explicit ContextScope(ImGuiContext* ctx) : saved(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
    ~ContextScope() { ImGui::SetCurrentContext(saved); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;

private:
    ImGuiContext* saved;
};

void set_up_io(ImGuiIO& io) {
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigInputTextCursorBlink = false;  // a steady caret needs no timer
    io.ConfigWindowsMoveFromTitleBarOnly = true;
    io.BackendPlatformName = "quillo_glui_glut";
    io.BackendRendererName = "quillo_glui_gl1";
    io.KeyMap[ImGuiKey_Tab] = '\t';
    io.KeyMap[ImGuiKey_LeftArrow] = special_key_index(GLUT_KEY_LEFT);
    io.KeyMap[ImGuiKey_RightArrow] = special_key_index(GLUT_KEY_RIGHT);
    io.KeyMap[ImGuiKey_UpArrow] = special_key_index(GLUT_KEY_UP);
    io.KeyMap[ImGuiKey_DownArrow] = special_key_index(GLUT_KEY_DOWN);
    io.KeyMap[ImGuiKey_PageUp] = special_key_index(GLUT_KEY_PAGE_UP);
    io.KeyMap[ImGuiKey_PageDown] = special_key_index(GLUT_KEY_PAGE_DOWN);
    io.KeyMap[ImGuiKey_Home] = special_key_index(GLUT_KEY_HOME);
    io.KeyMap[ImGuiKey_End] = special_key_index(GLUT_KEY_END);
    io.KeyMap[ImGuiKey_Insert] = special_key_index(GLUT_KEY_INSERT);
    io.KeyMap[ImGuiKey_Delete] = 127;
    io.KeyMap[ImGuiKey_Backspace] = 8;
    io.KeyMap[ImGuiKey_Space] = ' ';
    io.KeyMap[ImGuiKey_Enter] = 13;
    io.KeyMap[ImGuiKey_Escape] = ESCAPE_KEY;
    io.KeyMap[ImGuiKey_KeyPadEnter] = 13;
    io.KeyMap[ImGuiKey_A] = 'A';
    io.KeyMap[ImGuiKey_C] = 'C';
    io.KeyMap[ImGuiKey_V] = 'V';
    io.KeyMap[ImGuiKey_X] = 'X';
    io.KeyMap[ImGuiKey_Y] = 'Y';
    io.KeyMap[ImGuiKey_Z] = 'Z';
}

void apply_modifiers(ImGuiIO& io, int modifiers) {
    io.KeyShift = (modifiers & GLUT_ACTIVE_SHIFT) != 0;
    io.KeyCtrl = (modifiers & GLUT_ACTIVE_CTRL) != 0;
    io.KeyAlt = (modifiers & GLUT_ACTIVE_ALT) != 0;
}

void apply_event(const GLUI_InputEvent& e) {
    ImGuiIO& io = ImGui::GetIO();
    switch (e.type) {
    case GLUI_InputEvent::Move: io.MousePos = ImVec2(e.x, e.y); break;
    case GLUI_InputEvent::Leave: io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX); break;
    case GLUI_InputEvent::Button:
        io.MousePos = ImVec2(e.x, e.y);
        io.MouseDown[e.button] = e.down;
        apply_modifiers(io, e.modifiers);
        break;
    case GLUI_InputEvent::Wheel:
        io.MousePos = ImVec2(e.x, e.y);
        io.MouseWheel += e.wheel;
        break;
    case GLUI_InputEvent::Key:
        apply_modifiers(io, e.modifiers);
        io.KeysDown[e.key] = e.down;
        if (e.chr) io.AddInputCharacter(e.chr);
        break;
    case GLUI_InputEvent::Deactivate: ImGui::ClearActiveID(); break;
    }
}

// Copies a rectangle of the back buffer to the window
// (GLX_MESA_copy_sub_buffer); null where the display's GLX lacks it. Asked
// once, with a window current.
using CopySubBuffer = void (*)(Display*, GLXDrawable, int, int, int, int);

bool has_extension(const char* list, const char* name) {
    const size_t n = std::strlen(name);
    for (const char* p = list; (p = std::strstr(p, name)) != nullptr; p += n) {
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    }
    return false;
}

CopySubBuffer copy_sub_buffer() {
    static const CopySubBuffer found = []() -> CopySubBuffer {
        Display* display = glXGetCurrentDisplay();
        if (!display) return nullptr;
        const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
        if (!extensions || !has_extension(extensions, "GLX_MESA_copy_sub_buffer")) return nullptr;
        return reinterpret_cast<CopySubBuffer>(
            glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA")));
    }();
    return found;
}

// Set by the X error handler that stands in while areas are copied.
bool copy_refused = false;
int note_copy_refused(Display*, XErrorEvent*) {
    copy_refused = true;
    return 0;
}

void paint_changes_through_hook(GLUI_WindowState& s) {
    GLUI_CurrentWindow window(s.window_id);
    ContextScope context(s.context);
    s.hook->paint_changes();
}

void on_partial_paint(int window_id) {
    GLUI_WindowState* s = state_of(window_id);
    if (!s) return;
    s->partial_paint_pending = false;
    paint_changes_through_hook(*s);
}

void on_tick(int window_id) {
    GLUI_WindowState* s = state_of(window_id);
    if (!s) return;
    s->timer_pending = false;
    if (s->wants_ticks) glutPostWindowRedisplay(window_id);
}

// The pointer shows a text cursor over text fields.
void show_mouse_cursor(GLUI_WindowState& s) {
    const int cursor = ImGui::GetMouseCursor() == ImGuiMouseCursor_TextInput ? GLUT_CURSOR_TEXT : GLUT_CURSOR_INHERIT;
    if (cursor == s.cursor) return;
    s.cursor = cursor;
    glutSetCursor(cursor);
}

// Where the window's client area is on the screen. The window must be current.
void learn_position(GLUI_WindowState& s) {
    s.screen_x = glutGet(GLUT_WINDOW_X);
    s.screen_y = glutGet(GLUT_WINDOW_Y);
    s.position_known = true;
}

// The window and its context are current.
void paint_through_hook(GLUI_WindowState& s, bool with_input) {
    ContextScope context(s.context);
    s.hook->paint(with_input);
}

// Every callback of a control window starts with that window's ImGui
// context current.
template <class F>
void with_current_state(F f) {
    GLUI_WindowState* s = state_of(glutGetWindow());
    if (!s) return;
    ContextScope context(s->context);
    f(*s);
}

void queue(GLUI_WindowState& s, const GLUI_InputEvent& e) {
    s.events.push_back(e);
    glutPostRedisplay();
}

void on_display() {
    with_current_state([](GLUI_WindowState& s) { paint_through_hook(s, true); });
}

void on_reshape(int w, int h) {
    with_current_state([w, h](GLUI_WindowState& s) {
        s.width = w;
        s.height = h;
        glViewport(0, 0, w, h);
        glutPostRedisplay();
    });
}

// freeglut reports the frame's corner; the controls sit in the client area.
void on_position(int, int) {
    with_current_state([](GLUI_WindowState& s) {
        learn_position(s);
        glutPostRedisplay();
    });
}

void on_mouse(int button, int button_state, int x, int y) {
    const int modifiers = glutGetModifiers();
    with_current_state([=](GLUI_WindowState& s) {
        GLUI_InputEvent e;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        e.modifiers = modifiers;
        if (button == 3 || button == 4) {  // freeglut reports the wheel as buttons
            if (button_state != GLUT_DOWN) return;
            e.type = GLUI_InputEvent::Wheel;
            e.wheel = button == 3 ? 1.0f : -1.0f;
            queue(s, e);
            return;
        }
        e.type = GLUI_InputEvent::Button;
        e.down = button_state == GLUT_DOWN;
        if (button == GLUT_LEFT_BUTTON)
            e.button = 0;
        else if (button == GLUT_RIGHT_BUTTON)
            e.button = 1;
        else if (button == GLUT_MIDDLE_BUTTON)
            e.button = 2;
        else
            return;
        if (e.down && press_func) press_func(s);
        queue(s, e);
    });
}

void on_motion(int x, int y) {
    with_current_state([x, y](GLUI_WindowState& s) {
        GLUI_InputEvent e;
        e.type = GLUI_InputEvent::Move;
        e.x = static_cast<float>(x);
        e.y = static_cast<float>(y);
        queue(s, e);
    });
}

void on_entry(int entry_state) {
    with_current_state([entry_state](GLUI_WindowState& s) {
        if (entry_state != GLUT_LEFT) return;
        GLUI_InputEvent e;
        e.type = GLUI_InputEvent::Leave;
        queue(s, e);
    });
}

void queue_key(int key, bool down, unsigned chr) {
    const int modifiers = glutGetModifiers();
    with_current_state([=](GLUI_WindowState& s) {
        GLUI_InputEvent e;
        e.type = GLUI_InputEvent::Key;
        e.key = key;
        e.down = down;
        e.chr = chr;
        e.modifiers = modifiers;
        queue(s, e);
    });
}

// GLUT hands over characters; ImGui wants keys and characters apart.
void key_of_character(unsigned char c, int& key, unsigned& chr) {
    const bool ctrl = (glutGetModifiers() & GLUT_ACTIVE_CTRL) != 0;
    chr = 0;
    if (ctrl && c >= 1 && c <= 26) {  // Ctrl+letter arrives as a control code
        key = 'A' + c - 1;
        return;
    }
    key = (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c;
    if (c >= 32 && c != 127) chr = c;
}

void on_keyboard(unsigned char c, int, int) {
    const int modifiers = glutGetModifiers();
    bool taken = false;
    if (key_func) with_current_state([&](GLUI_WindowState& s) { taken = key_func(s, c, modifiers); });
    if (taken) return;
    int key;
    unsigned chr;
    key_of_character(c, key, chr);
    queue_key(key, true, chr);
}

void on_keyboard_up(unsigned char c, int, int) {
    int key;
    unsigned chr;
    key_of_character(c, key, chr);
    queue_key(key, false, 0);
}

void on_special(int key, int, int) { queue_key(special_key_index(key), true, 0); }
void on_special_up(int key, int, int) { queue_key(special_key_index(key), false, 0); }

}  // namespace

bool glui_glut_ready() { return glutGet(GLUT_INIT_STATE) != 0; }

double glui_now() {
    using clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(clock::now().time_since_epoch()).count();
}

GLUI_WindowState::~GLUI_WindowState() {
    windows_by_id().erase(window_id);
    if (context) ImGui::DestroyContext(context);
}

GLUI_WindowState* glui_open_window(GLUI_PaintHook* hook, ImGuiContext* context, const char* title, int x, int y,
                                   int width, int height) {
    auto* s = new GLUI_WindowState;
    s->hook = hook;
    s->context = context;
    s->wanted_width = width;
    s->wanted_height = height;
    s->asked_x = s->placed_x = x;
    s->asked_y = s->placed_y = y;
    {
        ContextScope scope(context);
        set_up_io(ImGui::GetIO());
    }

    // The application's settings for its own windows stay as they were.
    const int previous_window = glutGetWindow();
    const int init_x = glutGet(GLUT_INIT_WINDOW_X), init_y = glutGet(GLUT_INIT_WINDOW_Y);
    const int init_w = glutGet(GLUT_INIT_WINDOW_WIDTH), init_h = glutGet(GLUT_INIT_WINDOW_HEIGHT);
    const int init_mode = glutGet(GLUT_INIT_DISPLAY_MODE);
    glutInitDisplayMode(GLUT_RGB | GLUT_DOUBLE);
    glutInitWindowPosition(x, y);
    glutInitWindowSize(width, height);
    s->window_id = glutCreateWindow(title);
    glutInitDisplayMode(static_cast<unsigned>(init_mode));
    glutInitWindowPosition(init_x, init_y);
    glutInitWindowSize(init_w, init_h);
    windows_by_id()[s->window_id] = s;

    glutDisplayFunc(on_display);
    glutReshapeFunc(on_reshape);
    glutPositionFunc(on_position);
    glutMouseFunc(on_mouse);
    glutMotionFunc(on_motion);
    glutPassiveMotionFunc(on_motion);
    glutEntryFunc(on_entry);
    glutKeyboardFunc(on_keyboard);
    glutKeyboardUpFunc(on_keyboard_up);
    glutSpecialFunc(on_special);
    glutSpecialUpFunc(on_special_up);

    if (previous_window != 0) glutSetWindow(previous_window);
    return s;
}

namespace {

// A window that does not fit where it was asked to stand moves just far
// enough left and up to be seen whole. The window must be current.
void fit_where_asked(GLUI_WindowState& s) {
    int x = s.asked_x, y = s.asked_y;
    glui_fit_on_screen(x, y, s.wanted_width, s.wanted_height, glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
    if (x != s.placed_x || y != s.placed_y) {
        glutPositionWindow(x, y);
        s.placed_x = x;
        s.placed_y = y;
    }
}

}  // namespace

void glui_resize_window(GLUI_WindowState& s, int width, int height) {
    if (width == s.wanted_width && height == s.wanted_height) return;
    s.wanted_width = width;
    s.wanted_height = height;
    GLUI_CurrentWindow window(s.window_id);
    glutReshapeWindow(width, height);
    fit_where_asked(s);
}

void glui_place_window(GLUI_WindowState& s, int x, int y) {
    s.asked_x = x;
    s.asked_y = y;
    GLUI_CurrentWindow window(s.window_id);
    fit_where_asked(s);
}

void glui_screen_size(int& width, int& height) {
    width = glutGet(GLUT_SCREEN_WIDTH);
    height = glutGet(GLUT_SCREEN_HEIGHT);
}

void glui_show_window(GLUI_WindowState& s, bool shown) {
    GLUI_CurrentWindow window(s.window_id);
    if (shown) {
        glutShowWindow();
    } else {
        glutHideWindow();
    }
}

void glui_set_press_func(void (*f)(GLUI_WindowState& pressed)) { press_func = f; }

void glui_set_key_func(bool (*f)(GLUI_WindowState& window, unsigned char key, int modifiers)) { key_func = f; }

// freeglut makes each window current to run its callbacks and leaves the last
// one current: the caller's window is made current again, so that what it
// draws, reads back and swaps after the events is still its own.
void glui_process_events() {
    const int caller = glutGetWindow();
    glutMainLoopEvent();
    if (caller != 0 && glutGetWindow() != caller) glutSetWindow(caller);
}

void glui_queue_deactivate(GLUI_WindowState& s) {
    GLUI_InputEvent e;
    e.type = GLUI_InputEvent::Deactivate;
    s.events.push_back(e);
}

std::deque<GLUI_InputEvent> glui_take_input(GLUI_WindowState& s) {
    std::deque<GLUI_InputEvent> taken;
    taken.swap(s.events);
    return taken;
}

void glui_post_redisplay_if_open(int window_id) {
    if (window_id > 0 && glui_glut_ready()) glutPostWindowRedisplay(window_id);
}

void glui_paint_now(GLUI_WindowState& s, bool with_input) {
    GLUI_CurrentWindow window(s.window_id);
    paint_through_hook(s, with_input);
}

bool glui_has_input(const GLUI_WindowState& s) { return !s.events.empty(); }

// ImGui 1.86 reads input as a state per frame, so a press and a release that
// arrive together would cancel out. Each change of a button or key gets a
// frame of its own; runs of pointer moves share one.
void glui_apply_next_input(GLUI_WindowState& s) {
    bool moved = false;
    while (!s.events.empty()) {
        const GLUI_InputEvent e = s.events.front();
        const bool is_transition = e.type == GLUI_InputEvent::Button || e.type == GLUI_InputEvent::Key ||
                                   e.type == GLUI_InputEvent::Deactivate;
        if (is_transition && moved) return;
        s.events.pop_front();
        apply_event(e);
        if (is_transition) return;
        moved = true;
    }
}

void glui_new_frame(GLUI_WindowState& s) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(1, s.width ? s.width : s.wanted_width)),
                            static_cast<float>(std::max(1, s.height ? s.height : s.wanted_height)));
    const double t = glui_now();
    io.DeltaTime = static_cast<float>(std::max(1e-4, t - s.last_frame_time));
    s.last_frame_time = t;
}

void glui_present(GLUI_WindowState& s, bool wants_ticks) {
    glutSwapBuffers();
    s.areas_presentable = copy_sub_buffer() != nullptr;
    s.presented_width = s.width;
    s.presented_height = s.height;
    show_mouse_cursor(s);
    if (!s.events.empty()) glutPostRedisplay();
    s.wants_ticks = wants_ticks;
    if (s.wants_ticks && !s.timer_pending) {
        s.timer_pending = true;
        glutTimerFunc(TICK_MS, on_tick, s.window_id);
    }
    if (!s.position_known) learn_position(s);
}

bool glui_can_present_areas(const GLUI_WindowState& s) {
    // Until the window has the size asked for, and has been painted whole at
    // it, its back buffer may be smaller than the areas.
    return s.areas_presentable && s.width == s.wanted_width && s.height == s.wanted_height &&
           s.width == s.presented_width && s.height == s.presented_height;
}

void glui_schedule_partial_paint(GLUI_WindowState& s) {
    if (s.partial_paint_pending) return;
    s.partial_paint_pending = true;
    glutTimerFunc(0, on_partial_paint, s.window_id);
}

void glui_paint_changes_now(GLUI_WindowState& s) { paint_changes_through_hook(s); }

bool glui_present_areas(GLUI_WindowState& s, const std::vector<GLUI_PixelRect>& areas) {
    const CopySubBuffer copy = copy_sub_buffer();
    if (!copy) return false;
    if (areas.empty()) return true;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    // A rectangle beyond the back buffer (the window shrank since it was
    // made) is refused with an X error, which would end the program: the
    // error handler here takes it instead, for the requests below alone.
    XSync(display, False);
    copy_refused = false;
    const auto previous = XSetErrorHandler(note_copy_refused);
    for (const GLUI_PixelRect& a : areas) copy(display, drawable, a.x0, s.height - a.y1, a.x1 - a.x0, a.y1 - a.y0);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !copy_refused;
}

GLUI_CurrentWindow::GLUI_CurrentWindow(int window_id) : saved(glutGetWindow()) {
    if (saved != window_id) glutSetWindow(window_id);
}

GLUI_CurrentWindow::~GLUI_CurrentWindow() {
    if (saved != 0 && glutGetWindow() != saved) glutSetWindow(saved);
}
