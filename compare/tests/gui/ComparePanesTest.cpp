// The panes of a text session on screen: two real files aligned and coloured by difference,
// item counts of the show modes, synchronised scrolling, column widths, the compare font and
// the paint time on large files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>
#include <sstream>

#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include "Compare.h"
#include "PanesFixture.h"
#include "PanesProbe.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "Theme.h"
#include "ThemeColorsWx.h"
#include "ThemeLibrary.h"
#include "TWUniDraw.h"
#include "twUTF8.h"

namespace {

using panetest::PaneFixture;
using namespace panetest;

void ExpectRowsFollowBlocks(PaneFixture& f, int pane, const std::set<int64_t>& rows) {
  const std::string kinds = ReadRowsFromScreen(f.pane(pane));
  ASSERT_EQ(static_cast<int>(kinds.size()), f.pane(pane)->GetItemCount());
  int wrong = 0;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const char want = rows.count(static_cast<int64_t>(i)) ? 'd' : 'm';
    if (kinds[i] != want && ++wrong <= 5)
      ADD_FAILURE() << "pane " << pane << " row " << i << " reads '" << kinds[i] << "', expected '"
                    << want << "' (types " << f.run.facade->GetDiff(0, i + 1, 0) << "/"
                    << f.run.facade->GetDiff(1, i + 1, 0) << ")";
  }
  EXPECT_EQ(wrong, 0);
}

// Scroll bars beside the lines, not over them, so that the probes see the lines.
// The panes paint in the colours of a built-in theme.
class ComparePanes : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
  }
  void TearDown() override {
    qmtest::Settle(60);
    korThemes::ThemeLibrary::Done();
  }
};

const char kPanesLgpl2[] = "/usr/share/common-licenses/LGPL-2";
const char kPanesLgpl21[] = "/usr/share/common-licenses/LGPL-2.1";

TEST_F(ComparePanes, LicencePairAlignedAndColouredAsTwdiffSays) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame);
  const std::vector<PanesBlock> blocks = TwdiffBlocks(kPanesLgpl2, kPanesLgpl21);
  ASSERT_FALSE(blocks.empty());
  const std::set<int64_t> rows = BlockRows(*f.run.facade, blocks);
  // Both panes hold every row of the aligned display.
  EXPECT_EQ(f.pane(1)->GetItemCount(), f.run.facade->GetAllCount(0));
  EXPECT_EQ(f.pane(2)->GetItemCount(), f.pane(1)->GetItemCount());
  // Show the first difference, then read every row of both panes from the screen.
  f.pane(1)->Scroll(std::max<int>(static_cast<int>(*rows.begin()) - 3, 0));
  f.panes->OnSync();
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
  ExpectRowsFollowBlocks(f, 1, rows);
  ExpectRowsFollowBlocks(f, 2, rows);
}

// How many pixels of a pane row (right half of the text column) are near a colour.
int PanesRowPixels(CListCtrlText3Ex* list, int item, const wxColour& colour) {
  const int row = item - list->GetTopIndex();
  const int lh = list->GetLineHeight();
  const wxSize cs = list->GetClientSize();
  qmtest::Shot shot(wxRect(list->ClientToScreen(wxPoint(0, row * lh)), wxSize(cs.x, lh)));
  int n = 0;
  for (int x = cs.x / 2; x < cs.x - 1; ++x) n += shot.At(x, lh / 2).Near(colour, 2);
  return n;
}

TEST_F(ComparePanes, CurrentDifferenceAndEditedLineTakeTheirColours) {
  PaneFixture f;
  // The right ends of the rows are read from the screen: on a display narrower than the usual
  // frame they would lie past its edge, so the frame is kept within the display.
  const wxRect display = wxGetClientDisplayRect();
  f.Open(kPanesLgpl2, kPanesLgpl21,
         wxSize(std::min(1360, display.width - 20), std::min(840, display.height - 20)));
  const std::set<int64_t> rows = BlockRows(*f.run.facade, TwdiffBlocks(kPanesLgpl2, kPanesLgpl21));
  int current = -1, edited = -1;
  for (int64_t r : rows)
    if (current < 0 && r > 5 && rows.count(r - 1) == 0) current = static_cast<int>(r);
  for (int r = current + 1; edited < 0; ++r)
    if (!rows.count(r) && f.run.facade->GetDiff(0, r + 1, 0) == 0) edited = r;
  ASSERT_GT(current, 0);
  f.diffPos1 = f.diffPos2 = current + 1;  // the navigator counts items from 1
  LineTableItem* e = f.run.facade->GetLineDataOnly(0, edited + 1, 0);
  ASSERT_NE(e, nullptr);
  e->flags |= twLINE_EDITED;
  qmtest::ShowOnScreen(f.frame);
  const korThemes::Compare& c = korThemes::GetCompare(twCurrentCompareTheme());
  const wxColour nav = korThemes::wxCol(c.textNavigation12Pair.background);
  const wxColour ed = korThemes::wxCol(c.textEditedBlock);
  const wxColour diff = korThemes::wxCol(c.textDifferencePair.background);
  ASSERT_NE(nav, diff);
  const int half = f.pane(1)->GetClientSize().x / 2;
  EXPECT_GT(PanesRowPixels(f.pane(1), current, nav), half / 2);
  EXPECT_GT(PanesRowPixels(f.pane(2), current, nav), half / 2);
  EXPECT_GT(PanesRowPixels(f.pane(1), edited, ed), half / 2);
  EXPECT_EQ(PanesRowPixels(f.pane(2), edited, ed), 0);  // only the edited side
  e->flags &= static_cast<uint8_t>(~twLINE_EDITED);
}

