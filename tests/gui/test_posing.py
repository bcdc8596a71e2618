"""Posing the figure in the view with the mouse, in the real program: the part
under the pointer is highlighted in the view alone, a drag turns the joint of
the part it grabs, a Ctrl+drag moves a foot, "Pin feet" keeps the feet where
they stand while the body moves, and a drag on the background still orbits.

Where a part shows is found the way a person finds it, from the picture: the
pixels that move when that part's joint moves."""

import hashlib
import os
import time
import unittest

import harness
from controls import (JOINTS, KEYFRAMES, RENDER, choose_radio, joint_spinner_texts, press, set_checkbox,
                      start_program, status, type_into_spinner, wait_for_status)
from frames import frame_name, rendered
from images import covered

X, setUpModule, tearDownModule = harness.module_server("1280x800x24")

BACKGROUND = (179, 179, 230)  # the view's clear colour, 0.7 0.7 0.9
ORANGE = (255, 140, 20)        # the feet and the beak, lit, near enough
R_ELBOW, R_KNEE, L_KNEE = 20, 22, 23
REST = {dof: "0.000" for dof in range(24)}


def picture(view):
    return X.screenshot().crop(*view.rect)


def steady_picture(app, view):
    """The view's picture once two grabs in a row agree."""
    seen = [None]

    def probe():
        shot = picture(view)
        same = shot == seen[0]
        seen[0] = shot
        return shot if same else None

    return app.poll(probe, message="the view to hold still")


