"""quillo-render against the GUI: for the same keyframe file, size, figure
setting and style, its frame files are byte for byte the ones Render Frames
To File writes in the real program's view, the cube and the figure in each
style alike."""

import os
import subprocess
import sys
import unittest

import harness
from controls import (KEYFRAMES, RENDER, choose_radio, load_keyframes, press, set_checkbox, start_program,
                      wait_for_status)
from frames import frame_files, rendered

sys.path.insert(0, os.path.join(harness.REPO, "tests", "render"))
import render_cli  # noqa: E402

X, setUpModule, tearDownModule = harness.module_server()

# An odd size, so that rows of no multiple of four bytes are in play.
WIDTH, HEIGHT = 641, 481
STYLES = [("Wireframe", "wireframe"), ("Solid", "solid"), ("Solid w/ outlines", "outlines")]


class HeadlessMatchesGuiTest(unittest.TestCase):

    def render_in_gui(self, app):
        for name in frame_files(app.cwd):
            os.remove(os.path.join(app.cwd, name))
        press(X, app, KEYFRAMES, "Render Frames To File")
        wait_for_status(app, rendered(render_cli.WALK_FRAMES), timeout=60)

    def assert_same_frames(self, app, args, what):
        ws = render_cli.Workspace()
        self.addCleanup(ws.close)
        done = ws.run(["-q", "-s", "%dx%d" % (WIDTH, HEIGHT)] + args)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        names = [render_cli.frame_name(k) for k in range(render_cli.WALK_FRAMES)]
        self.assertEqual(frame_files(ws.dir), names)
        different = [n for n in names if render_cli.read(ws.path(n)) != render_cli.read(os.path.join(app.cwd, n))]
        self.assertEqual(different, [], "%s: quillo-render's frames differ from the GUI's" % what)

    def test_same_bytes_as_render_frames_to_file(self):
        app, view = start_program(self, X, (str(WIDTH), str(HEIGHT)))
        self.assertEqual((view.width, view.height), (WIDTH, HEIGHT))
        load_keyframes(X, app, render_cli.WALK)

        self.render_in_gui(app)
        self.assert_same_frames(app, [], "the cube")

        set_checkbox(X, app, RENDER, "Show figure", True)
        for label, style in STYLES:
            with self.subTest(style=label):
                choose_radio(X, app, RENDER, label)
                self.render_in_gui(app)
                self.assert_same_frames(app, ["--figure", "--style", style], "the figure in " + label)


if __name__ == "__main__":
    unittest.main()
