// The clipboard history pane of the real main window: the texts copied in a view fill it in
// order within the history's limit, an entry pastes back its text unchanged, entries are
// removed through their close square and the context menu, and the options dialog changes the
// display and the order.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CBHistory.h"
#include "ClipHistOpt.h"
#include "DialogProbe.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ThemeLibrary.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmGrid.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmView.h"

namespace {

// Drives the clipboard history pane through the events a user would cause and reads the result
// back from its grid. Entries arrive in two ways: Copy() selects text in a view and runs the real
// copy command, while AppendClipHist() puts an entry straight into the pane. Rows() then turns the
// grid into strings that a test can compare whole. Sort order, limit and display flags live in the
// shared qmConfig instance, so a test that depends on one sets it before adding entries. The pane
// makes its controls late, so a test about that state must not call Grid() too early.
class ClipboardHistoryTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  // The base class sets up first, since Open() and the helpers work on what it provides. A failed
  // assertion here makes gtest skip the test body, so no test runs without its main window.
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("cliphist");
    ASSERT_NE(Open(), nullptr);
  }
  // Null if the window has no such pane or it is of another class. Grid() dereferences the result
  // unchecked, so some tests assert on Pane() first.
  CBHistory* Pane() { return dynamic_cast<CBHistory*>(frame->GetPaneWindow(IDS_CLIPBOARD_HISTORY_ID)); }
  // Asking for the grid can be what makes the pane's controls, so the first call is a step of the
  // test and not just a read.
  qmGrid& Grid() { return *Pane()->GetGrid(); }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  static qmView* ViewOf(qmDocument* doc) {
    // A document can have views of other kinds, so the first qmView counts. The result is null if
    // there is none.
    for (wxView* v : doc->GetViewsVector())
      if (auto* view = dynamic_cast<qmView*>(v)) return view;
    return nullptr;
  }
  // Copies the characters from `start` to `end` of the view's text.
  static void Copy(qmView& view, long long start, long long end) {
    // The end is exclusive: 0 to 5 of "alpha beta" selects the five characters of "alpha".
    view.Core().SetSelectPosOnPane(0, start, end, true, false, false, true, true);
    // A failed assertion leaves only this helper. The calling test goes on and fails again at its
    // own checks of the rows.
    ASSERT_TRUE(view.EditCopy(false));
  }
  // The entries from the top as "file|size|text".
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    // An empty history still has one row, which holds the marker text. Without this check the
    // marker would be reported as an entry.
    if (Grid().IsClipboardEmpty()) return rows;
    for (int row = 0; row < Grid().GetNumberRows(); ++row)
      rows.push_back(Grid().GetFileName(row).utf8_string() + "|" + std::to_string(Grid().GetTextSize(row)) + "|" +
                     Grid().GetCellText(row).utf8_string());
    return rows;
  }
  void Menu(int id) {
    // ProcessEvent runs the handler before it returns, so the caller can check the effect on the
    // next line without letting the event loop run.
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(&Grid());
    Grid().GetEventHandler()->ProcessEvent(command);
  }
  void DoubleClick(int row) {
    wxGridEvent click(Grid().GetId(), wxEVT_GRID_CELL_LEFT_DCLICK, &Grid(), row, 0);
    Grid().GetEventHandler()->ProcessEvent(click);
  }
  // Releases the left button at a point of the cell area, relative to the row's top left.
  void ReleaseAt(int row, wxPoint offset) {
    // CellToRect() gives a position in the whole grid, but a mouse event carries one in the
    // visible window, so the corner is converted before the offset is added.
    const wxRect cell = Grid().CellToRect(row, 0);
    wxMouseEvent up(wxEVT_LEFT_UP);
    up.SetPosition(Grid().CalcScrolledPosition(cell.GetTopLeft()) + offset);
    // The cells are drawn in a child window of the grid, and mouse events arrive there and not at
    // the grid itself.
    up.SetEventObject(Grid().GetGridWindow());
    Grid().GetGridWindow()->GetEventHandler()->ProcessEvent(up);
  }
};

