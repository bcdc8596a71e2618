"""Regenerates the README's screenshot: the program at its default size with
its four windows, saved as PNG to $QUILLO_SCREENSHOT (skipped when unset).

`make screenshot` runs this file directly to refresh docs/screenshot.png.
"""

import os
import unittest

import harness
from controls import CONTROL_WINDOWS, wait_for_status


class ScreenshotTest(unittest.TestCase):
    @unittest.skipUnless(os.environ.get("QUILLO_SCREENSHOT"), "QUILLO_SCREENSHOT names no file")
    def test_save_screenshot(self):
        path = os.path.abspath(os.environ["QUILLO_SCREENSHOT"])
        with harness.XServer() as x:
            app = x.launch()
            titles = (app.title,) + CONTROL_WINDOWS
            for title in titles:
                app.wait_for_window(title)
            # The status line is among the last controls laid out.
            wait_for_status(app, lambda text: text.startswith("Status:"))
            # Control windows take their size from their layout after they
            # appear, so read the geometry only once it holds still.

            def geometry():
                now = [x.find_window(title) for title in titles]
                return None if None in now else now

            windows = harness.poll_steady(geometry, message="the four windows' geometry", describe=app.describe)
            left = min(w.x for w in windows)
            top = min(w.y for w in windows)
            right = max(w.x + w.width for w in windows)
            bottom = max(w.y + w.height for w in windows)
            picture = x.wait_for_stable_screen((left, top, right - left, bottom - top), describe=app.describe)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            picture.save_png(path)
        print("saved %dx%d screenshot to %s" % (picture.width, picture.height, path))


if __name__ == "__main__":
    unittest.main(verbosity=2)