// One pane line printed into a white memory context; the colour near its right end.
wxColour PanesPrintLine(PaneFixture& f, int item) {
  const int lh = f.pane(1)->GetLineHeight();
  wxBitmap bmp(900, lh + 1);
  wxMemoryDC dc(bmp);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetFont(f.pane(1)->GetFont());
  twxtagDRAWITEMSTRUCT request;
  request.itemID = item;
  request.hDC = &dc;
  request.rcItem.right = 899;
  request.rcItem.bottom = lh;
  CTWUniDraw(&f).drawitem_Frame(1, &request, f.pane(1));
  wxColour c;
  dc.GetPixel(890, lh / 2, &c);
  return c;
}

TEST_F(ComparePanes, PrintedCurrentDifferenceHasNoBackground) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  const std::vector<PanesBlock> blocks = TwdiffBlocks(kPanesLgpl2, kPanesLgpl21);
  ASSERT_EQ(blocks[0].letter, 'c');
  ASSERT_EQ(blocks[0].l0, 2);  // the first block holds rows 0 and 1
  f.diffPos1 = f.diffPos2 = 1;
  f.display.printing = true;
  korThemes::Compare::BW = true;
  const korThemes::Compare& bw = korThemes::GetCompare(twCurrentCompareTheme());
  const wxColour diff = korThemes::wxCol(bw.textDifferencePair.background);
  const wxColour current = PanesPrintLine(f, 0);
  const wxColour other = PanesPrintLine(f, 1);
  korThemes::Compare::BW = false;
  f.display.printing = false;
  ASSERT_NE(diff, *wxWHITE);
  EXPECT_EQ(current, *wxWHITE);
  EXPECT_EQ(other, diff);
  // On screen the same line takes the navigation colour.
  EXPECT_NE(PanesPrintLine(f, 0), *wxWHITE);
}

// One row of pane 1 or 2 drawn on screen terms into a memory context as wide as the pane.
wxImage PanesRowImage(PaneFixture& f, int pane, int item) {
  CListCtrlText3Ex* list = f.pane(pane);
  const int lh = list->GetLineHeight();
  const int width = list->GetClientSize().x;
  wxBitmap bmp(width, lh + 1);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetFont(list->GetFont());
    twxtagDRAWITEMSTRUCT request;
    request.itemID = item;
    request.hDC = &dc;
    request.rcItem.right = width - 1;
    request.rcItem.bottom = lh;
    CTWUniDraw(&f).drawitem_Frame(0, &request, list);
  }
  return bmp.ConvertToImage();
}

