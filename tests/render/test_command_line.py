"""quillo-render's command line as a script uses it: which files each command
line writes, with what exit status and what on standard error; ranges and
chunks write exactly their frames under their global names, byte for byte
the whole render's; the PPM stream is the frame files one after another; a
video holds every frame; a file that does not load, a missing ffmpeg and bad
options are refused with the reason and write nothing."""

import os
import pty
import re
import shutil
import subprocess
import sys
import unittest
from contextlib import closing

import render_cli
from render_cli import WALK_FRAMES, Workspace, frame_name, listing, read

USAGE = "Usage: quillo-render [options] [KEYFRAME_FILE]\nTry 'quillo-render --help' for the options.\n"
TIME = r"\d+\.\d s"


def usage_error(message):
    return re.escape("quillo-render: %s\n%s" % (message, USAGE))


def write(path, text):
    with open(path, "w") as f:
        f.write(text)


def frames(numbers, directory=""):
    return [os.path.join(directory, frame_name(k)) if directory else frame_name(k) for k in numbers]


# Each case: the arguments; the exit status; every entry the working
# directory then holds besides keyframes.txt (frame files are checked against
# the whole render's); standard error as a regular expression that must match
# all of it. Set-up, where given, runs in the workspace first.
CASES = [
    ("whole", [], 0, frames(range(25)), r"25 frames, 640x480, %s\n" % TIME),
    ("into a directory made for it", ["-o", "out/a", "-q"], 0, ["out", "out/a"] + frames(range(25), "out/a"), ""),
    ("range", ["-o", "out", "-f", "10-12"], 0, ["out"] + frames([10, 11, 12], "out"),
     r"3 frames \(10-12 of 25\), 640x480, %s\n" % TIME),
    ("open-ended range", ["-f", "22-"], 0, frames([22, 23, 24]), r"3 frames \(22-24 of 25\), 640x480, %s\n" % TIME),
    ("range from 0", ["--frames=-1"], 0, frames([0, 1]), r"2 frames \(0-1 of 25\), 640x480, %s\n" % TIME),
    ("one frame", ["-f", "7", "--quiet"], 0, frames([7]), ""),
    ("range past the end, clipped", ["-f", "20-99"], 0, frames(range(20, 25)),
     r"5 frames \(20-24 of 25\), 640x480, %s\n" % TIME),
    ("range wholly past the end", ["-f", "30-40"], 0, [],
     re.escape("quillo-render: no frames to render: the animation's frames are 0-24\n")),
    ("chunk", ["--chunk", "1/4"], 0, frames(range(6, 12)), r"6 frames \(6-11 of 25\), 640x480, %s\n" % TIME),
    ("last chunk", ["--chunk", "3/4", "-q"], 0, frames(range(18, 25)), ""),
    ("chunk of a range", ["-f", "10-19", "--chunk", "1/2", "-q"], 0, frames(range(15, 20)), ""),
    ("leftover frames named", ["-o", "out", "-f", "0-1"], 0, ["out"] + frames([0, 1, 99], "out"),
     r"quillo-render: frame099.ppm and above are left from an earlier render in out\n"
     r"2 frames \(0-1 of 25\), 640x480, %s\n" % TIME,
     lambda ws: (os.mkdir(ws.path("out")), write(ws.path("out", "frame099.ppm"), ""))),
    ("keyframes from standard input", ["-q", "-f", "3", "-"], 0, frames([3]), ""),
    ("keyframe file elsewhere", ["-q", "-f", "4", "sub/walk.txt"], 0, ["sub", "sub/walk.txt"] + frames([4]), "",
     lambda ws: (os.mkdir(ws.path("sub")), os.rename(ws.path("keyframes.txt"), ws.path("sub", "walk.txt")))),

    ("missing file", ["missing.txt"], 1, [],
     re.escape("quillo-render: Failed to open file missing.txt: No such file or directory\n")),
    ("bad file", ["bad.txt"], 1, ["bad.txt"], re.escape("quillo-render: Invalid keyframe file bad.txt at line 3\n"),
     lambda ws: write(ws.path("bad.txt"), "0\n\nnot-an-id\n")),
    ("directory as keyframe file", ["sub"], 1, ["sub"],
     re.escape("quillo-render: Failed to open file sub: not a regular file\n"), lambda ws: os.mkdir(ws.path("sub"))),
    ("output is a file", ["-o", "plain"], 1, ["plain"], re.escape("quillo-render: plain is not a directory\n"),
     lambda ws: write(ws.path("plain"), "")),
    ("output under a file", ["-o", "plain/out"], 1, ["plain"],
     re.escape("quillo-render: cannot make plain/out: Not a directory\n"),
     lambda ws: write(ws.path("plain"), "")),
    ("video into a directory", ["--video", "sub"], 1, ["sub"],
     re.escape("quillo-render: cannot write sub: Is a directory\n"), lambda ws: os.mkdir(ws.path("sub"))),

    ("size 0x0", ["--size", "0x0"], 2, [],
     usage_error("--size 0x0: expected WxH, width and height from 1, like 640x480")),
    ("frames backwards", ["--frames", "9-5"], 2, [],
     usage_error("--frames 9-5: the first frame, 9, is after the last, 5")),
    ("chunk 4/4", ["--chunk", "4/4"], 2, [], usage_error("--chunk 4/4: K counts from 0, so it must lie from 0 to 3")),
    ("unknown style", ["--style", "glossy"], 2, [],
     usage_error("--style glossy: expected wireframe, solid or outlines")),
    ("unknown option", ["--fast"], 2, [], usage_error("unknown option --fast")),
    ("two keyframe files", ["a.txt", "b.txt"], 2, [], usage_error("more than one keyframe file: a.txt and b.txt")),
    ("video and output", ["--video", "v.mp4", "-o", "out"], 2, [],
     usage_error("--video writes one file instead of frame files; leave out --output")),
    ("unknown format", ["--format", "gif"], 2, [], usage_error("--format gif: expected ppm or png")),
    ("png stream", ["--format", "png", "-o", "-"], 2, [],
     usage_error("--format png is for frame files, and -o - writes one PPM stream; leave out one of them")),
    ("png video", ["--format", "png", "--video", "v.mp4"], 2, [],
     usage_error("--format png is for frame files, and --video writes one video; leave out one of them")),
]


class CommandLineTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.whole = Workspace()
        done = cls.whole.run(["-q"])
        assert done.returncode == 0, done.stderr.decode()

    @classmethod
    def tearDownClass(cls):
        cls.whole.close()

    def workspace(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        return ws

    def assert_frames_of_whole_render(self, ws, names):
        for name in names:
            if os.path.basename(name).startswith("frame") and "099" not in name:
                self.assertTrue(read(ws.path(name)) == read(self.whole.path(os.path.basename(name))),
                                "%s differs from the whole render's" % name)

    def test_command_lines(self):
        for name, args, status, entries, stderr, *setup in CASES:
            with self.subTest(name, args=args):
                ws = self.workspace()
                if setup:
                    setup[0](ws)
                stdin = render_cli.WALK_TEXT.encode() if "-" in args else None
                done = ws.run(args, stdin=stdin)
                said = done.stderr.decode()
                self.assertEqual(done.returncode, status, said)
                self.assertRegex(said, "^" + stderr + "$") if stderr else self.assertEqual(said, "")
                found = sorted(os.path.relpath(os.path.join(root, n), ws.dir)
                               for root, dirs, files in os.walk(ws.dir) for n in dirs + files)
                expected = sorted(entries + ([] if "sub/walk.txt" in entries else ["keyframes.txt"]))
                self.assertEqual(found, expected)
                self.assert_frames_of_whole_render(ws, entries)
                self.assertEqual(done.stdout, b"")

    def test_more_than_a_day_of_frames_only_in_parts(self):
        # A still cube to a last keyframe far away: what any frame shows is
        # the one frame of the start-up keyframe file.
        def still_until(seconds):
            return render_cli.keyframe_file_text([render_cli.Slot(0, 0.0), render_cli.Slot(1, seconds)])

        def refused(what):
            return ("quillo-render: %s: more than the 2073600 frames (24 hours at 24 a second) one render writes; "
                    "render it in parts with --frames or --chunk\n" % what)

        still = Workspace(render_cli.keyframe_file_text([render_cli.Slot(0, 0.0)]))
        self.addCleanup(still.close)
        self.assertEqual(still.run(["-q"]).returncode, 0)
        frame = read(still.path(frame_name(0)))

        # Each case: the last keyframe's time, the arguments, the exit
        # status, standard error, and the frames written.
        cases = [
            (1e9, ["-s", "8x8"], 1, refused("the animation's last keyframe is at 1e+09 s"), []),
            (3.4e38, ["-s", "8x8", "--video", "day.mp4"], 1,
             refused("the animation's last keyframe is at 3.4e+38 s"), []),
            (86400.0, ["-s", "8x8"], 1, refused("the animation's last keyframe is at 86400 s"), []),
            (1e9, ["-s", "8x8", "-f", "0-2073600"], 1, refused("frames 0-2073600 are 2073601"), []),
            (1e9, ["-s", "8x8", "--chunk", "0/1000"], 1, refused("frames 0-2147482 are 2147483"), []),
            (1e9, ["-f", "2073599-2073601", "-q"], 0, "", [2073599, 2073600, 2073601]),
        ]
        for seconds, args, status, stderr, written in cases:
            # Each workspace goes at once: one that a render filled must not
            # leave the next case without room.
            with self.subTest(seconds=seconds, args=args), closing(Workspace(still_until(seconds))) as ws:
                done = ws.run(args)
                self.assertEqual((done.returncode, done.stderr.decode()), (status, stderr))
                self.assertEqual(listing(ws.dir), sorted(["keyframes.txt"] + frames(written)))
                for name in frames(written):
                    self.assertTrue(read(ws.path(name)) == frame, "%s is not the still cube" % name)

    def test_standard_input_is_held_to_the_keyframe_file_limit(self):
        # As `yes '' | quillo-render -`: input without end. It is refused once
        # past 16 MiB, as a file of that size is, whether or not the
        # keyframes came first; the writer here stops at four times that.
        limit = 16 * 1024 * 1024
        for name, head, filler in [("blank lines", b"", b"\n"),
                                   ("the walk, then white space", render_cli.WALK_TEXT.encode(), b" ")]:
            with self.subTest(name):
                ws = self.workspace()
                render = ws.start(["-"], stdin=subprocess.PIPE)
                sent, refused_to_read = 0, False
                try:
                    render.stdin.write(head)
                    while sent < 4 * limit:
                        render.stdin.write(filler * 65536)
                        sent += 65536 * len(filler)
                    render.stdin.close()
                except BrokenPipeError:
                    refused_to_read = True
                said = render.stderr.read().decode()
                render.stderr.close()
                render.stdout.close()
                self.assertEqual(render.wait(), 1, said)
                self.assertEqual(said, "quillo-render: Failed to open file (standard input): over 16 MiB, "
                                       "too large for a keyframe file\n")
                self.assertTrue(refused_to_read, "read all %d bytes" % sent)
                self.assertEqual(listing(ws.dir), ["keyframes.txt"])

    def test_help_and_version(self):
        ws = self.workspace()
        for args in (["--help"], ["-h", "--fast"]):
            done = ws.run(args)
            self.assertEqual((done.returncode, done.stderr), (0, b""))
            self.assertTrue(done.stdout.startswith(b"Usage: quillo-render [options] [KEYFRAME_FILE]\n"))
            self.assertIn(b"--chunk K/N", done.stdout)
        done = ws.run(["--version"])
        self.assertEqual(done.returncode, 0)
        self.assertRegex(done.stdout.decode(), r"^quillo-render \d+\.\d+(\.\d+)?\n$")
        self.assertEqual(listing(ws.dir), ["keyframes.txt"])

    def test_stream_is_the_frame_files_one_after_another(self):
        ws = self.workspace()
        done = ws.run(["-o", "-"])
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertRegex(done.stderr.decode(), r"^25 frames, 640x480, %s\n$" % TIME)
        whole = b"".join(read(self.whole.path(frame_name(k))) for k in range(WALK_FRAMES))
        self.assertTrue(done.stdout == whole, "the stream is not the 25 frame files one after another")
        self.assertEqual(listing(ws.dir), ["keyframes.txt"])

        part = ws.run(["-o", "-", "-q", "-f", "5-6"])
        self.assertEqual(part.stdout, read(self.whole.path(frame_name(5))) + read(self.whole.path(frame_name(6))))

    def test_stream_into_a_reader_that_goes_away(self):
        # As `-o - | head -c N`: the reader takes N bytes and closes its end.
        # The next write fails; the render says so and exits 1.
        frame = len(read(self.whole.path(frame_name(0))))
        whole = b"".join(read(self.whole.path(frame_name(k))) for k in range(WALK_FRAMES))
        for taken, complete in [(1000, 0), (frame + 1000, 1)]:
            with self.subTest(taken=taken):
                ws = self.workspace()
                render = ws.start(["-o", "-"])
                got = render.stdout.read(taken)
                render.stdout.close()
                said = render.stderr.read().decode()
                render.stderr.close()
                self.assertEqual(render.wait(), 1, said)
                self.assertEqual(said, "quillo-render: cannot write to standard output: Broken pipe; "
                                       "%d of %d frames written\n" % (complete, WALK_FRAMES))
                self.assertTrue(got == whole[:taken], "the stream's first bytes are not the frame files'")
                self.assertEqual(listing(ws.dir), ["keyframes.txt"])

    def test_stream_into_ffmpeg_image2pipe(self):
        ws = self.workspace()
        render = ws.start(["-o", "-", "-q"])
        encode = subprocess.run(["ffmpeg", "-v", "error", "-f", "image2pipe", "-c:v", "ppm", "-framerate", "24",
                                 "-i", "-", ws.path("out.mp4")], stdin=render.stdout, stderr=subprocess.PIPE)
        render.stdout.close()
        self.assertEqual(render.wait(), 0, render.stderr.read())
        render.stderr.close()
        self.assertEqual(encode.returncode, 0, encode.stderr)
        codec, width, height, _, rate, frames = render_cli.probe_video(ws.path("out.mp4"))
        self.assertEqual((width, height, rate, frames), (640, 480, "24/1", WALK_FRAMES))

    def test_progress_on_a_terminal(self):
        ws = self.workspace()
        for args, shown in [([], True), (["-q"], False)]:
            with self.subTest(args=args):
                main, terminal = pty.openpty()
                render = subprocess.Popen([render_cli.program_path()] + args, cwd=ws.dir, stdout=subprocess.DEVNULL,
                                          stderr=terminal, env=render_cli.environment())
                os.close(terminal)
                said = b""
                while True:
                    try:
                        chunk = os.read(main, 4096)
                    except OSError:  # the other end closed
                        break
                    if not chunk:
                        break
                    said += chunk
                os.close(main)
                self.assertEqual(render.wait(), 0)
                said = said.decode()
                if not shown:
                    self.assertEqual(said, "")
                    continue
                # One line, rewritten in place: frame K of N, the rate and the
                # time left; then the line cleared and the summary.
                self.assertRegex(said, r"^\rframe 1 of 25(, \d+ fps, %s left)?\x1b\[K" % TIME)
                self.assertRegex(said, r"\rframe 25 of 25, \d+ fps, 0\.0 s left\x1b\[K\r\x1b\[K"
                                       r"25 frames, 640x480, %s\r?\n$" % TIME)
                self.assertEqual(said.count("\n"), 1, "more than the summary's line")

    def test_write_failure_stops_the_render(self):
        # Files may grow to 100 kB only: the first frame's write fails (EFBIG).
        ws = self.workspace()
        limit = ("import os, resource, signal, sys; resource.setrlimit(resource.RLIMIT_FSIZE, (100000, 100000)); "
                 "signal.signal(signal.SIGXFSZ, signal.SIG_IGN); os.execv(sys.argv[1], sys.argv[1:])")
        done = subprocess.run([sys.executable, "-c", limit, render_cli.program_path(), "-o", "out"], cwd=ws.dir,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=render_cli.environment())
        self.assertEqual(done.returncode, 1)
        # The frames already handed to the writers fail too: four at most,
        # besides the first. Their warnings come first, on standard error
        # like every message, and standard output stays empty.
        self.assertRegex(done.stderr.decode(), r"^(WARNING: Can't write output file out/frame00\d\.ppm\n){1,5}"
                                               r"quillo-render: cannot write frame files in out: File too large; "
                                               r"0 of 25 frames written\n$")
        self.assertEqual(done.stdout, b"")
        self.assertEqual(listing(ws.path("out")), [])

    def check_video_pictures(self, ws, args, video):
        """The video's first and last frames look like those frame files, each
        closer to its own than to the other: not black, not turned around,
        not out of order (H.264 and yuv420p change a few steps here and there)."""
        done = ws.run(["-q", "-o", "frames"] + args)
        self.assertEqual(done.returncode, 0, done.stderr)
        header = len(render_cli.read(ws.path("frames", frame_name(0)))) - 640 * 480 * 3
        first, last = (render_cli.read(ws.path("frames", frame_name(k)))[header:] for k in (0, WALK_FRAMES - 1))
        self.assertNotEqual(first, last)
        for index, own, other in [(0, first, last), (WALK_FRAMES - 1, last, first)]:
            with self.subTest(frame=index):
                picture = render_cli.decoded_frame(ws.path(video), index)
                near, far = render_cli.mean_difference(picture, own), render_cli.mean_difference(picture, other)
                self.assertLess(near, 3.0)
                self.assertLess(near, far / 2)
        shutil.rmtree(ws.path("frames"))

    def test_video(self):
        ws = self.workspace()
        for args, size, note in [([], (640, 480), ""), (["-s", "321x241"], (322, 242),
                                                          r" \(padded to 322x242 for yuv420p\)")]:
            with self.subTest(args=args):
                done = ws.run(["--video", "walk.mp4", "--figure", "--style", "solid"] + args)
                self.assertEqual(done.returncode, 0, done.stderr)
                shown = "x".join(str(v) for v in (args and (321, 241) or size))
                self.assertRegex(done.stderr.decode(), r"^25 frames, %s%s, %s\n$" % (shown, note, TIME))
                self.assertEqual(render_cli.probe_video(ws.path("walk.mp4")),
                                 ("h264",) + size + ("yuv420p", "24/1", WALK_FRAMES))
                self.assertEqual(listing(ws.dir), ["keyframes.txt", "walk.mp4"])
                if not args:
                    self.check_video_pictures(ws, ["--figure", "--style", "solid"], "walk.mp4")

        # A chunk's video holds the chunk's frames.
        done = ws.run(["--video", "part.mkv", "--chunk", "0/5", "-q"])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(render_cli.probe_video(ws.path("part.mkv"))[5], 5)

    def test_video_replaces_only_what_a_frame_file_replaces(self):
        # Each case holds for a frame file and for a video alike: what stands
        # at the name beforehand, who renders, and what must follow. Root
        # passes every permission check, so a refusal needs another user.
        unprivileged = 65534
        if os.geteuid() != 0:
            self.skipTest("only root can make a file of another user")

        def others_read_only_file(path):
            write(path, "not to be replaced")
            os.chmod(path, 0o444)

        def others_file(path):
            write(path, "to be replaced")
            os.chown(path, unprivileged, unprivileged)
            os.chmod(path, 0o640)

        def link_to_directory(path):
            os.mkdir(path + ".directory")
            os.symlink(os.path.basename(path) + ".directory", path)

        cases = [
            # name, prepare(path), as user, replaced, (owner, group, mode) afterwards
            ("a read-only file of another user", others_read_only_file, unprivileged, False, (0, 0, 0o444)),
            ("a file of another user, replaced by root", others_file, None, True,
             (unprivileged, unprivileged, 0o640)),
            ("a link to a directory", link_to_directory, None, True, None),
        ]
        # The frame file, or the video, of frame 0 alone at 16x16.
        outputs = [("frame000.ppm", []), ("clip.mp4", ["--video", "clip.mp4"])]
        for name, prepare, user, replaced, kept in cases:
            with self.subTest(name):
                for target, args in outputs:
                    args = ["-q", "-s", "16x16", "-f", "0"] + args
                    reference = self.workspace()
                    self.assertEqual(reference.run(args).returncode, 0)
                    ws = self.workspace()
                    os.chmod(ws.dir, 0o777)
                    path = ws.path(target)
                    prepare(path)
                    before = read(path) if os.path.isfile(path) else None
                    entries = listing(ws.dir)
                    done = ws.run(args, user=user)
                    said = done.stderr.decode()
                    if replaced:
                        self.assertEqual(done.returncode, 0, "%s: %s" % (target, said))
                        self.assertFalse(os.path.islink(path), target)
                        self.assertTrue(read(path) == read(reference.path(target)), "%s is not the render's" % target)
                    else:
                        self.assertEqual(done.returncode, 1, target)
                        self.assertIn("Permission denied", said, target)
                        self.assertTrue(read(path) == before, "%s changed" % target)
                    self.assertEqual(listing(ws.dir), entries, target)
                    if kept:
                        st = os.stat(path)
                        self.assertEqual((st.st_uid, st.st_gid, st.st_mode & 0o7777), kept, target)
                    if os.path.isdir(path + ".directory"):
                        self.assertEqual(listing(path + ".directory"), [], target)

    def test_video_without_ffmpeg(self):
        ws = self.workspace()
        done = ws.run(["--video", "walk.mp4"], env={"PATH": ws.dir})
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode(), "quillo-render: --video needs ffmpeg, and there is none on PATH "
                                               "(Debian: apt install ffmpeg)\n")
        self.assertEqual(listing(ws.dir), ["keyframes.txt"])


if __name__ == "__main__":
    unittest.main()
