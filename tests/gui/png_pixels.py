"""PNG files read with the standard library alone (zlib), as a check of the
program's PNG frames that shares nothing with the library that wrote them:
8-bit RGB, every row filter."""

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"


def _chunks(data):
    if data[:8] != SIGNATURE:
        raise ValueError("not a PNG file")
    at = 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc, = struct.unpack(">I", data[at + 8 + length:at + 12 + length])
        if zlib.crc32(kind + body) != crc:
            raise ValueError("bad CRC in %r" % kind)
        yield kind, body
        at += 12 + length


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def decode_rgb(data):
    """(width, height, the pixels as red, green, blue bytes, top row first)
    of an 8-bit RGB PNG without interlacing; ValueError for any other."""
    width = height = None
    idat = b""
    kinds = []
    for kind, body in _chunks(data):
        kinds.append(kind)
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 2, 0):
                raise ValueError("not 8-bit RGB without interlacing: %d, %d, %d" % (depth, colour, interlace))
        elif kind == b"IDAT":
            idat += body
    if kinds[0] != b"IHDR" or kinds[-1] != b"IEND":
        raise ValueError("chunks out of order: %r" % kinds)
    raw = zlib.decompress(idat)
    stride = width * 3
    if len(raw) != height * (stride + 1):
        raise ValueError("%d bytes of rows, not %d" % (len(raw), height * (stride + 1)))
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind = raw[r * (stride + 1)]
        row = bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        if kind == 0:
            pass
        elif kind == 2:
            row = bytearray((x + b) & 255 for x, b in zip(row, previous))
        elif kind in (1, 3, 4):
            for i in range(stride):
                a = row[i - 3] if i >= 3 else 0
                b = previous[i]
                c = previous[i - 3] if i >= 3 else 0
                guess = a if kind == 1 else (a + b) // 2 if kind == 3 else _paeth(a, b, c)
                row[i] = (row[i] + guess) & 255
        else:
            raise ValueError("row %d has filter %d" % (r, kind))
        rows.append(bytes(row))
        previous = row
    return width, height, b"".join(rows)
