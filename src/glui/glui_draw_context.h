#ifndef QUILLO_GLUI_DRAW_CONTEXT_H
#define QUILLO_GLUI_DRAW_CONTEXT_H

// The draw context: what a control needs while it draws itself into one
// ImGui frame of its window. The paint loop (glui_paint.cpp) makes one per frame.

#include <imgui.h>

#include "glui_metrics.h"

class GLUI_Control;

struct GLUI_DrawContext {
    const GLUI_Metrics& m;
    ImDrawList* draw;
    double now;             // seconds, ImGui's clock for this window
    bool escape_pressed;    // Escape went down in this frame
    bool wants_ticks;       // a control needs frames while it is held
    GLUI_Control* focused;  // the control holding the keyboard focus, if any
};

#endif
