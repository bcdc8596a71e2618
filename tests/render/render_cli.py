"""Running quillo-render as a script would: in a directory of the test's own,
with DISPLAY unset, and an animation whose frames tell apart. Standard
library only; the keyframe file helpers are the real-window tests'."""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "gui"))

from frames import frame_file_size as frame_size, frame_name  # noqa: E402,F401
from keyframe_text import ROOT_TRANSLATE_X, ROOT_TRANSLATE_Y, Slot, keyframe_file_text  # noqa: E402

# Slots of a 1-second walk (25 frames): the cube or figure moves and every
# limb turns, so no two frames are alike.
WALK = [
    Slot(0, 0.0, {ROOT_TRANSLATE_X: -2.0, 6: -20.0, 7: 40.0, 10: -40.0, 13: -30.0, 16: 30.0, 22: 20.0}),
    Slot(1, 0.5, {ROOT_TRANSLATE_X: 2.0, ROOT_TRANSLATE_Y: 1.0, 6: 20.0, 7: -40.0, 10: 40.0, 13: 30.0, 16: -30.0,
                  19: 1.0, 23: 45.0}),
    Slot(2, 1.0, {ROOT_TRANSLATE_X: 0.0, 4: 90.0, 20: 60.0, 21: 30.0}),
]
WALK_FRAMES = 25
WALK_TEXT = keyframe_file_text(WALK)


def write_keyframes(directory, text=WALK_TEXT):
    with open(os.path.join(directory, "keyframes.txt"), "w") as f:
        f.write(text)


def program_path():
    """The quillo-render executable: $QUILLO_RENDER_BIN, else the default build's."""
    path = os.environ.get("QUILLO_RENDER_BIN") or os.path.join(REPO, "build", "quillo-render")
    return os.path.abspath(path)


def environment(extra=None):
    env = dict(os.environ)
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    env.update(extra or {})
    return env


def as_user(uid):
    """What a child runs before exec to become `uid`, with the group of the
    same number and no other."""

    def become():
        os.setgroups([])
        os.setgid(uid)
        os.setuid(uid)

    return become


def listing(directory):
    """Every entry of `directory`, hidden ones too, sorted."""
    return sorted(os.listdir(directory))


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Workspace:
    """A temporary directory holding the walk as keyframes.txt; removed by close()."""

    def __init__(self, keyframes=WALK_TEXT):
        self.dir = tempfile.mkdtemp(prefix="quillo-render-test-")
        if keyframes is not None:
            write_keyframes(self.dir, keyframes)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def run(self, args, stdin=None, env=None, timeout=120, user=None):
        """Runs quillo-render here, as `user` (a uid, for its group too) when
        given; returns the CompletedProcess (bytes)."""
        return subprocess.run([program_path()] + list(args), cwd=self.dir, input=stdin, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, env=environment(env), timeout=timeout,
                              preexec_fn=None if user is None else as_user(user))

    def start(self, args, env=None, **popen_args):
        return subprocess.Popen([program_path()] + list(args), cwd=self.dir, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, env=environment(env), **popen_args)

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def probe_video(path):
    """(codec, width, height, pixel format, frame rate, frames decoded) of the video's first stream."""
    out = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                          "stream=codec_name,width,height,pix_fmt,r_frame_rate,nb_read_frames", "-of", "csv=p=0",
                          "file:" + path], stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True, text=True)
    codec, width, height, pix_fmt, rate, frames = out.stdout.strip().split(",")
    return codec, int(width), int(height), pix_fmt, rate, int(frames)


def decoded_frame(path, index):
    """Frame `index` of the video as ffmpeg decodes it: RGB bytes, rows top first."""
    out = subprocess.run(["ffmpeg", "-v", "error", "-i", "file:" + path, "-vf", r"select=eq(n\,%d)" % index,
                          "-frames:v", "1", "-f", "rawvideo", "-pix_fmt", "rgb24", "-"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
    return out.stdout


def mean_difference(a, b):
    """The mean absolute difference of two equally long byte strings."""
    if len(a) != len(b):
        raise AssertionError("%d bytes against %d" % (len(a), len(b)))
    return sum(abs(x - y) for x, y in zip(a, b)) / len(a)
