"""Moving keyframes with the mouse, in the real program: a tick dragged along
the timeline and a point dragged up in the curve view, each saved to the
file and undone; the curve view's DOF chosen by a joint spinner and by a
part of the figure; the "Curves" window kept on the screen beside the
others."""

import os
import re
import unittest

import harness
from controls import (CONTROL_WINDOWS, JOINTS, KEYFRAMES, RENDER, press, set_checkbox, start_program,
                      wait_for_status)
from keyframe_text import Slot
from scene import f32

X, setUpModule, tearDownModule = harness.module_server()

CURVES = "Curves"
KNEE = 22  # the right knee's DOF
FRAME = f32(1.0 / 24.0)
REACH = 4  # a tick's and a point's reach, and their inset from the ends

# Right knee 0, 60, 10, 40 at 0, 0.5, 1 and 2 s.
KNEE_CURVE = [Slot(0, 0.0, {KNEE: 0.0}), Slot(1, 0.5, {KNEE: 60.0}), Slot(2, 1.0, {KNEE: 10.0}),
              Slot(3, 2.0, {KNEE: 40.0})]

_CURVE_TEXT = re.compile(r"view (\S+) (\S+) limits \S+ \S+ keys (\S*) selected (-?\d+) playhead \S+ end (\S+) "
                         r"curve (.*)$")


def saved_lines(directory):
    """The saved keyframes.txt, line by line."""
    with open(os.path.join(directory, "keyframes.txt")) as f:
        return f.read().split("\n")


def saved_time(lines, k):
    return lines[2 + 27 * k + 1]


def saved_value(lines, k, dof):
    return lines[2 + 27 * k + 2 + dof]


def save(app):
    press(X, app, KEYFRAMES, "Save Keyframes To File")
    wait_for_status(app, "Status: Keyframes saved successfully")
    return saved_lines(app.cwd)


class Curve:
    """The curve view as the control map gives it: the plot's rectangle, the
    values at its top and bottom rows and the time at its right, a point's
    reach in from each edge."""

    def __init__(self, control):
        m = _CURVE_TEXT.match(control.text)
        if not m:
            raise AssertionError("no curve view in %r" % (control,))
        self.control = control
        self.low, self.high, self.end = float(m.group(1)), float(m.group(2)), float(m.group(5))
        self.name = m.group(6)

    def x(self, t):
        c = self.control
        return c.x + REACH + round(t / self.end * (c.w - 1 - 2 * REACH))

    def y(self, v):
        c = self.control
        return c.y + REACH + round((self.high - v) / (self.high - self.low) * (c.h - 1 - 2 * REACH))

    def value_per_pixel(self):
        return (self.high - self.low) / (self.control.h - 1 - 2 * REACH)


def wait_for_curve(app, name):
    return Curve(app.wait_for_text(CURVES, "curves", "Curves", lambda text: text.endswith(" curve " + name)))


