// The list of lines containing a find string, fed through the main window as the find sends its
// batches, and the hex find dialog: its requests at a recording window, its pages, histories and
// settings, and the main window opening it for a view in hex mode. End to end: the hex dialog
// finds and replaces in a copy of /bin/ls as xxd and perl see its bytes, and the Find dialog
// lists the lines of the GPL that grep -n lists.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "EvtData.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "commandid.h"
#include "dlgFLst.h"
#include "dlgFindandReplace.h"
#include "dlgHexFindReplace.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmFindHostWindow.h"
#include "qmFindReplace.h"
#include "qmLinesListCtrl.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlWithUndo.h"
#include "qmView.h"

namespace {

// ---- the lines list ----

// Sends a batch to the main window as the find does: queued, then handled.
void FindListsSend(qmMain* frame, uint32_t flags, const std::vector<OUTWINSTRUCT>& lines = {}) {
  auto* batch = new qmOutputBatch;
  batch->flags = flags;
  batch->lines = lines;
  qmQueueRecordEvent(frame, qmEVT_OUTPUT, -1, batch);
  wxTheApp->ProcessPendingEvents();
}

OUTWINSTRUCT FindListsLine(const std::string& path, int64_t line, const char* text) {
  OUTWINSTRUCT record;
  record.file = wxString::FromUTF8(path);
  record.line = line;
  record.text = wxString::FromUTF8(text);
  record.number = line * 10;
  return record;
}

// One search: clear, one batch per found line, end.
void FindListsSearch(qmMain* frame, const std::vector<OUTWINSTRUCT>& found) {
  FindListsSend(frame, 0x200 | 0x4);
  for (const OUTWINSTRUCT& line : found) FindListsSend(frame, 0x200, {line});
  FindListsSend(frame, 0x200 | 0x10);
}

std::vector<std::string> FindListsColumns(qmLinesListCtrl* list) {
  std::vector<std::string> titles;
  for (int i = 0; i < list->GetColumnCount(); ++i) {
    wxListItem column;
    column.SetMask(wxLIST_MASK_TEXT);
    list->GetColumn(i, column);
    titles.push_back(column.GetText().ToStdString());
  }
  return titles;
}

// The texts of one column, row by row, as the list draws them.
std::vector<std::string> FindListsCells(qmLinesListCtrl* list, long column) {
  std::vector<std::string> cells;
  for (long row = 0; row < list->GetItemCount(); ++row) cells.push_back(list->OnGetItemText(row, column).ToStdString());
  return cells;
}

void FindListsClickHeader(dlgFLst* dialog, int column) {
  wxListEvent click(wxEVT_LIST_COL_CLICK, qmLinesListCtrl::ID_LINES_LIST);
  click.m_col = column;
  click.SetEventObject(dialog->GetListCtrl());
  dialog->GetListCtrl()->GetEventHandler()->ProcessEvent(click);
}

void FindListsPress(wxWindow* dialog, int id) {
  wxWindow* button = dialog->FindWindow(id);
  ASSERT_NE(button, nullptr) << id;
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// A check box ticked or a choice picked as the user does it: the value, then its event.
void FindListsPick(wxWindow* control, wxEventType type, int value) {
  if (auto* box = dynamic_cast<wxCheckBox*>(control)) box->SetValue(value != 0);
  if (auto* choice = dynamic_cast<wxChoice*>(control)) choice->SetSelection(value);
  wxCommandEvent picked(type, control->GetId());
  picked.SetEventObject(control);
  picked.SetInt(value);
  control->GetEventHandler()->ProcessEvent(picked);
}

void FindListsToggleNumbers(dlgFLst* dialog, bool on) {
  FindListsPick(dialog->GetShowLineNumbersBox(), wxEVT_CHECKBOX, on);
}

long long FindListsCaretLine(qmView* view) {
  const unsigned pane = view->GetActivePaneId();
  return view->GetLineFromFilePosOnPane(pane, view->GetFileSelPosOnPane(pane), false);
}

std::vector<long long> FindListsBookmarkLines(qmView* view) {
  std::vector<long long> lines;
  for (const BOOKMARK& mark : view->Bookmarks().List()) lines.push_back(mark.line);
  return lines;
}

class FindListsFixture : public qmtest::MainWindowFixture {
 protected:
  std::string dir;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("findlists");
    qmConfig::Instance()->bookmarkPrompt = false;
  }
  dlgFLst* Lines() { return frame ? dynamic_cast<dlgFLst*>(frame->GetLinesListDialog()) : nullptr; }
};

}  // namespace

