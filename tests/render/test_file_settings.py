"""quillo-render and the keyframe file's trailer: it renders with the modes
and the view the file holds, as if the view had been given on the command
line; the options override the file's view; a malformed trailer is refused
with its line and renders nothing."""

import os
import unittest

from render_cli import WALK_FRAMES, WALK_TEXT, Workspace, frame_name, read

SIZE = ["-q", "-s", "160x120"]
CAMERA = "0.25,-0.5,-9,40.5,-12"
VIEW = "style solid\nfigure 1\ncamera 0.25 -0.5 -9 40.5 -12\n"


def trailer(modes, view="", loop=0):
    return WALK_TEXT + "interpolation\nloop %d\n%s\n%s" % (loop, "\n".join(modes), view)


class FileSettingsTest(unittest.TestCase):
    def setUp(self):
        self.ws = Workspace()
        self.addCleanup(self.ws.close)

    def render(self, name, text, args=()):
        """Frames of `text` rendered with `args` into the directory `name`, by number."""
        path = self.ws.path(name + ".txt")
        with open(path, "w") as f:
            f.write(text)
        done = self.ws.run(SIZE + ["-o", name, path] + list(args))
        self.assertEqual((done.returncode, done.stderr), (0, b""), name)
        return [read(self.ws.path(name, frame_name(k))) for k in range(WALK_FRAMES)]

    def test_the_files_view_and_modes_and_what_overrides_them(self):
        plain = self.render("plain", WALK_TEXT)
        given = self.render("given", WALK_TEXT, ["--figure", "--style", "solid", "--camera", CAMERA])
        smooth = ["smooth"] * 3
        self.assertNotEqual(given, plain)
        self.assertEqual(self.render("saved", trailer(smooth, VIEW)), given)
        overridden = ["--no-figure", "--style", "wireframe", "--camera", "0,0,-7.5,0,0"]
        self.assertEqual(self.render("overridden", trailer(smooth, VIEW), overridden), plain)

        # Linear segments: the same frames at the keyframes (0, 0.5 and 1 s),
        # others between them.
        linear = self.render("linear", trailer(["linear", "linear", "smooth"]))
        self.assertEqual([k for k in range(WALK_FRAMES) if linear[k] == plain[k]], [0, 12, 24])
        # With Loop, only the segments at the two ends change.
        looped = self.render("looped", trailer(smooth, loop=1))
        self.assertEqual(looped[0], plain[0])
        self.assertNotEqual(looped[1:12], plain[1:12])

    def test_a_malformed_trailer_renders_nothing(self):
        # The walk's file is 83 lines; the trailer's third mode is line 88.
        with open(self.ws.path("bad.txt"), "w") as f:
            f.write(trailer(["smooth", "linear", "bouncy"]))
        done = self.ws.run(SIZE + ["-o", "out", "bad.txt"])
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, b"quillo-render: Invalid keyframe file bad.txt at line 88\n")
        self.assertFalse(os.path.exists(self.ws.path("out")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
