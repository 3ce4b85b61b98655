// The view's own key, pointer and command handlers over a real file in a frame: select all,
// copy and copy-append reach the system clipboard, writing commands leave a read-only document
// alone, commands meant for another focused field pass on, the caret commands move through the
// file, typed characters and editing keys go through the view into the file, and a whole-file
// selection dropped by a caret command is not what typing replaces. The Select Range dialog's
// number reading is checked on its own.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/textctrl.h>

#include <climits>
#include <fstream>
#include <sstream>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "SetSelection.h"
#include "XclipHelpers.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {


std::string InputFileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char kInputText[] = "alpha beta\ngamma delta\nepsilon\n";

class ViewInput : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(600, 400)};
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void SetUp() override {
    path = qmtest::MakeTempDir("viewinput") + "/text.txt";
    qmtest::WriteFile(path, kInputText);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane));
    pane->SetFocus();
    qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == pane; }, std::chrono::seconds(3));
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  // Sends a menu command to the view; true when the view used it.
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  // Types a character with the given modifiers; true when the view kept the event.
  bool Type(wchar_t ch, int modifiers = 0) {
    wxKeyEvent event(wxEVT_CHAR);
    event.m_uniChar = ch;
    event.m_keyCode = ch;
    event.SetAltDown(modifiers & wxMOD_ALT);
    event.SetControlDown(modifiers & wxMOD_CONTROL);
    event.SetShiftDown(modifiers & wxMOD_SHIFT);
    event.SetEventObject(pane);
    return view->OnCharPane(event);
  }
  void Key(int code, bool shift = false) {
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = code;
    event.m_shiftDown = shift;
    event.SetEventObject(pane);
    view->OnKeyDownPane(event);
  }
  const qmViewData& Data() { return view->ViewData(0); }
  std::string Clipboard() { return Xclip({"-selection", "clipboard", "-o"}).out; }
};

TEST_F(ViewInput, SelectAllAndCopyGiveTheWholeFileBothIdsAlike) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "needs xclip";
  ASSERT_EQ(wxWindow::FindFocus(), pane);
  const long long size = static_cast<long long>(sizeof(kInputText) - 1);
  for (int id : {static_cast<int>(ID_SELECT_ALL), static_cast<int>(wxID_SELECTALL)}) {
    ASSERT_TRUE(Command(ID_TOP_OF_FILE));
    ASSERT_TRUE(Command(id)) << id;
    EXPECT_EQ(std::min(Data().selStart, Data().selEnd), 0) << id;
    EXPECT_EQ(std::max(Data().selStart, Data().selEnd), size) << id;
  }
  ASSERT_TRUE(Command(wxID_COPY));
  EXPECT_EQ(Clipboard(), kInputText);
  // Copy Append twice: both selections, one after the other.
  ASSERT_TRUE(Command(ID_TOP_OF_FILE));
  ASSERT_TRUE(Command(ID_SELECT_WORD));
  ASSERT_TRUE(Command(wxID_COPY));
  ASSERT_TRUE(Command(ID_EDIT_COPYAPPEND));
  EXPECT_EQ(Clipboard(), "alphaalpha");
}

TEST_F(ViewInput, WritingCommandsLeaveAReadOnlyDocumentAlone) {
  doc->SetReadOnly(true, false);
  ASSERT_TRUE(Command(ID_SELECT_ALL));
  for (int id : {static_cast<int>(wxID_CUT), static_cast<int>(wxID_PASTE), static_cast<int>(ID_EDIT_CUTAPPEND),
                 static_cast<int>(ID_DELETE_LINE), static_cast<int>(ID_DUPLICATE_LINE),
                 static_cast<int>(ID_MOVE_LINE_DOWN), static_cast<int>(ID_INSERTLINE)}) {
    EXPECT_TRUE(Command(id)) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
  }
  EXPECT_EQ(wxWindow::FindFocus(), pane) << "the focus comes back to the pane";
  doc->SetReadOnly(false, false);
  ASSERT_TRUE(Command(ID_TOP_OF_FILE));
  ASSERT_TRUE(Command(ID_DELETE_LINE));
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(InputFileText(path), "gamma delta\nepsilon\n");
}

