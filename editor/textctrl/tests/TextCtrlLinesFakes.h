// Test doubles of the display-line table: hooks that count what the table tells the window
// half, and a control core set up for display-line tests.
#pragma once
#include <sstream>
#include <string>
#include <vector>

#include <wx/string.h>

#include "TextCtrlFakes.h"

// The painted form of a display line is the window half's; the tests only need one to exist.
struct qmLineGlyphs {};

namespace textctrl_test {

struct FakeHooks : qmTextCtrlHooks {
  void UpdateHiddenLines() override { ++hiddenLines; }
  void RefreshGutters() override { ++gutters; }
  void PaintScreen() override { ++paints; }
  void SetHorzScrollBar(long long p, long long t, long long r) override {
    position = p;
    thumb = t;
    range = r;
  }
  const qmFoldableLines* FoldableLines() const override { return haveDocument ? &foldable : nullptr; }
  // One invalidation: the window and the rectangle (width -1 for the whole window).
  struct Refreshed {
    qmRefreshTarget target;
    qmPaintRect rect;
  };
  void Refresh(qmRefreshTarget target, const qmPaintRect* rect) override {
    refreshed.push_back({target, rect ? *rect : qmPaintRect{0, 0, -1, -1}});
  }
  void ShowWarning(const wxString& message) override { warnings.push_back(message); }
  void ScrollVert(long long rows) override { scrolled.push_back(rows); }
  std::vector<Refreshed> refreshed;
  std::vector<wxString> warnings;
  std::vector<long long> scrolled;
  int hiddenLines = 0, gutters = 0, paints = 0;
  long long position = 0, thumb = 0, range = 0;
  bool haveDocument = false;
  qmFoldableLines foldable;
};

// A control core with the fixed-width measurer (8 pixels a character, rows of 16) and hooks.
struct LinesCtrl : TestCtrl {
  explicit LinesCtrl(std::vector<long long> tabs = {4}, long long lang = -1) : TestCtrl(lang, std::move(tabs)) {
    hooks = &hooks_;
    segFileType = lang;
    editor.textAreaWidth = 8 * 60 + 4;
  }
  // Word wrap at a column, or at the window edge with 0.
  void Wrap(long long column) {
    wordWrap = true;
    wrapMode = column > 0 ? 1 : 0;
    wrapColumn = column > 0 ? column : -1;
  }
  // A text area of `rows` rows of 16 pixels right of the gutter, showing the text from its
  // first line.
  void Show(long long rows, long long width = 8 * 60) {
    editor.textAreaLeft = editor.gutterWidth + 2;
    editor.textAreaTop = 0;
    editor.textAreaWidth = width;
    editor.textAreaHeight = rows * editor.lineHeight;
    editor.SetEditRect();
    UpdateVisibleLines(0, true);
  }
  void Set(const std::wstring& text) { SetText(text.c_str(), static_cast<long long>(text.size())); }
  void Hide(long long from, long long to) {
    for (long long k = from; k <= to; ++k) lineData.lines[static_cast<size_t>(k)].hidden = true;
    RecomputeVisibility();
  }
  FakeHooks hooks_;
};

// The first field in which two tables differ, or "".
inline std::string TableDifference(const qmTextCtrlCore& got, const qmTextCtrlCore& want) {
  if (got.lineCount != want.lineCount)
    return "lineCount " + std::to_string(got.lineCount) + " != " + std::to_string(want.lineCount);
  const auto& G = got.lineData.lines;
  const auto& W = want.lineData.lines;
  for (long long k = 0; k <= want.lineCount; ++k) {
    const LB& g = G[static_cast<size_t>(k)];
    const LB& w = W[static_cast<size_t>(k)];
    const bool closing = k == want.lineCount;
    const bool same = closing ? g.start == w.start && g.lineNumber == w.lineNumber
                              : got.lineData.SameLayout(static_cast<size_t>(k), want.lineData, static_cast<size_t>(k));
    if (same) continue;
    std::ostringstream out;
    out << "record " << k << ": start " << g.start << "/" << w.start << " line " << g.lineNumber << "/"
        << w.lineNumber << " continuation " << g.continuation << "/" << w.continuation << " terminator "
        << int{g.terminatorBefore} << "/" << int{w.terminatorBefore} << " indent " << g.wrapIndent << "/" << w.wrapIndent
        << " comment " << got.lineData.Syntax(g).blockComment << "/" << want.lineData.Syntax(w).blockComment
        << " flags " << got.lineData.Syntax(g).flags << "/" << want.lineData.Syntax(w).flags;
    return out.str();
  }
  return "";
}

// "line 0\n" .. "line n-1\n": n display lines and an empty one after them.
inline std::wstring RowsNumbered(int n) {
  std::wstring text;
  for (int i = 0; i < n; ++i) text += L"line " + std::to_wstring(i) + L"\n";
  return text;
}

}  // namespace textctrl_test
