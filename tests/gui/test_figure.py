"""The figure in the real program's view: the "Show figure" checkbox, the
cube's picture kept exactly while it is off, every non-root DOF on screen while
it is on, the three render styles, and the same picture in frame files and
during playback as in the view."""

import os
import unittest

import harness
import scene
from controls import (DOF_OF_SPINNER, JOINT_SPINNERS, JOINTS, KEYFRAMES, RENDER, choose_radio, press,
                      load_keyframes, set_checkbox, shown_float, start_program, type_into_spinner, wait_for_status)
from frames import frame_name, rendered
from images import changed_box, colour_edges, colours, covered, dark, parse_ppm, within
from keyframe_text import Slot

X, setUpModule, tearDownModule = harness.module_server()

SHOW_FIGURE = "Show figure"
WIREFRAME, SOLID, OUTLINED = "Wireframe", "Solid", "Solid w/ outlines"
STYLES = (WIREFRAME, SOLID, OUTLINED)

# A value for each non-root DOF, by spinner label: far enough from 0 to move
# its part by many pixels. Right and left limbs get the same values.
DOF_VALUES = {
    "head:": 60.0, "beak:": 1.0,
    "shoulder pitch:": 40.0, "shoulder yaw:": 40.0, "shoulder roll:": 40.0, "elbow:": 60.0,
    "hip pitch:": 40.0, "hip yaw:": 40.0, "hip roll:": 40.0, "knee:": 60.0,
}
NON_ROOT = [(label, nth, DOF_VALUES[label]) for label, nth, _ in JOINT_SPINNERS if label in DOF_VALUES]

# A mid-stride pose, by (spinner label, nth): every limb away from rest.
STRIDE = {
    ("head:", 0): 25.0, ("beak:", 0): 0.6,
    ("shoulder pitch:", 0): 35.0, ("shoulder roll:", 0): 15.0, ("elbow:", 0): 40.0,
    ("shoulder pitch:", 1): -30.0, ("shoulder roll:", 1): 15.0, ("elbow:", 1): 20.0,
    ("hip pitch:", 0): -25.0, ("knee:", 0): 10.0,
    ("hip pitch:", 1): 30.0, ("knee:", 1): 45.0,
}


def set_dof(app, label, nth, value):
    type_into_spinner(X, app, JOINTS, label, "%g" % value, nth, shown=shown_float(value))


def cube_picture(app, view):
    """The view's picture once it shows the cube at rest."""
    shot, _ = scene.wait_for_cube(X, app, view)
    return shot.crop(*view.rect)


def pose(app, view, values):
    """Types the values {(spinner label, nth): value} into the joint spinners,
    each seen drawn before the next."""
    for (label, nth), value in values.items():
        X.wait_for_change(view.rect, lambda: set_dof(app, label, nth, value), describe=app.describe)


def view_picture(app, view, accept=lambda picture: True, message="the view's picture"):
    """The view's picture, once it satisfies `accept` and holds still."""

    def probe():
        picture = X.grab(view.rect)
        return picture if accept(picture) else None

    return harness.poll_steady(probe, message=message, describe=app.describe)


def stride_keyframes():
    """The rest pose at 0 s, the stride at 0.5 s: 13 frames, the last one the stride."""
    return [Slot(0, 0.0), Slot(1, 0.5, {DOF_OF_SPINNER[spinner]: v for spinner, v in STRIDE.items()})]


class CheckboxTest(unittest.TestCase):
    def test_starts_off_toggles_by_click_space_and_tab_and_redraws_the_view(self):
        app, view = start_program(self, X)
        cube = cube_picture(app, view)
        box = app.wait_for_control(RENDER, "checkbox", SHOW_FIGURE)
        self.assertEqual(box.text, "0")

        def shows(text, figure):
            app.wait_for_text(RENDER, "checkbox", SHOW_FIGURE, text)
            view_picture(app, view, lambda picture: (picture != cube) == figure,
                         "the view to show the %s" % ("figure" if figure else "cube"))

        X.click(box)
        shows("1", True)
        # The click leaves the focus on the box, as on a button.
        X.click(box)
        shows("0", False)
        X.key("space")
        shows("1", True)
        # A radio button takes no focus of its own: Tab goes on from the box
        # to "Onion skin" and "Show curves", the window's other checkboxes,
        # then the two export buttons, and round to the box.
        choose_radio(X, app, RENDER, SOLID)
        X.key("Tab", "Tab", "Tab", "Tab", "Tab", "space")
        shows("0", False)
        app.wait_for_text(RENDER, "checkbox", "Onion skin", "0")
        app.wait_for_text(RENDER, "checkbox", "Show curves", "0")


class FigureOffTest(unittest.TestCase):
    def test_styles_and_non_root_dofs_leave_the_cube_picture_exactly_as_it_is(self):
        app, view = start_program(self, X)
        cube = cube_picture(app, view)
        for label, nth, value in NON_ROOT:
            set_dof(app, label, nth, value)
        for style in (SOLID, OUTLINED, WIREFRAME):
            with self.subTest(style=style):
                choose_radio(X, app, RENDER, style)
                # Ticking and unticking the box makes sure the cube is drawn
                # afresh with this style and pose.
                set_checkbox(X, app, RENDER, SHOW_FIGURE, True)
                view_picture(app, view, lambda picture: picture != cube, "the figure")
                set_checkbox(X, app, RENDER, SHOW_FIGURE, False)
                view_picture(app, view, lambda picture: picture == cube, "the cube's picture")


