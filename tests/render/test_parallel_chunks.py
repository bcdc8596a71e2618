"""The chunks of a render, run as parallel processes into one directory, as
GNU parallel or an array job runs them, give exactly the whole render's
files, byte for byte."""

import unittest

from render_cli import WALK_FRAMES, Workspace, frame_name, listing, read


class ParallelChunksTest(unittest.TestCase):

    def test_chunks_merge_into_the_whole(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        style = ["--figure", "--style", "outlines"]
        whole = ws.run(style + ["-q", "-o", "whole"])
        self.assertEqual(whole.returncode, 0, whole.stderr)
        names = [frame_name(k) for k in range(WALK_FRAMES)]
        self.assertEqual(listing(ws.path("whole")), names)

        # 4 chunks, and 7 that do not divide the frames evenly; more chunks
        # than frames leaves some with none, which is no error.
        for chunks in (4, 7, 32):
            with self.subTest(chunks=chunks):
                out = "chunks%d" % chunks
                running = [ws.start(style + ["-q", "-o", out, "--chunk", "%d/%d" % (k, chunks)])
                           for k in range(chunks)]
                for k, render in enumerate(running):
                    _, err = render.communicate(timeout=120)
                    self.assertEqual((render.returncode, err), (0, b""), "chunk %d/%d" % (k, chunks))
                self.assertEqual(listing(ws.path(out)), names)
                for name in names:
                    self.assertTrue(read(ws.path(out, name)) == read(ws.path("whole", name)),
                                    "%s of %d chunks differs from the whole render's" % (name, chunks))


if __name__ == "__main__":
    unittest.main()
