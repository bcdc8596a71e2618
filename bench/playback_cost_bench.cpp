// What playback costs against drawing alone, in the real program's windows:
// processor time per wall-clock second of playback started with the button
// (the view redrawn 60 times a second, the control windows following the
// clock), against a minimal loop that draws the same scene in the same view
// and swaps at 60 Hz, and does nothing else. The two take turns, in an order
// that alternates from round to round, and each ratio is taken within its
// round. Needs an X display (bench/run-all starts an Xvfb).
//
//   playback_cost_bench [--figure] [--curves] [width height [rounds [seconds]]]
//
// With --figure the view shows the figure in Solid w/ outlines, mid-stride;
// with --curves the "Curves" window is shown too, with the curve of the DOF
// that moves, over 10 s instead, so that its playhead moves to other pixel
// columns at every refresh: it must follow playback as Keyframe Control does.
//
// The benchmark checks that it measured playback: the view was redrawn, the
// pose moved, "Keyframe Control" followed the clock while playing, and after
// Stop the "Time:" spinner and the timeline show the time of the last pose
// drawn; that the floor drew every frame it was to draw; and that the view
// showed the scene over the clear colour at the end of each. It stops with
// "playback_cost_bench: FAILED" otherwise.

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "animator.h"
#include "application.h"
#include "bench_support.h"
#include "control_display.h"
#include "control_windows.h"
#include "curve_window.h"
#include "figure.h"
#include "frame_readback.h"
#include "glui.h"
#include "playback.h"
#include "timer.h"
#include "view_scene.h"
#include "view_window.h"

