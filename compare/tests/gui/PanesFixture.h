// A small window that shows an engine result in the panes of a text session: pane 1, the left
// map column and pane 2 side by side with their horizontal bars, the active-line windows under
// them. It stands in for the session tab: it answers the lists and the drawing (twPaneHost)
// and the horizontal bars (twHScrollHost) from the result and a few fields.
#pragma once
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/sizer.h>

#include <memory>
#include <string>
#include <vector>

#include "../EngineTestHelpers.h"
#include "CListCtrlText3Ex.h"
#include "twPaneHost.h"
#include "twPaneLogic.h"
#include "twTextPanes.h"
#include "Convertor95.h"
#include "twUTF8.h"

namespace panetest {

// Runs a comparison, builds the windows for it, and then acts as the go-between for lists, scroll
// bars and twTextPanes, which all reach back to this one object. Open has to run first: it fills
// run, lists, bars and panes, which ShowMode, SetHRanges and the repaint methods use without
// testing them. The twPaneHost getters answer straight from the public fields, so a changed field
// shows in the next answer. A move of a scroll bar goes through Bar to twOnHScroll, which is given
// this object as its twHScrollHost.
class PaneFixture : public twPaneHost, public twHScrollHost {
 public:
  enginetest::EngineRun run;
  twPaneDisplay display;
  int showMode = twSHOW_ALL;
  int activeFrame = 1;
  int diffPos1 = -1, diffPos2 = -1;
  bool busy = false;
  wxFrame* frame = nullptr;
  // Indexed by role. Open fills the two panes, the left map and the two active lines; the other
  // roles stay null, and GetList returns that null for them. The parent windows own the lists, so
  // nothing here deletes them.
  CListCtrlText3Ex* lists[twROLE_COUNT] = {};
  // Indexed by bar number: 1 and 2 sit under the panes of the same number, 4 under the active
  // lines. Slots 0 and 3 stay null, so code that takes an arbitrary number must test the pointer
  // as well as the range.
  wxScrollBar* bars[5] = {};
  std::unique_ptr<twTextPanes> panes;
  int lastHPos = -1;
  // Indexed by pane number 1 to 3, so slot 0 is never read; GetBottomLine answers -1 outside that
  // range.
  int64_t bottomLine[4] = {-1, -1, -1, -1};
  int bottomType[4] = {0, 0, 0, 0};
  // Set: a list that takes a new width lays the columns out again, as the session tab does.
  bool columnsFollowWidths = false;

  ~PaneFixture() override {
    // The frame goes at the next idle time; its lists must not reach this host meanwhile.
    for (CListCtrlText3Ex* l : lists)
      if (l) l->SetTWSession(nullptr);
    if (frame) frame->Destroy();
  }

  // Compares the two files and shows the result.
  void Open(const std::string& p1, const std::string& p2, const wxSize& size = wxSize(1360, 840)) {
    // The comparison comes before the windows, because the line counts and scroll ranges set
    // further down are read from run.facade.
    run.Files(p1, p2, true);
    frame = new wxFrame(nullptr, wxID_ANY, "Compare panes", wxPoint(10, 10), size);
    auto* root = new wxPanel(frame);
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(MakePane(root, twROLE_PANE1, 1), 1, wxEXPAND);
    auto* mapPanel = new wxPanel(root);
    lists[twROLE_MAP_LEFT] = MakeList(mapPanel, twROLE_MAP_LEFT);
    auto* mapSizer = new wxBoxSizer(wxVERTICAL);
    mapSizer->Add(lists[twROLE_MAP_LEFT], 1, wxEXPAND);
    mapPanel->SetSizer(mapSizer);
    // The map panel is added with proportion 0, so this minimum fixes its width, while the two
    // panes share the remaining width equally.
    mapPanel->SetMinSize(wxSize(28 + 17, -1));
    row->Add(mapPanel, 0, wxEXPAND);
    row->Add(MakePane(root, twROLE_PANE2, 2), 1, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    auto* activePanel = new wxPanel(root);
    auto* activeSizer = new wxBoxSizer(wxVERTICAL);
    for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2}) {
      lists[role] = MakeList(activePanel, role);
      activeSizer->Add(lists[role], 0, wxEXPAND);
    }
    bars[4] = MakeBar(activePanel, 4);
    activeSizer->Add(bars[4], 0, wxEXPAND);
    activePanel->SetSizer(activeSizer);
    column->Add(activePanel, 0, wxEXPAND);
    root->SetSizer(column);
    // panes is null up to this point, which is why OnListResized tests it: a list can take a size
    // while the windows are still being built.
    panes.reset(new twTextPanes(this));
    panes->SetLineCounts(run.facade->GetRealCount(0), run.facade->GetRealCount(1));
    panes->OnFontChanged(true);
    // The frame has no sizer, so wxFrame stretches its single child, root, over the client area
    // and the sizers inside root follow. Doing this before ApplyShowMode lets that call work with
    // laid-out lists. Open does not call Show on the frame.
    frame->Layout();
    panes->ApplyShowMode();
    SetHRanges();
  }