// The difference-mark column of both panes, in the dark and the light theme: every row of both
// panes has it on the line-number colour, only pane 1 writes the row's marker into it (none on
// matching rows), and a selected row has it in the indicator colour in either pane.
TEST_F(ComparePanes, MarkColumnsOfBothPanesByKindOfRow) {
  if (!wxFileExists("/usr/include/zlib.h")) GTEST_SKIP() << "no zlib.h";
  const std::string dir = qmtest::MakeTempDir("marks");
  const std::string a = dir + "/a.h", b = dir + "/b.h";
  qmtest::Run({"cp", "/usr/include/zlib.h", a});
  qmtest::Shell("sed -e '100,104d' -e '300s/.*/changed line/' -e '500a\\\ninserted one' '" + a + "' > '" + b + "'");
  PaneFixture f;
  f.Open(a, b);
  CMainTextWrapper& m = *f.run.facade;
  // A row of each kind: match, changed, only in file 1, only in file 2.
  int rows[4] = {-1, -1, -1, -1};
  for (int r = 0; r < f.pane(1)->GetItemCount(); ++r) {
    const int t0 = m.GetDiff(0, r + 1, 0), t1 = m.GetDiff(1, r + 1, 0);
    const int kind = t0 == 0 && t1 == 0 ? 0 : t0 == 1 && t1 == 1 ? 1 : t0 == 1 && t1 >= 2 && t1 <= 4 ? 2
                   : t0 >= 2 && t0 <= 4 && t1 == 1 ? 3 : -1;
    if (kind >= 0 && rows[kind] < 0) rows[kind] = r;
  }
  for (int r : rows) ASSERT_GE(r, 0);
  for (const char* themeName : {korThemes::ThemeLibrary::MIDNIGHT, korThemes::ThemeLibrary::MODERN_LIGHT}) {
    SCOPED_TRACE(themeName);
    korThemes::ThemeLibrary::Done();
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    korThemes::ThemeLibrary::Get()->LoadDefaultThemes(themeName);
    const korThemes::Compare& c = korThemes::GetCompare(twCurrentCompareTheme());
    const wxColour number = korThemes::wxCol(c.textLineNumber);
    const wxColour indicator = korThemes::wxCol(c.textDifferenceIndicator);
    ASSERT_NE(number, indicator);
    for (int pane : {1, 2}) {
      CListCtrlText3Ex* list = f.pane(pane);
      const int from = list->GetColumnWidth(0), width = list->GetColumnWidth(1);
      ASSERT_GT(width, 4) << "pane " << pane << " has a mark column";
      for (int kind = 0; kind < 4; ++kind) {
        SCOPED_TRACE(pane * 10 + kind);
        const wxImage row = PanesRowImage(f, pane, rows[kind]);
        const int lh = row.GetHeight() - 1;
        int marked = 0, plain = 0;
        for (int x = from; x < from + width; ++x)
          for (int y = 0; y < lh; ++y) {
            const wxColour p(row.GetRed(x, y), row.GetGreen(x, y), row.GetBlue(x, y));
            (p == number ? plain : marked) += 1;
          }
        EXPECT_GT(plain, width * lh / 2);
        if (pane == 1 && kind > 0) EXPECT_GT(marked, 0) << "a marker in pane 1";
        else EXPECT_EQ(marked, 0) << "no marker";
        // Selected, the column takes the indicator colour.
        list->SetItemState(rows[kind], twLVIS_SELECTED, twLVIS_SELECTED);
        const wxImage selected = PanesRowImage(f, pane, rows[kind]);
        list->SetItemState(rows[kind], 0, twLVIS_SELECTED);
        EXPECT_EQ(wxColour(selected.GetRed(from + 1, 1), selected.GetGreen(from + 1, 1), selected.GetBlue(from + 1, 1)),
                  indicator);
      }
    }
  }
  korThemes::ThemeLibrary::Done();
  korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
  korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MIDNIGHT);
}

TEST_F(ComparePanes, EditedDebianFileAlignedAndColoured) {
  const std::string dir = qmtest::MakeTempDir("panes");
  const std::string original = "/usr/share/common-licenses/GPL-3";
  const std::string edited = dir + "/GPL-3.edited";
  // Delete, change and insert lines at fixed places.
  qmtest::Shell("awk 'NR % 97 == 5 { next } NR % 61 == 7 { print $0 \" (changed)\"; next } "
                "NR % 83 == 11 { print \"inserted line \" NR } { print }' " + original + " > " + edited);
  PaneFixture f;
  f.Open(original, edited);
  qmtest::ShowOnScreen(f.frame);
  const std::set<int64_t> rows = BlockRows(*f.run.facade, TwdiffBlocks(original, edited));
  ASSERT_GT(rows.size(), 20u);
  f.pane(1)->Scroll(std::max<int>(static_cast<int>(*rows.begin()) - 3, 0));
  f.panes->OnSync();
  qmtest::Settle(200);
  qmtest::ScreenshotIfAsked();
  ExpectRowsFollowBlocks(f, 1, rows);
  ExpectRowsFollowBlocks(f, 2, rows);
}

TEST_F(ComparePanes, ShowModesSizeThePanes) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame, 200);
  const std::vector<PanesBlock> blocks = TwdiffBlocks(kPanesLgpl2, kPanesLgpl21);
  int64_t blockRows = 0, changed1 = 0;
  for (const PanesBlock& k : blocks) {
    const int64_t n0 = k.letter == 'a' ? 0 : k.l0 - k.f0 + 1;
    const int64_t n1 = k.letter == 'd' ? 0 : k.l1 - k.f1 + 1;
    blockRows += std::max(n0, n1);
    changed1 += n0;
  }
  f.ShowMode(twSHOW_DIFF);
  EXPECT_EQ(f.pane(1)->GetItemCount(), blockRows);
  EXPECT_EQ(f.pane(2)->GetItemCount(), blockRows);
  qmtest::Settle(100);
  // Every row shown is a difference row.
  const std::string diffKinds = ReadRowsFromScreen(f.pane(1));
  EXPECT_EQ(diffKinds.find_first_not_of('d'), std::string::npos) << diffKinds;
  f.ShowMode(twSHOW_MATCH);
  const int64_t matching = f.run.facade->GetRealCount(0) - changed1;
  EXPECT_EQ(f.pane(1)->GetItemCount(), matching);
  EXPECT_EQ(f.pane(2)->GetItemCount(), matching);
  const std::string matchKinds = ReadRowsFromScreen(f.pane(2));
  EXPECT_EQ(matchKinds.find_first_not_of('m'), std::string::npos) << matchKinds;
  f.ShowMode(twSHOW_ALL);
  EXPECT_EQ(f.pane(1)->GetItemCount(), f.run.facade->GetAllCount(0));
}

