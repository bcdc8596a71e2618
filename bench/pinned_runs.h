#ifndef QUILLO_BENCH_PINNED_RUNS_H
#define QUILLO_BENCH_PINNED_RUNS_H

// What the benchmarks of whole headless processes share: programs started
// on cores named for them, as taskset or a scheduler's affinity mask pins a
// task, timed from the start to the exit; the frames they wrote checked
// whole and compared. The machine is shared: the runs compared are pinned to
// the same cores and interleaved, and judged by the ratios within a round.

#include <sys/types.h>

#include <string>
#include <vector>

#include "bench_support.h"
#include "frame_files.h"

namespace bench {

// The cores this process may run on, in order.
std::vector<int> allowedCores();
// The last `count` of them (all of them when there are fewer): the same
// cores for every run of a benchmark.
std::vector<int> lastCores(int count);
// "11-14" or "3,5,7".
std::string describeCores(const std::vector<int>& cores);

struct Run {
    std::vector<std::string> argv;  // the program first
    std::vector<int> cores;         // its affinity; empty: this process's
    // "NAME=value" set, or "NAME" removed, in its environment.
    std::vector<std::string> environment = {};
    // Where its standard output goes: a file of that name, or "": this process's.
    std::string output = {};
};

// Starts each run at once, each on its cores, and waits for all; fails
// naming the run unless each exits with status 0. Wall seconds from the
// first start to the last exit.
double runTogether(const std::vector<Run>& runs);

// One run's wall seconds from its start to its exit, and the processor
// seconds (user and system, all its threads and the children it waited for)
// the kernel counted for it.
struct Times {
    double wall, processor;
};
Times runTimed(const Run& run);

// The directory in memory (/dev/shm) when it has `bytes` free, else /tmp.
std::string scratchParent(double bytes);

// The size of each frame file `name(k)` in `directory`, k from 0 to
// frames - 1; fails naming the first that is missing or empty.
std::vector<long long> frameSizes(const std::string& directory, int frames, std::string (*name)(int));

// The SHA-256 of each of those files.
std::vector<std::string> frameHashes(const std::string& directory, int frames, std::string (*name)(int));

// What follows a benchmark's programs on its command line:
//   [--figure] [WIDTHxHEIGHT [rounds [seconds [cores]]]]
// or the fields of that tail that the benchmark takes, in that order.
struct RunOptions {
    bool figure = false;
    int width = 640, height = 480;
    int rounds = 5;
    float seconds = 40.0f;  // of bench_support.h's turnaround
    int cores = 4;          // how many of the last cores this process may use
    // "WIDTHxHEIGHT", as quillo-render's -s takes it.
    std::string size() const;
};
enum class RunField { Size, Rounds, Seconds, Cores };

// Reads --figure if argv[next] is it, then each of `fields` (by default the
// whole tail) in turn while
// arguments are left; what is not given keeps its value from `defaults`.
// Leaves `next` at the first argument not read; fails on a size that is not
// WIDTHxHEIGHT.
RunOptions readRunOptions(int argc, char** argv, int& next, RunOptions defaults,
                          const std::vector<RunField>& fields = {RunField::Size, RunField::Rounds, RunField::Seconds,
                                                                 RunField::Cores});

// Fails unless `program` is a file this process may run.
void expectExecutable(const std::string& program);

// The pixels of the frame file at `path`, width x height, as red, green,
// blue, top row first: a raw PPM's after its header, a PNG's as libspng
// decodes them. Fails unless the file is a whole frame of that size.
Bytes framePixels(const std::string& path, FrameFormat format, int width, int height);

// Fails, naming `what`, unless the frame's pixels `rgb` (as framePixels
// gives them) show the scene: bench_support.h's expectScene, with the
// corner's colour for the clear colour, which these processes, holding no
// context, cannot ask GL for. Frames that match each other byte for byte
// match so when neither shows anything; this tells them apart.
void expectSceneShown(const std::string& what, const Bytes& rgb, bool figure);
// The same for the frame file at `path`.
void expectFrameShowsScene(const std::string& path, FrameFormat format, int width, int height, bool figure);

// The whole animation of `seconds` that bench_support.h's turnaround moves
// through, saved as a keyframe file at `path`.
void saveTurnaround(const std::string& path, float seconds);

}  // namespace bench

#endif
