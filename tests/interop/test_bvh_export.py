"""The BVH that quillo-render --bvh writes, as the field's readers take it:
its hierarchy is the figure's joints with their pivots as offsets and end
sites at the chains' ends, 24 channels in Quillo's order of turns; every
motion line holds the pose the frame shows, in degrees and scene units to six
significant digits; and three.js's BVHLoader, played by an AnimationMixer,
puts every joint and end site where Quillo's own forward kinematics puts it."""

import math
import re
import unittest

import interop
from interop import ENDS, JOINT_TURNS, PARTS, WALK, Animation, Slot, f32, node

POSITION_TOLERANCE = 1e-4
JOINTS = list(JOINT_TURNS)  # the parts that turn, in the hierarchy's order
ANIMATIONS = [("three keyframes", WALK), ("32 keyframes", interop.long_animation())]


def six_digits(value):
    """How far a value written to six significant digits may lie from it."""
    # Half a unit in the sixth digit, and a hair for a half written as the
    # decimal rounding of its binary value gives it.
    return 0.5 * 10.0 ** (math.floor(math.log10(abs(value))) - 5) * (1 + 1e-9) if value else 0.0


def expected_channels(pose):
    """A motion line as the frame's pose says it must read: the root's
    translation, then each joint's turns in degrees, in the joints' order."""
    values = list(pose[0:3])
    for part in JOINTS:
        values += [f32(scale * pose[dof]) for dof, _, scale in JOINT_TURNS[part]]
    return values


class Bvh:
    """A BVH file's text, split into what readers look for."""

    def __init__(self, path):
        with open(path) as f:
            self.text = f.read()
        hierarchy, motion = self.text.split("MOTION\n")
        self.hierarchy = hierarchy
        lines = motion.splitlines()
        self.frames_line, self.frame_time_line = lines[0], lines[1]
        self.motion = [[float(v) for v in line.split()] for line in lines[2:]]
        self.channels = [(name, spec.split()[2:]) for name, spec in
                         re.findall(r"(?:ROOT|JOINT) (\w+)\n\s*\{\n\s*OFFSET [^\n]*\n\s*(CHANNELS [^\n]*)", hierarchy)]


class BvhTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.cases = []
        for name, slots in ANIMATIONS:
            animation = Animation(slots)
            path = animation.export("--bvh", "animation.bvh")
            frames = list(range(animation.frames))
            cls.cases.append((name, animation, Bvh(path), node("bvh_pose.mjs", path, *frames),
                              animation.kinematics(["frame:%d" % k for k in frames])))

    @classmethod
    def tearDownClass(cls):
        for case in cls.cases:
            case[1].close()

    def test_hierarchy_of_joints_at_their_pivots_with_the_ends(self):
        for name, _, bvh, three, _ in self.cases:
            with self.subTest(name):
                self.assertTrue(bvh.text.startswith("HIERARCHY\nROOT torso\n"))
                bones = three["bones"]
                joints = [b for b in bones if b["name"] != "ENDSITE"]
                self.assertEqual([b["name"] for b in joints], JOINTS)
                for bone in joints:
                    parent, pivot = PARTS[bone["name"]]
                    self.assertEqual(bone["parent"], parent, bone["name"])
                    self.assertLess(interop.distance(bone["offset"], pivot or (0, 0, 0)), 1e-6, bone["name"])
                ends = sorted((b["parent"], tuple(b["offset"])) for b in bones if b["name"] == "ENDSITE")
                self.assertEqual(ends, sorted((part, tuple(float(c) for c in at)) for part, at in ENDS.values()))

    def test_twenty_four_channels_in_quillos_order_of_turns(self):
        for name, _, bvh, three, _ in self.cases:
            with self.subTest(name):
                want = [("torso", ["Xposition", "Yposition", "Zposition"] +
                         [axis + "rotation" for _, axis, _ in JOINT_TURNS["torso"]])]
                want += [(part, [axis + "rotation" for _, axis, _ in JOINT_TURNS[part]]) for part in JOINTS[1:]]
                self.assertEqual(bvh.channels, want)
                counts = [int(n) for n in re.findall(r"CHANNELS (\d+)", bvh.hierarchy)]
                self.assertEqual(counts, [len(c) for _, c in want])
                self.assertEqual(sum(counts), 24)
                # three.js animates each joint's position and rotation.
                self.assertEqual(sorted(t["name"] for t in three["tracks"]),
                                 sorted([j + ".position" for j in JOINTS] + [j + ".quaternion" for j in JOINTS]))

    def test_frames_at_24_a_second(self):
        for name, animation, bvh, three, _ in self.cases:
            with self.subTest(name):
                self.assertEqual(bvh.frames_line, "Frames: %d" % animation.frames)
                self.assertEqual(bvh.frame_time_line, "Frame Time: 0.0416667")
                self.assertEqual(len(bvh.motion), animation.frames)
                # three.js keeps its times in single precision.
                self.assertEqual(three["frameTime"], f32(0.0416667))
                self.assertAlmostEqual(three["duration"], (animation.frames - 1) * 0.0416667, delta=1e-5)
                for track in three["tracks"]:
                    self.assertEqual(track["keys"], animation.frames, track["name"])

    def test_channels_are_the_frames_poses_to_six_significant_digits(self):
        for name, _, bvh, _, quillo in self.cases:
            with self.subTest(name):
                for k, (line, frame) in enumerate(zip(bvh.motion, quillo)):
                    want = expected_channels(frame["pose"])
                    self.assertEqual(len(line), 24, "frame %d" % k)
                    for c, (got, value) in enumerate(zip(line, want)):
                        self.assertLessEqual(abs(got - value), six_digits(value),
                                             "frame %d, channel %d: %r for %r" % (k, c, got, value))

    def test_the_mixer_puts_every_joint_and_end_where_quillo_does(self):
        for name, _, _, three, quillo in self.cases:
            with self.subTest(name):
                bones = three["bones"]
                for pose, frame in zip(three["poses"], quillo):
                    for bone, got in zip(bones, pose["bones"]):
                        if bone["name"] == "ENDSITE":
                            end = [e for e, (part, at) in ENDS.items()
                                   if part == bone["parent"] and tuple(float(c) for c in at) == tuple(bone["offset"])]
                            want = frame["ends"][end[0]]["position"]
                        else:
                            want = frame["parts"][bone["name"]]["position"]
                        self.assertLess(interop.distance(got, want), POSITION_TOLERANCE,
                                        "%s at frame %d" % (bone["name"], pose["frame"]))


class FramesTest(unittest.TestCase):

    def test_one_keyframe_is_one_frame(self):
        animation = Animation([Slot(0, 0.0, {9: 30.0, 19: 0.5})])
        try:
            bvh = Bvh(animation.export("--bvh", "one.bvh"))
            self.assertEqual(bvh.frames_line, "Frames: 1")
            self.assertEqual(len(bvh.motion), 1)
            self.assertEqual(bvh.motion[0][8:11], [0, -30, 0])  # right shoulder: pitch, roll, yaw
            self.assertEqual(bvh.motion[0][7], 15)  # the beak, half open: 15 degrees
        finally:
            animation.close()

    def test_a_range_holds_its_frames(self):
        animation = Animation(WALK)
        try:
            bvh = Bvh(animation.export("--bvh", "part.bvh", "-f", "10-12"))
            quillo = animation.kinematics(["frame:10", "frame:11", "frame:12"])
            self.assertEqual(bvh.frames_line, "Frames: 3")
            for line, frame in zip(bvh.motion, quillo):
                for got, want in zip(line, expected_channels(frame["pose"])):
                    self.assertLessEqual(abs(got - want), six_digits(want))
        finally:
            animation.close()


if __name__ == "__main__":
    unittest.main()