TEST_F(ComparePanes, SwitchingShowModeKeepsTheActiveFileLines) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame, 100);
  CMainTextWrapper& m = *f.run.facade;
  // A matching line and a changed line of side 1, and their partners on side 2.
  int64_t matchLine = 0, diffLine = 0;
  for (int64_t r = 40; r <= m.GetRealCount(0) && (!matchLine || !diffLine); ++r) {
    const int t = m.GetDiff(0, m.GetVirtualLineNum(0, r), 0);
    if (t == 0 && !matchLine) matchLine = r;
    if (t == 1 && !diffLine) diffLine = r;
  }
  ASSERT_GT(matchLine, 0);
  ASSERT_GT(diffLine, 0);
  auto realOfSelection = [&](int pane, int table) {
    const int item = f.pane(pane)->GetFirstSelected();
    return m.GetRealLineNum(table, twItemToRow(m, table, f.showMode, item) + 1);
  };
  const int64_t partner = m.GetRealLineNum(1, m.GetVirtualLineNum(0, matchLine));
  int active = f.panes->OnShowMode(twSHOW_MATCH, matchLine, partner);
  EXPECT_EQ(f.pane(1)->GetItemCount(), m.GetMatchCount(0));
  EXPECT_EQ(realOfSelection(1, 0), matchLine);
  EXPECT_EQ(realOfSelection(2, 1), partner);
  EXPECT_EQ(active, f.pane(1)->GetFirstSelected() + 1);
  active = f.panes->OnShowMode(twSHOW_DIFF, diffLine, 0);
  EXPECT_EQ(realOfSelection(1, 0), diffLine);
  // A line the mode does not show: the first item is selected.
  active = f.panes->OnShowMode(twSHOW_MATCH, diffLine, 0);
  EXPECT_EQ(active, 1);
  EXPECT_EQ(f.pane(1)->GetFirstSelected(), 0);
  // Without an active-line window line the selection itself is carried over.
  f.panes->OnShowMode(twSHOW_ALL, matchLine, 0);
  f.panes->OnShowMode(twSHOW_MATCH, 0, 0);
  EXPECT_EQ(realOfSelection(1, 0), matchLine);
}

void PanesWheel(CListCtrlText3Ex* list, int rotation) {
  wxMouseEvent e(wxEVT_MOUSEWHEEL);
  e.SetEventObject(list);
  e.m_wheelRotation = rotation;
  e.m_wheelDelta = 120;
  e.m_linesPerAction = 3;
  e.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
  list->GetEventHandler()->ProcessEvent(e);
}

TEST_F(ComparePanes, WheelScrollsBothPanesOnlyWithVerticalSynch) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame, 200);
  PanesWheel(f.pane(2), -120);
  EXPECT_EQ(f.pane(2)->GetTopIndex(), 3);
  EXPECT_EQ(f.pane(1)->GetTopIndex(), 3);
  EXPECT_EQ(f.activeFrame, 2);
  PanesWheel(f.pane(2), 120);
  EXPECT_EQ(f.pane(2)->GetTopIndex(), 0);
  EXPECT_EQ(f.pane(1)->GetTopIndex(), 0);
  f.display.verticalSynch = false;
  PanesWheel(f.pane(2), -120);
  EXPECT_EQ(f.pane(2)->GetTopIndex(), 3);
  EXPECT_EQ(f.pane(1)->GetTopIndex(), 0);
}

// The vertical bar of a pane reads what the last count, size and scroll asked of it, also
// where the same values are asked again and where only the page or only the position changes.
TEST_F(ComparePanes, VerticalBarFollowsEveryCountSizeAndScroll) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame, 200);
  CListCtrlText3Ex* list = f.pane(1);
  ASSERT_GT(list->GetLineHeight(), 0);
  struct Step {
    const char* what;
    int count;   // -1: the count stays
    int height;  // 0: the size stays
    int top;     // -1: no scroll
    int wantTop;
  };
  const Step steps[] = {
      {"a count", 1000, 0, -1, 0},
      {"a scroll", -1, 0, 500, 500},
      {"the same count again", 1000, 0, -1, 500},
      {"a lower pane", -1, 200, -1, 500},
      {"the same size again", -1, 200, -1, 500},
      {"a taller pane", -1, 400, -1, 500},
      {"a count under the position", 10, 0, -1, 0},
      {"the first count again", 1000, 0, -1, 0},
      {"a scroll far down", -1, 0, 900, 900},
      {"no lines", 0, 0, -1, 0},
      {"lines again", 1000, 0, -1, 0},
  };
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.height) {
      list->SetSize(wxSize(list->GetSize().x, st.height));
      qmtest::Settle(30);
    }
    if (st.count >= 0) list->SetItemCountEx(0, st.count);
    if (st.top >= 0) list->Scroll(st.top);
    const int count = list->GetItemCount();
    if (count > 0) {
      EXPECT_EQ(list->GetScrollRange(wxVERTICAL), count);
      EXPECT_EQ(list->GetScrollThumb(wxVERTICAL), list->GetClientSize().y / list->GetLineHeight());
    } else {
      // The toolkit keeps a bar without a range as one that cannot move.
      EXPECT_LE(list->GetScrollRange(wxVERTICAL), list->GetScrollThumb(wxVERTICAL));
    }
    EXPECT_EQ(list->GetScrollPos(wxVERTICAL), st.wantTop);
    EXPECT_EQ(list->GetTopIndex(), st.wantTop);
  }
}

