// The main window keeping its title, open-documents panel and status bar in step with the
// documents, and its save-all, auto-save and analysis requests, with real files in tabs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/statbmp.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "korContainers.h"
#include "ThemeLibrary.h"
#include "ThemableControl.h"
#include "MainWindowHost.h"
#include "QmTest.h"
#include "commandid.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "qmChildNotification.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmFindReplace.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "qmTextCtrl.h"
#include "qmTextCtrlCore.h"
#include "qmView.h"
#include "qmViewCore.h"
#include "qmMainLayout.h"
#include <wx/aui/framemanager.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <functional>

namespace {

// The open-documents panel as a list of (view, label); the selected view.
class MainDocsFakePanel : public qmOpenDocPanel {
 public:
  std::vector<std::pair<wxView*, wxString>> items;
  wxView* selected = nullptr;
  bool HasView(wxView* view) override {
    return std::any_of(items.begin(), items.end(), [&](auto& i) { return i.first == view; });
  }
  void AppendView(wxView* view, const wxString& label) override {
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
  int relabelPasses = 0;
  void RelabelAll(const std::function<wxString(wxView*)>& labelOf) override {
    ++relabelPasses;
    qmOpenDocPanel::RelabelAll(labelOf);
  }
  int sorts = 0;
  void Sort() override { ++sorts; }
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
    // No function-list search: its end would clear the status message checked below.
    if (frame) frame->StopFunctionListWindow();
    ASSERT_NE(frame, nullptr);
    frame->SetOpenDocPanel(&panel);
    wxTheApp->SetTopWindow(frame);
    qmtest::ShowOnScreen(frame, 400);
  }
  void TearDown() override {
    if (frame) {  // the fakes of a test are gone by now
      frame->SetParseQueue(nullptr);
      frame->SetCodeFolding(nullptr);
      frame->SetFunctionListPane(nullptr);
      frame->SetXmlManagerPane(nullptr);
      frame->SetBookmarkListPane(nullptr);
    }
    if (manager) manager->CloseDocuments(true);
    if (frame) {
      frame->SetOpenDocPanel(nullptr);
      wxTheApp->SetTopWindow(nullptr);
      frame->Destroy();
      qmtest::Settle(100);
    }
    delete manager;
  }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  wxString Field(int i) { return frame->GetQmStatusBar()->GetStatusText(i); }
  // Runs idle events until the event loop is quiet.
  void Idle() { qmtest::Settle(150); }
};

// A local file whose name holds a "|" is shown by its whole name: in its tab, the open-documents
// panel and the window's title ("|" parts off only a remote document's account).
TEST_F(MainDocumentsTest, ALocalNameWithABarIsShownWhole) {
  qmDocument* doc = OpenFile("notes|old.txt", "alpha\n");
  ASSERT_NE(doc, nullptr);
  qmtest::Settle(200);
  EXPECT_EQ(doc->GetTitleNameOnly(), "notes|old.txt");
  ASSERT_EQ(panel.items.size(), 1u);
  EXPECT_EQ(panel.items[0].second, "notes|old.txt");
  wxWindow* child = doc->GetFirstView()->GetFrame();
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->GetLabel(), "notes|old.txt");
  qmConfig::Instance()->titleNameOnly = true;
  frame->SetTitle(doc->GetFirstView());
  EXPECT_EQ(frame->GetTitle(), "notes|old.txt");
  qmtest::ScreenshotIfAsked();
}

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

// Closing the tab in front, the one that comes forward names the window; closing the last
// leaves no file's name in the title (only the project's part, when one is open).
TEST_F(MainDocumentsTest, ClosingTheLastTabLeavesNoFileInTheTitle) {
  const wxString admin = getuid() == 0 ? "*** Admin Instance ***   " : "";
  qmConfig::Instance()->titleNameOnly = true;
  for (const bool project : {false, true}) {
    SCOPED_TRACE(project ? "with a project" : "without a project");
    if (project) frame->SetProjectPathSource([] { return wxString("/projects/Work.qmp"); });
    qmDocument* first = OpenFile("first.txt", "a\n");
    qmDocument* second = OpenFile("second.txt", "b\n");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), "second.txt");
    ASSERT_TRUE(manager->CloseDocument(second));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), "first.txt");
    ASSERT_TRUE(manager->CloseDocument(first));
    qmtest::Settle(100);
    EXPECT_EQ(frame->GetTitle(), admin + (project ? " - Work" : ""));
  }
  frame->SetProjectPathSource(nullptr);
}

// Every open retitles its view and each retitle relabels every item: while a session's files
// are restored the items are relabelled and sorted once, after the last file, and read as
// outside it.
TEST_F(MainDocumentsTest, RestoringFilesRelabelsThePanelOnceAtTheEnd) {
  wxArrayString files;
  for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt"}) {
    const std::string path = dir + "/" + name;
    std::ofstream(path) << name << "\n";
    files.Add(wxString::FromUTF8(path));
  }
  frame->RestoreOpenFilesAndPerspective(files, wxString(), files.Last(), 0);
  EXPECT_EQ(panel.relabelPasses, 1);
  EXPECT_EQ(panel.sorts, 1);
  ASSERT_EQ(panel.items.size(), files.size());
  for (size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(panel.items[i].second, wxFileName(files[i]).GetFullName()) << i;
    EXPECT_EQ(panel.items[i].second, frame->OpenDocTitle(panel.items[i].first)) << i;
  }
  // Outside a restore each retitle relabels at once.
  auto* doc = dynamic_cast<qmDocument*>(panel.items[1].first->GetDocument());
  ASSERT_NE(doc, nullptr);
  doc->Modify(true);
  EXPECT_GT(panel.relabelPasses, 1);
  EXPECT_EQ(panel.items[1].second, "two.txt*");
  doc->Modify(false);
  // A file opened outside a restore is sorted in as it comes.
  const int sortsBefore = panel.sorts;
  ASSERT_NE(OpenFile("five.txt", "five\n"), nullptr);
  EXPECT_EQ(panel.items.size(), files.size() + 1);
  EXPECT_GT(panel.sorts, sortsBefore);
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

  // Typed text still held by the pane counts: the size is the document's as the pane sees it
  // (here "é" is two bytes), not the working file's until the edit is written.
  view->SetSelectPos(0, 0, true);
  ASSERT_TRUE(view->ReplaceSelection(wxString::FromUTF8("ab\xc3\xa9")));
  ASSERT_EQ(doc->GetFileSize(), (long long)bytes.size()) << "the edit is still in the pane";
  frame->UpdateStatusBar(view);
  Idle();
  EXPECT_EQ(Field(qmSB_SIZE), wxString::Format("Size: %zu", bytes.size() + 4));
  ASSERT_TRUE(doc->Save());
  frame->UpdateStatusBar(view);
  Idle();
  EXPECT_EQ(Field(qmSB_SIZE), wxString::Format("Size: %zu", bytes.size() + 4)) << "and the same once written";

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