  void ShowMode(int mode) {
    showMode = mode;
    panes->ApplyShowMode();
  }

  CListCtrlText3Ex* pane(int n) const { return lists[n == 1 ? twROLE_PANE1 : twROLE_PANE2]; }

  // The horizontal ranges: the longest line of each side in characters.
  void SetHRanges() {
    for (int bar : {1, 2, 4}) {
      const int slot = bar == 2 ? 1 : 0;
      // The minimum is taken in 64 bits, so a huge line length is capped at INT32_MAX before it is
      // narrowed to int.
      const int range = static_cast<int>(std::min<uint64_t>(
          run.facade->GetMaxLineLength(slot, 1) + 1, INT32_MAX));
      // The thumb is 10 wide and the range at least 11, so even short text leaves one step to
      // scroll: a longest line of 4 gives 5, raised to 11, with positions 0 and 1.
      bars[bar]->SetScrollbar(0, 10, std::max(range, 11), 10);
    }
  }

  // ---- twPaneHost ----
  bool HasSessionData() const override { return true; }
  bool IsBusy() const override { return busy; }
  int GetCompareMode() const override { return 3; }
  int GetShowMode() const override { return showMode; }
  void SetShowMode(int mode) override { showMode = mode; }
  int GetSidePresent(int side) const override { return side == 1 || side == 2; }
  bool BothPathsSet() const override { return true; }
  const twPaneDisplay& GetDisplay() const override { return display; }
  CListCtrlText3Ex* GetList(int role) const override {
    return role >= 0 && role < twROLE_COUNT ? lists[role] : nullptr;
  }
  bool HasController() const override { return true; }
  CMainTextWrapper* GetResultModel() const override { return run.facade.get(); }
  int GetActivePair() const override { return 1; }
  int GetActiveFrame() const override { return activeFrame; }
  void SwitchFrames(int f) override { activeFrame = f; }
  int GetHScrollPos(int f) const override {
    // Frames 4 and 5 share bar 4. Frame 3 has no bar and reports position 0, as does any number
    // outside the range.
    const int bar = f == 5 ? 4 : f;
    return bar >= 1 && bar <= 4 && bars[bar] ? bars[bar]->GetThumbPosition() : 0;
  }
  int GetColsWidthInChars(int index) const override { return panes->GetColsWidthInChars(index); }
  int64_t GetBottomLine(int p) const override { return p >= 1 && p <= 3 ? bottomLine[p] : -1; }
  int GetBottomDiff(int p) const override { return p >= 1 && p <= 3 ? bottomType[p] : 0; }
  bool LeftMapInUse() const override { return true; }
  tagRECT GetPageBounds(int) const override { return panes->GetPageBounds(); }
  void UpdatePageBounds(int pair, bool refresh) override { panes->RedrawPageBounds(pair, refresh); }
  int GetActiveLineRight() const override {
    return lists[twROLE_ACTIVE1] ? lists[twROLE_ACTIVE1]->GetClientSize().x - 1 : 0;
  }
  void OnListResized(int) override {
    if (columnsFollowWidths && panes) panes->SetColumnWidthForAll();
  }
  int GetDiffPos1(int) const override { return diffPos1; }
  int GetDiffPos2(int) const override { return diffPos2; }
  void OnHScroll(int code, int position, int bar) override {
    if (bar) twOnHScroll(*this, code, position, bar, false, lastHPos);
  }

