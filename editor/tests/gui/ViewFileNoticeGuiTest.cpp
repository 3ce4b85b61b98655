// A view over a real file notices, when it gains the focus, that another program appended to
// the file, shortened it, deleted it or changed its write permission, and carries out the
// answers, a reload showing the file as it now is; a file
// that is never saved is never reported deleted, and automatic reloading keeps unsaved edits.
#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/splitter.h>

#include <unistd.h>

#include "DocumentHost.h"
#include "QmTest.h"
#include "ScreenProbe.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The main window's part: frames, and the notices shown in their bars.
class NoticeFrames : public qmViewFrameLink {
 public:
  wxFrame* CreateChildFrame(qmDocument*, qmView*) override {
    return new wxFrame(nullptr, wxID_ANY, "notice", wxPoint(20, 20), wxSize(560, 320));
  }
  void ShowNotification(qmView*, const wxString& text1, const wxString& text2, const wxString& text3,
                        const wxString& text4, int id, int, int) override {
    shown.push_back(id);
    text = text1 + text2 + text3 + " " + text4;
  }
  void HideNotification(qmView*) override { ++hidden; }
  std::vector<int> shown;
  wxString text;
  int hidden = 0;
};

class ViewFileNotice : public ::testing::Test {
 protected:
  docfake::Links links;
  NoticeFrames frames;
  qmDocument* doc = new qmDocument;
  qmView* view = new qmView;
  std::string path;
  long savedAuto = 1;

  void SetUp() override {
    qmView::SetFrameLink(&frames);
    savedAuto = qmConfig::Instance()->autoFileChange;
    path = qmtest::MakeTempDir("notice") + "/notes.txt";
    qmtest::WriteFile(path, "first\nsecond\n");
    doc->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
    view->SetDocument(doc);
    ASSERT_TRUE(view->OnCreate(doc, 0));
    auto* splitter = new wxSplitterWindow(view->GetChildFrame(), wxID_ANY);
    qmTextCtrl* ctrl = view->CreateTextCtrl(splitter, doc, wxSize(540, 300), 0);
    ASSERT_NE(ctrl, nullptr);
    splitter->Initialize(ctrl);
    qmtest::ShowOnScreen(view->GetChildFrame(), 100);
  }
  void TearDown() override {
    qmConfig::Instance()->autoFileChange = savedAuto;
    doc->Modify(false);
    view->OnClose(true);
    delete view;
    qmView::SetFrameLink(nullptr);
  }
  // The view gains the focus.
  void Focus() { view->HandleSetFocus(false); }
  void Answer(int id, bool yes) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetInt(yes ? wxID_YES : wxID_NO);
    view->OnNotificationEvent(event);
  }
  void Sh(const std::string& command) { ASSERT_EQ(qmtest::Shell(command + " '" + path + "'").exitCode, 0); }
};

}  // namespace

TEST_F(ViewFileNotice, AppendedThenDeletedFile) {
  Focus();
  EXPECT_TRUE(frames.shown.empty());
  Sh("echo more >>");
  Focus();
  ASSERT_EQ(frames.shown, std::vector<int>{10000});
  EXPECT_EQ(frames.text, wxString::FromUTF8("The file, " + path + ", has changed on disk. Do you want to reload the file?"));
  Focus();  // one notice at a time, and the change is reported once
  EXPECT_EQ(frames.shown.size(), 1u);
  Answer(10000, false);
  EXPECT_EQ(view->NoticeShown(), 0);
  Focus();
  EXPECT_EQ(frames.shown.size(), 1u);

  Sh("rm");
  Focus();
  ASSERT_EQ(frames.shown, (std::vector<int>{10000, 10001}));
  Answer(10001, true);
  for (int k = 0; k < 3; ++k) Focus();
  EXPECT_EQ(frames.shown.size(), 2u);  // never again while the file is missing
}

// After a reload the next outside change is reported again, a shortened file as well as a
// longer one, and each reload shows the file as it now is.
TEST_F(ViewFileNotice, EveryChangeAfterAReloadIsReported) {
  links.host.mainWindow = view->GetChildFrame();
  const qmTextCtrl* ctrl = view->GetTextCtrl(0);
  struct Change {
    const char* command;
    const wchar_t* text;
  } const changes[] = {
      {"echo third >>", L"first\nsecond\nthird\n"},
      {"truncate -s 6", L"first\n"},
      {"echo again >>", L"first\nagain\n"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.command);
    const size_t before = frames.shown.size();
    Sh(c.command);
    Focus();
    ASSERT_EQ(frames.shown.size(), before + 1);
    EXPECT_EQ(frames.shown.back(), 10000);
    Answer(10000, true);
    EXPECT_EQ(view->NoticeShown(), 0);
    EXPECT_EQ(std::wstring(ctrl->lineData.text.data(), ctrl->textLength), c.text);
  }
}

TEST_F(ViewFileNotice, NeverSavedDocumentIsNeverReportedDeleted) {
  doc->SetNew(true);
  Sh("rm");
  Focus();
  EXPECT_TRUE(frames.shown.empty());
  doc->SetNew(false);
}

TEST_F(ViewFileNotice, AutomaticReloadAsksForAModifiedDocument) {
  qmConfig::Instance()->autoFileChange = 2;
  links.host.mainWindow = view->GetChildFrame();
  Sh("echo third >>");
  Focus();
  EXPECT_TRUE(frames.shown.empty());
  const qmTextCtrl* ctrl = view->GetTextCtrl(0);
  EXPECT_EQ(std::wstring(ctrl->lineData.text.data(), ctrl->textLength), L"first\nsecond\nthird\n");
  doc->Modify(true);
  Sh("echo fourth >>");
  Focus();
  EXPECT_EQ(frames.shown, std::vector<int>{10000});
}

TEST(ViewFileNoticeUnprivileged, WritePermissionTakenAndGiven) {
  if (geteuid() == 0) GTEST_SKIP() << "root may write any file; run unprivileged";
  docfake::Links links;
  NoticeFrames frames;
  qmView::SetFrameLink(&frames);
  const std::string path = qmtest::MakeTempDir("notice-ro") + "/ro.txt";
  qmtest::WriteFile(path, "text\n");
  auto* doc = new qmDocument;
  doc->openEncoding = qmENCODING_UTF8;
  ASSERT_TRUE(doc->OnOpenDocument(wxString::FromUTF8(path)));
  auto* view = new qmView;
  view->SetDocument(doc);
  ASSERT_TRUE(view->OnCreate(doc, 0));
  auto answer = [&](int id, bool yes) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetInt(yes ? wxID_YES : wxID_NO);
    view->OnNotificationEvent(event);
  };
  ASSERT_EQ(qmtest::Shell("chmod a-w '" + path + "'").exitCode, 0);
  view->HandleSetFocus(false);
  ASSERT_EQ(frames.shown, std::vector<int>{10004});
  answer(10004, true);
  EXPECT_TRUE(doc->IsReadOnly());
  ASSERT_EQ(qmtest::Shell("chmod u+w '" + path + "'").exitCode, 0);
  view->HandleSetFocus(false);
  ASSERT_EQ(frames.shown, (std::vector<int>{10004, 10003}));
  answer(10003, true);
  EXPECT_FALSE(doc->IsReadOnly());
  view->OnClose(true);
  delete view;
  qmView::SetFrameLink(nullptr);
}
