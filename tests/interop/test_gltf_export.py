"""The binary glTF that quillo-render --gltf writes, as the field's own tools
read it: the Khronos glTF-Validator finds no error and no warning in it, and
three.js's GLTFLoader and AnimationMixer put every node where Quillo's own
forward kinematics puts the part, at every frame; the animation's samples are
the frames' poses, its length the last keyframe's time."""

import math
import unittest

import interop
from interop import JOINT_TURNS, PARTS, WALK, Animation, Slot, frame_time, node, rotation_distance

POSITION_TOLERANCE = 1e-4
ROTATION_TOLERANCE = 1e-5

# The parts' colours in the solid styles, as the view shows them.
BODY, UPPER_LIMB, LOWER_LIMB, ACCENT = (0.96, 0.95, 0.92), (0.80, 0.82, 0.88), (0.90, 0.90, 0.92), (1.0, 0.55, 0.08)
COLOURS = {"torso": BODY, "head": BODY, "upper_beak": ACCENT, "lower_beak": ACCENT, "right_foot": ACCENT,
           "left_foot": ACCENT}
for side in ("right", "left"):
    COLOURS.update({side + "_upper_arm": UPPER_LIMB, side + "_thigh": UPPER_LIMB, side + "_forearm": LOWER_LIMB,
                    side + "_shin": LOWER_LIMB})


def shown(linear):
    """A linear colour as the screen shows it, through the sRGB curve."""
    return 12.92 * linear if linear <= 0.0031308 else 1.055 * linear ** (1 / 2.4) - 0.055


ANIMATIONS = [("three keyframes", WALK), ("32 keyframes", interop.long_animation())]


class ExportedGltf:
    """An animation's GLB and what the validator and three.js make of it."""

    def __init__(self, slots, *args):
        self.animation = Animation(slots)
        self.file = self.animation.export("--gltf", "animation.glb", *args)
        self.report = node("validate_gltf.mjs", self.file)


class ValidatorTest(unittest.TestCase):

    def check_clean(self, exported):
        report = exported.report
        problems = [m for m in report["messages"] if m["severity"] in ("error", "warning")]
        self.assertEqual((report["numErrors"], report["numWarnings"]), (0, 0), problems)
        self.assertEqual(report["info"]["generator"], "Quillo " + interop.version())
        self.assertEqual(report["info"]["animationCount"], 1)

    def test_no_error_and_no_warning(self):
        cases = ANIMATIONS + [("one keyframe", [Slot(0, 0.0, {7: 30.0})])]
        for name, slots in cases:
            with self.subTest(name):
                exported = ExportedGltf(slots)
                try:
                    self.check_clean(exported)
                finally:
                    exported.animation.close()

    def test_a_range_of_frames_is_clean_too(self):
        exported = ExportedGltf(interop.long_animation(), "--frames", "100-130")
        try:
            self.check_clean(exported)
        finally:
            exported.animation.close()


