"""The view window of the real program: the cube on the background, and the
right-button zoom drag.

Where the cube must appear is worked out here from the camera model alone: a
cube of side 2 turned 30 degrees about x, then 30 about y, moved by the camera
translation (0, 0, camZ), seen with a 60-degree vertical field of view. The
silhouette's bounding box of lit pixels must match that projection to a pixel;
that also places it: centred, but for the perspective of the tilted cube.
"""

import contextlib
import itertools
import math
import unittest

import harness

X = None

START_CAM_Z = -7.5
ZOOM_PER_PIXEL = 0.01


def setUpModule():
    global X
    X = harness.XServer().start()


def tearDownModule():
    X.close()


def expected_bbox(width, height, cam_z):
    """Pixel bounding box (x, y, w, h) of the cube's silhouette in a width x height view."""
    c, s = math.cos(math.radians(30)), math.sin(math.radians(30))
    f = 1 / math.tan(math.radians(30))
    xs, ys = [], []
    for x, y, z in itertools.product((-1, 1), repeat=3):
        y, z = y * c - z * s, y * s + z * c
        x, z = x * c + z * s, -x * s + z * c
        z += cam_z
        xs.append((f * height / width * x / -z + 1) / 2 * width)
        ys.append((1 - f * y / -z) / 2 * height)
    # A pixel is lit when its centre lies inside the silhouette.
    left, right = math.ceil(min(xs) - 0.5), math.floor(max(xs) - 0.5)
    top, bottom = math.ceil(min(ys) - 0.5), math.floor(max(ys) - 0.5)
    return (left, top, right - left + 1, bottom - top + 1)


def close_to(a, b, slack=1):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


@contextlib.contextmanager
def started(args=()):
    app = X.launch(args)
    try:
        yield app, app.wait_for_window()
    finally:
        app.stop()


def wait_for_cube(app, view, cam_z, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until the view shows the cube as seen from camZ = cam_z; returns the Silhouette."""
    want = expected_bbox(view.width, view.height, cam_z)
    seen = [None]

    def probe():
        shot = X.screenshot()
        cube = shot.silhouette(harness.WHITE, view.rect)
        seen[0] = cube.bbox
        return (shot, cube) if cube.bbox and close_to(cube.bbox, want) else None

    try:
        return app.poll(probe, timeout, "the cube at camZ %.2f, bbox %r" % (cam_z, want))
    except AssertionError as e:
        raise AssertionError("last silhouette bbox %r\n%s" % (seen[0], e)) from None


class ViewTest(unittest.TestCase):
    def test_cube_centred_on_background(self):
        for args in [[], ["400", "600"]]:
            with self.subTest(args=args), started(args) as (app, view):
                shot, cube = wait_for_cube(app, view, START_CAM_Z)
                background = shot.silhouette(harness.BACKGROUND, view.rect)
                self.assertEqual(background.count + cube.count, view.width * view.height,
                                 "the view holds pixels that are neither cube nor background")

    def test_right_drag_zooms(self):
        # Rightwards brings the cube nearer, leftwards moves it away.
        for dx, grows in [(100, True), (-100, False)]:
            with self.subTest(dx=dx), started() as (app, view):
                _, before = wait_for_cube(app, view, START_CAM_Z)
                cx, cy = view.centre
                X.drag((cx, cy), (cx + dx, cy), steps=10, button=3)
                _, after = wait_for_cube(app, view, START_CAM_Z + dx * ZOOM_PER_PIXEL)
                self.assertEqual(after.count > before.count, grows, (before, after))

    def test_other_drags_leave_camera(self):
        # Each drag is followed by a right drag of +100 px: the cube must then
        # be where +100 px alone puts it. The events arrive in order, so that
        # picture also proves the first drag was handled.
        for name, button, (dx, dy) in [("left", 1, (150, 0)), ("middle", 2, (150, 0)),
                                       ("right, vertical", 3, (0, 150))]:
            with self.subTest(name), started() as (app, view):
                wait_for_cube(app, view, START_CAM_Z)
                cx, cy = view.centre
                X.drag((cx - 60, cy - 60), (cx - 60 + dx, cy - 60 + dy), steps=10, button=button)
                X.drag((cx, cy), (cx + 100, cy), steps=1, button=3)
                wait_for_cube(app, view, START_CAM_Z + 100 * ZOOM_PER_PIXEL, timeout=10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
