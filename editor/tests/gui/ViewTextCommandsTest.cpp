// The view's text and document commands sent by id through the view's own binding, as the menu
// sends them, over a real file in a frame: trim and return to wrap change the file as the text
// commands do and undo gives it back byte for byte; they leave a read-only document alone; the
// read-only command switches the document both ways; revert to saved drops the unsaved edit and
// its undo; the alignment commands keep their alignment for later reformatting.
#include <gtest/gtest.h>

#include <wx/frame.h>

#include <vector>

#include "DocumentHost.h"
#include "Generated/commandid.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "ViewInFrame.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmReformat.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// A macro being recorded: the ids of the commands recorded without parameters.
class RecordingFrameLink : public qmtest::ViewTestFrameLink {
 public:
  RecordingFrameLink() : ViewTestFrameLink(false, wxSize(600, 400)) {}
  bool IsRecording() const override { return true; }
  void AddGenFunc(int id) override { recorded.push_back(id); }
  std::vector<int> recorded;
};

class ViewTextCommands : public ::testing::Test {
 protected:
  docfake::Links links;
  RecordingFrameLink frames;
  std::string path;
  qmDocument* doc = nullptr;
  qmView* view = nullptr;
  qmTextCtrl* pane = nullptr;

  void Open(const std::string& text) {
    qmtest::CloseViewInFrame(doc, view);
    path = qmtest::MakeTempDir("viewtextcmds") + "/text.txt";
    qmtest::WriteFile(path, text);
    ASSERT_NO_FATAL_FAILURE(qmtest::OpenViewInFrame(path, frames, wxSize(560, 340), doc, view, pane));
  }
  void TearDown() override { qmtest::CloseViewInFrame(doc, view); }
  // Sends a menu command to the view; true when the view used it.
  bool Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(view->GetChildFrame());
    const bool handled = view->ProcessEventLocally(event);
    return handled && !event.GetSkipped();
  }
  // The file's bytes after a save.
  std::string Saved() {
    EXPECT_TRUE(doc->Save());
    return qmtest::ReadFile(path);
  }
};

TEST_F(ViewTextCommands, EditingCommandsChangeTheFileAndUndoGivesItBack) {
  const struct {
    const char* name;
    int id;
    std::string in, want;
  } cases[] = {
      {"trim: blanks and tabs at line ends", ID_TRIM_SPACES, "int a;  \n\tint b;\t \n}\n", "int a;\n\tint b;\n}\n"},
      {"trim: CR LF lines and no final terminator", ID_TRIM_SPACES, "a \r\nb\t\r\n c  ", "a\r\nb\r\n c"},
      {"trim: nothing to trim", ID_TRIM_SPACES, "a\nb\n", "a\nb\n"},
      {"return to wrap: lines of a paragraph joined", ID_RETURN_TO_WRAP, "one\ntwo\n\nthree\nfour\n",
       "one two\n\nthree four\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Open(c.in));
    ASSERT_TRUE(Command(c.id));
    EXPECT_EQ(Saved(), c.want);
    if (c.want != c.in) {
      ASSERT_TRUE(Command(ID_EDIT_UNDO));
      EXPECT_EQ(Saved(), c.in);
    }
  }
}

TEST_F(ViewTextCommands, ReadOnlySwitchesBothWaysAndEditsWaitForIt) {
  const std::string text = "a  \nb \n";
  ASSERT_NO_FATAL_FAILURE(Open(text));
  ASSERT_FALSE(doc->IsReadOnly());
  ASSERT_TRUE(Command(ID_READONLY));
  EXPECT_TRUE(doc->IsReadOnly());
  for (int id : {static_cast<int>(ID_TRIM_SPACES), static_cast<int>(ID_RETURN_TO_WRAP)}) {
    EXPECT_TRUE(Command(id)) << id;
    EXPECT_FALSE(doc->IsModified()) << id;
  }
  EXPECT_TRUE(frames.recorded.empty()) << "a refused command records nothing";
  ASSERT_TRUE(Command(ID_READONLY));
  EXPECT_FALSE(doc->IsReadOnly());
  ASSERT_TRUE(Command(ID_TRIM_SPACES));
  EXPECT_EQ(frames.recorded, std::vector<int>{ID_TRIM_SPACES});
  EXPECT_EQ(Saved(), "a\nb\n");
}

TEST_F(ViewTextCommands, RevertToSavedDropsTheEditAndItsUndo) {
  const std::string text = "first  \nsecond\n";
  ASSERT_NO_FATAL_FAILURE(Open(text));
  ASSERT_TRUE(Command(ID_TRIM_SPACES));
  ASSERT_TRUE(doc->IsModified());
  // Asked before the changes go: no keeps them.
  links.host.answer = wxNO;
  ASSERT_TRUE(Command(wxID_REVERT));
  EXPECT_TRUE(doc->IsModified());
  links.host.answer = wxYES;
  ASSERT_TRUE(Command(wxID_REVERT));
  EXPECT_FALSE(doc->IsModified());
  ASSERT_TRUE(Command(ID_EDIT_UNDO));
  EXPECT_FALSE(doc->IsModified()) << "nothing is left to undo";
  EXPECT_EQ(Saved(), text);
}

TEST_F(ViewTextCommands, AlignmentCommandsKeepTheirAlignment) {
  qmConfig* config = qmConfig::Instance();
  const long long old = config->reformatAlignmentValue;
  ASSERT_NO_FATAL_FAILURE(Open("one two\nthree\n"));
  const struct {
    int id;
    long long alignment;
  } cases[] = {{ID_EDIT_REFORMAT_FILL, qmREFORMAT_FILL},
               {ID_EDIT_REFORMAT_RIGHT, qmREFORMAT_RIGHT},
               {ID_EDIT_REFORMAT_CENTER, qmREFORMAT_CENTRE},
               {ID_EDIT_REFORMAT_LEFT, qmREFORMAT_LEFT}};
  for (const auto& c : cases) {
    EXPECT_TRUE(Command(c.id)) << c.id;
    EXPECT_EQ(config->reformatAlignmentValue, c.alignment) << c.id;
  }
  config->reformatAlignmentValue = old;
}

}  // namespace