namespace {

using bench::fail;
using bench::processSeconds;

int rounds = 5;
double spanSeconds = 5.0;
const double FLOOR_SEC_PER_FRAME = 1.0 / 60.0;

struct Span {
    double cpuPerSecond, redrawsPerSecond, refreshesPerSecond, curveRefreshesPerSecond;
};
std::vector<Span> played;
std::vector<double> floorCpuPerSecond;

// The playback span under way.
long redraws = 0;
long refreshes = 0;  // redraws of the view after which Keyframe Control had changed
unsigned long paintsSeen = 0;
GLUI* curves = nullptr;  // with --curves
long curveRefreshes = 0;
unsigned long curvePaintsSeen = 0;
Timer* wall = nullptr;
double cpuStart = 0.0;
float firstTranslateX = 0.0f;
int stepsDone = 0;  // spans started, playback and floor
const unsigned SETTLE_MS = 300;

void countingDisplay() {
    display();
    if (!playing()) return;
    if (redraws++ == 0) firstTranslateX = document.joint_ui_data.getDOF(ROOT_TRANSLATE_X);
    // Paints that reached the window, not changes asked for: a change that
    // never shows is no refresh.
    const unsigned long paints = GLUI_Master.find_glui("Keyframe Control")->get_paints();
    if (paints != paintsSeen) refreshes++;
    paintsSeen = paints;
    if (!curves) return;
    const unsigned long curvePaints = curves->get_paints();
    if (curvePaints != curvePaintsSeen) curveRefreshes++;
    curvePaintsSeen = curvePaints;
}

GLUI_Spinner* timeSpinner() {
    auto* spinner = dynamic_cast<GLUI_Spinner*>(GLUI_Master.find_glui("Keyframe Control")->find_control("Time:"));
    if (!spinner) fail("no Time: spinner in Keyframe Control");
    return spinner;
}

GLUI_Timeline* timeline() {
    auto* found = dynamic_cast<GLUI_Timeline*>(GLUI_Master.find_glui("Keyframe Control")->find_control("Timeline"));
    if (!found) fail("no Timeline in Keyframe Control");
    return found;
}

// Fails unless the view, the current window, holds the scene over its clear colour.
void expectViewShowsScene(const std::string& when) {
    bench::Bytes bgra((size_t)Win[0] * Win[1] * 4);
    readFrame(Win[0], Win[1], bgra.data());
    bench::expectScene("the view " + when, bgra.data(), (size_t)Win[0] * Win[1], bench::Layout::ViewBgra,
                       viewSettings.showFigure != 0, bench::clearColour());
}

// The floor: the view's scene drawn for the wall clock's time and swapped
// every FLOOR_SEC_PER_FRAME, sleeping in between; no events, no controls.
// Gives the processor seconds per wall second.
double floorSpan() {
    glutSetWindow(windowID);
    const long frames = std::lround(spanSeconds / FLOOR_SEC_PER_FRAME);
    const double cpu = processSeconds();
    const auto start = std::chrono::steady_clock::now();
    float first = 0, last = 0;
    for (long k = 0; k < frames; k++) {
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        document.joint_ui_data.setDOFVector(document.getInterpolatedJointDOFS((float)t));
        drawView(false);
        glutSwapBuffers();
        (k == 0 ? first : last) = document.joint_ui_data.getDOF(ROOT_TRANSLATE_X);
        std::this_thread::sleep_until(start + std::chrono::duration<double>((k + 1) * FLOOR_SEC_PER_FRAME));
    }
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (first == last) fail("the floor's pose did not move");
    const double cpuPerSecond = (processSeconds() - cpu) / seconds;
    if (seconds > spanSeconds * 1.05) fail("the floor fell behind 60 frames a second");
    expectViewShowsScene("after the floor");
    return cpuPerSecond;
}

void nextSpan(int);

void endPlayback(int) {
    const double seconds = wall->elapsed();
    const double cpu = processSeconds() - cpuStart;
    const float drawnTime = document.joint_ui_data.getTime();
    // A timer finds any window current; the one it found is current again for Stop.
    const int current = glutGetWindow();
    glutSetWindow(windowID);
    expectViewShowsScene("during playback");
    if (current) glutSetWindow(current);
    animateButton(0);
    if (playing()) fail("Start / Stop Animation did not stop playback");
    if (redraws == 0) fail("the view was not redrawn during playback");
    if (document.joint_ui_data.getDOF(ROOT_TRANSLATE_X) == firstTranslateX)
        fail("the pose did not move during playback");
    if (refreshes < seconds) fail("Keyframe Control did not follow playback");
    if (curves && curveRefreshes < seconds) fail("the Curves window did not follow playback");
    if (curves && curveRefreshes > refreshes + seconds) fail("the Curves window repainted more often than the clock");
    if (timeSpinner()->get_float_val() != drawnTime || timeline()->get_playhead() != drawnTime)
        fail("after Stop, Time: shows " + std::to_string(timeSpinner()->get_float_val()) + " and the playhead " +
             std::to_string(timeline()->get_playhead()) + ", not the last pose's time " + std::to_string(drawnTime));
    played.push_back({cpu / seconds, redraws / seconds, refreshes / seconds, curveRefreshes / seconds});
    glutTimerFunc(SETTLE_MS, nextSpan, 0);
}

void startPlayback() {
    redraws = refreshes = curveRefreshes = 0;
    paintsSeen = GLUI_Master.find_glui("Keyframe Control")->get_paints();
    if (curves) curvePaintsSeen = curves->get_paints();
    wall->reset();
    cpuStart = processSeconds();
    animateButton(0);
    if (!playing()) fail("Start / Stop Animation did not start playback");
    glutTimerFunc((unsigned)(spanSeconds * 1000), endPlayback, 0);
}

using bench::Figure;
using bench::figure;

template <class F>
std::vector<double> each(const std::vector<Span>& spans, F f) {
    std::vector<double> v;
    for (const Span& s : spans) v.push_back(f(s));
    return v;
}

void report() {
    std::vector<double> ratio;
    for (size_t i = 0; i < played.size(); i++) ratio.push_back(played[i].cpuPerSecond / floorCpuPerSecond[i]);
    const Figure cpu = figure(each(played, [](const Span& s) { return s.cpuPerSecond; }));
    const Figure floorCpu = figure(floorCpuPerSecond);
    const Figure r = figure(ratio);
    const Figure redrawRate = figure(each(played, [](const Span& s) { return s.redrawsPerSecond; }));
    const Figure refreshRate = figure(each(played, [](const Span& s) { return s.refreshesPerSecond; }));
    printf("playback cost %dx%d, %s%s, %d rounds of %.1f s; min / median\n", Win[0], Win[1],
           viewSettings.showFigure ? "figure in Solid w/ outlines" : "cube", curves ? ", Curves shown" : "", rounds,
           spanSeconds);
    printf("  playback, processor s per wall s        %6.3f / %6.3f\n", cpu.min, cpu.median);
    printf("  floor: draw and swap at 60 Hz           %6.3f / %6.3f\n", floorCpu.min, floorCpu.median);
    // The figure's drawing costs far more than the control windows' work,
    // which is the same for both scenes, so its goal is the tighter.
    printf("  playback / floor, within a round        %6.2f / %6.2f x  (goal <= %.2f)\n", r.min, r.median,
           viewSettings.showFigure ? 1.3 : 1.5);
    printf("  playback redraws per second             %6.2f / %6.2f    (goal >= 59)\n", redrawRate.min,
           redrawRate.median);
    printf("  Keyframe Control refreshes per second   %6.2f / %6.2f    (at most about 15)\n", refreshRate.min,
           refreshRate.median);
    if (curves) {
        const Figure curveRate = figure(each(played, [](const Span& s) { return s.curveRefreshesPerSecond; }));
        printf("  Curves refreshes per second             %6.2f / %6.2f    (at most about 15)\n", curveRate.min,
               curveRate.median);
    }
}

// The spans in turn: round r is playback then the floor, or in odd rounds
// the floor then playback. Each next span starts a moment after the last,
// once the windows have settled.
void nextSpan(int) {
    const int step = stepsDone++;
    if (step == 2 * rounds) {
        report();
        bench::finish();
    }
    const bool floorNow = (step % 2 == 1) != (step / 2 % 2 == 1);
    if (!floorNow) return startPlayback();
    floorCpuPerSecond.push_back(floorSpan());
    glutTimerFunc(SETTLE_MS, nextSpan, 0);
}

}  // namespace

int main(int argc, char** argv) {
    bench::setName(argv[0]);
    const bool figure = bench::takeFlag(argc, argv, "--figure");
    const bool withCurves = bench::takeFlag(argc, argv, "--curves");
    if (argc > 3) rounds = std::max(1, atoi(argv[3]));
    if (argc > 4) spanSeconds = std::max(0.5, atof(argv[4]));
    bench::startProgram(argv[0], argc > 2 ? argv[1] : "640", argc > 2 ? argv[2] : "480");
    wall = new Timer;

    bench::loadStraightMove(figure);
    if (withCurves) {
        document.keyframes[1].setTime(10.0f);
        showAnimationSummary();
        windowSettings.showCurves = 1;
        showCurvesChanged(0);
        showCurveOf(ROOT_TRANSLATE_X);
        curves = GLUI_Master.find_glui("Curves");
        if (!curves) fail("\"Show curves\" made no Curves window");
    }

    glutSetWindow(windowID);
    glutDisplayFunc(countingDisplay);
    glutTimerFunc(1000, nextSpan, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