TEST_F(FindListsFixture, LinesListRowsColumnsAndSorts) {
  ASSERT_NE(Open(), nullptr);
  dlgFLst* dialog = Lines();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(dialog->GetId(), 10585);
  EXPECT_EQ(dialog->GetTitle(), "Lines containing find string");
  qmLinesListCtrl* list = dialog->GetListCtrl();
  EXPECT_EQ(list->GetId(), 10586);
  EXPECT_TRUE(list->HasFlag(wxLC_VIRTUAL));
  qmConfig::Instance()->frFindListLinesShowLineNumbers = true;

  // A search without a match leaves the window hidden.
  FindListsSearch(frame, {});
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(list->GetItemCount(), 0);

  // Two matches on one line give one row; line 0 shows as 1.
  const std::string file = dir + "/a.txt";
  FindListsSearch(frame, {FindListsLine(file, 0, "alpha"), FindListsLine(file, 2, "Zeta one"),
                          FindListsLine(file, 2, "Zeta one"), FindListsLine(file, 5, "beta")});
  EXPECT_TRUE(dialog->IsShown());
  ASSERT_EQ(list->GetItemCount(), 3);
  EXPECT_EQ(FindListsColumns(list), (std::vector<std::string>{"Line", "String"}));
  EXPECT_TRUE(dialog->GetShowLineNumbersBox()->GetValue());
  EXPECT_EQ(FindListsCells(list, 0), (std::vector<std::string>{"1", "3", "6"}));
  EXPECT_EQ(FindListsCells(list, 1), (std::vector<std::string>{"alpha", "Zeta one", "beta"}));
  // A row past the entries gives empty cells.
  EXPECT_EQ(list->OnGetItemText(3, 0), "");
  EXPECT_EQ(list->OnGetItemText(3, 1), "");

  // Line numbers off, then on again: "Line" then "String".
  FindListsToggleNumbers(dialog, false);
  EXPECT_FALSE(qmConfig::Instance()->frFindListLinesShowLineNumbers);
  EXPECT_EQ(FindListsColumns(list), (std::vector<std::string>{"String"}));
  EXPECT_EQ(FindListsCells(list, 0), (std::vector<std::string>{"alpha", "Zeta one", "beta"}));
  FindListsToggleNumbers(dialog, true);
  EXPECT_TRUE(qmConfig::Instance()->frFindListLinesShowLineNumbers);
  EXPECT_EQ(FindListsColumns(list), (std::vector<std::string>{"Line", "String"}));

  // "String" sorts up (upper case first), then down; "Line" next sorts up.
  FindListsClickHeader(dialog, 1);
  EXPECT_EQ(FindListsCells(list, 1), (std::vector<std::string>{"Zeta one", "alpha", "beta"}));
  FindListsClickHeader(dialog, 1);
  EXPECT_EQ(FindListsCells(list, 1), (std::vector<std::string>{"beta", "alpha", "Zeta one"}));
  FindListsClickHeader(dialog, 0);
  EXPECT_EQ(FindListsCells(list, 0), (std::vector<std::string>{"1", "3", "6"}));

  // Copy: the three texts each ended by a line feed, in the shown order.
  frame->SetActiveClipboard(1);
  FindListsClickHeader(dialog, 1);  // descending: the flag has flipped three times
  FindListsPress(dialog, dlgFLst::ID_BUTTON_COPY);
  wxString copied;
  ASSERT_TRUE(frame->GetClipboardData(copied));
  EXPECT_EQ(copied, "beta\nalpha\nZeta one\n");

  // A new search empties the list first.
  FindListsSearch(frame, {FindListsLine(file, 9, "ten")});
  EXPECT_EQ(FindListsCells(list, 1), (std::vector<std::string>{"ten"}));
  qmtest::Settle(200);
  qmtest::ScreenshotIfAsked();
}

// The list is made by the first search that sends it lines, not with the window; a search
// whose lines go to a pane set in its place makes none.
TEST_F(FindListsFixture, LinesListMadeByTheFirstSearchThatListsLines) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(frame->LinesListDialogIfMade(), nullptr);
  qmConfig::Instance()->frFindListLinesShowLineNumbers = true;
  // A search without a match makes it hidden and leaves the keyboard focus where it was.
  wxWindow* focus = wxWindow::FindFocus();
  FindListsSearch(frame, {});
  auto* dialog = dynamic_cast<dlgFLst*>(frame->LinesListDialogIfMade());
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_EQ(wxWindow::FindFocus(), focus);
  const std::string file = dir + "/a.txt";
  FindListsSearch(frame, {FindListsLine(file, 1, "one"), FindListsLine(file, 4, "four")});
  EXPECT_EQ(frame->GetLinesListDialog(), dialog);
  EXPECT_TRUE(dialog->IsShown());
  EXPECT_EQ(dialog->GetTitle(), "Lines containing find string");
  EXPECT_TRUE(dialog->GetShowLineNumbersBox()->GetValue());
  EXPECT_EQ(FindListsColumns(dialog->GetListCtrl()), (std::vector<std::string>{"Line", "String"}));
  EXPECT_EQ(FindListsCells(dialog->GetListCtrl(), 1), (std::vector<std::string>{"one", "four"}));
  dialog->Hide();
}

