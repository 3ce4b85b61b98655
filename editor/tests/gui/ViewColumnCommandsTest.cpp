// The column and caret commands of a real view on screen, sent as the menu sends them (the
// command id to the view): Column Mode switches the pane and is refused in hex mode with the
// hex-mode message; Cut, Delete, Insert/Fill and Insert Number answered by test prompts and the
// three justify commands change the file's text as their block says (the saved file compared
// byte for byte); nothing is asked or changed on a read-only document; Remove Last Caret and
// Remove All Carets drop carets. With QM_SCREENSHOT_DIR set, each case leaves a screenshot there.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "dlgColumn.h"
#include "dlgHex.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// Gives the view a plain top-level frame at a fixed place and size, so the screenshots of
// different runs can be compared.
class ColCmdFrameLink : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    return new wxFrame(nullptr, wxID_ANY, "column commands", wxPoint(20, 20), wxSize(640, 420));
  }
};

// Answers the column dialogs with fixed texts and counts the questions.
class ColCmdPrompts : public qmColumnPrompts {
 public:
  wxString count = "0";
  wxString fill;
  qmColumnNumberAnswer numbers;
  // The answer functions fill in their text before they return false, so a command that overlooked
  // the cancel would still have a usable value and would change the document.
  bool cancel = false;
  int asked = 0;
  std::vector<bool> cutAsked;  // per count question: Cut Columns (true) or Delete Columns
  bool AskCount(wxWindow*, bool cut, wxString& text) override {
    ++asked;
    cutAsked.push_back(cut);
    text = count;
    return !cancel;
  }
  bool AskFill(wxWindow*, wxString& text) override {
    ++asked;
    text = fill;
    return !cancel;
  }
  bool AskNumbers(wxWindow*, qmColumnNumberAnswer& answer) override {
    ++asked;
    answer = numbers;
    return !cancel;
  }
};

// Keeps the message of every message box and answers it with OK.
class ColCmdBoxes : public wxModalDialogHook {
 public:
  // The hook works from construction to destruction, so a test declares this object just before
  // the commands whose message boxes it wants to catch.
  ColCmdBoxes() { Register(); }
  ~ColCmdBoxes() override { Unregister(); }
  std::vector<wxString> texts;

 protected:
  // Any result but wxID_NONE makes wxWidgets skip the dialog and hand that result to the caller of
  // ShowModal, so no box waits for a click. A dialog that is not a message box is recorded by its
  // title.
  int Enter(wxDialog* dialog) override {
    auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
    texts.push_back(box ? box->GetMessage() : dialog->GetTitle());
    return wxID_OK;
  }
  void Exit(wxDialog*) override {}
};

class ViewColumnCommandsTest : public ::testing::Test {
 protected:
  docfake::Links links;
  ColCmdFrameLink frames;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  ColCmdPrompts prompts;
  std::string path;

  // The file types are process-wide settings, so they are saved before the test type replaces
  // them. The prompts must be in place before a command asks its first question.
  void SetUp() override {
    savedTypes = qmConfig::Instance()->fileTypes;
    qmtest::UseMonospaceColumnFileType();
    qmColumnPrompts::Set(&prompts);
  }
  // The view is closed while the test prompts and file types still stand. The prompts object is a
  // member of this fixture, so its pointer has to be withdrawn before the fixture goes away.
  void TearDown() override {
    if (view) qmtest::CloseViewInFrame(doc, view);
    qmColumnPrompts::Set(nullptr);
    qmConfig::Instance()->fileTypes = savedTypes;
  }
  // Overwrites doc, view and pane, so a test that opens a second text must close the first view
  // beforehand.
  void Open(const std::string& text) {
    path = qmtest::MakeTempDir("colcmd") + "/block.txt";
    qmtest::WriteFile(path, text);
    doc = new qmDocument;
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
  // True means that a handler took the command, not that anything changed: the commands refused in
  // hex mode or on a read-only document return true as well. The handler has finished when this
  // returns, so the result can be checked at once.
  bool Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    return view->ProcessEvent(event);
  }
  // The wait gives the window time to paint before the picture is taken. The name goes into a
  // shell command between single quotes, so it must not contain one.
  void Step(const std::string& name) {
    qmtest::Settle(150);
    if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
      qmtest::Shell(std::string("import -window root '") + dir + "/colcmd-" + name + ".png'");
  }
};

