#!/usr/bin/env python3
"""Regenerates the README's screenshots under an Xvfb of their own, as PNG:
the program at its default size with its four windows, as it starts; then
the view alone with the figure shown in "Solid w/ outlines", in a pose; then
the same with the pointer over the torso, which the view highlights.

    scripts/screenshot.py [windows.png [figure.png [posing.png]]]
        (default: docs/screenshot.png docs/figure.png docs/posing.png)

`make screenshot` runs it. The program is $QUILLO_BIN, else build/quillo.
"""

import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "gui"))

import harness  # noqa: E402
from controls import (CONTROL_WINDOWS, JOINTS, RENDER, choose_radio, set_checkbox, shown_float,  # noqa: E402
                      type_into_spinner, wait_for_status)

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


def save(picture, path):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    picture.save_png(path)
    print("saved %dx%d screenshot to %s" % (picture.width, picture.height, path))


def main(argv):
    docs = os.path.join(REPO, "docs")
    windows_path = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(docs, "screenshot.png"))
    figure_path = os.path.abspath(argv[2] if len(argv) > 2 else os.path.join(docs, "figure.png"))
    posing_path = os.path.abspath(argv[3] if len(argv) > 3 else os.path.join(docs, "posing.png"))
    with harness.XServer() as x:
        app = x.launch()
        rect = four_windows(x, app)
        save(x.wait_for_stable_screen(rect, describe=app.describe), windows_path)
        view = app.wait_for_window()
        # The pointer off the figure, so that the pose is shown plain.
        x.move((view.x + 5, view.y + 5))
        save(figure_in_pose(x, app, view), figure_path)
        save(x.wait_for_change(view.rect, lambda: x.move(view.centre), describe=app.describe), posing_path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
