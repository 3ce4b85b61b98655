// The segment text and display-line table of a text control, and the one process-wide
// recursive lock that guards the tables of every control.
#pragma once
#include <mutex>
#include <vector>

#include "qmLineSyntax.h"

// One display line: where it starts in the segment text, the length of the terminator that
// ends the previous display line (0 when this line continues a wrapped one), and the syntax
// state at its start.
struct LB {
  long long start = 0;
  int eolLength = 0;
  LS syntax;
};

class qmLineTextData {
 public:
  qmLineTextData() : lines(20), text(1024, 0) {}

  std::vector<LB> lines;
  std::vector<wchar_t> text;

  // Guards `lines` and `text` of every control. A thread that holds it may take it again.
  static std::recursive_mutex criticalSection;
};

// Holds the text lock for its lifetime and gives the guarded tables.
class qmLineTextAccess {
 public:
  explicit qmLineTextAccess(qmLineTextData& data) : data(data), text(data.text), lock_(qmLineTextData::criticalSection) {}
  qmLineTextData& data;
  std::vector<wchar_t>& text;

 private:
  std::lock_guard<std::recursive_mutex> lock_;
};

class qmLineTextAccessConst {
 public:
  explicit qmLineTextAccessConst(const qmLineTextData& data)
      : data(data), text(data.text), lock_(qmLineTextData::criticalSection) {}
  const qmLineTextData& data;
  const std::vector<wchar_t>& text;

 private:
  std::lock_guard<std::recursive_mutex> lock_;
};
