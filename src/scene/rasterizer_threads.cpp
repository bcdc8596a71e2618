#include "rasterizer_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frame_writer.h"

namespace {

// A frame's cost on one thread, drawn and read back, per megapixel, at
// 3840x2160 (at 1920x1080 a little less): the buffers' clearing and the
// read-back make most of it, and a scene that tests depth clears twice as
// much.
const double MS_PER_MEGAPIXEL_FLAT = 1.24;   // the cube, a wireframe
const double MS_PER_MEGAPIXEL_DEPTH = 2.02;  // the figure in a solid style
const double DISPLAY_FRAME_MS = 1000.0 / 60.0;
const int MAX_THREADS = 4;
const int MIN_THREADS = 2;

}  // namespace

int rasterizerThreads(const Scene& scene, int width, int height, int cores) {
    if (width <= 0 || height <= 0) return 0;
    const double megapixels = (double)width * (double)height / 1e6;
    const double perMegapixel = sceneTestsDepth(scene) ? MS_PER_MEGAPIXEL_DEPTH : MS_PER_MEGAPIXEL_FLAT;
    if (megapixels * perMegapixel <= DISPLAY_FRAME_MS) return 0;
    // A render also keeps its writers and the main thread busy: the
    // rasterizer threads get only the cores left beyond those. Fewer than
    // two left is none: one thread only adds the hand-over.
    const int keptByTheRender = 1 + RENDER_WRITER_THREADS;
    const int spare = std::min(MAX_THREADS, cores - keptByTheRender);
    return spare >= MIN_THREADS ? spare : 0;
}

int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void chooseRasterizerThreads(const Scene& scene, int width, int height) {
    const std::string threads = std::to_string(rasterizerThreads(scene, width, height, availableCores()));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}
