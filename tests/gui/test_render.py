"""Render Frames To File in the real program: one raw PPM per 1/24 s of
animation time, showing the interpolated pose, also while playback runs;
the view and the spinners showing the last frame afterwards; older frame
files left alone and named; failed frames reported with the reason; progress
on show."""

import os
import re
import shutil
import signal
import unittest

import harness
import scene
from controls import (KEYFRAMES, joint_spinner_texts, load_keyframes, press, shown_float, start_program, status,
                      wait_for_status)
from frames import frame_file_size, frame_files, frame_name, ppm_header, rendered
from images import parse_ppm
from keyframe_text import ROOT_TRANSLATE_X, ROOT_TRANSLATE_Y, Slot, translate_x_track

X, setUpModule, tearDownModule = harness.module_server()

# Translate x -2 -> 2 -> 0 over a second, 1 unit up all along: a picture
# stored upside down puts the cube below the middle.
TRACK = [(0.0, -2.0), (0.5, 2.0), (1.0, 0.0)]
LIFT = 1.0
FRAMES = 25
FRAME_SECONDS = scene.f32(1.0 / 24.0)


def lifted_track():
    slots = translate_x_track(TRACK)
    for slot in slots:
        slot.dofs[ROOT_TRANSLATE_Y] = LIFT
    return slots


def render(app, message):
    press(X, app, KEYFRAMES, "Render Frames To File")
    wait_for_status(app, message)