TEST_F(FindListsFixture, LinesListNotMadeForLinesSentElsewhere) {
  ASSERT_NE(Open(), nullptr);
  wxEvtHandler elsewhere;
  int batches = 0;
  elsewhere.Bind(qmEVT_OUTPUT, [&batches](kor::korCommandEvent&) { ++batches; });
  frame->SetResultPanes(nullptr, &elsewhere);
  FindListsSearch(frame, {FindListsLine(dir + "/a.txt", 1, "one")});
  EXPECT_EQ(batches, 3);
  frame->SetResultPanes(nullptr, nullptr);
  FindListsSearch(frame, {FindListsLine(dir + "/a.txt", 1, "one")});
  EXPECT_EQ(batches, 3);
  EXPECT_EQ(frame->LinesListDialogIfMade(), nullptr);
}

TEST_F(FindListsFixture, LinesListGotoAndBookmarkAll) {
  ASSERT_NE(Open(), nullptr);
  dlgFLst* dialog = Lines();
  ASSERT_NE(dialog, nullptr);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + (i % 7 == 3 ? " GNU\n" : "\n");
  qmDocument* other = qmtest::OpenEditorFile(*manager, dir, "other.txt", "x\ny\nz\n");
  ASSERT_NE(other, nullptr);
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "gnu.txt", text);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->GetQMDocument(), doc);
  const std::string path = doc->GetFilename().ToStdString();
  const std::string otherPath = other->GetFilename().ToStdString();

  // Rows of this file on lines 3, 10, 17 and one row of the other file on line 1.
  FindListsSearch(frame, {FindListsLine(otherPath, 1, "y"), FindListsLine(path, 3, "line 3 GNU"),
                          FindListsLine(path, 10, "line 10 GNU"), FindListsLine(path, 17, "line 17 GNU")});
  ASSERT_EQ(dialog->GetListCtrl()->GetItemCount(), 4);

  // Bookmark All: this file's lines only; a second run takes them off again.
  FindListsPress(dialog, dlgFLst::ID_BUTTON_BOOKMARK_ALL);
  EXPECT_EQ(FindListsBookmarkLines(view), (std::vector<long long>{3, 10, 17}));
  FindListsPress(dialog, dlgFLst::ID_BUTTON_BOOKMARK_ALL);
  EXPECT_TRUE(FindListsBookmarkLines(view).empty());
  auto* otherView = dynamic_cast<qmView*>(other->GetFirstView());
  ASSERT_NE(otherView, nullptr);
  EXPECT_TRUE(FindListsBookmarkLines(otherView).empty());

  // Goto without a selected row does nothing.
  qmTextCtrl* control = view->GetTextCtrl();
  ASSERT_NE(control, nullptr);
  const size_t documents = manager->GetDocumentsVector().size();
  view->SetSelectPos(0, 0, true, true, false, false, false);
  FindListsPress(dialog, dlgFLst::ID_BUTTON_GOTO);
  EXPECT_EQ(manager->GetCurrentView(), view);
  EXPECT_EQ(FindListsCaretLine(view), 0);
  // With a row selected it opens (here: activates) the file at the row's line.
  dialog->GetListCtrl()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  FindListsPress(dialog, dlgFLst::ID_BUTTON_GOTO);
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetDocumentsVector().size(), documents);
  EXPECT_EQ(manager->GetCurrentView(), view);
  EXPECT_EQ(FindListsCaretLine(view), 10);
  // The row of the other file brings that file up at its line.
  dialog->GetListCtrl()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  FindListsPress(dialog, dlgFLst::ID_BUTTON_GOTO);
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetCurrentView(), otherView);
  EXPECT_EQ(FindListsCaretLine(otherView), 1);
}

// ---- the hex find dialog ----

namespace {

struct HexRequest {
  int type, command, state;
  bool extend;
  size_t files;
  bool operator==(const HexRequest& o) const {
    return type == o.type && command == o.command && state == o.state && extend == o.extend && files == o.files;
  }
};

std::ostream& operator<<(std::ostream& out, const HexRequest& r) {
  return out << "(" << r.type << "," << r.command << "," << r.state << "," << r.extend << "," << r.files << ")";
}

// A main window that records the requests it receives and the settings as they stood then.
class HexRecordingFrame : public wxFrame {
 public:
  std::vector<HexRequest> requests;
  std::vector<wxString> findTexts;
  HexRecordingFrame() : wxFrame(nullptr, wxID_ANY, "recording") {
    Bind(qmEVT_FINDREPLACE, [this](kor::korCommandEvent& event) {
      auto* record = static_cast<EvtData*>(event.GetClientData());
      ASSERT_NE(record, nullptr);
      requests.push_back({int(record->kind), int(record->command), int(record->state), record->extend,
                          record->openFiles.size()});
      findTexts.push_back(qmConfig::Instance()->frHexFindWhat);
    });
  }
};

int hexTestModifiers = 0;
int HexTestModifiers() { return hexTestModifiers; }

class HexDialogFixture : public qmtest::MainWindowFixture {
 protected:
  HexRecordingFrame* recorder = nullptr;
  dlgHexFindReplace* dialog = nullptr;
  void SetUp() override {
    MainWindowFixture::SetUp();
    dlgHexFindReplace::SetModifierSource(HexTestModifiers);
    hexTestModifiers = 0;
  }
  void TearDown() override {
    dlgHexFindReplace::SetModifierSource(nullptr);
    if (recorder) recorder->Destroy();
    qmtest::Settle(50);
    MainWindowFixture::TearDown();
  }
  void Make() {
    recorder = new HexRecordingFrame;
    recorder->Show();
    dialog = new dlgHexFindReplace;
    ASSERT_TRUE(dialog->Create(recorder));
  }
};

}  // namespace