// The fields an idle pass writes (a caret's line and column at every step of a macro) are drawn
// with the paint after the pass, all of them at once; a message is drawn as it is written, so
// that it shows before the work it tells of.
TEST_F(MainDocumentsTest, StatusBarDrawsIdleWritesWithThePaintAndMessagesAtOnce) {
  qmDocument* doc = OpenFile("steps.txt", "first\nsecond\nthird\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  Idle();
  const unsigned drawn = bar->DrawnAtOnce();
  const unsigned writes = frame->StatusBarWriteCount();
  struct Step {
    long long pos;
    const char* shown;
  };
  for (const Step& s : {Step{6, "Ln 2, Col 1, C0"}, Step{9, "Ln 2, Col 4, C0"}, Step{15, "Ln 3, Col 3, C0"}}) {
    view->SetSelectPos(s.pos, s.pos, true);
    frame->UpdateStatusBar(view);
    Idle();
    EXPECT_EQ(Field(qmSB_POSITION), s.shown);
  }
  EXPECT_EQ(frame->StatusBarWriteCount(), writes + 3) << "one write for each move";
  EXPECT_EQ(bar->DrawnAtOnce(), drawn) << "the idle writes wait for the paint";
  qmtest::ScreenshotIfAsked();
  frame->StatusMessageHandler("Counting lines");
  EXPECT_EQ(Field(qmSB_MESSAGE), "Counting lines");
  EXPECT_EQ(bar->DrawnAtOnce(), drawn + 1) << "a message is drawn as it is written";
  frame->FlushStatusMessage();
  EXPECT_EQ(Field(qmSB_MESSAGE), "For Help, press F1");
  EXPECT_EQ(bar->DrawnAtOnce(), drawn + 2);
}

// A write of the whole record draws the bar once, at once, with every field's new text: the
// fields are not drawn one by one as they are set. A message alone is drawn at once as well.
TEST_F(MainDocumentsTest, WritingTheStatusBarDrawsItOnceAndAtOnce) {
  Idle();
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  ASSERT_NE(bar, nullptr);
  int paints = 0;
  auto counter = [&](wxPaintEvent& event) {
    ++paints;
    event.Skip();
  };
  bar->Bind(wxEVT_PAINT, counter);
  struct Case {
    const char* name;
    const char* prefix;  // of every field's text; the message alone when null
    const char* message;
  } const cases[] = {
      {"every field new", "one ", "first message"},
      {"every field new again", "two ", "second message"},
      {"the message alone", nullptr, "third message"},
  };
  for (const Case& c : cases) {
    qmStatusBarRecord record;
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) record[i] = Field(i);
    if (c.prefix)
      for (int i = 0; i < qmSB_FIELD_COUNT; ++i) record[i] = wxString::Format("%s%d", c.prefix, i);
    record[qmSB_MESSAGE] = c.message;
    paints = 0;
    frame->WriteStatusBar(record);
    EXPECT_EQ(paints, 1) << c.name;
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i)
      if (i != qmSB_GAP) {  // the gap field is never written
        EXPECT_EQ(Field(i), record[i]) << c.name << " field " << i;
      }
    Idle();
  }
  bar->Unbind(wxEVT_PAINT, counter);
  EXPECT_FALSE(bar->IsFrozen());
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

// The panes that follow the documents, as the main window reaches them.
class MainDocsFakeFunctionList : public qmFunctionListPane {
 public:
  int refreshes = 0;
  std::vector<long long> synced;
  bool IsShown() override { return true; }
  void RefreshFunctionList() override { ++refreshes; }
  void Sync(long long line) override { synced.push_back(line); }
};

class MainDocsFakeXml : public qmXmlManagerPane, public wxEvtHandler {
 public:
  bool autoParse = true, isXml = true, cached = false, cacheFlag = false;
  std::vector<std::pair<wxString, int>> actions;
  MainDocsFakeXml() {
    Bind(qmEVT_XMLMANAGER, [this](kor::korCommandEvent& e) {
      auto* record = dynamic_cast<XMLMANAGER_ACTION_EVENT*>(e.GetClientObject());
      if (record && e.GetId() == 10005) actions.emplace_back(record->path, record->action);
    });
  }
  bool IsShown() override { return true; }
  bool AutoParse() override { return autoParse; }
  bool ParseExt(qmDocument*, bool) override { return isXml; }
  bool IsCacheFor(const wxString&, bool& flag) override {
    flag = cacheFlag;
    return cached;
  }
  wxEvtHandler* GetActionHandler() override { return this; }
};

