"""Editing an animation without losing work, in the real program: the keys
that land on a keyframe select it, what is seen is what is rendered, loaded
keyframes are shown, unsaved keyframes are not thrown away unasked, Insert
and Delete Keyframe, and undo and redo of table and pose steps."""

import os
import time
import unittest

import harness
from controls import (JOINTS, KEYFRAMES, RENDER, joint_spinner_texts, press, set_checkbox, shown_float, spinner_arrow,
                      spinner_text, start_program, status, type_into_spinner, wait_for_status)
from frames import frame_name, rendered
from images import parse_ppm
from keyframe_text import Slot, translate_x_track, write_keyframe_file

X, setUpModule, tearDownModule = harness.module_server()

KNEE = 22  # the right knee's DOF
LOADED = "Status: Keyframes loaded successfully"
PLAYHEAD = (217, 26, 26)  # the timeline's playhead, 8 bits a channel
# Four keyframes: translate x 0, 1, 2, 3 at 0, 0.5, 1 and 2 s.
FOUR = translate_x_track([(0.0, 0.0), (0.5, 1.0), (1.0, 2.0), (2.0, 3.0)])


def summary(app):
    texts = [c.text for c in app.controls(KEYFRAMES, "statictext")]
    return texts[1] if len(texts) > 1 else None


def wait_for_summary(app, expected):
    app.poll(lambda: summary(app) == expected, message="the summary to read %r" % expected)


def saved_table(directory):
    """The saved keyframes.txt as [(id, time, translate x)]."""
    with open(os.path.join(directory, "keyframes.txt")) as f:
        numbers = f.read().split()
    return [(int(numbers[1 + 26 * k]), float(numbers[2 + 26 * k]), float(numbers[3 + 26 * k]))
            for k in range(int(numbers[0]) + 1)]


def load_file(app, slots):
    """Writes and loads `slots`, pressing again when unsaved keyframes ask for it."""
    write_keyframe_file(app.cwd, slots)
    press(X, app, KEYFRAMES, "Load Keyframes From File")
    wait_for_status(app, lambda text: text in (LOADED, "Status: Unsaved keyframes: press Load Keyframes From File "
                                                      "again to replace them"))
    if status(app) != LOADED:
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, LOADED)


def save(app):
    press(X, app, KEYFRAMES, "Save Keyframes To File")
    wait_for_status(app, "Status: Keyframes saved successfully")
    return saved_table(app.cwd)


