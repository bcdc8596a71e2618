"""The GLB in a web browser: headless Chromium opens a page that shows it
with three.js at one time of its animation, through the start view's camera,
and the figure's silhouette in the screenshot covers the one in
quillo-render's frame of that time: intersection over union at least 90 %.
Skipped, saying why, where Chromium is missing (scripts/bootstrap installs
Debian's chromium)."""

import http.server
import os
import shutil
import subprocess
import sys
import threading
import unittest
import urllib.parse

import interop
from interop import HERE, NODE_MODULES, WALK, Animation, frame_time

sys.path.insert(0, os.path.join(interop.REPO, "tests", "gui"))
from images import covered, parse_ppm  # noqa: E402

WIDTH, HEIGHT = 640, 480
MIN_OVERLAP = 0.90


def chromium():
    return os.environ.get("QUILLO_CHROMIUM") or shutil.which("chromium")


class PageServer:
    """The page, three.js and a directory of the test's files over HTTP on
    loopback, from a thread of this process: /page/, /node_modules/ and
    /files/."""

    def __init__(self, files):
        roots = {"/page/": os.path.join(HERE, "page"), "/node_modules/": NODE_MODULES, "/files/": files}

        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".mjs": "text/javascript"})

            def translate_path(self, path):
                path = urllib.parse.unquote(path.split("?", 1)[0])
                for prefix, root in roots.items():
                    if path.startswith(prefix) and ".." not in path:
                        return os.path.join(root, path[len(prefix):])
                return os.path.join(files, "not-served")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d%s" % (self.server.server_address[1], path)

    def close(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()


def screenshot(url, directory):
    """Headless Chromium's picture of the page's top-left WIDTH x HEIGHT pixels."""
    shot = os.path.join(directory, "shot.png")
    args = [chromium(), "--headless", "--no-first-run", "--disable-background-networking",
            "--disable-component-update", "--disable-sync", "--disable-quic", "--hide-scrollbars",
            "--user-data-dir=" + os.path.join(directory, "profile"), "--window-size=%d,%d" % (WIDTH, HEIGHT + 240),
            # WebGL on the processor, where there is no graphics card.
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--virtual-time-budget=20000", "--screenshot=" + shot, url]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        args.insert(1, "--no-sandbox")  # Chromium starts as root only without it
    done = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
    if done.returncode != 0 or not os.path.exists(shot):
        raise AssertionError("chromium failed (%d): %s" % (done.returncode, done.stderr[-2000:]))
    ppm = subprocess.run(["convert", shot, "-crop", "%dx%d+0+0" % (WIDTH, HEIGHT), "ppm:-"],
                         stdout=subprocess.PIPE, check=True).stdout
    return parse_ppm(ppm)


def silhouette(picture):
    """1 where the picture is not its background, the colour of its top-left corner."""
    return covered(picture, picture.data[0:3], tolerance=8)


def overlap(a, b):
    both = sum(1 for x, y in zip(a, b) if x and y)
    either = sum(1 for x, y in zip(a, b) if x or y)
    return both / either if either else 0.0


@unittest.skipUnless(chromium(), "chromium is not installed: the browser check needs Debian's chromium, "
                     "which scripts/bootstrap installs")
class BrowserViewTest(unittest.TestCase):

    def check(self, slots, frame):
        animation = Animation(slots)
        server = PageServer(animation.dir)
        try:
            animation.export("--gltf", "animation.glb")
            camera = animation.kinematics(["frame:%d" % frame], size=(WIDTH, HEIGHT))[0]
            with open(animation.path("camera.json"), "w") as f:
                f.write('{"view": %s, "projection": %s}' % (camera["view"], camera["projection"]))
            done = animation.render("--figure", "--style", "solid", "-s", "%dx%d" % (WIDTH, HEIGHT), "-f", str(frame),
                                    "-o", animation.dir, "-q")
            self.assertEqual(done.returncode, 0, done.stderr)
            with open(animation.path("frame%03d.ppm" % frame), "rb") as f:
                quillo = parse_ppm(f.read())
            query = urllib.parse.urlencode({"glb": "/files/animation.glb", "camera": "/files/camera.json",
                                            "t": repr(frame_time(frame)), "w": WIDTH, "h": HEIGHT})
            browser = screenshot(server.url("/page/view.html?" + query), animation.dir)
            ours, theirs = silhouette(quillo), silhouette(browser)
            self.assertGreater(sum(ours), 2000, "quillo-render's frame shows no figure")
            measured = overlap(ours, theirs)
            self.assertGreaterEqual(measured, MIN_OVERLAP, "intersection over union %.3f" % measured)
            return measured
        finally:
            server.close()
            animation.close()

    def test_the_browser_shows_the_frames_figure(self):
        for name, slots, frame in [("three keyframes", WALK, 10), ("32 keyframes", interop.long_animation(), 150)]:
            with self.subTest(name, frame=frame):
                self.check(slots, frame)


if __name__ == "__main__":
    unittest.main()
