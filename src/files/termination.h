#ifndef QUILLO_TERMINATION_H
#define QUILLO_TERMINATION_H

#include <signal.h>

// The requests to end the program that a person or a scheduler sends:
// SIGTERM (kill, a job's time limit), SIGINT (Ctrl-C) and SIGHUP (a closed
// terminal). Once the handlers are installed, a request ends the program at
// once with status 128 + the signal's number, unless a long operation defers
// it: then it is only recorded, for the operation to stop at a point where
// every file it wrote is whole, and to end the program itself.
void installTerminationHandlers();

// The signal of a request recorded while deferred, or 0.
int terminationRequested();

// Defers termination requests while it lives. One at a time, on the main
// thread.
class TerminationDeferred {
public:
    TerminationDeferred();
    ~TerminationDeferred();
    TerminationDeferred(const TerminationDeferred&) = delete;
    TerminationDeferred& operator=(const TerminationDeferred&) = delete;
};

// Blocks the termination signals (and SIGQUIT) on the calling thread while it
// lives, so that no request is taken between two steps that must both happen;
// one that arrives meanwhile takes effect right after.
class TerminationHeldBack {
public:
    TerminationHeldBack();
    ~TerminationHeldBack();
    TerminationHeldBack(const TerminationHeldBack&) = delete;
    TerminationHeldBack& operator=(const TerminationHeldBack&) = delete;

private:
    sigset_t previous;
};

#endif
