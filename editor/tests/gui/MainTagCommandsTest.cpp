// The tag commands of the main window: the Tag List pane's View command, the report of a
// failed ctags look-up, and a tag found by its search pattern opening its file at the pattern.
#include <gtest/gtest.h>

#include <wx/aui/framemanager.h>

#include <string>

#include "MainWindowHost.h"
#include "ModalAnswers.h"
#include "QmTest.h"
#include "commandid.h"
#include "korCommandEvent.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMainLayout.h"
#include "qmView.h"

namespace {

class MainTagCommandsTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;

  void SetUp() override {
    dir = qmtest::MakeTempDir("tagcmds");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    frame = qmtest::StartMainWindow(manager);
    ASSERT_NE(frame, nullptr);
  }
  void TearDown() override { qmtest::EndMainWindow(manager, frame); }

  bool Send(const wxEventType& type, wxClientData* record) {
    kor::korCommandEvent event(type, wxID_ANY);
    event.SetEventObject(frame);
    event.SetClientObject(record);
    return frame->GetEventHandler()->ProcessEvent(event);
  }
  // A copy of an installed header: a real file nobody here wrote.
  std::string CopyHeader(const std::string& name) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, qmtest::ReadFile("/usr/include/" + name));
    return path;
  }
};

TEST_F(MainTagCommandsTest, FailedLookUpsAreReportedByTheirCode) {
  struct Case {
    int code;
    const char* message;  // null: nothing is shown
  } cases[] = {
      {0, "Could not find TAG"},
      {1, "CTAG File does not exist,check CTAG Options"},
      {2, "Not opened tag file"},
      {3, nullptr},
      {-1, nullptr},
  };
  for (const Case& c : cases) {
    qmtest::ModalAnswers answers;
    auto* record = new CTAG_EVENT;
    record->result = c.code;
    Send(qmEVT_CTAGS, record);
    qmtest::Settle(50);
    if (c.message) {
      ASSERT_EQ(answers.messages.size(), 1u) << c.code;
      EXPECT_EQ(answers.messages[0], c.message) << c.code;
      EXPECT_EQ(answers.titles[0], "Quillmark") << c.code;
    } else {
      EXPECT_TRUE(answers.titles.empty()) << c.code;
    }
  }
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u) << "a report opens nothing";
}

TEST_F(MainTagCommandsTest, TagFoundByPatternOpensItsFileAtThePattern) {
  const std::string path = CopyHeader("zlib.h");
  const std::string bytes = qmtest::ReadFile(path);
  // zlib.h names the version twice: the macro line's exact text is the tag's pattern, so the
  // earlier mention in a comment or in another case is passed over.
  const std::string line = "#define ZLIB_VERSION \"";
  const size_t at = bytes.find(line);
  ASSERT_NE(at, std::string::npos);
  const size_t end = bytes.find('\n', at);
  const std::string pattern = bytes.substr(at, end - at);

  // A tag with a line number is not this handler's: nothing opens.
  auto* numbered = new CTAG_OPENFILE_EVENT;
  numbered->file = wxString::FromUTF8(path);
  numbered->line = 12;
  numbered->pattern = wxString::FromUTF8(pattern);
  Send(qmEVT_CTAGOPENFILE, numbered);
  qmtest::Settle(100);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 0u);

  for (int round = 0; round < 2; ++round) {  // the second time the open document is reused
    auto* record = new CTAG_OPENFILE_EVENT;
    record->file = wxString::FromUTF8(path);
    record->pattern = wxString::FromUTF8(pattern);
    Send(qmEVT_CTAGOPENFILE, record);
    qmtest::Settle(150);
    ASSERT_EQ(manager->GetDocumentsVector().size(), 1u) << round;
    auto* view = dynamic_cast<qmView*>(manager->GetCurrentView());
    ASSERT_NE(view, nullptr) << round;
    EXPECT_EQ(view->GetDocument()->GetFilename(), wxString::FromUTF8(path));
    EXPECT_EQ(view->ViewData(0).caretPos, int64_t(at)) << round;
  }
  EXPECT_EQ(qmtest::ReadFile(path), bytes) << "the file is only read";
}

TEST_F(MainTagCommandsTest, ViewTagListTurnsThePaneOverAndBack) {
  wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(IDS_TAG_LIST_ID);
  ASSERT_TRUE(pane.IsOk());
  const bool before = pane.IsShown();
  for (bool expected : {!before, before}) {
    wxCommandEvent command(wxEVT_MENU, CG_ID_VIEW_TAGLIST);
    command.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(command);
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetAuiManager().GetPane(IDS_TAG_LIST_ID).IsShown(), expected);
  }
}

}  // namespace
