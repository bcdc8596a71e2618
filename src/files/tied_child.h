#ifndef QUILLO_TIED_CHILD_H
#define QUILLO_TIED_CHILD_H

// A helper program that dies with the process that started it. A child left
// running when its parent is killed (kill -9, a scheduler's SIGKILL, an
// out-of-memory kill) goes on writing a file that nobody will put in place;
// this one is sent SIGKILL by the kernel as soon as the thread that started
// it ends, which for the main thread is when the process ends, however it
// ends. So start it from the main thread, or from a thread that lives as
// long as the child is needed.
//
// The program is started with an argument vector, never through a shell.
// It runs in a process group of its own, so that a Ctrl-C at the terminal
// reaches only this process, which decides how the child ends; SIGPIPE,
// SIGINT and SIGTERM start at their defaults and no signal is blocked,
// whatever this process ignores or blocks.

#include <sys/types.h>

// Starts `program`, found on PATH as the shell finds it when it holds no
// slash, with `argv` (argv[0] first, ending in a null pointer) and the
// environment of this process, its standard input read from `input`.
// Returns 0 with the child's process id in `child`, or the errno of why it
// could not start: ENOENT when there is no such program.
int startTiedChild(const char* program, const char* const argv[], int input, pid_t* child);

#endif
