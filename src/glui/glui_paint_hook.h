#ifndef QUILLO_GLUI_PAINT_HOOK_H
#define QUILLO_GLUI_PAINT_HOOK_H

// What a window's owner gives the platform when it opens the window: the
// calls that paint it. The platform calls paint whenever GLUT asks the window
// to repaint, paint_changes when the owner asked for a repaint of changes
// alone (glui_schedule_partial_paint), and knows nothing else of what the
// window shows.
class GLUI_PaintHook {
public:
    // Builds the window's frames and draws them whole. The window and its
    // ImGui context are current; with_input means the queued input is to be
    // fed to ImGui first (glui_has_input, glui_apply_next_input).
    virtual void paint(bool with_input) = 0;
    // Draws again only what changed since the last paint, with the window
    // and its context current.
    virtual void paint_changes() = 0;

protected:
    ~GLUI_PaintHook() = default;
};

#endif
