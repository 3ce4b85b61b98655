// The view's indent commands sent by id through the view's own binding, as the menu sends them,
// over a real file in a frame: Add Indents and Remove Indents ask for their count (preset with
// the first tab width), change only the starts of the selected lines in LF, CR LF, lone-CR and
// UTF-16LE files, leave the selection over the same lines, and undo gives the file back byte for
// byte; Cancel, a read-only document and hex mode change nothing. The dialogs themselves: their
// fields, names and limits, the box unchecked, the field's text read back.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "dlgIndents.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The answers the dialogs would give, and the presets they were shown with.
class AnsweringIndentPrompts : public qmIndentPrompts {
 public:
  bool ok = true;
  wxString typed;
  bool all = false;
  std::vector<wxString> presets;
  int asked = 0;
  bool AskAddIndents(wxWindow*, wxString& count) override {
    ++asked;
    presets.push_back(count);
    if (ok) count = typed;
    return ok;
  }
  bool AskRemoveIndents(wxWindow*, wxString& count, bool& removeAll) override {
    ++asked;
    presets.push_back(count);
    if (ok) count = typed, removeAll = all;
    return ok;
  }
};

// A static text's words without the breaks its wrapping put in.
wxString Unwrapped(wxStaticText* text) {
  wxString label = text->GetLabel();
  label.Replace("\n", " ");
  return label;
}

class ViewIndentCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(600, 400)};
  AnsweringIndentPrompts prompts;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void SetUp() override { qmIndentPrompts::Set(&prompts); }
  void TearDown() override {
    qmtest::CloseViewInFrame(doc, view);
    qmIndentPrompts::Set(nullptr);
  }
  void Open(const std::string& bytes, qmFileEncoding encoding = qmENCODING_UTF8) {
    qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("viewindentcmds") + "/text.txt";
    qmtest::WriteFile(path, bytes);
    qmView::SetFrameLink(&frames);
    doc = new qmDocument;
    doc->openEncoding = encoding;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    view = new qmView;
    view->SetDocument(doc);
    ASSERT_TRUE(view->OnCreate(doc, 0));
    pane = view->CreateTextCtrl(view->GetChildFrame(), doc, wxSize(560, 340), 0);
    ASSERT_NE(pane, nullptr);
    qmtest::ShowOnScreen(view->GetChildFrame());
    view->GetChildFrame()->SendSizeEvent();
    qmtest::Settle(100);
    // Tabs of 8 columns: the presets and the widths below count with them.
    qmViewTypeSettings s = view->Core().TypeSettings();
    s.tabStops = {8};
    view->Core().ApplyTypeSettingsOnPane(0, s);
  }
  bool Command(int id) { return qmtest::SendViewCommand(view, id); }
  // Opens `bytes` indented by 4 (with spaces or tabs), in column mode with the block of lines
  // line1 to line2 between the columns left and right selected.
  void OpenWithColumnBlock(const std::string& bytes, bool useSpaces, long long line1, long long line2,
                           long long left, long long right) {
    ASSERT_NO_FATAL_FAILURE(Open(bytes));
    qmViewTypeSettings s = view->Core().TypeSettings();
    s.useSpaces = useSpaces;
    s.indentSpaces = 4;
    view->Core().ApplyTypeSettingsOnPane(0, s);
    view->EditColumns(true, false, nullptr);
    ASSERT_TRUE(view->IsColumnMode());
    view->SetColumnSelection(line1, line2, left, right, false, false);
  }

  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewIndentCommands, IndentsGoOnAndOffTheSelectedLines) {
  const struct {
    const char* name;
    int id;
    std::string in;
    long long anchor, caret;  // in characters after a byte-order mark; equal: the caret alone
    const char* typed;
    bool all;
    std::string want;
    long long wantAnchor, wantCaret;
    bool utf16;
  } cases[] = {
      {"add 4: three lines, the selection still over them", ID_ADD_INDENTS, "a;\nb;\nc;\n", 0, 9, "4", false,
       "    a;\n    b;\n    c;\n", 0, 21, false},
      {"add: a selection ending at a line start leaves that line", ID_ADD_INDENTS, "a\nb\nc\n", 0, 4, "2", false,
       "  a\n  b\nc\n", 0, 8, false},
      {"add: upwards stays upwards, CR LF kept", ID_ADD_INDENTS, "a\r\nb\r\nc", 7, 3, "1", false, "a\r\n b\r\n c", 9,
       3, false},
      {"add: lone CR lines and an empty one", ID_ADD_INDENTS, "a\r\rb", 0, 4, "3", false, "   a\r   \r   b", 0, 13,
       false},
      {"add: the caret's line, the caret on its character", ID_ADD_INDENTS, "x\nyz\n", 3, 3, "2", false, "x\n  yz\n",
       5, 5, false},
      {"add: text that is no number adds nothing", ID_ADD_INDENTS, "a\n", 0, 2, "four", false, "a\n", 0, 2, false},
      {"add: UTF-16LE lines", ID_ADD_INDENTS, "a\r\nb\r\n", 0, 6, "2", false, "  a\r\n  b\r\n", 0, 10, true},
      {"remove 4: six spaces, two spaces, a tab", ID_REMOVE_INDENTS, "      a\n  b\n\tc\n", 0, 15, "4", false,
       "  a\nb\nc\n", 0, 8, false},
      {"remove: all indents with the box on", ID_REMOVE_INDENTS, "\t \t a\r\n        b\r\n", 0, 19, "1", true,
       "a\r\nb\r\n", 0, 6, false},
      {"remove: the selection from its first line's start", ID_REMOVE_INDENTS, "    ab\n    c\n", 5, 12, "4", false,
       "ab\nc\n", 0, 4, false},
      {"remove: the caret's line, the caret to its start", ID_REMOVE_INDENTS, "x\n\t\ty\n", 4, 4, "8", false,
       "x\n\ty\n", 2, 2, false},
      {"remove: lone CR lines", ID_REMOVE_INDENTS, "  a\r  b\r", 0, 8, "2", false, "a\rb\r", 0, 4, false},
      {"remove: UTF-16LE lines", ID_REMOVE_INDENTS, "  a\n\tb\n", 0, 7, "2", false, "a\nb\n", 0, 4, true},
      {"remove: a count of 0 removes nothing", ID_REMOVE_INDENTS, "  a\n", 0, 4, "0", false, "  a\n", 0, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = c.utf16 ? qmtest::Utf16LeWithBom(c.in) : c.in, want = c.utf16 ? qmtest::Utf16LeWithBom(c.want) : c.want;
    ASSERT_NO_FATAL_FAILURE(Open(in, c.utf16 ? qmENCODING_UTF16LE : qmENCODING_UTF8));
    // Positions are the file's: two bytes a character and the mark before them in UTF-16LE.
    const long long unit = c.utf16 ? 2 : 1, bom = c.utf16 ? 2 : 0;
    view->SetSelectPos(int64_t(bom + unit * c.anchor), int64_t(bom + unit * c.caret), false);
    prompts.presets.clear();
    prompts.typed = c.typed;
    prompts.all = c.all;
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(prompts.presets, std::vector<wxString>{"8"}) << "the first tab width";
    EXPECT_EQ(view->ViewData(0).selAnchor, bom + unit * c.wantAnchor);
    EXPECT_EQ(view->ViewData(0).caretPos, bom + unit * c.wantCaret);
    EXPECT_EQ(doc->IsModified(), want != in);
    EXPECT_EQ(Saved(), want);
    if (want != in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), in);
    }
  }
}

