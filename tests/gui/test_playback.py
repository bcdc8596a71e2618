"""Playback in the real program: Start / Stop Animation plays a two-keyframe
animation (translate x from -2 at 0 s to 2 at 2 s) in a loop, the "Time:"
spinner follows it, and stopping keeps the last pose."""

import time
import unittest

import harness
import scene
from controls import (JOINTS, KEYFRAMES, press, spinner_text, status, type_into_spinner, wait_for_status,
                      wait_until_ready)
from keyframe_text import translate_x_track, write_keyframe_file

X, start_server, tearDownModule = harness.module_server()
APP = None
VIEW = None

END_TIME = 2.0
TRACK = [(0.0, -2.0), (END_TIME, 2.0)]


def setUpModule():
    global APP, VIEW
    start_server()
    APP = X.launch()
    VIEW = wait_until_ready(APP)
    write_keyframe_file(APP.cwd, translate_x_track(TRACK))
    press(X, APP, KEYFRAMES, "Load Keyframes From File")
    wait_for_status(APP, "Status: Keyframes loaded successfully")


def translate_x_at(t):
    return scene.interpolate([p[0] for p in TRACK], [p[1] for p in TRACK], t)


def shown_time(app):
    return float(spinner_text(app, KEYFRAMES, "Time:"))


def watch(seconds, probe, until=lambda seen: True, timeout=harness.DEFAULT_TIMEOUT):
    """Calls probe() for `seconds`, then on until until(seen) holds, at most
    `timeout` seconds more; returns what it gave, in order. A program that
    stalls for a moment on a loaded machine is watched for longer, not judged
    on what it missed meanwhile."""
    seen = []
    start = time.monotonic()
    while True:
        seen.append(probe())
        elapsed = time.monotonic() - start
        if elapsed >= seconds and (until(seen) or elapsed >= seconds + timeout):
            return seen
        time.sleep(0.02)


def steps(values):
    return list(zip(values, values[1:]))


def toggle(app, expected_status):
    press(X, app, KEYFRAMES, "Start / Stop Animation")
    wait_for_status(app, expected_status)


class PlaybackTest(unittest.TestCase):

    def tearDown(self):
        if status(APP) == "Status: Animating...":
            toggle(APP, "Status: Animation stopped")

    def test_cube_moves_right_and_loops(self):
        toggle(APP, "Status: Animating...")
        left = scene.cube_bbox(VIEW.width, VIEW.height, (-2.0, 0.0, 0.0))[0]
        right = scene.cube_bbox(VIEW.width, VIEW.height, (2.0, 0.0, 0.0))[0]
        middle = (left + right) / 2

        def cube_left():
            bbox = scene.cube_in(X.screenshot(), VIEW.rect)
            self.assertIsNotNone(bbox, "no cube in the view")
            return bbox[0]

        # Starting again: from the right half straight back into the left one.
        def restarted(lefts):
            return any(a > middle > b for a, b in steps(lefts))

        lefts = watch(3 * END_TIME, cube_left, until=restarted)
        self.assertTrue(all(left - 1 <= x <= right + 1 for x in lefts), (left, right, lefts))
        self.assertTrue(any(b > a for a, b in steps(lefts)), "never moved right: %r" % lefts)
        self.assertTrue(restarted(lefts), "never restarted: %r" % lefts)

    def test_time_follows_joint_spinners_stay(self):
        before = spinner_text(APP, JOINTS, "translate x:")
        toggle(APP, "Status: Animating...")

        def looped(seen):
            return any(a > 1.5 and b < 0.5 for (a, _), (b, _) in steps(seen))

        seen = watch(2.5 * END_TIME, lambda: (shown_time(APP), spinner_text(APP, JOINTS, "translate x:")),
                     until=looped)
        times = [t for t, _ in seen]
        self.assertEqual({x for _, x in seen}, {before}, "a joint spinner followed playback")
        # The clock restarts on reaching END_TIME, but a time just short of
        # it shows rounded up to three decimals, as END_TIME itself.
        self.assertTrue(all(0.0 <= t <= END_TIME for t in times), times)
        self.assertGreater(sum(b > a for a, b in steps(times)), 10, times)
        self.assertTrue(looped(seen), "Time never looped: %r" % times)

    def test_stop_keeps_pose_and_time_start_begins_at_zero(self):
        toggle(APP, "Status: Animating...")
        # Stop well inside the animation, so a restart from there is told apart
        # from one at 0.
        APP.poll(lambda: 1.0 < shown_time(APP) < 1.5, message="Time between 1.0 and 1.5")
        toggle(APP, "Status: Animation stopped")

        stopped_at = shown_time(APP)
        first = X.grab(VIEW.rect)
        time.sleep(0.5)
        self.assertEqual(X.grab(VIEW.rect), first, "the view changed after Stop")
        self.assertEqual(shown_time(APP), stopped_at)
        # The pose drawn is the one for the time shown.
        want = scene.cube_bbox(VIEW.width, VIEW.height, (translate_x_at(stopped_at), 0.0, 0.0))
        self.assertTrue(scene.bbox_close(scene.cube_in(first), want),
                        (scene.cube_in(first), want, stopped_at))

        toggle(APP, "Status: Animating...")
        def moved():
            t = shown_time(APP)
            return [t] if t != stopped_at else None

        restarted, = APP.poll(moved, message="Time to move after Start")
        self.assertLess(restarted, 0.5, "playback went on from %.3f" % stopped_at)

    def test_edits_while_playing_stop_playback_and_stand(self):
        def cube_held_at(position):
            want = scene.cube_bbox(VIEW.width, VIEW.height, position)
            APP.poll(lambda: scene.bbox_close(scene.cube_in(X.grab(VIEW.rect)), want),
                     message="the cube at %r" % (position,))
            time.sleep(0.3)
            self.assertTrue(scene.bbox_close(scene.cube_in(X.grab(VIEW.rect)), want), "the cube moved on")

        # A value typed into a joint spinner: playback stops where it stood.
        toggle(APP, "Status: Animating...")
        APP.poll(lambda: shown_time(APP) > 0.5, message="playback past 0.5 s")
        type_into_spinner(X, APP, JOINTS, "translate y:", "1.5", shown="1.500")
        wait_for_status(APP, "Status: Animation stopped")
        cube_held_at((translate_x_at(shown_time(APP)), 1.5, 0.0))
        self.assertEqual(spinner_text(APP, JOINTS, "translate y:"), "1.500")

        # Load Keyframe: the keyframe's pose and time, held.
        type_into_spinner(X, APP, KEYFRAMES, "Keyframe ID:", "1", shown="1")
        toggle(APP, "Status: Animating...")
        press(X, APP, KEYFRAMES, "Load Keyframe")
        wait_for_status(APP, "Status: Keyframe 1 loaded successfully")
        cube_held_at((2.0, 0.0, 0.0))
        self.assertEqual(spinner_text(APP, KEYFRAMES, "Time:"), "2.000")

    def test_processor_time(self):
        # Sanity bounds, not a benchmark: stopped, the program waits for events;
        # playing, it does not keep a core busy.
        for playing, seconds, most in [(False, 3.0, 0.3), (True, 3.0, 0.8 * 3.0)]:
            with self.subTest(playing=playing):
                if playing:
                    toggle(APP, "Status: Animating...")
                time.sleep(1.0)
                before = APP.cpu_seconds()
                time.sleep(seconds)
                used = APP.cpu_seconds() - before
                self.assertLess(used, most, "%.2f s of processor time in %.0f s" % (used, seconds))


if __name__ == "__main__":
    unittest.main(verbosity=2)