TEST_F(ViewColumnCommandsTest, ColumnModeSwitchesThePaneAndHexModeRefusesIt) {
  Open("abcdef\nab\nabcdefgh\n");
  // A reference, not a copy, so the checks below see the state after each command.
  const qmViewData& d = view->ViewData(0);
  EXPECT_TRUE(Command(ID_COLUMN_MODE));
  EXPECT_TRUE(d.columnMode);
  // The view's record and the control hold separate column mode flags, and the two have to agree.
  EXPECT_TRUE(pane->columnMode);
  EXPECT_TRUE(Command(ID_COLUMN_MODE));
  EXPECT_FALSE(d.columnMode);
  EXPECT_FALSE(pane->columnMode);

  view->EditHexOnPane(0, true);
  ColCmdBoxes boxes;
  EXPECT_TRUE(Command(ID_COLUMN_MODE));
  EXPECT_FALSE(d.columnMode);
  EXPECT_EQ(boxes.texts, std::vector<wxString>{"This operation not supported in HEX mode"});
  // The block commands ask nothing and change nothing in hex mode.
  for (int id : {ID_COLUMN_CUT, ID_COLUMN_DELETE, ID_COLUMN_INSERT, ID_COLUMN_NUMBER, ID_COLUMN_RIGHTJUSTIFY})
    EXPECT_TRUE(Command(id)) << id;
  // This counts the column questions alone. A message box raised by one of the commands in the
  // loop would be answered by the hook and is not counted here.
  EXPECT_EQ(prompts.asked, 0);
  view->EditHexOnPane(0, false);
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(ViewColumnCommandsTest, BlockCommandsChangeTheSavedFile) {
  struct Case {
    const char* name;
    const char* text;
    long long line1, line2, column1, column2;  // the block; line -1 places a caret only
    long long caretLine, caretColumn;
    int id;
    // The count as typed: "0" stands for the block's own width, and another number counts from the
    // block's left edge. "2" at column 1 turns "abcdef" into "adef", though the block is one
    // column wide.
    const char* count;
    const char* fill;
    qmColumnNumberAnswer numbers;
    const char* want;
  };
  const char* abc = "abcdef\nab\nabcdefgh\n";
  // Start 9, step 1, over three lines gives 9, 10 and 11. The widest number sets the width, so 9
  // becomes " 9".
  const qmColumnNumberAnswer dec9{"9", "1", false, true};
  // From ff the numbers are FF, 100 and 101, three digits wide, so the first is written "0FF", in
  // capitals although typed in small letters.
  const qmColumnNumberAnswer hexFF{"ff", "1", true, false};
  // Short lines are the edge to watch. Filling columns 1 to 4 with "XYZ" makes "ab" into "aXYZ",
  // since the one character inside the block is replaced. In the centre case "ab" has three spare
  // columns in a block of five: one goes to the left and two to the right, and the "x" behind the
  // block does not move.
  const Case cases[] = {
      {"cut the block", abc, 0, 2, 2, 5, 0, 0, ID_COLUMN_CUT, "0", "", {}, "abf\nab\nabfgh\n"},
      {"cut two columns from the block's left edge", abc, 0, 2, 1, 2, 0, 0, ID_COLUMN_CUT, "2", "", {},
       "adef\na\nadefgh\n"},
      {"delete the block", abc, 0, 2, 2, 5, 0, 0, ID_COLUMN_DELETE, "0", "", {}, "abf\nab\nabfgh\n"},
      {"delete, a count that is no number takes the block", abc, 0, 1, 0, 1, 0, 0, ID_COLUMN_DELETE, "x3", "", {},
       "bcdef\nb\nabcdefgh\n"},
      {"insert into a zero-width block", abc, 0, 2, 1, 1, 0, 0, ID_COLUMN_INSERT, "", "XY", {},
       "aXYbcdef\naXYb\naXYbcdefgh\n"},
      {"fill a block as wide as the text", abc, 0, 2, 1, 4, 0, 0, ID_COLUMN_INSERT, "", "XYZ", {},
       "aXYZef\naXYZ\naXYZefgh\n"},
      {"insert replaces a block of another width", abc, 0, 2, 1, 5, 0, 0, ID_COLUMN_INSERT, "", "XY", {},
       "aXYf\naXY\naXYfgh\n"},
      {"insert at a caret runs to the end of the file", "abcdef\nab\nabcdefgh", -1, -1, 0, 0, 1, 1, ID_COLUMN_INSERT,
       "", "XY", {}, "abcdef\naXYb\naXYbcdefgh"},
      {"an empty fill text changes nothing", abc, 0, 2, 1, 1, 0, 0, ID_COLUMN_INSERT, "", "", {}, abc},
      {"numbers from 9", abc, 0, 2, 0, 0, 0, 0, ID_COLUMN_NUMBER, "", "", dec9, " 9abcdef\n10ab\n11abcdefgh\n"},
      {"hexadecimal numbers from ff with leading zeros", abc, 0, 2, 0, 0, 0, 0, ID_COLUMN_NUMBER, "", "", hexFF,
       "0FFabcdef\n100ab\n101abcdefgh\n"},
      {"right justify", "ab    x\n ab   x\n", 0, 1, 0, 6, 0, 0, ID_COLUMN_RIGHTJUSTIFY, "", "", {},
       "    abx\n    abx\n"},
      {"centre justify", "ab   x\nab   x\n", 0, 1, 0, 5, 0, 0, ID_COLUMN_CENTERJUSTIFY, "", "", {},
       " ab  x\n ab  x\n"},
      {"left justify", "  ab  x\n   ab x\n", 0, 1, 0, 6, 0, 0, ID_COLUMN_LEFTJUSTIFY, "", "", {},
       "ab    x\nab    x\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.text);
    prompts.count = c.count;
    prompts.fill = c.fill;
    prompts.numbers = c.numbers;
    // Fetched anew in each pass, because the view of the pass before is closed.
    qmViewCol& col = view->ColumnMode();
    ASSERT_TRUE(Command(ID_COLUMN_MODE));
    ASSERT_TRUE(view->ViewData(0).columnMode);
    if (c.line1 >= 0) {
      col.SetColumnSelection(c.line1, c.line2, c.column1, c.column2, false, false);
    } else {
      const long long at = view->Core().GetOffsetOfLineOnPane(0, c.caretLine) + c.caretColumn;
      col.SetColumnSelectPos(at, at, false, false);
    }
    EXPECT_TRUE(Command(c.id));
    Step(std::to_string(++n));
    if (std::string(c.want) != c.text) ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), c.want);
    // Closed here because the next Open overwrites the pointers.
    qmtest::CloseViewInFrame(doc, view);
  }
}

