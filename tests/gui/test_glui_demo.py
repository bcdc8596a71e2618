"""The control layer in a real window: glui_demo under its own Xvfb, driven
with real input events, controls found through the control map.

glui_demo's control window "GLUI Demo" has a "clamped:" float spinner
(0 .. 75, clamp), a "wrapped:" float spinner (-180 .. 180, wrap), a "count:"
integer spinner (0 .. 31), a radio group "First" / "Second" / "Third",
buttons, and last a "Ticked" checkbox; a second control window, "GLUI Demo
Other", has a "Print" button and a "Step" button that moves the three
spinners' values and the timeline's playhead, printing "stepped clamped=<v>
wrapped=<v> count=<n> playhead=<t>". The demo prints "main window <id>" at start,
"button <id> window=<current window>" when a button's callback runs, and the
bound variables on request.

A third window, "GLUI Demo Timeline", has a "Timeline" with ticks at 1, 4 and
6.5 on a track from 0 to 10 and a "One keyframe" button that leaves one tick
at 0 with the end at 0. Its callback prints "timeline 12 time=<t>", "timeline
12 tick=<i> time=<t>" or "timeline 12 wheel=<steps>", moves the playhead to
the time picked and selects a tick picked.
"""

import os
import re
import time
import unittest

import harness
from controls import spinner_arrow

WINDOW = "GLUI Demo"
OTHER_WINDOW = "GLUI Demo Other"
PRINT_VALUES = 7
X, setUpModule, tearDownModule = harness.module_server()


def demo_path():
    build = os.environ.get("QUILLO_BUILD_DIR") or os.path.join(harness.REPO, "build")
    path = os.path.join(build, "glui_demo")  # the build puts it at the top
    if not os.path.exists(path):
        raise unittest.SkipTest("glui_demo is not built in %s" % build)
    return path


class DemoCase(unittest.TestCase):
    """The demo started for each test, ready once `ready` (window, kind, label) is in the map."""

    ready = (WINDOW, "button", "Print values")

    def setUp(self):
        self.app = X.launch(executable=demo_path())
        self.addCleanup(self.app.stop)
        self.app.wait_for_window(self.ready[0])
        self.app.wait_for_control(*self.ready)

    def wait_for_line(self, pattern, after=0):
        """The first line of standard output from offset `after` on that matches."""
        regex = re.compile(pattern, re.M)

        def probe():
            return regex.search(self.app.stdout(), after)

        return self.app.poll(probe, message="output matching %r" % pattern)


