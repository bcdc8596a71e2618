#ifndef QUILLO_RASTERIZER_THREADS_H
#define QUILLO_RASTERIZER_THREADS_H

// How many rasterizer threads Mesa's software renderer (llvmpipe) is to
// start for a view, given as LP_NUM_THREADS before the first GL context is
// made; other drivers ignore it.
//
// Threads are taken only where one thread cannot draw the scene in time,
// judged by what a frame of that scene costs per megapixel on one thread
// (drawn and read back, as measured): where it takes longer than a frame of
// a 60 Hz display. Below that they bought a render little or nothing and
// cost it processor time: measured with the render's writers beside them
// (whole quillo-render processes, 5 rounds side by side, min / median):
//   - 640x480, cube, 4 cores: 0.43 / 0.43 s wall and 0.99 / 1.00 processor
//     seconds with none; 4 threads 0.50 / 0.62 s and 1.34 / 1.62 s;
//   - 1920x1080, figure in Solid w/ outlines, 4 cores: none 1.03 / 1.08 s and
//     1.99 / 2.04 s; 4 threads 1.06 / 1.10 s and 3.33 / 3.46 s;
//   - the same on 7 cores: none 1.03 / 1.04 s and 1.97 / 2.01 s; 4 threads
//     0.84 / 0.95 s and 3.25 / 3.63 s; 1920x1080 cube, none 2.43 / 2.49 s and
//     6.24 / 6.28 s, 4 threads 2.08 / 2.28 s and 8.84 / 9.43 s:
// a tenth off the wall time at best, for 40 to 80 % more processor time,
// most of it clearing the buffers (memory bound: the threads' clears slow
// each other down). One or two threads were slower than none. A frame over
// the display's time is where they begin to pay: at 3840x2160 the figure
// took 16.7 ms a frame on one thread and 11.3 ms with 4.

#include "scene.h"

// 0 (draw on the calling thread) or the number of threads, for `scene`
// (its figure and style; the pose does not matter) in a view of width x
// height pixels on a process that may run on `cores` processors.
int rasterizerThreads(const Scene& scene, int width, int height, int cores);

// The processors this process may run on (its affinity mask), at least 1.
int availableCores();

// Sets LP_NUM_THREADS for `scene` in a view of width x height unless the
// user has set it: a value the user set always wins.
void chooseRasterizerThreads(const Scene& scene, int width, int height);

#endif