TEST_F(HexDialogFixture, ControlsAndEveryButtonsRequest) {
  ASSERT_NO_FATAL_FAILURE(Make());
  EXPECT_EQ(dialog->GetId(), 10593);
  EXPECT_EQ(dialog->GetTitle(), "Hex Find/Replace");
  EXPECT_FALSE(dialog->IsShown());
  EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
  ASSERT_EQ(dialog->notebook->GetPageCount(), 2u);
  EXPECT_EQ(dialog->notebook->GetPageText(0), "Find");
  EXPECT_EQ(dialog->notebook->GetPageText(1), "Replace");
  // Disabled: match case, regular expressions and their choice on both pages.
  for (wxWindow* off : {static_cast<wxWindow*>(dialog->findMatchCase), static_cast<wxWindow*>(dialog->findUseRegex),
                        static_cast<wxWindow*>(dialog->findRegexType), static_cast<wxWindow*>(dialog->replaceMatchCase),
                        static_cast<wxWindow*>(dialog->replaceUseRegex),
                        static_cast<wxWindow*>(dialog->replaceRegexType)})
    EXPECT_FALSE(off->IsEnabled()) << off->GetId();
  EXPECT_TRUE(dialog->findAscii->IsEnabled());
  EXPECT_TRUE(dialog->replaceAscii->IsEnabled());
  EXPECT_EQ(dialog->findRegexType->GetCount(), 3u);
  EXPECT_EQ(dialog->findRegexType->GetString(2), "Quillmark");
  // The note, as the user reads it (wrapping turns blanks into line breaks).
  const wxString note =
      "HEX strings should have two characters per byte an each byte may be separated from another with a space. "
      "Example: FF FE FD or FFFEFD";
  for (wxWindow* page : {static_cast<wxWindow*>(dialog->findPage), static_cast<wxWindow*>(dialog->replacePage)}) {
    int notes = 0;
    for (wxWindow* child : page->GetChildren())
      if (auto* label = dynamic_cast<wxStaticText*>(child)) {
        wxString text = label->GetLabelText();
        text.Replace("\n", " ");
        notes += text == note;
      }
    EXPECT_EQ(notes, 1) << page->GetId();
  }

  dialog->ShowType(4);
  dialog->findWhat->SetValue("7F 45 4C 46");
  dialog->replaceFindWhat->SetValue("7F454C46");
  dialog->replaceWith->SetValue("00 11");
  struct Case {
    int id;
    int modifiers;
    HexRequest expected;
  } cases[] = {
      {dlgHexFindReplace::ID_FIND_PREVIOUS, 0, {4, 0, 0, false, 0}},
      {dlgHexFindReplace::ID_FIND_NEXT, 0, {4, 1, 0, false, 0}},
      {dlgHexFindReplace::ID_FIND_NEXT, wxMOD_SHIFT, {4, 1, 0, true, 0}},
      {dlgHexFindReplace::ID_FIND_PREVIOUS, wxMOD_SHIFT, {4, 0, 0, true, 0}},
      {dlgHexFindReplace::ID_FIND_NEXT, wxMOD_SHIFT | wxMOD_CONTROL, {4, 1, 0, false, 0}},
      {dlgHexFindReplace::ID_FIND_NEXT, wxMOD_SHIFT | wxMOD_ALT, {4, 1, 0, false, 0}},
      {dlgHexFindReplace::ID_REPLACE_NEXT, wxMOD_SHIFT, {5, 1, 0, true, 0}},
      {dlgHexFindReplace::ID_REPLACE_REPLACE, 0, {5, 3, 0, false, 0}},
      {dlgHexFindReplace::ID_REPLACE_REPLACE, wxMOD_SHIFT, {5, 3, 0, true, 0}},
      {dlgHexFindReplace::ID_REPLACE_ALL, 0, {5, 4, 0, false, 0}},
      {dlgHexFindReplace::ID_REPLACE_ALL, wxMOD_SHIFT, {5, 4, 0, false, 0}},
  };
  for (const Case& c : cases) {
    hexTestModifiers = c.modifiers;
    recorder->requests.clear();
    FindListsPress(dialog, c.id);
    ASSERT_EQ(recorder->requests.size(), 1u) << c.id;
    EXPECT_EQ(recorder->requests[0], c.expected) << "button " << c.id << " modifiers " << c.modifiers;
  }
  // The Replace page's buttons take their find text from the Replace page.
  EXPECT_EQ(dialog->findHistory[0], "7F454C46");
  EXPECT_EQ(qmConfig::Instance()->frHexReplaceWith, "00 11");
  EXPECT_EQ(dialog->replaceHistory[0], "00 11");
  EXPECT_EQ(qmConfig::Instance()->frHexFindWhatHistory[0], "7F454C46");

  // Without a parent a click only keeps the texts.
  auto* orphan = new dlgHexFindReplace;
  ASSERT_TRUE(orphan->Create(nullptr));
  orphan->findWhat->SetValue("AA");
  FindListsPress(orphan, dlgHexFindReplace::ID_FIND_NEXT);
  EXPECT_EQ(qmConfig::Instance()->frHexFindWhat, "AA");
  orphan->Destroy();
}

