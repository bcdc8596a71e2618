#ifndef QUILLO_RASTERIZER_THREADS_H
#define QUILLO_RASTERIZER_THREADS_H

// How many rasterizer threads Mesa's software renderer (llvmpipe) is to
// start for a view, given as LP_NUM_THREADS before the first GL context is
// made; other drivers ignore it.
//
// Measured on llvmpipe: for a view under a megapixel, handing each frame to
// the threads costs more than drawing it (a 640x480 cube loop took 0.19
// processor seconds a second with a thread per core, 0.05 without; playback
// 55 % more; a frame no faster). From a megapixel on they pay for a render:
// at 1920x1080, drawing and reading back took 0.57 to 0.69 times as long with
// 4 threads, and a render (7 cores) 1.9 to 2.5 ms a frame against 2.2 to 3.1
// ms without; playback there took 0.27 processor seconds a second instead of
// 0.19, still at 60 redraws. A render also keeps its two file-writing threads
// and the main thread busy, so the rasterizer threads get only the cores
// left beyond those three: with three cores (taskset) a render at 1920x1080
// took 2.5 to 3.3 ms a frame with 2 to 4 threads against 2.0 to 2.5 ms with
// none. Fewer than two left is none: one thread only adds the hand-over.

// 0 (draw on the calling thread) or the number of threads, for a view of
// width x height pixels on a process that may run on `cores` processors.
int rasterizerThreads(int width, int height, int cores);

// The processors this process may run on (its affinity mask), at least 1.
int availableCores();

// Sets LP_NUM_THREADS for a view of width x height unless the user has set
// it: a value the user set always wins.
void chooseRasterizerThreads(int width, int height);

#endif
