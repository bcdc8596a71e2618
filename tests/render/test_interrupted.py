"""quillo-render stopped by SIGINT or SIGTERM: it stops between frames, every
file written is whole and the render's own, no temporary is left, it says
how many of how many frames it wrote, and it exits 130 or 143. A video
stopped so holds exactly the frames it says. Killed outright (SIGKILL), it
takes ffmpeg with it, and the next render into the same name removes the
temporary left behind."""

import ctypes
import os
import re
import signal
import time
import unittest

import render_cli
from render_cli import Workspace, frame_name, frame_size, listing, read

# Long enough at this size that a signal always comes mid-render.
LONG = [render_cli.Slot(0, 0.0, {render_cli.ROOT_TRANSLATE_X: -2.0}),
        render_cli.Slot(1, 40.0, {render_cli.ROOT_TRANSLATE_X: 2.0})]
FRAMES = 961
SIZE = (1280, 960)


def wait_for(probe, timeout=60.0):
    deadline = time.monotonic() + timeout
    while not probe():
        if time.monotonic() > deadline:
            raise AssertionError("timed out")
        time.sleep(0.02)


PR_SET_CHILD_SUBREAPER = 36


def children_of(pid):
    """The process ids whose parent is `pid`."""
    children = []
    for entry in os.listdir("/proc"):
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except (OSError, ValueError):
            continue
        # After the name in parentheses: the state, then the parent's id.
        if int(stat[stat.rindex(")") + 2:].split()[1]) == pid:
            children.append(int(entry))
    return children


class InterruptTest(unittest.TestCase):

    def workspace(self):
        ws = Workspace(render_cli.keyframe_file_text(LONG))
        self.addCleanup(ws.close)
        return ws

    def stopped(self, ws, args, signum, started):
        """Starts the render, sends `signum` once started() holds, and
        returns (exit status, standard error, frames it says it wrote)."""
        render = ws.start(args)
        try:
            wait_for(lambda: started() or render.poll() is not None)
            render.send_signal(signum)
            _, err = render.communicate(timeout=60)
        finally:
            if render.poll() is None:
                render.kill()
                render.wait()
        said = err.decode()
        name = signal.Signals(signum).name
        match = re.fullmatch(r"quillo-render: stopped by %s: (\d+) of %d frames written\n" % (name, FRAMES), said)
        self.assertTrue(match, said)
        return render.returncode, int(match.group(1))

    def test_frame_files(self):
        size = "%dx%d" % SIZE
        for signum, status in [(signal.SIGINT, 130), (signal.SIGTERM, 143)]:
            with self.subTest(signal=signum):
                ws = self.workspace()
                code, written = self.stopped(ws, ["-s", size, "-o", "out"], signum,
                                             lambda: os.path.exists(ws.path("out", frame_name(5))))
                self.assertEqual(code, status)
                self.assertTrue(5 < written < FRAMES)
                # Exactly the frames it says, every one whole; nothing else, hidden or not.
                self.assertEqual(listing(ws.path("out")), [frame_name(k) for k in range(written)])
                for k in range(written):
                    self.assertEqual(os.path.getsize(ws.path("out", frame_name(k))), frame_size(*SIZE))
                # The last one is the frame a render of it alone writes.
                alone = ws.run(["-s", size, "-o", "alone", "-q", "-f", str(written - 1)])
                self.assertEqual(alone.returncode, 0, alone.stderr)
                last = frame_name(written - 1)
                self.assertTrue(read(ws.path("out", last)) == read(ws.path("alone", last)), last)

    def test_video(self):
        ws = self.workspace()
        code, written = self.stopped(ws, ["-s", "320x240", "--video", "long.mp4"], signal.SIGINT,
                                     lambda: any(n.endswith(".mp4") and os.path.getsize(ws.path(n)) > 0
                                                 for n in listing(ws.dir)))
        self.assertEqual(code, 130)
        self.assertGreater(written, 0)
        self.assertEqual(listing(ws.dir), ["keyframes.txt", "long.mp4"])
        self.assertEqual(render_cli.probe_video(ws.path("long.mp4"))[5], written)

    def test_video_killed_outright(self):
        # This process adopts what the renderer leaves running, so that it
        # can wait for ffmpeg and see how it ended.
        libc = ctypes.CDLL(None, use_errno=True)
        self.assertEqual(libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0), 0, os.strerror(ctypes.get_errno()))
        self.addCleanup(libc.prctl, PR_SET_CHILD_SUBREAPER, 0, 0, 0, 0)
        ws = self.workspace()
        temporary = re.compile(r"^\.long\.mp4\.quillo-[A-Za-z0-9]{6}\.mp4$")

        render = ws.start(["-s", "320x240", "--video", "long.mp4"])
        ffmpeg = None
        try:
            wait_for(lambda: render.poll() is not None or any(
                temporary.match(n) and os.path.getsize(ws.path(n)) > 0 for n in listing(ws.dir)))
            self.assertIsNone(render.poll(), "the render ended by itself")
            [ffmpeg] = children_of(render.pid)
            render.kill()
            render.wait()
            _, status = os.waitpid(ffmpeg, 0)
            ffmpeg = None
        finally:
            if render.poll() is None:
                render.kill()
                render.wait()
            if ffmpeg is not None:
                os.kill(ffmpeg, signal.SIGKILL)
                os.waitpid(ffmpeg, 0)
            render.stdout.close()
            render.stderr.close()
        self.assertTrue(os.WIFSIGNALED(status) and os.WTERMSIG(status) == signal.SIGKILL,
                        "ffmpeg outlived the renderer and ended with status %#x" % status)
        left = [n for n in listing(ws.dir) if n != "keyframes.txt"]
        self.assertEqual(len(left), 1, left)
        self.assertRegex(left[0], temporary)

        done = ws.run(["-q", "-s", "320x240", "-f", "0-23", "--video", "long.mp4"])
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        self.assertEqual(listing(ws.dir), ["keyframes.txt", "long.mp4"])
        self.assertEqual(render_cli.probe_video(ws.path("long.mp4"))[5], 24)


if __name__ == "__main__":
    unittest.main()