TEST_F(ClipboardHistoryTest, PaneIsDockedEmptyWithItsToolbar) {
  CBHistory* pane = Pane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetId(), 20491);
  EXPECT_EQ(Grid().GetId(), 20491);
  EXPECT_EQ(frame->GetCBHistInst(), pane);
  EXPECT_TRUE(Grid().IsClipboardEmpty());
  // One row means either the marker or a single entry, so the row count alone cannot tell them
  // apart. That is why IsClipboardEmpty() is checked beside it.
  ASSERT_EQ(Grid().GetNumberRows(), 1);
  EXPECT_EQ(Grid().GetCellValue(0, 0), "Clipboard history is empty!");
  struct Tool {
    int id;
    const char* help;
    bool checked;
  } tools[] = {{20000, "Show source file", true},
               {20001, "Show number of characters", true},
               {20002, "Show tooltips", false},
               {20003, "Sort Ascending/Descending", true},
               {20004, "Clear clipboard history", false}};
  ASSERT_EQ(pane->GetToolBar()->GetToolCount(), 5u);
  for (const Tool& t : tools) {
    EXPECT_EQ(pane->GetToolBar()->GetToolShortHelp(t.id), t.help) << t.id;
    EXPECT_EQ(pane->GetToolBar()->GetToolToggled(t.id), t.checked) << t.id;
  }
  EXPECT_NE(Log().find("Creating clipboard history."), std::string::npos);
}

TEST_F(ClipboardHistoryTest, PaneColoursReachTheGrid) {
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneBackground] = 0x0000FF;  // red in 0x00BBGGRR
  // Green is the middle byte and reads the same in either byte order, so it is the red value above
  // that would show a swap of red and blue.
  table[qmColorSlotPaneText] = 0x00FF00;
  frame->SetWindowColors(nullptr, table.data());
  EXPECT_EQ(Grid().GetDefaultCellBackgroundColour(), *wxRED);
  EXPECT_EQ(Grid().GetDefaultCellTextColour(), *wxGREEN);
}

TEST_F(ClipboardHistoryTest, PaneColoursGivenBeforeTheControlsAreMadeReachThem) {
  // Hidden at start, the pane makes its controls when first shown or asked for: colours given
  // before reach them then, as they reach controls that are there.
  CBHistory* pane = Pane();
  ASSERT_NE(pane, nullptr);
  // This must come before any call of Grid(), which would make the controls and turn this into the
  // ordinary case.
  ASSERT_TRUE(pane->GetChildren().empty());
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneBackground] = 0x0000FF;  // red in 0x00BBGGRR
  table[qmColorSlotPaneText] = 0x00FF00;
  frame->SetWindowColors(nullptr, table.data());
  EXPECT_EQ(Grid().GetDefaultCellBackgroundColour(), *wxRED);
  EXPECT_EQ(Grid().GetDefaultCellTextColour(), *wxGREEN);
  ASSERT_EQ(pane->GetChildren().size(), 2u);
  for (wxWindow* child : pane->GetChildren()) EXPECT_EQ(child->GetForegroundColour(), *wxGREEN);
}

TEST_F(ClipboardHistoryTest, AThemePassAfterTheColoursReplacesThemAsInControlsThatWereThere) {
  using korThemes::ThemeLibrary;
  // The library goes again with the test, however it ends.
  struct Library {
    // True only if no library existed before, so that the destructor ends just the one this test
    // started and leaves an existing one alone.
    bool made = ThemeLibrary::GetPtr() == nullptr;
    ~Library() {
      if (made) ThemeLibrary::Done();
    }
  } library;
  // Init() is called under the same condition as Done(), which keeps the two paired. The
  // destructor also runs when an ASSERT returns early.
  if (library.made) ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
  ThemeLibrary::Get()->LoadDefaultThemes("Midnight");
  CBHistory* pane = Pane();
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->GetChildren().empty());
  qmColorTable table{};
  qmDecodeColors(wxString(), table);
  table[qmColorSlotPaneBackground] = 0x0000FF;
  table[qmColorSlotPaneText] = 0x00FF00;
  frame->SetWindowColors(nullptr, table.data());
  // The theme pass comes after the colours, and the later of the two must win even though the
  // controls are not made yet.
  frame->ApplyNewTheme();
  // This first use of Grid() makes the controls, which then have to take the theme's colours and
  // not the red and green given earlier.
  const wxColour background = Grid().GetDefaultCellBackgroundColour();
  const wxColour text = Grid().GetDefaultCellTextColour();
  EXPECT_NE(background, *wxRED);
  EXPECT_NE(text, *wxGREEN);
  // What the same theme pass gives the controls once they are there.
  frame->SetWindowColors(nullptr, table.data());
  // The same two steps again, now with the controls present. Equal colours show that the moment
  // the controls are made does not matter.
  frame->ApplyNewTheme();
  EXPECT_EQ(Grid().GetDefaultCellBackgroundColour(), background);
  EXPECT_EQ(Grid().GetDefaultCellTextColour(), text);
}