class MainDocsFakeBookmarks : public qmBookmarkListPane {
 public:
  int loads = 0;
  bool IsShown() override { return true; }
  void LoadListCtrl(int mode) override {
    if (mode == 0) ++loads;
  }
};

class MainDocsRecordingFolding : public qmCodeFoldingRequests {
 public:
  std::vector<qmDocument*> asked;
  int released = 0;
  void SendRestartParser(qmDocument* document, bool) override { asked.push_back(document); }
  void ReleaseTextControl(qmTextCtrl* control) override { released += control != nullptr; }
};

std::string MainDocsNumberedLines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
  return text;
}

TEST_F(MainDocumentsTest, FunctionListXmlAndBookmarkPanesFollowTheViews) {
  MainDocsFakeFunctionList functions;
  MainDocsFakeXml xml;
  MainDocsFakeBookmarks bookmarks;
  frame->SetFunctionListPane(&functions);
  frame->SetXmlManagerPane(&xml);
  frame->SetBookmarkListPane(&bookmarks);
  qmDocument* doc = OpenFile("data.xml", MainDocsNumberedLines(50));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  const wxString path = doc->GetFilename();

  // Activation: the list is rebuilt, the XML manager parses the file, the bookmarks reload.
  const int refreshes = functions.refreshes, loads = bookmarks.loads;
  xml.actions.clear();
  view->SetPendingXml(true);
  frame->ActivatingView(view);
  qmtest::Settle(100);
  EXPECT_EQ(functions.refreshes, refreshes + 1);
  EXPECT_EQ(bookmarks.loads, loads + 1);
  ASSERT_EQ(xml.actions.size(), 1u);
  EXPECT_EQ(xml.actions[0], std::make_pair(path, 2));
  EXPECT_FALSE(view->GetPendingXml());

  // The XML rule: parsing off and no cache clears the tree; a cached result is not parsed
  // again without force.
  struct XmlCase {
    bool autoParse, cached, cacheFlag, force;
    int action;  // 0: nothing queued
  };
  for (const XmlCase& c : {XmlCase{false, false, false, false, 3}, XmlCase{true, true, false, false, 0},
                           XmlCase{true, true, false, true, 2}, XmlCase{false, true, true, false, 3}}) {
    xml.actions.clear();
    xml.autoParse = c.autoParse;
    xml.cached = c.cached;
    xml.cacheFlag = c.cacheFlag;
    frame->ProcessXml(doc, c.force, false);
    qmtest::Settle(50);
    if (c.action == 0) {
      EXPECT_TRUE(xml.actions.empty()) << c.autoParse << c.cached << c.force;
    } else {
      ASSERT_EQ(xml.actions.size(), 1u) << c.autoParse << c.cached << c.force;
      EXPECT_EQ(xml.actions[0].second, c.action);
    }
  }

  // A caret move to another line: the function list follows to that line (1-based) and the
  // status bar follows on the next idle event without being asked.
  functions.synced.clear();
  const long long line10 = static_cast<long long>(MainDocsNumberedLines(9).size());
  // (the view takes the caret from its control, as after a key or a click)
  view->SetSelectPos(line10 + 2, line10 + 2, true);
  view->GetAndSetSelOnPane(view->GetActivePaneId(), 0);
  Idle();
  ASSERT_FALSE(functions.synced.empty());
  EXPECT_EQ(functions.synced.back(), 10);
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 10, Col 3, C0");
  const size_t syncs = functions.synced.size();
  view->SetSelectPos(line10 + 4, line10 + 4, true);  // same line: no new sync
  view->GetAndSetSelOnPane(view->GetActivePaneId(), 0);
  Idle();
  EXPECT_EQ(functions.synced.size(), syncs);
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 10, Col 5, C0");

  // Closing the view refreshes the list and the bookmarks once more.
  manager->CloseDocuments(true);
  qmtest::Settle(200);
  EXPECT_GT(functions.refreshes, refreshes + 1);
  EXPECT_GT(bookmarks.loads, loads + 1);
  frame->SetFunctionListPane(nullptr);
  frame->SetXmlManagerPane(nullptr);
  frame->SetBookmarkListPane(nullptr);
}

// After a change of text the analysis waits six idle events; an analysis asked for directly
// resets every pane's countdown. A closing control is handed back by the folding thread first.
TEST_F(MainDocumentsTest, DelayedFoldingAnalysisCountsIdleEvents) {
  MainDocsRecordingFolding folding;
  frame->SetCodeFolding(&folding);
  frame->SetStartupComplete(true);
  qmDocument* doc = OpenFile("fold.txt", MainDocsNumberedLines(20));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  Idle();
  folding.asked.clear();

  // A change inside a line reaches the window through the documents' link.
  qmDocumentMainWindow().InitiateCFAnalysisOnIdle(*view);
  EXPECT_EQ(view->GetDelayedTextChangeCounterOnPane(view->GetActivePaneId()), 6u);
  for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
  EXPECT_LE(view->GetDelayedTextChangeCounterOnPane(view->GetActivePaneId()), 1u);
  for (int i = 0; i < 5; ++i) wxTheApp->ProcessIdle();
  EXPECT_EQ(view->GetDelayedTextChangeCounterOnPane(view->GetActivePaneId()), 0u);
  ASSERT_EQ(folding.asked.size(), 1u);
  EXPECT_EQ(folding.asked[0], doc);

  frame->InitiateCFAnalysisOnIdle(view);
  frame->InitiateCFAnalysis(doc, true);
  EXPECT_EQ(view->GetDelayedTextChangeCounterOnPane(view->GetActivePaneId()), 0u);
  for (int i = 0; i < 8; ++i) wxTheApp->ProcessIdle();
  EXPECT_EQ(folding.asked.size(), 2u);

  manager->CloseDocuments(true);
  qmtest::Settle(200);
  EXPECT_GE(folding.released, 1);
  frame->SetCodeFolding(nullptr);
}

