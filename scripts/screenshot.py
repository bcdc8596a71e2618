#!/usr/bin/env python3
"""Regenerates the README's screenshot: the program at its default size with
its four windows, under an Xvfb of its own, saved as PNG.

    scripts/screenshot.py [output.png]     (default: docs/screenshot.png)

`make screenshot` runs it. The program is $QUILLO_BIN, else build/quillo.
"""

import os
import sys

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(REPO, "tests", "gui"))

import harness  # noqa: E402
from controls import CONTROL_WINDOWS, wait_for_status  # noqa: E402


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


def save(picture, path):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    picture.save_png(path)
    print("saved %dx%d screenshot to %s" % (picture.width, picture.height, path))


def main(argv):
    path = os.path.abspath(argv[1] if len(argv) > 1 else os.path.join(REPO, "docs", "screenshot.png"))
    with harness.XServer() as x:
        app = x.launch()
        rect = four_windows(x, app)
        save(x.wait_for_stable_screen(rect, describe=app.describe), path)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