TEST_F(ClipboardHistoryTest, CopiesFillTheHistoryInOrderWithinItsLimit) {
  qmDocument* doc = OpenFile("words.txt", "alpha beta gamma delta\n");
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  frame->SetActiveClipboard(3);
  struct Case {
    const char* what;
    int sortOrder, maximum;
    std::vector<std::string> rows;  // from the top
  } cases[] = {
      {"newest last", 1, 20, {"words.txt|5|alpha", "words.txt|4|beta", "words.txt|5|gamma", "words.txt|5|delta"}},
      {"newest last, the oldest dropped", 1, 3, {"words.txt|4|beta", "words.txt|5|gamma", "words.txt|5|delta"}},
      {"newest first", 0, 20, {"words.txt|5|delta", "words.txt|5|gamma", "words.txt|4|beta", "words.txt|5|alpha"}},
      {"newest first, the oldest dropped", 0, 3, {"words.txt|5|delta", "words.txt|5|gamma", "words.txt|4|beta"}},
      {"a maximum below 1 keeps the latest", 1, 0, {"words.txt|5|delta"}},
  };
  for (const Case& c : cases) {
    // Order and limit are set before the history is refilled, because they take effect as entries
    // are added.
    qmConfig::Instance()->clipHistorySortOrder = c.sortOrder;
    qmConfig::Instance()->maxClipboardHistory = c.maximum;
    // Each case starts from an empty history, or entries of the case before would count towards
    // the limit.
    Menu(qmGrid::kClearHistoryId);
    ASSERT_TRUE(Grid().IsClipboardEmpty()) << c.what;
    Copy(*view, 0, 5);
    Copy(*view, 6, 10);
    Copy(*view, 11, 16);
    // With a limit of 3 this fourth copy pushes out "alpha", the oldest entry, which is at the top
    // in one order and at the bottom in the other.
    Copy(*view, 17, 22);
    EXPECT_EQ(Rows(), c.rows) << c.what;
    EXPECT_EQ(Grid().GetNumberRows(), int(c.rows.size())) << c.what;
  }
  // A lowered maximum removes one entry per copy: the history keeps its count.
  qmConfig::Instance()->clipHistorySortOrder = 1;
  qmConfig::Instance()->maxClipboardHistory = 4;
  Menu(qmGrid::kClearHistoryId);
  // Equal texts are not merged: four copies of "alpha" give four entries.
  for (int i = 0; i < 4; ++i) Copy(*view, 0, 5);
  qmConfig::Instance()->maxClipboardHistory = 2;
  // Four entries are there and the limit is now 2. This copy drops one "alpha" and adds "beta", so
  // four remain and not two.
  Copy(*view, 6, 10);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"words.txt|5|alpha", "words.txt|5|alpha", "words.txt|5|alpha",
                                               "words.txt|4|beta"}));
}

TEST_F(ClipboardHistoryTest, DoubleClickPastesTheEntryUnchanged) {
  // The length is given because the text contains a zero byte, at which a plain C string would end
  // after 14 of the 19 bytes.
  const std::string text("one\r\ntwo\tthree\0four", 19);
  qmDocument* doc = OpenFile("bytes.txt", text + "|");
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  frame->SetActiveClipboard(2);
  Copy(*view, 0, 19);
  ASSERT_EQ(Grid().GetNumberRows(), 1);
  ASSERT_FALSE(Grid().IsClipboardEmpty());
  // The clipboard is emptied: the entry itself is what is pasted.
  frame->ClearClipboard();
  view->Core().SetSelectPosOnPane(0, 20, 20, true, false, false, true, true);
  // The caret stands at 20, behind the 19 bytes and the "|", so the paste is appended and the file
  // becomes the text, "|" and the text again.
  DoubleClick(0);
  // The view's edits go to the document first, then Save() writes them, so the file can be
  // compared byte for byte.
  ASSERT_TRUE(view->UpdateFile());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/bytes.txt"), text + "|" + text);
  // Pasting from the history adds no entry of its own.
  EXPECT_EQ(Grid().GetNumberRows(), 1);

  // The empty marker pastes nothing.
  Menu(qmGrid::kClearHistoryId);
  DoubleClick(0);
  ASSERT_TRUE(view->UpdateFile());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/bytes.txt"), text + "|" + text);
}