class TrapsTest(unittest.TestCase):

    def test_keys_that_land_on_a_keyframe_select_it(self):
        app, view = start_program(self, X, keyframes=FOUR)
        type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", "3", shown="3")
        steps = [
            # keys, Keyframe ID shown, status
            (["End"], "3", "Status: Time 2.000 s (keyframe 3)"),
            (["Prior"], "2", "Status: Time 1.000 s (keyframe 2)"),
            (["Home"], "0", "Status: Time 0.000 s (keyframe 0)"),
            (["Right"] * 11, "0", "Status: Time 0.458 s"),   # between keyframes: kept
            (["Right"], "1", "Status: Time 0.500 s (keyframe 1)"),  # onto keyframe 1's exact time
            (["Next"], "2", "Status: Time 1.000 s (keyframe 2)"),
        ]
        for keys, shown_id, message in steps:
            with self.subTest(keys=keys[0], id=shown_id):
                X.key_over(view, *keys)
                wait_for_status(app, message)
                app.wait_for_text(KEYFRAMES, "spinner", "Keyframe ID:", shown_id)

        # The trap: a changed joint stored now goes into keyframe 2, and the
        # animation keeps its length.
        type_into_spinner(X, app, JOINTS, "head:", "20", shown="20.000")
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_status(app, "Status: Keyframe 2 updated successfully")
        wait_for_summary(app, "Keyframes 0-3, 2.00 s, unsaved")

        # Moving a stored keyframe's time is said.
        type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", "3", shown="3")
        type_into_spinner(X, app, KEYFRAMES, "Time:", "1.5", shown="1.500")
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_status(app, "Status: Keyframe 3 updated; its time moved from 2.000 s to 1.500 s")
        self.assertEqual([t for _, t, _ in save(app)], [0.0, 0.5, 1.0, 1.5])

    def test_the_view_shows_the_pose_a_render_writes_where_interpolation_overshoots(self):
        # The knee 0 -> 75 -> 75: the curve overshoots 75 between the last two.
        keys = [Slot(0, 0.0), Slot(1, 0.2, {KNEE: 75.0}), Slot(2, 2.0, {KNEE: 75.0})]
        app, view = start_program(self, X, keyframes=keys)
        set_checkbox(X, app, RENDER, "Show figure", True)
        press(X, app, KEYFRAMES, "Render Frames To File")
        wait_for_status(app, rendered(49))
        with open(os.path.join(app.cwd, frame_name(20)), "rb") as f:
            frame = parse_ppm(f.read())
        # Over the background: the part under the pointer would be highlighted.
        X.key_over((view.x + 5, view.y + 5), "Home", *(["Right"] * 20))
        wait_for_status(app, "Status: Time 0.833 s")
        self.assertEqual(joint_spinner_texts(app)[KNEE], "75.000")
        app.poll(lambda: X.grab(view.rect) == frame, message="the view to show frame020.ppm exactly")

    def test_unsaved_keyframes_are_replaced_or_quit_only_on_a_second_press(self):
        app, view = start_program(self, X, keyframes=FOUR)
        wait_for_summary(app, "Keyframes 0-3, 2.00 s")
        type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", "4", shown="4")
        type_into_spinner(X, app, KEYFRAMES, "Time:", "3", shown="3.000")
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_summary(app, "Keyframes 0-4, 3.00 s, unsaved")

        warn_load = "Status: Unsaved keyframes: press Load Keyframes From File again to replace them"
        warn_quit = "Status: Unsaved keyframes: press Quit again to quit without saving"
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, warn_load)
        # Something else in between: the next press warns again.
        press(X, app, KEYFRAMES, "Load Keyframe")
        wait_for_status(app, "Status: Keyframe 4 loaded successfully")
        press(X, app, KEYFRAMES, "Quit")
        wait_for_status(app, warn_quit)
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, warn_load)
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, LOADED)
        wait_for_summary(app, "Keyframes 0-3, 2.00 s")
        # The loaded keyframe 0 is what the controls show.
        self.assertEqual(spinner_text(app, KEYFRAMES, "Keyframe ID:"), "0")

        # Saving clears the mark: Quit then quits at once.
        type_into_spinner(X, app, JOINTS, "head:", "5", shown="5.000")
        press(X, app, KEYFRAMES, "Update Keyframe")
        wait_for_summary(app, "Keyframes 0-3, 2.00 s, unsaved")
        save(app)
        wait_for_summary(app, "Keyframes 0-3, 2.00 s")
        press(X, app, KEYFRAMES, "Quit")
        self.assertEqual(app.wait_exit(), 0)

        # And unsaved, the second press quits.
        app, view = start_program(self, X, keyframes=FOUR)
        press(X, app, KEYFRAMES, "Delete Keyframe")
        wait_for_summary(app, "Keyframes 0-2, 2.00 s, unsaved")
        press(X, app, KEYFRAMES, "Quit")
        wait_for_status(app, warn_quit)
        self.assertTrue(app.running())
        press(X, app, KEYFRAMES, "Quit")
        self.assertEqual(app.wait_exit(), 0)


