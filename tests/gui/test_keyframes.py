"""Keyframe editing and storage through the real windows: posing with the
"Joint Control" spinners, Update Keyframe, Save and Load Keyframes, Load
Keyframe, Quit, and the status line's reports of bad and missing files."""

import os
import unittest

import harness
import scene
from controls import (JOINTS, KEYFRAMES, JOINT_SPINNERS, DOF_OF_SPINNER, joint_spinner_texts, press,
                      shown_float, spinner_text, type_into_spinner, wait_for_status, wait_until_ready)
from keyframe_text import Slot, keyframe_file_text, write_keyframe_file

X, setUpModule, tearDownModule = harness.module_server()

# Keyframes stored one after another. Each types its time and a few joint
# values, (label, nth, typed, value the spinner keeps); the others keep what
# the previous keyframe left in the spinners.
POSES = [
    (0, "0.5", [("translate x:", 0, "-1.5", -1.5), ("translate y:", 0, "0.75", 0.75),
                ("head:", 0, "30", 30.0), ("beak:", 0, "0.5", 0.5)]),
    (1, "1.25", [("translate x:", 0, "2", 2.0), ("translate y:", 0, "-1", -1.0),
                 ("rotate x:", 0, "200", -180.0),        # wraps
                 ("knee:", 0, "200", 75.0),               # clamps
                 ("beak:", 0, "-3", 0.0),                 # clamps
                 ("shoulder pitch:", 1, "-20.5", -20.5)]),  # the left arm's
    (2, "2.5", [("translate x:", 0, "0.25", 0.25), ("translate z:", 0, "-1", -1.0),
                ("head:", 0, "250", 180.0),               # clamps, unlike rotate x
                ("elbow:", 1, "33.3", 33.3), ("hip yaw:", 1, "-12", -12.0)]),
]


def translation(dofs):
    return tuple(dofs.get(i, 0.0) for i in range(3))


class KeyframeStorageTest(unittest.TestCase):

    def test_pose_store_save_quit_and_restore(self):
        app = X.launch()
        self.addCleanup(app.stop)
        view = wait_until_ready(app)
        scene.wait_for_cube(X, app, view, (0.0, 0.0, 0.0))

        dofs = {}
        slots = []
        for id, time, typed in POSES:
            type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", str(id), shown=str(id))
            type_into_spinner(X, app, KEYFRAMES, "Time:", time, shown=shown_float(float(time)))
            for label, nth, text, kept in typed:
                with self.subTest(keyframe=id, spinner=(label, nth), typed=text):
                    type_into_spinner(X, app, JOINTS, label, text, nth, shown=shown_float(kept))
                dofs[DOF_OF_SPINNER[(label, nth)]] = kept
            if id == 0:
                # The translate spinners move the cube as they change.
                scene.wait_for_cube(X, app, view, translation(dofs))
            press(X, app, KEYFRAMES, "Update Keyframe")
            # Keyframe 0 is there from the start, at 0 s.
            if id == 0:
                wait_for_status(app, "Status: Keyframe 0 updated; its time moved from 0.000 s to %s s"
                                % shown_float(float(time)))
            else:
                wait_for_status(app, "Status: Keyframe %d updated successfully" % id)
            slots.append(Slot(id, float(time), dofs))

        press(X, app, KEYFRAMES, "Save Keyframes To File")
        wait_for_status(app, "Status: Keyframes saved successfully")
        path = os.path.join(app.cwd, "keyframes.txt")
        with open(path, "rb") as f:
            saved = f.read()
        self.assertEqual(saved.decode(), keyframe_file_text(slots))
        self.assertEqual(saved.count(b"\n"), 83)

        press(X, app, KEYFRAMES, "Quit")
        self.assertEqual(app.wait_exit(), 0, app.describe())
        with open(path, "rb") as f:
            self.assertEqual(f.read(), saved, "Quit changed keyframes.txt")

        again = X.launch(cwd=app.cwd)
        self.addCleanup(again.stop)
        view = wait_until_ready(again)
        press(X, again, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(again, "Status: Keyframes loaded successfully")
        # The controls show keyframe 0 as loaded, so an Update stores a pose of the file's.
        first = slots[0]
        self.assertEqual(joint_spinner_texts(again), {dof: shown_float(first.dof(dof)) for _, _, dof in JOINT_SPINNERS})
        self.assertEqual(spinner_text(again, KEYFRAMES, "Time:"), shown_float(first.time))
        self.assertEqual(spinner_text(again, KEYFRAMES, "Keyframe ID:"), "0")
        _, start = scene.wait_for_cube(X, again, view, translation(first.dofs))

        type_into_spinner(X, again, KEYFRAMES, "Keyframe ID:", "1", shown="1")
        press(X, again, KEYFRAMES, "Load Keyframe")
        wait_for_status(again, "Status: Keyframe 1 loaded successfully")
        stored = slots[1]
        self.assertEqual(joint_spinner_texts(again),
                         {dof: shown_float(stored.dof(dof)) for _, _, dof in JOINT_SPINNERS})
        self.assertEqual(spinner_text(again, KEYFRAMES, "Time:"), shown_float(stored.time))
        self.assertEqual(spinner_text(again, KEYFRAMES, "Keyframe ID:"), "1")
        _, moved = scene.wait_for_cube(X, again, view, translation(stored.dofs))
        # Translate x 2 and y -1: right of and below where it started.
        self.assertGreater(moved.bbox[0], start.bbox[0])
        self.assertGreater(moved.bbox[1], start.bbox[1])

    def test_bad_and_missing_files_are_reported_and_change_nothing(self):
        app = X.launch()
        self.addCleanup(app.stop)
        wait_until_ready(app)
        kept = [Slot(0, 0.0, {0: 1.5, 1: -1.0})]
        write_keyframe_file(app.cwd, kept)
        press(X, app, KEYFRAMES, "Load Keyframes From File")
        wait_for_status(app, "Status: Keyframes loaded successfully")

        # Each bad file would put 3 into slot 0's translate x before its fault.
        good = keyframe_file_text([Slot(0, 0.0, {0: 3.0}), Slot(1, 1.0, {0: 3.0})]).split("\n")

        def with_line(number, text):
            lines = list(good)
            lines[number - 1] = text
            return "\n".join(lines)

        cases = [
            # name, file text (None: no file), status line
            ("not a number", with_line(30, "abc"), "Status: Invalid keyframe file keyframes.txt at line 30"),
            ("nan", with_line(6, "nan"), "Status: Invalid keyframe file keyframes.txt at line 6"),
            ("count 32", with_line(1, "32"), "Status: Invalid keyframe file keyframes.txt at line 1"),
            ("missing", None, "Status: Failed to open file keyframes.txt: No such file or directory"),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                path = os.path.join(app.cwd, "keyframes.txt")
                if text is None:
                    os.remove(path)
                else:
                    write_keyframe_file(app.cwd, text)
                press(X, app, KEYFRAMES, "Load Keyframes From File")
                wait_for_status(app, message)

        # The table still holds the good file's keyframe.
        press(X, app, KEYFRAMES, "Load Keyframe")
        wait_for_status(app, "Status: Keyframe 0 loaded successfully")
        shown = joint_spinner_texts(app)
        self.assertEqual((shown[0], shown[1]), ("1.500", "-1.000"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