TEST_F(ComparePanes, HorizontalBarsMirrorAndPage) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  qmtest::ShowOnScreen(f.frame, 200);
  f.bars[1]->SetScrollbar(0, 10, 100, 10);
  f.bars[2]->SetScrollbar(0, 10, 300, 10);
  twResetHScrollMirror();
  f.OnHScroll(twHS_TK_THUMBTRACK, 20, 1);
  EXPECT_EQ(f.bars[1]->GetThumbPosition(), 20);
  EXPECT_EQ(f.bars[2]->GetThumbPosition(), 60);  // 20 * 300 / 100
  f.OnHScroll(twSB_ENDSCROLL, 0, 1);              // re-arms the mirroring, moves nothing
  EXPECT_EQ(f.bars[2]->GetThumbPosition(), 60);
  f.OnHScroll(twHS_TK_PAGEUP, 0, 1);
  EXPECT_EQ(f.bars[1]->GetThumbPosition(), 19);
  f.OnHScroll(twSB_ENDSCROLL, 0, 1);
  f.OnHScroll(twHS_TK_PAGEDOWN, 0, 1);
  EXPECT_EQ(f.bars[1]->GetThumbPosition(), 29);
  EXPECT_EQ(f.bars[2]->GetThumbPosition(), 87);  // 29 * 300 / 100
  // The pane draws from the bar's offset.
  EXPECT_EQ(f.GetHScrollPos(1), 29);
}

// Records the bytes each line hands to the formatting.
struct PanesRecordingFixture : PaneFixture {
  std::vector<std::string> formatted;
  int FormatStrNew(const char* text, int length, wchar_t* out, int capacity, unsigned& decoded,
                   int a, int keepTabs, int loneCr, int firstColumn, int windowOn, int startColumn,
                   stSelDrawParams* sel) override {
    formatted.emplace_back(text, static_cast<size_t>(std::max(length, 0)));
    return PaneFixture::FormatStrNew(text, length, out, capacity, decoded, a, keepTabs, loneCr,
                                     firstColumn, windowOn, startColumn, sel);
  }
};

TEST_F(ComparePanes, HorizontalOffsetCountsWholeCharacters) {
  const std::string dir = qmtest::MakeTempDir("mb");
  qmtest::WriteFile(dir + "/1", "\xc3\xa9\xc3\xa9\xe2\x82\xac\xc3\xa9" "abc\n");
  qmtest::WriteFile(dir + "/2", "\xc3\xa9\xc3\xa9\xe2\x82\xac\xc3\xa9" "abd\n");
  PanesRecordingFixture f;
  f.Open(dir + "/1", dir + "/2", wxSize(700, 300));
  qmtest::ShowOnScreen(f.frame, 100);
  wxBitmap bmp(f.pane(1)->GetClientSize());
  wxMemoryDC dc(bmp);
  f.bars[1]->SetScrollbar(4, 1, 20, 1);  // four characters in: past the euro sign
  f.formatted.clear();
  f.pane(1)->PaintItems(dc);
  ASSERT_FALSE(f.formatted.empty());
  EXPECT_EQ(f.formatted[0].substr(0, 3), "abc");
  f.bars[1]->SetScrollbar(15, 1, 20, 1);  // beyond the end: background only
  f.formatted.clear();
  f.pane(1)->PaintItems(dc);
  EXPECT_TRUE(f.formatted.empty());
}

std::string PanesSeqFile(const std::string& dir, int lines) {
  const std::string p = dir + "/seq" + std::to_string(lines);
  // Without a terminator after the last line: the last line is then the file's last number.
  qmtest::Shell("seq " + std::to_string(lines) + " | head -c -1 > " + p);
  return p;
}

TEST_F(ComparePanes, LineNumberColumnsFollowDigitsAndSetting) {
  const std::string dir = qmtest::MakeTempDir("digits");
  const std::string small = PanesSeqFile(dir, 99999), big = PanesSeqFile(dir, 100000);
  PaneFixture a, b;
  a.Open(small, small, wxSize(900, 500));
  b.Open(big, big, wxSize(900, 500));
  qmtest::ShowOnScreen(a.frame, 100);
  qmtest::ShowOnScreen(b.frame, 100);
  a.panes->SetColumnWidthForAll();
  b.panes->SetColumnWidthForAll();
  const int digit = a.pane(1)->GetStringWidth("0");
  EXPECT_EQ(b.pane(1)->GetColumnWidth(0) - a.pane(1)->GetColumnWidth(0), digit);
  EXPECT_EQ(b.pane(2)->GetColumnWidth(0) - a.pane(2)->GetColumnWidth(0), digit);
  const int text = b.pane(1)->GetColumnWidth(2);
  const int number = b.pane(1)->GetColumnWidth(0);
  b.display.showLineNumbers = false;
  b.panes->SetColumnWidthForAll();
  for (int role : {twROLE_PANE1, twROLE_PANE2, twROLE_ACTIVE1, twROLE_ACTIVE2})
    EXPECT_EQ(b.lists[role]->GetColumnWidth(0), 0) << role;
  EXPECT_EQ(b.pane(1)->GetColumnWidth(2), text + number);
}

