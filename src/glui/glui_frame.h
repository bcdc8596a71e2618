#ifndef QUILLO_GLUI_FRAME_H
#define QUILLO_GLUI_FRAME_H

// What a control needs while it draws itself into one ImGui frame of its
// window.

#include <imgui.h>

#include "glui_metrics.h"

class GLUI_Control;

struct GLUI_Frame {
    const GLUI_Metrics& m;
    ImDrawList* draw;
    double now;            // seconds, ImGui's clock for this window
    bool escape_pressed;   // Escape went down in this frame
    bool wants_ticks;      // a control needs frames while it is held
    GLUI_Control* focused; // the control holding the keyboard focus, if any
};

#endif