class DemoTest(DemoCase):
    def spinner(self, label):
        return self.app.control(WINDOW, "spinner", label)

    def values(self, window=WINDOW, button="Print values"):
        """Clicks a button that prints the variables and returns what the demo printed."""
        after = len(self.app.stdout())
        X.click(self.app.control(window, "button", button))
        line = self.wait_for_line(r"^values .*$", after).group(0)
        return dict(field.split("=") for field in line.split()[1:])

    def type_into(self, label, text, *keys):
        X.click(self.spinner(label))
        X.type_text(text)
        if keys:
            X.key(*keys)

    def test_button_runs_its_callback_with_the_main_window_current(self):
        main = self.wait_for_line(r"^main window (\d+)$").group(1)
        X.click(self.app.control(WINDOW, "button", "Print values"))
        self.assertEqual(self.wait_for_line(r"^button (\d+) window=(\d+)$").groups(), (str(PRINT_VALUES), main))

    def test_tab_reaches_the_buttons_and_space_or_enter_presses_the_focused_one(self):
        # "count:" is the last field; Tab moves on to the first button, "Print values".
        self.type_into("count:", "4", "Tab")
        for key in ("space", "Return"):
            with self.subTest(key=key):
                after = len(self.app.stdout())
                X.key(key)
                self.assertEqual(self.wait_for_line(r"^values .*$", after).group(0).split()[3], "count=4")

    def test_tab_with_no_control_focused_goes_on_from_the_last_one(self):
        # A radio button takes no focus: before any control had it, Tab goes
        # to the window's first field.
        X.click(self.app.control(WINDOW, "radiobutton", "Second"))
        X.key("Tab")
        X.type_text("7")
        X.key("Return")
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "7.000")
        # Return ends the editing of "count:"; Tab after a radio click goes
        # on from there, to "Print values".
        self.type_into("count:", "6", "Return")
        self.app.wait_for_text(WINDOW, "spinner", "count:", "6")
        X.click(self.app.control(WINDOW, "radiobutton", "Third"))
        after = len(self.app.stdout())
        X.key("Tab", "space")
        self.assertEqual(self.wait_for_line(r"^values .*$", after).group(0).split()[3:5], ["count=6", "choice=2"])

    def test_typed_values_are_brought_within_the_limits(self):
        cases = [("clamped:", "200", "75.000"), ("wrapped:", "200", "-180.000"), ("wrapped:", "-200", "180.000"),
                 ("count:", "40", "31"), ("clamped:", "12.5", "12.500")]
        for label, typed, shown in cases:
            with self.subTest(label=label, typed=typed):
                self.type_into(label, typed, "Return")
                self.app.wait_for_text(WINDOW, "spinner", label, shown)
        values = self.values()
        self.assertEqual((values["clamped"], values["wrapped"], values["count"]), ("12.500", "180.000", "31"))

    def test_tab_commits_escape_cancels_and_text_that_is_no_number_restores(self):
        self.type_into("clamped:", "20", "Tab")
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "20.000")
        self.type_into("clamped:", "30", "Escape")
        # Text that is no number is reported, and neither read in part nor
        # stripped of what is not a digit ("12,5" is not 125).
        for typed in ("1e", "12,5", "abc"):
            after = len(self.app.stdout())
            self.type_into("clamped:", typed, "Return")
            self.assertEqual(self.wait_for_line(r"^invalid .*$", after).group(0),
                             'invalid clamped: "%s" keeps 20.000' % typed)
        self.type_into("count:", "5", "Return")
        self.app.wait_for_text(WINDOW, "spinner", "count:", "5")
        self.assertEqual(self.spinner("clamped:").text, "20.000")
        self.assertEqual(self.values()["clamped"], "20.000")

    def test_a_click_elsewhere_commits_the_typed_value_before_the_click_acts(self):
        self.type_into("clamped:", "12")
        self.assertEqual(self.values()["clamped"], "12.000")
        self.type_into("wrapped:", "33")
        self.assertEqual(self.values(OTHER_WINDOW, "Print")["wrapped"], "33.000")

    def test_arrow_clicks_and_keys_step(self):
        X.click(spinner_arrow(self.spinner("count:")))
        self.app.wait_for_text(WINDOW, "spinner", "count:", "1")
        X.click(spinner_arrow(self.spinner("clamped:")))
        up = self.app.wait_for_text(WINDOW, "spinner", "clamped:", lambda text: float(text) > 0).text
        X.click(spinner_arrow(self.spinner("clamped:"), up=False))
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "0.000")
        X.click(spinner_arrow(self.spinner("wrapped:"), up=False))
        self.app.wait_for_text(WINDOW, "spinner", "wrapped:", lambda text: float(text) < 0)
        # Up and Down step while the field has the focus.
        X.click(self.spinner("clamped:"))
        X.key("Up", "Up")
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "%.3f" % (2 * float(up)))
        self.assertEqual(self.values()["count"], "1")

    def test_dragging_on_the_arrows_scrubs(self):
        field = self.spinner("wrapped:")
        start = spinner_arrow(field, up=False)
        X.drag(start, (start[0], start[1] - 60), steps=12)
        # The click that prints the values is handled after every event of
        # the drag, so what it prints is where the scrub ended.
        scrubbed = self.values()["wrapped"]
        # One arrow click steps by 2 here; a 60-pixel drag goes much further.
        self.assertGreater(float(scrubbed), 10)
        self.app.wait_for_text(WINDOW, "spinner", "wrapped:", scrubbed)
        # From 10, the press on the up arrow gives 11 and 80 pixels down at
        # 4 pixels a unit would go below 0: the scrub stops at the limit.
        self.type_into("count:", "10", "Return")
        self.app.wait_for_text(WINDOW, "spinner", "count:", "10")
        start = spinner_arrow(self.spinner("count:"))
        X.drag(start, (start[0], start[1] + 80), steps=10)
        self.app.wait_for_text(WINDOW, "spinner", "count:", "0")

    def test_radio_click_writes_the_index(self):
        X.click(self.app.control(WINDOW, "radiobutton", "Third"))
        self.app.wait_for_text(WINDOW, "radiobutton", "Third", "1")
        self.assertEqual(self.app.control(WINDOW, "radiobutton", "First").text, "0")
        self.assertEqual(self.values()["choice"], "2")

    def test_checkbox_toggles_by_click_and_by_space_when_focused(self):
        box = self.app.control(WINDOW, "checkbox", "Ticked")
        self.assertEqual(box.text, "0")
        X.click(box)
        self.app.wait_for_text(WINDOW, "checkbox", "Ticked", "1")
        self.assertEqual(self.values()["ticked"], "1")
        # A click leaves the focus on the box, as on a button: Space toggles it.
        X.click(box)
        self.app.wait_for_text(WINDOW, "checkbox", "Ticked", "0")
        X.key("space")
        self.app.wait_for_text(WINDOW, "checkbox", "Ticked", "1")
        # Tab reaches it after the last field and the four buttons.
        self.type_into("count:", "5", "Tab", "Tab", "Tab", "Tab", "Tab")
        X.key("space")
        self.app.wait_for_text(WINDOW, "checkbox", "Ticked", "0")
        values = self.values()
        self.assertEqual((values["ticked"], values["count"]), ("0", "5"))

    def test_sync_live_shows_variables_brought_within_limits(self):
        # Away from 0 first, the limit sync_live brings count back to, so the
        # 0 shown afterwards can only come from sync_live.
        self.type_into("count:", "5", "Return")
        self.app.wait_for_text(WINDOW, "spinner", "count:", "5")
        # The button sets every variable beyond its limits and calls sync_live.
        X.click(self.app.control(WINDOW, "button", "Set out of range"))
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "75.000")
        self.assertEqual(self.spinner("wrapped:").text, "-180.000")
        self.assertEqual(self.spinner("count:").text, "0")
        self.assertEqual(self.app.control(WINDOW, "radiobutton", "Third").text, "1")
        self.assertEqual(self.app.control(WINDOW, "checkbox", "Ticked").text, "1")
        values = self.values()
        self.assertEqual((values["clamped"], values["wrapped"], values["count"], values["ticked"]),
                         ("75.000", "-180.000", "0", "1"))

    def test_text_set_during_a_long_callback_shows_while_it_runs(self):
        X.click(self.app.control(WINDOW, "button", "Long task"))
        # The callback sets "Step i of 100" a hundred times over about three seconds.
        self.app.wait_for_text(WINDOW, "statictext", "", lambda text: re.match(r"Step [1-9]\d? of 100$", text), nth=1)
        self.assertNotIn("long task done", self.app.stdout())
        self.wait_for_line(r"^long task done$")
        self.app.wait_for_text(WINDOW, "statictext", "", "Step 100 of 100", nth=1)

    def test_idle_program_uses_next_to_no_processor_time(self):
        X.move((5, 5))
        time.sleep(1.0)
        before = self.app.cpu_seconds()
        time.sleep(3.0)
        self.assertLess(self.app.cpu_seconds() - before, 0.1)

    def step_from_other_window(self):
        """Presses "Step" and returns what it printed, once the control map shows the new values."""
        after = len(self.app.stdout())
        X.click(self.app.wait_for_control(OTHER_WINDOW, "button", "Step"))
        line = self.wait_for_line(r"^stepped .*$", after).group(0)
        stepped = dict(field.split("=") for field in line.split()[1:])
        for label in ("clamped", "wrapped", "count"):
            self.app.wait_for_text(WINDOW, "spinner", label + ":", stepped[label])
        self.app.wait_for_text(WINDOW, "statictext", "", "Step %s of 100" % stepped["progress"], nth=1)
        return stepped

    def test_values_set_from_elsewhere_show_as_a_whole_repaint_shows_them(self):
        # The window takes no input for a change from outside, so it draws
        # only where the spinners and the progress text are; the rest must
        # stay as it was.
        window = X.find_window(WINDOW)
        arrows = spinner_arrow(self.spinner("count:"))
        away = self.app.wait_for_control(OTHER_WINDOW, "button", "Step")
        for n in range(3):
            with self.subTest(step=n):
                before = X.grab(window.rect)
                self.step_from_other_window()
                changed = X.wait_for_stable_screen(window.rect)
                self.assertNotEqual(changed, before)
                # The pointer over an arrow and away again: input, so the
                # window is drawn whole, twice, and must look as it did.
                X.wait_for_change(window.rect, lambda: X.move(arrows))
                redrawn = X.wait_for_change(window.rect, lambda: X.move(away))
                self.assertEqual(redrawn, changed)


