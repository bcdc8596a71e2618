#include "glui.h"

GLUI_Control::GLUI_Control(GLUI* glui, GLUI_Kind kind, const char* label, int id, GLUI_CB cb)
    : glui(glui), kind(kind), label(label ? label : ""), id(id), callback(cb) {}

GLUI_Control::~GLUI_Control() = default;

const char* GLUI_Control::get_kind_name() const {
    switch (kind) {
    case GLUI_Kind::Panel: return "panel";
    case GLUI_Kind::Spinner: return "spinner";
    case GLUI_Kind::Button: return "button";
    case GLUI_Kind::StaticText: return "statictext";
    case GLUI_Kind::RadioGroup: return "radiogroup";
    case GLUI_Kind::RadioButton: return "radiobutton";
    case GLUI_Kind::Separator: return "separator";
    }
    return "";
}

float GLUI_Control::arrange(const GLUI_Metrics&, float x, float y, float w) {
    rect = GLUI_Rect{x, y, w, 0};
    return 0;
}

void GLUI_Control::run_callback() { glui->run_callback(callback, id); }

void GLUI_Control::run_callback_after_frame() { glui->defer_callback(this); }

void GLUI_Control::content_changed() { glui->content_changed(); }

void GLUI_Control::layout_changed() { glui->layout_changed(); }

void GLUI_Control::post_main_redisplay() { glui->post_main_redisplay(); }

void GLUI_Control::user_changed(bool deferred) {
    post_main_redisplay();
    content_changed();
    if (deferred) {
        run_callback_after_frame();
    } else {
        run_callback();
    }
}

bool GLUI_Control::take_focus_request() { return glui->take_focus_request(this); }

void GLUI_Control::pass_focus(int dir) { glui->request_focus(glui->next_focusable(this, dir)); }
