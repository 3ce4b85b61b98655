// The main window keeping its title, open-documents panel and status bar in step with the
// documents, and its save-all, auto-save and analysis requests, with real files in tabs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/statbmp.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "QmTest.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "qmChildNotification.h"
#include "qmEventTypes.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// The open-documents panel as a list of (view, label); the selected view.
class MainDocsFakePanel : public qmOpenDocPanel {
 public:
  std::vector<std::pair<wxView*, wxString>> items;
  wxView* selected = nullptr;
  bool HasView(wxView* view) override {
    return std::any_of(items.begin(), items.end(), [&](auto& i) { return i.first == view; });
  }
  void AddView(wxView* view, const wxString& label) override {
    items.emplace_back(view, label);
    selected = view;
  }
  bool RemoveView(wxView* view) override {
    const size_t before = items.size();
    items.erase(std::remove_if(items.begin(), items.end(), [&](auto& i) { return i.first == view; }), items.end());
    return items.size() != before;
  }
  void SelectView(wxView* view) override { selected = view; }
  std::vector<wxView*> Views() override {
    std::vector<wxView*> views;
    for (auto& i : items) views.push_back(i.first);
    return views;
  }
  void Relabel(wxView* view, const wxString& label) override {
    for (auto& i : items)
      if (i.first == view) i.second = label;
  }
  void Sort() override {}
};

class MainDocsFakeFolding : public qmCodeFoldingRequests {
 public:
  std::vector<qmDocument*> asked;
  void SendRestartParser(qmDocument* document, bool) override { asked.push_back(document); }
};

class MainDocsFakeParser : public qmParseRequestQueue {
 public:
  std::vector<wxString> parsed;
  int abortAll = 0;
  bool IsRunningOrQueued(long long) override { return true; }  // every request still queued
  void AbortAll() override { ++abortAll; }
  void Abort(long long) override {}
  long long Parse(const wxString& path, const wxString&) override {
    parsed.push_back(path);
    return static_cast<long long>(parsed.size());
  }
};

class MainDocumentsTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  qmMain* frame = nullptr;
  MainDocsFakePanel panel;

  void SetUp() override {
    dir = qmtest::MakeTempDir("maindocs");
    SimpleLogger::OpenLogFile(wxString::FromUTF8(dir));
    qmConfig::Init("", "");
    manager = new qmDocManager;
    frame = qmCreateMainWindow(manager, true);
    ASSERT_NE(frame, nullptr);
    frame->SetOpenDocPanel(&panel);
    wxTheApp->SetTopWindow(frame);
    qmtest::ShowOnScreen(frame, 400);
  }
  void TearDown() override {
    if (manager) manager->CloseDocuments(true);
    if (frame) {
      frame->SetOpenDocPanel(nullptr);
      frame->SetParseQueue(nullptr);
      frame->SetCodeFolding(nullptr);
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
    qmConfig::Cleanup();
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, bytes);
    auto* doc = dynamic_cast<qmDocument*>(manager->CreateDocument(wxString::FromUTF8(path), qmDocManager::kSilent));
    qmtest::Settle(300);
    return doc;
  }
  wxString Field(int i) { return frame->GetQmStatusBar()->GetStatusText(i); }
  // Runs idle events until the event loop is quiet.
  void Idle() { qmtest::Settle(150); }
};

TEST_F(MainDocumentsTest, PanelItemsAndTitleFollowTheViews) {
  qmDocument* doc = OpenFile("notes.txt", "alpha\n");
  ASSERT_NE(doc, nullptr);
  wxView* first = doc->GetFirstView();
  ASSERT_EQ(panel.items.size(), 1u);
  EXPECT_EQ(panel.items[0].second, "notes.txt");

  // A second view of the same file: a second item with the same label.
  wxView* second = doc->GetDocumentTemplate()->CreateView(doc, wxDOC_SILENT);
  ASSERT_NE(second, nullptr);
  qmtest::Settle(200);
  ASSERT_EQ(panel.items.size(), 2u);
  EXPECT_EQ(panel.items[0].second, panel.items[1].second);
  EXPECT_EQ(panel.items[1].first, second);

  // Name only (the default): the window stands for the file, titled by its name.
  qmConfig::Instance()->titleNameOnly = true;
  frame->SetTitle(first);
  EXPECT_EQ(frame->GetTitle(), "notes.txt");

  // Full path, project name, "*" while modified, gone after saving.
  qmConfig::Instance()->titleNameOnly = false;
  frame->SetProjectPathSource([] { return wxString("/projects/Work.qmp"); });
  doc->Modify(true);
  frame->SetTitle(first);
  // Run as root the administrator pieces come first.
  const wxString admin = getuid() == 0 ? "*** Admin Instance ***   " : "";
  const wxString path = doc->GetFilename();
  EXPECT_EQ(frame->GetTitle(), admin + path + "* - Work");
  frame->OpenDocUpdate();
  EXPECT_EQ(panel.items[0].second, "notes.txt*");
  ASSERT_TRUE(doc->Save());
  qmtest::Settle(200);
  EXPECT_EQ(frame->GetTitle(), admin + path + " - Work");
  EXPECT_EQ(panel.items[0].second, "notes.txt");
  qmtest::ScreenshotIfAsked();

  // Closing one view removes only its own item.
  ASSERT_TRUE(second->Close(true));
  delete second;
  qmtest::Settle(200);
  ASSERT_EQ(panel.items.size(), 1u);
  EXPECT_EQ(panel.items[0].first, first);
  frame->SetProjectPathSource(nullptr);
}

