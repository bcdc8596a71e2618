#include "edit_runs.h"

bool EditRuns::joins(int run, EditGesture gesture, double now) {
    const bool sameControl = run != NO_RUN && run == lastRun;
    bool joined = false;
    switch (gesture) {
    case EditGesture::Own: break;
    // A press starts with an edit of its own, so one that goes on follows it
    // or another of the same press; never a run of the wheel.
    case EditGesture::Continued: joined = sameControl && lastGesture != EditGesture::Repeated; break;
    case EditGesture::Repeated:
        joined = sameControl && lastGesture == EditGesture::Repeated && now - lastTime < RUN_GAP_SECONDS;
        break;
    }
    lastRun = run;
    lastGesture = gesture;
    lastTime = now;
    return joined;
}