class FigureOnTest(unittest.TestCase):
    def test_each_non_root_dof_moves_its_part(self):
        # Wireframe hides no edge, so a part behind the torso shows too.
        app, view = start_program(self, X)
        cube = cube_picture(app, view)
        set_checkbox(X, app, RENDER, SHOW_FIGURE, True)
        rest = view_picture(app, view, lambda picture: picture != cube, "the figure at rest")
        moved = {}
        for label, nth, value in NON_ROOT:
            with self.subTest(label=label, nth=nth):
                set_dof(app, label, nth, value)
                posed = view_picture(app, view, lambda picture: picture != rest,
                                     "%s #%d %g to move the figure" % (label, nth, value))
                moved[label, nth] = changed_box(rest, posed)
                set_dof(app, label, nth, 0.0)
                view_picture(app, view, lambda picture: picture == rest, "the figure back at rest")
        # The figure's right side is on the screen's left: each right limb's
        # change lies left of the same change of the left limb.
        for label, nth, _ in NON_ROOT:
            if nth == 1 and (label, 0) in moved and (label, 1) in moved:
                right, left = moved[label, 0], moved[label, 1]
                with self.subTest(mirrored=label):
                    self.assertLess(right[0] + right[2] / 2, left[0] + left[2] / 2, (right, left))

    def test_styles_look_as_described(self):
        app, view = start_program(self, X)
        set_checkbox(X, app, RENDER, SHOW_FIGURE, True)
        pose(app, view, STRIDE)
        seen = {}
        for style in STYLES:
            choose_radio(X, app, RENDER, style)
            # The previous style's picture is never taken for this one's.
            seen[style] = view_picture(app, view, lambda picture: picture not in seen.values(),
                                       "the figure in %s" % style)
        flags = {style: covered(picture, harness.BACKGROUND) for style, picture in seen.items()}
        area = {style: f.count(1) for style, f in flags.items()}
        shades = {style: colours(seen[style], flags[style]) for style in STYLES}

        # Wireframe: the edges alone, unlit: a part's lines in its one colour.
        self.assertLess(area[WIREFRAME], area[SOLID] / 3, area)
        line_colours = [colour for colour, _ in shades[WIREFRAME].most_common(2)]
        off_line = sum(n for colour, n in shades[WIREFRAME].items()
                       if not any(max(abs(p - q) for p, q in zip(colour, line)) <= 2 for line in line_colours))
        self.assertEqual(off_line, 0, shades[WIREFRAME].most_common(6))
        # Solid: lit faces in several shades, none black. Unlit, the four
        # part colours would give about five.
        self.assertGreaterEqual(sum(1 for n in shades[SOLID].values() if n >= 100), 10, shades[SOLID].most_common(12))
        self.assertEqual(dark(seen[SOLID], flags[SOLID]), set())
        # Outlines: Solid's silhouette, widened only by the outer half of the
        # lines along its rim; dark lines along Solid's edges, all of them and
        # nowhere else (hidden edges stay hidden).
        solid, outlined = (int.from_bytes(flags[style], "big") for style in (SOLID, OUTLINED))
        self.assertEqual(bin(solid & ~outlined).count("1"), 0, "Solid's silhouette is not all covered with outlines")
        self.assertLess(bin(outlined & ~solid).count("1"), area[SOLID] / 10, area)
        edges = colour_edges(seen[SOLID], flags[SOLID])
        lines = dark(seen[OUTLINED], flags[OUTLINED])
        unlined = edges - within(lines, 1)
        stray = lines - within(edges, 2)
        self.assertLess(len(unlined), len(edges) / 50, "%d of %d edge pixels of Solid without an outline"
                        % (len(unlined), len(edges)))
        self.assertLess(len(stray), len(lines) / 100, "%d of %d outline pixels away from Solid's edges"
                        % (len(stray), len(lines)))


class FigureElsewhereTest(unittest.TestCase):
    def test_rendered_frame_equals_the_view(self):
        app, view = start_program(self, X)
        set_checkbox(X, app, RENDER, SHOW_FIGURE, True)
        for style in STYLES:
            with self.subTest(style=style):
                choose_radio(X, app, RENDER, style)
                # Loading first puts another text on the status line than
                # the previous render's.
                load_keyframes(X, app, stride_keyframes())
                press(X, app, KEYFRAMES, "Render Frames To File")
                wait_for_status(app, lambda text: text.startswith(rendered(13)))

                def frame(k):
                    with open(os.path.join(app.cwd, frame_name(k)), "rb") as f:
                        return parse_ppm(f.read())

                # After the render the view holds the last frame's pose, the stride.
                last = frame(12)
                self.assertTrue(view_picture(app, view) == last, "frame012.ppm is not the view's picture")
                self.assertTrue(frame(0) != last, "the figure does not move through the frames")

    def test_playback_moves_the_figure(self):
        app, view = start_program(self, X)
        load_keyframes(X, app, stride_keyframes())
        set_checkbox(X, app, RENDER, SHOW_FIGURE, True)
        choose_radio(X, app, RENDER, OUTLINED)
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animating...")
        # Only non-root DOFs change, so a cube would never move.
        pictures = []

        def several_poses():
            picture = X.grab(view.rect)
            if picture not in pictures:
                pictures.append(picture)
            return len(pictures) >= 5

        app.poll(several_poses, message="five different pictures during playback")
        press(X, app, KEYFRAMES, "Start / Stop Animation")
        wait_for_status(app, "Status: Animation stopped")


if __name__ == "__main__":
    unittest.main(verbosity=2)