TEST_F(MainDocumentsTest, StatusBarShowsTheViewAndWritesOnceOnIdle) {
  const std::string bytes = "0123456789abcdefghij\r\nsecond \xc3\xa9t\xc3\xa9\r\n";
  qmDocument* doc = OpenFile("dos.txt", bytes);
  const wxString size = wxString::Format("Size: %zu", bytes.size());
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  Idle();
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 1, Col 1, C0");
  EXPECT_EQ(Field(qmSB_EOL), "CRLF");
  EXPECT_EQ(Field(qmSB_ENCODING), "UTF-8");
  EXPECT_EQ(Field(qmSB_READONLY), "R/W");
  EXPECT_EQ(Field(qmSB_SIZE), size);
  EXPECT_TRUE(Field(qmSB_MODIFIED).StartsWith("Mod: ")) << Field(qmSB_MODIFIED);
  EXPECT_EQ(Field(qmSB_MESSAGE), "For Help, press F1");
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusWidth(qmSB_CARETS), 0);

  // An idle event without a change writes nothing; a caret move writes once.
  unsigned writes = frame->StatusBarWriteCount();
  frame->UpdateStatusBar(view);
  Idle();
  EXPECT_EQ(frame->StatusBarWriteCount(), writes);
  view->SetSelectPos(22, 22, true);
  frame->UpdateStatusBar(view);
  Idle();
  EXPECT_EQ(frame->StatusBarWriteCount(), writes + 1);
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 2, Col 1, C0");
  Idle();
  EXPECT_EQ(frame->StatusBarWriteCount(), writes + 1);

  // Twelve characters selected, user clipboard 3.
  view->SetSelectPos(0, 12, false);
  frame->SetActiveClipboard(3);
  frame->UpdateStatusBar(view);
  Idle();
  EXPECT_EQ(Field(qmSB_SIZE), size + "   Sel: 12");
  EXPECT_TRUE(Field(qmSB_POSITION).EndsWith(", C3")) << Field(qmSB_POSITION);
  frame->SetActiveClipboard(0);

  // A message at once; flushing restores the help text.
  frame->StatusMessageHandler("Searching...");
  EXPECT_EQ(Field(qmSB_MESSAGE), "Searching...");
  frame->FlushStatusMessage();
  EXPECT_EQ(Field(qmSB_MESSAGE), "For Help, press F1");
  qmtest::ScreenshotIfAsked();

  // No document: only the help text; the carets field has no width.
  manager->CloseDocuments(true);
  qmtest::Settle(200);
  EXPECT_EQ(Field(qmSB_MESSAGE), "For Help, press F1");
  for (int i = 1; i < qmSB_FIELD_COUNT; ++i)
    if (i != qmSB_CAPS) {
      EXPECT_EQ(Field(i), "") << i;
    }
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusWidth(qmSB_CARETS), 0);
}

// Caps Lock shows in its field at the next status update, with or without a document.
TEST_F(MainDocumentsTest, CapsLockShowsInItsField) {
  if (!qmtest::HaveProgram("xdotool")) GTEST_SKIP() << "xdotool is a test dependency";
  auto capsOn = [] { return wxGetKeyState(WXK_CAPITAL); };
  if (capsOn()) qmtest::Run({"xdotool", "key", "Caps_Lock"});
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !capsOn(); }, std::chrono::milliseconds(2000)));
  frame->UpdateStatusBar(nullptr);
  Idle();
  EXPECT_EQ(Field(qmSB_CAPS), "");

  qmtest::Run({"xdotool", "key", "Caps_Lock"});
  const bool arrived = qmtest::RunLoopUntil(capsOn, std::chrono::milliseconds(2000));
  if (arrived) {
    frame->UpdateStatusBar(nullptr);
    Idle();
    EXPECT_EQ(Field(qmSB_CAPS), "CAP");
    EXPECT_EQ(Field(qmSB_MESSAGE), "For Help, press F1");

    qmDocument* doc = OpenFile("caps.txt", "x\n");
    ASSERT_NE(doc, nullptr);
    frame->UpdateStatusBar(doc->GetFirstView());
    Idle();
    EXPECT_EQ(Field(qmSB_CAPS), "CAP");
    qmtest::Run({"xdotool", "key", "Caps_Lock"});
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !capsOn(); }, std::chrono::milliseconds(2000)));
    frame->UpdateStatusBar(doc->GetFirstView());
    Idle();
    EXPECT_EQ(Field(qmSB_CAPS), "");
  }
  ASSERT_TRUE(arrived) << "the display never reported Caps Lock";
}

