"""Mirror Pose, Copy Pose and Paste Pose in the real program: what Mirror
does to each DOF, twice giving the pose back, the view redrawn; copying and
pasting by button and by Ctrl+C / Ctrl+V over the view, Time and Keyframe ID
kept; both editing steps that Ctrl+Z undoes."""

import unittest

import harness
from controls import (JOINTS, KEYFRAMES, RENDER, choose_radio, joint_spinner_texts, press, set_checkbox, shown_float,
                      spinner_text, start_program, type_into_spinner, wait_for_status)
from keyframe_text import Slot

X, setUpModule, tearDownModule = harness.module_server()

# A pose with a value of its own for every DOF, by index, within the limits.
POSE = {0: 1.5, 1: 0.5, 2: -1.0, 3: 20.0, 4: 30.0, 5: -40.0, 6: 50.0,
        7: 10.0, 8: 20.0, 9: 30.0, 10: -15.0, 11: -25.0, 12: 35.0,
        13: 12.0, 14: 22.0, 15: 32.0, 16: -14.0, 17: -24.0, 18: 34.0,
        19: 0.4, 20: 40.0, 21: 60.0, 22: 45.0, 23: 15.0}
OTHER = {0: -2.0, 6: -20.0, 7: 30.0, 13: -30.0, 20: 10.0, 23: 70.0}

# Mirror Pose: each DOF, by name, takes the value of the DOF given, with the sign given.
MIRRORED = [
    ("translate x", 0, 0, -1), ("translate y", 1, 1, 1), ("translate z", 2, 2, 1),
    ("rotate x", 3, 3, 1), ("rotate y", 4, 4, -1), ("rotate z", 5, 5, -1), ("head", 6, 6, -1), ("beak", 19, 19, 1),
    ("right shoulder pitch", 7, 10, 1), ("right shoulder yaw", 8, 11, 1), ("right shoulder roll", 9, 12, 1),
    ("left shoulder pitch", 10, 7, 1), ("left shoulder yaw", 11, 8, 1), ("left shoulder roll", 12, 9, 1),
    ("right hip pitch", 13, 16, 1), ("right hip yaw", 14, 17, 1), ("right hip roll", 15, 18, 1),
    ("left hip pitch", 16, 13, 1), ("left hip yaw", 17, 14, 1), ("left hip roll", 18, 15, 1),
    ("right elbow", 20, 21, 1), ("left elbow", 21, 20, 1), ("right knee", 22, 23, 1), ("left knee", 23, 22, 1),
]


def shown_pose(values):
    """What the 24 joint spinners show for a pose {index: value} (others 0)."""
    return {dof: shown_float(values.get(dof, 0.0)) for dof in range(24)}


def wait_for_pose(app, values):
    want = shown_pose(values)
    app.poll(lambda: joint_spinner_texts(app) == want, message="the joint spinners to show %r" % want)


def view_picture(app, view, accept=lambda picture: True, message="the view's picture"):
    def probe():
        picture = X.grab(view.rect)
        return picture if accept(picture) else None

    return harness.poll_steady(probe, message=message, describe=app.describe)


def load_keyframe(app, slot, time_shown):
    type_into_spinner(X, app, KEYFRAMES, "Keyframe ID:", str(slot), shown=str(slot))
    press(X, app, KEYFRAMES, "Load Keyframe")
    wait_for_status(app, "Status: Keyframe %d loaded successfully" % slot)
    app.wait_for_text(KEYFRAMES, "spinner", "Time:", time_shown)


class MirrorTest(unittest.TestCase):
    def test_mirror_swaps_the_limbs_negates_the_sideways_values_and_twice_gives_the_pose_back(self):
        app, view = start_program(self, X, keyframes=[Slot(0, 0.25, POSE)])
        set_checkbox(X, app, RENDER, "Show figure", True)
        choose_radio(X, app, RENDER, "Solid w/ outlines")
        wait_for_pose(app, POSE)
        original = view_picture(app, view)

        press(X, app, JOINTS, "Mirror Pose")
        wait_for_status(app, "Status: Pose mirrored")
        expected = {dof: POSE[source] * sign for _, dof, source, sign in MIRRORED}
        # Once the spinners have left the pose and hold still, each value is
        # checked by name.
        before = shown_pose(POSE)

        def moved():
            now = joint_spinner_texts(app)
            return now if now != before else None

        shown = harness.poll_steady(moved, message="the joint spinners to leave the pose", describe=app.describe)
        for name, dof, source, sign in MIRRORED:
            with self.subTest(name):
                self.assertEqual(shown[dof], shown_float(POSE[source] * sign))
        self.assertEqual(spinner_text(app, KEYFRAMES, "Time:"), "0.250")
        view_picture(app, view, lambda picture: picture != original, "the view to show the mirrored pose")

        press(X, app, JOINTS, "Mirror Pose")
        wait_for_pose(app, POSE)
        view_picture(app, view, lambda picture: picture == original, "the view to show the pose again")

        # Each is a step: undo goes back through both.
        X.key_over(view, "ctrl+z")
        wait_for_status(app, "Status: Undid Mirror Pose")
        wait_for_pose(app, expected)


class ClipboardTest(unittest.TestCase):
    def test_copy_and_paste_by_button_and_by_key_keep_time_and_keyframe_id(self):
        app, view = start_program(self, X, keyframes=[Slot(0, 0.0, POSE), Slot(1, 1.5, OTHER)])
        wait_for_pose(app, POSE)
        press(X, app, JOINTS, "Paste Pose")
        wait_for_status(app, "Status: Nothing to paste: copy a pose first")
        wait_for_pose(app, POSE)

        press(X, app, JOINTS, "Copy Pose")
        wait_for_status(app, "Status: Pose copied")
        load_keyframe(app, 1, "1.500")
        wait_for_pose(app, OTHER)
        press(X, app, JOINTS, "Paste Pose")
        wait_for_status(app, "Status: Pose pasted")
        wait_for_pose(app, POSE)
        self.assertEqual(spinner_text(app, KEYFRAMES, "Time:"), "1.500")
        self.assertEqual(spinner_text(app, KEYFRAMES, "Keyframe ID:"), "1")
        X.key_over(view, "ctrl+z")
        wait_for_status(app, "Status: Undid Paste Pose")
        wait_for_pose(app, OTHER)

        # The keys, over the view: Ctrl+C copies the pose shown now.
        X.key_over(view, "ctrl+c")
        wait_for_status(app, "Status: Pose copied")
        load_keyframe(app, 0, "0.000")
        wait_for_pose(app, POSE)
        X.key_over(view, "ctrl+v")
        wait_for_status(app, "Status: Pose pasted")
        wait_for_pose(app, OTHER)
        self.assertEqual(spinner_text(app, KEYFRAMES, "Time:"), "0.000")
        self.assertEqual(spinner_text(app, KEYFRAMES, "Keyframe ID:"), "0")

        # And over a control window where no text is being edited.
        X.move(app.control(RENDER, "checkbox", "Show figure"))
        X.key("ctrl+z")
        wait_for_status(app, "Status: Undid Paste Pose")
        wait_for_pose(app, POSE)
        X.move(app.control(JOINTS, "button", "Mirror Pose"))
        X.key("ctrl+v")
        wait_for_status(app, "Status: Pose pasted")
        wait_for_pose(app, OTHER)


if __name__ == "__main__":
    unittest.main(verbosity=2)
