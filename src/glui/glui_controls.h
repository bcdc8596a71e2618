#ifndef QUILLO_GLUI_CONTROLS_H
#define QUILLO_GLUI_CONTROLS_H

// The controls a control window holds. Each kind lays itself out, draws
// itself with ImGui and reports itself to the control map.

#include <functional>
#include <string>
#include <vector>

#include "glui_types.h"

class GLUI;
struct GLUI_Metrics;
struct GLUI_DrawContext;
struct ImGuiInputTextCallbackData;

enum class GLUI_Kind {
    Panel,
    Spinner,
    Button,
    Checkbox,
    StaticText,
    RadioGroup,
    RadioButton,
    Separator,
    Timeline,
    CurveView
};

// A rectangle in window pixels, origin at the window's top-left corner.
struct GLUI_Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// The smallest rectangle that holds both.
GLUI_Rect glui_union(const GLUI_Rect& a, const GLUI_Rect& b);

// What every control has: its window, kind, label and id. Layout and drawing
// are done by each kind; the window calls them in creation order.
//
// Each control class below has up to three sections: first what a program
// calls, then under "Layer internals" what the window, its panels and the
// control map call (public, since they reach the controls through the base
// class), then its own private state.
class GLUI_Control {
public:
    virtual ~GLUI_Control();
    GLUI_Control(const GLUI_Control&) = delete;
    GLUI_Control& operator=(const GLUI_Control&) = delete;

    GLUI_Kind get_kind() const { return kind; }
    const char* get_kind_name() const;
    const std::string& get_label() const { return label; }
    int get_id() const { return id; }
    // For the callback running now: how the user's change it was run for
    // stands to the one before (GLUI_CHANGE_NEW, _CONTINUED or _REPEATED).
    // A change made through a user_* call is a new one.
    int get_last_change() const { return last_change; }

    // Layer internals.
    const GLUI_Rect& get_rect() const { return rect; }
    // Width the control needs; layout gives it at least this much.
    virtual float natural_width(const GLUI_Metrics& m) = 0;
    // Places the control at (x, y) with width w; returns its height. Layout
    // measures every control with natural_width first and then arranges it
    // with what that found.
    virtual float arrange(const GLUI_Metrics& m, float x, float y, float w);
    virtual void draw(GLUI_DrawContext& frame) = 0;
    // Reads the bound variable; true when what the control shows changed.
    virtual bool sync_live() { return false; }
    // Whether a change that sync_live reports shows only within get_rect(),
    // so that the window may repaint just that part.
    virtual bool syncs_within_rect() const { return false; }
    // The control map's "shown text" field.
    virtual std::string shown_text() const { return std::string(); }
    // The control map's rectangle: what a click on the control hits.
    virtual GLUI_Rect hit_rect() const { return rect; }

protected:
    friend class GLUI;

    GLUI_Control(GLUI* glui, GLUI_Kind kind, const char* label, int id, GLUI_CB cb);
    // Runs the callback as GLUI does: with the main graphics window current.
    void run_callback();
    // The same once the frame being built is finished (at once outside one).
    void run_callback_after_frame();
    // Runs f once the frame being built is finished (at once outside one).
    void after_frame(std::function<void()> f);
    // Marks what the window shows as changed (redraw, control map); the
    // second form when the change lies within `area` alone.
    void content_changed();
    void content_changed_within(const GLUI_Rect& area);
    void layout_changed();
    // The metrics the window lays its controls out by; null before it opens.
    const GLUI_Metrics* window_metrics() const;
    void post_main_redisplay();
    // After a user's change of the bound value: redraws the main graphics
    // window and this window, then runs the callback, at once or (during a
    // frame) once the frame is over, with `change` as its get_last_change.
    void user_changed(bool deferred, int change = GLUI_CHANGE_NEW);
    // Runs the callback with `change` as its get_last_change.
    void run_callback_for(int change);
    // Keyboard focus: true once, in the frame after focus was passed to this
    // control; pass_focus hands it to the next (dir 1) or previous (-1)
    // spinner, button or checkbox of the window.
    bool take_focus_request();
    void pass_focus(int dir);
    // For controls that take the keyboard focus as a button does, right
    // after the control's ImGui item: takes focus passed here, hands it on
    // with Tab, draws the focus rectangle around `box` while focused, and
    // returns true when Space (or Enter, with enter_presses) pressed it.
    bool keyboard_press(GLUI_DrawContext& frame, const GLUI_Rect& box, bool enter_presses);
    // Tells the window's owner that `text` typed into this control was not
    // a value (after the frame).
    void report_invalid_text(const char* text);
    // A control drawn as a small mark (a radio button's circle, a
    // checkbox's box) with its label beside it: the mark's side, the width
    // both need, and the placing, with `hit` the part a click hits.
    static float mark_side(const GLUI_Metrics& m);
    float marked_width(const GLUI_Metrics& m) const;
    float arrange_marked(const GLUI_Metrics& m, float x, float y, float w, GLUI_Rect& hit);