// The folding column: a highlighted document shows it while the folding worker takes its size,
// other documents follow "Show Hide All Files", and "Show Hide Fold Lines" off hides it.
TEST_F(MainDocumentsTest, FoldingColumnFollowsTheSettings) {
  qmDocument* doc = OpenFile("fold.c", MainDocsNumberedLines(20));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  qmConfig* config = qmConfig::Instance();
  const struct {
    bool foldLines, allFiles, highlighted, shown;
  } cases[] = {
      {true, false, true, true},  {true, false, false, false}, {true, true, false, true},
      {false, true, true, false}, {false, true, false, false},
  };
  for (const auto& c : cases) {
    config->showHideFoldLines = c.foldLines;
    config->showHideAllFiles = c.allFiles;
    doc->SetSyntaxFileType(c.highlighted ? 5 : -1);
    view->UpdateAllSettings(false);
    for (unsigned pane : view->GetPaneIds()) {
      ASSERT_NE(view->GetTextCtrl(pane), nullptr);
      EXPECT_EQ(view->GetTextCtrl(pane)->IsFoldingEnabled(), c.shown)
          << c.foldLines << c.allFiles << c.highlighted << " pane " << pane;
    }
  }
  config->showHideFoldLines = true;
  config->showHideAllFiles = false;
}

// A highlighted document's folding column: "No Temp Threshold" counts KiB and only raises the
// size limit above 51,200,000 bytes, yet never past the size the folding worker analyses, so a
// column that shows is one the worker fills. The working copy grows as a hole of zeros.
TEST_F(MainDocumentsTest, FoldingColumnStopsWhereTheWorkerStops) {
  qmDocument* doc = OpenFile("size.c", MainDocsNumberedLines(20));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  qmConfig* config = qmConfig::Instance();
  const int thresholdBefore = config->noTempThreshold;
  qmFile& working = doc->GetWorkingFile();
  ASSERT_TRUE(working.IsOpened());
  const long long original = doc->GetFileSize();
  doc->SetSyntaxFileType(5);
  const struct {
    int thresholdKiB;
    long long size;
    bool shown;
  } cases[] = {
      {0, 51199999, true},           {0, 51200000, false},         {1, 2048, true},
      {40000, 45000000, true},       {60000, 51199999, true},      {60000, 55000000, false},
      {60000000, 55000000, false},   {-5, 1000, true},
  };
  for (const auto& c : cases) {
    config->noTempThreshold = c.thresholdKiB;
    ASSERT_TRUE(working.SetLength(c.size));
    ASSERT_EQ(doc->GetFileSize(), c.size);
    EXPECT_EQ(view->ShowFolding(), c.shown) << c.thresholdKiB << " KiB, " << c.size << " bytes";
  }
  ASSERT_TRUE(working.SetLength(original));
  config->noTempThreshold = thresholdBefore;
}

// A document is highlighted when it has a language, the first one (index 0) included; no
// language (-1) is not.
TEST_F(MainDocumentsTest, HighlightingCountsEveryLanguage) {
  qmDocument* doc = OpenFile("lang.txt", MainDocsNumberedLines(3));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  const struct {
    int language;
    bool highlighted;
  } cases[] = {{0, true}, {5, true}, {-1, false}};
  for (const auto& c : cases) {
    doc->SetSyntaxFileType(c.language);
    EXPECT_EQ(view->IsSyntaxHighlighted(), c.highlighted) << "language " << c.language;
  }
  doc->SetSyntaxFileType(-1);
}

// With synchronised scrolling on, a scroll in one view scrolls the views of other documents.
TEST_F(MainDocumentsTest, SynchronisedScrollingMovesEveryView) {
  qmDocument* first = OpenFile("a.txt", MainDocsNumberedLines(3000));
  qmDocument* second = OpenFile("b.txt", MainDocsNumberedLines(3000));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  auto* a = dynamic_cast<qmView*>(first->GetFirstView());
  auto* b = dynamic_cast<qmView*>(second->GetFirstView());
  ASSERT_TRUE(a && b);
  qmConfig* config = qmConfig::Instance();
  const bool saved = config->synchronizedScrolling;

  config->synchronizedScrolling = false;
  a->OnVScroll(qmScrollPageDown, 0);
  Idle();
  EXPECT_GT(a->FileFirstVisLinePosOnPane(a->GetActivePaneId()), 0);
  EXPECT_EQ(b->FileFirstVisLinePosOnPane(b->GetActivePaneId()), 0);

  config->synchronizedScrolling = true;
  const long long before = a->FileFirstVisLinePosOnPane(a->GetActivePaneId());
  a->OnVScroll(qmScrollPageDown, 0);
  Idle();
  EXPECT_GT(a->FileFirstVisLinePosOnPane(a->GetActivePaneId()), before);
  EXPECT_GT(b->FileFirstVisLinePosOnPane(b->GetActivePaneId()), 0);
  config->synchronizedScrolling = saved;
}

