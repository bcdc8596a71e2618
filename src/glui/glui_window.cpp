// A window's tree of controls: building it, reading its live variables,
// measuring it, finding controls in it. Painting and callbacks are in
// glui_paint.cpp.

#include <algorithm>
#include <cmath>

#include "glui.h"
#include "glui_platform.h"

// The root panel is made directly, not through adopt(), so it is not in `controls`: find_control,
// next_focusable and the loop in sync_live do not meet it. A null name becomes an empty string.
GLUI::GLUI(const char* name, int x, int y)
    : name(name ? name : ""), main_panel(new GLUI_Panel(this, "", GLUI_PANEL_NONE)) {
    main_panel->set_padding(GLUI_Metrics().window_pad);
    // When GLUT is not ready no window is opened here, but controls can still be added and
    // measured; the methods below that use `state` test it first.
    if (glui_glut_ready()) open_window(x, y);
}

GLUI::~GLUI() = default;

// Hands a newly allocated control to `controls`, which owns it from then on; callers get a plain
// pointer and must not delete it. The order of adoption is the order in which find_control,
// next_focusable and sync_live visit controls.
template <class T>
T* GLUI::adopt(T* control) {
    controls.emplace_back(control);
    return control;
}

GLUI_Panel* GLUI::add_panel(const char* name, int type) {
    GLUI_Panel* panel = adopt(new GLUI_Panel(this, name, type));
    main_panel->add(panel);
    layout_changed();
    return panel;
}

// Like the other add methods: adopt, place in a panel, and only then call layout_changed(), so the
// control is already in the tree at that point. panel_or_main() is what lets the shorter forms
// pass a null panel.
GLUI_Spinner* GLUI::add_spinner_to_panel(GLUI_Panel* panel, const char* name, int data_type, void* live_var, int id,
                                         GLUI_CB cb) {
    GLUI_Spinner* spinner = adopt(new GLUI_Spinner(this, name, data_type, live_var, id, cb));
    panel_or_main(panel)->add(spinner);
    layout_changed();
    return spinner;
}

void GLUI::add_column(int draw_bar) {
    main_panel->add_column(draw_bar);
    layout_changed();
}

void GLUI::add_column_to_panel(GLUI_Panel* panel, int draw_bar) {
    panel_or_main(panel)->add_column(draw_bar);
    layout_changed();
}

void GLUI::add_separator() {
    main_panel->add(adopt(new GLUI_Separator(this)));
    layout_changed();
}

GLUI_Button* GLUI::add_button_to_panel(GLUI_Panel* panel, const char* name, int id, GLUI_CB cb) {
    GLUI_Button* button = adopt(new GLUI_Button(this, name, id, cb));
    panel_or_main(panel)->add(button);
    layout_changed();
    return button;
}

GLUI_Checkbox* GLUI::add_checkbox(const char* name, int* live_var, int id, GLUI_CB cb) {
    return add_checkbox_to_panel(nullptr, name, live_var, id, cb);
}

GLUI_Checkbox* GLUI::add_checkbox_to_panel(GLUI_Panel* panel, const char* name, int* live_var, int id, GLUI_CB cb) {
    GLUI_Checkbox* checkbox = adopt(new GLUI_Checkbox(this, name, live_var, id, cb));
    panel_or_main(panel)->add(checkbox);
    layout_changed();
    return checkbox;
}

GLUI_StaticText* GLUI::add_statictext_to_panel(GLUI_Panel* panel, const char* name) {
    GLUI_StaticText* text = adopt(new GLUI_StaticText(this, name));
    panel_or_main(panel)->add(text);
    layout_changed();
    return text;
}

GLUI_Timeline* GLUI::add_timeline(const char* name, int id, GLUI_CB cb) {
    return add_timeline_to_panel(nullptr, name, id, cb);
}

GLUI_Timeline* GLUI::add_timeline_to_panel(GLUI_Panel* panel, const char* name, int id, GLUI_CB cb) {
    GLUI_Timeline* timeline = adopt(new GLUI_Timeline(this, name, id, cb));
    panel_or_main(panel)->add(timeline);
    layout_changed();
    return timeline;
}

GLUI_RadioGroup* GLUI::add_radiogroup_to_panel(GLUI_Panel* panel, int* live_var, int id, GLUI_CB cb) {
    GLUI_RadioGroup* group = adopt(new GLUI_RadioGroup(this, live_var, id, cb));
    panel_or_main(panel)->add(group);
    layout_changed();
    return group;
}

