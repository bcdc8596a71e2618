#include <GL/freeglut.h>
#include <imgui_internal.h>

#include "glui.h"
#include "glui_platform.h"

GLUI_Master_Object GLUI_Master;

GLUI* GLUI_Master_Object::create_glui(const char* name, long, int x, int y) {
    glui_set_press_func(on_press);
    glui_set_key_func(on_key);
    windows.emplace_back(new GLUI(name, x, y));
    return windows.back().get();
}

void GLUI_Master_Object::set_glutIdleFunc(void (*f)()) {
    idle_func = f;
    if (glui_glut_ready()) glutIdleFunc(f);
}

GLUI* GLUI_Master_Object::find_glui(const char* title) const {
    for (const auto& glui : windows) {
        if (glui->get_name() == (title ? title : "")) return glui.get();
    }
    return nullptr;
}

void GLUI_Master_Object::end_editing() {
    for (const auto& glui : windows) glui->end_editing();
}

// A click in one control window ends text editing in the others before the
// click itself is handled: a value typed and not yet committed counts for a
// button pressed in another window.
void GLUI_Master_Object::on_press(GLUI_WindowState& pressed) {
    for (const auto& glui : GLUI_Master.windows) {
        if (glui->state.get() != &pressed) glui->end_editing();
    }
}

void GLUI_Master_Object::set_shortcut_func(bool (*f)(unsigned char key, int modifiers)) { shortcut_func = f; }

// Ctrl+letter in a window where no text is being edited is the program's
// shortcut; in a text field it stays the field's (undo, copy, select all).
// While a callback runs (a render that lets events through) a shortcut is
// input like any other: queued with the rest and dropped, never run in the
// middle of the operation under way.
bool GLUI_Master_Object::on_key(GLUI_WindowState& window, unsigned char key, int modifiers) {
    if (!GLUI_Master.shortcut_func || !(modifiers & GLUT_ACTIVE_CTRL) || GLUI::callback_running()) return false;
    for (const auto& glui : GLUI_Master.windows) {
        if (glui->state.get() != &window) continue;
        if (glui->state->context->ActiveId != 0) return false;
        GLUI_Master.shortcut_key = key;
        GLUI_Master.shortcut_modifiers = modifiers;
        GLUI_Master.shortcut_taken = false;
        glui->run_callback(GLUI_CB(run_shortcut), 0);
        return GLUI_Master.shortcut_taken;
    }
    return false;
}

void GLUI_Master_Object::run_shortcut(int) {
    GLUI_Master.shortcut_taken = GLUI_Master.shortcut_func(GLUI_Master.shortcut_key, GLUI_Master.shortcut_modifiers);
}

void GLUI_Master_Object::process_events() {
    if (glui_glut_ready()) glui_process_events();
}

bool GLUI_Master_Object::take_escape_request() {
    bool escape = false;
    for (const auto& glui : windows) {
        escape = escape || glui->escape_while_busy;
        glui->escape_while_busy = false;
    }
    return escape;
}