// The position field counts characters from the start of the file line (a tab to its stop, every
// two columns in a text file; the earlier pieces of a line cut into pieces added), never bytes;
// hex mode shows the offset in lower case. It follows the caret however it moved: a bare
// selection change, Go to line, a find.
TEST_F(MainDocumentsTest, StatusBarColumnCountsCharactersFromTheLineStart) {
  const std::string longLine = std::string(5000, 'a') + "\n";
  std::string hexBytes;
  for (int i = 0; i < 64; ++i) hexBytes += char('A' + i % 26);
  struct Case {
    const char* name;
    std::string bytes;
    long long caret;  // a file offset
    bool hex;
    const char* shown;
  } cases[] = {
      {"ascii.txt", "one\nabcdef\n", 8, false, "Ln 2, Col 5"},
      {"accents.txt", "x\nd\xc3\xa9j\xc3\xa0 vu\n", 8, false, "Ln 2, Col 5"},
      {"cjk.txt", "\xe4\xb8\xad\xe4\xb8\xad\xe4\xb8\xadx\n", 9, false, "Ln 1, Col 4"},
      {"tabs.txt", "\t\tx\ty\n", 3, false, "Ln 1, Col 6"},
      {"wide.txt", std::string("\xff\xfe" "a\0b\0\n\0c\0d\0e\0\n\0", 18), 12, false, "Ln 2, Col 3"},
      {"long.txt", longLine, 4500, false, "Ln 1, Col 4501"},
      {"hex.bin", hexBytes, 47, true, "Pos: 2fH, 47"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmDocument* doc = OpenFile(c.name, c.bytes);
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    Idle();
    if (c.hex) {
      wxCommandEvent hexEdit(wxEVT_MENU, ID_HEX_EDIT);
      view->ProcessEvent(hexEdit);
      Idle();
      ASSERT_TRUE(view->IsHexMode());
    }
    view->SetSelectPos(c.caret, c.caret, true);
    frame->UpdateStatusBar(view);
    Idle();
    EXPECT_EQ(Field(qmSB_POSITION), wxString(c.shown) + ", C0");
    manager->CloseDocuments(true);
    Idle();
  }

  // Go to line and a find move the caret; the field shows where it went.
  qmDocument* doc = OpenFile("moves.txt", "first\n\td\xc3\xa9j\xc3\xa0 vu\nthird line\n");
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
  ASSERT_NE(view, nullptr);
  Idle();
  frame->ActivateGoToLineCol(view, 3, 4);
  Idle();
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 3, Col 4, C0");
  view->SetSelectPos(0, 0, true);
  frame->UpdateStatusBar(view);
  Idle();
  qmConfig::Instance()->frFindWhat = "vu";
  ASSERT_NE(frame->GetFindReplace(), nullptr);
  frame->GetFindReplace()->DoFindReplaceCommand(FR_FIND, FR_CMD_FIND_NEXT, FR_STATE_DIALOG, false, nullptr, nullptr);
  Idle();
  int64_t start = 0, end = 0;
  view->GetSelectPos(start, end);
  EXPECT_EQ(end, 16);
  // After the tab (to the stop at column 3 of a text file), "déjà " and "vu".
  EXPECT_EQ(Field(qmSB_POSITION), "Ln 2, Col 10, C0");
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

// Makes built-in themes current for a test. A library it makes goes at its end, and a theme it
// makes current gives way to the one before: a later test finds the windows as without them.
class MainDocsThemeScope {
 public:
  MainDocsThemeScope() : made_(korThemes::ThemeLibrary::GetPtr() == nullptr) {
    if (!made_) before_ = korThemes::ThemeLibrary::Get()->GetCurrentIterator();
  }
  ~MainDocsThemeScope() {
    using korThemes::ThemeLibrary;
    if (!ThemeLibrary::GetPtr()) return;
    if (made_)
      ThemeLibrary::Done();
    else
      ThemeLibrary::Get()->SetCurrentIterator(before_);
    korThemes::ThemableControl::ApplyThemes();
  }
  MainDocsThemeScope(const MainDocsThemeScope&) = delete;
  MainDocsThemeScope& operator=(const MainDocsThemeScope&) = delete;

  // Makes the built-in theme `name` current and applies it; false when it is not there.
  bool Use(const char* name) {
    using korThemes::ThemeLibrary;
    if (!ThemeLibrary::GetPtr()) {
      ThemeLibrary::Init(korThemes::Theme::MODE_EDITOR);
      ThemeLibrary::Get()->LoadDefaultThemes(name);
    }
    ThemeLibrary::Get()->SetCurrent(name);
    if (!ThemeLibrary::Get()->GetCurrent()) return false;
    korThemes::ThemableControl::ApplyThemes();
    return !ThemeLibrary::IsCurrentClassicTheme();
  }

 private:
  bool made_;
  korThemes::ThemeLibrary::iterator before_{};
};

// Every field is as wide as its text in the bar's font needs: the text drawn five pixels in
// from the field's left edge ends inside the field, before the drop-down button of the encoding
// and syntax fields; the read-only toggle holds its label. On the screen the drawn text ends
// where its measure says: nothing of it reaches the field's right edge.
TEST_F(MainDocumentsTest, EveryFieldHoldsItsWholeText) {
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  ASSERT_NE(bar, nullptr);
  struct Case {
    const char* name;
    const char* texts[qmSB_FIELD_COUNT];  // message, position, carets, ..., caps
  } const cases[] = {
      {"a text file",
       {"For Help, press F1", "Ln 1, Col 1, C0", "", "LF", "UTF-8", "No Highlighting", "Mod: Jan 4, 2027 00:00:49",
        "Size: 30", "", "R/W", ""}},
      {"long texts",
       {"Incremental Search: needle", "Ln 123456789, Col 20001, C9", "12 active carets", "CRLF",
        "Windows-1252", "JavaScript", "Mod: Dec 30, 2026 11:59:59 PM", "Size: 1234567890123   Sel: 1234567890",
        "", "R/O", "CAP"}},
      {"hex mode", {"For Help, press F1", "Pos: 7fffffffffH, 549755813887, C0", "", "CR", "UTF-16LE", "C/C++",
                    "", "Size: 549755813888", "", "R/W", "CAP"}},
      {"short texts", {"x", "Ln 1, Col 1, C0", "", "LF", "", "", "", "Size: 0", "", "R/W", ""}},
  };
  wxWindow* encoding = bar->FindWindow(ID_SB_ENCODING);
  wxWindow* syntax = bar->FindWindow(ID_SB_SYNTAX);
  wxWindow* toggle = bar->FindWindow(ID_SB_READONLY);
  ASSERT_TRUE(encoding && syntax && toggle);
  // In the look the tests start in and in a theme of the bar's own drawing.
  using korThemes::ThemeLibrary;
  MainDocsThemeScope themes;
  for (const char* look : {"", ThemeLibrary::MIDNIGHT})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (*look ? std::string(" in ") + look : std::string()));
    if (*look) ASSERT_TRUE(themes.Use(look));
    qmStatusBarRecord record;
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) record[i] = c.texts[i];
    frame->WriteStatusBar(record);
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    const auto width = [&](int i) { return dc.GetTextExtent(record[i]).GetWidth(); };
    // A window wide enough for the fixed fields and the whole message.
    int fixed = 0;
    for (int i = 1; i < qmSB_FIELD_COUNT; ++i) fixed += bar->GetStatusWidth(i);
    const int wanted = fixed + width(qmSB_MESSAGE) + 60;
    ASSERT_LE(wanted, 1580);
    frame->SetSize(wxSize(wanted, 600));
    qmtest::RunLoopUntil([&] { return bar->GetSize().GetWidth() >= wanted - 20; }, std::chrono::seconds(3));
    Idle();
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) EXPECT_EQ(bar->GetStatusText(i), record[i]) << i;
    qmtest::ScreenshotIfAsked();
    const qmtest::Shot shot(wxRect(bar->GetScreenPosition(), bar->GetSize()));
    ASSERT_TRUE(shot.ok());
    wxRect gap;
    ASSERT_TRUE(bar->GetFieldRect(qmSB_GAP, gap));
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) {
      if (record[i].empty() || i == qmSB_READONLY) continue;
      wxRect r;
      ASSERT_TRUE(bar->GetFieldRect(i, r)) << i;
      int right = r.GetRight();
      if (i == qmSB_ENCODING) right = encoding->GetPosition().x - 1;
      if (i == qmSB_SYNTAX) right = syntax->GetPosition().x - 1;
      const int textEnd = r.x + 5 + width(i);
      EXPECT_LT(textEnd, right) << "field " << i << " \"" << record[i] << "\"";
      // The columns between the text's end and the field's edge show the bar's background, row
      // by row as the always empty gap field shows it.
      int inked = 0, tail = 0;
      for (int y = r.y + 2; y < r.GetBottom() - 1; ++y) {
        const qmtest::Pixel ground = shot.At(gap.x + gap.width / 2, y);
        for (int x = r.x + 5; x <= textEnd; ++x) inked += !(shot.At(x, y) == ground);
        for (int x = textEnd + 2; x < right - 1; ++x) tail += !(shot.At(x, y) == ground);
      }
      EXPECT_GT(inked, 0) << "field " << i << " is drawn";
      EXPECT_EQ(tail, 0) << "field " << i << " \"" << record[i] << "\" reaches its edge";
    }
    wxClientDC toggleDc(toggle);
    toggleDc.SetFont(toggle->GetFont());
    EXPECT_LE(toggleDc.GetTextExtent(record[qmSB_READONLY]).GetWidth() + 10, toggle->GetSize().GetWidth());
  }
}

