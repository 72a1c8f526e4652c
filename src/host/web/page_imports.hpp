#pragma once
// What the page (page/*.js, through page/library_palominka.js) does for the
// program. The two waits are the only calls that give the page control while
// the program runs: the program's stack is put aside (Asyncify) and taken up
// again when the wait ends.

extern "C" {
// Returns at the page's clock time `deadline_ms` (performance.now()).
void palominka_sleep_until(double deadline_ms);
// Returns when input arrives or `max_ms` have passed (-1: when input arrives).
void palominka_wait_for_event(double max_ms);
// A new picture: the page draws it at its next animation frame.
void palominka_request_frame(void);
// A sound follows a silence: the page resumes its audio if it had suspended
// it, and returns 1 then (the wave is mapped onto the audio clock anew).
int palominka_wake_audio(void);
// The program has ended with `exit_code`; the page offers to start it again.
void palominka_program_ended(int exit_code);
}
