// The view's Go To, bookmark, folding and changed-line commands sent by id through the view's
// command binding, as the menus, the toolbar and the keys send them, over a small C file in a
// frame: the caret lands where each command says, the bookmark list follows, the edit-bookmarks
// dialog shows, renames and deletes them, the folds of the document follow, deleting the
// bookmarked lines writes the file without them, folds and marks outlast a rebuild of the
// pane's lines, and the document map's menu changes its settings and the map. The pane's gutter
// and map pass their clicks, keys and menu commands on to the view.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/frame.h>
#include <wx/weakref.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "BuiltinWordFiles.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmStartupSettings.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlOverlay.h"
#include "qmView.h"
#include "qmViewNavigationDialogs.h"
#include "dlgGoTo.h"
#include "EditMenuBmk.h"
#include "qmWordFileStore.h"

namespace {

const char kMarkText[] =
    "int f() {\n"         // 0
    "  if (a) {\n"        // 1
    "    x = 1;\n"        // 2
    "  }\n"               // 3
    "  return x;\n"       // 4
    "}\n"                 // 5
    "int g() {\n"         // 6
    "  return 2;\n"       // 7
    "}\n"                 // 8
    "/* end */\n";        // 9

std::string MarkFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The Go To dialog confirmed with a text in line mode.
class GoToAnswer : public qmViewNavigationDialogs {
 public:
  wxString text;
  int asked = 0;
  bool GoTo(qmView&, qmGoToRequest& request) override {
    ++asked;
    request.text = text;
    request.mode = qmGoToLineColumn;
    return true;
  }
};

class ViewMarkCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::RoutingFrameLink frames;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void SetUp() override {
    qmtest::LoadBuiltinWordFiles("markwords");
    path = qmtest::MakeTempDir("viewmarks") + "/marks.c";
    qmtest::WriteFile(path, kMarkText);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane, [](qmDocument& d) {
      d.SetSyntaxFileType(qmLangSyntax::LangToFileType(wxT("C/C++")));
    }));
    pane->SetFocus();
    qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(3));
  }
  void TearDown() override {
    qmViewNavigationDialogs::Install(nullptr);
    qmtest::CloseViewInFrame(doc, view);
  }
  // Sends a menu command to the view; true when the view used it.
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  void Caret(long long line, long long column = 0) { view->GoToLineColOnPane(0, line, column, false, false, true); }
  long long Line() { return view->GetLineNumberOnPane(0); }
  const qmViewData& Data() { return view->ViewData(0); }
  long long LineStart(long long line) { return view->Core().GetOffsetOfLineOnPane(0, line); }
  std::vector<long long> BookmarkLines() {
    std::vector<long long> lines;
    for (const BOOKMARK& b : view->Bookmarks().List()) lines.push_back(b.line);
    return lines;
  }
};