// A block selected with Shift and the arrows in the control is the block the commands take.
TEST_F(ViewColumnCommandsTest, ABlockSelectedWithTheKeysIsTheOneCut) {
  Open("abcdef\nab\nabcdefgh\n");
  ASSERT_TRUE(Command(ID_COLUMN_MODE));
  view->Core().SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
  // Two plain moves put the caret at column 2, where the block will start.
  for (int key : {WXK_RIGHT, WXK_RIGHT}) ASSERT_TRUE(view->ChangePos(key, false, false));
  for (int key : {WXK_RIGHT, WXK_RIGHT, WXK_RIGHT, WXK_DOWN, WXK_DOWN}) ASSERT_TRUE(view->ChangePos(key, true, false));
  EXPECT_EQ(view->ViewData(0).columnStart, 2);
  EXPECT_EQ(view->ViewData(0).columnEnd, 5);
  prompts.count = "0";
  EXPECT_TRUE(Command(ID_COLUMN_CUT));
  ASSERT_TRUE(doc->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "abf\nab\nabfgh\n");
}

TEST_F(ViewColumnCommandsTest, AReadOnlyDocumentAsksNothingAndCutCancelledChangesNothing) {
  const char* text = "abcdef\nab\nabcdefgh\n";
  Open(text);
  ASSERT_TRUE(Command(ID_COLUMN_MODE));
  view->ColumnMode().SetColumnSelection(0, 2, 2, 5, false, false);
  prompts.cancel = true;
  EXPECT_TRUE(Command(ID_COLUMN_CUT));
  EXPECT_TRUE(Command(ID_COLUMN_DELETE));
  // Both commands asked before they were cancelled, and each used its own form of the question.
  EXPECT_EQ(prompts.cutAsked, (std::vector<bool>{true, false}));
  EXPECT_FALSE(doc->IsModified());
  // With cancelling off, a question asked by mistake would be answered and the change would go
  // ahead.
  prompts.cancel = false;
  doc->SetReadOnly(true, false);
  for (int id : {ID_COLUMN_CUT, ID_COLUMN_DELETE, ID_COLUMN_INSERT, ID_COLUMN_NUMBER, ID_COLUMN_LEFTJUSTIFY})
    EXPECT_TRUE(Command(id)) << id;
  // Still the two questions of the cancelled commands, so the read-only round added none.
  EXPECT_EQ(prompts.asked, 2);
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(qmtest::ReadFile(path), text);
}

