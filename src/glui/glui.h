#ifndef QUILLO_GLUI_H
#define QUILLO_GLUI_H

// A small GLUI-compatible control layer: top-level GLUT windows holding
// panels, columns, spinners, buttons, static text and radio groups whose
// values are bound to the application's variables ("live variables").
// Drawing, text editing and hit testing are done by Dear ImGui.
//
// A window made before GLUT is initialised has no window behind it: its
// controls, live variables and callbacks all work, nothing is drawn and no
// GLUT call is made. Tests drive such windows through the user_* calls.

#include <memory>
#include <string>
#include <vector>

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

// A control callback: empty, or a function that receives the control's id.
class GLUI_CB {
public:
    GLUI_CB() : fn(nullptr) {}
    GLUI_CB(void (*f)(int)) : fn(f) {}
    explicit operator bool() const { return fn != nullptr; }
    void operator()(int id) const { if (fn) fn(id); }
private:
    void (*fn)(int);
};

class GLUI;
struct GLUI_Metrics;
struct GLUI_Frame;
struct ImGuiInputTextCallbackData;

enum class GLUI_Kind { Panel, Spinner, Button, StaticText, RadioGroup, RadioButton, Separator };

// A rectangle in window pixels, origin at the window's top-left corner.
struct GLUI_Rect {
    float x = 0, y = 0, w = 0, h = 0;
};

// What every control has: its window, kind, label and id. Layout and drawing
// are done by each kind; the window calls them in creation order.
class GLUI_Control {
public:
    virtual ~GLUI_Control();
    GLUI_Control(const GLUI_Control&) = delete;
    GLUI_Control& operator=(const GLUI_Control&) = delete;

    GLUI* get_glui() const { return glui; }
    GLUI_Kind get_kind() const { return kind; }
    const char* get_kind_name() const;
    const std::string& get_label() const { return label; }
    int get_id() const { return id; }

    // Layer internals, used by the window's layout, drawing and control map.
    const GLUI_Rect& get_rect() const { return rect; }
    // Width the control needs; layout gives it at least this much.
    virtual float natural_width(const GLUI_Metrics& m) = 0;
    // Places the control at (x, y) with width w; returns its height.
    virtual float arrange(const GLUI_Metrics& m, float x, float y, float w);
    virtual void draw(GLUI_Frame& frame) = 0;
    // Reads the bound variable; true when what the control shows changed.
    virtual bool sync_live() { return false; }
    // The control map's "shown text" field.
    virtual std::string shown_text() const { return std::string(); }
    // The control map's rectangle: what a click on the control hits.
    virtual GLUI_Rect hit_rect() const { return rect; }

    // Runs the callback as GLUI does: with the main graphics window current.
    void run_callback();

protected:
    GLUI_Control(GLUI* glui, GLUI_Kind kind, const char* label, int id, GLUI_CB cb);
    // Marks what the window shows as changed (redraw, control map).
    void content_changed();
    void layout_changed();
    void post_main_redisplay();

    GLUI* glui;
    GLUI_Kind kind;
    std::string label;
    int id;
    GLUI_CB callback;
    GLUI_Rect rect;
};

// A frame (embossed) or a plain group (none) holding controls in one or more
// columns. A window's own controls live in its main panel.
class GLUI_Panel : public GLUI_Control {
public:
    GLUI_Panel(GLUI* glui, const char* title, int type);
    int get_type() const { return type; }
    void add(GLUI_Control* control);
    void add_column(int draw_bar);

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;

    // The window's main panel keeps its content off the window's edge.
    void set_padding(float p) { padding_override = p; }

private:
    struct Column {
        std::vector<GLUI_Control*> controls;
        bool bar_before = false;
        float width = 0;
        float x = 0;
    };
    float padding(const GLUI_Metrics& m) const;
    float title_height(const GLUI_Metrics& m) const;
    void align_spinners(const GLUI_Metrics& m, Column& column);

    int type;
    float padding_override = -1;
    std::vector<Column> columns;
};

// A number with a label, a text field and up and down arrows.
class GLUI_Spinner : public GLUI_Control {
public:
    GLUI_Spinner(GLUI* glui, const char* name, int data_type, void* live_var, int id, GLUI_CB cb);

    void set_float_limits(float low, float high, int limit_mode = GLUI_LIMIT_CLAMP);
    void set_int_limits(int low, int high, int limit_mode = GLUI_LIMIT_CLAMP);
    void set_speed(float speed);

    int get_data_type() const { return data_type; }
    // The value the control shows.
    float get_float_val() const;
    int get_int_val() const;
    // Behave exactly like a user's edit: the limit mode, the live variable,
    // a redisplay of the main graphics window, the callback.
    void user_set_float(float value);
    void user_set_int(int value);

    // The value v brought within the limits by the limit mode (and to an
    // integer for integer spinners).
    double limited(double v) const;
    // One arrow click's step.
    double step() const;
    std::string format(double v) const;

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
    bool sync_live() override;
    std::string shown_text() const override { return format(value); }
    GLUI_Rect hit_rect() const override { return field; }