// A selection over several of the reads the line-start edit takes at a time: lines of every
// terminator, a line longer than a read, and in UTF-16LE reads of half as many characters; every
// line start changes once, the seams between the reads none, and undo gives the file back.
TEST_F(ViewIndentCommands, ASelectionOfManyReadsChangesEveryLineOnce) {
  std::string lines;
  const char* const ends[] = {"\n", "\r\n", "\r", "\r\r\n"};
  for (int i = 0; lines.size() < 2600000; ++i) {
    lines += std::string(size_t(i % 5), i % 3 ? ' ' : '\t') + "line " + std::to_string(i);
    if (i == 7000) lines += std::string(1100000, 'x');  // longer than a read
    lines += ends[i % 4];
  }
  // The same lines edited one by one: two spaces added, or up to 4 columns of blanks taken.
  const auto edited = [&](bool add) {
    std::string out;
    bool start = true;
    for (size_t i = 0; i < lines.size();) {
      if (start) {
        start = false;
        if (add) {
          out += "  ";
        } else {
          long long width = 0;
          while (i < lines.size() && width < 4 && (lines[i] == ' ' || lines[i] == '\t'))
            width += lines[i] == '\t' ? 8 : 1, ++i;
        }
        continue;
      }
      const char c = lines[i++];
      out += c;
      if (c == '\n' || (c == '\r' && (i >= lines.size() || (lines[i] != '\n' && lines[i] != '\r')))) start = true;
      // CRs up to an LF make one terminator.
      if (c == '\r' && i < lines.size() && lines[i] == '\r') {
        size_t k = i;
        while (k < lines.size() && lines[k] == '\r') ++k;
        if (k >= lines.size() || lines[k] != '\n') start = true;
      }
    }
    return out;
  };
  for (const bool utf16 : {false, true}) {
    for (const bool add : {true, false}) {
      SCOPED_TRACE(std::string(utf16 ? "UTF-16LE " : "UTF-8 ") + (add ? "add" : "remove"));
      const std::string in = utf16 ? qmtest::Utf16LeWithBom(lines) : lines;
      const std::string want = utf16 ? qmtest::Utf16LeWithBom(edited(add)) : edited(add);
      ASSERT_NO_FATAL_FAILURE(Open(in, utf16 ? qmENCODING_UTF16LE : qmENCODING_UTF8));
      view->SetSelectPos(int64_t(utf16 ? 2 : 0), int64_t(in.size()), false);
      prompts.typed = add ? "2" : "4";
      prompts.all = false;
      ASSERT_TRUE(Command(add ? ID_ADD_INDENTS : ID_REMOVE_INDENTS));
      const std::string saved = Saved();
      EXPECT_EQ(saved.size(), want.size());
      EXPECT_TRUE(saved == want) << "first difference at "
                                 << std::mismatch(saved.begin(), saved.end(), want.begin(), want.end()).first -
                                        saved.begin();
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_TRUE(Saved() == in) << "undo";
    }
  }
}