TEST_F(ViewInput, ClipboardCommandsPassOnWhenAnotherFieldHasTheFocus) {
  auto* other = new wxFrame(nullptr, wxID_ANY, "other", wxPoint(700, 30), wxSize(200, 80));
  auto* field = new wxTextCtrl(other, wxID_ANY, "field");
  qmtest::ShowOnScreen(other);
  field->SetFocus();
  qmtest::RunLoopUntil([&] { return wxWindow::FindFocus() == field; }, std::chrono::seconds(3));
  if (wxWindow::FindFocus() != field) {
    other->Destroy();
    GTEST_SKIP() << "the window manager kept the focus";
  }
  for (int id : {static_cast<int>(wxID_COPY), static_cast<int>(wxID_CUT), static_cast<int>(wxID_PASTE),
                 static_cast<int>(ID_SELECT_ALL), static_cast<int>(ID_EDIT_UNDO)})
    EXPECT_FALSE(Command(id)) << id;
  EXPECT_FALSE(doc->IsModified());
  other->Destroy();
}

TEST_F(ViewInput, CaretCommandsAndKeysMoveThroughTheFile) {
  const long long size = static_cast<long long>(sizeof(kInputText) - 1);
  ASSERT_TRUE(Command(ID_END_OF_FILE));
  EXPECT_EQ(Data().caretPos, size);
  ASSERT_TRUE(Command(ID_TOP_OF_FILE));
  EXPECT_EQ(Data().caretPos, 0);
  Key(WXK_DOWN);
  EXPECT_EQ(Data().caretPos, 11) << "the start of the second line";
  ASSERT_TRUE(Command(ID_END_OF_LINE));
  EXPECT_EQ(Data().caretPos, 22);
  Key(WXK_UP, true);
  EXPECT_EQ(std::min(Data().selStart, Data().selEnd), 10);
  EXPECT_EQ(std::max(Data().selStart, Data().selEnd), 22);
}

TEST_F(ViewInput, TypedTextAfterDroppingAWholeFileSelectionGoesToTheTop) {
  // Select all, then the caret command to the top: typing inserts there and replaces nothing.
  ASSERT_TRUE(Command(ID_SELECT_ALL));
  ASSERT_TRUE(Command(ID_TOP_OF_FILE));
  for (wchar_t ch : std::wstring(L"Hi "))
    Type(ch);
  Key(WXK_END);  // a key-table command: passed on, nothing changes
  ASSERT_TRUE(Command(ID_END_OF_FILE));
  Key(WXK_BACK);
  Key(WXK_RETURN);
  Type(L'z');
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(InputFileText(path), std::string("Hi ") + "alpha beta\ngamma delta\nepsilon\nz");
  // One undo step per typed run is the pipeline's business; Undo here only has to reach it.
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_TRUE(doc->IsModified());
}