  // Display text: the bytes decoded by the program's UTF-8 decoder (byte by byte when it
  // refuses them), tabs expanded from the start column, spaces made visible with "ShowTabs",
  // the terminator hidden. The session tab's own formatting replaces this.
  int FormatStrNew(const char* text, int length, wchar_t* out, int capacity, unsigned& decoded,
                   int, int keepTabs, int, int, int, int startColumn, stSelDrawParams*) override {
    // Cleared first so that the early return for null or empty text leaves a defined count. The
    // result is 1 for any other text, even if it holds just a line end; it is not the number of
    // characters written.
    decoded = 0;
    if (!text || length <= 0) return 0;
    std::vector<wchar_t> wide(static_cast<size_t>(length) + 4, 0);
    int n = CConvertor95::UTF8ToWideChar(text, length, wide.data(), length + 4);
    // The fallback loop reuses n as its counter, so it ends equal to length and the code below
    // treats both cases alike.
    if (n <= 0)
      for (n = 0; n < length; ++n) wide[n] = static_cast<unsigned char>(text[n]);
    // Counts the decoded characters before tabs are expanded, including a line end and whatever
    // does not fit into out.
    decoded = static_cast<unsigned>(n);
    int o = 0, col = 0;
    for (int i = 0; i < n && o < capacity; ++i) {
      const wchar_t c = wide[i];
      if (c == L'\r' || c == L'\n') break;
      if (c == L'\t' && !keepTabs) {
        // Blanks up to the next tab stop, counted from the start of the line and not of this
        // piece. With tabStop 4 and startColumn 0, the tab in "ab\t" gives 4 - 2 = 2 blanks; with
        // startColumn 3, a leading tab gives 1. A tab already on a stop gives a full 4, never 0.
        const int w = display.tabStop - (startColumn + col) % display.tabStop;
        for (int k = 0; k < w && o < capacity; ++k) out[o++] = L' ';
        col += w;
        continue;
      }
      // Just the spaces of the text become middle dots; the blanks of an expanded tab were written
      // above and stay blank. With keepTabs a tab arrives here and is copied as one column.
      out[o++] = c == L' ' && display.showTabs ? wchar_t(0xB7) : c;
      ++col;
    }
    return 1;
  }
  // Turns a count of characters into display columns, and reports separately the columns added by
  // tabs and the bytes beyond one per character. With tabStop 4 and 3 characters of "a\tb", the
  // columns run 1, 4, 5: the result is 5, tabColumns 2 and extraBytes 0. Counting stops at the end
  // of the text, even if more characters were asked for.
  int GetNewOffset(const char* text, int length, int characters, int& tabColumns,
                   int& extraBytes) override {
    // Without text the count is returned unchanged and both output values keep what the caller had
    // in them.
    if (!text) return characters;
    tabColumns = extraBytes = 0;
    if (characters <= 0 || length <= 0) return 0;
    int col = 0, pos = 0;
    for (int k = 0; k < characters && pos < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(text[pos]);
      if (c == '\t') {
        const int w = display.tabStop - col % display.tabStop;
        // One column less than the tab's width, because the shared ++col at the end of the loop
        // adds the last one.
        col += w - 1;
        tabColumns += w - 1;
      }
      const int n = GetUTF8CharCount(c);
      if (n > 1) extraBytes += n - 1;
      // Steps by whole UTF-8 sequences, so characters counts characters and not bytes. A sequence
      // cut off at the end may carry pos past length, which ends the loop.
      pos += n;
      ++col;
    }
    return col;
  }

