"""quillo-render --gltf and --bvh as a script uses them: alone they write
only the motion's files, with frames the frames as well, byte for byte the
plain render's; --frames and --chunk pick the frames exported; the summary
names the files; a file that cannot be written exits 1 with the reason and
leaves nothing of it; bad names are usage errors."""

import os
import re
import unittest

import render_cli
from render_cli import WALK_FRAMES, Workspace, frame_name, listing, read

USAGE = "Usage: quillo-render [options] [KEYFRAME_FILE]\nTry 'quillo-render --help' for the options.\n"


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


class MotionExportTest(unittest.TestCase):

    def workspace(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        return ws

    def run_ok(self, ws, args, user=None):
        done = ws.run(args, user=user)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        return done.stderr.decode()

    def test_exports_alone_write_only_their_files(self):
        ws = self.workspace()
        said = self.run_ok(ws, ["--gltf", "walk.glb", "--bvh", "walk.bvh"])
        self.assertEqual(said, "Exported 25 frames to walk.glb\nExported 25 frames to walk.bvh\n")
        self.assertEqual(listing(ws.dir), ["keyframes.txt", "walk.bvh", "walk.glb"])
        self.assertEqual(read(ws.path("walk.glb"))[:4], b"glTF")
        self.assertTrue(read(ws.path("walk.bvh")).startswith(b"HIERARCHY\nROOT torso\n"))

    def test_with_frames_the_frames_are_the_plain_renders(self):
        plain = self.workspace()
        self.run_ok(plain, ["-q", "-o", "out", "--figure"])
        alone = self.workspace()
        self.run_ok(alone, ["-q", "--gltf", "walk.glb", "--bvh", "walk.bvh"])
        ws = self.workspace()
        said = self.run_ok(ws, ["-o", "out", "--figure", "--gltf", "walk.glb", "--bvh", "walk.bvh"])
        self.assertRegex(said, r"\AExported 25 frames to walk.glb\nExported 25 frames to walk.bvh\n"
                               r"25 frames, 640x480, \d+\.\d s\n\Z")
        names = [frame_name(k) for k in range(WALK_FRAMES)]
        self.assertEqual(listing(ws.path("out")), names)
        self.assertEqual([n for n in names if read(ws.path("out", n)) != read(plain.path("out", n))], [])
        for name in ("walk.glb", "walk.bvh"):
            self.assertTrue(read(ws.path(name)) == read(alone.path(name)), name)

    def test_frames_and_chunks_pick_the_frames_exported(self):
        cases = [
            (["-f", "10-12"], 3, "Exported 3 frames (10-12 of 25) to walk.bvh\n"),
            (["--chunk", "3/4"], 7, "Exported 7 frames (18-24 of 25) to walk.bvh\n"),
            (["-f", "24"], 1, "Exported 1 frame (24-24 of 25) to walk.bvh\n"),
            (["-f", "20-", "-q"], 5, ""),
        ]
        for args, frames, said in cases:
            with self.subTest(args=args):
                ws = self.workspace()
                self.assertEqual(self.run_ok(ws, ["--bvh", "walk.bvh"] + args), said)
                self.assertIn(b"\nFrames: %d\n" % frames, read(ws.path("walk.bvh")))

    def test_the_keyframes_from_standard_input_export_alike(self):
        ws = self.workspace()
        self.run_ok(ws, ["-q", "--gltf", "a.glb"])
        done = ws.run(["-q", "--gltf", "b.glb", "-"], stdin=render_cli.WALK_TEXT.encode())
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertTrue(read(ws.path("a.glb")) == read(ws.path("b.glb")))

    def test_nothing_to_export_is_an_error(self):
        ws = self.workspace()
        done = ws.run(["-f", "30-40", "--gltf", "walk.glb"])
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode(),
                         "quillo-render: no frames to export into walk.glb: the animation's frames are 0-24\n")
        self.assertEqual(listing(ws.dir), ["keyframes.txt"])

    def test_a_file_that_cannot_be_written_exits_1_with_the_reason_and_leaves_nothing(self):
        cases = [
            ("missing directory", ["--gltf", "none/walk.glb"], None,
             "quillo-render: cannot write none/walk.glb: No such file or directory\n"),
            ("a directory at the name", ["--bvh", "sub"], lambda ws: os.mkdir(ws.path("sub")),
             "quillo-render: cannot write sub: Is a directory\n"),
            ("a FIFO at the name", ["--gltf", "pipe.glb"], lambda ws: os.mkfifo(ws.path("pipe.glb")),
             "quillo-render: cannot write pipe.glb: not a regular file\n"),
        ]
        if os.geteuid() == 0:
            # Root passes every permission check, so the refusal needs another user.
            def read_only(ws):
                os.mkdir(ws.path("locked"), 0o755)
                os.chmod(ws.dir, 0o777)
            cases.append(("a directory the user may not write", ["--gltf", "locked/walk.glb"], read_only,
                          "quillo-render: cannot write locked/walk.glb: Permission denied\n"))
        for name, args, prepare, said in cases:
            with self.subTest(name):
                ws = self.workspace()
                if prepare:
                    prepare(ws)
                before = {d: listing(d) for d in (ws.dir, ws.path("sub"), ws.path("locked")) if os.path.isdir(d)}
                user = 65534 if "locked" in args[1] else None
                done = ws.run(args + ["-o", "frames"], user=user)
                self.assertEqual((done.returncode, done.stderr.decode()), (1, said))
                # Nothing of the file, and no frame either: the export goes first.
                self.assertEqual({d: listing(d) for d in before}, before)

    def test_a_file_at_the_name_is_replaced_whole_and_a_link_is_not_followed(self):
        ws = self.workspace()
        write(ws.path("walk.glb"), "an older export")
        write(ws.path("elsewhere.bvh"), "not to be written through")
        os.symlink("elsewhere.bvh", ws.path("walk.bvh"))
        self.run_ok(ws, ["-q", "--gltf", "walk.glb", "--bvh", "walk.bvh"])
        alone = self.workspace()
        self.run_ok(alone, ["-q", "--gltf", "walk.glb", "--bvh", "walk.bvh"])
        self.assertTrue(read(ws.path("walk.glb")) == read(alone.path("walk.glb")))
        self.assertFalse(os.path.islink(ws.path("walk.bvh")))
        self.assertTrue(read(ws.path("walk.bvh")) == read(alone.path("walk.bvh")))
        self.assertEqual(read(ws.path("elsewhere.bvh")), b"not to be written through")
        self.assertEqual(listing(ws.dir), ["elsewhere.bvh", "keyframes.txt", "walk.bvh", "walk.glb"])

    def test_bad_names_are_usage_errors(self):
        cases = [
            (["--gltf", "walk.gltf"], "--gltf walk.gltf: the file is binary glTF; name it .glb"),
            (["--gltf", "same", "--bvh", "same"], "--gltf and --bvh name the same file, same"),
            (["--bvh="], "--bvh needs a file name"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                ws = self.workspace()
                done = ws.run(args)
                self.assertEqual(done.returncode, 2)
                self.assertEqual(done.stderr.decode(), "quillo-render: %s\n%s" % (message, USAGE))
                self.assertEqual(listing(ws.dir), ["keyframes.txt"])

    def test_help_names_the_options(self):
        done = self.workspace().run(["--help"])
        self.assertRegex(done.stdout.decode(), re.compile(r"^ +--gltf FILE\.glb .*^ +--bvh FILE\.bvh ", re.M | re.S))


if __name__ == "__main__":
    unittest.main()
