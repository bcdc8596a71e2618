#ifndef QUILLO_GLUI_H
#define QUILLO_GLUI_H

// A small GLUI-compatible control layer: top-level GLUT windows holding
// panels, columns, spinners, buttons, static text and radio groups whose
// values are bound to the application's variables ("live variables").
// Drawing, text editing and hit testing are done by Dear ImGui.
//
// DRAFT: the public names below are fixed; the implementation may add to them.

#include <string>
#include <vector>

enum {
    GLUI_SPINNER_INT = 2,
    GLUI_SPINNER_FLOAT = 3,
};
enum {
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
class GLUI_Control;
class GLUI_Panel;
class GLUI_Spinner;
class GLUI_Button;
class GLUI_StaticText;
class GLUI_RadioGroup;
class GLUI_RadioButton;

class GLUI {
public:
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
    void sync_live(); GLUI_Control* find_control(const char*, int nth=0);
};

class GLUI_Master_Object {
public:
    GLUI* create_glui(const char* name, long flags = 0, int x = -1, int y = -1);
    void set_glutIdleFunc(void (*f)()); GLUI* find_glui(const char*); void (*get_glutIdleFunc() const)();
};


class GLUI_Control { public: virtual ~GLUI_Control(){} };
class GLUI_Panel : public GLUI_Control {};
class GLUI_Spinner : public GLUI_Control { public: void set_float_limits(float,float,int); void set_int_limits(int,int,int); void set_speed(float); float get_float_val() const; int get_int_val() const; void user_set_float(float); void user_set_int(int);};
class GLUI_StaticText : public GLUI_Control { public: void set_text(const char*); const char* get_text() const; };
class GLUI_RadioGroup : public GLUI_Control {};
class GLUI_RadioButton : public GLUI_Control {};
extern GLUI_Master_Object GLUI_Master;

#endif