TEST_F(HexDialogFixture, EnterPagesHistoryAndDisabledSettings) {
  qmConfig* config = qmConfig::Instance();
  config->frHexFindMatchCase = true;
  config->frHexReplaceUseRegex = true;
  config->frHexFindRegexType = 2;
  ASSERT_NO_FATAL_FAILURE(Make());

  // The disabled boxes show what the settings hold, and a click writes the same back.
  EXPECT_TRUE(dialog->findMatchCase->GetValue());
  EXPECT_TRUE(dialog->replaceUseRegex->GetValue());
  EXPECT_EQ(dialog->findRegexType->GetSelection(), 2);
  config->frHexFindMatchCase = false;
  config->frHexReplaceUseRegex = false;
  config->frHexFindRegexType = 0;
  dialog->ShowType(4);
  config->frHexFindMatchCase = true;  // ShowType loaded it before this
  FindListsPress(dialog, dlgHexFindReplace::ID_FIND_NEXT);
  EXPECT_FALSE(config->frHexFindMatchCase);
  EXPECT_FALSE(config->frHexReplaceUseRegex);
  EXPECT_EQ(config->frHexFindRegexType, 0);
  config->frHexFindMatchCase = true;
  dialog->ShowType(4);
  FindListsPress(dialog, dlgHexFindReplace::ID_FIND_NEXT);
  EXPECT_TRUE(config->frHexFindMatchCase);

  // Enter in "Replace with:" is the Replace page's "Next".
  dialog->ShowType(5);
  qmtest::Settle(200);
  EXPECT_EQ(dialog->GetCurrentType(), 5);
  EXPECT_EQ(dialog->notebook->GetSelection(), 1);
  recorder->requests.clear();
  wxCommandEvent enter(wxEVT_TEXT_ENTER, dlgHexFindReplace::ID_REPLACE_WITH);
  enter.SetEventObject(dialog->replaceWith);
  dialog->replaceWith->GetEventHandler()->ProcessEvent(enter);
  ASSERT_EQ(recorder->requests.size(), 1u);
  EXPECT_EQ(recorder->requests[0], (HexRequest{5, 1, 0, false, 0}));
  // The dialog's Enter rule presses the default button: the current page's "Next".
  EXPECT_EQ(dialog->GetDefaultItem(), dialog->replaceNext);

  // A page switch carries the typed find text over.
  dialog->ShowType(4);
  qmtest::Settle(100);
  dialog->findWhat->SetValue("DE AD BE EF");
  dialog->notebook->SetSelection(1);
  qmtest::Settle(100);
  EXPECT_EQ(dialog->GetCurrentType(), 5);
  EXPECT_EQ(dialog->replaceFindWhat->GetValue(), "DE AD BE EF");
  EXPECT_EQ(config->frHexFindWhat, "DE AD BE EF");
  dialog->replaceFindWhat->SetValue("CA FE");
  dialog->notebook->SetSelection(0);
  qmtest::Settle(100);
  EXPECT_EQ(dialog->findWhat->GetValue(), "CA FE");

  // 51 searches keep the 50 newest, newest first; a repeated one moves to the top.
  for (int i = 0; i <= 50; ++i) {
    dialog->findWhat->SetValue(wxString::Format("%02X", i));
    FindListsPress(dialog, dlgHexFindReplace::ID_FIND_NEXT);
  }
  ASSERT_EQ(config->frHexFindWhatHistory.size(), 50u);
  EXPECT_EQ(config->frHexFindWhatHistory[0], "32");
  EXPECT_EQ(config->frHexFindWhatHistory[49], "01");
  dialog->findWhat->SetValue("10");
  FindListsPress(dialog, dlgHexFindReplace::ID_FIND_NEXT);
  ASSERT_EQ(config->frHexFindWhatHistory.size(), 50u);
  EXPECT_EQ(config->frHexFindWhatHistory[0], "10");
  EXPECT_EQ(config->frHexFindWhatHistory[1], "32");
  int tens = 0;
  for (const wxString& entry : config->frHexFindWhatHistory) tens += entry == "10";
  EXPECT_EQ(tens, 1);
  // An empty text is sent but not kept.
  recorder->requests.clear();
  dialog->findWhat->SetValue("");
  FindListsPress(dialog, dlgHexFindReplace::ID_FIND_NEXT);
  EXPECT_EQ(recorder->requests.size(), 1u);
  EXPECT_EQ(config->frHexFindWhatHistory[0], "10");
  // The drop-down shows the history once reloaded.
  dialog->ShowType(4);
  EXPECT_EQ(dialog->findWhat->GetCount(), 50u);
  EXPECT_EQ(dialog->findWhat->GetString(0), "10");

  dialog->ShowType(5);
  dialog->replaceFindWhat->SetValue("7F 45 4C 46");
  dialog->replaceWith->SetValue("7F 45 4C 47");
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
}