TEST_F(ViewMarkCommands, BookmarkCommandsToggleStepAndClear) {
  Caret(2, 3);
  ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  Caret(6);
  ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  EXPECT_EQ(BookmarkLines(), (std::vector<long long>{2, 6}));
  Caret(0);
  // Each step from where the previous one left the caret; with select the selection runs from
  // where the caret stood.
  struct Step {
    int id;
    long long line;
    bool selects;
  };
  const Step steps[] = {
      {ID_GOTO_BOOKMARK, 2, false},        {ID_GOTO_BOOKMARK, 6, false},
      {ID_GOTO_BOOKMARK, 2, false},        {ID_GOTO_PREVBOOKMARK, 6, false},
      {ID_GOTO_PREVBOOKMARK, 2, false},    {ID_GOTO_BOOKMARK_SELECT, 6, true},
      // A selection counts from its start: back from the selection of lines 2 to 6 wraps.
      {ID_GOTO_PREVBOOKMARK, 6, false},    {ID_GOTO_PREVBOOKMARK_SELECT, 2, true},
  };
  for (const Step& s : steps) {
    const long long from = LineStart(Line());
    ASSERT_TRUE(Command(s.id)) << s.id;
    EXPECT_EQ(Line(), s.line) << s.id;
    EXPECT_EQ(Data().caretPos, LineStart(s.line)) << s.id << ": bookmarks without columns go to the line start";
    const long long a = std::min(Data().selStart, Data().selEnd), b = std::max(Data().selStart, Data().selEnd);
    if (s.selects) {
      EXPECT_EQ(a, std::min(from, LineStart(s.line))) << s.id;
      EXPECT_EQ(b, std::max(from, LineStart(s.line))) << s.id;
    } else {
      EXPECT_EQ(a, b) << s.id;
    }
    EXPECT_EQ(wxWindow::FindFocus(), pane) << s.id;
  }
  // The toggle on a bookmarked line takes it away; clearing takes every one.
  Caret(6, 2);
  ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  EXPECT_EQ(BookmarkLines(), (std::vector<long long>{2}));
  ASSERT_TRUE(Command(ID_RESET_BOOKMARK));
  EXPECT_TRUE(BookmarkLines().empty());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewMarkCommands, DeleteAllBookmarkedLinesWritesTheFileWithoutThem) {
  for (long long line : {1, 4, 9}) {
    Caret(line);
    ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  }
  // Refused on a read-only document and in hex mode: nothing changes, the bookmarks stay.
  doc->SetReadOnly(true, false);
  ASSERT_TRUE(Command(ID_DELETEALL_BOOKMARK));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(BookmarkLines(), (std::vector<long long>{1, 4, 9}));
  doc->SetReadOnly(false, false);
  ASSERT_TRUE(Command(ID_HEX_EDIT));
  ASSERT_TRUE(view->IsHexMode());
  ASSERT_TRUE(Command(ID_DELETEALL_BOOKMARK));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(BookmarkLines(), (std::vector<long long>{1, 4, 9}));
  ASSERT_TRUE(Command(ID_HEX_EDIT));
  ASSERT_FALSE(view->IsHexMode());
  ASSERT_TRUE(Command(ID_DELETEALL_BOOKMARK));
  EXPECT_TRUE(BookmarkLines().empty());
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(MarkFileText(path), "int f() {\n    x = 1;\n  }\n}\nint g() {\n  return 2;\n}\n");
}

TEST_F(ViewMarkCommands, GoToTakesTheDialogsLineAndColumn) {
  GoToAnswer answer;
  qmViewNavigationDialogs::Install(&answer);
  Caret(4, 2);
  // Each text from where the previous one left the caret (line and column 0-based here).
  struct Case {
    const char* text;
    long long line, column;
  };
  const Case cases[] = {
      {"8", 7, 2}, {"2,5", 1, 4}, {"+3", 4, 4}, {"-2,-1", 2, 3}, {"", 2, 3}, {"1 +2", 0, 5},
  };
  for (const Case& c : cases) {
    answer.text = c.text;
    ASSERT_TRUE(Command(ID_GOTO)) << c.text;
    EXPECT_EQ(Line(), c.line) << c.text;
    EXPECT_EQ(Data().caretPos - LineStart(c.line), c.column) << c.text;
  }
  EXPECT_EQ(answer.asked, 6);
}

// Answers the shown Go To dialog as a user does: the text into its field, then Enter (or Escape).
// Retries until the dialog runs modally.
void AnswerGoToDialog(const wxString& text, bool confirm, wxString& shown) {
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<dlgGoTo*>(w);
    if (!dialog || !dialog->IsModal()) continue;
    shown = dialog->m_valueText->GetValue();
    dialog->m_valueText->SetValue(text);
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = confirm ? WXK_RETURN : WXK_ESCAPE;
    key.SetEventObject(dialog->m_valueText);
    dialog->GetEventHandler()->ProcessEvent(key);
    return;
  }
  wxTheApp->CallAfter([text, confirm, &shown] { AnswerGoToDialog(text, confirm, shown); });
}

