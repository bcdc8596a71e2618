"""A render's frames do not depend on what happens around it: input while it
runs changes no frame, and a kill or a termination request leaves only whole
frames and whole keyframe files, with no temporary file behind."""

import hashlib
import os
import random
import re
import signal
import threading
import unittest

import harness
from controls import (CONTROL_WINDOWS, JOINTS, KEYFRAMES, RENDER, choose_radio, press, set_checkbox, spinner_arrow,
                      start_program, status, wait_for_status, wait_until_ready)
from frames import frame_file_size, frame_name, rendered
from keyframe_text import Slot, write_keyframe_file

X, setUpModule, tearDownModule = harness.module_server()

LOADED = "Status: Keyframes loaded successfully"
RENDERING = re.compile(r"Status: Rendering frame (\d+) of (\d+)\.\.\.")


def digests(directory):
    """Every file in the directory by name, as a digest of its bytes."""
    result = {}
    for name in os.listdir(directory):
        with open(os.path.join(directory, name), "rb") as f:
            result[name] = hashlib.sha1(f.read()).hexdigest()
    return result


class Fidget(threading.Thread):
    """Moves the pointer over every window of the program, clicks and types
    in the view, clicks the controls that change the pose or the table, and
    presses undo, redo and paste over every control window, until stopped:
    the input a person gives while a render runs."""

    SHORTCUTS = ("ctrl+z", "ctrl+y", "ctrl+shift+z", "ctrl+v")

    def __init__(self, app, view):
        super().__init__(daemon=True)
        self.points = [view.centre, (view.x + 5, view.y + 5)]
        self.windows = [app.wait_for_window(title) for title in CONTROL_WINDOWS]
        for window in self.windows:
            self.points += [window.centre, (window.x + 3, window.y + window.height - 3)]
        self.clicks = [spinner_arrow(app.wait_for_control(JOINTS, "spinner", "head:")),
                       app.wait_for_control(JOINTS, "button", "Mirror Pose"),
                       app.wait_for_control(JOINTS, "button", "Paste Pose"),
                       app.wait_for_control(KEYFRAMES, "timeline", "Timeline")]
        self.view = view
        self.halt = threading.Event()
        self.rounds = 0

    def run(self):
        # A round is one xdotool command, so that it takes a small part of
        # the render, which at this size writes thousands of frames a second.
        point = harness.XServer.point
        round_of_input = []
        for p in self.points:
            round_of_input += ["mousemove", *point(p)]
        round_of_input += ["mousemove", *point(self.view), "click", "--delay", 0, 1, "key", "--delay", 0, "x"]
        for control in self.clicks:
            round_of_input += ["mousemove", *point(control), "click", "--delay", 0, 1]
        for window in self.windows:
            round_of_input += ["mousemove", *point(window), "key", "--delay", 0, *self.SHORTCUTS]
        while not self.halt.is_set():
            X.xdotool(*round_of_input)
            self.rounds += 1

    def stop(self):
        self.halt.set()
        self.join()


