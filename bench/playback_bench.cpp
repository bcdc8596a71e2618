// Plays an animation for a fixed wall-clock span in the real program's
// windows and reports redraws per second, the playback clock's drift against
// the wall clock, and processor time per wall-clock second. Needs an X
// display (bench/run-all starts an Xvfb).
//
//   playback_bench [--figure | --onion] [seconds] [width height]
//
// --figure plays the figure in Solid w/ outlines instead of the cube;
// --onion plays it with onion skin on as well, so each redraw draws the
// ghosts of the two keyframes either side of the playback time too.
//
// The benchmark checks that it measured playback: the view was redrawn
// while playing, the playback clock went on and the pose moved with it. It
// stops with "playback_bench: FAILED" otherwise.

#include <GL/freeglut.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "animator.h"
#include "application.h"
#include "bench_support.h"
#include "control_windows.h"
#include "figure.h"
#include "onion_skin.h"
#include "playback.h"
#include "timer.h"
#include "view_window.h"

namespace {

using bench::fail;
using bench::processSeconds;

double spanSeconds = 10.0;
long redraws = 0;
Timer* wall = nullptr;  // runs from the start of playback
double cpuStart = 0.0;
double lastWall = 0.0;  // wall seconds since start at the last redraw
// At the first and the last redraw: the playback clock, and the translate x drawn.
float firstPlayback = 0.0f, lastPlayback = 0.0f;
float firstTranslateX = 0.0f, lastTranslateX = 0.0f;

void countingDisplay() {
    display();
    if (!playing()) return;
    lastWall = wall->elapsed();
    lastPlayback = document.joint_ui_data.getTime();
    lastTranslateX = document.joint_ui_data.getDOF(ROOT_TRANSLATE_X);
    if (redraws++ == 0) {
        firstPlayback = lastPlayback;
        firstTranslateX = lastTranslateX;
    }
}

// Fails unless there was playback to measure.
void checkPlayback() {
    if (redraws == 0) fail("the view was not redrawn during playback");
    if (!(lastPlayback > firstPlayback))
        fail("the playback clock stood at " + std::to_string(firstPlayback) + " s from the first redraw to the last");
    if (firstTranslateX == lastTranslateX)
        fail("the pose did not move: translate x stayed " + std::to_string(firstTranslateX));
    const OnionGhosts ghosts = onionGhostsAt(document.keyframes, document.maxValidKeyframe, lastPlayback);
    if (viewSettings.onionSkin && !(ghosts.hasBefore && ghosts.hasAfter))
        fail("playback was not between two keyframes' ghosts");
}

void finish(int) {
    const double seconds = wall->elapsed();
    const double cpu = processSeconds() - cpuStart;
    animateButton(0);
    checkPlayback();
    printf("playback %dx%d over %.1f s, %s\n", Win[0], Win[1], seconds,
           viewSettings.onionSkin    ? "figure with onion skin"
           : viewSettings.showFigure ? "figure"
                                     : "cube");
    printf("  redraws per second     %8.2f  (target >= 59)\n", redraws / seconds);
    printf("  playback clock drift   %8.3f %% (target <= 0.5 %%)\n", 100.0 * (lastPlayback - lastWall) / lastWall);
    printf("  processor s per wall s %8.3f  (target <= 0.25)\n", cpu / seconds);
    bench::finish();
}

void start(int) {
    wall = new Timer;
    cpuStart = processSeconds();
    animateButton(0);
    glutTimerFunc((unsigned)(spanSeconds * 1000), finish, 0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    const bool onion = bench::takeFlag(argc, argv, "--onion");
    const bool figure = onion || bench::takeFlag(argc, argv, "--figure");
    if (argc > 1) spanSeconds = atof(argv[1]);
    bench::startProgram(argv[0], argc > 3 ? argv[2] : "640", argc > 3 ? argv[3] : "480");

    bench::loadStraightMove(figure);
    // Playback runs between the two keyframes: both ghosts show.
    if (figure) viewSettings.onionSkin = onion ? 1 : 0;

    glutSetWindow(windowID);
    glutDisplayFunc(countingDisplay);
    glutTimerFunc(1000, start, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
