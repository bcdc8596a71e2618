// Placeholder until the control layer lands.
#include "glui.h"
GLUI_Master_Object GLUI_Master;
struct GLUI_Panel {};
GLUI* GLUI_Master_Object::create_glui(const char*, long, int, int) { return new GLUI; }
void GLUI_Master_Object::set_glutIdleFunc(void (*)()) {}
GLUI_Panel* GLUI::add_panel(const char*, int) { return nullptr; }
GLUI_Spinner* GLUI::add_spinner_to_panel(GLUI_Panel*, const char*, int, void*, int, GLUI_CB) { return nullptr; }
void GLUI::add_column(int) {}
void GLUI::add_column_to_panel(GLUI_Panel*, int) {}
void GLUI::add_separator() {}
GLUI_Button* GLUI::add_button_to_panel(GLUI_Panel*, const char*, int, GLUI_CB) { return nullptr; }
GLUI_StaticText* GLUI::add_statictext_to_panel(GLUI_Panel*, const char*) { return nullptr; }
GLUI_RadioGroup* GLUI::add_radiogroup_to_panel(GLUI_Panel*, int*, int, GLUI_CB) { return nullptr; }
GLUI_RadioButton* GLUI::add_radiobutton_to_group(GLUI_RadioGroup*, const char*) { return nullptr; }
void GLUI::set_main_gfx_window(int) {}
void GLUI::sync_live() {}