// The button is owned by the window like any other control but is placed through its group, not
// through a panel. Without a group nothing is created and null comes back.
GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name) {
    if (!group) return nullptr;
    GLUI_RadioButton* button = adopt(new GLUI_RadioButton(this, group, name));
    group->attach(button);
    layout_changed();
    return button;
}

GLUI_CurveView* GLUI::add_curve_view(const char* name, int id, GLUI_CB cb) {
    return add_curve_view_to_panel(nullptr, name, id, cb);
}

GLUI_CurveView* GLUI::add_curve_view_to_panel(GLUI_Panel* panel, const char* name, int id, GLUI_CB cb) {
    GLUI_CurveView* view = adopt(new GLUI_CurveView(this, name, id, cb));
    panel_or_main(panel)->add(view);
    layout_changed();
    return view;
}

void GLUI::set_main_gfx_window(int window_id) { main_gfx_window = window_id; }

// Polls each control once and sends at most one notification, however many changed.
void GLUI::sync_live() {
    bool changed = false, elsewhere = false;
    GLUI_Rect area;
    for (auto& control : controls) {
        if (!control->sync_live()) continue;
        // A change that shows outside its control's rectangle makes `area` too small, so the whole
        // content is then reported instead.
        if (!control->syncs_within_rect()) elsewhere = true;
        // The first changed control sets the area outright and later ones widen it, so the default
        // rectangle never enters the union.
        area = changed ? glui_union(area, control->get_rect()) : control->get_rect();
        changed = true;
    }
    if (elsewhere) {
        content_changed();
    } else if (changed) {
        content_changed_within(area);
    }
}

void GLUI::set_position(int x, int y) {
    if (state) glui_place_window(*state, x, y);
}

// Without `state` the outputs stay untouched; with it they are written even when the answer is
// false because a size is not positive.
bool GLUI::get_screen_size(int& width, int& height) const {
    if (!state) return false;
    glui_screen_size(width, height);
    return width > 0 && height > 0;
}

bool GLUI::get_screen_origin(int& x, int& y) const {
    if (!state || !state->position_known) return false;
    x = state->screen_x;
    y = state->screen_y;
    return true;
}

// The width must come first, because the height is that of the panel arranged at this width.
// Rounding up keeps fractions from being cut off: 200.2 becomes 201.
void GLUI::measure(int& width, int& height) {
    const GLUI_Metrics m = state ? metrics : glui_metrics();
    const float w = main_panel->natural_width(m);
    const float h = main_panel->arrange(m, 0, 0, w);
    width = static_cast<int>(std::ceil(w));
    height = static_cast<int>(std::ceil(h));
}

// `nth` counts from 0 among controls with the same label, and it drops only on a label match. With
// nth = 1 the first match lowers it to 0 and the second is returned. A null label looks for
// controls with an empty one.
GLUI_Control* GLUI::find_control(const char* label, int nth) const {
    for (const auto& control : controls) {
        if (control->get_label() == (label ? label : "") && nth-- == 0) return control.get();
    }
    return nullptr;
}

// Focus moves in the order of creation, not of position on screen, and only spinners, buttons and
// checkboxes take part.
GLUI_Control* GLUI::next_focusable(const GLUI_Control* from, int dir) const {
    std::vector<GLUI_Control*> focusable;
    for (const auto& control : controls) {
        const GLUI_Kind kind = control->get_kind();
        if (kind == GLUI_Kind::Spinner || kind == GLUI_Kind::Button || kind == GLUI_Kind::Checkbox) {
            focusable.push_back(control.get());
        }
    }
    if (focusable.empty()) return nullptr;
    const auto n = static_cast<long>(focusable.size());
    // From a control not in the list, the first one onwards (the last one back).
    long here = std::find(focusable.begin(), focusable.end(), from) - focusable.begin();
    if (here == n) here = dir > 0 ? -1 : n;
    // The remainder of a negative number is negative in C++, hence the added n. With n = 3, here =
    // 0 and dir = -1: -1 % 3 is -1, plus 3 is 2, the last control.
    return focusable[static_cast<size_t>(((here + dir) % n + n) % n)];
}

// A request is used up by the control it names, so asking again gives false; other controls leave
// it pending.
bool GLUI::take_focus_request(const GLUI_Control* control) {
    if (focus_request != control) return false;
    focus_request = nullptr;
    return true;
}
