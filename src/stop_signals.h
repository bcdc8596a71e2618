#ifndef QUILLO_STOP_SIGNALS_H
#define QUILLO_STOP_SIGNALS_H

// SIGINT and SIGTERM as requests to stop between frames rather than at once,
// so that every file a render has begun is finished and put in place. A
// system call they interrupt is restarted, and the frame under way completes.

// From now on the two signals only note that they came.
void catchStopSignals();

// The first of them that came, or 0.
int stopSignal();

#endif
