#include "rasterizer_threads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "frame_writer.h"

namespace {

const long MIN_THREADED_PIXELS = 1000000;
const int MAX_THREADS = 4;
const int MIN_THREADS = 2;

}  // namespace

int rasterizerThreads(int width, int height, int cores) {
    if (width <= 0 || height <= 0 || (long)width * (long)height < MIN_THREADED_PIXELS) return 0;
    const int keptByTheRender = 1 + RENDER_WRITER_THREADS;  // the main thread and the writers
    const int spare = std::min(MAX_THREADS, cores - keptByTheRender);
    return spare >= MIN_THREADS ? spare : 0;
}

int availableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
}

void chooseRasterizerThreads(int width, int height) {
    const std::string threads = std::to_string(rasterizerThreads(width, height, availableCores()));
    setenv("LP_NUM_THREADS", threads.c_str(), 0);
}