class InputDuringRenderTest(unittest.TestCase):

    def test_input_during_a_render_changes_no_frame(self):
        # Ten minutes of a swing back and forth every 20 s at a small size,
        # far longer than the test lets it run: the cube, or the figure
        # turning while it walks, in Solid w/ outlines.
        width, height = 160, 120
        there, back = {0: -2.0, 4: -90.0, 7: 30.0, 22: 60.0}, {0: 2.0, 4: 90.0, 7: -30.0, 22: 0.0}
        keyframes = [Slot(k, 20.0 * k, there if k % 2 == 0 else back) for k in range(31)]
        frames = 24 * 600 + 1

        def rendering_frame(app):
            m = RENDERING.fullmatch(status(app) or "")
            return int(m.group(1)) if m and int(m.group(2)) == frames else 0

        def frame_digests(app):
            found = {n: d for n, d in digests(app.cwd).items() if n.startswith("frame")}
            for name in found:
                os.unlink(os.path.join(app.cwd, name))
            return found

        for figure in (False, True):
            with self.subTest(figure=figure):
                app, view = start_program(self, X, (str(width), str(height)), keyframes)
                if figure:
                    set_checkbox(X, app, RENDER, "Show figure", True)
                    choose_radio(X, app, RENDER, "Solid w/ outlines")
                # Something to undo (the load), and a pose to paste.
                press(X, app, JOINTS, "Copy Pose")
                wait_for_status(app, "Status: Pose copied")

                # A render with input all through it, cancelled once the
                # pointer has been round every window twice.
                press(X, app, KEYFRAMES, "Render Frames To File")
                app.poll(lambda: rendering_frame(app) > 1, message="the render to be under way")
                mover = Fidget(app, view)
                mover.start()
                try:
                    app.poll(lambda: mover.rounds >= 2, timeout=60, message="two rounds of input")
                finally:
                    mover.stop()
                self.assertGreater(rendering_frame(app), 1, "the render ended before the input did")
                X.move(view.centre)
                X.key("Escape")
                cancelled = wait_for_status(app, lambda text: text.startswith("Status: Render cancelled: "))
                written = int(re.search(r"(\d+) of", cancelled).group(1))
                moved = frame_digests(app)
                self.assertEqual(sorted(moved), sorted(frame_name(k) for k in range(written)))

                # The same frames from a render nobody touches, asked to end
                # (SIGTERM) between frames once it has passed them.
                press(X, app, KEYFRAMES, "Render Frames To File")
                app.poll(lambda: rendering_frame(app) > written + 1, timeout=120,
                         message="the untouched render to pass frame %d" % written)
                app.proc.send_signal(signal.SIGTERM)
                self.assertEqual(app.wait_exit(), 128 + signal.SIGTERM)
                still = frame_digests(app)
                differing = [n for n in sorted(moved) if still.get(n) != moved[n]]
                self.assertFalse(differing, "%d of %d frames differ when the pointer moves, from %s on"
                                 % (len(differing), written, differing[:1]))


