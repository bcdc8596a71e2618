"""Export glTF and Export BVH in Render Control: the whole animation's motion
written to animation.glb and animation.bvh in the working directory, byte for
byte what quillo-render --gltf and --bvh write for the same keyframes, the
status line saying how many frames; a file that cannot be written is
reported with the reason, and nothing is left of it."""

import os
import sys
import unittest

import harness
from controls import RENDER, load_keyframes, press, start_program, wait_for_status
from keyframe_text import ROOT_TRANSLATE_X, Slot

sys.path.insert(0, os.path.join(harness.REPO, "tests", "render"))
import render_cli  # noqa: E402

X, setUpModule, tearDownModule = harness.module_server()

EXPORTS = [("Export glTF", "animation.glb", "--gltf"), ("Export BVH", "animation.bvh", "--bvh")]


class MotionExportTest(unittest.TestCase):

    def quillo_render_file(self, option, name):
        ws = render_cli.Workspace()
        self.addCleanup(ws.close)
        done = ws.run(["-q", option, name])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        return render_cli.read(ws.path(name))

    def test_buttons_write_what_quillo_render_writes(self):
        app, _ = start_program(self, X, keyframes=render_cli.WALK)
        for button, name, option in EXPORTS:
            with self.subTest(button):
                # An older file of that name is replaced whole.
                with open(os.path.join(app.cwd, name), "w") as f:
                    f.write("an older export\n" * 1000)
                press(X, app, RENDER, button)
                wait_for_status(app, "Status: Exported %d frames to %s" % (render_cli.WALK_FRAMES, name))
                self.assertEqual(render_cli.read(os.path.join(app.cwd, name)), self.quillo_render_file(option, name))
        self.assertEqual(sorted(os.listdir(app.cwd)), sorted(["keyframes.txt"] + [name for _, name, _ in EXPORTS]))

    def test_a_file_that_cannot_be_written_is_reported_and_nothing_is_left(self):
        app, _ = start_program(self, X, keyframes=render_cli.WALK)
        for button, name, _ in EXPORTS:
            with self.subTest(button):
                os.mkdir(os.path.join(app.cwd, name))
                press(X, app, RENDER, button)
                wait_for_status(app, "Status: Export failed: cannot write %s: Is a directory" % name)
                self.assertEqual(os.listdir(os.path.join(app.cwd, name)), [])
        self.assertEqual(sorted(os.listdir(app.cwd)), sorted(["keyframes.txt"] + [name for _, name, _ in EXPORTS]))

    def test_more_than_a_day_of_frames_is_refused_as_a_render_is(self):
        app, _ = start_program(self, X)
        for (button, _, _), (seconds, shown) in zip(EXPORTS, [(86400.0, "86400"), (3.4e38, "3.4e+38")]):
            with self.subTest(button):
                load_keyframes(X, app, [Slot(0, 0.0), Slot(1, seconds, {ROOT_TRANSLATE_X: 1.0})])
                press(X, app, RENDER, button)
                wait_for_status(app, "Status: Export refused: more than 2073600 frames (24 hours at 24 a second); "
                                "the last keyframe is at %s s" % shown)
                self.assertEqual(sorted(os.listdir(app.cwd)), ["keyframes.txt"])

    def test_one_keyframe_is_one_frame(self):
        app, _ = start_program(self, X)
        press(X, app, RENDER, "Export BVH")
        wait_for_status(app, "Status: Exported 1 frame to animation.bvh")
        with open(os.path.join(app.cwd, "animation.bvh")) as f:
            motion = f.read().split("MOTION\n")[1].splitlines()
        self.assertEqual(motion, ["Frames: 1", "Frame Time: 0.0416667", " ".join(["0"] * 24)])


if __name__ == "__main__":
    unittest.main()