TEST_F(ClipboardHistoryTest, CloseSquareAndMenuRemoveEntries) {
  qmConfig::Instance()->clipHistorySortOrder = 1;
  for (const char* text : {"a", "b", "c"}) Pane()->AppendClipHist("f.txt", 1, text);
  ASSERT_EQ(Rows().size(), 3u);
  // The close square lies at the right end of the row, so the points below are measured back from
  // the column's right edge.
  const int width = Grid().GetColSize(0);
  // A release outside the square's zone leaves the entry; inside it removes it.
  ReleaseAt(1, wxPoint(width - 30, 5));
  // Far enough to the right but 20 pixels down, below the square: both directions count.
  ReleaseAt(1, wxPoint(width - 10, 20));
  EXPECT_EQ(Rows().size(), 3u);
  ReleaseAt(1, wxPoint(width - 10, 5));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"f.txt|1|a", "f.txt|1|c"}));
  // The entry "c" has moved up into row 1, and the cursor is on it, so the menu command that
  // follows deletes "c".
  EXPECT_EQ(Grid().GetGridCursorRow(), 1);
  // The last row deleted through the menu: the row above it becomes current.
  Menu(qmGrid::kDeleteEntryId);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"f.txt|1|a"}));
  EXPECT_EQ(Grid().GetGridCursorRow(), 0);
  ReleaseAt(0, wxPoint(width - 2, 1));
  EXPECT_TRUE(Grid().IsClipboardEmpty());
  ASSERT_EQ(Grid().GetNumberRows(), 1);
  EXPECT_EQ(Grid().GetCellValue(0, 0), "Clipboard history is empty!");
  // On the marker the square and the menu change nothing.
  ReleaseAt(0, wxPoint(width - 2, 1));
  Menu(qmGrid::kDeleteEntryId);
  EXPECT_TRUE(Grid().IsClipboardEmpty());
  EXPECT_EQ(Grid().GetNumberRows(), 1);
}

TEST_F(ClipboardHistoryTest, SortButtonReversesAndSwitchesTheSetting) {
  qmConfig::Instance()->clipHistorySortOrder = 1;
  for (const char* text : {"1", "2", "3", "4", "5"}) Pane()->AppendClipHist("f.txt", 1, text);
  wxCommandEvent sort(wxEVT_MENU, CBHistory::ID_SORT);
  // The event starts at the toolbar and, as a command event, travels up to its parents until a
  // handler takes it.
  Pane()->GetToolBar()->GetEventHandler()->ProcessEvent(sort);
  EXPECT_EQ(qmConfig::Instance()->clipHistorySortOrder, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"f.txt|1|5", "f.txt|1|4", "f.txt|1|3", "f.txt|1|2", "f.txt|1|1"}));
  // The newest now comes first.
  Pane()->AppendClipHist("f.txt", 1, "6");
  // Order 0 puts new entries at the top, so the reversed rows and later additions stay consistent.
  EXPECT_EQ(Rows().front(), "f.txt|1|6");
  Menu(qmGrid::kClearHistoryId);
  // With nothing to reverse, the setting still switches, and the marker row stays as it is.
  Pane()->GetToolBar()->GetEventHandler()->ProcessEvent(sort);
  EXPECT_EQ(qmConfig::Instance()->clipHistorySortOrder, 1);
  EXPECT_TRUE(Grid().IsClipboardEmpty());
}