class ThreeJsTest(unittest.TestCase):
    """GLTFLoader.parse and an AnimationMixer against Quillo's kinematics."""

    @classmethod
    def setUpClass(cls):
        cls.cases = []
        for name, slots in ANIMATIONS:
            animation = Animation(slots)
            glb = animation.export("--gltf", "animation.glb")
            times = [frame_time(k) for k in range(animation.frames)]
            if animation.last_time > times[-1]:
                times.append(animation.last_time)
            middle = times[len(times) // 2]
            cls.cases.append((name, animation, times, middle, node("gltf_pose.mjs", glb, 0, middle, times[-1]),
                              animation.kinematics(times)))

    @classmethod
    def tearDownClass(cls):
        for case in cls.cases:
            case[1].close()

    def test_nodes_are_the_parts_parented_and_placed_at_their_pivots(self):
        for name, animation, _, _, three, _ in self.cases:
            with self.subTest(name):
                self.assertEqual(three["roots"], ["torso"])
                nodes = {n["name"]: n for n in three["nodes"]}
                self.assertEqual(sorted(nodes), sorted(PARTS))
                for part, (parent, pivot) in PARTS.items():
                    self.assertEqual(nodes[part]["parent"], parent, part)
                    if pivot is not None:
                        self.assertLess(interop.distance(nodes[part]["translation"], pivot), 1e-6, part)
                # Unplayed, the figure stands in the first frame's pose.
                first = animation.slots[0]
                self.assertLess(interop.distance(nodes["torso"]["translation"], [first.dof(d) for d in range(3)]),
                                1e-6)

    def test_each_part_is_its_box_in_its_solid_colour(self):
        for name, _, _, _, three, _ in self.cases:
            with self.subTest(name):
                meshes = {m["node"]: m for m in three["meshes"]}
                self.assertEqual(sorted(meshes), sorted(PARTS))
                for part, mesh in meshes.items():
                    self.assertEqual(mesh["vertices"], 24, part)
                    self.assertTrue(mesh["hasNormals"], part)
                    self.assertEqual((mesh["metalness"], mesh["roughness"]), (0, 1), part)
                    for got, want in zip(mesh["colour"], COLOURS[part]):
                        self.assertAlmostEqual(shown(got), want, delta=1e-4, msg=part)

    def test_one_animation_sampled_at_the_frames_for_the_last_keyframes_time(self):
        for name, animation, times, _, three, _ in self.cases:
            with self.subTest(name):
                self.assertEqual([a["name"] for a in three["animations"]], ["Quillo"])
                clip = three["animations"][0]
                tracks = {t["name"]: t for t in clip["tracks"]}
                want = ["torso.position"] + [part + ".quaternion" for part in JOINT_TURNS]
                self.assertEqual(sorted(tracks), sorted(want))
                for track in clip["tracks"]:
                    self.assertEqual(track["interpolation"], "LINEAR", track["name"])
                    self.assertEqual(track["times"], times, track["name"])
                self.assertEqual(clip["duration"], animation.last_time)

    def test_rotations_are_the_joints_quaternions_at_every_frame(self):
        for name, _, times, _, three, quillo in self.cases:
            tracks = {t["name"]: t for t in three["animations"][0]["tracks"]}
            worst = 0.0
            for part in JOINT_TURNS:
                values = tracks[part + ".quaternion"]["values"]
                for k, frame in enumerate(quillo):
                    got = values[4 * k:4 * k + 4]
                    self.assertAlmostEqual(math.sqrt(sum(v * v for v in got)), 1.0, delta=1e-6)
                    worst = max(worst, rotation_distance(got, frame["parts"][part]["rotation"]))
                # Each sample is the one of q and -q nearer the one before, so
                # that a player that interpolates as written turns the short way.
                for k in range(1, len(quillo)):
                    before, now = values[4 * k - 4:4 * k], values[4 * k:4 * k + 4]
                    self.assertGreaterEqual(sum(a * b for a, b in zip(before, now)), 0.0, "%s at %d" % (part, k))
            translations = tracks["torso.position"]["values"]
            for k, frame in enumerate(quillo):
                self.assertEqual(translations[3 * k:3 * k + 3], frame["pose"][0:3], "translation at sample %d" % k)
            with self.subTest(name):
                self.assertLess(worst, ROTATION_TOLERANCE)

    def test_the_mixer_puts_every_node_where_quillo_puts_its_part(self):
        for name, _, times, middle, three, quillo in self.cases:
            by_time = {frame["time"]: frame for frame in quillo}
            for pose in three["poses"]:
                with self.subTest(name, time=pose["time"]):
                    want = by_time[pose["time"]]["parts"]
                    for part, got in pose["parts"].items():
                        self.assertLess(interop.distance(got["position"], want[part]["position"]),
                                        POSITION_TOLERANCE, part)

    def test_the_sampled_times_include_a_middle_and_the_end(self):
        for name, animation, times, middle, three, _ in self.cases:
            with self.subTest(name):
                self.assertEqual([p["time"] for p in three["poses"]], [0, middle, animation.last_time])


class RangeTest(unittest.TestCase):
    """--frames and --chunk pick the frames a glTF holds, at their own times."""

    def test_frames_and_chunks(self):
        cases = [(["--frames", "10-20"], range(10, 21)), (["--chunk", "1/3"], range(74, 149)),
                 (["--frames", "200-", "--chunk", "1/2"], range(212, 224))]
        animation = Animation(interop.long_animation())
        try:
            for args, frames in cases:
                with self.subTest(args=args):
                    glb = animation.export("--gltf", "part.glb", *args)
                    three = node("gltf_pose.mjs", glb)
                    times = [frame_time(k) for k in frames]
                    if frames[-1] == animation.frames - 1:
                        times.append(animation.last_time)
                    for track in three["animations"][0]["tracks"]:
                        self.assertEqual(track["times"], times, track["name"])
        finally:
            animation.close()


if __name__ == "__main__":
    unittest.main()
