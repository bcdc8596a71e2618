"""The control layer in a real window: glui_demo under its own Xvfb, driven
with real input events, controls found through the control map.

glui_demo's control window "GLUI Demo" has a "clamped:" float spinner
(0 .. 75, clamp), a "wrapped:" float spinner (-180 .. 180, wrap), a "count:"
integer spinner (0 .. 31), a radio group "First" / "Second" / "Third",
buttons, and last a "Ticked" checkbox; a second control window, "GLUI Demo Other", has a "Print" button.
The demo prints "main window <id>" at start, "button <id> window=<current
window>" when a button's callback runs, and the bound variables on request.
"""

import os
import re
import time
import unittest

import harness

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


def arrow(spinner, up=True):
    """A point on a spinner's up or down arrow: the arrows stand right of its
    number field, as tall as the field."""
    return (spinner.x + spinner.w + spinner.h // 3, spinner.y + (spinner.h // 4 if up else 3 * spinner.h // 4))


class DemoTest(unittest.TestCase):
    def setUp(self):
        self.app = X.launch(executable=demo_path())
        self.addCleanup(self.app.stop)
        self.app.wait_for_window(WINDOW)
        self.app.wait_for_control(WINDOW, "button", "Print values")

    def spinner(self, label):
        return self.app.control(WINDOW, "spinner", label)

    def wait_for_line(self, pattern, after=0):
        """The first line of standard output from offset `after` on that matches."""
        regex = re.compile(pattern, re.M)

        def probe():
            return regex.search(self.app.stdout(), after)

        return self.app.poll(probe, message="output matching %r" % pattern)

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
        X.click(arrow(self.spinner("count:")))
        self.app.wait_for_text(WINDOW, "spinner", "count:", "1")
        X.click(arrow(self.spinner("clamped:")))
        up = self.app.wait_for_text(WINDOW, "spinner", "clamped:", lambda text: float(text) > 0).text
        X.click(arrow(self.spinner("clamped:"), up=False))
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "0.000")
        X.click(arrow(self.spinner("wrapped:"), up=False))
        self.app.wait_for_text(WINDOW, "spinner", "wrapped:", lambda text: float(text) < 0)
        # Up and Down step while the field has the focus.
        X.click(self.spinner("clamped:"))
        X.key("Up", "Up")
        self.app.wait_for_text(WINDOW, "spinner", "clamped:", "%.3f" % (2 * float(up)))
        self.assertEqual(self.values()["count"], "1")

    def test_dragging_on_the_arrows_scrubs(self):
        field = self.spinner("wrapped:")
        start = arrow(field, up=False)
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
        start = arrow(self.spinner("count:"))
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


if __name__ == "__main__":
    unittest.main()
