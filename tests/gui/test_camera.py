"""The view's camera in the real program: a left drag orbits about the
figure's root and its tilt stops short of straight down and up, a middle drag
pans, the wheel zooms in steps, the distance stays within bounds, `r` brings
back the start picture to the bit, and a render writes what the view shows.

Where the cube must appear is worked out in scene.py from the camera model
alone (cube_bbox), as for the start view in test_view.py.
"""

import math
import os
import unittest

import harness
import scene
from controls import KEYFRAMES, RENDER, choose_radio, load_keyframes, press, set_checkbox, start_program, \
    wait_for_status
from frames import frame_name, rendered
from images import parse_ppm
from keyframe_text import Slot
from scene import MAX_ELEVATION, START_CAM_Z, START_ELEVATION

X, setUpModule, tearDownModule = harness.module_server()

ZOOM_PER_WHEEL_STEP = 0.5
NEAREST, FARTHEST = 2.0, 100.0
TILT_HIGHEST = MAX_ELEVATION - START_ELEVATION
TILT_LOWEST = -MAX_ELEVATION - START_ELEVATION
WHEEL_UP, WHEEL_DOWN = 4, 5  # X's buttons for a step of the wheel
SLACK = 1


def pan_per_pixel(view, cam_z=START_CAM_Z):
    """Scene units a middle drag pans per pixel: the root's depth follows the pointer."""
    return 2 * -cam_z * math.tan(math.radians(30)) / view.height


def wheel(button, steps):
    X.xdotool("click", "--repeat", steps, "--delay", 5, button)


def view_picture(app, view, accept=lambda picture: True, message="the view's picture"):
    def probe():
        picture = X.grab(view.rect)
        return picture if accept(picture) else None

    return harness.poll_steady(probe, message=message, describe=app.describe)


class OrbitTest(unittest.TestCase):
    def test_left_drag_orbits_and_tilt_stops_short_of_straight_down_and_up(self):
        app, view = start_program(self, X)
        cx, cy = view.centre
        cases = [
            # drag (dx, dy) from a start point, yaw and tilt it leaves
            ("yaw", (cx, cy), (60, 0), 30.0, 0.0),
            ("tilt", (cx, cy), (0, 40), 0.0, 20.0),
            ("both, the other way", (cx, cy), (-50, -30), -25.0, -15.0),
            ("tilt up to its stop", (cx, cy - 200), (0, 400), 0.0, TILT_HIGHEST),
            ("tilt down to its stop", (cx, cy + 200), (0, -400), 0.0, TILT_LOWEST),
        ]
        for name, start, (dx, dy), yaw, tilt in cases:
            with self.subTest(name):
                X.move(view.centre)
                X.key("r")
                scene.wait_for_cube(X, app, view, slack=SLACK)
                X.drag(start, (start[0] + dx, start[1] + dy), steps=10, button=1)
                scene.wait_for_cube(X, app, view, yaw=yaw, tilt=tilt, slack=SLACK)
        # At the stop, a further tilt changes nothing; the zoom after it shows
        # that it was handled.
        X.drag((cx, cy), (cx, cy - 100), steps=5, button=1)
        X.drag((cx, cy), (cx + 100, cy), steps=1, button=3)
        scene.wait_for_cube(X, app, view, cam_z=START_CAM_Z + 1.0, tilt=TILT_LOWEST, slack=SLACK)

    def test_middle_drag_pans_with_the_pointer(self):
        app, view = start_program(self, X)
        cx, cy = view.centre
        X.drag((cx, cy), (cx + 80, cy - 50), steps=10, button=2)
        unit = pan_per_pixel(view)
        _, cube = scene.wait_for_cube(X, app, view, pan=(80 * unit, 50 * unit), slack=SLACK)
        start = scene.cube_bbox(view.width, view.height)
        # The root's depth moves with the pointer; the cube's near side a little more.
        self.assertAlmostEqual(cube.bbox[0] - start[0], 80, delta=8)
        self.assertAlmostEqual(cube.bbox[1] - start[1], -50, delta=5)


