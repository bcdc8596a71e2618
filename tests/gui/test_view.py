"""The view window of the real program: the cube on the background, and the
right-button zoom drag (the other ways the camera moves: test_camera.py).

Where the cube must appear is worked out in scene.py from the camera model
alone: a cube of side 2 turned 30 degrees about x, then 30 about y, moved by
the camera translation (0, 0, camZ), seen with a 60-degree vertical field of
view. The silhouette's bounding box of lit pixels must match that projection
to a pixel; that also places it: centred, but for the perspective of the
tilted cube.
"""

import unittest

import harness
import scene
from scene import START_CAM_Z, ZOOM_PER_PIXEL

X, setUpModule, tearDownModule = harness.module_server()

SLACK = 1  # pixels of the silhouette's bounding box off the projection's


def wait_for_cube(app, view, cam_z, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until the view shows the cube as seen from camZ = cam_z; returns
    the screenshot and the cube's Silhouette."""
    return scene.wait_for_cube(X, app, view, cam_z=cam_z, slack=SLACK, timeout=timeout)


class ViewTest(unittest.TestCase):
    def test_cube_centred_on_background(self):
        for args in [[], ["400", "600"]]:
            with self.subTest(args=args), X.started(args) as (app, view):
                shot, cube = wait_for_cube(app, view, START_CAM_Z)
                background = shot.silhouette(harness.BACKGROUND, view.rect)
                self.assertEqual(background.count + cube.count, view.width * view.height,
                                 "the view holds pixels that are neither cube nor background")

    def test_right_drag_zooms(self):
        # Rightwards brings the cube nearer, leftwards moves it away.
        for dx, grows in [(100, True), (-100, False)]:
            with self.subTest(dx=dx), X.started() as (app, view):
                _, before = wait_for_cube(app, view, START_CAM_Z)
                cx, cy = view.centre
                X.drag((cx, cy), (cx + dx, cy), steps=10, button=3)
                _, after = wait_for_cube(app, view, START_CAM_Z + dx * ZOOM_PER_PIXEL)
                self.assertEqual(after.count > before.count, grows, (before, after))

    def test_vertical_right_drag_leaves_camera(self):
        # The drag is followed by a right drag of +100 px: the cube must then
        # be where +100 px alone puts it. The events arrive in order, so that
        # picture also proves the first drag was handled. (The left and the
        # middle drag move the camera too: test_camera.py.)
        with X.started() as (app, view):
            wait_for_cube(app, view, START_CAM_Z)
            cx, cy = view.centre
            X.drag((cx - 60, cy - 60), (cx - 60, cy + 90), steps=10, button=3)
            X.drag((cx, cy), (cx + 100, cy), steps=1, button=3)
            wait_for_cube(app, view, START_CAM_Z + 100 * ZOOM_PER_PIXEL, timeout=10)


if __name__ == "__main__":
    unittest.main(verbosity=2)
