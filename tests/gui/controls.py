"""Operating the program's control windows the way a person does: typing a
value into a spinner, pressing a button, reading the status line. Controls
are found by window title, kind and label in the control map."""

import harness
from keyframe_text import write_keyframe_file
from scene import f32

JOINTS = "Joint Control"
KEYFRAMES = "Keyframe Control"
RENDER = "Render Control"
CONTROL_WINDOWS = (JOINTS, KEYFRAMES, RENDER)

# The "Joint Control" spinners in creation order, with the DOF index each
# edits. Labels repeat for the two limbs: nth 0 is the right one, 1 the left.
JOINT_SPINNERS = [
    ("translate x:", 0, 0), ("translate y:", 0, 1), ("translate z:", 0, 2),
    ("rotate x:", 0, 3), ("rotate y:", 0, 4), ("rotate z:", 0, 5),
    ("head:", 0, 6), ("beak:", 0, 19),
    ("shoulder pitch:", 0, 7), ("shoulder yaw:", 0, 8), ("shoulder roll:", 0, 9), ("elbow:", 0, 20),
    ("shoulder pitch:", 1, 10), ("shoulder yaw:", 1, 11), ("shoulder roll:", 1, 12), ("elbow:", 1, 21),
    ("hip pitch:", 0, 13), ("hip yaw:", 0, 14), ("hip roll:", 0, 15), ("knee:", 0, 22),
    ("hip pitch:", 1, 16), ("hip yaw:", 1, 17), ("hip roll:", 1, 18), ("knee:", 1, 23),
]

DOF_OF_SPINNER = {(label, nth): dof for label, nth, dof in JOINT_SPINNERS}


def shown_float(value):
    """How a float spinner shows a value: three decimals, never "-0.000"."""
    text = "%.3f" % f32(value)
    return "0.000" if text == "-0.000" else text


def wait_until_ready(app):
    """Waits for the view and the control windows; returns the view's Window."""
    view = app.wait_for_window()
    wait_for_status(app, "Status: Ready")
    app.wait_for_control(JOINTS, "spinner", "knee:", 1)
    return view


def start_program(test, server, args=(), keyframes=None, app=None):
    """The program (or `app`, launched already) ready in its fresh
    directory, with `keyframes` (Slots) loaded when given, and stopped when
    the test ends. Returns the App and its view's Window."""
    app = app or server.launch(args)
    test.addCleanup(app.stop)
    view = wait_until_ready(app)
    if keyframes is not None:
        load_keyframes(server, app, keyframes)
    return app, view


def load_keyframes(server, app, slots):
    """Writes `slots` as the program's keyframes.txt and loads it."""
    write_keyframe_file(app.cwd, slots)
    press(server, app, KEYFRAMES, "Load Keyframes From File")
    wait_for_status(app, "Status: Keyframes loaded successfully")


def type_into_spinner(server, app, window, label, text, nth=0, *, shown):
    """Clicks the spinner's number field, replaces its text by `text`,
    presses Return and waits until the spinner shows `shown`."""
    field = app.wait_for_control(window, "spinner", label, nth)
    server.click(field)
    server.key("ctrl+a")
    server.type_text(text)
    server.key("Return")
    app.wait_for_text(window, "spinner", label, shown, nth)


def spinner_arrow(spinner, up=True):
    """A point on a spinner's up or down arrow: the arrows stand right of its
    number field (the control's rectangle), as tall as the field."""
    return (spinner.x + spinner.w + spinner.h // 3, spinner.y + (spinner.h // 4 if up else 3 * spinner.h // 4))


def press(server, app, window, label):
    """Clicks the button labelled `label`."""
    server.click(app.wait_for_control(window, "button", label))


def set_checkbox(server, app, window, label, ticked):
    """Clicks the checkbox labelled `label` unless it already shows `ticked`,
    and waits until it does."""
    want = "1" if ticked else "0"
    box = app.wait_for_control(window, "checkbox", label)
    if box.text != want:
        server.click(box)
    app.wait_for_text(window, "checkbox", label, want)


def choose_radio(server, app, window, label):
    """Clicks the radio button labelled `label` and waits until it is the one chosen."""
    server.click(app.wait_for_control(window, "radiobutton", label))
    app.wait_for_text(window, "radiobutton", label, "1")


def status(app):
    """The status line's text, or None before it is laid out."""
    matches = app.controls(KEYFRAMES, "statictext")
    return matches[0].text if matches else None


def wait_for_status(app, expected, timeout=harness.DEFAULT_TIMEOUT):
    """Waits until the status line reads `expected` (or satisfies it, if callable)."""
    return app.wait_for_text(KEYFRAMES, "statictext", "", expected, timeout=timeout).text


def spinner_text(app, window, label, nth=0):
    return app.control(window, "spinner", label, nth).text


def joint_spinner_texts(app):
    """What the 24 joint spinners show, by DOF index, all from one version of
    the control map."""
    shown = {}
    for spinner in app.controls(JOINTS, "spinner"):
        shown.setdefault(spinner.label, []).append(spinner.text)
    try:
        return {dof: shown[label][nth] for label, nth, dof in JOINT_SPINNERS}
    except (KeyError, IndexError):
        raise AssertionError("joint spinners missing from the control map\n" + app.describe()) from None