// A file whose time changes on disk while it is open shows the changed-file notice in the bar
// of its own tab when its view takes the focus.
TEST_F(MainDocumentsTest, FileTouchedOnDiskShowsItsNoticeInTheTab) {
  qmDocument* doc = OpenFile("touched.txt", "first\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  auto* tab = dynamic_cast<qmMDIChildFrame*>(view->GetChildFrame());
  ASSERT_NE(tab, nullptr);
  view->HandleSetFocus(true);
  qmtest::Settle(100);
  EXPECT_EQ(tab->GetNotification(), nullptr);

  const std::string path = dir + "/touched.txt";
  ASSERT_EQ(qmtest::Run({"touch", "-m", "-d", "2001-02-03 04:05:06", path}).exitCode, 0);
  view->HandleSetFocus(true);
  qmtest::Settle(200);
  qmMDIChildNotification* bar = tab->GetNotification();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->GetThreeText()->GetShownText().Contains("touched.txt")) << bar->GetThreeText()->GetShownText();
  qmtest::ScreenshotIfAsked();
  EXPECT_EQ(qmtest::ReadFile(path), "first\n");  // a notice, never a write
}

TEST_F(MainDocumentsTest, GoToLineAndCurrentPath) {
  std::string lines;
  for (int i = 1; i <= 30; ++i) lines += "line " + std::to_string(i) + "\n";
  qmDocument* doc = OpenFile("lines.txt", lines);
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  frame->ActivateGoToLineCol(view, 10, 1);
  qmtest::Settle(100);
  const unsigned pane = view->GetActivePaneId();
  const long long caret = view->GetFileSelPosOnPane(pane);
  EXPECT_EQ(view->GetLineFromFilePosOnPane(pane, caret, false), 9);
  EXPECT_EQ(view->GetStartOfLineFilePosOnPane(pane, caret), caret);

  EXPECT_EQ(frame->GetCurrentViewPath(false), "lines.txt");
  EXPECT_EQ(frame->GetCurrentViewPath(true), wxString::FromUTF8(dir + "/lines.txt"));
  manager->CloseDocuments(true);
  qmtest::Settle(100);
  EXPECT_EQ(frame->GetCurrentViewPath(true), "");
}

TEST_F(MainDocumentsTest, ShortTerminatorFieldKeepsSixtyPixels) {
  qmDocument* doc = OpenFile("unix.txt", "a\nb\n");
  ASSERT_NE(doc, nullptr);
  frame->ActivatingView(doc->GetFirstView());
  Idle();
  EXPECT_EQ(Field(qmSB_EOL), "LF");
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusWidth(qmSB_EOL), 60);
}

