"""Files that fight back, through the real windows: FIFOs, links, another
user's file, a directory that refuses new files, a file-size limit, values
near the float limit, an ID beyond the table, and renders killed part-way.
Each case checks the status line and what is left on disk."""

import os
import re
import stat
import unittest
from collections import namedtuple

import harness
from controls import KEYFRAMES, press, spinner_text, status, wait_for_status, wait_until_ready
from frames import frame_file_size, frame_name, ppm_header, rendered
from keyframe_text import Slot, keyframe_file_text, write_keyframe_file

X, setUpModule, tearDownModule = harness.module_server()

KEYFRAME_FILE = "keyframes.txt"
# Root passes every permission check; the cases that need them run the
# program as this user.
UNPRIVILEGED = 65534
IS_ROOT = os.geteuid() == 0

# A press of a button in "Keyframe Control" and the status it must give (a
# text, or a test of the text).
Step = namedtuple("Step", "button status")
# launch: keyword arguments for X.launch; prepare(cwd) before the steps, its
# result handed to check(test, app, prepared) after them; skip: why the case
# cannot run here, or None.
Case = namedtuple("Case", "name launch prepare steps check skip")

LOADED = "Status: Keyframes loaded successfully"
SAVED = "Status: Keyframes saved successfully"
SAVED_IN_PLACE = "Status: Keyframes saved successfully (in place, not atomic: the directory is not writable)"
NOT_REGULAR = "Status: Failed to open file keyframes.txt: not a regular file"


def start_up_file():
    """What Save writes right after start-up."""
    return keyframe_file_text([Slot(0, 0.0)])


def read(path):
    with open(path, "rb") as f:
        return f.read()


# -- the cases -------------------------------------------------------------

def fifo(cwd):
    os.mkfifo(os.path.join(cwd, KEYFRAME_FILE))


def fifo_left(test, app, prepared):
    test.assertTrue(stat.S_ISFIFO(os.lstat(os.path.join(app.cwd, KEYFRAME_FILE)).st_mode))


def huge_file(cwd):
    # Sparse: a GiB of nothing, which a reader would take seconds over.
    with open(os.path.join(cwd, KEYFRAME_FILE), "wb") as f:
        f.truncate(1 << 30)


LINKED = [Slot(0, 0.0, {0: 1.5}), Slot(1, 1.0, {0: -1.5})]


def linked_file(cwd):
    os.mkdir(os.path.join(cwd, "data"))
    write_keyframe_file(os.path.join(cwd, "data"), LINKED, name="animation.txt")
    os.symlink("data/animation.txt", os.path.join(cwd, KEYFRAME_FILE))


def link_kept_target_saved(test, app, prepared):
    cwd = app.cwd
    link = os.path.join(cwd, KEYFRAME_FILE)
    test.assertTrue(os.path.islink(link), "the link became a file")
    test.assertEqual(os.readlink(link), "data/animation.txt")
    # The load showed slot 0, so Update Keyframe stored the file's own pose back.
    expected = keyframe_file_text(LINKED)
    test.assertEqual(read(os.path.join(cwd, "data", "animation.txt")).decode(), expected)
    test.assertEqual(sorted(os.listdir(os.path.join(cwd, "data"))), ["animation.txt"])


def others_file(cwd):
    path = write_keyframe_file(cwd, LINKED)
    os.chown(path, UNPRIVILEGED, UNPRIVILEGED)
    os.chmod(path, 0o640)


def owner_and_mode_kept(test, app, prepared):
    path = os.path.join(app.cwd, KEYFRAME_FILE)
    st = os.stat(path)
    test.assertEqual((st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)), (UNPRIVILEGED, UNPRIVILEGED, 0o640))
    test.assertEqual(read(path).decode(), start_up_file())


def unwritable_directory(cwd):
    """As root the program runs as another user, for whom the directory is
    not writable; otherwise as this user, its owner, who makes it so."""
    path = write_keyframe_file(cwd, LINKED)
    os.chmod(path, 0o666)
    if not IS_ROOT:
        os.chmod(cwd, 0o555)
    return os.stat(path).st_ino


def written_in_place(test, app, inode):
    cwd = app.cwd
    if not IS_ROOT:
        os.chmod(cwd, 0o755)
    path = os.path.join(cwd, KEYFRAME_FILE)
    test.assertEqual(os.stat(path).st_ino, inode)
    test.assertEqual(read(path).decode(), start_up_file())
    test.assertEqual(os.listdir(cwd), [KEYFRAME_FILE])