TEST_F(ClipboardHistoryTest, OptionsDialogShowsAndStoresTheSettings) {
  qmConfig& config = *qmConfig::Instance();
  struct Case {
    const char* what;
    long file, size, tips, order;
    bool change, pressOk;  // every control turned over first
    bool fileOn, sizeOn, tipsOn, ascendingOn;  // as the dialog opens
    long fileAfter, sizeAfter, tipsAfter, orderAfter;
    bool reversed;
  } cases[] = {
      {"every control turned, OK", 1, 1, 0, 1, true, true, true, true, false, false, 0, 0, 1, 0, true},
      {"a flag of 2 opens off; OK stores 0", 2, 0, 1, 0, false, true, false, false, true, true, 0, 0, 1, 0, false},
      {"Cancel stores nothing", 1, 1, 0, 1, true, false, true, true, false, false, 1, 1, 0, 1, false},
  };
  for (const Case& c : cases) {
    config.clipHistoryShowFile = c.file;
    config.clipHistoryShowSize = c.size;
    config.clipHistoryShowTooltips = c.tips;
    config.clipHistorySortOrder = c.order;
    Menu(qmGrid::kClearHistoryId);
    for (const char* text : {"x", "y"}) Pane()->AppendClipHist("f.txt", 1, text);
    const std::vector<std::string> before = Rows();
    // Stays false if the dialog never opens. Without it the checks inside the callback would be
    // skipped unnoticed.
    bool seen = false;
    // The callback is registered before the menu command, because that command shows the dialog
    // and the checks after it expect the dialog to be gone already.
    qmtest::WhenShown<ClipHistOpt>([&](ClipHistOpt* d) {
      seen = true;
      EXPECT_EQ(d->GetId(), 10756) << c.what;
      EXPECT_EQ(d->GetTitle(), "Clipboard History Options") << c.what;
      EXPECT_EQ(d->showFileCheck->GetValue(), c.fileOn) << c.what;
      EXPECT_EQ(d->showSizeCheck->GetValue(), c.sizeOn) << c.what;
      EXPECT_EQ(d->showTooltipsCheck->GetValue(), c.tipsOn) << c.what;
      EXPECT_EQ(d->ascendingRadio->GetValue(), c.ascendingOn) << c.what;
      EXPECT_EQ(d->descendingRadio->GetValue(), !c.ascendingOn) << c.what;
      if (c.change) {
        d->showFileCheck->SetValue(!c.fileOn);
        d->showSizeCheck->SetValue(!c.sizeOn);
        d->showTooltipsCheck->SetValue(!c.tipsOn);
        (c.ascendingOn ? d->descendingRadio : d->ascendingRadio)->SetValue(true);
      }
      wxCommandEvent press(wxEVT_BUTTON, c.pressOk ? wxID_OK : wxID_CANCEL);
      press.SetEventObject(d->FindWindow(press.GetId()));
      d->FindWindow(press.GetId())->GetEventHandler()->ProcessEvent(press);
    });
    Menu(qmGrid::kOptionsId);
    EXPECT_TRUE(seen) << c.what;
    EXPECT_EQ(Grid().GetOptionsDialog(), nullptr) << c.what;
    EXPECT_EQ(config.clipHistoryShowFile, c.fileAfter) << c.what;
    EXPECT_EQ(config.clipHistoryShowSize, c.sizeAfter) << c.what;
    EXPECT_EQ(config.clipHistoryShowTooltips, c.tipsAfter) << c.what;
    EXPECT_EQ(config.clipHistorySortOrder, c.orderAfter) << c.what;
    std::vector<std::string> want = before;
    // Only a changed order turns the rows over: x, y becomes y, x in the first case, while Cancel
    // or an unchanged order leaves them.
    if (c.reversed) std::reverse(want.begin(), want.end());
    EXPECT_EQ(Rows(), want) << c.what;
  }
}