TIMELINE_WINDOW = "GLUI Demo Timeline"
TIMELINE_ID = 12
END = 10.0
# The playhead's red and the selected tick's blue as 8-bit channels.
PLAYHEAD = (217, 26, 26)
SELECTED = (41, 92, 204)
TICK_REACH = 4  # a click this many pixels from a tick, or nearer, picks it
_PICK = re.compile(r"^timeline %d (?:tick=(\d+) time=(\S+)|time=(\S+)|wheel=(-?\d+))$" % TIMELINE_ID, re.M)


class TimelineTest(DemoCase):
    ready = (TIMELINE_WINDOW, "timeline", "Timeline")

    def setUp(self):
        super().setUp()
        self.track = self.app.control(*self.ready)

    def column(self, t, end=END):
        """The pixel column that shows time t: time 0 is a tick's reach (4 px) in
        from the track's left edge, the end as far in from its right edge."""
        first = self.track.x + TICK_REACH
        return first + round(t / end * (self.track.w - 1 - 2 * TICK_REACH)) if end else first

    def time_at(self, x):
        return (x - self.track.x - TICK_REACH) / (self.track.w - 1 - 2 * TICK_REACH) * END

    def point(self, x):
        return (x, self.track.y + self.track.h // 2)

    def picks(self, after):
        """What the callback was run for since output offset `after`, in order:
        ("time", t), ("tick", i, t) or ("wheel", steps)."""
        found = []
        for m in _PICK.finditer(self.app.stdout(), after):
            if m.group(1) is not None:
                found.append(("tick", int(m.group(1)), float(m.group(2))))
            elif m.group(3) is not None:
                found.append(("time", float(m.group(3))))
            else:
                found.append(("wheel", int(m.group(4))))
        return found

    def click_pick(self, x):
        """Clicks the track at column x and returns the one pick it made."""
        after = len(self.app.stdout())
        X.click(self.point(x))
        picks = self.app.poll(lambda: self.picks(after), message="a timeline pick")
        self.assertEqual(len(picks), 1, picks)
        return picks[0]

    def assert_pick(self, pick, expected):
        self.assertEqual(pick[:-1], expected[:-1])
        self.assertAlmostEqual(pick[-1], expected[-1], delta=0.001)

    def playhead_picture(self, expected_time, move_pointer=True):
        """The track's rows below the playhead's flag, once the map shows the
        playhead at expected_time; the pointer first moved off the window, so
        nothing is hovered, unless move_pointer is false."""
        self.app.wait_for_text(TIMELINE_WINDOW, "timeline", "Timeline",
                               lambda text: "playhead %.3f " % expected_time in text)
        t = self.track
        if move_pointer:
            X.move((t.x + t.w // 2, t.y + t.h + 60))
        return X.wait_for_stable_screen((t.x, t.y + 6, t.w, t.h - 8))

    def test_a_click_picks_a_tick_within_reach_else_the_time_under_the_pointer(self):
        right = self.track.x + self.track.w - 1
        between = self.column(2.5)
        cases = [("left end", self.track.x, ("time", 0.0)), ("right end", right, ("time", END)),
                 ("between ticks", between, ("time", self.time_at(between))),
                 ("3 px right of a tick", self.column(4.0) + 3, ("tick", 1, 4.0)),
                 ("4 px left of a tick", self.column(6.5) - 4, ("tick", 2, 6.5))]
        for where, x, expected in cases:
            with self.subTest(where):
                pick = self.click_pick(x)
                self.assert_pick(pick, expected)
                # The demo moves the playhead to what was picked; it is drawn
                # at that time's column, a picked tick selected under it.
                picture = self.playhead_picture(pick[-1])
                shown = self.column(pick[-1])
                self.assertEqual(picture.silhouette(PLAYHEAD).bbox[0::2], (shown - self.track.x, 1))
                if pick[0] == "tick":
                    self.assertEqual(picture.silhouette(SELECTED).bbox[0::2], (shown - self.track.x - 1, 3))

    def test_a_drag_from_the_track_reports_times_while_held_clamped_to_its_ends(self):
        t = self.track
        y = t.y + t.h // 2
        # Each move is a command of its own, so each gets a frame of its own
        # (the layer handles a run of moves that arrive together as one).
        # On a tick's column a drag still gives the time there; beyond either
        # end of the track (in the window's margin, and outside the window),
        # that end's time.
        xs = [self.column(3.0), self.column(4.0), t.x + t.w + 4, t.x - 4]
        if not harness.SANITIZED:
            # The pointer leaving a window with a button held makes libXi
            # (through freeglut) leak a small block that LeakSanitizer reports.
            xs += [t.x + t.w + 40, t.x - 40]
        moves = [(x, min(END, max(0.0, self.time_at(x)))) for x in xs + [self.column(7.5)]]
        after = len(self.app.stdout())
        X.xdotool("mousemove", self.column(2.0), y, "mousedown", 1)
        try:
            picks = self.app.poll(lambda: self.picks(after), message="the press's pick")
            self.assertEqual(len(picks), 1, picks)
            self.assert_pick(picks[0], ("time", self.time_at(self.column(2.0))))
            for x, expected in moves:
                with self.subTest(x=x):
                    after = len(self.app.stdout())
                    X.xdotool("mousemove", x, y)
                    picks = self.app.poll(lambda: self.picks(after), message="a pick for the move to %d" % x)
                    self.assertEqual(len(picks), 1, picks)
                    self.assert_pick(picks[0], ("time", expected))
        finally:
            X.xdotool("mouseup", 1)
        # A drag that starts off the track (on the button below it) picks
        # nothing; a click on the button afterwards is handled after it.
        button = self.app.control(TIMELINE_WINDOW, "button", "One keyframe")
        after = len(self.app.stdout())
        X.drag(button.centre, self.point(self.column(5.0)), steps=6)
        X.click(button)
        self.wait_for_line(r"^button 13 ", after)
        self.assertEqual(self.picks(after), [])

    def test_the_wheel_reports_steps_forward_for_up(self):
        after = len(self.app.stdout())
        centre = self.point(self.column(5.0))
        for button, total in ((4, 1), (4, 2), (5, 1)):  # 4 is up, 5 down
            X.click(centre, button=button)
            self.app.poll(lambda: sum(p[1] for p in self.picks(after)) == total, message="wheel steps %d" % total)
        picks = self.picks(after)
        self.assertEqual({p[0] for p in picks}, {"wheel"})
        self.assertEqual([p[1] for p in picks], [1, 1, -1])

    def test_a_playhead_moved_from_elsewhere_is_drawn_at_its_new_column_alone(self):
        # Moved from outside its window, the playhead is drawn again only on
        # the track: the line at the old time must be gone.
        step = self.app.wait_for_control(OTHER_WINDOW, "button", "Step")
        for n in range(3):
            with self.subTest(step=n):
                after = len(self.app.stdout())
                X.click(step)
                moved_to = float(self.wait_for_line(r"^stepped .* playhead=(\S+)$", after).group(1))
                picture = self.playhead_picture(moved_to, move_pointer=False)
                self.assertEqual(picture.silhouette(PLAYHEAD).bbox[0::2], (self.column(moved_to) - self.track.x, 1))

    def test_with_the_end_at_zero_the_whole_track_is_time_zero(self):
        X.click(self.app.control(TIMELINE_WINDOW, "button", "One keyframe"))
        self.app.wait_for_text(TIMELINE_WINDOW, "timeline", "Timeline",
                               "ticks 0.000 selected -1 playhead 0.000 end 0.000")
        t = self.track
        cases = (("right end", t.x + t.w - 1, ("time", 0.0)), ("middle", t.x + t.w // 2, ("time", 0.0)),
                 ("3 px right of the tick", self.column(0.0, end=0) + 3, ("tick", 0, 0.0)))
        for where, x, expected in cases:
            with self.subTest(where):
                self.assert_pick(self.click_pick(x), expected)


if __name__ == "__main__":
    unittest.main()