class InsertDeleteTest(unittest.TestCase):

    def test_insert_and_delete_keep_the_table_in_time_order(self):
        app, view = start_program(self, X, keyframes=FOUR)
        table = [(0, 0.0, 0.0), (1, 0.5, 1.0), (2, 1.0, 2.0), (3, 2.0, 3.0)]
        cases = [
            # button, Time typed with translate x 4 (or None), Keyframe ID typed (or None), status, ID shown
            # after, saved table
            ("Insert Keyframe", "0.75", None, "Status: Keyframe 2 inserted at 0.750 s", "2",
             [(0, 0.0, 0.0), (1, 0.5, 1.0), (2, 0.75, 4.0), (3, 1.0, 2.0), (4, 2.0, 3.0)]),
            ("Insert Keyframe", "3", None, "Status: Keyframe 4 inserted at 3.000 s", "4", table + [(4, 3.0, 4.0)]),
            ("Insert Keyframe", "1", None,
             "Status: Keyframe not inserted: keyframe 2 is at 1.000 s: use Update Keyframe", "0", table),
            ("Delete Keyframe", None, "1", "Status: Keyframe 1 deleted; keyframes 0-2 remain", "1",
             [(0, 0.0, 0.0), (1, 1.0, 2.0), (2, 2.0, 3.0)]),
            ("Delete Keyframe", None, "0", "Status: Keyframe 0 deleted; keyframes 0-2 remain", "0",
             [(0, 0.5, 1.0), (1, 1.0, 2.0), (2, 2.0, 3.0)]),
            ("Delete Keyframe", None, "3", "Status: Keyframe 3 deleted; keyframes 0-2 remain", "3", table[:3]),
            ("Delete Keyframe", None, "7",
             "Status: Keyframe 7 not deleted: the animation ends at keyframe 3", "7", table),
        ]
        for button, time_typed, id_typed, message, id_after, want in cases:
            with self.subTest(button=button, time=time_typed, id=id_typed):
                load_file(app, FOUR)
                if time_typed is not None:
                    type_into_spinner(X, app, JOINTS, "translate x:", "4", shown="4.000")
                    type_into_spinner(X, app, KEYFRAMES, "Time:", time_typed, shown=shown_float(float(time_typed)))
                if id_typed is not None:
                    type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", id_typed, shown=id_typed)
                press(X, app, KEYFRAMES, button)
                wait_for_status(app, message)
                app.wait_for_text(KEYFRAMES, "spinner", "Keyframe ID:", id_after)
                self.assertEqual(save(app), want)

    def test_insert_and_delete_are_refused_while_playing_and_for_the_only_keyframe(self):
        app, view = start_program(self, X)
        press(X, app, KEYFRAMES, "Delete Keyframe")
        wait_for_status(app, "Status: Keyframe 0 not deleted: it is the only keyframe")
        load_file(app, FOUR)
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animating...")
        for button, message in [("Insert Keyframe", "Status: Stop the animation before inserting a keyframe"),
                                ("Delete Keyframe", "Status: Stop the animation before deleting a keyframe")]:
            with self.subTest(button=button):
                press(X, app, KEYFRAMES, button)
                wait_for_status(app, message)
        wait_for_summary(app, "Keyframes 0-3, 2.00 s")


