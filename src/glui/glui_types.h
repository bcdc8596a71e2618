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
    GLUI_TIMELINE_PICK_TIME = 1,         // a click or a drag at a time on the track
    GLUI_TIMELINE_PICK_TICK = 2,         // a click on (within a few pixels of) a tick
    GLUI_TIMELINE_PICK_WHEEL = 3,        // the mouse wheel turned over the track
    GLUI_TIMELINE_PICK_TICK_DRAG = 4,    // the pointer moved in a drag that started on a tick
    GLUI_TIMELINE_PICK_TICK_DROP = 5,    // ... and let go there
    GLUI_TIMELINE_PICK_TICK_CANCEL = 6,  // ... and called off with Escape
};

// What a curve view's callback was run for (GLUI_CurveView::get_pick).
enum {
    GLUI_CURVES_PICK_NONE = 0,
    GLUI_CURVES_PICK_KEY = 1,         // a press on (within a few pixels of) a key's point
    GLUI_CURVES_PICK_KEY_TIME = 2,    // the pointer moved across in a drag that started on a point
    GLUI_CURVES_PICK_KEY_VALUE = 3,   // ... or up and down
    GLUI_CURVES_PICK_KEY_DROP = 4,    // ... and let go there
    GLUI_CURVES_PICK_KEY_CANCEL = 5,  // ... and called off with Escape
    GLUI_CURVES_PICK_STEP = 6,        // Up (-1) or Down (+1) over the view: another curve
};

// How a user's change of a control stands to the change before it
// (GLUI_Control::get_last_change), for a program that groups changes, into
// undo steps say.
enum {
    GLUI_CHANGE_NEW = 0,        // a press or click, a value typed: a change of its own
    GLUI_CHANGE_CONTINUED = 1,  // the press before goes on: an arrow held or dragged, a drag along a timeline
    GLUI_CHANGE_REPEATED = 2,   // a notch of the mouse wheel, Up or Down in a field: one of a run of them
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
