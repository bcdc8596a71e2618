#ifndef QUILLO_GLUI_PAINT_HOOK_H
#define QUILLO_GLUI_PAINT_HOOK_H

// What a window's owner gives the platform when it opens the window: the one
// call that paints it. The platform calls it whenever GLUT asks the window to
// repaint, and knows nothing else of what the window shows.
class GLUI_PaintHook {
public:
    // Builds the window's frames and draws them. The window and its ImGui
    // context are current; with_input means the queued input is to be fed
    // to ImGui first (glui_has_input, glui_apply_next_input).
    virtual void paint(bool with_input) = 0;

protected:
    ~GLUI_PaintHook() = default;
};

#endif