    // Column alignment: spinners stacked in a column share the label and
    // field widths so their fields line up.
    float label_width(const GLUI_Metrics& m) const;
    float field_width(const GLUI_Metrics& m) const;
    void set_column_widths(float label_w, float field_w) { column_label_w = label_w; column_field_w = field_w; }

private:
    // A user's change: limits, live variable, redisplay; the callback runs
    // now (deferred = false) or after the window's frame.
    void user_set(double v, bool deferred);
    void read_live(double& v) const;
    void write_live(double v);
    void draw_field(GLUI_Frame& frame);
    void draw_arrows(GLUI_Frame& frame);
    void commit_text();
    GLUI_Spinner* next_spinner(int dir) const;
    static int on_text_event(ImGuiInputTextCallbackData* data);

    int data_type;
    void* live_var;
    double value = 0;       // what the control shows
    double last_known = 0;  // the bound variable's value as last seen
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

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
};

class GLUI_StaticText : public GLUI_Control {
public:
    GLUI_StaticText(GLUI* glui, const char* text);
    // Copies the text.
    void set_text(const char* text);
    const char* get_text() const { return text.c_str(); }

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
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
    void attach(GLUI_RadioButton* button);
    // The index of the chosen button as the control shows it.
    int get_int_val() const { return value; }
    // Behaves like a click on button i.
    void user_select(int i);
    int index_of(const GLUI_RadioButton* button) const;

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
    bool sync_live() override;
    GLUI_Rect hit_rect() const override;

private:
    friend class GLUI_RadioButton;
    void user_choose(int i, bool deferred);

    int* live_var;
    int value = 0;
    int last_known = 0;
    std::vector<GLUI_RadioButton*> buttons;
};

class GLUI_RadioButton : public GLUI_Control {
public:
    GLUI_RadioButton(GLUI* glui, GLUI_RadioGroup* group, const char* name);
    GLUI_RadioGroup* get_group() const { return group; }
    bool is_chosen() const;

    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
    std::string shown_text() const override { return is_chosen() ? "1" : "0"; }
    GLUI_Rect hit_rect() const override { return hit; }

private:
    static float circle_diameter(const GLUI_Metrics& m);

    GLUI_RadioGroup* group;
    GLUI_Rect hit;
};

class GLUI_Separator : public GLUI_Control {
public:
    explicit GLUI_Separator(GLUI* glui);
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_Frame& frame) override;
};

struct GLUI_WindowState;

// One control window.
class GLUI {
public:
    GLUI(const char* name, int x, int y);
    ~GLUI();
    GLUI(const GLUI&) = delete;
    GLUI& operator=(const GLUI&) = delete;

    // A null panel means the window itself.
    GLUI_Panel* add_panel(const char* name, int type = GLUI_PANEL_EMBOSSED);
    GLUI_Spinner* add_spinner_to_panel(GLUI_Panel* panel, const char* name, int data_type,
                                       void* live_var = nullptr, int id = -1, GLUI_CB cb = GLUI_CB());
    void add_column(int draw_bar = 1);
    void add_column_to_panel(GLUI_Panel* panel, int draw_bar = 1);
    void add_separator();
    GLUI_Button* add_button_to_panel(GLUI_Panel* panel, const char* name, int id = -1,
                                     GLUI_CB cb = GLUI_CB());
    GLUI_StaticText* add_statictext_to_panel(GLUI_Panel* panel, const char* name);
    GLUI_RadioGroup* add_radiogroup_to_panel(GLUI_Panel* panel, int* live_var = nullptr, int id = -1,
                                             GLUI_CB cb = GLUI_CB());
    GLUI_RadioButton* add_radiobutton_to_group(GLUI_RadioGroup* group, const char* name);
    void set_main_gfx_window(int window_id);
    int get_main_gfx_window() const { return main_gfx_window; }
    // Shows the bound variables' current values, brought within limits.
    void sync_live();

    const std::string& get_name() const { return name; }
    // The GLUT window, or 0 for a window made before GLUT was initialised.
    int get_glut_window_id() const;
    bool has_window() const { return state != nullptr; }
    // The nth control (creation order, from 0) with this label, or null.
    GLUI_Control* find_control(const char* label, int nth = 0) const;
    const std::vector<std::unique_ptr<GLUI_Control>>& get_controls() const { return controls; }

    // Lays the controls out and gives the window size that fits them, in
    // pixels; works with or without a window.
    void measure(int& width, int& height);

    // Layer internals.
    GLUI_WindowState* get_state() const { return state.get(); }
    void content_changed();
    void layout_changed();
    // Runs a callback once the current frame is finished (now when no frame
    // of this window is being built).
    void defer_callback(GLUI_Control* control);
    GLUI_Panel* get_main_panel() const { return main_panel.get(); }
    // Keyboard focus handed from one text field to another (Tab).
    void request_focus(GLUI_Control* control) { focus_request = control; }
    bool take_focus_request(const GLUI_Control* control) {
        if (focus_request != control) return false;
        focus_request = nullptr;
        return true;
    }

private:
    template <class T> T* adopt(T* control);
    GLUI_Panel* panel_or_main(GLUI_Panel* panel) { return panel ? panel : main_panel.get(); }

    std::string name;
    std::vector<std::unique_ptr<GLUI_Control>> controls;  // creation order
    std::unique_ptr<GLUI_Panel> main_panel;
    int main_gfx_window = 0;
    GLUI_Control* focus_request = nullptr;
    std::unique_ptr<GLUI_WindowState> state;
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
    const std::vector<std::unique_ptr<GLUI>>& get_windows() const { return windows; }

private:
    std::vector<std::unique_ptr<GLUI>> windows;
    void (*idle_func)() = nullptr;
};

extern GLUI_Master_Object GLUI_Master;

#endif