    GLUI* glui;
    GLUI_Kind kind;
    std::string label;
    int id;
    GLUI_CB callback;
    GLUI_Rect rect;
    int last_change = GLUI_CHANGE_NEW;
};

// A frame (embossed) or a plain group (none) holding controls in one or more
// columns. A window's own controls live in its main panel.
class GLUI_Panel : public GLUI_Control {
public:
    GLUI_Panel(GLUI* glui, const char* title, int type);

    // An embossed panel's title drawn highlighted, in the selection's
    // colour, for a program to point at what the panel holds; the control
    // map's text is then "highlighted".
    void set_highlighted(bool highlighted);
    bool get_highlighted() const { return highlighted; }

    // Layer internals: GLUI's add_* calls put controls and columns here.
    void add(GLUI_Control* control);
    void add_column(int draw_bar);

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    // The window's main panel keeps its content off the window's edge.
    void set_padding(float p) { padding_override = p; }
    std::string shown_text() const override { return highlighted ? "highlighted" : ""; }

private:
    struct Column {
        std::vector<GLUI_Control*> controls;
        bool bar_before = false;
        float natural = 0;  // its widest control's natural width
        float x = 0;
    };
    float padding(const GLUI_Metrics& m) const;
    float title_height(const GLUI_Metrics& m) const;
    void align_spinners(const GLUI_Metrics& m, Column& column);

    int type;
    bool highlighted = false;
    float padding_override = -1;
    std::vector<Column> columns;
    float natural = 0;  // as natural_width last found it
};

// A number with a label at the left, a text field, and up and down arrows
// stacked right of the field and as tall as it.
class GLUI_Spinner : public GLUI_Control {
public:
    GLUI_Spinner(GLUI* glui, const char* name, int data_type, void* live_var, int id, GLUI_CB cb);

    void set_float_limits(float low, float high, int limit_mode = GLUI_LIMIT_CLAMP);
    void set_int_limits(int low, int high, int limit_mode = GLUI_LIMIT_CLAMP);
    void set_speed(float speed);

    // The value the control shows.
    float get_float_val() const;
    int get_int_val() const;
    // Behave exactly like a user's edit: the limit mode, the live variable,
    // a redisplay of the main graphics window, the callback.
    void user_set_float(float value);
    void user_set_int(int value);

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    bool sync_live() override;
    bool syncs_within_rect() const override { return true; }
    std::string shown_text() const override { return format(value); }
    GLUI_Rect hit_rect() const override { return field; }

    // Column alignment: spinners stacked in a column share the label and
    // field widths so their fields line up. The panel measures a column's
    // spinners and sets the widths before it asks for natural widths.
    float label_width(const GLUI_Metrics& m) const;
    float field_width(const GLUI_Metrics& m) const;
    void set_column_widths(float label_w, float field_w) {
        column_label_w = label_w;
        column_field_w = field_w;
    }

private:
    // The value v brought within the limits by the limit mode (and to an
    // integer for integer spinners).
    double limited(double v) const;
    // One arrow click's step.
    double step() const;
    std::string format(double v) const;
    // A user's change: limits, live variable, redisplay; the callback runs
    // now (deferred = false) or after the window's frame, with `change` as
    // its get_last_change.
    void user_set(double v, bool deferred, int change);
    void read_live(double& v) const;
    void write_live(double v);
    void draw_field(GLUI_DrawContext& frame);
    void draw_arrows(GLUI_DrawContext& frame);
    // A press steps once, holding repeats ever faster, dragging scrubs.
    void handle_arrows(const GLUI_DrawContext& frame, bool activated, bool active);
    void paint_arrows(GLUI_DrawContext& frame, bool active, bool hovered) const;
    void commit_text();
    static int on_text_event(ImGuiInputTextCallbackData* data);

