#ifndef QUILLO_RASTERIZER_THREADS_H
#define QUILLO_RASTERIZER_THREADS_H

// How many rasterizer threads Mesa's software renderer (llvmpipe) is to
// start for a view, given as LP_NUM_THREADS before the first GL context is
// made; other drivers ignore it.
//
// Threads are taken only where one thread cannot draw the scene in time,
// judged by what a frame of that scene costs per megapixel on one thread
// (drawn and read back, as measured): where it takes longer than a frame of
// a 60 Hz display. Below that they cost far more processor time than they
// saved wall time, measured with the render's writers beside them
// (bench/thread_bench, 7 cores, medians of 5 rounds, ms a frame, wall /
// processor):
//   - 640x480, cube: quillo-render none 0.56 / 1.33, 4 threads 0.60 / 2.06;
//     the GUI's export none 0.51 / 1.03, 4 threads 0.55 / 1.78;
//   - 1920x1080, figure in Solid w/ outlines: quillo-render none 5.3 / 9.4,
//     4 threads 4.4 / 16.1, 6 threads 3.7 / 16.6; the GUI's export none
//     5.4 / 8.4, 6 threads 3.4 / 14.8:
// at 640x480 nothing, at 1920x1080 a third off the wall time at best for 60
// to 80 % more processor time, most of it clearing the buffers (memory
// bound: the threads' clears slow each other down). One or two threads were
// slower than none. A frame over the display's time is where they begin to
// pay: at 3840x2160 the figure took 16.7 ms a frame on one thread and
// 11.3 ms with 4.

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