# Enough keyframes with long numbers that the saved file passes FILE_LIMIT,
# which the control map stays well within.
FILE_LIMIT = 8192
MANY = [Slot(i, i * 0.25, {d: 1e6 + d for d in range(24)}) for i in range(32)]


def many_keyframes(cwd):
    write_keyframe_file(cwd, MANY)
    assert os.path.getsize(os.path.join(cwd, KEYFRAME_FILE)) > FILE_LIMIT


def old_file_untouched(test, app, prepared):
    test.assertEqual(read(os.path.join(app.cwd, KEYFRAME_FILE)).decode(), keyframe_file_text(MANY))
    test.assertEqual(os.listdir(app.cwd), [KEYFRAME_FILE])


# Translate x from near the float's top to near its bottom: every frame
# between the two keyframes interpolates to NaN. The last frame (1.0 s) lies
# before the last keyframe, so the render leaves such a pose behind.
EXTREME = [Slot(0, 0.0, {0: 3e38}), Slot(1, 1.02, {0: -3e38})]
EXTREME_FRAMES = 25
NOT_UPDATED = "Status: Keyframe 0 not updated: translate x is not a finite number"


def extreme_values(cwd):
    write_keyframe_file(cwd, EXTREME)


def saved_file_loads_back(test, app, prepared):
    # Slot 1 as loaded, and nothing that is not a number: the file loaded
    # back (the last step).
    text = read(os.path.join(app.cwd, KEYFRAME_FILE)).decode()
    test.assertEqual(text.split("\n")[29:], keyframe_file_text(EXTREME).split("\n")[29:])
    test.assertNotIn("nan", text)
    test.assertNotIn("inf", text)


def update_refused_or_limited(text):
    """Update Keyframe refuses the pose the render left behind, or, where the
    end of a render brings the joint spinners back within their limits,
    stores that limited pose."""
    return text in (NOT_UPDATED, "Status: Keyframe 0 updated successfully")


def id_beyond_the_table(cwd):
    write_keyframe_file(cwd, [Slot(2147483647, 0.0, {0: 1.0})])


def shows_id_31(test, app, prepared):
    test.assertEqual(spinner_text(app, KEYFRAMES, "Keyframe ID:"), "31")


def planted_frame_link(cwd):
    with open(os.path.join(cwd, "victim.txt"), "w") as f:
        f.write("not a frame")
    os.symlink("victim.txt", os.path.join(cwd, "frame000.ppm"))


def link_replaced_victim_untouched(test, app, prepared):
    cwd = app.cwd
    frame = os.path.join(cwd, "frame000.ppm")
    test.assertFalse(os.path.islink(frame))
    blob = read(frame)
    test.assertTrue(blob.startswith(ppm_header(640, 480)))
    test.assertEqual(len(blob), frame_file_size(640, 480))
    test.assertEqual(read(os.path.join(cwd, "victim.txt")), b"not a frame")


CASES = [
    Case("FIFO at keyframes.txt", {}, fifo,
         [Step("Load Keyframes From File", NOT_REGULAR),
          Step("Load Keyframe", "Status: Keyframe 0 loaded successfully"),
          Step("Save Keyframes To File", NOT_REGULAR)],
         fifo_left, None),
    Case("keyframes.txt of a GiB", {}, huge_file,
         [Step("Load Keyframes From File",
               "Status: Failed to open file keyframes.txt: over 16 MiB, too large for a keyframe file")],
         lambda test, app, prepared: None, None),
    Case("keyframes.txt a link into another directory", {}, linked_file,
         [Step("Load Keyframes From File", LOADED), Step("Update Keyframe", "Status: Keyframe 0 updated successfully"),
          Step("Save Keyframes To File", SAVED)],
         link_kept_target_saved, None),
    Case("keyframes.txt of another user", {}, others_file,
         [Step("Save Keyframes To File", SAVED)], owner_and_mode_kept,
         None if IS_ROOT else "only root can make a file of another user"),
    Case("directory not writable, keyframes.txt writable", {"user": UNPRIVILEGED} if IS_ROOT else {},
         unwritable_directory, [Step("Save Keyframes To File", SAVED_IN_PLACE)], written_in_place, None),
    Case("file-size limit (ulimit -f)", {"file_size_limit": FILE_LIMIT}, many_keyframes,
         [Step("Load Keyframes From File", LOADED),
          Step("Save Keyframes To File", "Status: Failed to write file keyframes.txt: File too large")],
         old_file_untouched, None),
    Case("values near the float limit through render, update and save", {}, extreme_values,
         [Step("Load Keyframes From File", LOADED), Step("Render Frames To File", rendered(EXTREME_FRAMES)),
          Step("Update Keyframe", update_refused_or_limited), Step("Save Keyframes To File", SAVED),
          Step("Load Keyframes From File", LOADED)],
         saved_file_loads_back, None),
    Case("a slot holding an ID beyond the table", {}, id_beyond_the_table,
         [Step("Load Keyframes From File", LOADED),
          Step("Load Keyframe", "Status: Keyframe 0 loaded successfully; it carries ID 31")],
         shows_id_31, None),
    Case("frame000.ppm a link planted at a frame's name", {}, planted_frame_link,
         [Step("Render Frames To File", rendered(1))], link_replaced_victim_untouched, None),
]