// A write lays out only what changed: the read-only toggle keeps the label it shows (a new one
// lays the button out again) and a text measured at the last write is not measured again; what
// the bar shows is what a full write shows.
TEST_F(MainDocumentsTest, StatusBarWriteLeavesUnchangedLabelsAndWidths) {
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  ASSERT_NE(bar, nullptr);
  auto* toggle = dynamic_cast<wxToggleButton*>(bar->FindWindow(ID_SB_READONLY));
  ASSERT_NE(toggle, nullptr);
  qmStatusBarRecord record;
  record[qmSB_MESSAGE] = "For Help, press F1";
  record[qmSB_POSITION] = "Ln 1, Col 1, C0";
  record[qmSB_EOL] = "LF";
  record[qmSB_ENCODING] = "UTF-8";
  record[qmSB_SYNTAX] = "No Highlighting";
  record[qmSB_SIZE] = "Size: 30";
  record[qmSB_READONLY] = "R/W";
  frame->WriteStatusBar(record);
  const auto expectedWidth = [&](int field) {
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    return std::max(60, dc.GetTextExtent(record[field]).GetWidth() + 20);
  };
  struct Step {
    const char* name;
    int field;
    const char* text;
    unsigned labels, measures;  // label writes and texts measured by the write
  } const steps[] = {
      {"nothing changed", qmSB_MESSAGE, "For Help, press F1", 0, 0},
      {"a caret move", qmSB_POSITION, "Ln 123456, Col 78, C0", 0, 1},
      {"read-only", qmSB_READONLY, "R/O", 1, 1},
      {"the same again", qmSB_READONLY, "R/O", 0, 0},
      {"writable again", qmSB_READONLY, "R/W", 1, 1},
      {"a message", qmSB_MESSAGE, "Searching...", 0, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const unsigned labels = frame->ReadOnlyLabelWriteCount(), measures = frame->StatusTextMeasureCount();
    record[step.field] = step.text;
    frame->WriteStatusBar(record);
    EXPECT_EQ(frame->ReadOnlyLabelWriteCount(), labels + step.labels);
    EXPECT_EQ(frame->StatusTextMeasureCount(), measures + step.measures);
    EXPECT_EQ(toggle->GetLabel(), record[qmSB_READONLY]);
    EXPECT_EQ(toggle->GetValue(), record[qmSB_READONLY] == "R/O");
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) EXPECT_EQ(bar->GetStatusText(i), record[i]) << i;
    EXPECT_EQ(bar->GetStatusWidth(qmSB_POSITION), expectedWidth(qmSB_POSITION));
    EXPECT_EQ(bar->GetStatusWidth(qmSB_SIZE), expectedWidth(qmSB_SIZE));
  }
  // Another font measures every text again, and the widths follow it.
  const wxFont font = bar->GetFont();
  bar->SetFont(font.Scaled(1.5f));
  const unsigned measures = frame->StatusTextMeasureCount();
  frame->WriteStatusBar(record);
  EXPECT_GE(frame->StatusTextMeasureCount(), measures + 6) << "position, EOL, encoding, syntax, size, read-only";
  EXPECT_EQ(bar->GetStatusWidth(qmSB_POSITION), expectedWidth(qmSB_POSITION));
  bar->SetFont(font);
  frame->WriteStatusBar(record);
  EXPECT_EQ(bar->GetStatusWidth(qmSB_POSITION), expectedWidth(qmSB_POSITION));
}

