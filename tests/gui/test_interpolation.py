"""Shaping the motion in the real program: a mode chosen in "Interpolation"
with the mouse shows in the frames a render writes and in the saved file,
and Ctrl+Z takes it back; "Loop" says when the cycle jumps; and the view a
file is saved with goes with it, so that quillo-render renders an orbited
view's file byte for byte as the GUI renders it, and a load brings the view
back."""

import os
import shutil
import sys
import unittest

import harness
from controls import (KEYFRAMES, RENDER, choose_radio, press, set_checkbox, start_program, wait_for_status)
from frames import frame_name, rendered
from images import parse_ppm
from keyframe_text import ROOT_TRANSLATE_X, Slot

sys.path.insert(0, os.path.join(harness.REPO, "tests", "render"))
import render_cli  # noqa: E402

X, setUpModule, tearDownModule = harness.module_server()

SIZE = ("161", "121")
# The cube from x = -2 at 0 s to x = 2 at 1 s: 25 frames, each another.
SWEEP = [Slot(0, 0.0, {ROOT_TRANSLATE_X: -2.0}), Slot(1, 1.0, {ROOT_TRANSLATE_X: 2.0})]
FRAMES = 25


def summary(app):
    texts = [c.text for c in app.controls(KEYFRAMES, "statictext")]
    return texts[1] if len(texts) > 1 else None


def wait_for_summary(app, expected):
    app.poll(lambda: summary(app) == expected, message="the summary to read %r" % expected)


def render_in_gui(app, frames):
    """Render Frames To File; the frame files' bytes, by name."""
    press(X, app, KEYFRAMES, "Render Frames To File")
    wait_for_status(app, rendered(frames), timeout=60)
    return {frame_name(k): read(os.path.join(app.cwd, frame_name(k))) for k in range(frames)}


def read(path):
    with open(path, "rb") as f:
        return f.read()


def radio_shown(app, label):
    return app.control(KEYFRAMES, "radiobutton", label).text == "1"


class InterpolationTest(unittest.TestCase):
    def test_a_mode_chosen_with_the_mouse_shows_in_the_frames_and_undo_takes_it_back(self):
        app, view = start_program(self, X, SIZE, keyframes=SWEEP)
        app.wait_for_text(KEYFRAMES, "radiobutton", "Smooth", "1")
        smooth = render_in_gui(app, FRAMES)
        self.assertEqual(len(set(smooth.values())), FRAMES, "the sweep's frames are not all different")

        # Keyframe 0 is the one Keyframe ID shows: Constant holds its pose
        # until keyframe 1's time.
        choose_radio(X, app, KEYFRAMES, "Constant")
        wait_for_status(app, "Status: Keyframe 0 to 1: Constant")
        wait_for_summary(app, "Keyframes 0-1, 1.00 s, unsaved")
        held = render_in_gui(app, FRAMES)
        first = held[frame_name(0)]
        self.assertEqual(first, smooth[frame_name(0)])
        self.assertEqual([n for n in sorted(held) if held[n] != first], [frame_name(FRAMES - 1)])
        self.assertEqual(held[frame_name(FRAMES - 1)], smooth[frame_name(FRAMES - 1)])

        press(X, app, KEYFRAMES, "Save Keyframes To File")
        wait_for_status(app, "Status: Keyframes saved successfully")
        wait_for_summary(app, "Keyframes 0-1, 1.00 s")
        with open(os.path.join(app.cwd, "keyframes.txt")) as f:
            self.assertTrue(f.read().endswith("\n\ninterpolation\nloop 0\nconstant\nsmooth\n"))

        X.key_over(view, "ctrl+z")
        wait_for_status(app, "Status: Undid Interpolation of keyframe 0")
        app.wait_for_text(KEYFRAMES, "radiobutton", "Smooth", "1")
        self.assertFalse(radio_shown(app, "Constant"))
        wait_for_summary(app, "Keyframes 0-1, 1.00 s, unsaved")
        self.assertEqual(render_in_gui(app, FRAMES), smooth)

        # Loop: keyframe 1 is not keyframe 0's pose, so the cycle jumps.
        set_checkbox(X, app, KEYFRAMES, "Loop", True)
        wait_for_status(app, "Status: Loop on; the last keyframe does not repeat the first pose, so the loop jumps "
                             "where it restarts")
        X.key_over(view, "ctrl+z")
        wait_for_status(app, "Status: Undid Loop on")
        app.wait_for_text(KEYFRAMES, "checkbox", "Loop", "0")


class ViewInTheFileTest(unittest.TestCase):
    def test_an_orbited_view_renders_in_quillo_render_as_in_the_gui_and_comes_back_with_a_load(self):
        app, view = start_program(self, X, SIZE, keyframes=render_cli.WALK)
        set_checkbox(X, app, RENDER, "Show figure", True)
        choose_radio(X, app, RENDER, "Solid")
        cx, cy = view.centre
        X.drag((cx, cy), (cx + 37, cy + 23), steps=5, button=1)
        X.drag((cx, cy), (cx - 11, cy + 7), steps=5, button=2)
        press(X, app, KEYFRAMES, "Save Keyframes To File")
        wait_for_status(app, "Status: Keyframes saved successfully")
        saved = os.path.join(app.cwd, "keyframes.txt")
        with open(saved) as f:
            trailer = f.read().split("\ninterpolation\n")[1].splitlines()
        self.assertEqual(trailer[:5], ["loop 0", "smooth", "smooth", "smooth", "style solid"])
        self.assertEqual(trailer[5:6], ["figure 1"])
        self.assertTrue(trailer[6].startswith("camera ") and len(trailer) == 7, trailer)
        gui = render_in_gui(app, render_cli.WALK_FRAMES)

        ws = render_cli.Workspace(keyframes=None)
        self.addCleanup(ws.close)
        shutil.copy(saved, ws.path("keyframes.txt"))
        done = ws.run(["-q", "-s", "x".join(SIZE)])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        different = [n for n in sorted(gui) if read(ws.path(n)) != gui[n]]
        self.assertEqual(different, [], "quillo-render's frames of the file differ from the GUI's")
        # The orbit shows: the start view renders other frames.
        plain = ws.run(["-q", "-s", "x".join(SIZE), "-f", "0", "-o", "start", "--camera", "0,0,-7.5,0,0"])
        self.assertEqual(plain.returncode, 0)
        self.assertNotEqual(read(ws.path("start", frame_name(0))), gui[frame_name(0)])

        # The program started again shows the saved view once it loads the file.
        app.stop()
        again, again_view = start_program(self, X, SIZE, app=X.launch(SIZE, cwd=app.cwd))
        again.wait_for_text(RENDER, "checkbox", "Show figure", "0")
        press(X, again, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(again, "Status: Keyframes loaded successfully")
        again.wait_for_text(RENDER, "checkbox", "Show figure", "1")
        again.wait_for_text(RENDER, "radiobutton", "Solid", "1")
        first = parse_ppm(gui[frame_name(0)])
        again.poll(lambda: X.grab(again_view.rect) == first, message="the view to show the saved view's frame 0")


if __name__ == "__main__":
    unittest.main(verbosity=2)
