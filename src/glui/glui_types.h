#ifndef QUILLO_GLUI_TYPES_H
#define QUILLO_GLUI_TYPES_H

// GLUI's public constants and its callback type.

enum {
    GLUI_SPINNER_INT = 2,
    GLUI_SPINNER_FLOAT = 3,
};
enum {
    GLUI_LIMIT_NONE = 0,
    GLUI_LIMIT_CLAMP = 1,
    GLUI_LIMIT_WRAP = 2,
};
enum {
    GLUI_PANEL_NONE = 0,
    GLUI_PANEL_EMBOSSED = 1,
};

// What a timeline's callback was run for (GLUI_Timeline::get_pick).
enum {
    GLUI_TIMELINE_PICK_NONE = 0,
    GLUI_TIMELINE_PICK_TIME = 1,   // a click or a drag at a time on the track
    GLUI_TIMELINE_PICK_TICK = 2,   // a click on (within a few pixels of) a tick
    GLUI_TIMELINE_PICK_WHEEL = 3,  // the mouse wheel turned over the track
};

// A control callback: empty, or a function that receives the control's id.
class GLUI_CB {
public:
    GLUI_CB() : fn(nullptr) {}
    GLUI_CB(void (*f)(int)) : fn(f) {}
    explicit operator bool() const { return fn != nullptr; }
    void operator()(int id) const {
        if (fn) fn(id);
    }

private:
    void (*fn)(int);
};

#endif