// A vertical bar that comes or goes changes a pane's client width without a size event: the
// number, mark and text columns fill the new width each time, in both panes.
TEST_F(ComparePanes, ColumnsFillTheWidthAsTheVerticalBarComesAndGoes) {
  const std::string dir = qmtest::MakeTempDir("vbar");
  const std::string few = PanesSeqFile(dir, 5);
  PaneFixture f;
  f.columnsFollowWidths = true;
  f.Open(few, few, wxSize(900, 600));
  qmtest::ShowOnScreen(f.frame, 200);
  f.panes->SetColumnWidthForAll();
  auto filled = [](CListCtrlText3Ex* l) {
    return l->GetColumnWidth(0) + l->GetColumnWidth(1) + l->GetColumnWidth(2) == l->GetClientSize().x;
  };
  const int without[3] = {0, f.pane(1)->GetClientSize().x, f.pane(2)->GetClientSize().x};
  const int rowsIn600 = f.pane(1)->GetClientSize().y / f.pane(1)->GetLineHeight();
  struct Step {
    const char* what;
    int count;
    int height;  // of the window; 0: as it is
    bool bar;
  };
  // The bar comes and goes with the count, and with the window's height.
  const Step steps[] = {{"few lines", 5, 0, false},
                        {"a bar comes", 1000, 0, true},
                        {"it goes", 5, 0, false},
                        {"it comes again", 2000, 0, true},
                        {"a page and a half", rowsIn600 * 3 / 2, 0, true},
                        {"a window that holds them", -1, 1150, false},
                        {"the first height again", -1, 600, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.what);
    if (st.height) f.frame->SetSize(wxSize(900, st.height));
    if (st.count >= 0)
      for (int n : {1, 2}) f.pane(n)->SetItemCountEx(0, st.count);
    qmtest::RunLoopUntil([&] { return filled(f.pane(1)) && filled(f.pane(2)); }, std::chrono::milliseconds(2000));
    qmtest::Settle(50);
    for (int n : {1, 2}) {
      CListCtrlText3Ex* l = f.pane(n);
      if (st.bar) {
        EXPECT_LT(l->GetClientSize().x, without[n]) << "pane " << n << ": the bar takes room";
      } else {
        EXPECT_EQ(l->GetClientSize().x, without[n]) << "pane " << n;
      }
      EXPECT_GT(l->GetColumnWidth(2), 0) << "pane " << n;
      EXPECT_EQ(l->GetColumnWidth(0) + l->GetColumnWidth(1) + l->GetColumnWidth(2), l->GetClientSize().x) << "pane " << n;
    }
  }
}

// Two system headers, one edited by sed: the panes hold as many rows as diff's blocks and the
// files' lines give, none after a final line feed, and the last row shows each file's last line.
TEST_F(ComparePanes, RowsOfRealFilesAreTheirLinesAsDiffAlignsThem) {
  const std::string dir = qmtest::MakeTempDir("hdr");
  const std::string a = dir + "/stdio.h", b = dir + "/stdio-edited.h";
  ASSERT_EQ(qmtest::Shell("cp /usr/include/stdio.h " + a + " && sed -e '40,44d' -e '100s/$/ changed/' "
                          "-e '200i inserted line' " + a + " > " + b).exitCode, 0);
  const int64_t lines1 = std::stoll(qmtest::Shell("wc -l < " + a).out);
  const int64_t lines2 = std::stoll(qmtest::Shell("wc -l < " + b).out);
  // diff's normal output: its old and new lines per block.
  int64_t rows = 0, changed1 = 0, old = 0, added = 0;
  std::istringstream out(qmtest::Run({"diff", a, b}).out);
  auto close = [&] {
    rows += std::max(old, added);
    changed1 += old;
    old = added = 0;
  };
  for (std::string line; std::getline(out, line);) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') close();
    else if (!line.empty() && line[0] == '<') ++old;
    else if (!line.empty() && line[0] == '>') ++added;
  }
  close();
  rows += lines1 - changed1;
  PaneFixture f;
  f.Open(a, b);
  qmtest::ShowOnScreen(f.frame, 200);
  EXPECT_EQ(f.run.facade->GetRealCount(0), lines1);
  EXPECT_EQ(f.run.facade->GetRealCount(1), lines2);
  EXPECT_EQ(f.pane(1)->GetItemCount(), rows);
  EXPECT_EQ(f.pane(2)->GetItemCount(), rows);
  EXPECT_EQ(f.run.facade->GetMatchCount(0), lines1 - changed1);
  // The last row of each side is its file's last line.
  const std::string last = qmtest::Shell("tail -n 1 " + a).out;
  for (int slot : {0, 1}) {
    const char* text = f.run.facade->GetLine(slot, rows, 0);
    ASSERT_NE(text, nullptr) << slot;
    EXPECT_EQ(std::string(text, static_cast<size_t>(f.run.facade->GetLength(slot, rows, 0))), last) << slot;
  }
  f.pane(1)->Scroll(static_cast<int>(rows));
  qmtest::Settle(100);
  if (const char* shots = std::getenv("TW_SHOT_DIR"))
    qmtest::Run({"import", "-window", "root", std::string(shots) + "/panes-real-headers-end.png"});
}

