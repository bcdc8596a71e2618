#!/usr/bin/env python3
"""Regenerates the README's screenshots under an Xvfb of their own, as PNG:
the program at its default size with its four windows, as it starts; then
the view alone with the figure shown in "Solid w/ outlines", in a pose; then
the same with the pointer over the torso, which the view highlights; then the
"Curves" window with the right knee's curve of a short animation.

    scripts/screenshot.py [windows.png [figure.png [posing.png [curves.png]]]]
        (default: docs/screenshot.png docs/figure.png docs/posing.png docs/curves.png)

`make screenshot` runs it. The program is $QUILLO_BIN, else build/quillo.
"""

import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "gui"))

import harness  # noqa: E402
from controls import (CONTROL_WINDOWS, JOINTS, KEYFRAMES, RENDER, choose_radio, load_keyframes,  # noqa: E402
                      set_checkbox, shown_float, type_into_spinner, wait_for_status)
from keyframe_text import Slot  # noqa: E402

# Arms out, the right knee up and bent, the beak open, the head turned to
# its left: every limb away from rest and both arms clear of the torso. By
# (spinner label, nth): nth 0 is the right limb, 1 the left.
POSE = {
    ("head:", 0): 20.0, ("beak:", 0): 0.6,
    ("shoulder pitch:", 0): 20.0, ("shoulder roll:", 0): 40.0, ("elbow:", 0): 60.0,
    ("shoulder pitch:", 1): 30.0, ("shoulder roll:", 1): 45.0, ("elbow:", 1): 45.0,
    ("hip pitch:", 0): 35.0, ("knee:", 0): 60.0,
    ("hip roll:", 1): 15.0,
}


def four_windows(x, app):
    """The four windows' bounding rectangle once their layout holds still."""
    titles = (app.title,) + CONTROL_WINDOWS
    for title in titles:
        app.wait_for_window(title)
    # The status line is among the last controls laid out.
    wait_for_status(app, lambda text: text.startswith("Status:"))

    # Control windows take their size from their layout after they appear,
    # so read the geometry only once it holds still.
    def geometry():
        now = [x.find_window(title) for title in titles]
        return None if None in now else now

    windows = harness.poll_steady(geometry, message="the four windows' geometry", describe=app.describe)
    left = min(w.x for w in windows)
    top = min(w.y for w in windows)
    right = max(w.x + w.width for w in windows)
    bottom = max(w.y + w.height for w in windows)
    return (left, top, right - left, bottom - top)


def figure_in_pose(x, app, view):
    """The view's picture with the figure in POSE, each change seen drawn."""

    def changed(change):
        return x.wait_for_change(view.rect, change, describe=app.describe)

    changed(lambda: set_checkbox(x, app, RENDER, "Show figure", True))
    changed(lambda: choose_radio(x, app, RENDER, "Solid w/ outlines"))
    picture = None
    for (label, nth), value in POSE.items():
        picture = changed(lambda: type_into_spinner(x, app, JOINTS, label, "%g" % value, nth,
                                                    shown=shown_float(value)))
    return picture


# A kick: the right knee bends, straightens past its rest, bends again and
# settles, with the hip swinging through; the last keyframe holds the knee
# near its limit, where the cubic runs along it.
KNEE, HIP = 22, 13
KICK = [Slot(0, 0.0, {KNEE: 5.0, HIP: -10.0}), Slot(1, 0.5, {KNEE: 60.0, HIP: 20.0}),
        Slot(2, 1.0, {KNEE: 10.0, HIP: 40.0}), Slot(3, 1.5, {KNEE: 70.0, HIP: 0.0}),
        Slot(4, 2.0, {KNEE: 75.0, HIP: -10.0})]


def curves_of_a_kick(x, app):
    """The "Curves" window with the right knee's curve of KICK, keyframe 2
    selected."""
    load_keyframes(x, app, KICK)
    set_checkbox(x, app, RENDER, "Show curves", True)
    window = app.wait_for_window("Curves")
    x.click(app.wait_for_control(JOINTS, "spinner", "knee:", 0))
    app.wait_for_text("Curves", "curves", "Curves", lambda text: text.endswith(" curve right knee"))
    timeline = app.wait_for_control(KEYFRAMES, "timeline", "Timeline")
    x.click((timeline.x + 4 + round((timeline.w - 9) / 2), timeline.y + timeline.h // 2))
    wait_for_status(app, "Status: Time 1.000 s (keyframe 2)")
    x.move((window.x + window.width + 20, window.y))  # no hover on the picture
    return x.wait_for_stable_screen(window.rect, describe=app.describe)


def save(picture, path):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    picture.save_png(path)
    print("saved %dx%d screenshot to %s" % (picture.width, picture.height, path))


def main(argv):
    docs = os.path.join(REPO, "docs")
    windows_path = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(docs, "screenshot.png"))
    figure_path = os.path.abspath(argv[2] if len(argv) > 2 else os.path.join(docs, "figure.png"))
    posing_path = os.path.abspath(argv[3] if len(argv) > 3 else os.path.join(docs, "posing.png"))
    curves_path = os.path.abspath(argv[4] if len(argv) > 4 else os.path.join(docs, "curves.png"))
    with harness.XServer() as x:
        app = x.launch()
        rect = four_windows(x, app)
        save(x.wait_for_stable_screen(rect, describe=app.describe), windows_path)
        view = app.wait_for_window()
        # The pointer off the figure, so that the pose is shown plain.
        x.move((view.x + 5, view.y + 5))
        save(figure_in_pose(x, app, view), figure_path)
        save(x.wait_for_change(view.rect, lambda: x.move(view.centre), describe=app.describe), posing_path)
        save(curves_of_a_kick(x, app), curves_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
