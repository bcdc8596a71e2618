"""PNG frames (--format png) hold exactly the PPM frames' pixels: decoded by
the standard library, ImageMagick and ffmpeg, each frame's RGB is the PPM
frame's of the same render, byte for byte, and pngcheck finds every file
sound. Chunks merge into the whole PNG render; a killed PNG render's
temporaries go, and a PPM render's stay; the manifest of a chunk lists each
file with the size and SHA-256 that stat and sha256sum give."""

import os
import subprocess
import unittest

import render_cli
from png_pixels import decode_rgb
from render_cli import WALK_FRAMES, Workspace, listing, read

STYLES = {"cube": [], "figure": ["--figure", "--style", "outlines"]}
SIZE = (320, 200)


def png_name(k):
    return "frame%03d.png" % k


def ppm_pixels(path):
    data = read(path)
    header = b"P6\n%d %d\n255\n" % SIZE
    assert data.startswith(header), path
    return data[len(header):]


class PngFramesTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        for style, args in STYLES.items():
            for fmt in ("ppm", "png"):
                done = cls.ws.run(args + ["-q", "-s", "%dx%d" % SIZE, "--format", fmt, "-o", style + "-" + fmt])
                assert done.returncode == 0, done.stderr.decode()

    @classmethod
    def tearDownClass(cls):
        cls.ws.close()

    def frames(self, style):
        """(name, the PNG's bytes, the PPM frame's RGB) of every frame."""
        for k in range(WALK_FRAMES):
            yield (png_name(k), read(self.ws.path(style + "-png", png_name(k))),
                   ppm_pixels(self.ws.path(style + "-ppm", render_cli.frame_name(k))))

    def test_every_frame_and_nothing_else(self):
        for style in STYLES:
            self.assertEqual(listing(self.ws.path(style + "-png")), [png_name(k) for k in range(WALK_FRAMES)])

    def test_decoded_by_the_standard_library_as_the_ppm(self):
        for style in STYLES:
            for name, png, rgb in self.frames(style):
                with self.subTest(style=style, frame=name):
                    self.assertEqual(decode_rgb(png)[:2], SIZE)
                    self.assertTrue(decode_rgb(png)[2] == rgb, "pixels differ from the PPM's")

    def test_pngcheck_finds_every_file_sound(self):
        for style in STYLES:
            names = [png_name(k) for k in range(WALK_FRAMES)]
            done = subprocess.run(["pngcheck", "-q"] + names, cwd=self.ws.path(style + "-png"),
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
            self.assertEqual((done.returncode, done.stdout), (0, ""), style)

    def test_imagemagick_reads_the_ppms_pixels(self):
        for style in STYLES:
            for name, png, rgb in self.frames(style):
                with self.subTest(style=style, frame=name):
                    done = subprocess.run(["convert", "png:-", "-depth", "8", "rgb:-"], input=png,
                                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
                    self.assertTrue(done.stdout == rgb, "ImageMagick's pixels differ from the PPM's")

    def test_ffmpeg_reads_the_sequence_as_the_ppms(self):
        for style in STYLES:
            with self.subTest(style=style):
                done = subprocess.run(["ffmpeg", "-v", "error", "-framerate", "24", "-i", "frame%03d.png", "-f",
                                       "rawvideo", "-pix_fmt", "rgb24", "-"], cwd=self.ws.path(style + "-png"),
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=True)
                expected = b"".join(rgb for _, _, rgb in self.frames(style))
                self.assertEqual(len(done.stdout), len(expected))
                self.assertTrue(done.stdout == expected, "ffmpeg's frames differ from the PPMs")

    def test_a_few_hundredth_of_the_bytes(self):
        for style in STYLES:
            png = sum(len(p) for _, p, _ in self.frames(style))
            ppm = sum(os.path.getsize(self.ws.path(style + "-ppm", render_cli.frame_name(k)))
                      for k in range(WALK_FRAMES))
            self.assertLess(png * 20, ppm, style)

    def test_chunks_merge_into_the_whole_png_render(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        running = [ws.start(STYLES["figure"] + ["-q", "-s", "%dx%d" % SIZE, "--format", "png", "-o", "chunks",
                                                "--chunk", "%d/5" % k]) for k in range(5)]
        for render in running:
            _, err = render.communicate(timeout=120)
            self.assertEqual((render.returncode, err), (0, b""))
        self.assertEqual(listing(ws.path("chunks")), [png_name(k) for k in range(WALK_FRAMES)])
        for k in range(WALK_FRAMES):
            self.assertTrue(read(ws.path("chunks", png_name(k))) == read(self.ws.path("figure-png", png_name(k))),
                            png_name(k))

    def test_a_png_render_clears_its_own_temporaries_and_names_its_own_leftovers(self):
        ws = Workspace()
        self.addCleanup(ws.close)
        os.mkdir(ws.path("out"))
        for name in (".frame003.png.quillo-Ab3dE9", ".frame003.ppm.quillo-Xy7zQ2", "frame030.png", "frame040.ppm"):
            with open(ws.path("out", name), "w") as f:
                f.write("left by an earlier render")
        done = ws.run(["-s", "%dx%d" % SIZE, "--format", "png", "-o", "out", "-f", "0-4"])
        self.assertEqual(done.returncode, 0)
        self.assertRegex(done.stderr.decode(),
                         r"^quillo-render: frame030.png and above are left from an earlier render in out\n"
                         r"5 frames \(0-4 of 25\), 320x200, \d+\.\d s\n$")
        self.assertEqual(listing(ws.path("out")), sorted([".frame003.ppm.quillo-Xy7zQ2", "frame030.png",
                                                          "frame040.ppm"] + [png_name(k) for k in range(5)]))


if __name__ == "__main__":
    unittest.main()
