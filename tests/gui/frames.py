"""The frame files Render Frames To File writes: their names, their size, and
what the status line says once a render is done."""

import os


def frame_name(k):
    return "frame%03d.ppm" % k


def frame_files(directory):
    """The names in `directory` that start like a frame file's, sorted."""
    return sorted(n for n in os.listdir(directory) if n.startswith("frame"))


def ppm_header(width, height):
    return b"P6\n%d %d\n255\n" % (width, height)


def frame_file_size(width, height):
    """The bytes of a whole frame file of a width x height view."""
    return len(ppm_header(width, height)) + width * height * 3


def rendered(frames):
    """The status line after a render of `frames` frames that all went to file."""
    return "Status: %d frame(s) rendered to file" % frames
