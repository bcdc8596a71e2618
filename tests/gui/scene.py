"""What the view must show: where the cube's silhouette lies for a root
translation and a camera (distance, pan and orbit), and the pose the keyframe
interpolation gives for one DOF.

Both are worked out here from the camera model and the curve's definition
alone, so a test can compare the program's pictures against them.
"""

import itertools
import math
import struct

import harness

START_CAM_Z = -7.5
# What a pixel of right drag moves the camera by.
ZOOM_PER_PIXEL = 0.01

# The camera's orbit: the start view's presentation turn (30 degrees about y
# after 30 about x) sees the scene's vertical axis at this elevation above
# the line of sight's plane, in degrees; a tilt adds to it, up to 89 either way.
PRESENTED_UP = (math.sin(math.radians(30)) ** 2, math.cos(math.radians(30)),
                math.cos(math.radians(30)) * math.sin(math.radians(30)))
START_ELEVATION = math.degrees(math.asin(PRESENTED_UP[2]))
MAX_ELEVATION = 89.0


def f32(value):
    """The single-precision float nearest `value`, as a Python float."""
    return struct.unpack("f", struct.pack("f", value))[0]


def _turn(point, axis, degrees):
    """`point` turned about the unit vector `axis` (Rodrigues' formula)."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    kx, ky, kz = axis
    x, y, z = point
    dot = kx * x + ky * y + kz * z
    cross = (ky * z - kz * y, kz * x - kx * z, kx * y - ky * x)
    return tuple(p * c + q * s + k * dot * (1 - c) for p, q, k in zip(point, cross, axis))


def tilt_axis():
    """What a tilt turns the scene about: the line in the picture's plane
    across the scene's vertical axis as the start view shows it."""
    ux, uy, _ = PRESENTED_UP
    n = math.hypot(ux, uy)
    return (uy / n, -ux / n, 0.0)


def cube_bbox(width, height, translate=(0.0, 0.0, 0.0), cam_z=START_CAM_Z, yaw=0.0, tilt=0.0, pan=(0.0, 0.0)):
    """Pixel bounding box (x, y, w, h) of the lit cube in a width x height view.

    The cube has side 2. It is turned by the camera's yaw about y, then 30
    degrees about x and 30 about y (the presentation turn), then by the
    camera's tilt about tilt_axis(); moved by the root translation, then by
    the camera's (pan x, pan y, cam_z), and seen with a 60-degree vertical
    field of view.
    """
    f = 1 / math.tan(math.radians(30))
    tx, ty, tz = translate
    xs, ys = [], []
    for corner in itertools.product((-1, 1), repeat=3):
        point = _turn(corner, (0, 1, 0), yaw)
        point = _turn(point, (1, 0, 0), 30)
        point = _turn(point, (0, 1, 0), 30)
        x, y, z = _turn(point, tilt_axis(), tilt)
        x, y, z = x + tx + pan[0], y + ty + pan[1], z + tz + cam_z
        xs.append((f * height / width * x / -z + 1) / 2 * width)
        ys.append((1 - f * y / -z) / 2 * height)
    # A pixel is lit when its centre lies inside the silhouette.
    left, right = math.ceil(min(xs) - 0.5), math.floor(max(xs) - 0.5)
    top, bottom = math.ceil(min(ys) - 0.5), math.floor(max(ys) - 0.5)
    return (left, top, right - left + 1, bottom - top + 1)


# The box's extremes are vertices, where the silhouette narrows to a point
# that may fall between pixel centres: a pixel or two of the computed box can
# stay unlit.
BBOX_SLACK = 2


def bbox_close(a, b, slack=BBOX_SLACK):
    return a is not None and b is not None and all(abs(p - q) <= slack for p, q in zip(a, b))


def cube_in(image, rect=None):
    """The cube's silhouette bounding box in an Image (inside rect if given), or None."""
    return image.silhouette(harness.WHITE, rect).bbox


def wait_for_cube(server, app, view, translate=(0.0, 0.0, 0.0), cam_z=START_CAM_Z, slack=BBOX_SLACK,
                  timeout=harness.DEFAULT_TIMEOUT, **orbit):
    """Waits until the view shows the cube at the root translation, seen from
    camZ = cam_z and the camera's yaw, tilt and pan given in `orbit` (see
    cube_bbox); returns the screenshot and the cube's Silhouette in it."""
    want = cube_bbox(view.width, view.height, translate, cam_z, **orbit)
    seen = [None]

    def probe():
        shot = server.screenshot()
        cube = shot.silhouette(harness.WHITE, view.rect)
        seen[0] = cube.bbox
        return (shot, cube) if bbox_close(cube.bbox, want, slack) else None

    try:
        return app.poll(probe, timeout, "the cube at translation %r, camZ %.2f, %r, bbox %r"
                        % (translate, cam_z, orbit, want))
    except AssertionError as e:
        raise AssertionError("last cube bbox %r\n%s" % (seen[0], e)) from None


def interpolate(times, values, t):
    """One DOF of the keyframe interpolation at time t.

    The first keyframe whose time is not below t ends the segment; before the
    first keyframe and after the last the pose is held. Each segment is a cubic
    Hermite curve in u with tangents from the neighbours: the full chord at the
    animation's two ends, half the neighbours' difference inside; a single
    segment is a straight line.
    """
    last = len(times) - 1
    i = 0
    while i <= last and t > times[i]:
        i += 1
    if i == 0:
        return values[0]
    if i > last:
        return values[last]
    u = (t - times[i - 1]) / (times[i] - times[i - 1])
    p0, p1 = values[i - 1], values[i]
    chord = p1 - p0
    m0 = chord if i == 1 else (values[i] - values[i - 2]) * 0.5
    m1 = chord if i == last else (values[i + 1] - values[i - 1]) * 0.5
    return ((2 * u ** 3 - 3 * u ** 2 + 1) * p0 + (u ** 3 - 2 * u ** 2 + u) * m0
            + (-2 * u ** 3 + 3 * u ** 2) * p1 + (u ** 3 - u ** 2) * m1)