TEST_F(HexDialogFixture, MainWindowOpensItForHexViews) {
  ASSERT_NE(Open(), nullptr);
  // Made on first use: asking whether it shows, or hiding it, makes none.
  EXPECT_EQ(frame->HexFindDialogIfMade(), nullptr);
  EXPECT_FALSE(frame->IsHexFindOnScreen());
  EXPECT_EQ(frame->GetHexFindReplaceDialog(), nullptr);
  frame->FindReplaceDialog(999, false);
  EXPECT_EQ(frame->HexFindDialogIfMade(), nullptr);
  auto* hex = dynamic_cast<dlgHexFindReplace*>(frame->GetHexFindDialog());
  ASSERT_NE(hex, nullptr);
  EXPECT_FALSE(hex->IsShown());
  EXPECT_EQ(frame->GetHexFindReplaceDialog(), hex);
  const std::string dir = qmtest::MakeTempDir("hexopen");
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "bytes.bin", std::string("\x7F" "ELF\x02\x01\x01\x00", 8));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
  view->ProcessEvent(hexEdit);
  qmtest::Settle(200);
  ASSERT_TRUE(view->IsHexMode());

  frame->FindReplaceDialog(0, true);
  qmtest::Settle(200);
  EXPECT_TRUE(hex->IsShown());
  EXPECT_TRUE(frame->IsHexFindOnScreen());
  // The find driver's host sees the main window's hex dialog; a host over another window none.
  qmFindHostWindow host(frame);
  EXPECT_TRUE(host.HexFindDialogShown());
  auto* plain = new wxFrame(nullptr, wxID_ANY, "plain");
  EXPECT_FALSE(qmFindHostWindow(plain).HexFindDialogShown());
  plain->Destroy();
  EXPECT_EQ(hex->GetCurrentType(), 4);
  EXPECT_EQ(hex->notebook->GetSelection(), 0);
  frame->FindReplaceDialog(2, true);
  EXPECT_EQ(hex->GetCurrentType(), 5);
  EXPECT_EQ(hex->notebook->GetSelection(), 1);

  // A view in text mode: find hides the hex dialog.
  view->ProcessEvent(hexEdit);
  qmtest::Settle(200);
  ASSERT_FALSE(view->IsHexMode());
  frame->FindReplaceDialog(0, true);
  qmtest::Settle(200);
  EXPECT_FALSE(hex->IsShown());
  EXPECT_FALSE(frame->IsHexFindOnScreen());
  EXPECT_FALSE(host.HexFindDialogShown());
  frame->FindReplaceDialog(999, false);
  dlgFindandReplace::DeleteInstance();
}

// ---- end to end: hex find and replace in a real binary ----

namespace {

std::pair<int64_t, int64_t> HexSelection(qmView* view) {
  int64_t s = 0, e = 0;
  static_cast<qmFindView*>(view)->GetSelectPos(s, e);
  return {std::min(s, e), std::max(s, e)};
}

// The first offset of `candidates` whose `length` bytes occur nowhere earlier in `bytes`.
int64_t HexFirstUniqueAt(const std::string& bytes, const std::vector<int64_t>& candidates, size_t length) {
  for (int64_t at : candidates) {
    if (at < 16 || size_t(at) + length > bytes.size()) continue;
    const std::string probe = bytes.substr(size_t(at), length);
    if (bytes.find(probe) == size_t(at)) return at;
  }
  return -1;
}

}  // namespace