TEST_F(MainDocumentsTest, SaveAllSkipsADocumentBeingSaved) {
  qmDocument* idle = OpenFile("idle.txt", "one\n");
  qmDocument* busy = OpenFile("busy.txt", "two\n");
  ASSERT_TRUE(idle && busy);
  idle->Modify(true);
  busy->Modify(true);
  busy->SetBackupMode(qmDocument::kSaveUnderWay);
  frame->SaveAll();
  EXPECT_FALSE(idle->IsModified());
  EXPECT_TRUE(busy->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/idle.txt"), "one\n");
  busy->SetBackupMode(qmDocument::kBackupIdle);
  busy->Modify(false);
}

TEST_F(MainDocumentsTest, AnalysisRequests) {
  qmDocument* a = OpenFile("a.txt", "a\n");
  ASSERT_NE(a, nullptr);
  MainDocsFakeFolding folding;
  MainDocsFakeParser parser;
  frame->SetCodeFolding(&folding);
  frame->SetParseQueue(&parser);

  frame->InitiateCFAnalysis(a, true);  // start-up not complete yet
  EXPECT_TRUE(folding.asked.empty());
  frame->SetStartupComplete(true);
  frame->InitiateCFAnalysis(a, true);
  EXPECT_EQ(folding.asked, std::vector<qmDocument*>{a});

  frame->ParseFile("/x/one.txt");
  frame->ParseFile("/x/one.txt");
  EXPECT_EQ(parser.parsed.size(), 1u);
  frame->ParseFile("/x/two.txt");
  EXPECT_EQ(parser.parsed.size(), 2u);
  EXPECT_EQ(parser.abortAll, 2);
}

// Records the notice events that reach it.
class MainDocsNoticeSink : public wxEvtHandler {
 public:
  std::vector<std::pair<int, int>> got;  // (notice id, button id)
  MainDocsNoticeSink() {
    Bind(qmEVT_MDICHILD_NOTIFICATION, [this](wxCommandEvent& e) { got.emplace_back(e.GetId(), e.GetInt()); });
  }
};

template <class T>
std::vector<T*> MainDocsChildrenOf(wxWindow* parent) {
  std::vector<T*> found;
  for (wxWindow* child : parent->GetChildren())
    if (auto* t = dynamic_cast<T*>(child)) found.push_back(t);
  return found;
}

TEST_F(MainDocumentsTest, NoticeBarShortensItsPathAndReportsButtons) {
  qmDocument* doc = OpenFile("watched.txt", "x\n");
  ASSERT_NE(doc, nullptr);
  auto* tab = dynamic_cast<qmMDIChildFrame*>(dynamic_cast<qmView*>(doc->GetFirstView())->GetChildFrame());
  ASSERT_NE(tab, nullptr);
  MainDocsNoticeSink sink;
  wxString longPath = "/data";
  while (longPath.length() < 200) longPath += "/segment";
  tab->ShowNotification("The file, ", longPath, ", changed on disk.", "Reload it?", qmNOTICE_YES_NO, 64, 10001, &sink);
  qmtest::Settle(200);
  qmMDIChildNotification* bar = tab->GetNotification();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(MainDocsChildrenOf<wxStaticBitmap>(bar).size(), 1u);

  // Narrow: the middle is shortened in its middle; wide again: whole.
  frame->SetSize(1000, 600);
  qmtest::Settle(300);
  const wxString narrow = bar->GetThreeText()->GetShownText();
  EXPECT_TRUE(narrow.StartsWith("The file, /data")) << narrow;
  EXPECT_TRUE(narrow.EndsWith("/segment, changed on disk.")) << narrow;
  EXPECT_TRUE(narrow.Contains("...")) << narrow;
  qmtest::ScreenshotIfAsked();
  frame->SetSize(2400, 600);
  qmtest::Settle(300);
  EXPECT_EQ(bar->GetThreeText()->GetShownText(), "The file, " + longPath + ", changed on disk.");

  // A second notice leaves the first.
  tab->ShowNotification("Other", "", qmNOTICE_CANCEL, 128, 10002, &sink);
  EXPECT_EQ(tab->GetNotification(), bar);

  // "Yes": one queued event with the notice id and the button id.
  auto* yes = dynamic_cast<wxButton*>(bar->FindWindow(wxID_YES));
  ASSERT_NE(yes, nullptr);
  wxCommandEvent press(wxEVT_BUTTON, wxID_YES);
  press.SetEventObject(yes);
  yes->GetEventHandler()->ProcessEvent(press);
  EXPECT_TRUE(sink.got.empty());  // queued, not yet delivered
  qmtest::Settle(100);
  ASSERT_EQ(sink.got.size(), 1u);
  EXPECT_EQ(sink.got[0], std::make_pair(10001, int(wxID_YES)));

  tab->HideNotification();
  EXPECT_EQ(tab->GetNotification(), nullptr);
  tab->HideNotification();  // nothing shown: nothing happens

  // Set 4: three buttons, "Yes" and "No" of one size; icon kind 0: no icon column.
  tab->ShowNotification("", "Sorting", "", "", qmNOTICE_YES_NO_CANCEL, 0, 10003, &sink);
  qmtest::Settle(200);
  bar = tab->GetNotification();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(MainDocsChildrenOf<wxButton>(bar).size(), 3u);
  EXPECT_EQ(bar->FindWindow(wxID_YES)->GetSize(), bar->FindWindow(wxID_NO)->GetSize());
  EXPECT_TRUE(MainDocsChildrenOf<wxStaticBitmap>(bar).empty());

  // The document's notices reach the bar through its views.
  tab->HideNotification();
  doc->ShowNotificationInViews("Locked ", "watched.txt", 10004, qmNOTICE_CANCEL, 128);
  qmtest::Settle(100);
  EXPECT_NE(tab->GetNotification(), nullptr);
  doc->HideNotificationsInViews();
  EXPECT_EQ(tab->GetNotification(), nullptr);
}

}  // namespace