  // ---- twHScrollHost ----
  bool GetBarInfo(int bar, tagSCROLLINFO& info) override {
    // Bar 3 passes the range test but has no window, so the pointer test is what makes it answer
    // false.
    if (bar < 1 || bar > 4 || !bars[bar]) return false;
    info.nMin = 0;
    info.nMax = bars[bar]->GetRange();
    info.nPage = bars[bar]->GetPageSize();
    info.nPos = info.nTrackPos = bars[bar]->GetThumbPosition();
    return true;
  }
  void SetBarPosition(int bar, int position) override {
    if (bar >= 1 && bar <= 4 && bars[bar]) bars[bar]->SetThumbPosition(std::max(position, 0));
  }
  bool HorizontalSynch() const override { return display.horizontalSynch; }
  bool BottomSynch() const override { return display.bottomSynch; }
  int ActivePane() const override { return activeFrame; }
  void SwitchPane(int p) override { activeFrame = p; }
  void RepaintAfterHScroll(int bar) override {
    if (bar == 1 || bar == 2) pane(bar)->Refresh();
    // Bar 4 moves both active lines together, and the left map is repainted with them; bars 1 and
    // 2 repaint just their own pane.
    if (bar == 4)
      for (int role : {twROLE_ACTIVE1, twROLE_ACTIVE2, twROLE_MAP_LEFT}) lists[role]->Refresh();
  }

 private:
  CListCtrlText3Ex* MakeList(wxWindow* parent, int role) {
    auto* l = new CListCtrlText3Ex(this, parent, twListId(role), wxDefaultPosition,
                                   role <= twROLE_PANE3 ? wxSize(10, 15) : wxDefaultSize);
    l->SetRole(role);
    return l;
  }
  wxScrollBar* MakeBar(wxWindow* parent, int bar) {
    auto* b = new wxScrollBar(parent, wxID_ANY);
    // Each handler captures its bar number by value, so one set of bindings serves every bar and
    // Bar can tell which one moved.
    b->Bind(wxEVT_SCROLL_LINEUP, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_LINEUP, e, bar); });
    b->Bind(wxEVT_SCROLL_LINEDOWN, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_LINEDOWN, e, bar); });
    b->Bind(wxEVT_SCROLL_PAGEUP, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_PAGEUP, e, bar); });
    b->Bind(wxEVT_SCROLL_PAGEDOWN, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_PAGEDOWN, e, bar); });
    b->Bind(wxEVT_SCROLL_THUMBTRACK, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_THUMBTRACK, e, bar); });
    b->Bind(wxEVT_SCROLL_THUMBRELEASE, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_THUMBRELEASE, e, bar); });
    b->Bind(wxEVT_SCROLL_TOP, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_TOP, e, bar); });
    b->Bind(wxEVT_SCROLL_BOTTOM, [this, bar](wxScrollEvent& e) { Bar(twHS_TK_BOTTOM, e, bar); });
    bars[bar] = b;
    return b;
  }
  // The bar has already moved itself; the controller works from where it was.
  void Bar(int code, wxScrollEvent& e, int bar) {
    twOnHScroll(*this, code, e.GetPosition(), bar, false, lastHPos);
  }
  // The list takes all spare height and the bar keeps its natural one. Both are children of
  // parent, not of the returned sizer, which the caller must add to another sizer to hand over
  // ownership.
  wxSizer* MakePane(wxWindow* parent, int role, int bar) {
    auto* s = new wxBoxSizer(wxVERTICAL);
    lists[role] = MakeList(parent, role);
    s->Add(lists[role], 1, wxEXPAND);
    s->Add(MakeBar(parent, bar), 0, wxEXPAND);
    return s;
  }
};

}  // namespace panetest
