"""Render Control's Frame format: with "PNG" chosen, Render Frames To File
writes frame000.png ... whose decoded pixels are the PPM frames' of the same
render byte for byte, and the same bytes quillo-render --format png writes;
only PNG files left from an earlier render are named; "PPM" writes PPM
frames again."""

import os
import sys
import unittest

import harness
from controls import KEYFRAMES, RENDER, choose_radio, load_keyframes, press, set_checkbox, start_program, wait_for_status
from frames import frame_name, rendered
from images import parse_ppm
from png_pixels import decode_rgb

sys.path.insert(0, os.path.join(harness.REPO, "tests", "render"))
import render_cli  # noqa: E402

X, setUpModule, tearDownModule = harness.module_server()

WIDTH, HEIGHT = 641, 481
FRAMES = render_cli.WALK_FRAMES


def png_name(k):
    return "frame%03d.png" % k


def read(path):
    with open(path, "rb") as f:
        return f.read()


def ppm_rgb(blob):
    header = b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT)
    assert blob.startswith(header)
    return blob[len(header):]


class RenderPngTest(unittest.TestCase):

    def render(self, app, status):
        press(X, app, KEYFRAMES, "Render Frames To File")
        wait_for_status(app, status, timeout=60)

    def test_png_frames_hold_the_ppm_frames_pixels(self):
        app, view = start_program(self, X, (str(WIDTH), str(HEIGHT)))
        load_keyframes(X, app, render_cli.WALK)
        set_checkbox(X, app, RENDER, "Show figure", True)
        choose_radio(X, app, RENDER, "Solid w/ outlines")

        self.render(app, rendered(FRAMES))
        ppm = [read(os.path.join(app.cwd, frame_name(k))) for k in range(FRAMES)]
        self.assertFalse(any(n.endswith(".png") for n in os.listdir(app.cwd)))

        # A PPM left from a longer render is no PNG render's leftover.
        for name in (frame_name(99), png_name(99)):
            with open(os.path.join(app.cwd, name), "wb") as f:
                f.write(b"from an earlier, longer render")
        choose_radio(X, app, RENDER, "PNG")
        self.render(app, rendered(FRAMES) + "; frame099.png and above are left from an earlier render")
        for k in range(FRAMES):
            with self.subTest(frame=k):
                width, height, rgb = decode_rgb(read(os.path.join(app.cwd, png_name(k))))
                self.assertEqual((width, height), (WIDTH, HEIGHT))
                self.assertTrue(rgb == ppm_rgb(ppm[k]), "the PNG's pixels differ from the PPM's")
                # The PPMs stay as the first render left them.
                self.assertTrue(read(os.path.join(app.cwd, frame_name(k))) == ppm[k])
        self.assertEqual(read(os.path.join(app.cwd, png_name(99))), b"from an earlier, longer render")

        # The view shows the last frame, as after a PPM render.
        last = parse_ppm(ppm[FRAMES - 1])
        app.poll(lambda: X.grab(view.rect) == last, message="the view to show the last frame")

        ws = render_cli.Workspace()
        self.addCleanup(ws.close)
        done = ws.run(["-q", "-s", "%dx%d" % (WIDTH, HEIGHT), "--figure", "--style", "outlines", "--format", "png"])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        different = [png_name(k) for k in range(FRAMES)
                     if read(ws.path(png_name(k))) != read(os.path.join(app.cwd, png_name(k)))]
        self.assertEqual(different, [], "quillo-render's PNG frames differ from the GUI's")

        os.remove(os.path.join(app.cwd, frame_name(0)))
        choose_radio(X, app, RENDER, "PPM")
        self.render(app, rendered(FRAMES) + "; frame099.ppm and above are left from an earlier render")
        self.assertTrue(read(os.path.join(app.cwd, frame_name(0))) == ppm[0])


if __name__ == "__main__":
    unittest.main()