class HostileFilesTest(unittest.TestCase):

    def test_hostile_files(self):
        for case in CASES:
            with self.subTest(case.name):
                if case.skip:
                    self.skipTest(case.skip)
                with X.started(**case.launch) as (app, view):
                    wait_until_ready(app)
                    prepared = case.prepare(app.cwd)
                    for step in case.steps:
                        expected = step.status if callable(step.status) else step.status.__eq__
                        # Else the wait could end before the press took effect.
                        self.assertFalse(expected(status(app)), "the status already reads %r" % status(app))
                        press(X, app, KEYFRAMES, step.button)
                        wait_for_status(app, step.status)
                    self.assertTrue(app.running(), app.describe())
                    case.check(self, app, prepared)


# -- renders killed part-way ------------------------------------------------

# Small frames, so that a render killed late has written little. The earlier
# render is five seconds long; the killed ones an hour, so that every kill
# comes while frames are being written, some over the earlier render's files
# and some beyond them.
SIZE = ("80", "60")
FRAMES = 121
RENDERING = re.compile(r"Status: Rendering frame (\d+)")


def still_cube(x, seconds):
    return [Slot(0, 0.0, {0: x}), Slot(1, seconds, {0: x})]


class KilledRenderTest(unittest.TestCase):

    def frames(self, cwd):
        """Every frame file and every file whose name starts like one (a
        frame the kill caught between two names), with its bytes."""
        return {name: read(os.path.join(cwd, name)) for name in os.listdir(cwd) if name.startswith("frame")}

    def test_killed_renders_leave_only_complete_frames(self):
        cwd = os.path.join(X.tmpdir, "killed-renders")
        os.mkdir(cwd)
        names = [frame_name(k) for k in range(FRAMES)]
        size = frame_file_size(*(int(v) for v in SIZE))

        # An earlier, complete render: the cube on the left in every frame.
        with X.started(SIZE, cwd=cwd) as (app, view):
            wait_until_ready(app)
            write_keyframe_file(cwd, still_cube(-2.0, 5.0))
            press(X, app, KEYFRAMES, "Load Keyframes From File")
            wait_for_status(app, LOADED)
            press(X, app, KEYFRAMES, "Render Frames To File")
            wait_for_status(app, rendered(FRAMES), timeout=120)
        earlier = self.frames(cwd)
        self.assertEqual(sorted(earlier), names)
        left = set(earlier.values())
        self.assertEqual(len(left), 1)
        self.assertEqual(len(next(iter(left))), size)

        # Renders of the cube on the right, killed at different points.
        right = None
        for kill_after in (5, 40, 80, 300, 600):
            with self.subTest(kill_after=kill_after):
                with X.started(SIZE, cwd=cwd) as (app, view):
                    wait_until_ready(app)
                    write_keyframe_file(cwd, still_cube(2.0, 3600.0))
                    press(X, app, KEYFRAMES, "Load Keyframes From File")
                    wait_for_status(app, LOADED)
                    press(X, app, KEYFRAMES, "Render Frames To File")

                    def far_enough():
                        m = RENDERING.match(status(app) or "")
                        return m and int(m.group(1)) >= kill_after

                    app.poll(far_enough, timeout=120, message="the render to pass frame %d" % kill_after)
                    app.proc.kill()
                    app.wait_exit()

                found = self.frames(cwd)
                self.assertEqual(sorted(n for n in found if n in names), names, "a frame file went missing")
                if right is None:
                    right = found[names[0]]
                    self.assertNotIn(right, left)
                    self.assertEqual(len(right), size)
                complete = left | {right}
                for name, blob in sorted(found.items()):
                    self.assertTrue(blob in complete, "%s is not a complete frame (%d bytes)" % (name, len(blob)))


if __name__ == "__main__":
    unittest.main(verbosity=2)
