"""Editing an animator can trust, in the real program: after playback the
controls show what Update Keyframe stores; the view's transport keys; typed
values committed by a click anywhere, replacing the old text, and refused
when they are no number; control windows kept on small screens."""

import os
import time
import unittest

import harness
from controls import (CONTROL_WINDOWS, JOINTS, KEYFRAMES, joint_spinner_texts, press, shown_float, spinner_text,
                      start_program, type_into_spinner, wait_for_status)
from keyframe_text import ROOT_TRANSLATE_X, Slot, translate_x_track, write_keyframe_file

X, setUpModule, tearDownModule = harness.module_server()

KNEE = 22  # the right knee's DOF


def summary(app):
    """The Keyframe Control window's summary line: its second static text."""
    texts = [c.text for c in app.controls(KEYFRAMES, "statictext")]
    return texts[1] if len(texts) > 1 else None


def saved_slots(directory):
    """The keyframes of the saved keyframes.txt: [(time, [24 values])]."""
    with open(os.path.join(directory, "keyframes.txt")) as f:
        numbers = f.read().split()
    slots = []
    for k in range(int(numbers[0]) + 1):
        block = numbers[1 + 26 * k:1 + 26 * (k + 1)]
        slots.append((float(block[1]), [float(v) for v in block[2:]]))
    return slots


class StoredIsShownTest(unittest.TestCase):
    def test_update_after_playback_stores_what_the_spinners_show(self):
        # Translate x -2 -> 2 and the right knee 0 -> 60 over 2 s.
        track = [Slot(0, 0.0, {ROOT_TRANSLATE_X: -2.0}), Slot(1, 2.0, {ROOT_TRANSLATE_X: 2.0, KNEE: 60.0})]
        app, _ = start_program(self, X, keyframes=track)
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animating...")
        app.wait_for_text(KEYFRAMES, "spinner", "Time:", lambda text: 0.5 < float(text) < 1.5)

        # Update is refused while playing, and stores nothing.
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_status(app, "Status: Stop the animation before updating a keyframe")

        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animation stopped")
        # The joint spinners come to show the pose playback stopped at.
        app.wait_for_text(JOINTS, "spinner", "translate x:", lambda text: text != "-2.000")
        shown = joint_spinner_texts(app)
        time_shown = spinner_text(app, KEYFRAMES, "Time:")
        self.assertNotEqual(shown[KNEE], "0.000")

        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_status(app, "Status: Keyframe 0 updated; its time moved from 0.000 s to %s s" % time_shown)
        press(X, app, KEYFRAMES, "Save Keyframes To File")
        wait_for_status(app, "Status: Keyframes saved successfully")
        stored_time, stored = saved_slots(app.cwd)[0]
        self.assertEqual(shown_float(stored_time), time_shown)
        self.assertEqual({dof: shown_float(v) for dof, v in enumerate(stored)}, shown)

    def test_summary_line_follows_the_animation(self):
        app, _ = start_program(self, X)
        self.assertEqual(summary(app), "Keyframe 0, 0.00 s")
        write_keyframe_file(app.cwd, translate_x_track([(0.0, 0.0), (1.5, 1.0), (3.0, 0.0)]))
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, "Status: Keyframes loaded successfully")
        app.poll(lambda: summary(app) == "Keyframes 0-2, 3.00 s", message="the loaded animation's summary")
        type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", "4", shown="4")
        type_into_spinner(X, app, KEYFRAMES, "Time:", "4.25", shown="4.250")
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_status(app, "Status: Keyframe 4 updated; keyframe 3 in between holds no pose of yours")
        app.poll(lambda: summary(app) == "Keyframes 0-4, 4.25 s, unsaved", message="the extended animation's summary")


