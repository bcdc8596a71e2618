"""Keyframe files as the program writes them: the index of the last keyframe,
an empty line, then per keyframe its ID, its time and its 24 DOF values, one
number per line ("%d" integers, "%f" reals), each block followed by an empty
line."""

import os

from scene import f32

NUM_DOFS = 24

# DOF indices by name, in the file's order.
ROOT_TRANSLATE_X, ROOT_TRANSLATE_Y, ROOT_TRANSLATE_Z = 0, 1, 2


class Slot:
    """One keyframe: ID, time and the DOFs that are not 0 (index -> value)."""

    def __init__(self, id, time, dofs=None):
        self.id = id
        self.time = time
        self.dofs = dict(dofs or {})

    def dof(self, index):
        return self.dofs.get(index, 0.0)


def keyframe_file_text(slots):
    """The file holding `slots` as keyframes 0 .. len(slots) - 1, byte for byte
    as the save writes it (values rounded to single precision first)."""
    lines = ["%d" % (len(slots) - 1), ""]
    for slot in slots:
        lines.append("%d" % slot.id)
        lines.append("%f" % f32(slot.time))
        lines.extend("%f" % f32(slot.dof(i)) for i in range(NUM_DOFS))
        lines.append("")
    return "".join(line + "\n" for line in lines)


def translate_x_track(points):
    """Slots for an animation that moves translate x only: [(time, x), ...]."""
    return [Slot(i, t, {ROOT_TRANSLATE_X: x}) for i, (t, x) in enumerate(points)]


def write_keyframe_file(directory, slots_or_text, name="keyframes.txt"):
    text = slots_or_text if isinstance(slots_or_text, str) else keyframe_file_text(slots_or_text)
    path = os.path.join(directory, name)
    with open(path, "w") as f:
        f.write(text)
    return path
