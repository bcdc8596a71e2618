/*
 * Latches the number of the first SIGINT or SIGTERM in a flag that stopSignal() polls; later
 * arrivals leave the recorded number unchanged.
 */
#include "stop_signals.h"

#include <signal.h>

namespace {

volatile sig_atomic_t firstSignal = 0;

void noteSignal(int signal) {
    if (firstSignal == 0) firstSignal = signal;
}

}  // namespace

void catchStopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int stopSignal() { return firstSignal; }