class TransportKeysTest(unittest.TestCase):
    def test_keys_in_the_view_move_through_the_animation(self):
        # Keyframes at 0, 0.5 and 1 s; translate x 0, 2, -1.
        app, view = start_program(self, X, keyframes=translate_x_track([(0.0, 0.0), (0.5, 2.0), (1.0, -1.0)]))
        X.click(view.centre)  # the keys go to the window under the pointer
        steps = [
            # key, Time shown, translate x shown (None: not checked), status
            ("Right", "0.042", None, "Status: Time 0.042 s"),
            ("Right", "0.083", None, "Status: Time 0.083 s"),
            ("Left", "0.042", None, "Status: Time 0.042 s"),
            ("End", "1.000", "-1.000", "Status: Time 1.000 s (keyframe 2)"),
            ("Right", "1.000", "-1.000", "Status: Time 1.000 s (keyframe 2)"),
            ("Prior", "0.500", "2.000", "Status: Time 0.500 s (keyframe 1)"),
            ("Prior", "0.000", "0.000", "Status: Time 0.000 s (keyframe 0)"),
            ("Next", "0.500", "2.000", "Status: Time 0.500 s (keyframe 1)"),
            ("Home", "0.000", "0.000", "Status: Time 0.000 s (keyframe 0)"),
            ("Left", "0.000", "0.000", "Status: Time 0.000 s (keyframe 0)"),
        ]
        for key, time_shown, x_shown, message in steps:
            with self.subTest(key=key, time=time_shown):
                X.key(key)
                wait_for_status(app, message)
                app.wait_for_text(KEYFRAMES, "spinner", "Time:", time_shown)
                if x_shown is not None:
                    app.wait_for_text(JOINTS, "spinner", "translate x:", x_shown)

        # Space plays and stops as the button does; a step key stops playback too.
        X.key("space")
        wait_for_status(app, "Status: Animating...")
        X.key("space")
        wait_for_status(app, "Status: Animation stopped")
        X.key("space")
        wait_for_status(app, "Status: Animating...")
        X.key("Home")
        wait_for_status(app, "Status: Time 0.000 s (keyframe 0)")
        app.wait_for_text(KEYFRAMES, "spinner", "Time:", "0.000")
        time.sleep(0.3)
        self.assertEqual(spinner_text(app, KEYFRAMES, "Time:"), "0.000", "playback went on after Home")


class SpinnerTextTest(unittest.TestCase):
    def test_typed_text_commits_on_any_click_replaces_the_old_and_must_be_a_number(self):
        app, view = start_program(self, X)
        field = app.control(JOINTS, "spinner", "head:")
        X.click(field)
        X.type_text("44")
        X.click(view.centre)  # a click in the view commits, as one elsewhere would
        app.wait_for_text(JOINTS, "spinner", "head:", "44.000")

        # A click into a field not being edited selects its text: typing replaces it.
        X.click(field)
        X.type_text("12")
        X.key("Return")
        app.wait_for_text(JOINTS, "spinner", "head:", "12.000")

        for window, label, typed, kept, name in [(JOINTS, "head:", "12,5", "12.000", "head"),
                                                 (KEYFRAMES, "Keyframe ID:", "abc", "0", "Keyframe ID")]:
            with self.subTest(typed=typed):
                X.click(app.control(window, "spinner", label))
                X.type_text(typed)
                X.key("Return")
                wait_for_status(app, 'Status: "%s" is not a number; %s stays %s' % (typed, name, kept))
                self.assertEqual(spinner_text(app, window, label), kept)


class SmallScreenTest(unittest.TestCase):
    """The control windows keep their places where those fit on the screen,
    else move left and up just enough, over the view if need be."""

    def check(self, screen, args, kept, raised=None):
        width, height = (int(v) for v in screen.split("x")[:2])
        with harness.XServer(screen) as x:
            app, view = start_program(self, x, args)
            # Control windows take their size from their layout after they
            # appear, so read the geometry once it holds still.
            def geometry():
                now = [x.find_window(title) for title in CONTROL_WINDOWS]
                return None if None in now else now

            windows = harness.poll_steady(geometry, message="the control windows' geometry", describe=app.describe)
            for w in windows:
                with self.subTest(window=w.title):
                    self.assertTrue(0 <= w.x and 0 <= w.y and w.x + w.width <= width and w.y + w.height <= height,
                                    "%s at %r is not wholly on a %s screen" % (w.title, w.rect, screen))
                    if w.title in kept:
                        self.assertEqual((w.x, w.y), kept[w.title])
                    if w.title in (raised or {}):
                        # Too tall for its place: its own x, and up just far
                        # enough that its bottom edge is the screen's.
                        self.assertEqual((w.x, w.y), (raised[w.title], height - w.height))
            # The left leg's spinners, the farthest from the view's corner, work.
            type_into_spinner(x, app, JOINTS, "knee:", "30", 1, shown="30.000")
            type_into_spinner(x, app, KEYFRAMES, "Time:", "1.5", shown="1.500")
            app.stop()

    def test_1024x768_with_the_default_view(self):
        # Joint Control, beside a 640-pixel view, would reach past 1024, and
        # Render Control, below it, past 768.
        self.check("1024x768x24", (), kept={KEYFRAMES: (0, 480 + 64)}, raised={"Render Control": 534})

    def test_1280x800_with_a_1280x720_view(self):
        # Beside and below the view there is no room for any control window.
        self.check("1280x800x24", ("1280", "720"), kept={})


if __name__ == "__main__":
    unittest.main(verbosity=2)