class DraggingTest(unittest.TestCase):
    def test_a_dragged_tick_and_a_dragged_point_are_saved_and_undone(self):
        app, view = start_program(self, X, keyframes=KNEE_CURVE)
        timeline = app.control(KEYFRAMES, "timeline", "Timeline")
        first, span = timeline.x + REACH, timeline.w - 1 - 2 * REACH
        row = timeline.y + timeline.h // 2

        def column(t):
            return first + round(t / 2.0 * span)

        # Tick 1 from 0.5 s, 40 pixels right, to the frame nearest where that
        # puts it.
        X.drag((column(0.5), row), (column(0.5) + 40, row))
        frame = round((0.5 + 40 * 2.0 / span) / FRAME)
        moved = f32(FRAME * frame)
        wait_for_status(app, "Status: Keyframe 1 moved from 0.500 s to %.3f s" % moved)
        self.assertEqual(saved_time(save(app), 1), "%f" % moved)

        X.key_over(timeline, "ctrl+z")
        wait_for_status(app, "Status: Undid retime of keyframe 1")
        self.assertEqual(saved_time(save(app), 1), "0.500000")

        # Escape during a drag puts the tick back.
        X.xdotool("mousemove", column(1.0), row, "mousedown", 1, "mousemove", column(1.0) + 10, row,
                  "mousemove", column(1.0) + 20, row)
        wait_for_status(app, lambda text: text.startswith("Status: Keyframe 2 at "))
        X.key("Escape")
        wait_for_status(app, "Status: Keyframe 2 back at 1.000 s")
        X.xdotool("mouseup", 1)
        self.assertEqual(saved_time(save(app), 2), "1.000000")

        # The right knee's curve: keyframe 2's point, 40 pixels up.
        set_checkbox(X, app, RENDER, "Show curves", True)
        app.wait_for_window(CURVES)
        X.click(app.wait_for_control(JOINTS, "spinner", "knee:", 0))
        curve = wait_for_curve(app, "right knee")
        X.drag((curve.x(1.0), curve.y(10.0)), (curve.x(1.0), curve.y(10.0) - 40))
        status = wait_for_status(app, lambda text: text.startswith("Status: Keyframe 2 right knee changed from "))
        m = re.fullmatch(r"Status: Keyframe 2 right knee changed from 10\.000 to (\d+\.\d+)", status)
        self.assertIsNotNone(m, status)
        value = float(m.group(1))
        self.assertLessEqual(abs(value - (10 + 40 * curve.value_per_pixel())), curve.value_per_pixel())
        lines = save(app)
        self.assertEqual(saved_value(lines, 2, KNEE), "%f" % f32(value))
        self.assertEqual(saved_time(lines, 2), "1.000000")
        app.wait_for_text(JOINTS, "spinner", "knee:", m.group(1), 0)

        X.key_over(curve.control, "ctrl+z")
        wait_for_status(app, "Status: Undid right knee change at keyframe 2")
        self.assertEqual(saved_value(save(app), 2, KNEE), "10.000000")

        # A click on a part of the figure shows the DOF a drag up and down on
        # it turns: the torso, at the view's centre, tips forward.
        set_checkbox(X, app, RENDER, "Show figure", True)
        X.click(view)
        wait_for_curve(app, "rotate x")


class CurvesWindowFitTest(unittest.TestCase):
    """"Show curves" shows the "Curves" window, about 640 by 240: beside the
    others on a 1280x800 screen; on a 1024x768 one over a corner of the view,
    clear of the windows below the view."""

    def check(self, screen, clear_of):
        width, height = (int(v) for v in screen.split("x")[:2])
        with harness.XServer(screen) as x:
            app, view = start_program(self, x)
            self.assertIsNone(x.find_window(CURVES))
            self.assertEqual(app.controls(CURVES), [])

            def geometry(titles):
                now = [x.find_window(title) for title in titles]
                return None if None in now else now

            # Control windows take their size from their layout after they
            # appear, and move where they would not be seen whole: the box
            # is clicked once they and the control map hold still.
            harness.poll_steady(lambda: geometry(CONTROL_WINDOWS), message="the control windows' geometry",
                                describe=app.describe)
            harness.poll_steady(lambda: app.controls(RENDER, "checkbox", "Show curves"),
                                message="Show curves' place", describe=app.describe)
            set_checkbox(x, app, RENDER, "Show curves", True)
            app.wait_for_window(CURVES)
            windows = harness.poll_steady(lambda: geometry((app.title,) + CONTROL_WINDOWS + (CURVES,)),
                                          message="the windows' geometry", describe=app.describe)
            curves = windows[-1]
            self.assertTrue(600 <= curves.width <= 680 and 220 <= curves.height <= 260, curves)
            self.assertTrue(0 <= curves.x and 0 <= curves.y and curves.x + curves.width <= width
                            and curves.y + curves.height <= height, "%r is not wholly on a %s screen" % (curves, screen))
            for w in windows[:-1]:
                if w.title in clear_of or (w.title == app.title and "view" in clear_of):
                    apart = (curves.x >= w.x + w.width or w.x >= curves.x + curves.width
                             or curves.y >= w.y + w.height or w.y >= curves.y + curves.height)
                    self.assertTrue(apart, "%r overlaps %r" % (curves, w))
            app.wait_for_control(CURVES, "curves", "Curves")
            # Unticked, the window goes, and with it its controls.
            set_checkbox(x, app, RENDER, "Show curves", False)
            app.poll(lambda: x.find_window(CURVES) is None and not app.controls(CURVES), message="Curves hidden")
            app.stop()

    def test_beside_the_others_on_1280x800(self):
        self.check("1280x800x24", clear_of=("view",) + CONTROL_WINDOWS)

    def test_above_the_row_below_the_view_on_1024x768(self):
        self.check("1024x768x24", clear_of=(KEYFRAMES, RENDER))


if __name__ == "__main__":
    unittest.main(verbosity=2)