    int data_type;
    void* live_var;
    double value = 0;  // what the control shows; the bound variable's value as last seen
    int limit_mode = GLUI_LIMIT_NONE;
    double low = 0, high = 0;
    float speed = 1.0f;
    float column_label_w = 0, column_field_w = 0;
    GLUI_Rect field, arrows;

    // Text editing and arrow state while the user works the control.
    char text[64] = "";
    std::string text_at_activation;
    bool editing = false;
    int arrow_dir = 0;  // +1 up, -1 down, 0 not pressed
    bool scrubbing = false;
    float press_y = 0, last_y = 0;
    double scrub_value = 0;  // unrounded, so integer scrubs move smoothly
    double next_repeat = 0;
    int repeats = 0;
};

class GLUI_Button : public GLUI_Control {
public:
    GLUI_Button(GLUI* glui, const char* name, int id, GLUI_CB cb);
    // Behaves like a completed click: the callback with the id, the main
    // graphics window current while it runs.
    void user_click();

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
};

// A box that is ticked or not, with its label at the right. The bound int
// holds 1 or 0.
class GLUI_Checkbox : public GLUI_Control {
public:
    GLUI_Checkbox(GLUI* glui, const char* name, int* live_var, int id, GLUI_CB cb);
    int get_int_val() const { return value; }
    // Behaves like a click: ticks or clears the box, writes the variable,
    // redisplays the main graphics window and runs the callback.
    void user_toggle();

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    bool sync_live() override;
    std::string shown_text() const override { return value ? "1" : "0"; }
    GLUI_Rect hit_rect() const override { return hit; }

private:
    void user_set(int v, bool deferred);

    int* live_var;
    int value = 0;
    GLUI_Rect hit;
};

class GLUI_StaticText : public GLUI_Control {
public:
    GLUI_StaticText(GLUI* glui, const char* text);
    // Copies the text.
    void set_text(const char* text);
    const char* get_text() const { return text.c_str(); }

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    std::string shown_text() const override { return text; }

private:
    std::string text;
    // The window's width is set by the text given at creation; longer texts
    // wrap instead of widening the window.
    std::string text_at_creation;
};

class GLUI_RadioButton;

class GLUI_RadioGroup : public GLUI_Control {
public:
    GLUI_RadioGroup(GLUI* glui, int* live_var, int id, GLUI_CB cb);
    // The index of the chosen button as the control shows it.
    int get_int_val() const { return value; }
    // Behaves like a click on button i.
    void user_select(int i);

    // Layer internals.
    void attach(GLUI_RadioButton* button);
    int index_of(const GLUI_RadioButton* button) const;
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    bool sync_live() override;
    GLUI_Rect hit_rect() const override;

private:
    friend class GLUI_RadioButton;
    void user_choose(int i, bool deferred);

    int* live_var;
    int value = 0;  // the chosen index; the bound variable's value as last seen
    std::vector<GLUI_RadioButton*> buttons;
};

class GLUI_RadioButton : public GLUI_Control {
public:
    GLUI_RadioButton(GLUI* glui, GLUI_RadioGroup* group, const char* name);
    bool is_chosen() const;

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    std::string shown_text() const override { return is_chosen() ? "1" : "0"; }
    GLUI_Rect hit_rect() const override { return hit; }

private:
    GLUI_RadioGroup* group;
    GLUI_Rect hit;
};

// A track across its column: time 0 TICK_REACH pixels in from the left edge
// and the end time as far in from the right edge, so that a tick at either
// end has its whole reach on the track, as every other tick has; a tick at
// each of the times the program sets (its keyframes), the selected tick
// highlighted, and a playhead. A click or a drag on the track, or the mouse
// wheel over it, runs the callback, which reads what was picked with
// get_pick and the get_picked_* calls. A drag that starts on a tick drags
// that tick: while it lasts the track keeps the end it had at the press, so
// that the pointer keeps its time however the program moves the end. The
// label names the control (control map, find_control); the track shows no
// text. It takes no keyboard focus.
class GLUI_Timeline : public GLUI_Control {
public:
    GLUI_Timeline(GLUI* glui, const char* label, int id, GLUI_CB cb);