// In column mode the indents go on and off the whole lines of the block, and the block is
// selected again over the same lines, moved right by the width of what was added or left by the
// width of what its first changed line lost (a column left of that width staying); undo puts the
// text and the block back, redo both again.
TEST_F(ViewIndentCommands, InColumnModeTheBlockMovesWithItsLines) {
  enum Op { Add, Step, Remove };
  const struct {
    const char* name;
    std::string in;
    long long line1, line2, left, right;  // the block
    Op op;
    long long count;  // spaces to add, columns to remove
    bool useSpaces;
    std::string want;
    long long wantLeft, wantRight;
  } cases[] = {
      {"add 2: three lines, the block two columns right", "abcdef\nghijkl\nmnopqr\n", 0, 2, 2, 4, Add, 2, false,
       "  abcdef\n  ghijkl\n  mnopqr\n", 4, 6},
      {"add: the lines below and above the block stay", "top\nabcd\nefgh\nend\n", 1, 2, 1, 3, Add, 3, false,
       "top\n   abcd\n   efgh\nend\n", 4, 6},
      {"a tab step: the block moves by the first tab width", "ab\ncd\n", 0, 1, 1, 2, Step, 0, false, "\tab\n\tcd\n",
       9, 10},
      {"a step in spaces: the indent width", "ab\ncd\n", 0, 1, 0, 1, Step, 0, true, "    ab\n    cd\n", 4, 5},
      {"a short line inside the block", "abcdef\nx\n\nabcdef\n", 0, 3, 3, 5, Add, 2, false,
       "  abcdef\n  x\n  \n  abcdef\n", 5, 7},
      {"an empty last line of the block is indented too", "abc\ndef\n\nend\n", 0, 2, 1, 2, Add, 2, false,
       "  abc\n  def\n  \nend\n", 3, 4},
      {"add: CR LF lines", "abc\r\ndef\r\n", 0, 1, 1, 2, Add, 1, false, " abc\r\n def\r\n", 2, 3},
      {"remove 2: the block moves back", "    ab\n    cd\n", 0, 1, 4, 6, Remove, 2, false, "  ab\n  cd\n", 2, 4},
      {"remove: a tab of the first line decides the width", "\tab\n  cd\n", 0, 1, 8, 10, Remove, 8, false,
       "ab\ncd\n", 0, 2},
      {"remove: a column left of the width stays", "    ab\n    cd\n", 0, 1, 2, 6, Remove, 4, false, "ab\ncd\n", 2,
       2},
      {"remove: the first line that changed decides", "ab\n   cd\n    ef\n", 0, 2, 3, 5, Remove, 2, false,
       "ab\n cd\n  ef\n", 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenWithColumnBlock(c.in, c.useSpaces, c.line1, c.line2, c.left, c.right));
    const qmViewData& d = view->ViewData(0);
    const auto block = [&]() {
      const long long a = view->Core().GetLineFromFilePosOnPane(0, d.selStart, false);
      const long long b = view->Core().GetLineFromFilePosOnPane(0, d.selEnd, false);
      return std::vector<long long>{a, b, std::min(d.columnStart, d.columnEnd), std::max(d.columnStart, d.columnEnd)};
    };
    const std::vector<long long> before{c.line1, c.line2, c.left, c.right};
    ASSERT_EQ(block(), before);
    ASSERT_TRUE(c.op == Add ? view->AddIndents(c.count) : c.op == Step ? view->AddIndents(-1)
                                                                       : view->RemoveIndents(c.count));
    const std::vector<long long> after{c.line1, c.line2, c.wantLeft, c.wantRight};
    EXPECT_TRUE(view->IsColumnMode());
    EXPECT_EQ(block(), after) << "lines and columns of the block";
    EXPECT_EQ(Saved(), c.want);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(Saved(), c.in) << "undo";
    EXPECT_TRUE(view->IsColumnMode());
    EXPECT_EQ(block(), before) << "the block after undo";
    ASSERT_TRUE(Command(ID_EDIT_REDO));
    EXPECT_EQ(Saved(), c.want) << "redo";
    EXPECT_EQ(block(), after) << "the block after redo";
    view->EditColumns(false, false, nullptr);
  }
}

