#ifndef QUILLO_BENCH_SUPPORT_H
#define QUILLO_BENCH_SUPPORT_H

// What the benchmarks that run the real program's windows share. A benchmark
// that finds it did not measure what it says it measures stops with a message
// and a non-zero exit status, so that bench/run-all (and the smoke run in
// make test) stops there instead of printing figures of nothing.

#include <string>
#include <vector>

namespace bench {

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

// Keyframes 0 and 1: translate x from -2 to 2 over 1000 s, far longer than
// any benchmark, so that playback's clock never restarts. With `figure` the
// view shows the figure in Solid w/ outlines, mid-stride, every limb away
// from rest in both keyframes.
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