TEST_F(ComparePanes, ThemeChangeKeepingTheFontLeavesThePanes) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21, wxSize(900, 600));
  qmtest::ShowOnScreen(f.frame, 100);
  const int height = f.pane(1)->GetLineHeight();
  const int perPage = f.pane(1)->GetCountPerPage();
  EXPECT_FALSE(f.panes->OnFontChanged(true));  // same font: nothing to do
  EXPECT_EQ(f.pane(1)->GetLineHeight(), height);
  korThemes::Theme* theme = korThemes::ThemeLibrary::Get()->GetCurrent();
  ASSERT_NE(theme, nullptr);
  const korThemes::Font before = theme->compare.textFont;
  theme->compare.textFont.face = "Monospace";
  theme->compare.textFont.size = 2 * std::max(before.size, 12);
  EXPECT_TRUE(f.panes->OnFontChanged(true));
  EXPECT_GT(f.pane(1)->GetLineHeight(), height);
  EXPECT_LT(f.pane(1)->GetCountPerPage(), perPage);
  EXPECT_GT(f.pane(2)->GetColumnWidth(0), 0);
  theme->compare.textFont = before;
}

// The texts of the number and mark columns, measured once for a font, are measured again in a
// new font: the columns follow it, and back.
TEST_F(ComparePanes, ColumnTextsAreMeasuredAgainInANewFont) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21, wxSize(900, 600));
  qmtest::ShowOnScreen(f.frame, 100);
  auto measured = [](CListCtrlText3Ex* list, const wxString& text) {
    wxClientDC dc(list);
    dc.SetFont(list->GetFont());
    return dc.GetTextExtent(text).x;
  };
  const int numberWidth = f.pane(1)->GetColumnWidth(0);
  ASSERT_GT(numberWidth, 6);
  korThemes::Theme* theme = korThemes::ThemeLibrary::Get()->GetCurrent();
  ASSERT_NE(theme, nullptr);
  const korThemes::Font font = theme->compare.textFont;
  theme->compare.textFont.face = "Monospace";
  theme->compare.textFont.size = 2 * std::max(font.size, 12);
  EXPECT_TRUE(f.panes->OnFontChanged(true));
  EXPECT_GT(f.pane(1)->GetColumnWidth(0), numberWidth);
  for (int pane : {1, 2})
    for (const wxString& text : {wxString("12345"), wxString(_("<> "))})
      EXPECT_EQ(f.pane(pane)->GetStringWidth(text), measured(f.pane(pane), text)) << pane << " " << text;
  theme->compare.textFont = font;
  EXPECT_TRUE(f.panes->OnFontChanged(true));
  EXPECT_EQ(f.pane(1)->GetColumnWidth(0), numberWidth);
}

// Lists given fonts while a font pass lives end with the line height and average character
// width each would measure alone, also when the fonts change from one list to the next.
TEST_F(ComparePanes, ListsGivenFontsInOnePassMeasureAsEachAlone) {
  PaneFixture f;
  f.Open(kPanesLgpl2, kPanesLgpl21, wxSize(900, 600));
  qmtest::ShowOnScreen(f.frame, 100);
  const wxFont fonts[] = {
      wxFont(wxFontInfo(9).FaceName("Monospace")),
      wxFont(wxFontInfo(14).FaceName("Sans").Bold()),
      wxFont(wxFontInfo(20).FaceName("Serif").Italic()),
      wxFont(wxFontInfo(11).Family(wxFONTFAMILY_TELETYPE)),
  };
  const int roles[] = {twROLE_PANE1, twROLE_MAP_LEFT, twROLE_PANE2, twROLE_ACTIVE1, twROLE_ACTIVE2};
  struct Metrics {
    int height;
    double average;
    bool operator==(const Metrics& o) const { return height == o.height && average == o.average; }
  };
  auto metrics = [](CListCtrlText3Ex* l) { return Metrics{l->GetLineHeight(), l->GetAvgCharWidth()}; };
  // Each list with each font alone.
  std::map<std::pair<int, int>, Metrics> alone;
  for (int role : roles)
    for (int i = 0; i < 4; ++i) {
      f.lists[role]->SetFontNew(fonts[i], 1);
      alone[{role, i}] = metrics(f.lists[role]);
    }
  ASSERT_NE(alone[std::make_pair(int(twROLE_PANE1), 0)].height, alone[std::make_pair(int(twROLE_PANE1), 2)].height);
  // One font for every list, then fonts changing from list to list, in one pass each.
  const std::vector<std::vector<int>> passes = {{0, 0, 0, 0, 0}, {2, 2, 2, 2, 2}, {0, 1, 2, 3, 0}, {3, 3, 1, 1, 2}};
  for (const std::vector<int>& order : passes) {
    {
      const CListCtrlText3Ex::FontPass pass;
      for (size_t k = 0; k < order.size(); ++k) f.lists[roles[k]]->SetFontNew(fonts[order[k]], 1);
    }
    for (size_t k = 0; k < order.size(); ++k)
      EXPECT_TRUE(metrics(f.lists[roles[k]]) == (alone[{roles[k], order[k]}]))
          << "role " << roles[k] << " font " << order[k] << " height " << f.lists[roles[k]]->GetLineHeight();
  }
}