// The encoding and syntax buttons show their arrows, a small upward triangle above a small
// downward one, in a colour that stands out from the button's face: in the look the tests start
// in, in a light theme and in a dark one, and again after a switch back from the dark one. With
// no file open the buttons are disabled and their arrows fade as a disabled label does: still
// there, but no longer standing out from the face.
TEST_F(MainDocumentsTest, DropButtonArrowsStandOutFromTheirFace) {
  korThemes::korStatusBar* bar = frame->GetQmStatusBar();
  ASSERT_NE(bar, nullptr);
  wxWindow* buttons[] = {bar->FindWindow(ID_SB_ENCODING), bar->FindWindow(ID_SB_SYNTAX)};
  ASSERT_TRUE(buttons[0] && buttons[1]);
  qmStatusBarRecord record;
  record[qmSB_MESSAGE] = "For Help, press F1";
  record[qmSB_ENCODING] = "UTF-8";
  record[qmSB_SYNTAX] = "No Highlighting";
  frame->WriteStatusBar(record);
  frame->SetSize(wxSize(1000, 600));
  qmtest::RunLoopUntil([&] { return bar->GetSize().GetWidth() >= 980; }, std::chrono::seconds(3));
  // How far apart two colours are to the eye: the ratio of their relative luminances.
  const auto luminance = [](const qmtest::Pixel& p) {
    const auto linear = [](int c) {
      const double v = c / 255.0;
      return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(p.r) + 0.7152 * linear(p.g) + 0.0722 * linear(p.b);
  };
  const auto contrast = [&](const qmtest::Pixel& a, const qmtest::Pixel& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  };
  // Row by row, the pixels inside the border that differ from the face beside the arrows by
  // at least `least` (the face is a vertical gradient: one colour along a row).
  const auto arrowRows = [&](const qmtest::Shot& shot, double least) {
    std::vector<int> rows;
    for (int y = 1; y < shot.height() - 1; ++y) {
      const qmtest::Pixel face = shot.At(3, y);
      int inked = 0;
      for (int x = 3; x < shot.width() - 3; ++x) inked += contrast(shot.At(x, y), face) >= least;
      rows.push_back(inked);
    }
    while (!rows.empty() && rows.front() == 0) rows.erase(rows.begin());
    while (!rows.empty() && rows.back() == 0) rows.pop_back();
    return rows;
  };
  const std::vector<int> arrows{1, 3, 5, 0, 0, 5, 3, 1};
  using korThemes::ThemeLibrary;
  MainDocsThemeScope themes;
  for (const bool withFile : {false, true}) {
    SCOPED_TRACE(withFile ? "a file open" : "no file open");
    if (withFile) ASSERT_NE(OpenFile("drop.txt", "one\n"), nullptr);
    frame->WriteStatusBar(record);
    for (const char* look : {"", ThemeLibrary::MODERN_LIGHT, ThemeLibrary::MIDNIGHT, ThemeLibrary::MODERN_LIGHT}) {
      SCOPED_TRACE(*look ? look : "the starting look");
      if (*look) ASSERT_TRUE(themes.Use(look));
      Idle();
      qmtest::ScreenshotIfAsked();
      for (wxWindow* button : buttons) {
        SCOPED_TRACE(button->GetId() == ID_SB_ENCODING ? "encoding button" : "syntax button");
        EXPECT_EQ(button->IsEnabled(), withFile);
        const qmtest::Shot shot(qmtest::ScreenRectOf(button));
        ASSERT_TRUE(shot.ok());
        ASSERT_GE(shot.width(), 20);
        if (withFile) {
          EXPECT_EQ(arrowRows(shot, 3.0), arrows);
        } else {
          EXPECT_EQ(arrowRows(shot, 1.1), arrows);
          EXPECT_EQ(arrowRows(shot, 3.0), std::vector<int>{});
        }
      }
    }
  }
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

TEST_F(MainDocumentsTest, SaveAllCommandWritesEveryTypedDocument) {
  // The menu item and its key raise the command at the main window; what was typed in each
  // tab reaches its file, the untouched one keeps its bytes.
  qmDocument* first = OpenFile("first.txt", "one\r\n");
  qmDocument* second = OpenFile("second.txt", "two\n");
  qmDocument* untouched = OpenFile("untouched.txt", "three\r");
  ASSERT_TRUE(first && second && untouched);
  for (qmDocument* doc : {first, second}) {
    auto* view = dynamic_cast<qmView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->ReplaceSelection("typed "));
    ASSERT_TRUE(doc->IsModified());
  }
  wxCommandEvent command(wxEVT_MENU, ID_FILE_SAVE_ALL);
  command.SetEventObject(frame);
  EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
  Idle();
  EXPECT_FALSE(first->IsModified());
  EXPECT_FALSE(second->IsModified());
  EXPECT_EQ(qmtest::ReadFile(dir + "/first.txt"), "typed one\r\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/second.txt"), "typed two\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/untouched.txt"), "three\r");
}

