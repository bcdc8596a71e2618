"""--manifest FILE: after a chunk whose every frame is written, one line per
frame in frame order, "NAME SIZE SHA256", the name within the output
directory, the size that stat gives and the hash that sha256sum prints; the
chunks' manifests one after another are the whole render's. A chunk that
fails or is stopped lists nothing and leaves an earlier manifest as it
was; a manifest that cannot be written is refused before any frame."""

import os
import signal
import subprocess
import time
import unittest

import render_cli
from render_cli import WALK_FRAMES, Workspace, listing, read


def sha256sum(directory, names):
    """{name: hash} as sha256sum prints them."""
    out = subprocess.run(["sha256sum", "--"] + names, cwd=directory, stdout=subprocess.PIPE, check=True, text=True)
    return {line.split()[1]: line.split()[0] for line in out.stdout.splitlines()}


class ManifestTest(unittest.TestCase):

    def workspace(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        return ws

    def test_each_frame_with_the_size_and_hash_sha256sum_gives(self):
        for fmt, ext in (("ppm", "ppm"), ("png", "png")):
            with self.subTest(fmt):
                ws = self.workspace()
                done = ws.run(["-q", "--figure", "--format", fmt, "-o", "frames", "--manifest", "list.txt"])
                self.assertEqual((done.returncode, done.stderr), (0, b""))
                names = ["frame%03d.%s" % (k, ext) for k in range(WALK_FRAMES)]
                hashes = sha256sum(ws.path("frames"), names)
                expected = "".join("%s %d %s\n" % (n, os.path.getsize(ws.path("frames", n)), hashes[n])
                                   for n in names)
                self.assertEqual(read(ws.path("list.txt")).decode(), expected)

    def test_the_chunks_manifests_add_up_to_the_whole_renders(self):
        ws = self.workspace()
        self.assertEqual(ws.run(["-q", "--format", "png", "-o", "whole", "--manifest", "whole.txt"]).returncode, 0)
        # More chunks than a few frames each, one of them past the frames:
        # an empty chunk writes an empty manifest.
        for k in range(30):
            done = ws.run(["-q", "--format", "png", "-o", "parts", "--chunk", "%d/30" % k, "--manifest",
                           "part-%02d.txt" % k])
            self.assertEqual((done.returncode, done.stderr), (0, b""), k)
        parts = b"".join(read(ws.path("part-%02d.txt" % k)) for k in range(30))
        self.assertEqual(parts, read(ws.path("whole.txt")))
        self.assertIn(b"", [read(ws.path("part-%02d.txt" % k)) for k in range(30)])

    def test_a_manifest_that_cannot_be_written_is_refused_before_any_frame(self):
        ws = self.workspace()
        os.mkdir(ws.path("adir"))
        for path, reason in (("missing/list.txt", "No such file or directory"), ("adir", "Is a directory")):
            with self.subTest(path):
                done = ws.run(["-o", "frames", "--manifest", path])
                self.assertEqual((done.returncode, done.stderr.decode()),
                                 (1, "quillo-render: cannot write %s: %s\n" % (path, reason)))
                self.assertEqual(listing(ws.path("frames")), [])

    def test_a_chunk_that_fails_or_is_stopped_lists_nothing(self):
        ws = self.workspace()
        with open(ws.path("list.txt"), "w") as f:
            f.write("an earlier chunk's manifest\n")
        # A directory where a frame file would go fails that frame.
        os.makedirs(ws.path("frames", "frame003.ppm"))
        done = ws.run(["-o", "frames", "--manifest", "list.txt"])
        self.assertEqual(done.returncode, 1, done.stderr)
        self.assertEqual(read(ws.path("list.txt")), b"an earlier chunk's manifest\n")

        # Stopped by SIGTERM early in a long render.
        long_walk = Workspace(long_walk_text())
        self.addCleanup(long_walk.close)
        render = long_walk.start(["-q", "-o", "frames", "--manifest", "list.txt"])
        while not os.path.exists(long_walk.path("frames", "frame010.ppm")):
            time.sleep(0.01)
        render.send_signal(signal.SIGTERM)
        render.communicate(timeout=120)
        self.assertEqual(render.returncode, 128 + signal.SIGTERM)
        self.assertFalse(os.path.exists(long_walk.path("list.txt")))


def long_walk_text():
    """The walk slowed to 100 seconds, 2401 frames: long enough to stop."""
    slots = [render_cli.Slot(s.id, s.time * 100, s.dofs) for s in render_cli.WALK]
    return render_cli.keyframe_file_text(slots)


if __name__ == "__main__":
    unittest.main()
