// The segment text and display-line table of a text control, and the one process-wide
// recursive lock that guards the tables of every control.
#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "qmLineSyntax.h"

// The painted form of one display line in one drawing area (attributed text and glyph run),
// made by the window half when the row is painted.
struct qmLineGlyphs;

// A display line's glyph cache. Holds nothing until the row is painted, so a table of
// millions of records costs one pointer per cache; copies share the painted form.
struct CachedLineData {
  std::shared_ptr<qmLineGlyphs> glyphs;
  // What the painted form shows besides the text: the active line's fill, and other
  // highlights (a selection, find results, a brace match, misspellings).
  bool activeLine = false;
  bool highlights = false;
  void Clear() {
    glyphs.reset();
    activeLine = highlights = false;
  }
  bool Empty() const { return !glyphs; }
};

// One display line. The fields up to `syntax` are the plain block a rebuild sets (hidden,
// bookmark and the visibility distances are kept by the view's hiding); the caches follow.
struct LB {
  bool continuation = false;  // not the first display line of its file line
  bool hidden = false;        // folded away
  bool bookmark = false;      // a bookmark on the first display line of a file line
  bool foldable = false;      // the file line begins a foldable block
  long long lineNumber = 0;   // 0-based file line
  long long start = 0;        // offset of the first character in the segment text
  int terminatorBefore = 0;   // length of the terminator ending the previous display line
  int hiddenBefore = 0;       // hidden display lines before this one
  int nextVisible = 1;        // distance to the next visible display line
  int prevVisible = 0;        // distance back to the previous visible display line
  int wrapIndent = 0;         // pixels of indentation repeated at a wrapped continuation
  LS syntax;                  // syntax state at the start of the display line
  CachedLineData editorCache;
  CachedLineData docMapCache;

  // The fields a full rebuild sets, compared (the caches and the view's marks are not).
  bool SameLayout(const LB& o) const {
    return continuation == o.continuation && lineNumber == o.lineNumber && start == o.start &&
           terminatorBefore == o.terminatorBefore && wrapIndent == o.wrapIndent && syntax == o.syntax;
  }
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
