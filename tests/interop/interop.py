"""What the interop tests share: the exported files of an animation made by
quillo-render, Quillo's own forward kinematics of it (the figure_kinematics
helper), and the other programs' readings of the files, the Khronos
glTF-Validator's and three.js's, each run by Node from node_modules here,
which scripts/bootstrap installs with `npm ci` from package-lock.json.
Standard library only."""

import json
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "tests", "render"))
sys.path.insert(0, os.path.join(REPO, "tests", "gui"))

from keyframe_text import NUM_DOFS, Slot, keyframe_file_text  # noqa: E402
from render_cli import WALK, WALK_FRAMES, environment  # noqa: E402
from scene import f32  # noqa: E402

FRAME_SECONDS = f32(1.0 / 24.0)
NODE_MODULES = os.path.join(HERE, "node_modules")

# The joints and their channels as a reader of the files must see them:
# each part that a DOF turns, with those DOFs in the order the part makes
# its turns, each as (DOF index, axis, the degrees per unit of the DOF). The
# limbs' pitch and the right side's roll and yaw turn the other way about
# their axis; the beak opens 30 degrees per unit.
ROOT_ROTATE_X, ROOT_ROTATE_Y, ROOT_ROTATE_Z, HEAD, BEAK = 3, 4, 5, 6, 19
JOINT_TURNS = {
    "torso": [(ROOT_ROTATE_Z, "Z", 1), (ROOT_ROTATE_Y, "Y", 1), (ROOT_ROTATE_X, "X", 1)],
    "head": [(HEAD, "Y", 1)],
    "lower_beak": [(BEAK, "X", 30)],
    "right_upper_arm": [(7, "X", -1), (9, "Z", -1), (8, "Y", -1)],
    "right_forearm": [(20, "X", -1)],
    "left_upper_arm": [(10, "X", -1), (12, "Z", 1), (11, "Y", 1)],
    "left_forearm": [(21, "X", -1)],
    "right_thigh": [(13, "X", -1), (15, "Z", -1), (14, "Y", -1)],
    "right_shin": [(22, "X", 1)],
    "left_thigh": [(16, "X", -1), (18, "Z", 1), (17, "Y", 1)],
    "left_shin": [(23, "X", 1)],
}

# Every part with its parent and its pivot in the parent's frame, in scene
# units (the torso's place is the root translation).
PARTS = {
    "torso": (None, None),
    "head": ("torso", (0, 1, 0)),
    "upper_beak": ("head", (0, 0.3, 0.45)),
    "lower_beak": ("head", (0, 0.3, 0.45)),
    "right_upper_arm": ("torso", (-0.95, 0.7, 0)),
    "right_forearm": ("right_upper_arm", (0, -1, 0)),
    "left_upper_arm": ("torso", (0.95, 0.7, 0)),
    "left_forearm": ("left_upper_arm", (0, -1, 0)),
    "right_thigh": ("torso", (-0.45, -1, 0)),
    "right_shin": ("right_thigh", (0, -1, 0)),
    "right_foot": ("right_shin", (0, -0.9, 0)),
    "left_thigh": ("torso", (0.45, -1, 0)),
    "left_shin": ("left_thigh", (0, -1, 0)),
    "left_foot": ("left_shin", (0, -0.9, 0)),
}

# Where the skeleton's chains end: the part and the point in its frame.
ENDS = {
    "head_top": ("head", (0, 0.8, 0)),
    "beak_tip": ("lower_beak", (0, 0, 0.5)),
    "right_hand": ("right_forearm", (0, -0.9, 0)),
    "left_hand": ("left_forearm", (0, -0.9, 0)),
    "right_ankle": ("right_shin", (0, -0.9, 0)),
    "left_ankle": ("left_shin", (0, -0.9, 0)),
}


