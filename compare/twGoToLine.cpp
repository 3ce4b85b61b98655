// Reading the go-to text (see twGoToLine.h).
#include "twGoToLine.h"

#include <climits>

bool twParseLineCol(const wxString& text, int& line, int& column) {
  line = column = -1;
  int found = 0;
  long long value = -1;
  auto flush = [&] {
    if (value < 0) return;
    if (found == 0) line = static_cast<int>(value);
    else if (found == 1) column = static_cast<int>(value);
    ++found;
    value = -1;
  };
  for (wxUniChar c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (static_cast<int>(c.GetValue()) - '0');
      // Capping after every digit keeps the next multiplication by ten within long long, however
      // long the input.
      if (value > INT_MAX) value = INT_MAX;
    } else {
      flush();
    }
  }
  flush();
  return found > 0;
}