// Paint time of one page into a memory context, in milliseconds.
double PanesPaintMs(CListCtrlText3Ex* list, wxMemoryDC& dc) {
  const auto t0 = std::chrono::steady_clock::now();
  list->PaintItems(dc);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

TEST_F(ComparePanes, PaintTimePerPageOnLargeFiles) {
  const std::string dir = qmtest::MakeTempDir("large");
  // 100,000 lines against a copy with a change every 50 lines.
  qmtest::Shell("seq -f 'line %g of a long generated file with some words' 100000 > " + dir + "/a");
  qmtest::Shell("awk 'NR % 50 == 0 { print $0 \" changed\"; next } { print }' " + dir + "/a > " + dir + "/b");
  PaneFixture f;
  f.Open(dir + "/a", dir + "/b", wxSize(1200, 800));
  qmtest::ShowOnScreen(f.frame, 100);
  CListCtrlText3Ex* list = f.pane(1);
  ASSERT_GE(list->GetItemCount(), 100000);
  wxBitmap bmp(list->GetClientSize());
  wxMemoryDC dc(bmp);
  double worst = 0, total = 0;
  int pages = 0;
  for (int top = 0; top < 100000; top += list->GetCountPerPage() * 50) {
    list->Scroll(top);
    const double ms = PanesPaintMs(list, dc);
    worst = std::max(worst, ms);
    total += ms;
    ++pages;
  }
  std::printf("paint 100000-line pair: %.2f ms a page on average, %.2f ms worst (%d pages)\n",
              total / pages, worst, pages);
  EXPECT_GT(list->GetLastPaintItems(), 0);

  // A line of a megabyte, scrolled to its end.
  std::string longLine(1 << 20, 'x');
  for (size_t i = 0; i < longLine.size(); i += 97) longLine[i] = ' ';
  qmtest::WriteFile(dir + "/long1", "first\n" + longLine + "\nlast\n");
  qmtest::WriteFile(dir + "/long2", "first\n" + longLine + "y\nlast\n");
  PaneFixture g;
  g.Open(dir + "/long1", dir + "/long2", wxSize(1200, 400));
  qmtest::ShowOnScreen(g.frame, 100);
  wxBitmap bmp2(g.pane(1)->GetClientSize());
  wxMemoryDC dc2(bmp2);
  const double atStart = PanesPaintMs(g.pane(1), dc2);
  g.bars[1]->SetThumbPosition(g.bars[1]->GetRange() - 10);
  ASSERT_GT(g.GetHScrollPos(1), (1 << 20) - 100);
  const double atEnd = PanesPaintMs(g.pane(1), dc2);
  std::printf("paint 1 MB line: %.2f ms at its start, %.2f ms at its end\n", atStart, atEnd);
}

// Keeps the licence pair on screen for a person to look at (TW_PANES_HOLD seconds).
TEST_F(ComparePanes, HoldForALook) {
  const char* hold = std::getenv("TW_PANES_HOLD");
  if (!hold) GTEST_SKIP() << "set TW_PANES_HOLD to look at the panes";
  if (std::getenv("TW_PANES_LIGHT")) {  // the light theme instead of the dark one
    korThemes::ThemeLibrary::Done();
    korThemes::ThemeLibrary::Init(korThemes::Theme::MODE_COMPARE);
    korThemes::ThemeLibrary::Get()->LoadDefaultThemes(korThemes::ThemeLibrary::MODERN_LIGHT);
  }
  PaneFixture f;
  f.display.showActiveLineWindow = true;
  f.Open(kPanesLgpl2, kPanesLgpl21);
  f.diffPos1 = f.diffPos2 = static_cast<int>(f.run.facade->GetVirtualLineNum(0, 8));
  f.bottomLine[1] = f.bottomLine[2] = 10;
  f.panes->ApplyShowMode();
  qmtest::ShowOnScreen(f.frame);
  f.pane(1)->Scroll(std::getenv("TW_PANES_TOP") ? std::atoi(std::getenv("TW_PANES_TOP")) : 0);
  if (f.pane(2)->GetItemCount() > 9) f.pane(2)->SetItemState(9, twLVIS_SELECTED, twLVIS_SELECTED);
  f.panes->OnSync();
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
  qmtest::Settle(std::atoi(hold) * 1000);
}

}  // namespace
