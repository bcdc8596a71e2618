"""Pictures for the real-window tests and the screenshot script: an RGB
Image read from a binary PPM (a screenshot, a frame file) or saved as PNG,
and what the tests measure in one: pixels near a colour, where two pictures
differ, colours, dark pixels and edges.

Standard library only.
"""

import collections
import struct
import zlib

Silhouette = collections.namedtuple("Silhouette", "count bbox")
Silhouette.__doc__ = """Pixels close to a colour: how many, and their bounding box
(x, y, w, h) in the coordinates of the measured image, or None when there are none."""


class Image:
    """An RGB picture with 8 bits per channel, top row first."""

    def __init__(self, width, height, data):
        if len(data) != width * height * 3:
            raise ValueError("pixel data of %d bytes for %dx%d" % (len(data), width, height))
        self.width = width
        self.height = height
        self.data = bytes(data)

    def crop(self, x, y, w, h):
        """The part of the picture in the rectangle, clipped to the picture."""
        x0, y0 = max(0, x), max(0, y)
        x1, y1 = min(self.width, x + w), min(self.height, y + h)
        if x1 <= x0 or y1 <= y0:
            return Image(0, 0, b"")
        stride = self.width * 3
        rows = [self.data[r * stride + x0 * 3:r * stride + x1 * 3] for r in range(y0, y1)]
        return Image(x1 - x0, y1 - y0, b"".join(rows))

    def silhouette(self, colour, rect=None, tolerance=8):
        """Counts the pixels within `tolerance` of `colour` in every channel.

        Looks inside `rect` (x, y, w, h) when given; the bounding box is in this
        picture's coordinates either way.
        """
        ox, oy = 0, 0
        img = self
        if rect is not None:
            ox, oy = max(0, rect[0]), max(0, rect[1])
            img = self.crop(*rect)
        n = img.width * img.height
        if n == 0:
            return Silhouette(0, None)
        mask = None
        for channel in range(3):
            table = bytes(1 if abs(v - colour[channel]) <= tolerance else 0 for v in range(256))
            bits = int.from_bytes(img.data[channel::3].translate(table), "big")
            mask = bits if mask is None else mask & bits
        flags = mask.to_bytes(n, "big")
        count = flags.count(1)
        if count == 0:
            return Silhouette(0, None)
        w = img.width
        top = bottom = None
        left, right = w, -1
        for row in range(img.height):
            line = flags[row * w:(row + 1) * w]
            first = line.find(1)
            if first < 0:
                continue
            if top is None:
                top = row
            bottom = row
            left = min(left, first)
            right = max(right, line.rfind(1))
        return Silhouette(count, (ox + left, oy + top, right - left + 1, bottom - top + 1))

    def to_png(self):
        """The picture as PNG bytes (8-bit RGB, no filtering)."""
        stride = self.width * 3
        raw = b"".join(b"\x00" + self.data[r * stride:(r + 1) * stride] for r in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body
                    + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def save_png(self, path):
        with open(path, "wb") as f:
            f.write(self.to_png())

    def __eq__(self, other):
        return (isinstance(other, Image) and self.width == other.width
                and self.height == other.height and self.data == other.data)

    __hash__ = None


def parse_ppm(blob):
    """Parses a binary PPM (P6) with 8- or 16-bit samples into an Image."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while pos < len(blob) and blob[pos:pos + 1].isspace():
            pos += 1
        if blob[pos:pos + 1] == b"#":
            pos = blob.index(b"\n", pos) + 1
            continue
        start = pos
        while pos < len(blob) and not blob[pos:pos + 1].isspace():
            pos += 1
        fields.append(blob[start:pos])
    if fields[0] != b"P6":
        raise ValueError("not a binary PPM: %r" % fields[0])
    width, height, maxval = (int(v) for v in fields[1:])
    pixels = blob[pos + 1:]
    if maxval > 255:
        samples = struct.unpack(">%dH" % (width * height * 3), pixels[:width * height * 6])
        pixels = bytes(s * 255 // maxval for s in samples)
    elif maxval != 255:
        pixels = bytes(s * 255 // maxval for s in pixels[:width * height * 3])
    return Image(width, height, pixels[:width * height * 3])


# ---------------------------------------------------------------------------
# Pixel flags: one byte per pixel, 1 where a picture has what is looked for

def covered(picture, background, tolerance=8):
    """1 where the picture is not `background` (farther than `tolerance` in some channel)."""
    flags = None
    for channel in range(3):
        near = bytes(0 if abs(v - background[channel]) <= tolerance else 1 for v in range(256))
        bits = int.from_bytes(picture.data[channel::3].translate(near), "big")
        flags = bits if flags is None else flags | bits
    return flags.to_bytes(picture.width * picture.height, "big")


def colours(picture, flags):
    """How many pixels of each colour there are where flags are 1."""
    pixels = picture.data
    return collections.Counter(pixels[3 * i:3 * i + 3] for i, flag in enumerate(flags) if flag)


def dark(picture, flags):
    """The points (x, y) where flags are 1 and the picture is near black."""
    return {(i % picture.width, i // picture.width) for i, flag in enumerate(flags)
            if flag and max(picture.data[3 * i:3 * i + 3]) <= 40}


def colour_edges(picture, flags):
    """The points (x, y) where flags are 1 and a neighbour (up, down, left or
    right) has another colour: the picture's edges, its outline included."""
    w, h, data = picture.width, picture.height, picture.data
    edges = set()
    for i, flag in enumerate(flags):
        if not flag:
            continue
        x, y = i % w, i // w
        here = data[3 * i:3 * i + 3]
        for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
            if 0 <= nx < w and 0 <= ny < h:
                j = ny * w + nx
                if max(abs(p - q) for p, q in zip(here, data[3 * j:3 * j + 3])) > 3:
                    edges.add((x, y))
                    break
    return edges


def within(points, reach):
    """Every point within `reach` pixels of one of `points`, both across and down."""
    return {(x + dx, y + dy) for x, y in points for dx in range(-reach, reach + 1) for dy in range(-reach, reach + 1)}


def changed_box(a, b):
    """The bounding box (x, y, w, h) of the pixels where two pictures of the
    same size differ, or None."""
    stride = a.width * 3
    rows, left, right = [], a.width, -1
    for row in range(a.height):
        ra, rb = a.data[row * stride:(row + 1) * stride], b.data[row * stride:(row + 1) * stride]
        if ra == rb:
            continue
        rows.append(row)
        diff = int.from_bytes(ra, "big") ^ int.from_bytes(rb, "big")
        left = min(left, (stride - 1 - (diff.bit_length() - 1) // 8) // 3)
        right = max(right, (stride - 1 - ((diff & -diff).bit_length() - 1) // 8) // 3)
    if not rows:
        return None
    return (left, rows[0], right - left + 1, rows[-1] - rows[0] + 1)