class ZoomTest(unittest.TestCase):
    def test_wheel_zooms_in_steps_up_bringing_the_scene_nearer(self):
        app, view = start_program(self, X)
        X.move(view.centre)
        wheel(WHEEL_UP, 3)
        scene.wait_for_cube(X, app, view, cam_z=START_CAM_Z + 3 * ZOOM_PER_WHEEL_STEP, slack=SLACK)
        wheel(WHEEL_DOWN, 5)
        scene.wait_for_cube(X, app, view, cam_z=START_CAM_Z - 2 * ZOOM_PER_WHEEL_STEP, slack=SLACK)

    def test_distance_stays_within_bounds(self):
        # Past each bound and back: unbounded, the way back would end
        # elsewhere (behind the camera, for the near bound).
        app, view = start_program(self, X)
        cx, cy = view.centre
        # 16.5 units nearer, in three drags that stay in the view: a drag that
        # leaves the window makes libXi leak 188 bytes, which fails the
        # sanitizer build's run.
        for _ in range(3):
            X.drag((45, cy), (595, cy), steps=10, button=3)
        X.drag((cx, cy), (cx - 300, cy), steps=5, button=3)
        scene.wait_for_cube(X, app, view, cam_z=-NEAREST - 300 * scene.ZOOM_PER_PIXEL, slack=SLACK)
        X.move(view.centre)
        wheel(WHEEL_UP, 20)
        wheel(WHEEL_DOWN, 8)
        scene.wait_for_cube(X, app, view, cam_z=-NEAREST - 8 * ZOOM_PER_WHEEL_STEP, slack=SLACK)
        wheel(WHEEL_DOWN, 220)
        wheel(WHEEL_UP, 180)
        scene.wait_for_cube(X, app, view, cam_z=-FARTHEST + 180 * ZOOM_PER_WHEEL_STEP, slack=SLACK)


class ResetAndRenderTest(unittest.TestCase):
    def move_camera(self, view):
        """An orbit, a tilt, a pan, a zoom by drag and by wheel, all from the
        background near the view's corner, where a left drag orbits (on the
        figure it would pose it), and the pointer left there, where nothing
        is under it to be highlighted."""
        cx, cy = view.x + 20, view.y + 20
        X.drag((cx, cy), (cx + 70, cy + 30), steps=5, button=1)
        X.drag((cx, cy), (cx + 40, cy + 25), steps=5, button=2)
        X.drag((cx, cy), (cx + 90, cy), steps=5, button=3)
        X.move((cx, cy))
        wheel(WHEEL_DOWN, 3)

    def test_r_brings_back_the_start_picture_exactly(self):
        app, view = start_program(self, X)
        for what in ("cube", "figure"):
            with self.subTest(what):
                if what == "figure":
                    set_checkbox(X, app, RENDER, "Show figure", True)
                    choose_radio(X, app, RENDER, "Solid w/ outlines")
                start = view_picture(app, view)
                self.move_camera(view)
                view_picture(app, view, lambda picture: picture != start, "the camera to move")
                X.key("r")
                view_picture(app, view, lambda picture: picture == start, "the start picture")

    def test_render_after_orbiting_writes_what_the_view_shows(self):
        app, view = start_program(self, X)
        set_checkbox(X, app, RENDER, "Show figure", True)
        choose_radio(X, app, RENDER, "Solid w/ outlines")
        # Rest at 0 s, arms and a knee moved at 0.5 s: the last frame is that pose.
        load_keyframes(X, app, [Slot(0, 0.0), Slot(1, 0.5, {7: 35.0, 10: -30.0, 22: 40.0, 6: 30.0})])
        start = view_picture(app, view)
        self.move_camera(view)
        view_picture(app, view, lambda picture: picture != start, "the camera to move")
        press(X, app, KEYFRAMES, "Render Frames To File")
        wait_for_status(app, lambda text: text.startswith(rendered(13)))
        with open(os.path.join(app.cwd, frame_name(12)), "rb") as f:
            last = parse_ppm(f.read())
        self.assertTrue(view_picture(app, view) == last, "frame012.ppm is not the view's picture")


if __name__ == "__main__":
    unittest.main(verbosity=2)
