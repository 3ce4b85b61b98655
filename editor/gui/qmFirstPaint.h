// Start-up timing for tests and benchmarks: with QM_FIRST_PAINT_EXIT set, the first paint of
// text prints the seconds since the process started ("first-paint 0.412") and ends the
// program at once. A launcher that knows when it started the program (QM_FIRST_PAINT_START,
// nanoseconds of the real-time clock) gets the seconds since then, to the millisecond; the
// kernel keeps a process's start in hundredths of a second only.
#pragma once

void qmNoteFirstTextPaint();
// The seconds since this process started, from the kernel's record of its start.
double qmProcessAgeSeconds();
// The seconds from `startNanoseconds` (of the real-time clock) to now, or -1 when the text is
// not a positive number of nanoseconds.
double qmSecondsSinceLaunch(const char* startNanoseconds);