// Tab in column mode with a block over several lines: a block of no width gets a tab (or the
// spaces to the next indent column) at its column on every line; a wider one is filled as
// typing fills it; nothing outside the block's lines changes, and one undo gives the text back.
TEST_F(ViewIndentCommands, TabInColumnModePutsTheTextIntoTheBlock) {
  const struct {
    const char* name;
    std::string in;
    long long line1, line2, left, right;
    bool useSpaces, shift;
    std::string want;
  } cases[] = {
      {"a tab at the column of a block of no width", "top\nabcd\nefgh\nend\n", 1, 2, 2, 2, false, false,
       "top\nab\tcd\nef\tgh\nend\n"},
      {"spaces to the next indent column", "abcd\nefgh\n", 0, 1, 1, 1, true, false, "a   bcd\ne   fgh\n"},
      {"Shift+Tab the same", "abcd\nefgh\n", 0, 1, 2, 2, false, true, "ab\tcd\nef\tgh\n"},
      {"a short line gets the text at the block's column", "abcd\na\nefgh\n", 0, 2, 2, 2, false, false,
       "ab\tcd\na \t\nef\tgh\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(OpenWithColumnBlock(c.in, c.useSpaces, c.line1, c.line2, c.left, c.right));
    ASSERT_TRUE(view->Core().ProcessKey(WXK_TAB, c.shift, false, false));
    EXPECT_EQ(Saved(), c.want);
    ASSERT_TRUE(Command(ID_EDIT_UNDO));
    EXPECT_EQ(Saved(), c.in) << "undo";
    view->EditColumns(false, false, nullptr);
  }
  // A wider block is filled as typing a character fills it.
  ASSERT_NO_FATAL_FAILURE(Open("abcdef\nghijkl\n"));
  view->EditColumns(true, false, nullptr);
  view->SetColumnSelection(0, 1, 1, 3, false, false);
  ASSERT_TRUE(view->Core().ProcessKey(WXK_TAB, false, false, false));
  const std::string tabbed = Saved();
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_EQ(Saved(), "abcdef\nghijkl\n");
  view->SetColumnSelection(0, 1, 1, 3, false, false);
  ASSERT_TRUE(view->Core().InsertCharSelect(L'\t', false, false, false, 0));
  EXPECT_EQ(Saved(), tabbed);
  EXPECT_NE(tabbed.find("a\t"), std::string::npos) << tabbed;
  EXPECT_NE(tabbed.find("\ng\t"), std::string::npos) << tabbed;
  view->EditColumns(false, false, nullptr);
}

TEST_F(ViewIndentCommands, CancelReadOnlyAndHexModeChangeNothing) {
  const std::string text = "  a\n  b\n";
  for (int id : {static_cast<int>(ID_ADD_INDENTS), static_cast<int>(ID_REMOVE_INDENTS)}) {
    SCOPED_TRACE(id);
    ASSERT_NO_FATAL_FAILURE(Open(text));
    view->SetSelectPos(0, 8, false);
    prompts.typed = "2";
    prompts.ok = false;
    prompts.asked = 0;
    ASSERT_TRUE(Command(id));
    EXPECT_EQ(prompts.asked, 1);
    EXPECT_FALSE(doc->IsModified()) << "Cancel";
    prompts.ok = true;
    ASSERT_TRUE(Command(ID_READONLY));
    ASSERT_TRUE(doc->IsReadOnly());
    ASSERT_TRUE(Command(id));
    EXPECT_EQ(prompts.asked, 1) << "no dialog on a read-only document";
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(Command(ID_READONLY));
    ASSERT_TRUE(Command(ID_HEX_EDIT));
    qmtest::Settle(50);
    ASSERT_TRUE(view->IsHexModeOnPane(0));
    ASSERT_TRUE(Command(id));
    EXPECT_EQ(prompts.asked, 1) << "no dialog in hex mode";
    EXPECT_FALSE(view->AddIndents(2));
    EXPECT_FALSE(view->RemoveIndents(2));
    EXPECT_FALSE(doc->IsModified());
    ASSERT_TRUE(Command(ID_HEX_EDIT));
    EXPECT_EQ(Saved(), text);
  }
}

TEST_F(ViewIndentCommands, OneIndentStepIsATabOrTheIndentWidthInSpaces) {
  const struct {
    bool useSpaces;
    long long indentWidth;
    std::string want;
  } cases[] = {{false, 3, "\ta\n\tb\n"}, {true, 3, "   a\n   b\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.want);
    ASSERT_NO_FATAL_FAILURE(Open("a\nb\n"));
    qmViewTypeSettings s = view->Core().TypeSettings();
    s.useSpaces = c.useSpaces;
    s.indentSpaces = c.indentWidth;
    view->Core().ApplyTypeSettingsOnPane(0, s);
    view->SetSelectPos(0, 4, false);
    ASSERT_TRUE(view->AddIndents(-1));
    EXPECT_EQ(Saved(), c.want);
  }
}

TEST_F(ViewIndentCommands, TheDialogsFieldsAndWhatTheyGiveBack) {
  wxWindow* parent = wxTheApp->GetTopWindow();
  {
    dlgAddIndents dialog(parent, wxID_ANY, "Add Indents", wxDefaultPosition, wxSize(400, 300));
    EXPECT_STREQ(dialog.GetClassInfo()->GetClassName(), L"dlgAddIndents");
    ASSERT_NE(dialog.numIndents, nullptr);
    ASSERT_NE(dialog.numIndentsText, nullptr);
    EXPECT_EQ(dialog.numIndents->GetName(), "numIndents");
    EXPECT_EQ(dialog.numIndentsText->GetName(), "numIndentsText");
    EXPECT_EQ(Unwrapped(dialog.numIndentsText), "Specify number of spaces to indent each line");
    EXPECT_TRUE(dialog.numIndents->GetValue().empty());
    dialog.numIndents->WriteText("1234567890");
    dialog.numIndents->WriteText("1");
    EXPECT_EQ(dialog.numIndents->GetValue(), "1234567890") << "at most 10 characters";
    auto* ok = dynamic_cast<wxButton*>(dialog.FindWindow(wxID_OK));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->GetLabel(), "&OK");
    EXPECT_TRUE(ok->IsThisEnabled());
    EXPECT_NE(dialog.FindWindow(wxID_CANCEL), nullptr);
  }
  {
    dlgRemoveIndents dialog(parent, wxID_ANY, "Remove Indents", wxDefaultPosition, wxSize(400, 300));
    EXPECT_STREQ(dialog.GetClassInfo()->GetClassName(), L"dlgRemoveIndents");
    ASSERT_NE(dialog.allIndents, nullptr);
    ASSERT_NE(dialog.removeIndentsText, nullptr);
    ASSERT_NE(dialog.numIndents, nullptr);
    EXPECT_EQ(dialog.allIndents->GetName(), "allIndents");
    EXPECT_EQ(dialog.allIndents->GetLabel(), "Remove all indents                  ");
    EXPECT_FALSE(dialog.allIndents->GetValue());
    EXPECT_EQ(Unwrapped(dialog.removeIndentsText), "Specify number of spaces/tabs to remove from each line:");
    EXPECT_EQ(dialog.numIndents->GetName(), "numIndents");
    dialog.numIndents->WriteText("abcdefghij");
    dialog.numIndents->WriteText("k");
    EXPECT_EQ(dialog.numIndents->GetValue(), "abcdefghij") << "at most 10 characters";
  }
}

// The shown dialogs, answered by OK once they are up: the field preset, its whole text selected,
// and what the prompts give back.
TEST_F(ViewIndentCommands, TheShownDialogsGiveBackTheFieldAndTheBox) {
  qmIndentPrompts::Set(nullptr);
  wxWindow* parent = wxTheApp->GetTopWindow();
  const auto answer = [](const wxString& typed, bool check) {
    wxTheApp->CallAfter([typed, check]() {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(w);
        if (!dialog || !dialog->IsModal()) continue;
        auto* field = dynamic_cast<wxTextCtrl*>(dialog->FindWindowByName("numIndents", dialog));
        if (!field) continue;
        long from = -1, to = -1;
        field->GetSelection(&from, &to);
        const bool wholeSelected = from == 0 && to == long(field->GetValue().length());
        field->SetValue(wholeSelected ? typed : wxString("not selected"));
        if (auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindowByName("allIndents", dialog))) box->SetValue(check);
        dialog->EndModal(wxID_OK);
      }
    });
  };
  wxString count = "8";
  answer("12", false);
  ASSERT_TRUE(qmIndentPrompts::Current().AskAddIndents(parent, count));
  EXPECT_EQ(count, "12");
  count = "8";
  bool all = false;
  answer("3", true);
  ASSERT_TRUE(qmIndentPrompts::Current().AskRemoveIndents(parent, count, all));
  EXPECT_EQ(count, "3");
  EXPECT_TRUE(all);
}

}  // namespace