TEST(SetSelectionDialog, FieldsReadAsLeadingDecimalNumbers) {
  const struct {
    const char* text;
    long long value;
  } cases[] = {
      {"12", 12}, {"  7", 7}, {"-3x", -3}, {"+9", 9}, {"abc", 0}, {"", 0}, {"4 5", 4},
      {"99999999999999999999", LLONG_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(qmSetSelectionNumber(c.text), c.value) << c.text;
}

}  // namespace

// Alt with a letter is the menus' mnemonic key here, not a character: the view types nothing and
// passes the key on (so that Alt+E opens the Edit menu). A character composed with AltGr comes
// without Alt and is typed; Control still types nothing and keeps the key. A key without a
// character (F10) types nothing and is passed on too; a control character is kept.
TEST_F(ViewInput, AltWithALetterIsPassedOnAndTypesNothing) {
  ASSERT_TRUE(Command(ID_TOP_OF_FILE));
  const struct {
    wchar_t ch;
    int modifiers;
    bool kept;
  } cases[] = {
      {L'f', wxMOD_ALT, false}, {L'E', wxMOD_ALT | wxMOD_SHIFT, false}, {L'x', wxMOD_CONTROL, true},
      {L'x', wxMOD_CONTROL | wxMOD_ALT, true}, {L'\x20ac', 0, true}, {L'q', wxMOD_SHIFT, true},
      {L'\0', 0, false}, {L'\x1b', 0, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Type(c.ch, c.modifiers), c.kept) << int(c.ch) << " " << c.modifiers;
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(InputFileText(path), std::string("\xE2\x82\xAC") + "qalpha beta\ngamma delta\nepsilon\n");
}

namespace {

// The window's scroll commands, the caret line put at the top, centre or bottom, and the
// toggles of completion, incremental search and highlight all, over 2,000 lines of 10 bytes.
TEST_F(ViewInput, ScrollLineAndSearchToggleCommandsOfTheMenus) {
  qmtest::CloseViewInFrame(doc, view);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += wxString::Format("line %04d\n", i).ToStdString();
  path = qmtest::MakeTempDir("viewscroll") + "/lines.txt";
  qmtest::WriteFile(path, text);
  ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane));
  const auto top = [&] {
    qmtest::Settle(20);
    return pane->GetFirstVisibleLinePos() / 10;  // the first line shown
  };
  ASSERT_EQ(top(), 0);
  ASSERT_TRUE(Command(ID_SCROLL_DOWN_LINE));
  EXPECT_EQ(top(), 1);
  ASSERT_TRUE(Command(ID_SCROLL_UP_LINE));
  EXPECT_EQ(top(), 0);
  ASSERT_TRUE(Command(ID_SCROLL_DOWN_PAGE));
  const long long page = top();
  EXPECT_GT(page, 5);
  ASSERT_TRUE(Command(ID_SCROLL_UP_PAGE));
  EXPECT_EQ(top(), 0);
  ASSERT_TRUE(Command(ID_SCROLL_END_OF_FILE));
  EXPECT_GT(top(), 1900);
  ASSERT_TRUE(Command(ID_SCROLL_TOP_OF_FILE));
  EXPECT_EQ(top(), 0);

  view->Core().SetSelectPosOnPane(0, 5003, 5003, true, false, false, true, true);  // in line 500
  ASSERT_TRUE(Command(ID_LINE_TO_TOP));
  EXPECT_EQ(top(), 500);
  ASSERT_TRUE(Command(ID_LINE_TO_BOTTOM));
  const long long bottom = top();
  EXPECT_LT(bottom, 500);
  EXPECT_GE(bottom, 500 - page - 2) << "line 500 is the last whole line shown";
  ASSERT_TRUE(Command(ID_LINE_TO_CENTER));
  EXPECT_GT(top(), bottom);
  EXPECT_LT(top(), 500);
  EXPECT_EQ(Data().caretPos, 5003) << "the caret stays where it was";

  ASSERT_TRUE(Command(ID_HIGHLIGHT_ALL));
  EXPECT_TRUE(view->GetHighlightAllActive());
  ASSERT_TRUE(Command(ID_HIGHLIGHT_ALL));
  EXPECT_FALSE(view->GetHighlightAllActive());
  ASSERT_TRUE(Command(ID_INCREMENTAL_SEARCH));
  EXPECT_TRUE(view->GetIncrementalSearch());
  ASSERT_TRUE(Command(ID_INCREMENTAL_SEARCH));
  EXPECT_FALSE(view->GetIncrementalSearch());
  EXPECT_EQ(qmtest::ReadFile(path), text) << "none of them changes the file";
}

}  // namespace