    // What the track shows. Each call repaints the window only when it
    // changes something; times outside 0 .. end are not drawn.
    void set_ticks(const float* times, int count);
    void set_selected(int tick);  // an index into the ticks; -1 (or any other) for none
    void set_playhead(float time);
    // Below 0 (or NaN) counts as 0: then the whole track is time 0.
    void set_end(float time);
    float get_playhead() const { return playhead; }
    float get_end() const { return end; }

    // What the callback running now was run for:
    // - GLUI_TIMELINE_PICK_TIME: a click between ticks, or the pointer moved
    //   in a drag that started on the track; get_picked_time is the time
    //   under the pointer, within 0 .. end.
    // - GLUI_TIMELINE_PICK_TICK: a click within TICK_REACH pixels of a tick
    //   (the nearest); get_picked_tick is its index, get_picked_time its time.
    // - GLUI_TIMELINE_PICK_WHEEL: get_wheel_steps is +1 per notch turned up
    //   (forward in time), -1 per notch down; get_picked_time the playhead.
    // - GLUI_TIMELINE_PICK_TICK_DRAG: the pointer moved in a drag that
    //   started with a press on tick get_picked_tick (which picked that tick
    //   first); get_picked_time is the tick's time at the press moved by as
    //   much time as the pointer moved across, within 0 .. end.
    // - GLUI_TIMELINE_PICK_TICK_DROP: that drag let go; get_picked_time as
    //   at its last move.
    // - GLUI_TIMELINE_PICK_TICK_CANCEL: Escape pressed during that drag,
    //   which is then over: neither moves nor the release report anything.
    // get_last_change tells a click (new) from the moves of a drag and its
    // end (continued) and the wheel's notches (repeated).
    int get_pick() const { return pick.kind; }
    float get_picked_time() const { return pick.time; }
    int get_picked_tick() const { return pick.tick; }
    int get_wheel_steps() const { return pick.wheel_steps; }
    static const int TICK_REACH = 4;

    // Behave like the user's: a click at window x (clamped to the track),
    // the wheel turned by `steps` notches (up > 0); a press at window x, the
    // pointer moved to x with the button held, the release, Escape. The
    // callback runs at once.
    void user_click(float x);
    void user_wheel(int steps);
    void user_press(float x);
    void user_move(float x);
    void user_release();
    void user_escape();

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    std::string shown_text() const override;
    GLUI_Rect hit_rect() const override { return track; }

private:
    struct Pick {
        int kind = GLUI_TIMELINE_PICK_NONE;
        float time = 0;
        int tick = -1;
        int wheel_steps = 0;
    };
    // Window x of the pixel column that shows `time`; false when the time
    // lies outside 0 .. end.
    bool column_of(float time, float& x) const;
    // The column of time 0, and how many columns further the end lies.
    float first_column() const;
    float columns_spanned() const;
    // The column the playhead line is drawn in for `time`, -1 for none; and
    // the playhead's time as the control map gives it.
    float playhead_column(float time) const;
    static std::string playhead_text(float time);
    float time_at(float x) const;
    Pick click_at(float x) const;
    // The wheel turned by `steps` notches, at the playhead.
    Pick wheel_pick(int steps) const;
    // Runs the callback with `p` as the pick and `change` as its
    // get_last_change, at once or after the frame.
    void report(const Pick& p, bool deferred, int change);
    void handle_input(bool activated, bool active, bool deactivated, bool escape);
    // The pointer's part in a press, in window x; each reports at once or
    // after the frame.
    void press(float x, bool deferred);
    void move(float x, bool deferred);
    void release(bool deferred);
    void escape(bool deferred);
    // The end the program set while a tick was held takes effect.
    void apply_held_end();
    void paint(GLUI_DrawContext& frame) const;

    std::vector<float> ticks;
    int selected = -1;
    float playhead = 0;
    float end = 0;
    GLUI_Rect track;  // whole pixels, so the control map gives it exactly
    Pick pick;        // what the running callback was run for

    // A drag: reported once the pointer has moved a few pixels from the press.
    float press_x = 0, last_x = 0;
    bool dragging = false;
    // A press on a tick: which one and its time then; the end set while it
    // is held waits in held_end.
    int held_tick = -1;
    float held_tick_time = 0;
    float held_end = 0;
    bool called_off = false;  // Escape ended the drag before the release
    Pick pick_in_drag;        // what the drag's last move reported
};

class GLUI_Separator : public GLUI_Control {
public:
    explicit GLUI_Separator(GLUI* glui);

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
};

#endif