TEST_F(ClipboardHistoryTest, ToolbarSwitchesAndTooltips) {
  qmConfig& config = *qmConfig::Instance();
  config.clipHistorySortOrder = 1;
  for (const char* text : {"a", "b"}) Pane()->AppendClipHist("f.txt", 1, text);
  const std::vector<std::string> rows = Rows();
  struct Case {
    int id;
    // A pointer to member lets one loop read and check a different setting for each button.
    int qmConfig::*setting;
  } cases[] = {{CBHistory::ID_SHOW_FILE, &qmConfig::clipHistoryShowFile},
               {CBHistory::ID_SHOW_SIZE, &qmConfig::clipHistoryShowSize},
               {CBHistory::ID_SHOW_TOOLTIPS, &qmConfig::clipHistoryShowTooltips},
               {CBHistory::ID_SHOW_PRIMARY, &qmConfig::clipHistoryShowPrimarySelection}};
  for (const Case& c : cases) {
    const int before = config.*c.setting;
    wxCommandEvent press(wxEVT_MENU, c.id);
    Pane()->GetEventHandler()->ProcessEvent(press);
    // A press turns any nonzero value to 0 and 0 to 1. The second press therefore restores the
    // start value only if that was 0 or 1.
    EXPECT_EQ(config.*c.setting, before ? 0 : 1) << c.id;
    // The switches affect the display alone: file name, size and text remain stored in the entry.
    EXPECT_EQ(Rows(), rows) << c.id;
    Pane()->GetEventHandler()->ProcessEvent(press);
    EXPECT_EQ(config.*c.setting, before) << c.id;
  }
  config.clipHistoryShowTooltips = 1;
  // Tooltips on: one tip over an entry, not a second one while the mouse stays in its cell.
  auto move = [this](wxPoint at) {
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(at);
    motion.SetEventObject(Grid().GetGridWindow());
    Grid().GetGridWindow()->GetEventHandler()->ProcessEvent(motion);
  };
  move(wxPoint(10, 10));
  wxTipWindow* tip = Grid().GetTipWindow();
  ASSERT_NE(tip, nullptr);
  move(wxPoint(12, 12));
  // The second point is in the same cell, so the same window must still be open. A new tip would
  // have another address.
  EXPECT_EQ(Grid().GetTipWindow(), tip);
  tip->Close();
  // Time for the closed tip window to go, after which the grid must no longer hold a pointer to
  // it.
  qmtest::Settle(100);
  EXPECT_EQ(Grid().GetTipWindow(), nullptr);
  // The clear button empties the history.
  wxCommandEvent clear(wxEVT_MENU, CBHistory::ID_CLEAR);
  Pane()->GetEventHandler()->ProcessEvent(clear);
  EXPECT_TRUE(Grid().IsClipboardEmpty());
  // Tooltips off: none opens.
  config.clipHistoryShowTooltips = 0;
  // The history was just cleared. With a real entry under the mouse, a missing tip is due to the
  // switch and not to the empty grid.
  Pane()->AppendClipHist("f.txt", 1, "c");
  move(wxPoint(10, 10));
  EXPECT_EQ(Grid().GetTipWindow(), nullptr);
}

TEST_F(ClipboardHistoryTest, EntryLineAndHeadingTexts) {
  struct Case {
    const char* text;
    const char* line;
  } lines[] = {{"a\r\nb", "a\\r\\nb"}, {"lone\rcr", "lone\\rcr"}, {"tab\there", "tab\there"}, {"", ""}};
  // Carriage return and line feed become visible escapes, so that an entry stays on one line. A
  // tab is left as it is.
  for (const Case& c : lines) EXPECT_EQ(qmClipHistoryLine(c.text), c.line) << c.text;
  struct Heading {
    bool file, size;
    const char* heading;
  } headings[] = {{true, true, "File: a.txt Size: 12"}, {true, false, "File: a.txt"}, {false, true, "Size: 12"},
                  {false, false, ""}};
  // The blank between the two parts appears only when both are shown.
  for (const Heading& h : headings) EXPECT_EQ(qmClipHistoryHeading("a.txt", 12, h.file, h.size), h.heading);
  // The tooltip holds the file line, then the text; a long one is cut at 500 characters.
  Pane()->AppendClipHist("f.txt", 600, wxString('x', 600));
  const wxString tip = Grid().TooltipText(0);
  // The cut counts the heading too: "File: f.txt Size: 600" and its line break take 22 characters,
  // 478 of the x follow, and the three dots make 503.
  EXPECT_EQ(tip.length(), 503u);
  EXPECT_TRUE(tip.StartsWith("File: f.txt Size: 600\nxxx"));
  EXPECT_TRUE(tip.EndsWith("x..."));
}

}  // namespace
