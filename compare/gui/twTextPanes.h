// The pane side of a text session's controller: item counts for the show mode, column widths,
// widths in characters, the compare font, vertical following between the panes and the
// page-bounds frame of the left map. It points to the session's lists and owns none of them.
#pragma once
#include <algorithm>
#include <cstdint>
#include <iterator>

#include "Font.h"
#include "twOwnerDrawRecords.h"
#include "twPaneHost.h"

class twTextPanes {
 public:
  explicit twTextPanes(twPaneHost* host) : m_pHost(host) {}

  // The line counts of sides 1 and 2 as loaded.
  void SetLineCounts(int64_t lines1, int64_t lines2) {
    m_nLines1 = lines1;
    m_nLines2 = lines2;
  }
  // Item counts of the panes for the current show mode (0 without model).
  bool GetLinesCountForShows(twPaneCounts& counts) const;
  void SetControlsItemCount(int64_t count1, int64_t count2);
  // Counts, item counts and column widths for the current show mode.
  void ApplyShowMode();

  void SetColumnWidthForAll();
  void CalcColsWidthInChars(bool keep);
  void ResetColsWidthInChars() { std::fill(std::begin(m_nColsWidthInChars), std::end(m_nColsWidthInChars), -1); }
  int GetColsWidthInChars(int index) const {
    return index >= 0 && index < 5 ? m_nColsWidthInChars[index] : -1;
  }
  // Applies the current theme's compare font; false when it is the one the panes already use.
  bool OnFontChanged(bool apply);
  const korThemes::Font& GetCompareFont() const { return m_fontCompare; }

  // Switches to show mode 0, 1 or 2 and keeps the active line of each side on the same file
  // line (bottom1 and bottom2: the real lines the active-line windows show, 0 or less for none).
  // Returns the new active line of pair 1-2 (one more than the selected item of pane 1).
  int OnShowMode(int mode, int64_t bottom1, int64_t bottom2);
  // The item number (from 1) under the current show mode of a real line of `table`, or of the
  // first selected item of pane 1 or 2 (translated from `oldMode`) when realLine is not above 0.
  int64_t GetVirtLineByRealOnShow(int table, int pane, int64_t realLine, int oldMode) const;
  int ResetLinesOnShow(int oldMode, int64_t bottom1, int64_t bottom2);

  // The inactive pane of pair 1-2 takes the active pane's top item.
  void OnSync();

  // Page bounds of the left map (pair 1 only).
  void SetPageBounds(int pair, tagRECT* oldBounds);
  void RedrawPageBounds(int pair, bool redraw);
  const tagRECT& GetPageBounds() const { return m_pageBounds; }

 private:
  twPaneHost* m_pHost;
  int64_t m_nLines1 = 0, m_nLines2 = 0;
  int m_nColsWidthInChars[5] = {-1, -1, -1, -1, -1};
  korThemes::Font m_fontCompare;
  bool m_bFontSet = false;
  tagRECT m_pageBounds;
};
