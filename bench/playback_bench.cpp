// Plays an animation for a fixed wall-clock span in the real program's
// windows and reports redraws per second, the playback clock's drift against
// the wall clock, and processor time per wall-clock second. Needs an X
// display (bench/run-all starts an Xvfb).
//
//   playback_bench [seconds] [width height]

#include <GL/freeglut.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "animator.h"
#include "control_windows.h"
#include "figure.h"

namespace {

double spanSeconds = 10.0;
long redraws = 0;
Timer* wall = nullptr;  // runs from the start of playback
double cpuStart = 0.0;
double lastWall = 0.0;  // wall seconds since start at the last redraw
float lastPlayback = 0.0f;

double processSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

void countingDisplay() {
    display();
    if (!animate_mode) return;
    redraws++;
    lastWall = wall->elapsed();
    lastPlayback = joint_ui_data->getTime();
}

void finish(int) {
    const double seconds = wall->elapsed();
    const double cpu = processSeconds() - cpuStart;
    animateButton(0);
    printf("playback %dx%d over %.1f s, %s\n", Win[0], Win[1], seconds, showFigure ? "figure" : "cube");
    printf("  redraws per second     %8.2f  (target >= 59)\n", redraws / seconds);
    printf("  playback clock drift   %8.3f %% (target <= 0.5 %%)\n",
           100.0 * (lastPlayback - lastWall) / lastWall);
    printf("  processor s per wall s %8.3f  (target <= 0.25)\n", cpu / seconds);
    fflush(stdout);
    exit(0);
}

void start(int) {
    wall = new Timer;
    cpuStart = processSeconds();
    animateButton(0);
    glutTimerFunc((unsigned)(spanSeconds * 1000), finish, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const bool figure = argc > 1 && strcmp(argv[1], "--figure") == 0;
    if (figure) argv[1] = argv[0], argc--, argv++;
    if (argc > 1) spanSeconds = atof(argv[1]);
    char* sizeArgs[] = {argv[0], argc > 3 ? argv[2] : (char*)"640", argc > 3 ? argv[3] : (char*)"480"};
    readWindowSize(3, sizeArgs);
    initDS();
    initGlut(1, argv);
    initGlui();
    initGl();

    // A straight move far longer than the span, so the clock never restarts.
    *keyframes[0].getDOFPtr(ROOT_TRANSLATE_X) = -2.0f;
    keyframes[1].setTime(1000.0f);
    *keyframes[1].getDOFPtr(ROOT_TRANSLATE_X) = 2.0f;
    maxValidKeyframe = 1;
    if (figure) {
        showFigure = 1;
        renderStyle = RENDER_SOLID_OUTLINED;
        // Mid-stride, every limb away from rest.
        const std::pair<int, float> stride[] = {{R_SHOULDER_PITCH, 40}, {L_SHOULDER_PITCH, -40}, {R_ELBOW, 60},
                                                {L_ELBOW, 20},          {R_HIP_PITCH, -30},      {L_HIP_PITCH, 30},
                                                {R_KNEE, 45},           {L_KNEE, 10},            {HEAD, 20}};
        for (int i = 0; i < 2; i++)
            for (const auto& d : stride) *keyframes[i].getDOFPtr(d.first) = d.second;
    }

    glutSetWindow(windowID);
    glutDisplayFunc(countingDisplay);
    glutTimerFunc(1000, start, 0);  // let the windows come up first
    glutMainLoop();
    return 0;
}
