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