TEST_F(ViewMarkCommands, GoToOpensTheDialogAndLandsOnTheTypedLine) {
  qmViewNavigationDialogsShown dialogs;
  qmViewNavigationDialogs::Install(&dialogs);
  qmViewGoTo::gotoMode = 0;
  qmViewGoTo::gotoLineHist.clear();
  Caret(1, 1);
  // Each answer from where the previous one left the caret; the field shows the newest entry
  // of the line history, "1\1" at first; Escape leaves the caret and the history.
  struct Case {
    const char* text;
    bool confirm;
    const char* shown;
    long long line, column;
  };
  const Case cases[] = {
      {"8", true, "1\\1", 7, 1}, {"3:3", true, "8", 2, 2}, {"10", false, "3:3", 2, 2}, {"8", true, "3:3", 7, 2},
  };
  for (const Case& c : cases) {
    wxString shown;
    AnswerGoToDialog(c.text, c.confirm, shown);
    ASSERT_TRUE(Command(ID_GOTO)) << c.text;
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(Line(), c.line) << c.text;
    EXPECT_EQ(Data().caretPos - LineStart(c.line), c.column) << c.text;
  }
  wxArrayString history;
  history.Add("8");
  history.Add("3:3");
  EXPECT_EQ(qmViewGoTo::gotoLineHist, history);
  qmViewGoTo::gotoLineHist.clear();
}

TEST_F(ViewMarkCommands, CollapseAllAndExpandAllFoldTheDocument) {
  ASSERT_TRUE(Command(ID_COLLAPSE_ALL));
  EXPECT_FALSE(doc->hiddenLines.Empty());
  EXPECT_TRUE(doc->hiddenLines.LinesHidden(2, 2));
  EXPECT_TRUE(doc->hiddenLines.LinesHidden(7, 7));
  EXPECT_EQ(wxWindow::FindFocus(), pane);
  ASSERT_TRUE(Command(ID_EXPAND_ALL));
  EXPECT_TRUE(doc->hiddenLines.Empty());
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewMarkCommands, ChangedLineCommandsStepToTheEditedLines) {
  Caret(2);
  ASSERT_TRUE(Command(ID_DUPLICATE_LINE));
  Caret(8);
  ASSERT_TRUE(Command(ID_DUPLICATE_LINE));
  Caret(0, 3);
  // A duplicated line marks it and its copy: lines 3 and 4, 9 and 10. Each step from where the
  // previous one left the caret; past the last change the caret stays.
  struct Step {
    int id;
    long long line;
  };
  const Step steps[] = {
      {ID_NEXT_CHANGED_LINE, 3}, {ID_NEXT_CHANGED_LINE, 4},  {ID_NEXT_CHANGED_LINE, 9},
      {ID_NEXT_CHANGED_LINE, 10}, {ID_NEXT_CHANGED_LINE, 10}, {ID_PREV_CHANGED_LINE, 9},
      {ID_PREV_CHANGED_LINE, 4}, {ID_PREV_CHANGED_LINE, 3},  {ID_PREV_CHANGED_LINE, 3},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(Command(s.id)) << s.id;
    EXPECT_EQ(Line(), s.line) << s.id;
    EXPECT_EQ(Data().caretPos, LineStart(s.line)) << s.id;
  }
}

TEST_F(ViewMarkCommands, FoldsAndBookmarksOutlastARebuildOfThePanesLines) {
  Caret(6);
  ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  ASSERT_TRUE(Command(ID_COLLAPSE_ALL));
  ASSERT_TRUE(doc->hiddenLines.LinesHidden(2, 2));
  auto hidden = [&](long long fileLine) { return pane->IsHidden(pane->LineFromRealLineNumber(fileLine)); };
  auto marked = [&](long long fileLine) {
    return pane->lineData.lines[static_cast<size_t>(pane->LineFromRealLineNumber(fileLine))].bookmark;
  };
  // Word wrap on and off again: each time the control builds its lines anew.
  for (int round = 0; round < 3; ++round) {
    EXPECT_TRUE(hidden(2)) << round;
    EXPECT_TRUE(hidden(7)) << round;
    EXPECT_FALSE(hidden(6)) << round;
    EXPECT_TRUE(marked(6)) << round;
    EXPECT_FALSE(marked(5)) << round;
    ASSERT_TRUE(Command(ID_WORD_WRAP));
    qmtest::Settle(50);
  }
}