def pixels_where(pic, test):
    w = pic.width
    return {(i % w, i // w) for i in range(w * pic.height) if test(pic.data[3 * i:3 * i + 3])}


def is_figure(rgb):
    return max(abs(a - b) for a, b in zip(rgb, BACKGROUND)) > 8


def is_orange(rgb):
    return rgb[0] > 150 and 60 < rgb[1] < 200 and rgb[2] < 90


def centre(points):
    xs = sorted(x for x, _ in points)
    ys = sorted(y for _, y in points)
    return xs[len(xs) // 2], ys[len(ys) // 2]


def overlap(a, b):
    return len(a & b) / len(a | b) if a | b else 1.0


class PosingTest(unittest.TestCase):

    def setUp(self):
        self.app, self.view = start_program(self, X)
        set_checkbox(X, self.app, RENDER, "Show figure", True)
        choose_radio(X, self.app, RENDER, "Solid")
        self.corner = (self.view.x + 10, self.view.y + 10)  # background, where nothing is highlighted
        X.move(self.corner)

    def to_screen(self, point):
        return (self.view.x + point[0], self.view.y + point[1])

    def moved_by(self, label, nth, value, keep):
        """Pixels of the rest pose that the joint's value moves away: where
        `keep` holds in the rest picture and no longer holds with the value."""
        rest = steady_picture(self.app, self.view)
        type_into_spinner(X, self.app, JOINTS, label, value, nth, shown="%.3f" % float(value))
        X.move(self.corner)
        moved = steady_picture(self.app, self.view)
        type_into_spinner(X, self.app, JOINTS, label, "0", nth, shown="0.000")
        X.move(self.corner)
        before = pixels_where(rest, keep)
        after = pixels_where(moved, keep)
        # The press that undid the value must not show in what follows.
        self.assertEqual(steady_picture(self.app, self.view), rest)
        return before - after

    def test_hover_highlights_in_the_view_alone(self):
        app, view = self.app, self.view
        plain = steady_picture(app, view)
        X.move(view.centre)  # the torso
        app.poll(lambda: picture(view) != plain, message="the torso under the pointer to be highlighted")
        X.move(self.corner)
        app.poll(lambda: picture(view) == plain, message="the highlight to go with the pointer")

        def render_digests():
            press(X, app, KEYFRAMES, "Render Frames To File")
            wait_for_status(app, rendered(1))
            with open(os.path.join(app.cwd, frame_name(0)), "rb") as f:
                return hashlib.sha1(f.read()).hexdigest()

        away = render_digests()
        # The torso clicked (selected) and hovered while the render runs.
        X.click(view.centre)
        app.wait_for_control(JOINTS, "panel", "Root")
        app.poll(lambda: app.control(JOINTS, "panel", "Root").text == "highlighted",
                 message="the torso's panel to be highlighted")
        X.move(view.centre)
        self.assertEqual(render_digests(), away, "a highlighted part reached the frame file")

    def test_a_drag_on_the_forearm_turns_the_elbow_and_undo_restores_it(self):
        app = self.app
        forearm = self.moved_by("elbow:", 0, "70", is_figure)
        self.assertTrue(forearm, "bending the right elbow moved nothing")
        grab = self.to_screen(centre(forearm))
        # From the start view, above the figure, a hand that swings forward
        # comes towards the camera: down on the screen.
        X.drag(grab, (grab[0], grab[1] + 40), steps=8)
        app.poll(lambda: joint_spinner_texts(app)[R_ELBOW] != "0.000", message="the right elbow to bend")
        shown = joint_spinner_texts(app)
        self.assertGreater(float(shown[R_ELBOW]), 0.0)
        self.assertEqual({d: t for d, t in shown.items() if d != R_ELBOW}, {d: t for d, t in REST.items()
                                                                         if d != R_ELBOW})
        X.key_over(self.corner, "ctrl+z")
        wait_for_status(app, "Status: Undid right forearm drag")
        app.poll(lambda: joint_spinner_texts(app) == REST, message="the rest pose back")

        # Escape during a drag: the pose of the press, and no step to undo.
        X.xdotool("mousemove", *grab, "mousedown", 1, "mousemove", grab[0], grab[1] + 15,
                  "mousemove", grab[0], grab[1] + 30)
        app.poll(lambda: joint_spinner_texts(app)[R_ELBOW] != "0.000", message="the elbow to bend again")
        X.xdotool("key", "Escape", "mouseup", 1)
        wait_for_status(app, "Status: Drag cancelled")
        app.poll(lambda: joint_spinner_texts(app) == REST, message="the pose of the press back")
        # The cancelled drag is no step: what undo takes back is the elbow
        # typed to 0 while the forearm was found.
        X.key_over(self.corner, "ctrl+z")
        wait_for_status(app, "Status: Undid right elbow change")

    def test_the_part_follows_the_pointer_from_the_front_and_from_the_back(self):
        app, view = self.app, self.view
        # Each time the arm that shows beside the torso: the start view sees
        # the figure's right side, the back its left.
        for side, nth in (("front", 0), ("back", 1)):
            with self.subTest(side):
                if side == "back":
                    # Half a turn round: 0.5 degrees a pixel across the background.
                    X.drag(self.corner, (self.corner[0] + 360, self.corner[1]), steps=24)
                    X.move(self.corner)
                arm = self.moved_by("shoulder roll:", nth, "40", is_figure)
                self.assertTrue(arm, "raising the arm moved nothing")
                rest = steady_picture(app, view)
                # The arm hangs down: its upper third is the upper arm's.
                top, bottom = min(y for _, y in arm), max(y for _, y in arm)
                grab = self.to_screen(centre({(x, y) for x, y in arm if y < top + (bottom - top) / 3}))
                # The arm's outer edge, away from the torso, shows where it is
                # when it swings in behind the torso as well as out.
                rows = range(top, bottom + 1)
                outward = -1 if centre(arm)[0] < view.width // 2 else 1

                def outer_edge(pic):
                    xs = [x for x, y in pixels_where(pic, is_figure) if y in rows]
                    return min(xs) if outward < 0 else max(xs)

                for across in (30, -30):
                    X.drag(grab, (grab[0] + across, grab[1]), steps=8)
                    X.move(self.corner)
                    moved = outer_edge(steady_picture(app, view)) - outer_edge(rest)
                    self.assertGreater(moved * across, 0, "dragged %+d px across, the arm went %+d" % (across, moved))
                    X.key_over(self.corner, "ctrl+z")
                    app.poll(lambda: steady_picture(app, view) == rest, message="the arm back")

    def test_a_ctrl_drag_puts_the_ankle_under_the_pointer(self):
        app, view = self.app, self.view
        foot = self.moved_by("knee:", 0, "60", is_orange)
        self.assertTrue(foot, "bending the right knee moved no orange")
        grab = self.to_screen(centre(foot))
        release = (grab[0] - 30, grab[1] - 25)
        X.xdotool("mousemove", *grab, "keydown", "ctrl", "mousedown", 1,
                  *[a for k in range(1, 9) for a in ("mousemove", grab[0] + (release[0] - grab[0]) * k // 8,
                                                     grab[1] + (release[1] - grab[1]) * k // 8)],
                  "mouseup", 1, "keyup", "ctrl")
        X.move(self.corner)
        app.poll(lambda: joint_spinner_texts(app)[R_KNEE] != "0.000" or status(app) == "Status: Out of reach",
                 message="the right leg to follow the foot")
        self.assertNotEqual(status(app), "Status: Out of reach")
        shot = steady_picture(app, view)
        x, y = release[0] - view.x, release[1] - view.y
        self.assertTrue(is_figure(shot.data[3 * (y * shot.width + x):3 * (y * shot.width + x) + 3]),
                        "nothing of the figure under the release point")

    def test_pinned_feet_stay_while_the_body_goes_down(self):
        app, view = self.app, self.view
        set_checkbox(X, app, JOINTS, "Pin feet", True)
        X.move(self.corner)
        below_torso = lambda points: {(x, y) for x, y in points if y > view.height // 2}
        feet = below_torso(pixels_where(steady_picture(app, view), is_orange))
        type_into_spinner(X, app, JOINTS, "translate y:", "-0.4", shown="-0.400")
        X.move(self.corner)
        app.poll(lambda: joint_spinner_texts(app)[R_KNEE] != "0.000", message="the knees to bend")
        shown = joint_spinner_texts(app)
        self.assertGreater(float(shown[R_KNEE]), 0.0)
        self.assertGreater(float(shown[L_KNEE]), 0.0)
        after = below_torso(pixels_where(steady_picture(app, view), is_orange))
        # The ankles stay put; the feet, fixed to the shins, tip with them, so
        # their pictures only partly cover each other: about 43 % here, where
        # feet that went down with the body would cover nothing of theirs.
        self.assertGreaterEqual(overlap(feet, after), 0.3, "the feet moved: %d and %d pixels, %d in common"
                                % (len(feet), len(after), len(feet & after)))
        self.assertNotIn("slipped", status(app))

    def test_a_drag_on_the_background_orbits(self):
        app, view = self.app, self.view
        before = steady_picture(app, view)
        X.drag(self.corner, (self.corner[0] + 80, self.corner[1] + 20), steps=8)
        X.move(self.corner)
        app.poll(lambda: picture(view) != before, message="the camera to orbit")
        self.assertEqual(joint_spinner_texts(app), REST)


if __name__ == "__main__":
    unittest.main(verbosity=2)
