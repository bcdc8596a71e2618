/*
 * Postpones termination signals in two independent ways: a process-wide flag makes the handler
 * record a request instead of exiting, and a per-thread mask keeps signals pending.
 */
#include "termination.h"

#include <pthread.h>
#include <unistd.h>

namespace {

const int TERMINATION_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

volatile sig_atomic_t deferring = 0;
volatile sig_atomic_t requested = 0;

void onTerminationRequest(int signal) {
    if (deferring) {
        requested = signal;
        return;
    }
    // Unlike exit, _exit is async-signal-safe; it flushes no stdio buffers. SIGTERM (15) gives
    // status 143.
    _exit(128 + signal);
}

sigset_t terminationSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : TERMINATION_SIGNALS) sigaddset(&set, signal);
    sigaddset(&set, SIGQUIT);
    return set;
}

}  // namespace

void installTerminationHandlers() {
    struct sigaction action = {};
    action.sa_handler = onTerminationRequest;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes carry on: the request is acted on between
    // frames, not by failing the write under way.
    action.sa_flags = SA_RESTART;
    for (const int signal : TERMINATION_SIGNALS) sigaction(signal, &action, nullptr);
}

int terminationRequested() { return requested; }

TerminationDeferred::TerminationDeferred() { deferring = 1; }

// A recorded request stays in `requested` and does not end the program here.
TerminationDeferred::~TerminationDeferred() { deferring = 0; }

TerminationHeldBack::TerminationHeldBack() {
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, &previous);
}

// Restores the saved mask rather than unblocking, so an inner instance leaves an outer one's
// signals blocked.
TerminationHeldBack::~TerminationHeldBack() { pthread_sigmask(SIG_SETMASK, &previous, nullptr); }
