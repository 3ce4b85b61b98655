// The Number Converter command of a real view on screen, sent as the menu sends it (the command
// id to the view) and answered in the shown dialog: the number of the word at the caret opens
// the dialog, the form taken there replaces the word in the saved file, and Close, a word that
// holds no number or an out-of-range number behave as the command says.
#include <gtest/gtest.h>
#include <wx/app.h>

#include <wx/button.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "DocumentHost.h"
#include "FileTypeSettings.h"
#include "FileTypes.h"
#include "QmTest.h"
#include "ViewInFrame.h"
#include "commandid.h"
#include "dlgNumberConverter.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"
#include "ModalAnswers.h"

namespace {

void Click(wxWindow* control, wxEventType type) {
  wxCommandEvent event(type, control->GetId());
  event.SetEventObject(control);
  if (type == wxEVT_RADIOBUTTON) event.SetInt(1);
  control->GetEventHandler()->ProcessEvent(event);
}

// What the user does in the dialog.
struct Answer {
  const char* typed = nullptr;  // typed into the input field first, when set
  int output = -1;              // the output button clicked (-1: none)
  int form = 0;                 // the list entry selected (-1: none)
  enum { kConvert, kDoubleClick, kClose } end = kConvert;
};

// What the dialog showed when it opened.
struct Seen {
  bool shown = false;
  wxString title, input;
  int checked = -1;
  std::vector<wxString> forms;
};

// While a case runs, the answerer keeps looking for the dialog, a bounded number of times.
bool looking = false;
int looks = 0;

void AnswerConverter(const Answer& a, Seen& seen) {
  if (!looking || ++looks > 1000) return;
  for (wxWindow* w : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<NumberConverter*>(w);
    if (!dialog || !dialog->IsModal()) continue;
    seen.shown = true;
    seen.title = dialog->GetTitle();
    seen.input = dialog->m_input->GetValue();
    for (int i = 0; i < 4; ++i)
      if (dialog->m_inputButtons[i]->GetValue()) seen.checked = i;
    if (a.typed) dialog->m_input->SetValue(a.typed);
    if (a.output >= 0) {
      dialog->m_outputButtons[a.output]->SetValue(true);
      Click(dialog->m_outputButtons[a.output], wxEVT_RADIOBUTTON);
    }
    for (const wxString& form : dialog->m_forms->GetStrings()) seen.forms.push_back(form);
    dialog->m_forms->SetSelection(a.form >= 0 ? a.form : wxNOT_FOUND);
    if (a.end == Answer::kDoubleClick) Click(dialog->m_forms, wxEVT_LISTBOX_DCLICK);
    else Click(dialog->FindWindow(a.end == Answer::kConvert ? 10791 : 10792), wxEVT_BUTTON);
    return;
  }
  wxTheApp->CallAfter([&a, &seen] { AnswerConverter(a, seen); });
}

class ViewNumberCommandTest : public ::testing::Test {
 protected:
  docfake::Links links;
  qmtest::ViewTestFrameLink frames{false, wxSize(640, 420)};
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;
  wxArrayString savedTypes;
  bool savedLogging = true;
  std::string dir, path;

  void SetUp() override {
    savedLogging = wxLog::EnableLogging(false);
    savedTypes = qmConfig::Instance()->fileTypes;
    qmtest::UseFileTypes({qmtest::MonospaceDefaultType(12)});
  }
  void TearDown() override {
    if (view) qmtest::CloseViewInFrame(doc, view);
    qmConfig::Instance()->fileTypes = savedTypes;
    wxLog::EnableLogging(savedLogging);
  }
  void Open(const std::string& bytes) {
    dir = qmtest::MakeTempDir("numcmd");
    path = dir + "/text.txt";
    qmtest::WriteFile(path, bytes);
    doc = new qmDocument;
    qmtest::OpenViewInSplitter(path, frames, wxSize(600, 380), doc, view, pane);
  }
};

TEST_F(ViewNumberCommandTest, TheTakenFormReplacesTheWord) {
  struct Case {
    const char* name;
    std::string bytes;
    long long caret;
    Answer answer;
    bool shown;
    const char* input;  // the dialog's starting text
    int checked;        // its input button checked at the start
    std::string want;   // the saved file
    const char* selected;  // the selected text after the command
    std::vector<wxString> messages;
  };
  const Case cases[] = {
      {"a letter after the number ends it", "x = 0x1Fz;\n", 6, {nullptr, 2, 0}, true, "0x1F", 3, "x = 31;\n", "",
       {}},
      {"a double-clicked hex form", "abc 255 def\n", 5, {nullptr, 3, 1, Answer::kDoubleClick}, true, "255", 2,
       "abc 0xFF def\n", "", {}},
      {"Convert without a selected form takes the first", "abc 255 def\n", 5, {nullptr, 3, -1}, true, "255", 2,
       "abc FF def\n", "", {}},
      {"binary by default, CR LF kept", "a 017\r\nb\r\n", 3, {}, true, "017", 1, "a 1111\r\nb\r\n", "", {}},
      {"a number typed in the dialog", "n 10;\n", 2, {"0x10", 2, 0}, true, "10", 0, "n 16;\n", "", {}},
      {"Close leaves the word selected", "abc 255 def\n", 5, {nullptr, 3, 0, Answer::kClose}, true, "255", 2,
       "abc 255 def\n", "255", {}},
      {"no number in the word: no dialog", "qq 1\n", 1, {}, false, "", -1, "qq 1\n", "qq", {}},
      {"out of range: told, and the dialog still opens", "v FFFFFFFFFFFFFFFFF\n", 4, {nullptr, 2, 0}, true,
       "FFFFFFFFFFFFFFFFF", -1, "v 0\n", "", {"Out of range"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(c.bytes);
    view->Core().SetSelectPosOnPane(0, c.caret, c.caret, true, false, false, true, true);
    qmtest::ModalAnswers messages;
    Seen seen;
    const Answer answer = c.answer;
    looking = true;
    looks = 0;
    wxTheApp->CallAfter([&answer, &seen] { AnswerConverter(answer, seen); });
    EXPECT_TRUE(qmtest::SendViewCommand(view, ID_TOOLS_CONVERTNUMBER));
    if (!c.shown) qmtest::Settle(100);  // the answerer finds no dialog and keeps looking
    looking = false;
    EXPECT_EQ(seen.shown, c.shown);
    if (c.shown) {
      EXPECT_EQ(seen.title, "Number Converter");
      EXPECT_EQ(seen.input, c.input);
      if (c.checked >= 0) {
        EXPECT_EQ(seen.checked, c.checked);
      }
    }
    EXPECT_EQ(messages.messages, c.messages);
    EXPECT_EQ(view->GetSelText(), c.selected);
    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(qmtest::ReadFile(path), c.want);
    qmtest::CloseViewInFrame(doc, view);
  }
}

}  // namespace