TEST_F(HexDialogFixture, FindAndReplaceAllInACopyOfLsAgreeWithXxdAndPerl) {
  const std::string ls = "/bin/ls";
  if (!wxFileExists(ls) || !qmtest::HaveProgram("xxd") || !qmtest::HaveProgram("perl") || !qmtest::HaveProgram("cmp"))
    GTEST_SKIP() << "needs /bin/ls, xxd, perl and cmp";
  ASSERT_NE(Open(), nullptr);
  const std::string dir = qmtest::MakeTempDir("hexls");
  const std::string original = qmtest::ReadFile(ls);
  ASSERT_GT(original.size(), 4096u);
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "ls", original);
  ASSERT_NE(doc, nullptr);
  const std::string path = dir + "/ls";
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  // A binary may open in hex mode by itself; otherwise the user turns it on.
  if (!view->IsHexMode()) {
    wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
    view->ProcessEvent(hexEdit);
    qmtest::Settle(200);
  }
  ASSERT_TRUE(view->IsHexMode());
  view->SelectFound(0, 0);

  // Find opens the hex dialog; "Next" finds the ELF magic at 0.
  frame->FindReplaceDialog(0, true);
  qmtest::Settle(200);
  auto* hex = dynamic_cast<dlgHexFindReplace*>(frame->GetHexFindDialog());
  ASSERT_NE(hex, nullptr);
  ASSERT_TRUE(hex->IsShown());
  hex->findWhat->SetValue("7F 45 4C 46");
  FindListsPress(hex, dlgHexFindReplace::ID_FIND_NEXT);
  qmtest::Settle(100);
  EXPECT_EQ(HexSelection(view), (std::pair<int64_t, int64_t>{0, 4}));

  // Twelve bytes at a known offset, as xxd prints them, are found there.
  const size_t length = 12;
  const int64_t size = int64_t(original.size());
  const int64_t at = HexFirstUniqueAt(original, {4096, 8192, size / 2 + 1, size / 3 + 5, size - 100}, length);
  ASSERT_GE(at, 0) << "no unique byte string at the probed offsets";
  qmtest::RunResult dump =
      qmtest::Run({"xxd", "-p", "-s", std::to_string(at), "-l", std::to_string(length), path});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  wxString bytes = wxString::FromUTF8(dump.out);
  bytes.Trim();
  ASSERT_EQ(bytes.length(), length * 2) << bytes;
  hex->findWhat->SetValue(bytes);
  FindListsPress(hex, dlgHexFindReplace::ID_FIND_NEXT);
  qmtest::Settle(100);
  EXPECT_EQ(HexSelection(view), (std::pair<int64_t, int64_t>{at, at + int64_t(length)}));
  hex->Raise();  // a display without a window manager stacks the main window over it
  qmtest::Settle(200);
  qmtest::ScreenshotIfAsked();

  // Replace All of a four-byte string, saved, equals perl's byte replacement.
  size_t occurrences = 0;
  for (size_t p = original.find("GLIB"); p != std::string::npos; p = original.find("GLIB", p + 4)) ++occurrences;
  ASSERT_GE(occurrences, 2u);
  view->SelectFound(0, 0);
  frame->FindReplaceDialog(2, true);
  qmtest::Settle(100);
  ASSERT_EQ(hex->GetCurrentType(), 5);
  hex->replaceFindWhat->SetValue("47 4C 49 42");
  hex->replaceWith->SetValue("FF 00 80 42");
  FindListsPress(hex, dlgHexFindReplace::ID_REPLACE_ALL);
  qmtest::Settle(200);
  ASSERT_TRUE(doc->Save());
  const std::string expectedPath = dir + "/ls.expected";
  qmtest::RunResult perl =
      qmtest::Run({"perl", "-0777", "-pe", "s/\\x47\\x4C\\x49\\x42/\\xFF\\x00\\x80\\x42/g", ls});
  ASSERT_EQ(perl.exitCode, 0) << perl.err;
  ASSERT_EQ(perl.out.size(), original.size());
  ASSERT_NE(perl.out, original);
  qmtest::WriteFile(expectedPath, perl.out);
  const qmtest::RunResult same = qmtest::Run({"cmp", expectedPath, path});
  EXPECT_EQ(same.exitCode, 0) << same.out << same.err;
  // No byte outside the replaced strings changed: the saved size is the original's.
  EXPECT_EQ(qmtest::ReadFile(path).size(), original.size());
  frame->FindReplaceDialog(999, false);
}

// ---- end to end: a find that lists lines, against grep ----

namespace {

// "N:text" lines of `grep -n` for a fixed string.
std::vector<std::string> FindListsGrep(const std::string& word, const std::string& path) {
  std::vector<std::string> out;
  const std::string command = "grep -n -F -e '" + word + "' '" + path + "'";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  std::string line;
  char buffer[65536];
  while (fgets(buffer, sizeof buffer, pipe)) {
    line += buffer;
    if (!line.empty() && line.back() == '\n') {
      line.pop_back();
      out.push_back(line);
      line.clear();
    }
  }
  if (!line.empty()) out.push_back(line);
  pclose(pipe);
  return out;
}

}  // namespace

// Both finds run through the main window's own driver and host: no factory is set.
class FindListsEndToEnd : public FindListsFixture {
 protected:
  void SetFindOptions(const wxString& word) {
    qmConfig* config = qmConfig::Instance();
    config->frFindWhat = word;
    config->frFindListLines = true;
    config->frFindMatchCase = true;
    config->frFindWholeWords = false;
    config->frFindUseRegex = false;
    config->frFindHighlightAll = false;
    config->frFindColumnSearch = false;
    config->frFindWhere = 0;
    config->frFindListLinesShowLineNumbers = true;
  }
  // Waits for the list to come up; its rows as "N:text".
  std::vector<std::string> ListedRows() {
    dlgFLst* dialog = Lines();
    qmtest::RunLoopUntil([&] { return dialog->IsShown(); }, std::chrono::milliseconds(60000));
    wxTheApp->ProcessPendingEvents();
    std::vector<std::string> rows;
    qmLinesListCtrl* list = dialog->GetListCtrl();
    for (long row = 0; row < list->GetItemCount(); ++row)
      rows.push_back((list->OnGetItemText(row, 0) + ":" + list->OnGetItemText(row, 1)).ToStdString(wxConvUTF8));
    return rows;
  }
  // Runs a find of `word` with the lines listed in the current view, as the dialog's request.
  std::vector<std::string> ListLines(const wxString& word) {
    SetFindOptions(word);
    EvtData record(nullptr, nullptr);
    record.kind = FR_FIND;
    record.command = FR_CMD_FIND_NEXT;
    record.state = FR_STATE_DIALOG;
    kor::korCommandEvent event(qmEVT_FINDREPLACE, frame->GetId());
    event.SetEventObject(frame);
    event.SetClientData(&record);
    frame->GetEventHandler()->ProcessEvent(event);
    return ListedRows();
  }
  static void Tick(wxCheckBox* box, bool on) { FindListsPick(box, wxEVT_CHECKBOX, on); }
  static void Choose(wxChoice* choice, int item) { FindListsPick(choice, wxEVT_CHOICE, item); }
  void TearDown() override {
    dlgFindandReplace::DeleteInstance();
    qmtest::Settle(50);
    FindListsFixture::TearDown();
  }
};