namespace {

class MainDocsRecorder : public qmMacroRecorder {
 public:
  bool IsRecording() const override { return true; }
  void AppendRecord(const qmMacroRecord& record) override { codes.push_back(record.code); }
  std::vector<int> codes;
};

}  // namespace

TEST_F(MainDocumentsTest, WindowCommandsToggleWhatTheirItemsName) {
  // Each View command raised at the main window turns its pane, bar or style over, and the
  // second time back.
  ASSERT_NE(OpenFile("one.txt", "one\n"), nullptr);
  qmAuiManager& aui = frame->GetAuiManager();
  wxMenu* toolbars = frame->GetToolbarsMenu();
  ASSERT_NE(toolbars, nullptr);
  const wxArrayString names = frame->GetToolBarNames();
  ASSERT_FALSE(names.empty());
  // The submenu's item of the first toolbar, as the toolbars menu lists them.
  if (toolbars->GetMenuItemCount() == 0) toolbars->AppendCheckItem(ID_VIEW_TOOLBAR1, names[0]);
  wxMenuItem* toolbarItem = toolbars->FindItemByPosition(0);
  const wxString toolbarName = wxMenuItem::GetLabelText(toolbarItem->GetItemLabel());
  auto paneShown = [&](const wxString& name) {
    return [&aui, name] {
      wxAuiPaneInfo& pane = aui.GetPane(name);
      return pane.IsOk() && pane.window && pane.IsShown();
    };
  };
  // An auto-hidden pane slides open each time instead.
  auto autoHidden = [&](const wxString& name) {
    return aui.GetPane(name).HasFlag(kor::AuiPaneInfo::optionAutoHide);
  };
  struct Case {
    const char* what;
    int id;
    std::function<bool()> state;
    bool slides;
  } cases[] = {
      {"workspace manager", ID_PRJFRAME, paneShown(IDS_WORKSPACE_MANAGER_ID), autoHidden(IDS_WORKSPACE_MANAGER_ID)},
      {"output window", CG_ID_VIEW_OUTPUTWINDOW, paneShown(IDS_OUTPUT_WINDOW_ID), autoHidden(IDS_OUTPUT_WINDOW_ID)},
      {"function list", CG_ID_VIEW_FUNCLIST, paneShown(IDS_FUNCTION_LIST_ID), autoHidden(IDS_FUNCTION_LIST_ID)},
      {"bookmark list", CG_ID_VIEW_BOOKLIST, paneShown(IDS_BOOKMARK_LIST_ID), autoHidden(IDS_BOOKMARK_LIST_ID)},
      {"first toolbar of the toolbars menu", toolbarItem->GetId(), paneShown(toolbarName), autoHidden(toolbarName)},
      {"status bar", ID_VIEW_STATUS_BAR, [&] { return frame->GetStatusBar()->IsShown(); }, false},
      {"always on top", ID_VIEW_ALWAYSONTOP, [&] { return (frame->GetWindowStyleFlag() & wxSTAY_ON_TOP) != 0; }, false},
  };
  for (const Case& c : cases) {
    const bool before = c.state();
    for (bool expected : {!before || c.slides, before || c.slides}) {
      wxCommandEvent command(wxEVT_MENU, c.id);
      command.SetEventObject(frame);
      EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command)) << c.what;
      Idle();
      EXPECT_EQ(c.state(), expected) << c.what;
    }
  }

  // Show all toolbars follows the item's check mark.
  for (bool checked : {false, true}) {
    wxCommandEvent command(wxEVT_MENU, ID_SHOWALL_TOOLBARS);
    command.SetEventObject(frame);
    command.SetInt(checked);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command));
    Idle();
    for (const wxString& name : names)
      if (aui.GetPane(name).window) EXPECT_EQ(aui.GetPane(name).IsShown(), checked) << name;
  }
}

TEST_F(MainDocumentsTest, NextAndPreviousWindowSwitchTabsAndAreRecorded) {
  qmDocument* first = OpenFile("first.txt", "one\n");
  qmDocument* second = OpenFile("second.txt", "two\n");
  ASSERT_TRUE(first && second);
  Idle();
  MainDocsRecorder recorder;
  frame->SetMacroRecorder(&recorder);
  struct Case {
    int id;
    int code;
  } cases[] = {{ID_NEXTWINDOW, 110}, {ID_PREVWINDOW, 112}};
  for (const Case& c : cases) {
    wxDocument* before = manager->GetCurrentDocument();
    ASSERT_TRUE(before == first || before == second);
    wxCommandEvent command(wxEVT_MENU, c.id);
    command.SetEventObject(frame);
    EXPECT_TRUE(frame->GetEventHandler()->ProcessEvent(command)) << c.id;
    Idle();
    EXPECT_EQ(manager->GetCurrentDocument(), before == first ? second : first) << c.id;
    ASSERT_FALSE(recorder.codes.empty()) << c.id;
    EXPECT_EQ(recorder.codes.back(), c.code);
  }
  EXPECT_EQ(recorder.codes.size(), 2u);
  frame->SetMacroRecorder(nullptr);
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

  // The pressed button had the focus: hiding the bar gives it back to the text.
  yes->SetFocus();
  qmtest::Settle(50);
  ASSERT_EQ(wxWindow::FindFocus(), yes);
  tab->HideNotification();
  EXPECT_EQ(tab->GetNotification(), nullptr);
  qmtest::Settle(50);
  EXPECT_EQ(wxWindow::FindFocus(), dynamic_cast<qmView*>(doc->GetFirstView())->GetActivePane());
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
