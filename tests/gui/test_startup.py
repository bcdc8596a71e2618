"""Start-up of the real program: the command line, the view window's size and title."""

import unittest

import harness

X, setUpModule, tearDownModule = harness.module_server()

USAGE = "Usage: quillo [width] [height]\nUsing 640x480 window by default...\n"


class StartupTest(unittest.TestCase):

    def test_command_line_sets_view_size(self):
        cases = [
            # args, standard output, view size (None: whatever GLUT picks)
            ([], USAGE, (640, 480)),
            (["800"], USAGE, (640, 480)),
            (["800", "600", "1"], USAGE, (640, 480)),
            (["800", "600"], "", (800, 600)),
            (["800x600", "1"], "", (800, 1)),
            # Counted before GLUT takes its own option off the command line,
            # so it is read as a size, not answered with the usage lines.
            (["-display", None], "", None),
        ]
        for args, expected_out, size in cases:
            args = [X.display if a is None else a for a in args]
            with self.subTest(args=args), X.started(args) as (app, view):
                self.assertEqual(app.stdout(), expected_out, app.describe())
                if size is not None:
                    self.assertEqual((view.width, view.height), size, app.describe())
                self.assertTrue(app.running(), app.describe())

    def test_oversized_view_is_reduced(self):
        for args, size in [(["20000", "300"], (16384, 300)), (["300", "20000"], (300, 16384))]:
            with self.subTest(args=args), X.started(args) as (app, view):
                self.assertEqual((view.width, view.height), size, app.describe())
                lines = app.stdout().splitlines()
                self.assertEqual(len(lines), 1, app.describe())
                self.assertIn("16384", lines[0])
                # Still alive and drawing: the visible corner shows the background.
                app.poll(lambda: app.running() and X.screenshot().silhouette(
                    harness.BACKGROUND, (0, 0, 50, 50)).count == 2500, message="the background drawn")

    def test_title_is_first_word_of_command(self):
        for argv0 in ["quillo-by-another-name", "./relative/quillo", "/no/such/dir/animator"]:
            with self.subTest(argv0=argv0), X.started(argv0=argv0) as (app, view):
                self.assertEqual(view.title, argv0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