TEST_F(FindListsEndToEnd, ListedLinesOfTheGplEqualGrep) {
  const std::string gpl = "/usr/share/common-licenses/GPL-3";
  if (!wxFileExists(gpl)) GTEST_SKIP() << gpl << " is not installed";
  ASSERT_NE(Open(), nullptr);
  dlgFindandReplace::DeleteInstance();
  qmDocument* doc = qmtest::OpenEditorFile(*manager, dir, "GPL-3", qmtest::ReadFile(gpl));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
  ASSERT_NE(view, nullptr);
  view->SelectFound(0, 0);
  const std::vector<std::string> expected = FindListsGrep("GNU", gpl);
  ASSERT_GT(expected.size(), 10u);

  // The user opens Find, types the word and ticks "Match case" and "List lines ...".
  SetFindOptions("");
  qmConfig::Instance()->frFindListLines = false;
  qmConfig::Instance()->frFindMatchCase = false;
  frame->FindReplaceDialog(0, false);
  qmtest::Settle(200);
  dlgFindandReplace* find = dlgFindandReplace::Existing();
  ASSERT_NE(find, nullptr);
  ASSERT_TRUE(find->IsShown());
  find->findWhat[0]->SetValue("GNU");
  Tick(find->findMatchCase, true);
  Tick(find->findListLines, true);

  // With "Find where" on the selected text the box is off, and nothing is listed.
  Choose(find->findWhere, 1);
  EXPECT_FALSE(find->ListLinesEnabled());
  view->SelectFound(0, 200);
  FindListsPress(find, dlgFindandReplace::ID_FIND_NEXT);
  qmtest::Settle(200);
  EXPECT_FALSE(Lines()->IsShown());

  // On the current document the lines are listed, and the find moves on to the first match.
  Choose(find->findWhere, 0);
  ASSERT_TRUE(find->ListLinesEnabled());
  view->SelectFound(0, 0);
  FindListsPress(find, dlgFindandReplace::ID_FIND_NEXT);
  EXPECT_EQ(ListedRows(), expected);
  int64_t s = 0, e = 0;
  static_cast<qmFindView*>(view)->GetSelectPos(s, e);
  const std::string text = qmtest::ReadFile(gpl);
  EXPECT_EQ(std::min(s, e), int64_t(text.find("GNU")));
  EXPECT_EQ(std::max(s, e), int64_t(text.find("GNU") + 3));
  qmtest::Settle(300);
  qmtest::ScreenshotIfAsked();
}

TEST_F(FindListsEndToEnd, GeneratedLogListedLikeGrep) {
  // QM_LINES_LIST_LOG_MB sets the log's size (500 for the large run); small by default.
  const char* size = std::getenv("QM_LINES_LIST_LOG_MB");
  const long long megabytes = size ? std::max(1LL, std::atoll(size)) : 4;
  const std::string path = dir + "/generated.log";
  {
    FILE* out = fopen(path.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    long long written = 0;
    char line[160];
    for (long long i = 0; written < megabytes * 1024 * 1024; ++i) {
      const int n = snprintf(line, sizeof line, "2026-12-18 02:%02lld:%02lld.%06lld worker-%lld %s request %lld done\n",
                             (i / 60) % 60, i % 60, i % 1000000, i % 8, i % 997 == 0 ? "FATAL" : "info", i);
      fwrite(line, 1, size_t(n), out);
      written += n;
    }
    fclose(out);
  }
  ASSERT_NE(Open(), nullptr);
  auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(300);
  const std::vector<std::string> expected = FindListsGrep("FATAL", path);
  const auto start = std::chrono::steady_clock::now();
  const std::vector<std::string> rows = ListLines("FATAL");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("lines list: %lld MB log, %zu lines listed in %.2f s\n", megabytes, rows.size(), seconds);
  EXPECT_EQ(rows.size(), expected.size());
  EXPECT_TRUE(rows == expected);
  manager->CloseDocuments(true);
  std::remove(path.c_str());
}