TEST_F(ViewColumnCommandsTest, RemoveLastCaretAndRemoveAllCarets) {
  Open("one\ntwo\nthree\nfour\n");
  qmViewCore& core = view->Core();
  const qmViewData& d = view->ViewData(0);
  // Carets at the starts of lines 0, 1 and 2, the last placed (line 2) the main one.
  auto place = [&](long long line) {
    const long long at = core.GetOffsetOfLineOnPane(0, line);
    core.AddCaretOnPane(0, at, at, true);
  };
  // Starts from a single caret at the beginning of the file.
  core.SetSelectPosOnPane(0, 0, 0, true, false, false, true, true);
  place(1);
  place(2);
  ASSERT_EQ(d.numCarets, 3);
  // The main caret's position shows which caret is the main one, here the last placed.
  ASSERT_EQ(core.GetFileSelStartPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, 2));
  EXPECT_TRUE(Command(ID_REMOVE_LAST_CARET));
  EXPECT_EQ(d.numCarets, 2);
  EXPECT_EQ(static_cast<int>(pane->carets.size()), 2);
  // The removed caret was the main one, so another has to take over that role.
  EXPECT_NE(core.GetFileSelStartPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, 2));
  place(3);
  ASSERT_EQ(d.numCarets, 3);
  EXPECT_TRUE(Command(ID_REMOVE_ALL_CARETS));
  EXPECT_EQ(d.numCarets, 1);
  EXPECT_EQ(static_cast<int>(pane->carets.size()), 1);
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, 3));
  // With one caret both do nothing.
  EXPECT_TRUE(Command(ID_REMOVE_LAST_CARET));
  EXPECT_TRUE(Command(ID_REMOVE_ALL_CARETS));
  EXPECT_EQ(d.numCarets, 1);
  EXPECT_EQ(core.GetFileSelStartPosOnPane(0, 0), core.GetOffsetOfLineOnPane(0, 3));
}

}  // namespace

namespace {

// Each dialog of the column and hex commands shows its buttons below its fields, OK the default;
// the column dialogs start with the values the commands expect.
TEST(ColumnDialogs, ButtonsBelowTheFieldsAndTheFirstValues) {
  dlgColumnCut cut(nullptr, 10813, "Cut Columns");
  dlgColumnDelete del(nullptr, 10811, "Delete Columns");
  dlgColumnInsertFill fill(nullptr, 10809, "Insert/Fill Columns");
  dlgColumnInsertNumber number(nullptr, 10815, "Insert Number");
  dlgHexInsertDelete hexInsert(nullptr, 10590, "Hex Insert/Delete", wxDefaultPosition, wxSize(400, 300));
  dlgHexGoto hexGoto(nullptr, wxID_ANY, "HEX Goto");
  struct Case {
    wxDialog* dialog;
    wxWindow* lastField;
    // The hex insert dialog has its own id for OK, so the button is looked up by this id, and the
    // default button is checked only where the id is wxID_OK.
    int ok;
  };
  const Case cases[] = {{&cut, cut.count, wxID_OK},
                        {&del, del.count, wxID_OK},
                        {&fill, fill.insText, wxID_OK},
                        {&number, number.decHex, wxID_OK},
                        {&hexInsert, hexInsert.direction, dlgHexInsertDelete::kOK},
                        {&hexGoto, hexGoto.value, wxID_OK}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog->GetTitle().ToStdString());
    // Shown without a modal loop, so the test goes on and can measure the laid-out controls.
    c.dialog->Show();
    qmtest::Settle(100);
    auto* ok = dynamic_cast<wxButton*>(c.dialog->FindWindow(c.ok));
    auto* cancel = dynamic_cast<wxButton*>(c.dialog->FindWindow(wxID_CANCEL));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(cancel, nullptr);
    if (c.ok == wxID_OK) EXPECT_EQ(c.dialog->GetDefaultItem(), ok);
    const wxRect field = c.lastField->GetRect();
    // GetBottom is the last pixel row inside the field, so a button directly beneath it passes.
    EXPECT_GE(ok->GetPosition().y, field.GetBottom());
    EXPECT_GE(cancel->GetPosition().y, field.GetBottom());
    c.dialog->Hide();
  }
  EXPECT_EQ(cut.count->GetValue(), "0");
  EXPECT_EQ(del.count->GetValue(), "0");
  EXPECT_EQ(number.startingNum->GetValue(), "1");
  EXPECT_EQ(number.increment->GetValue(), "1");
  EXPECT_TRUE(number.leadingZeros->GetValue());
  EXPECT_EQ(number.decHex->GetSelection(), 0);
}

// The count and number texts as the dialogs read them.
TEST(ColumnDialogs, NumbersAsTyped) {
  struct Case {
    const char* text;
    int base;
    long long want;
  };
  // Leading blanks are skipped and reading stops at the first character that is no digit, so "7x"
  // gives 7 and "x3" gives 0, which is why Delete with "x3" takes the block. Twenty nines do not
  // fit a long long and give 0, not the largest value.
  const Case cases[] = {{"3", 10, 3},   {" 12", 10, 12}, {"7x", 10, 7},     {"x3", 10, 0},
                        {"-4", 10, -4}, {"ff", 16, 255}, {"99999999999999999999", 10, 0}, {"", 10, 0}};
  for (const Case& c : cases) EXPECT_EQ(qmColumnDialogNumber(c.text, c.base), c.want) << c.text;
}

}  // namespace