TEST_F(ViewMarkCommands, DocumentMapMenuCommandsChangeTheSettingsAndTheMap) {
  qmConfig* config = qmConfig::Instance();
  ASSERT_EQ(config->documentMapFontSize, 3);
  // The sizes step 3, 6, 9 and stay at the ends.
  struct Zoom {
    int id, size;
  };
  const Zoom zooms[] = {{qmDocMapZoomIn, 6},  {qmDocMapZoomIn, 9},  {qmDocMapZoomIn, 9},
                        {qmDocMapZoomOut, 6}, {qmDocMapZoomOut, 3}, {qmDocMapZoomOut, 3}};
  for (const Zoom& z : zooms) {
    ASSERT_TRUE(Command(z.id)) << z.id;
    EXPECT_EQ(config->documentMapFontSize, z.size) << z.id;
    EXPECT_EQ(pane->docMap.docMapFontSize, z.size) << z.id;
  }
  // Each show choice inverts its setting and the map's flag, and back.
  struct Flip {
    int id;
    bool* setting;
    std::function<bool()> shown;
  };
  const Flip flips[] = {
      {qmDocMapShowActiveLine, &config->documentMapShowActiveLine, [&] { return pane->docMap.showActiveLine; }},
      {qmDocMapShowBookmarks, &config->documentMapShowBookmarks, [&] { return pane->docMap.showBookmarks; }},
      {qmDocMapShowFolding, &config->documentMapShowCodeFolding, [&] { return pane->docMap.showFolding; }},
      {qmDocMapRepositionCaret, &config->documentMapRepositionCaretOnClick, nullptr},  // read at a click
  };
  for (const Flip& f : flips) {
    for (int round = 0; round < 2; ++round) {
      const bool before = *f.setting;
      ASSERT_TRUE(Command(f.id)) << f.id;
      EXPECT_EQ(*f.setting, !before) << f.id;
      if (f.shown) EXPECT_EQ(f.shown(), !before) << f.id;
    }
  }
  view->ShowDocMap(true);
  ASSERT_TRUE(view->IsDocMapShown());
  ASSERT_TRUE(Command(qmDocMapClose));
  EXPECT_FALSE(view->IsDocMapShown());
}

// What the gutter and the map get goes to the view that owns the pane: a gutter click selects
// its line with the view's carets (Ctrl+click keeps the present caret as an extra one), a right
// click selects its line as a left click there does, a key typed while the gutter has the focus types into the
// document, the map's menu reaches the view's commands.
TEST_F(ViewMarkCommands, GutterAndMapReachTheView) {
  qmTextCtrlOverlay* gutter = pane->GutterOverlay(false);
  ASSERT_NE(gutter, nullptr);
  ASSERT_TRUE(gutter->IsShown());
  const int h = static_cast<int>(pane->editor.lineHeight);
  const int top = static_cast<int>(pane->editor.textAreaTop);
  ASSERT_GT(h, 0);
  // The press goes to the gutter; the release to the control, which holds the mouse by then.
  auto send = [&](wxWindow* to, wxEventType type, int row, int modifiers) {
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(3, row * h + h / 2 + (to == pane ? top : 0)));
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetEventObject(to);
    to->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(30);
  };
  struct Click {
    int row, modifiers, carets;
  };
  const Click clicks[] = {{2, 0, 1}, {4, wxMOD_CONTROL, 2}, {5, 0, 1}};
  for (const Click& c : clicks) {
    send(gutter, wxEVT_LEFT_DOWN, c.row, c.modifiers);
    send(pane, wxEVT_LEFT_UP, c.row, c.modifiers);
    EXPECT_EQ(std::min(Data().selStart, Data().selEnd), LineStart(c.row)) << c.row;
    EXPECT_EQ(std::max(Data().selStart, Data().selEnd), LineStart(c.row + 1)) << c.row;
    EXPECT_EQ(Data().numCarets, c.carets) << c.row;
  }
  // Without a selection a right press in the gutter selects its line as a left press does.
  Caret(0);
  send(gutter, wxEVT_RIGHT_DOWN, 6, 0);
  EXPECT_EQ(std::min(Data().selStart, Data().selEnd), LineStart(6));
  EXPECT_EQ(std::max(Data().selStart, Data().selEnd), LineStart(7));
  // Line 6 is selected from the right click: a character typed at the gutter replaces it.
  wxKeyEvent key(wxEVT_CHAR);
  key.m_uniChar = key.m_keyCode = 'Z';
  key.SetEventObject(gutter);
  gutter->GetEventHandler()->ProcessEvent(key);
  ASSERT_TRUE(doc->IsModified());
  ASSERT_TRUE(doc->Save());
  std::string expected = kMarkText;
  expected.replace(expected.find("int g() {\n"), 10, "Z");
  EXPECT_EQ(MarkFileText(path), expected);
  // The map's menu, as the pane's popup sends it.
  const bool before = qmConfig::Instance()->documentMapShowActiveLine;
  wxCommandEvent command(wxEVT_MENU, qmDocMapShowActiveLine);
  command.SetEventObject(pane);
  pane->GetEventHandler()->ProcessEvent(command);
  EXPECT_EQ(qmConfig::Instance()->documentMapShowActiveLine, !before);
  EXPECT_EQ(pane->docMap.showActiveLine, !before);
}


