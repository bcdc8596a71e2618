"""Onion skin in the real program: the "Onion skin" checkbox, ghosts of the
keyframes before and after the current time in their two tints and behind
the figure, the exact picture again once it is off, and frame files that
never show ghosts."""

import os
import unittest

import harness
import scene
from controls import (JOINTS, KEYFRAMES, RENDER, choose_radio, press, set_checkbox, start_program, type_into_spinner,
                      wait_for_status)
from frames import frame_name, rendered
from keyframe_text import Slot

X, setUpModule, tearDownModule = harness.module_server()

ONION = "Onion skin"
STYLES = ("Wireframe", "Solid", "Solid w/ outlines")
# Four keyframes a quarter second apart, walking along x with an arm raised;
# the figure itself stands at x = 0, between the ghosts' places.
KEYFRAMES_AT = [Slot(k, 0.25 * k, {0: x, 7: 40.0}) for k, x in enumerate((-2.4, -1.2, 1.2, 2.4))]
TINT_MARGIN = 25  # how much more red than green a pixel of the ghost before shows, and the reverse after


def view_picture(app, view, accept=lambda picture: True, message="the view's picture"):
    def probe():
        picture = X.grab(view.rect)
        return picture if accept(picture) else None

    return harness.poll_steady(probe, message=message, describe=app.describe)


def ghost_pixels(off, on):
    """Where `on` differs from `off`: how many pixels are tinted like the
    ghost before (red) and like the ghost after (green), and how many of
    the pixels `off` does not show as background changed at all."""
    before = after = covered = 0
    for i in range(0, len(off.data), 3):
        was, now = off.data[i:i + 3], on.data[i:i + 3]
        if was == now:
            continue
        if max(abs(p - q) for p, q in zip(was, harness.BACKGROUND)) > 8:
            covered += 1
        if now[0] - now[1] > TINT_MARGIN:
            before += 1
        elif now[1] - now[0] > TINT_MARGIN:
            after += 1
    return before, after, covered


def set_time(app, text):
    type_into_spinner(X, app, KEYFRAMES, "Time:", text, shown="%.3f" % float(text))


class OnionSkinTest(unittest.TestCase):
    def test_ghosts_of_the_neighbouring_keyframes_behind_the_figure_in_the_view_only(self):
        app, view = start_program(self, X, keyframes=KEYFRAMES_AT)
        self.assertEqual(app.wait_for_control(RENDER, "checkbox", ONION).text, "0")
        type_into_spinner(X, app, JOINTS, "translate x:", "0", shown="0.000")
        # With the cube, onion skin shows nothing.
        cube, _ = scene.wait_for_cube(X, app, view)
        set_checkbox(X, app, RENDER, ONION, True)
        view_picture(app, view, lambda picture: picture == cube.crop(*view.rect), "the cube's picture")
        set_checkbox(X, app, RENDER, ONION, False)
        set_checkbox(X, app, RENDER, "Show figure", True)

        # Between keyframes 1 and 2, in every style: both ghosts, and the
        # figure drawn over them; off, the picture is as it was.
        set_time(app, "0.375")
        for style in STYLES:
            with self.subTest(style=style):
                choose_radio(X, app, RENDER, style)
                off = view_picture(app, view)
                set_checkbox(X, app, RENDER, ONION, True)
                on = view_picture(app, view, lambda picture: picture != off, "the ghosts")
                before, after, covered = ghost_pixels(off, on)
                self.assertGreater(before, 100, "no ghost of keyframe 1 in its tint")
                self.assertGreater(after, 100, "no ghost of keyframe 2 in its tint")
                self.assertEqual(covered, 0, "a ghost shows over the figure")
                set_checkbox(X, app, RENDER, ONION, False)
                view_picture(app, view, lambda picture: picture == off, "the picture without ghosts")

        # On a keyframe its neighbours; at the ends only one of them.
        for time, has_before, has_after in [("0", False, True), ("0.5", True, True), ("0.75", True, False)]:
            with self.subTest(time=time):
                set_checkbox(X, app, RENDER, ONION, False)
                set_time(app, time)
                off = view_picture(app, view)
                set_checkbox(X, app, RENDER, ONION, True)
                on = view_picture(app, view, lambda picture: picture != off, "the ghosts")
                before, after, _ = ghost_pixels(off, on)
                self.assertEqual((before > 100, after > 100), (has_before, has_after), (before, after))

    def test_frames_are_the_same_bytes_with_onion_skin_on_and_off(self):
        app, view = start_program(self, X, keyframes=KEYFRAMES_AT)
        set_checkbox(X, app, RENDER, "Show figure", True)
        choose_radio(X, app, RENDER, "Solid w/ outlines")
        frames = {}
        for onion in (True, False):
            set_checkbox(X, app, RENDER, ONION, onion)
            press(X, app, KEYFRAMES, "Render Frames To File")
            wait_for_status(app, lambda text: text.startswith(rendered(19)))
            frames[onion] = []
            for k in range(19):
                with open(os.path.join(app.cwd, frame_name(k)), "rb") as f:
                    frames[onion].append(f.read())
            # The next render's status line must be told from this one's.
            press(X, app, JOINTS, "Copy Pose")
            wait_for_status(app, "Status: Pose copied")
        for k in range(19):
            with self.subTest(frame=k):
                self.assertTrue(frames[True][k] == frames[False][k], "%s differs with onion skin on" % frame_name(k))
        self.assertNotEqual(frames[False][0], frames[False][18])


if __name__ == "__main__":
    unittest.main(verbosity=2)