class TerminationTest(unittest.TestCase):

    def test_a_termination_request_at_rest_ends_the_program_at_once(self):
        for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=signum.name):
                with X.started() as (app, view):
                    wait_until_ready(app)
                    app.proc.send_signal(signum)
                    self.assertEqual(app.wait_exit(), 128 + signum)

    def test_kills_during_renders_and_saves_leave_no_stray_file(self):
        cwd = os.path.join(X.tmpdir, "kills")
        os.mkdir(cwd)
        size = ("80", "60")
        frame_bytes = frame_file_size(80, 60)
        earlier_frames = 121
        rng = random.Random(16)

        def load(app, seconds, x):
            write_keyframe_file(cwd, [Slot(0, 0.0, {0: x}), Slot(1, seconds, {0: x})])
            press(X, app, KEYFRAMES, "Load Keyframes From File")
            wait_for_status(app, LOADED)

        with X.started(size, cwd=cwd) as (app, view):
            wait_until_ready(app)
            load(app, 5.0, -2.0)
            press(X, app, KEYFRAMES, "Render Frames To File")
            wait_for_status(app, rendered(earlier_frames), timeout=120)

        # What a kill before this change left: temporaries of the program's
        # own, which go, and a look-alike of another's, which stays.
        for stale in (".frame003.ppm.quillo-AbCd3f", ".frame500.ppm.quillo-Zz0Zz0"):
            with open(os.path.join(cwd, stale), "wb") as f:
                f.write(b"half a frame")
        with open(os.path.join(cwd, "frame003.ppm.AbCd3f"), "wb") as f:
            f.write(b"not ours")

        # Renders over the earlier frames, killed part-way: a third of them
        # asked to end (SIGTERM), which stops between frames.
        for round_number in range(21):
            how = signal.SIGTERM if round_number % 3 == 0 else signal.SIGKILL
            kill_after = rng.randrange(2, 240)
            with self.subTest(round=round_number, signal=how.name, kill_after=kill_after):
                with X.started(size, cwd=cwd) as (app, view):
                    wait_until_ready(app)
                    load(app, 3600.0, 2.0)
                    press(X, app, KEYFRAMES, "Render Frames To File")

                    def far_enough():
                        m = RENDERING.match(status(app) or "")
                        return m and int(m.group(1)) >= kill_after

                    app.poll(far_enough, timeout=120, message="the render to pass frame %d" % kill_after)
                    app.proc.send_signal(how)
                    self.assertEqual(app.wait_exit(), 128 + how if how == signal.SIGTERM else -how)

        # One more render in that directory, then nothing but whole frames.
        with X.started(size, cwd=cwd) as (app, view):
            wait_until_ready(app)
            load(app, 5.0, -2.0)
            press(X, app, KEYFRAMES, "Render Frames To File")
            wait_for_status(app, lambda text: text.startswith(rendered(earlier_frames)), timeout=120)
        names = sorted(os.listdir(cwd))
        frames = [n for n in names if re.fullmatch(r"frame\d{3,}\.ppm", n)]
        self.assertEqual(sorted(set(names) - set(frames)), ["frame003.ppm.AbCd3f", "keyframes.txt"])
        for name in frames:
            self.assertEqual(os.path.getsize(os.path.join(cwd, name)), frame_bytes, name)

    def test_kills_during_saves_leave_the_file_whole_and_no_stray_file(self):
        # The keyframe file is a link to anim.txt, in a directory of its own.
        cwd = os.path.join(X.tmpdir, "saves")
        store = os.path.join(X.tmpdir, "store")
        os.mkdir(cwd)
        os.mkdir(store)
        target = os.path.join(store, "anim.txt")
        os.symlink(target, os.path.join(cwd, "keyframes.txt"))
        old = [Slot(0, 0.0, {0: -1.0}), Slot(1, 2.0, {0: 1.0})]
        write_keyframe_file(store, old, name="anim.txt")
        with open(target) as f:
            whole = f.read()
        with open(os.path.join(store, ".anim.txt.quillo-Q1w2E3"), "w") as f:
            f.write("left by a kill")
        rng = random.Random(17)

        for round_number in range(21):
            how = signal.SIGTERM if round_number % 3 == 0 else signal.SIGKILL
            with self.subTest(round=round_number, signal=how.name):
                with X.started(cwd=cwd) as (app, view):
                    wait_until_ready(app)
                    press(X, app, KEYFRAMES, "Load Keyframes From File")
                    wait_for_status(app, LOADED)
                    save = app.wait_for_control(KEYFRAMES, "button", "Save Keyframes To File")
                    # Saves one after another, and the signal at a moment
                    # among them.
                    presses = rng.randrange(1, 6)
                    for _ in range(presses):
                        X.click(save)
                    app.proc.send_signal(how)
                    app.wait_exit()
                with open(target) as f:
                    self.assertEqual(f.read(), whole, "the keyframe file is not whole")

        with X.started(cwd=cwd) as (app, view):
            wait_until_ready(app)
            press(X, app, KEYFRAMES, "Load Keyframes From File")
            wait_for_status(app, LOADED)
            press(X, app, KEYFRAMES, "Save Keyframes To File")
            wait_for_status(app, "Status: Keyframes saved successfully")
        self.assertEqual(sorted(os.listdir(store)), ["anim.txt"])
        self.assertEqual(sorted(os.listdir(cwd)), ["keyframes.txt"])
        self.assertTrue(os.path.islink(os.path.join(cwd, "keyframes.txt")))
        with open(target) as f:
            self.assertEqual(f.read(), whole)


if __name__ == "__main__":
    unittest.main(verbosity=2)