// What the edit-bookmarks dialog showed when it opened, and its state after the answer's steps.
struct EditBookmarksShown {
  bool opened = false;
  std::vector<std::string> rows;
  std::string field;
  bool editable = false;
  long selectedAfter = -2;
  std::string fieldAfter;
  wxString focus;  // the class of the window that had the focus when the dialog opened
};

// Answers the shown edit-bookmarks dialog: records its rows, runs the steps on it as a user's
// clicks and typing, then presses OK or Cancel. Retries until the dialog runs modally, or until
// the command has returned without one (StopAnswering).
bool editBookmarksAnswering = false;
void StopAnswering() { editBookmarksAnswering = false; }
void AnswerEditBookmarksLater(std::function<void(EditMenuBmk&)> steps, bool confirm, EditBookmarksShown& shown);
void AnswerEditBookmarks(std::function<void(EditMenuBmk&)> steps, bool confirm, EditBookmarksShown& shown) {
  editBookmarksAnswering = true;
  AnswerEditBookmarksLater(steps, confirm, shown);
}
void AnswerEditBookmarksLater(std::function<void(EditMenuBmk&)> steps, bool confirm, EditBookmarksShown& shown) {
  if (!editBookmarksAnswering) return;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<EditMenuBmk*>(w);
    if (!dialog || !dialog->IsModal()) continue;
    shown.opened = true;
    wxWindow* focus = wxWindow::FindFocus();
    shown.focus = focus == dialog->bookmarkList ? wxString("list")
                  : focus                        ? wxString(focus->GetClassInfo()->GetClassName())
                                                 : wxString("none");
    for (long i = 0; i < dialog->bookmarkList->GetItemCount(); ++i)
      shown.rows.push_back(dialog->bookmarkList->GetItemText(i).ToStdString());
    shown.field = dialog->nameField->GetValue().ToStdString();
    shown.editable = dialog->nameField->IsEnabled() && dialog->deleteButton->IsEnabled() &&
                     dialog->deleteAllButton->IsEnabled();
    if (steps) steps(*dialog);
    shown.selectedAfter = dialog->bookmarkList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    shown.fieldAfter = dialog->nameField->GetValue().ToStdString();
    wxWindow* button = dialog->FindWindow(confirm ? EditMenuBmk::kOK : EditMenuBmk::kCancel);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    editBookmarksAnswering = false;
    button->GetEventHandler()->ProcessEvent(click);
    return;
  }
  wxTheApp->CallAfter([steps, confirm, &shown] { AnswerEditBookmarksLater(steps, confirm, shown); });
}