def long_animation():
    """32 keyframes over 9.31 s, the table's most, every DOF moving: values
    up to each joint's limits, so that the curve overshoots and the limits
    cut it; rotate y overshooting 180 degrees between keyframes at 179.5,
    where the limits wrap it to -180; and a last time between two frames."""
    rng = random.Random(29)
    reach = {0: 4.5, 1: 4.5, 2: 4.5, 6: 170, 19: 1}
    slots = []
    for i in range(32):
        time = 9.31 * i / 31 if i < 31 else 9.31
        dofs = {}
        for d in range(NUM_DOFS):
            if d == ROOT_ROTATE_Y:
                dofs[d] = 179.5 if i % 4 in (1, 2) else 150.0 + i
            elif d in (ROOT_ROTATE_X, ROOT_ROTATE_Z):
                dofs[d] = ((i * (37 + 11 * d) + 180) % 360) - 180
            elif d == BEAK:
                dofs[d] = rng.choice([0.0, 0.5, 1.0])
            elif d in (20, 21, 22, 23):
                dofs[d] = rng.choice([0.0, 75.0, rng.uniform(0, 75)])
            else:
                r = reach.get(d, 45)
                dofs[d] = rng.choice([-r, r, rng.uniform(-r, r)])
        slots.append(Slot(i, time, dofs))
    return slots


def frame_count(last_time):
    return int(f32(24.0 * f32(last_time))) + 1


def frame_time(k):
    return f32(FRAME_SECONDS * k)


class Animation:
    """A keyframe file in a temporary directory of its own, the files
    quillo-render exports from it, and Quillo's kinematics of it. close()
    removes the directory."""

    def __init__(self, slots):
        self.slots = slots
        self.dir = tempfile.mkdtemp(prefix="quillo-interop-")
        self.keyframes = self.path("keyframes.txt")
        with open(self.keyframes, "w") as f:
            f.write(keyframe_file_text(slots))
        self.last_time = f32(slots[-1].time)
        self.frames = frame_count(self.last_time)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def render(self, *args):
        """quillo-render with `args` here; the CompletedProcess (text)."""
        return subprocess.run([program("QUILLO_RENDER_BIN", "quillo-render")] + list(args) + [self.keyframes],
                              cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              env=environment(), timeout=300)

    def export(self, option, name, *args):
        """The file quillo-render writes with `option name` (and `args`); fails the test when it cannot."""
        done = self.render(option, self.path(name), *args)
        if done.returncode != 0:
            raise AssertionError("quillo-render %s %s failed (%d): %s" % (option, name, done.returncode, done.stderr))
        return self.path(name)

    def kinematics(self, times, size=None):
        """Quillo's forward kinematics at each time (seconds, or "frame:K")."""
        args = ["--size", "%dx%d" % size] if size else []
        out = subprocess.run([program("FIGURE_KINEMATICS_BIN", "figure_kinematics")] + args +
                             [self.keyframes] + [str(t) for t in times], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, check=True, timeout=300)
        return json.loads(out.stdout)["frames"]

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


def program(variable, name):
    path = os.environ.get(variable) or os.path.join(REPO, "build", name)
    return os.path.abspath(path)


def node(script, *args):
    """Runs a script of this directory with Node; its standard output as JSON."""
    if not os.path.isdir(os.path.join(NODE_MODULES, "three")) or \
            not os.path.isdir(os.path.join(NODE_MODULES, "gltf-validator")):
        raise AssertionError("%s lacks three or gltf-validator: scripts/bootstrap installs them "
                             "(npm ci in tests/interop)" % NODE_MODULES)
    done = subprocess.run(["node", os.path.join(HERE, script)] + [str(a) for a in args], cwd=HERE,
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=300)
    if done.returncode != 0:
        raise AssertionError("node %s failed (%d):\n%s" % (script, done.returncode, done.stderr))
    return json.loads(done.stdout)


def distance(a, b):
    return math.sqrt(sum((x - y) ** 2 for x, y in zip(a, b)))


def rotation_distance(a, b):
    """How far apart two unit quaternions are as rotations: q and -q are one."""
    return min(distance(a, b), distance(a, [-x for x in b]))


def version():
    out = subprocess.run([program("QUILLO_RENDER_BIN", "quillo-render"), "--version"], stdout=subprocess.PIPE,
                         text=True, check=True)
    return out.stdout.split()[-1]
