#ifndef QUILLO_BENCH_SUPPORT_H
#define QUILLO_BENCH_SUPPORT_H

// What the benchmarks that run the real program's windows share. A benchmark
// that finds it did not measure what it says it measures stops with a message
// and a non-zero exit status, so that bench/run-all (and the smoke run in
// make test) stops there instead of printing figures of nothing.

#include <cstddef>
#include <string>
#include <vector>

class GLUI_Button;
class Keyframe;

namespace bench {

using Bytes = std::vector<unsigned char>;

// The name failures are reported under: the program's, from argv[0]. main sets it first.
void setName(const char* argv0);

// Prints "<name>: FAILED: <why>" on standard error, removes the scratch
// directory if there is one, and exits with status 1.
[[noreturn]] void fail(const std::string& why);

// Flushes the report, removes the scratch directory if there is one, and
// exits with status 0: a benchmark ends so from inside the program's main
// loop, which never returns.
[[noreturn]] void finish();

// Takes `flag` ("--figure", say) when it is the first argument: true, and
// argc and argv as if it had not been given.
bool takeFlag(int& argc, char**& argv, const char* flag);

// Opens the real program's windows as quillo starts them, the view `width`
// by `height` as on its command line.
void startProgram(char* argv0, const char* width, const char* height);

// Processor time used by the whole process so far, all threads, in seconds.
double processSeconds();

// A new empty directory under `parent` for the files a benchmark writes;
// fail() and removeScratchDir() remove it with everything in it.
std::string makeScratchDir(const std::string& parent = "/tmp");
void removeScratchDir();

// The directory at `path`, made if it is not there, with nothing in it:
// whatever an earlier round left there is removed.
void emptyDirectory(const std::string& path);

// All of a file's bytes; fails if it cannot be read.
Bytes readFile(const std::string& path);

// The Render Frames To File button of Keyframe Control; fails if there is none.
GLUI_Button* renderButton();

// The view shows the figure, in Solid w/ outlines, instead of the cube.
void showFigureSolidOutlined();

// Keyframes 0 to 2 of `table`: translate x -2 -> 2 -> 0 over `seconds`, and
// a stride each way, so that every frame differs, the cube's and the
// figure's alike. The table's last keyframe is then 2.
void loadTurnaround(Keyframe* table, float seconds);

// The clear colour of the current GL context, 0 to 255 a channel, as the
// floats it was set with scale to.
struct Rgb {
    float red, green, blue;
};
Rgb clearColour();

// How a picture's pixels lie: a raw PPM's, red, green, blue; or the view's
// read-back, blue, green, red and one byte more.
enum class Layout { FileRgb, ViewBgra };

// Fails, naming `what`, unless the picture of `count` pixels shows the scene
// over `clear`: its first pixel (a corner) the clear colour (either way
// rounded to a byte), and the cube's white in many pixels, or with `figure`
// no white but many pixels that are not the clear colour.
void expectScene(const std::string& what, const unsigned char* pixels, size_t count, Layout layout, bool figure,
                 Rgb clear);

// Keyframes 0 and 1: translate x from -2 to 2 over 1000 s, far longer than
// any benchmark, so that playback's clock never restarts. With `figure` the
// view shows the figure in Solid w/ outlines, mid-stride, every limb away
// from rest in both keyframes. The control windows show them as after a load.
void loadStraightMove(bool figure);

// The least and the median of a benchmark's rounds.
struct Figure {
    double min, median;
};
Figure figure(std::vector<double> rounds);

// What the status line says after a render of `frames` frames that all went to file.
std::string renderedStatus(int frames);
// Fails unless the status line reads `expected`.
void expectStatus(const std::string& expected);

}  // namespace bench

#endif
