// Start-up timing for tests and benchmarks: with QM_FIRST_PAINT_EXIT set, the first paint of
// text prints the seconds since the process started ("first-paint 0.412") and ends the
// program at once.
#pragma once

void qmNoteFirstTextPaint();
// The seconds since this process started, from the kernel's record of its start.
double qmProcessAgeSeconds();
