// Placeholder until the control layer lands.
#include "glui.h"
GLUI_Master_Object GLUI_Master;

// Each call makes a new object and keeps no pointer to it, so find_glui cannot return it later.
GLUI* GLUI_Master_Object::create_glui(const char*, long, int, int) { return new GLUI; }
void GLUI_Master_Object::set_glutIdleFunc(void (*)()) {}
// The panel is null, yet it can be handed to the calls below, which ignore that argument.
GLUI_Panel* GLUI::add_panel(const char*, int) { return nullptr; }
// Gives a real object, so limits and speed can be set through the result; the variable's pointer
// is dropped, and the variable is neither read nor written.
GLUI_Spinner* GLUI::add_spinner_to_panel(GLUI_Panel*, const char*, int, void*, int, GLUI_CB) { return new GLUI_Spinner; }
void GLUI::add_column(int) {}
void GLUI::add_column_to_panel(GLUI_Panel*, int) {}
void GLUI::add_separator() {}
GLUI_Button* GLUI::add_button_to_panel(GLUI_Panel*, const char*, int, GLUI_CB) { return nullptr; }
GLUI_StaticText* GLUI::add_statictext_to_panel(GLUI_Panel*, const char*) { return new GLUI_StaticText; }
GLUI_RadioGroup* GLUI::add_radiogroup_to_panel(GLUI_Panel*, int*, int, GLUI_CB) { return nullptr; }
GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup*, const char*) { return nullptr; }
void GLUI::set_main_gfx_window(int) {}
void GLUI::sync_live() {}
void GLUI_Spinner::set_float_limits(float, float, int) {}
void GLUI_Spinner::set_int_limits(int, int, int) {}
void GLUI_Spinner::set_speed(float) {}
// Stays 0 whatever user_set_float was given.
float GLUI_Spinner::get_float_val() const { return 0; }
int GLUI_Spinner::get_int_val() const { return 0; }
void GLUI_Spinner::user_set_float(float) {}
void GLUI_Spinner::user_set_int(int) {}
void GLUI_StaticText::set_text(const char*) {}
const char* GLUI_StaticText::get_text() const { return ""; }
GLUI* GLUI_Master_Object::find_glui(const char*) { return nullptr; }
// A const method returning a function pointer, null even after set_glutIdleFunc.
void (*GLUI_Master_Object::get_glutIdleFunc() const)() { return nullptr; }
GLUI_Control* GLUI::find_control(const char*, int) { return nullptr; }
