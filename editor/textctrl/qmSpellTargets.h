// One misspelled range: of the segment text in a text control, of the file in a view's list
// (end exclusive).
#pragma once

struct SPELLTARGETS {
  long long start = 0;
  long long end = 0;
};