class RenderTest(unittest.TestCase):

    def check_frames(self, directory, width, height):
        times = [p[0] for p in TRACK]
        xs = [p[1] for p in TRACK]
        header = ppm_header(width, height)
        for k in range(FRAMES):
            with self.subTest(frame=k):
                with open(os.path.join(directory, frame_name(k)), "rb") as f:
                    blob = f.read()
                self.assertEqual(blob[:len(header)], header)
                self.assertEqual(len(blob), frame_file_size(width, height))
                x = scene.interpolate(times, xs, scene.f32(FRAME_SECONDS * k))
                want = scene.cube_bbox(width, height, (x, LIFT, 0.0))
                got = scene.cube_in(parse_ppm(blob))
                self.assertTrue(scene.bbox_close(got, want), "cube at %r, expected %r (x %.4f)" % (got, want, x))

    def test_frames_show_interpolated_pose(self):
        for args, width, height in [((), 640, 480), (("641", "480"), 641, 480)]:
            with self.subTest(view=(width, height)):
                app, view = start_program(self, X, args, lifted_track())
                self.assertEqual((view.width, view.height), (width, height))
                # The load shows keyframe 0; the render leaves its last frame's pose.
                self.assertEqual(joint_spinner_texts(app)[ROOT_TRANSLATE_X], "-2.000")
                older = os.path.join(app.cwd, frame_name(99))
                with open(older, "wb") as f:
                    f.write(b"from an earlier, longer render")
                render(app, rendered(FRAMES) + "; frame099.ppm and above are left from an earlier render")
                self.assertEqual(frame_files(app.cwd), [frame_name(k) for k in range(FRAMES)] + [frame_name(99)])
                with open(older, "rb") as f:
                    self.assertEqual(f.read(), b"from an earlier, longer render")
                self.check_frames(app.cwd, width, height)

                # The view shows the last frame, pixel for pixel, and the
                # joint spinners the pose it was drawn with.
                with open(os.path.join(app.cwd, frame_name(FRAMES - 1)), "rb") as f:
                    last = parse_ppm(f.read())
                app.poll(lambda: X.grab(view.rect) == last, message="the view to show the last frame")
                self.assertEqual(joint_spinner_texts(app)[ROOT_TRANSLATE_X], "0.000")
                self.assertEqual(joint_spinner_texts(app)[ROOT_TRANSLATE_Y], "1.000")
                app.stop()

    def test_render_during_playback_gives_same_frames(self):
        app, view = start_program(self, X, (), lifted_track())
        render(app, rendered(FRAMES))
        stopped = os.path.join(app.dir, "stopped")
        os.mkdir(stopped)
        for name in frame_files(app.cwd):
            shutil.move(os.path.join(app.cwd, name), stopped)

        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animating...")
        render(app, rendered(FRAMES))
        self.assertEqual(frame_files(app.cwd), frame_files(stopped))
        for name in frame_files(stopped):
            with open(os.path.join(stopped, name), "rb") as a, open(os.path.join(app.cwd, name), "rb") as b:
                self.assertTrue(a.read() == b.read(), "%s differs from the one rendered while stopped" % name)
        # Playback carries on after the render.
        self.assertEqual(status(app), rendered(FRAMES))
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animation stopped")

    def test_more_than_a_day_of_frames_is_refused(self):
        # From a keyframe file of a few hundred bytes, these would be from two
        # million to two billion frame files. Nothing is written.
        app, view = start_program(self, X, ("80", "60"))
        refused = ("Status: Render refused: more than 2073600 frames (24 hours at 24 a second); "
                   "the last keyframe is at %s s")
        for seconds, shown in [(86400.0, "86400"), (1e9, "1e+09"), (3.4e38, "3.4e+38")]:
            with self.subTest(seconds=seconds):
                load_keyframes(X, app, [Slot(0, 0.0), Slot(1, seconds, {ROOT_TRANSLATE_X: 1.0})])
                render(app, refused % shown)
                self.assertEqual(sorted(os.listdir(app.cwd)), ["keyframes.txt"])
        self.assertTrue(app.running(), app.describe())

    def test_failed_frames_are_reported(self):
        frame_size = frame_file_size(640, 480)
        cases = [
            # name, launch, prepare(cwd), warnings on standard output, status, frame files left
            ("cannot be opened", lambda: X.launch(["640", "480"]),
             lambda cwd: os.mkdir(os.path.join(cwd, frame_name(0))),
             ["WARNING: Can't open output file frame000.ppm"],
             "Status: Failed to write 1 of %d frame file(s): Is a directory" % FRAMES,
             [frame_name(k) for k in range(FRAMES)]),
            ("fails part-way", lambda: X.launch(["640", "480"], file_size_limit=frame_size // 3),
             lambda cwd: None,
             ["WARNING: Can't write output file %s" % frame_name(k) for k in range(FRAMES)],
             "Status: Failed to write %d of %d frame file(s): File too large" % (FRAMES, FRAMES),
             []),
        ]
        for name, launch, prepare, warnings, message, left in cases:
            with self.subTest(name):
                app, view = start_program(self, X, keyframes=lifted_track(), app=launch())
                prepare(app.cwd)
                press(X, app, KEYFRAMES, "Render Frames To File")
                wait_for_status(app, message)
                press(X, app, KEYFRAMES, "Quit")  # exit flushes standard output
                self.assertEqual(app.wait_exit(), 0, app.describe())
                self.assertEqual(app.stdout().splitlines(), warnings)
                self.assertEqual(frame_files(app.cwd), left)
                for file_name in left:
                    path = os.path.join(app.cwd, file_name)
                    if not os.path.isdir(path):
                        self.assertEqual(os.path.getsize(path), frame_size, file_name)

    def test_escape_in_the_view_or_a_control_window_cancels_between_frames(self):
        # An hour of animation at a small size, far longer than the test
        # waits: translate x from 0 to 2 over it.
        width, height, seconds = 80, 60, 3600.0
        frames = 24 * int(seconds) + 1
        keyframes = [Slot(0, 0.0), Slot(1, seconds, {0: 2.0})]
        frame_size = frame_file_size(width, height)

        def rendering_frame(app):
            m = re.fullmatch(r"Status: Rendering frame (\d+) of %d\.\.\." % frames, status(app) or "")
            return int(m.group(1)) if m else 0

        # The frames as a render that nobody touches writes them, up to one
        # asked to end (SIGTERM) between frames.
        reference = {}
        app, view = start_program(self, X, (str(width), str(height)), keyframes)
        press(X, app, KEYFRAMES, "Render Frames To File")
        app.poll(lambda: rendering_frame(app) > 3000, timeout=120, message="the reference render to pass frame 3000")
        app.proc.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 128 + signal.SIGTERM)
        for name in frame_files(app.cwd):
            with open(os.path.join(app.cwd, name), "rb") as f:
                reference[name] = f.read()
        self.assertGreater(len(reference), 3000)

        for where in ("view", KEYFRAMES):
            with self.subTest(where=where):
                app, view = start_program(self, X, (str(width), str(height)), keyframes)
                press(X, app, KEYFRAMES, "Render Frames To File")
                app.poll(lambda: rendering_frame(app) > 1, message="the render to be under way")
                X.move(view.centre if where == "view" else app.control(KEYFRAMES, "button", "Quit"))
                X.key("Escape")
                cancelled = app.poll(lambda: re.fullmatch(r"Status: Render cancelled: (\d+) of %d frame\(s\) written"
                                                          % frames, status(app) or ""),
                                     message="the render to be cancelled")
                written = int(cancelled.group(1))
                self.assertLess(written, frames)
                # Every frame written is complete and as an untouched render
                # writes it, and nothing else is left.
                self.assertEqual(set(frame_files(app.cwd)), {frame_name(k) for k in range(written)})
                for name in frame_files(app.cwd):
                    with open(os.path.join(app.cwd, name), "rb") as f:
                        blob = f.read()
                    self.assertEqual(len(blob), frame_size, name)
                    if name in reference:
                        self.assertTrue(blob == reference[name], "%s differs from the untouched render's" % name)
                # The spinners show the pose of the last frame written.
                last = scene.f32(FRAME_SECONDS * (written - 1))
                self.assertEqual(joint_spinner_texts(app)[0], shown_float(2.0 * last / seconds))
                app.stop()

    def test_progress_shows_while_rendering(self):
        # An hour of animation at a small size: the render lasts far longer
        # than the test watches it, however fast the machine draws.
        frames = 24 * 3600 + 1
        app, view = start_program(self, X, ("80", "60"), [Slot(0, 0.0), Slot(1, 3600.0)])
        press(X, app, KEYFRAMES, "Render Frames To File")
        progress = re.compile(r"Status: Rendering frame (\d+) of %d\.\.\." % frames)
        seen = []

        def advanced():
            m = progress.fullmatch(status(app) or "")
            if m and (not seen or int(m.group(1)) > seen[-1]):
                seen.append(int(m.group(1)))
            return len(seen) >= 3

        app.poll(advanced, timeout=60, message="the progress to advance")
        self.assertTrue(1 <= seen[0] < seen[-1] < frames, seen)
        X.move(view.centre)
        X.key("Escape")
        wait_for_status(app, lambda text: text.startswith("Status: Render cancelled: "))
        app.stop()

if __name__ == "__main__":
    unittest.main(verbosity=2)