class TimelineTest(unittest.TestCase):

    def test_the_timeline_moves_through_the_animation_as_the_keys_do(self):
        app, view = start_program(self, X, keyframes=FOUR)
        track = app.wait_for_control(KEYFRAMES, "timeline", "Timeline")
        x0, y0, w, h = track.x, track.y, track.w, track.h
        end = 2.0

        def column(t, offset=0):
            # Time 0 is a tick's reach (4 px) in from the left edge, the end
            # as far in from the right edge.
            return (x0 + 4 + round(t / end * (w - 9)) + offset, y0 + h // 2)

        steps = [
            # where, button (1 click, 4/5 wheel), status, Time shown, Keyframe ID shown
            (column(0.0), 1, "Status: Time 0.000 s (keyframe 0)", "0.000", "0"),
            (column(end), 1, "Status: Time 2.000 s (keyframe 3)", "2.000", "3"),
            (column(0.75), 1, "Status: Time 0.750 s", "0.750", "3"),    # between ticks: the nearest frame
            (column(0.5, 3), 1, "Status: Time 0.500 s (keyframe 1)", "0.500", "1"),  # within 4 px of a tick
            (column(1.5), 4, "Status: Time 0.542 s", "0.542", "1"),     # a notch up: a frame on
            (column(1.5), 5, "Status: Time 0.500 s (keyframe 1)", "0.500", "1"),
            (column(1.5), 5, "Status: Time 0.458 s", "0.458", "1"),
        ]
        for point, button, message, time_shown, id_shown in steps:
            with self.subTest(point=point, button=button):
                X.click(point, button)
                wait_for_status(app, message)
                app.wait_for_text(KEYFRAMES, "spinner", "Time:", time_shown)
                app.wait_for_text(KEYFRAMES, "spinner", "Keyframe ID:", id_shown)
        # The pose is the animation's at that time: translate x 1 at 0.5 s.
        X.click(column(0.5))
        app.wait_for_text(JOINTS, "spinner", "translate x:", "1.000")

        # A drag is one step, ending at the frame nearest the pointer.
        X.drag(column(0.25), column(1.5), steps=8)
        wait_for_status(app, "Status: Time 1.500 s")
        X.move(app.control(KEYFRAMES, "button", "Quit"))
        X.key("ctrl+z")
        wait_for_status(app, "Status: Undid time change on the timeline")
        app.wait_for_text(KEYFRAMES, "spinner", "Time:", "0.500")

    def test_a_click_just_outside_either_end_tick_goes_to_its_keyframe(self):
        app, view = start_program(self, X, keyframes=FOUR)
        track = app.wait_for_control(KEYFRAMES, "timeline", "Timeline")

        def tick_column(key, time_shown):
            """The column of the tick at time_shown, found where it is drawn:
            the playhead, moved there by `key`, stands on it."""
            X.key_over(view, key)
            app.wait_for_text(KEYFRAMES, "timeline", "Timeline", lambda text: "playhead %s " % time_shown in text)
            # Below its flag, with nothing hovered.
            X.move(app.control(KEYFRAMES, "button", "Quit"))
            rows = (track.x, track.y + 6, track.w, track.h - 8)
            line = X.wait_for_stable_screen(rows).silhouette(PLAYHEAD).bbox
            self.assertEqual(line[2], 1, "the playhead at %s s is one column wide" % time_shown)
            return track.x + line[0]

        first, last = tick_column("Home", "0.000"), tick_column("End", "2.000")
        on_first = ("Status: Time 0.000 s (keyframe 0)", "0.000", "0", "0.000")
        on_last = ("Status: Time 2.000 s (keyframe 3)", "2.000", "3", "3.000")
        # Each click lands on the other end from the one before, so that each
        # changes what is shown.
        cases = [
            # where, x, then status, Time, Keyframe ID, translate x shown
            ("2 px left of the first tick", first - 2, on_first),
            ("2 px right of the last tick", last + 2, on_last),
            ("3 px left of the first tick", first - 3, on_first),
            ("3 px right of the last tick", last + 3, on_last),
            ("4 px left of the first tick", first - 4, on_first),
            ("4 px right of the last tick", last + 4, on_last),
        ]
        for where, x, (message, time_shown, id_shown, translate_x) in cases:
            with self.subTest(where):
                X.click((x, track.y + track.h // 2))
                wait_for_status(app, message)
                app.wait_for_text(KEYFRAMES, "spinner", "Time:", time_shown)
                app.wait_for_text(KEYFRAMES, "spinner", "Keyframe ID:", id_shown)
                app.wait_for_text(JOINTS, "spinner", "translate x:", translate_x)


class UndoOverWindowsTest(unittest.TestCase):

    def test_undo_over_a_control_window_and_the_text_fields_own(self):
        app, view = start_program(self, X, keyframes=FOUR)
        type_into_spinner(X, app, JOINTS, "head:", "40", shown="40.000")
        # Over Joint Control with no field being edited: the program's undo.
        X.move(app.control(JOINTS, "spinner", "knee:"))
        X.key("ctrl+z")
        wait_for_status(app, "Status: Undid head change")
        app.wait_for_text(JOINTS, "spinner", "head:", "0.000")
        X.move(app.control(KEYFRAMES, "button", "Quit"))
        X.key("ctrl+y")
        wait_for_status(app, "Status: Redid head change")
        app.wait_for_text(JOINTS, "spinner", "head:", "40.000")
        # In a field being edited, Ctrl+Z is the field's: the last typed
        # character goes, and the program's steps stay.
        field = app.control(JOINTS, "spinner", "knee:")
        X.click(field)
        X.type_text("12")
        X.key("ctrl+z")
        X.key("Return")
        app.wait_for_text(JOINTS, "spinner", "knee:", "1.000")
        self.assertEqual(status(app), "Status: Redid head change")
        self.assertEqual(spinner_text(app, JOINTS, "head:"), "40.000")


    def test_each_press_of_an_arrow_is_a_step_and_a_hold_is_one(self):
        app, view = start_program(self, X)
        up = spinner_arrow(app.wait_for_control(JOINTS, "spinner", "knee:"))
        quit_button = app.wait_for_control(KEYFRAMES, "button", "Quit")

        def knee(expected):
            return app.wait_for_text(JOINTS, "spinner", "knee:", expected).text

        # Two clicks a third of a second apart, as a person clicks twice.
        X.click(up)
        first = knee(lambda text: text != "0.000")
        time.sleep(0.3)
        X.click(up)
        knee(lambda text: text != first)
        for shown in (first, "0.000"):
            X.key_over(quit_button, "ctrl+z")
            wait_for_status(app, "Status: Undid right knee change")
            knee(shown)

        # A hold repeats for longer than the clicks were apart: one step.
        X.xdotool("mousemove", *up, "mousedown", 1)
        try:
            knee(lambda text: float(text) >= 5 * float(first))
        finally:
            X.xdotool("mouseup", 1)
        X.key_over(quit_button, "ctrl+z")
        knee("0.000")

    def test_undo_and_redo_across_table_pose_and_time_steps(self):
        app, view = start_program(self, X, keyframes=FOUR)
        # A table step, a pose step, then a step of time.
        press(X, app, KEYFRAMES, "Delete Keyframe")   # keyframe 0
        wait_for_status(app, "Status: Keyframe 0 deleted; keyframes 0-2 remain")
        type_into_spinner(X, app, JOINTS, "head:", "33", shown="33.000")
        X.key_over(view, "End")
        wait_for_status(app, "Status: Time 2.000 s (keyframe 2)")
        app.wait_for_text(JOINTS, "spinner", "head:", "0.000")

        # Undo brings back the edited pose the time step replaced, then the
        # pose before the edit, then the deleted keyframe.
        undos = [
            ("Status: Undid time change to 2.000 s", "33.000", "0.000", "Keyframes 0-2, 2.00 s, unsaved"),
            ("Status: Undid head change", "0.000", "0.000", "Keyframes 0-2, 2.00 s, unsaved"),
            ("Status: Undid Delete Keyframe 0", "0.000", "0.000", "Keyframes 0-3, 2.00 s"),
            # The load was a step too: the table goes back to the start's,
            # which the file does not hold.
            ("Status: Undid Load Keyframes From File", "0.000", "0.000", "Keyframe 0, 0.00 s, unsaved"),
            ("Status: Nothing to undo", "0.000", "0.000", "Keyframe 0, 0.00 s, unsaved"),
        ]
        for message, head, time_shown, table in undos:
            with self.subTest(undo=message):
                X.key_over(view, "ctrl+z")
                wait_for_status(app, message)
                app.wait_for_text(JOINTS, "spinner", "head:", head)
                app.wait_for_text(KEYFRAMES, "spinner", "Time:", time_shown)
                wait_for_summary(app, table)

        for keys, message, head in [("ctrl+y", "Status: Redid Load Keyframes From File", "0.000"),
                                    ("ctrl+y", "Status: Redid Delete Keyframe 0", "0.000"),
                                    ("ctrl+shift+z", "Status: Redid head change", "33.000")]:
            with self.subTest(redo=keys):
                X.key_over(view, keys)
                wait_for_status(app, message)
                app.wait_for_text(JOINTS, "spinner", "head:", head)

        # A new step drops what could have been redone.
        press(X, app, KEYFRAMES, "Load Keyframe")
        X.key_over(view, "ctrl+y")
        wait_for_status(app, "Status: Nothing to redo")

        # Ctrl+Z while playing stops playback and undoes the whole run.
        X.key_over(view, "Home")
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        app.wait_for_text(KEYFRAMES, "spinner", "Time:", lambda text: float(text) > 0.2)
        X.key_over(view, "ctrl+z")
        wait_for_status(app, "Status: Undid playback")
        app.wait_for_text(KEYFRAMES, "spinner", "Time:", "0.000")


if __name__ == "__main__":
    unittest.main(verbosity=2)