void ClickButton(EditMenuBmk& dialog, int id) {
  wxWindow* button = dialog.FindWindow(id);
  wxCommandEvent click(wxEVT_BUTTON, id);
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// A row chosen as a click on it does: the list's selection event.
void ClickRow(EditMenuBmk& dialog, long row) {
  dialog.bookmarkList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  wxListEvent select(wxEVT_LIST_ITEM_SELECTED, EditMenuBmk::kListId);
  select.m_itemIndex = row;
  select.SetEventObject(dialog.bookmarkList);
  dialog.bookmarkList->GetEventHandler()->ProcessEvent(select);
}

void TypeName(EditMenuBmk& dialog, const char* name) { dialog.nameField->SetValue(name); }

TEST_F(ViewMarkCommands, EditBookmarksDialogShowsRenamesAndDeletesThePanesBookmarks) {
  qmViewNavigationDialogsShown dialogs;
  qmViewNavigationDialogs::Install(&dialogs);
  using Marks = std::vector<std::pair<long long, std::string>>;  // line, name
  const std::vector<std::string> openRows = {"top, Ln      2", "Ln      5", "end, Ln     10"};
  struct Case {
    const char* what;
    std::function<void(EditMenuBmk&)> steps;
    bool confirm;
    long selectedAfter;  // the row selected before the answer
    std::string fieldAfter;
    Marks after;
  };
  const Case cases[] = {
      {"OK alone", nullptr, true, 0, "top", {{1, "top"}, {4, ""}, {9, "end"}}},
      {"rename the first", [](EditMenuBmk& d) { TypeName(d, "start"); }, true, 0, "start",
       {{1, "start"}, {4, ""}, {9, "end"}}},
      {"a name typed for a row left for another is dropped",
       [](EditMenuBmk& d) { TypeName(d, "lost"); ClickRow(d, 1); TypeName(d, "mid"); }, true, 1, "mid",
       {{1, "top"}, {4, "mid"}, {9, "end"}}},
      {"selecting a row shows its name, empty for none",
       [](EditMenuBmk& d) { ClickRow(d, 2); ClickRow(d, 1); }, true, 1, "", {{1, "top"}, {4, ""}, {9, "end"}}},
      {"deleting a middle row selects the one moving up",
       [](EditMenuBmk& d) { ClickRow(d, 1); ClickButton(d, EditMenuBmk::kDeleteId); }, true, 1, "end",
       {{1, "top"}, {9, "end"}}},
      {"deleting the last row selects the one above",
       [](EditMenuBmk& d) { ClickRow(d, 2); ClickButton(d, EditMenuBmk::kDeleteId); }, true, 1, "",
       {{1, "top"}, {4, ""}}},
      {"delete all", [](EditMenuBmk& d) { ClickButton(d, EditMenuBmk::kDeleteAllId); }, true, -1, "", {}},
      {"cancel keeps every bookmark",
       [](EditMenuBmk& d) { TypeName(d, "x"); ClickButton(d, EditMenuBmk::kDeleteAllId); }, false, -1, "",
       {{1, "top"}, {4, ""}, {9, "end"}}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Command(ID_RESET_BOOKMARK));
    for (long long line : {1, 4, 9}) {
      Caret(line, 2);
      ASSERT_TRUE(Command(ID_SET_BOOKMARK));
    }
    view->Bookmarks().EditNameBMK("top", 1, view->Bookmarks().List()[0].column);
    view->Bookmarks().EditNameBMK("end", 9, view->Bookmarks().List()[2].column);
    EditBookmarksShown shown;
    AnswerEditBookmarks(c.steps, c.confirm, shown);
    const bool used = Command(ID_EDIT_BOOKMARK);
    StopAnswering();
    ASSERT_TRUE(used) << c.what;
    ASSERT_TRUE(shown.opened) << c.what;
    EXPECT_EQ(shown.rows, openRows) << c.what;
    EXPECT_EQ(shown.field, "top") << c.what;
    EXPECT_TRUE(shown.editable) << c.what;
    // The keys reach the list at once: the arrows choose a row.
    EXPECT_EQ(shown.focus, "list") << c.what;
    EXPECT_EQ(shown.selectedAfter, c.selectedAfter) << c.what;
    EXPECT_EQ(shown.fieldAfter, c.fieldAfter) << c.what;
    Marks after;
    for (const BOOKMARK& b : view->Bookmarks().List()) after.emplace_back(b.line, b.name.ToStdString());
    EXPECT_EQ(after, c.after) << c.what;
    // The gutter's marks follow the list.
    for (long long line : {1, 4, 9}) {
      bool listed = false;
      for (const auto& m : c.after) listed = listed || m.first == line;
      EXPECT_EQ(pane->lineData.lines[static_cast<size_t>(pane->LineFromRealLineNumber(line))].bookmark, listed) << c.what << " line " << line;
    }
  }
  // A pane without bookmarks: nothing to edit, and OK leaves it without any.
  ASSERT_TRUE(Command(ID_RESET_BOOKMARK));
  EditBookmarksShown shown;
  AnswerEditBookmarks(nullptr, true, shown);
  const bool used = Command(ID_EDIT_BOOKMARK);
  StopAnswering();
  ASSERT_TRUE(used);
  ASSERT_TRUE(shown.opened);
  EXPECT_TRUE(shown.rows.empty());
  EXPECT_FALSE(shown.editable);
  EXPECT_TRUE(view->Bookmarks().List().empty());
}

// The bookmark name dialog answered with a name; records what it was opened with.
class NameAnswer : public qmViewNavigationDialogs {
 public:
  wxString answer;
  std::vector<std::pair<std::string, bool>> asked;  // the name shown, editing
  bool EditBookmarkName(qmView&, wxString& name, bool editing) override {
    asked.emplace_back(name.ToStdString(), editing);
    name = answer;
    return true;
  }
};

// A right press on a bookmark's mark in the gutter renames that bookmark through the name
// dialog ("|" becomes ":") and leaves the caret; on a row without a mark it selects the row's
// line, as a left press there does.
TEST_F(ViewMarkCommands, RightPressOnAGutterMarkRenamesThatBookmark) {
  NameAnswer answer;
  qmViewNavigationDialogs::Install(&answer);
  for (long long line : {2, 5}) {
    Caret(line);
    ASSERT_TRUE(Command(ID_SET_BOOKMARK));
  }
  view->Bookmarks().EditNameBMK("old", 5, view->Bookmarks().List()[1].column);
  qmTextCtrlOverlay* gutter = pane->GutterOverlay(false);
  ASSERT_NE(gutter, nullptr);
  const int h = static_cast<int>(pane->editor.lineHeight);
  ASSERT_GT(h, 0);
  auto press = [&](int row) {
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.SetPosition(wxPoint(3, row * h + h / 2));
    event.SetEventObject(gutter);
    gutter->GetEventHandler()->ProcessEvent(event);
    qmtest::Settle(30);
  };
  struct Case {
    int row;
    const char* typed;
    std::vector<std::pair<std::string, bool>> asked;
    std::vector<std::string> names;  // of the bookmarks on lines 2 and 5 after
    long long selectionFrom;  // the line where the selection (or the caret) starts after
  };
  const Case cases[] = {
      {5, "a|b", {{"old", true}}, {"", "a:b"}, 0},
      {2, "first", {{"", true}}, {"first", "a:b"}, 0},
      {7, "never", {}, {"first", "a:b"}, 7},
  };
  for (const Case& c : cases) {
    Caret(0);
    answer.asked.clear();
    answer.answer = c.typed;
    press(c.row);
    EXPECT_EQ(answer.asked, c.asked) << c.row;
    std::vector<std::string> names;
    for (const BOOKMARK& b : view->Bookmarks().List()) names.push_back(b.name.ToStdString());
    EXPECT_EQ(names, c.names) << c.row;
    EXPECT_EQ(BookmarkLines(), (std::vector<long long>{2, 5})) << c.row;
    EXPECT_EQ(std::min(Data().selStart, Data().selEnd), LineStart(c.selectionFrom)) << c.row;
  }
}

}  // namespace
