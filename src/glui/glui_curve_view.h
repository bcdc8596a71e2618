#ifndef QUILLO_GLUI_CURVE_VIEW_H
#define QUILLO_GLUI_CURVE_VIEW_H

// A curve view: one value over time as a graph, for a program that animates
// values between keys. It shows the curve's name and the limits its values
// keep, the curve from the samples the program gives, each key as a point
// (the selected one highlighted), and a playhead; the limits are lines across
// the plot, with what lies beyond them shaded.
//
// The program says what to show; the view keeps its own value axis: it
// starts at the whole range of the limits, the mouse wheel zooms it about
// the pointer, `f` frames the whole curve. A press on a point, a drag of one
// along either axis, and Up / Down run the callback, which reads what was
// picked with get_pick and the get_picked_* calls. It takes no keyboard
// focus: its keys are those its window gets while no item is being edited.

#include <string>
#include <vector>

#include "glui_controls.h"
#include "glui_curve_axes.h"

class GLUI_CurveView : public GLUI_Control {
public:
    GLUI_CurveView(GLUI* glui, const char* label, int id, GLUI_CB cb);

    // Which curve: its name, and the limits low .. high its values keep.
    // With `wraps` the values are angles that come in from the other end past
    // a limit, so a jump of more than half the range is drawn as no stretch
    // of the curve. A new curve (name or limits) shows the whole range of its
    // limits.
    void set_curve(const char* name, float low, float high, bool wraps);
    // The curve's values at get_sample_time(0 .. get_sample_count() - 1),
    // one per pixel column of the plot from time 0 to the end.
    void set_samples(const float* values, int count);
    int get_sample_count() const { return axes().columns(); }
    float get_sample_time(int i) const { return axes().column_time(i); }
    const std::vector<float>& get_samples() const { return samples; }
    // The keys, in time order: points at (times[i], values[i]).
    void set_keys(const float* times, const float* values, int count);
    void set_selected(int key);  // an index into the keys; -1 (or any other) for none
    void set_playhead(float time);
    // Below 0 (or NaN) counts as 0. While a point is held the time axis stays
    // as it was at the press, so that the pointer keeps its time however the
    // program moves the end.
    void set_end(float time);
    // Each set_* call repaints only when it changes what the view shows; the
    // playhead only the columns it leaves and enters, and within its column
    // nothing (but for the control map's time, while there is a map).

    // The values the plot shows, bottom to top.
    float get_view_low() const { return view_low; }
    float get_view_high() const { return view_high; }

    // What the callback running now was run for:
    // - GLUI_CURVES_PICK_KEY: a press within REACH pixels, across and up, of
    //   key get_picked_key's point (the nearest); get_picked_time and
    //   get_picked_value are the key's.
    // - GLUI_CURVES_PICK_KEY_TIME: the pointer moved, in a drag that started
    //   on that point, more across than up or down, which makes it a drag in
    //   time to its end: get_picked_time is the key's time at the press moved
    //   by as much time as the pointer moved across, within 0 .. end.
    // - GLUI_CURVES_PICK_KEY_VALUE: the same for a drag up and down:
    //   get_picked_value is the key's value at the press moved by as much as
    //   the pointer moved, in steps of glui_value_step, within the limits.
    // - GLUI_CURVES_PICK_KEY_DROP: that drag let go, the pick as at its
    //   last move.
    // - GLUI_CURVES_PICK_KEY_CANCEL: Escape pressed during that drag, which
    //   is then over.
    // - GLUI_CURVES_PICK_STEP: Up (get_steps -1) or Down (+1).
    // get_last_change tells a press (new) from the moves of a drag and its
    // end (continued) and the keys (repeated).
    int get_pick() const { return pick.kind; }
    int get_picked_key() const { return pick.key; }
    float get_picked_time() const { return pick.time; }
    float get_picked_value() const { return pick.value; }
    int get_steps() const { return pick.steps; }
    static const int REACH = GLUI_CurveAxes::REACH;

    // Behave like the user's: a press at window (x, y), the pointer moved
    // there with the button held, the release, Escape; the wheel turned by
    // `steps` notches (up > 0) at window y, `f`, Up (-1) or Down (+1). The
    // callback runs at once.
    void user_press(float x, float y);
    void user_move(float x, float y);
    void user_release();
    void user_escape();
    void user_wheel(float y, int steps);
    void user_frame();
    void user_step(int steps);

    // Layer internals.
    float natural_width(const GLUI_Metrics& m) override;
    float arrange(const GLUI_Metrics& m, float x, float y, float w) override;
    void draw(GLUI_DrawContext& frame) override;
    std::string shown_text() const override;
    // The plot: the rectangle the axes map.
    GLUI_Rect hit_rect() const override { return plot; }

private:
    struct Pick {
        int kind = GLUI_CURVES_PICK_NONE;
        int key = -1;
        float time = 0, value = 0;
        int steps = 0;
    };
    enum class DragAxis { None, Time, Value };

    GLUI_CurveAxes axes() const;
    // The key whose point is within REACH of (x, y), the nearest; -1 for none.
    int key_at(float x, float y) const;
    // Shows the whole range of the limits; repaints when that changes it.
    void show_limits();
    void set_view(float low, float high);
    void report(const Pick& p, bool deferred, int change);
    void press(float x, float y, bool deferred);
    void move(float x, float y, bool deferred);
    void release(bool deferred);
    void escape(bool deferred);
    void zoom(float y, int steps);
    void frame_curve();
    void apply_held_end();
    // The columns the playhead's line covers at `time`, to repaint.
    GLUI_Rect playhead_strip(float time) const;
    void handle_input(const GLUI_DrawContext& frame);
    void paint(GLUI_DrawContext& frame) const;
    void paint_plot(GLUI_DrawContext& frame, const GLUI_CurveAxes& a) const;
    void paint_labels(GLUI_DrawContext& frame, const GLUI_CurveAxes& a) const;

    std::string name;
    float limit_low = 0, limit_high = 1;
    bool wraps = false;
    std::vector<float> samples;
    std::vector<float> key_times, key_values;
    int selected = -1;
    float playhead = 0;
    float end = 0;
    float view_low = 0, view_high = 1;
    GLUI_Rect plot;  // whole pixels
    float header_h = 0;
    Pick pick;

    // A press on a point, and the drag it may become.
    int held_key = -1;
    float press_x = 0, press_y = 0;
    float held_time = 0, held_value = 0;
    float held_end = 0;
    DragAxis axis = DragAxis::None;
    bool called_off = false;
    Pick pick_in_drag;
};

#endif
