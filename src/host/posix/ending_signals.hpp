#pragma once
// Every signal whose default action ends a process (SIGHUP, SIGINT, SIGQUIT,
// SIGTERM, SIGPIPE, SIGUSR1, SIGALRM, the real-time signals, ...) is a request
// to end the program. The host turns it into a quit request, which the program
// serves the way it serves ESC, with the closing banner, when it next looks
// for input; its pauses and waits end early for it. Should the program not
// have ended kOrderlyEndMs after the first such signal (it is blocked writing
// to a full pipe, reading a file that does not answer, busy for long without
// looking for input), or kTakenRequestEndMs after it when it took the request,
// a watchdog thread ends it: with the exit code of the orderly end when that
// was reached already, otherwise with the terminal restored and the signal's
// own default action, so that the parent sees the conventional status.
//
// The faults (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) are
// not requests: they keep their own handling. A signal that was ignored when
// the program started stays ignored (nohup, background jobs of a shell).

#include <cstdint>

#include "host/posix/event_loop.hpp"

namespace host {

// The time the program has to end its own way after an ending signal, and
// the longer time it has once it took the request (its orderly end is under
// way and only slow, on a loaded machine, say).
inline constexpr int kOrderlyEndMs = 50;
inline constexpr int kTakenRequestEndMs = 500;

// Installs the handlers and starts the watchdog; call it first thing, before
// any thread is started. Only the first call does anything.
void CatchEndingSignals();

// True once after one or more ending signals arrived.
bool TakeEndRequest();
// True from the first ending signal on, taken or not: waits that could hold
// up the program's end (for a window to open, say) give up.
bool EndingSignalCame();

// An end request that comes from the program's own machinery (the display's
// connection broke) instead of a signal: served the same way, and should the
// program not get to its end in kOrderlyEndMs it exits with code 1.
void RequestEnd();

// Empties the wake pipe, the descriptor that turns readable when an ending
// signal (or WakeWaits) comes.
void DrainWakes();
// Async-signal-safe: ends the waits that include the wake pipe (a resize, say).
void WakeWaits();

// The ending signals as a part of the host's event wait: due while a request
// is pending, its descriptor the wake pipe (drained when it turns readable).
EventSource& EndingSignalEvents();

// An async-signal-safe way to put the terminal back; run before the process is
// ended for a signal. nullptr: nothing to put back.
void SetEmergencyRestore(void (*restore)());

// The program has come to its orderly end with `exit_code`: should the
// watchdog still have to end it, it exits with that code.
void NoteOrderlyEnd(int exit_code);

// Sleeps until `deadline_ms` on the monotonic clock; returns early when an
// ending signal is pending or arrives.
void SleepUntilOrEndRequest(std::int64_t deadline_ms);

}  // namespace host
