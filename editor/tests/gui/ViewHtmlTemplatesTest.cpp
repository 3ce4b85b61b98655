// The HTML toolbar's template commands and the HTML protector on a real view, sent as the
// toolbar sends them: the saved file after each, the caret where the template's bar stood, one
// Undo bringing the text back, the colour commands through the colour picker's OK.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/log.h>
#include <wx/spinctrl.h>

#include <string>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "dlgSelectColor.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmHtmlText.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The fixture opens an HTML page in a real view, sends it toolbar commands and compares the saved
// file byte for byte with the wanted text. SetUp swaps the shared configuration's file types and
// templates for known ones and TearDown puts them back. In between, a test calls Open with the
// page's bytes, selects text, sends a command and reads the result through Saved. Dialogs that a
// command raises are answered and recorded by a ModalAnswers object, which has to exist before the
// command is sent. Tests that go through several pages close each view before they open the next.
class ViewHtmlTemplatesTest : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(640, 420)};
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes, savedCommands;
  bool savedLogging = true;
  std::string dir, path;

  void SetUp() override {
    // EnableLogging returns the state it replaces, which TearDown needs to restore it.
    savedLogging = wxLog::EnableLogging(false);
    savedTypes = qmConfig::Instance()->fileTypes;
    savedCommands = qmConfig::Instance()->htmlCommands;
    qmtest::UseFileTypes({qmtest::MonospaceDefaultType(12)});
    qmConfig::Instance()->htmlCommands = Builtin();
  }
  void TearDown() override {
    // SetUp opens no view, so a test that stops before Open arrives here with a null view.
    if (view) qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->fileTypes = savedTypes;
    qmConfig::Instance()->htmlCommands = savedCommands;
    wxLog::EnableLogging(savedLogging);
  }
  // The 23 built-in templates as the toolbar uses them (entries 4 and 5 unused).
  static wxArrayString Builtin() {
    // Position matters: ID_HTML_CMD01 uses entry 0 and ID_HTML_CMD23 uses entry 22, so an entry
    // added or removed in the middle shifts the later commands. The bar marks where the selection
    // goes, and the %02x fields of entries 6 and 7 take red, green and blue.
    const char* entries[] = {"<b>|</b>", "<i>|</i>", "<u>|</u>",
                             "<p dir=\"ltr\" style=\"margin-left: 20px; margin-right: 0px\">|</p>",
                             "<ul>\n<li>\n</li>\n</ul>", "<ol>\n<li>\n</li>\n</ol>",
                             "<div style=\"color: #%02x%02x%02x\">|</div>",
                             "<div style=\"background-color: #%02x%02x%02x\">|</div>",
                             "<div style=\"text-align: left\">|</div>", "<div style=\"text-align: center\">|</div>",
                             "<div style=\"text-align: right\">|</div>", "<div style=\"text-align: justify\">|</div>",
                             "<div>|</div>", "<input type=\"button\" | />", "<input type=\"text\" | />",
                             "<textarea>|</textarea>", "<input type=\"password\" | />", "<input type=\"hidden\" | />",
                             "<input type=\"checkbox\" name=\"|\" value=\"\" />",
                             "<input type=\"radio\" name=\"|\" value=\"\" />", "<img src=\"|\" />",
                             "<input type=\"image\" src=\"|\" />", "<a name=\"|\"></a>"};
    wxArrayString list;
    for (const char* e : entries) list.Add(wxString::FromUTF8(e));
    return list;
  }
  // Overwrites doc, view and pane without closing what they held, so an earlier view has to be
  // closed first.
  void Open(const std::string& bytes) {
    dir = qmtest::MakeTempDir("htmltempl");
    path = dir + "/page.html";
    qmtest::WriteFile(path, bytes);
    doc = new qmDocument;
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
  // Saves as a side effect: the file on disk changes with every call, so a check after Undo needs
  // a call of its own.
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewHtmlTemplatesTest, TemplatesWrapTheSelectionAndLeaveTheCaretAtTheBar) {
  struct Case {
    const char* name;
    std::string bytes;
    // An anchor greater than the caret is a selection made backwards, such as 5 to 0, and has to
    // give the same result as 0 to 5.
    long long anchor, caret;  // the selection before the command
    int id;
    const char* userTemplate;  // replaces the command's entry when set
    std::string want;
    // Counted from the start of the document, with CR LF as two positions.
    long long caretAfter;
  };
  const Case cases[] = {
      {"bold around a word", "hello world\n", 0, 5, ID_HTML_CMD01, nullptr, "<b>hello</b> world\n", 8},
      {"bold around a word selected backwards", "hello world\n", 5, 0, ID_HTML_CMD01, nullptr,
       "<b>hello</b> world\n", 8},
      {"bold with nothing selected", "hello world\n", 6, 6, ID_HTML_CMD01, nullptr, "hello <b></b>world\n", 9},
      {"an anchor", "x\n", 1, 1, ID_HTML_CMD23, nullptr, "x<a name=\"\"></a>\n", 10},
      {"a template without a bar replaces the selection", "a big b\n", 2, 5, ID_HTML_CMD13, "<hr />",
       "a <hr /> b\n", 8},
      {"two bars: both go, the caret to the first", "ab\n", 1, 1, ID_HTML_CMD13, "<a href=\"|\">|</a>",
       "a<a href=\"\"></a>b\n", 10},
      {"a line feed of a template goes in as CR LF", "ab\r\n", 1, 1, ID_HTML_CMD13, "<div>\n|</div>",
       "a<div>\r\n</div>b\r\n", 8},
      {"bullets around two lines", "a\nb", 0, 3, ID_HTML_CMD05, nullptr, "<ul>\n\t<li>a</li>\n\t<li>b</li>\n</ul>",
       29},
      {"bullets with nothing selected", "x\n", 0, 0, ID_HTML_CMD05, nullptr, "<ul>\n</ul>x\n", 5},
      {"numbering of a selection ending with a line end", "a\n", 0, 2, ID_HTML_CMD06, nullptr,
       "<ol>\n\t<li>a</li>\n\t<li></li>\n</ol>", 28},
      {"bullets in a CR LF document", "a\r\nb\r\n", 0, 4, ID_HTML_CMD05, nullptr,
       "<ul>\r\n\t<li>a</li>\r\n\t<li>b</li>\r\n</ul>\r\n", 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from the built-in list again, since an earlier case may have replaced an entry.
    qmConfig::Instance()->htmlCommands = Builtin();
    // Index 12 is the entry behind ID_HTML_CMD13, the command used by the cases that bring their
    // own template.
    if (c.userTemplate) qmConfig::Instance()->htmlCommands[12] = wxString::FromUTF8(c.userTemplate);
    Open(c.bytes);
    view->Core().SetSelectPosOnPane(0, c.anchor, c.caret, true, false, false, true, true);
    qmtest::ModalAnswers none;
    EXPECT_TRUE(qmtest::SendViewCommand(view, c.id));
    // No recorded title means that the command opened no dialog.
    EXPECT_TRUE(none.titles.empty());
    EXPECT_EQ(view->ViewData(0).caretPos, c.caretAfter);
    EXPECT_EQ(view->GetSelText(), "");
    EXPECT_EQ(Saved(), c.want);
    // One Undo: the text as it was.
    EXPECT_TRUE(qmtest::SendViewCommand(view, ID_EDIT_UNDO));
    // A single Undo has to take back the whole command, including the tags around every item of a
    // list.
    EXPECT_EQ(Saved(), c.bytes);
    qmtest::CloseViewInFrame(doc, view);
  }
}

TEST_F(ViewHtmlTemplatesTest, ColourCommandsTakeThePickersColourOnOk) {
  // The colours are decimal here and two-digit hex in the page: 31, 160, 255 becomes 1fa0ff, and 0
  // has to be padded to 00. The cancelled case expects the page unchanged.
  struct Case {
    int id;
    int red, green, blue;
    int answer;
    std::string want;
  } cases[] = {
      {ID_HTML_CMD07, 31, 160, 255, wxID_OK, "<div style=\"color: #1fa0ff\">word</div>\n"},
      {ID_HTML_CMD08, 0, 0, 0, wxID_OK, "<div style=\"background-color: #000000\">word</div>\n"},
      {ID_HTML_CMD07, 31, 160, 255, wxID_CANCEL, "word\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    Open("word\n");
    view->Core().SetSelectPosOnPane(0, 0, 4, true, false, false, true, true);
    bool htmlMode = false;
    // The callback runs while the picker is up, so its controls are read and set there; the value
    // it returns is the dialog's answer.
    qmtest::ModalAnswers answers([&](wxDialog* d) {
      if (auto* picker = dynamic_cast<dlgSelectColor*>(d)) {
        htmlMode = !picker->pEditor_->IsEnabled() && picker->pClose_->GetLabel() == "OK";
        const std::pair<wxSpinCtrl*, int> spins[] = {{picker->pRed_, c.red}, {picker->pGreen_, c.green},
                                                     {picker->pBlue_, c.blue}};
        for (const auto& spin : spins) {
          spin.first->SetValue(spin.second);
          // The text event is sent by hand so that the picker's handlers see the new value as they
          // would see typed input.
          wxCommandEvent text(wxEVT_TEXT, spin.first->GetId());
          text.SetEventObject(spin.first);
          spin.first->GetEventHandler()->ProcessEvent(text);
        }
      }
      return c.answer;
    });
    EXPECT_TRUE(qmtest::SendViewCommand(view, c.id));
    ASSERT_EQ(answers.titles, std::vector<wxString>{"Select Color"});
    EXPECT_TRUE(htmlMode) << "the picker opens in HTML-command mode";
    EXPECT_EQ(Saved(), c.want);
    qmtest::CloseViewInFrame(doc, view);
  }
}

TEST_F(ViewHtmlTemplatesTest, ProtectorReplacesExactlyTheHtmlBlock) {
  // UTF-8 text before and after the block stays byte for byte.
  const std::string before = "\xc3\xa9t\xc3\xa9 \xe2\x82\xac\n", block = "<html><b>\xc3\xa9</b></html>", after = "\ntail\n";
  Open(before + block + after);
  qmtest::ModalAnswers answers;
  EXPECT_TRUE(qmtest::SendViewCommand(view, ID_HTML_PROTECTOR));
  EXPECT_TRUE(answers.messages.empty());
  const std::string saved = Saved();
  // Guards the subtractions below, which are unsigned and would wrap around if the saved file were
  // too short.
  ASSERT_GE(saved.size(), before.size() + after.size());
  EXPECT_EQ(saved.substr(0, before.size()), before);
  EXPECT_EQ(saved.substr(saved.size() - after.size()), after);
  // The expected script comes from the same function, so the check is about where it lands and its
  // UTF-8 encoding. The line end passed matches the page's.
  const std::wstring script = qmHtmlProtectorScript(wxString::FromUTF8(block).ToStdWstring(), L"\n");
  EXPECT_EQ(saved.substr(before.size(), saved.size() - before.size() - after.size()),
            std::string(wxString(script).utf8_str()));
  qmtest::CloseViewInFrame(doc, view);

  // No "<html": told, nothing changed; no "</html>": nothing changed, nothing said.
  for (const std::string& bytes : {std::string("<body>x</body>\n"), std::string("<html><body>x\n")}) {
    SCOPED_TRACE(bytes);
    Open(bytes);
    qmtest::ModalAnswers told;
    EXPECT_TRUE(qmtest::SendViewCommand(view, ID_HTML_PROTECTOR));
    // The second character tells the two pages apart: 'b' is the page that starts with "<body>"
    // and expects the message, 'h' the one with an unclosed "<html>", which expects none.
    EXPECT_EQ(told.messages, bytes[1] == 'b' ? std::vector<wxString>{"HTML block ( <html></html> ) not found."}
                                             : std::vector<wxString>{});
    EXPECT_EQ(Saved(), bytes);
    qmtest::CloseViewInFrame(doc, view);
  }
}

}  // namespace
