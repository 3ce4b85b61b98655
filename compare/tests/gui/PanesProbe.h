// Reading the panes of a text session back from the screen and the blocks twdiff reports for
// a pair: what the pane tests compare.
#pragma once
#include <chrono>
#include <cstdlib>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CListCtrlText3Ex.h"
#include "Compare.h"
#include "MainTextWrapper.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "TWUniDraw.h"
#include "ThemeColorsWx.h"

namespace panetest {

// Runs the event loop for a while.
inline void IdleFor(int ms) { qmtest::RunLoopUntil([] { return false; }, std::chrono::milliseconds(ms)); }

// With TW_SHOT_DIR set, saves the screen there as NAME.png once the windows have painted.
inline void SaveScreenAs(const char* name) {
  const char* dir = std::getenv("TW_SHOT_DIR");
  if (!dir) return;
  IdleFor(300);
  qmtest::Run({"import", "-window", "root", std::string(dir) + "/" + name + ".png"});
}

struct PanesBlock {
  char letter;
  int64_t f0, l0, f1, l1;
};

// The blocks twdiff reports for the pair.
inline std::vector<PanesBlock> TwdiffBlocks(const std::string& a, const std::string& b) {
  auto r = qmtest::Run({std::string(QM_BIN_DIR) + "/twdiff", a, b});
  std::vector<PanesBlock> out;
  std::istringstream in(r.out);
  std::string line;
  while (std::getline(in, line)) {
    PanesBlock k;
    if (std::sscanf(line.c_str(), "%c %ld,%ld %ld,%ld", &k.letter, &k.f0, &k.l0, &k.f1, &k.l1) == 5)
      out.push_back(k);
  }
  return out;
}

// The 0-based rows of the aligned display that the blocks cover.
inline std::set<int64_t> BlockRows(CMainTextWrapper& m, const std::vector<PanesBlock>& blocks) {
  std::set<int64_t> rows;
  for (const PanesBlock& k : blocks) {
    const int64_t n0 = k.letter == 'a' ? 0 : k.l0 - k.f0 + 1;
    const int64_t n1 = k.letter == 'd' ? 0 : k.l1 - k.f1 + 1;
    int64_t start = INT64_MAX;
    if (n0) start = std::min(start, m.GetVirtualLineNum(0, k.f0) - 1);
    if (n1) start = std::min(start, m.GetVirtualLineNum(1, k.f1) - 1);
    for (int64_t i = 0; i < std::max(n0, n1); ++i) rows.insert(start + i);
  }
  return rows;
}

struct PaneBg {
  wxColour match, diff;
};

inline PaneBg PanesThemeColours() {
  const korThemes::Compare& c = korThemes::GetCompare(twCurrentCompareTheme());
  return {korThemes::wxCol(c.textMatchPair.background),
          korThemes::wxCol(c.textDifferencePair.background)};
}

// Reads every row of a pane from the screen, page by page, over the right half of its text
// column: 'd' where the row shows the difference colour (solid, or the hatch lines of a line
// the file does not have), 'm' where it shows the match background only, '?' otherwise.
inline std::string ReadRowsFromScreen(CListCtrlText3Ex* list) {
  const PaneBg c = PanesThemeColours();
  const int total = list->GetItemCount();
  const int lh = list->GetLineHeight();
  const int per = list->GetCountPerPage();
  std::string kinds(static_cast<size_t>(total), ' ');
  for (int top = 0; top < total; top += per) {
    list->Scroll(top);
    list->Update();
    qmtest::Settle(60);
    const int shownTop = list->GetTopIndex();
    const wxSize cs = list->GetClientSize();
    qmtest::Shot shot(wxRect(list->ClientToScreen(wxPoint(0, 0)), cs));
    if (!shot.ok()) return std::string();
    for (int i = 0; i < per && shownTop + i < total; ++i) {
      if (i * lh + lh - 1 >= cs.y) break;
      int diff = 0, match = 0, n = 0;
      for (int y = i * lh + 2; y < i * lh + lh - 2; y += 3)
        for (int x = cs.x / 2; x < cs.x - 1; ++x, ++n) {
          const qmtest::Pixel p = shot.At(x, y);
          diff += p.Near(c.diff, 12);
          match += p.Near(c.match, 2);
        }
      char k = '?';
      if (diff >= 8) k = 'd';
      else if (diff == 0 && match > n / 2) k = 'm';
      kinds[static_cast<size_t>(shownTop + i)] = k;
    }
  }
  return kinds;
}

}  // namespace panetest
