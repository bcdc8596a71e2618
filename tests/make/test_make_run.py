"""`make run` as a user types it on a fresh clone: it sets up, builds the
program and nothing else (the unit tests and benchmarks are make check's and
make test's to build), and starts it with ARGS. Here into a build directory
of the test's own, under an Xvfb of the test's own."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "gui"))
import harness  # noqa: E402

X, setUpModule, tearDownModule = harness.module_server()

# A build from nothing, on a machine that runs the other tests at the same time.
BUILD_TIMEOUT = 500.0


def programs_built(build):
    """The executables CMake built under `build`, relative to it, leaving out
    those it makes to probe the compiler."""
    found = []
    for directory, subdirectories, files in os.walk(build):
        subdirectories[:] = [d for d in subdirectories if d != "CMakeFiles"]
        for name in files:
            path = os.path.join(directory, name)
            if os.access(path, os.X_OK) and not name.endswith((".so", ".a")):
                found.append(os.path.relpath(path, build))
    return sorted(found)


class MakeRunTest(unittest.TestCase):

    def setUp(self):
        # This make is the user's own, not a sub-make of whatever runs the tests.
        for name in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL"):
            os.environ.pop(name, None)

    def test_make_run_builds_only_the_program_and_starts_it(self):
        build = tempfile.mkdtemp(prefix="quillo-make-run-")
        self.addCleanup(shutil.rmtree, build, True)
        make = shutil.which("make")
        run = X.launch(["-C", harness.REPO, "run", "BUILD=" + build, "ARGS=320 240"], argv0=make, executable=make)
        self.addCleanup(run.stop)
        view = run.wait_for_window(os.path.join(build, "quillo"), timeout=BUILD_TIMEOUT)
        self.assertEqual((view.width, view.height), (320, 240))
        self.assertEqual(programs_built(build), ["quillo"])
        # Closed as a person closes it, the program ends, and make with it.
        X.close_window(view.id)
        self.assertEqual(run.wait_exit(), 0, run.describe())


if __name__ == "__main__":
    unittest.main(verbosity=2)
