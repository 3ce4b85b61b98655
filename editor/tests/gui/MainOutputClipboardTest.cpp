// The main window's output window fed by output batches from a worker thread, its copy commands,
// the ten clipboards against the real X clipboard (read and written by xclip), and the
// navigation history losing a closed view's entries.
#include <gtest/gtest.h>

#include <utility>

#include <wx/dataobj.h>
#include <wx/menu.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "MainWindowHost.h"
#include "QmTest.h"
#include "UserCB.h"
#include "XclipHelpers.h"
#include "commandid.h"
#include "korContainers.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmListBox.h"
#include "qmOutputNotebook.h"
#include "qmUtf8TextDataObject.h"
#include "qmView.h"
#include "qmViewCore.h"

namespace {

// With QM_SCREENSHOT_DIR set, the screen as a person would see it at this step.
void OutputClipStep(const std::string& name) {
  qmtest::Settle(200);
  if (const char* dir = std::getenv("QM_SCREENSHOT_DIR"))
    qmtest::Shell(std::string("import -window root '") + dir + "/output-" + name + ".png'");
}

// A macro being recorded that keeps what is appended to it.
class OutputClipRecorder : public qmMacroRecorder {
 public:
  bool recording = true;
  std::vector<qmMacroRecord> records;
  bool IsRecording() const override { return recording; }
  void AppendRecord(const qmMacroRecord& record) override { records.push_back(record); }
};

// The clipboard history pane: its entries as "source|size|text".
class OutputClipHistory : public qmClipboardHistoryPane {
 public:
  std::vector<std::string> entries;
  void AppendClipHist(const wxString& source, size_t size, const wxString& text) override {
    entries.push_back(source.utf8_string() + "|" + std::to_string(size) + "|" + text.utf8_string());
  }
};

class MainOutputClipboardTest : public qmtest::MainWindowFixture {
 protected:
  std::string dir;

  void SetUp() override {
    MainWindowFixture::SetUp();
    dir = qmtest::MakeTempDir("outclip");
    ASSERT_NE(Open(), nullptr);
  }
  void TearDown() override {
    if (frame) {
      frame->SetMacroRecorder(nullptr);
      frame->SetClipboardHistoryPane(nullptr);
    }
    MainWindowFixture::TearDown();
  }
  qmListBox* Page() { return dynamic_cast<qmListBox*>(frame->GetOutputPage()); }
  std::vector<std::string> PageLines() {
    std::vector<std::string> lines;
    for (size_t i = 0; i < Page()->GetCount(); ++i) lines.push_back(Page()->GetString(i).utf8_string());
    return lines;
  }
  // Posts one batch from this thread and lets the window handle it.
  void Post(uint32_t flags, std::initializer_list<const char*> texts) {
    std::vector<OUTWINSTRUCT> queue;
    for (const char* t : texts) {
      OUTWINSTRUCT line;
      line.text = wxString::FromUTF8(t);
      queue.push_back(line);
    }
    PostOutput(frame, queue, flags);
    qmtest::Settle(50);
  }
  wxAuiPaneInfo& OutputPane() { return frame->GetAuiManager().GetPane(IDS_OUTPUT_WINDOW_ID); }
  qmDocument* OpenFile(const std::string& name, const std::string& bytes) {
    return qmtest::OpenEditorFile(*manager, dir, name, bytes);
  }
  static qmView* ViewOf(qmDocument* doc) {
    for (wxView* v : doc->GetViewsVector())
      if (auto* view = dynamic_cast<qmView*>(v)) return view;
    return nullptr;
  }
};

TEST_F(MainOutputClipboardTest, AMillionWorkerLinesArriveInOrder) {
  ASSERT_NE(Page(), nullptr);
  const std::string sent = dir + "/sent.txt";
  constexpr int kLines = 1000000;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    std::ofstream out(sent);
    std::vector<OUTWINSTRUCT> queue;
    for (int i = 1; i <= kLines; ++i) {
      OUTWINSTRUCT line;
      line.text = wxString::Format("/src/file%d.c(%d): match %d", i % 97, i, i);
      line.file = "/src/file.c";
      line.line = i;
      line.flags = 0x1009;
      out << line.text.utf8_string() << '\n';
      queue.push_back(std::move(line));
      if (queue.size() == qmOutputBatch::kMaxLines) PostOutput(frame, queue, 0x1002);
    }
    PostOutput(frame, queue, 0x1002);
    done = true;
  });
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return done && Page()->GetCount() == kLines; }, std::chrono::seconds(120)));
  worker.join();
  qmtest::Settle(100);
  const qmtest::RunResult wc = qmtest::Run({"wc", "-l", sent});
  EXPECT_EQ(std::to_string(Page()->GetCount()) + " " + sent + "\n", wc.out);
  EXPECT_EQ(Page()->GetString(0), "/src/file1.c(1): match 1");
  EXPECT_EQ(Page()->GetString(kLines - 1), wxString::Format("/src/file%d.c(%d): match %d", kLines % 97, kLines, kLines));
  EXPECT_EQ(Page()->Lines().GetRecord(kLines - 1)->line, kLines);
  // The list shows the last line.
  EXPECT_EQ(Page()->GetItemCount(), kLines);
  EXPECT_GE(Page()->GetTopItem() + Page()->GetCountPerPage(), kLines - 1);
}

// A line found in a binary file can hold NUL characters, which the text layout cannot draw: the
// row shows the NUL symbol, while the stored line (and a copy of it) keeps them.
TEST_F(MainOutputClipboardTest, NulCharactersShowAsTheNulSymbol) {
  ASSERT_NE(Page(), nullptr);
  Page()->Clear();
  const wxString line = wxString("a") + wxUniChar(0) + "b" + wxUniChar(0);
  Page()->Write(line, std::make_unique<OUTWINSTRUCT>());
  Page()->FlushRows();
  ASSERT_EQ(Page()->GetItemCount(), 1);
  EXPECT_EQ(Page()->GetItemText(0), wxString("a") + wxUniChar(0x2400) + "b" + wxUniChar(0x2400));
  EXPECT_EQ(Page()->GetString(0), line);
}

TEST_F(MainOutputClipboardTest, FlagWordsClearWriteAndSetTheStatus) {
  Post(0x1002, {"one", "two\r\nthree"});
  EXPECT_EQ(PageLines(), (std::vector<std::string>{"one", "two", "three"}));
  Post(0x1004, {"not written"});
  EXPECT_TRUE(PageLines().empty());
  Post(0x1002, {"old"});
  Post(0x0400, {"fresh", "lines"});
  EXPECT_EQ(PageLines(), (std::vector<std::string>{"fresh", "lines"}));
  Post(0x2000, {"Searching /src/x.c"});
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusText(0), "Searching /src/x.c");
  // Taken back, the message leaves the idle text, not an empty field.
  Post(0x2004, {});
  EXPECT_EQ(frame->GetQmStatusBar()->GetStatusText(0), "For Help, press F1");
  EXPECT_EQ(PageLines(), (std::vector<std::string>{"fresh", "lines"})) << "status batches leave the output alone";

  // A batch for a pane that is not there is dropped; one that is there receives it.
  Post(0x0202, {"for the list"});
  struct ListPane : wxEvtHandler {
    std::vector<wxString> got;
    ListPane() {
      Bind(qmEVT_OUTPUT, [this](kor::korCommandEvent& e) {
        for (const OUTWINSTRUCT& l : qmEventRecord<qmOutputBatch>(e)->lines) got.push_back(l.text);
      });
    }
  } list;
  frame->SetResultPanes(nullptr, &list);
  Post(0x0202, {"found a", "found b"});
  frame->SetResultPanes(nullptr, nullptr);
  EXPECT_EQ(list.got, (std::vector<wxString>{"found a", "found b"}));
  EXPECT_EQ(PageLines(), (std::vector<std::string>{"fresh", "lines"}));
}

TEST_F(MainOutputClipboardTest, WritingToAHiddenPaneShowsIt) {
  OutputPane().Hide();
  frame->GetAuiManager().Update();
  ASSERT_FALSE(OutputPane().IsShown());
  frame->WriteToOutput("shown now");
  EXPECT_TRUE(OutputPane().IsShown());
  frame->WriteToOutput("/src/a.c(12): int x;\n/src/b.c(3): int y;");
  qmtest::Settle(100);
  Page()->FlushRows();
  // A pane the layout keeps at the side is slid out for a person to look at.
  frame->GetAuiManager().ShowAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  OutputClipStep("pane-shown");
  EXPECT_EQ(PageLines(), (std::vector<std::string>{"shown now", "/src/a.c(12): int x;", "/src/b.c(3): int y;"}));
}

// The pane's list is made when the pane first comes up or its page is first asked for; until
// then the pane holds an empty stand-in. What is written before the list exists reaches it, in
// order and with its records, whether the pane was hidden or only its tab showed at the side.
static void ExpectFirstWritesReachTheList(qmMain* frame, bool atTheSide) {
  qmAuiManager& aui = frame->GetAuiManager();
  wxAuiPaneInfo& info = aui.GetPane(IDS_OUTPUT_WINDOW_ID);
  wxWindow* pane = frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID);
  ASSERT_NE(pane, nullptr);
  ASSERT_TRUE(pane->GetChildren().empty()) << "the list was made at start";
  if (atTheSide) {
    info.Show();
    info.state |= kor::optionAutoHide;
  } else {
    info.Hide();
  }
  aui.Update();
  qmtest::Settle(50);
  ASSERT_TRUE(pane->GetChildren().empty());
  frame->WriteToOutput("first");
  auto* record = new OUTWINSTRUCT;
  record->file = "/src/a.c";
  record->line = 12;
  record->flags = 0x1009;
  frame->WriteToOutput("/src/a.c(12): int x;", record);
  std::vector<OUTWINSTRUCT> batch(2);
  batch[0].text = "/src/b.c(3): int y;";
  batch[1].text = "last";
  PostOutput(frame, batch, 0x1002);
  qmtest::Settle(100);
  if (atTheSide) aui.ShowAutoHidePane(IDS_OUTPUT_WINDOW_ID);
  qmtest::Settle(100);
  auto* list = dynamic_cast<qmListBox*>(frame->GetOutputPage());
  ASSERT_NE(list, nullptr);
  list->FlushRows();
  // The list is the first page of the notebook that fills the pane.
  qmOutputNotebook* notebook = frame->GetOutputNotebook();
  ASSERT_NE(notebook, nullptr);
  EXPECT_EQ(list->GetParent(), notebook);
  EXPECT_EQ(notebook->GetPage(0), list);
  EXPECT_EQ(notebook->GetParent(), pane);
  EXPECT_EQ(notebook->GetSize(), pane->GetClientSize());
  EXPECT_EQ(list->GetItemCount(), 4);
  std::vector<std::string> lines;
  for (size_t i = 0; i < list->GetCount(); ++i) lines.push_back(list->GetString(i).utf8_string());
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "/src/a.c(12): int x;", "/src/b.c(3): int y;", "last"}));
  ASSERT_TRUE(list->Lines().GetRecord(1).has_value());
  EXPECT_EQ(list->Lines().GetRecord(1)->line, 12);
  EXPECT_EQ(list->Lines().GetRecord(1)->flags, 0x1009u);
}

TEST_F(MainOutputClipboardTest, WritesBeforeTheListIsMadeReachItWhenThePaneWasHidden) {
  ExpectFirstWritesReachTheList(frame, false);
}

TEST_F(MainOutputClipboardTest, WritesBeforeTheListIsMadeReachItWhenOnlyThePanesTabShowed) {
  ExpectFirstWritesReachTheList(frame, true);
}

TEST_F(MainOutputClipboardTest, TheLayoutSavedIsTheSameBeforeAndAfterTheListIsMade) {
  wxWindow* pane = frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID);
  ASSERT_TRUE(pane->GetChildren().empty());
  OutputPane().Hide();
  frame->GetAuiManager().Update();
  qmtest::Settle(50);
  const wxString before = frame->GetAuiManager().SavePerspective();
  // Asked for while the pane is hidden, the list is made there and the layout does not change.
  ASSERT_NE(frame->GetOutputPage(), nullptr);
  EXPECT_EQ(pane->GetChildren().size(), 1u);
  EXPECT_FALSE(OutputPane().IsShown());
  EXPECT_EQ(frame->GetAuiManager().SavePerspective(), before);
}

TEST_F(MainOutputClipboardTest, ALayoutRestoredWithThePaneShownMakesItsListAtOnce) {
  qmAuiManager& aui = frame->GetAuiManager();
  wxWindow* pane = frame->GetPaneWindow(IDS_OUTPUT_WINDOW_ID);
  ASSERT_TRUE(pane->GetChildren().empty());
  OutputPane().Hide();
  const wxString hidden = aui.SavePerspective();
  // Docked at the bottom, not at the side where only its tab would show.
  const unsigned state = OutputPane().state;
  OutputPane().Show();
  OutputPane().state &= ~kor::optionAutoHide;
  const wxString shown = aui.SavePerspective();
  OutputPane().state = state;
  OutputPane().Hide();
  // A layout that hides it again leaves the list unmade; one that shows it makes it.
  aui.LoadPerspective(hidden, true);
  qmtest::Settle(100);
  EXPECT_TRUE(pane->GetChildren().empty());
  aui.LoadPerspective(shown, true);
  qmtest::Settle(100);
  ASSERT_TRUE(OutputPane().IsShown());
  ASSERT_EQ(pane->GetChildren().size(), 1u);
  auto* notebook = dynamic_cast<qmOutputNotebook*>(pane->GetChildren().front());
  ASSERT_NE(notebook, nullptr);
  EXPECT_EQ(notebook, frame->GetOutputNotebook());
  EXPECT_EQ(notebook->GetCurrentOutputWindow(), Page());
  EXPECT_EQ(notebook->GetSize(), pane->GetClientSize());
}

TEST_F(MainOutputClipboardTest, CopyAllAndCopySelectedReachTheActiveClipboard) {
  frame->WriteToOutput("alpha\nbeta\ngamma");
  Page()->FlushRows();
  frame->SetActiveClipboard(1);
  frame->OnOutputWinCopy();
  wxString got;
  ASSERT_TRUE(frame->GetClipboardData(got));
  EXPECT_EQ(got, "alpha\r\nbeta\r\ngamma\r\n");
  Page()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  Page()->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  frame->OnOutputWinSelectedCopy();
  ASSERT_TRUE(frame->GetClipboardData(got));
  EXPECT_EQ(got, "alpha\ngamma");
  // The output window's context menu ids reach the same operations.
  wxCommandEvent clear(wxEVT_MENU, 10003);
  frame->OnDefaultCommand(clear);
  EXPECT_EQ(Page()->GetCount(), 0u);
}

TEST_F(MainOutputClipboardTest, CopyAndPasteThroughTheXClipboard) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "xclip is a test dependency";
  qmDocument* doc = OpenFile("clip.txt", "first line\nsecond line\n");
  ASSERT_NE(doc, nullptr);
  qmView* view = ViewOf(doc);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(frame->GetActiveClipboard(), 0);
  OutputClipHistory history;
  frame->SetClipboardHistoryPane(&history);
  view->Core().SetSelectPosOnPane(0, 0, 10, true, false, false, true, true);
  ASSERT_TRUE(view->EditCopy(false));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "first line");
  EXPECT_EQ(history.entries, (std::vector<std::string>{"clip.txt|10|first line"}));

  // Text another program put there pastes into the document; the file saved holds it.
  XclipOwns("clipboard", "pasted text\n");
  view->Core().SetSelectPosOnPane(0, 11, 11, true, false, false, true, true);
  ASSERT_TRUE(view->EditPaste());
  ASSERT_TRUE(view->UpdateFile());
  ASSERT_TRUE(doc->Save());
  const std::string want = dir + "/want.txt";
  qmtest::WriteFile(want, "first line\npasted text\nsecond line\n");
  EXPECT_EQ(qmtest::Run({"cmp", want, dir + "/clip.txt"}).exitCode, 0) << qmtest::ReadFile(dir + "/clip.txt");

  // Clipboard 2 takes a put and an append; the X clipboard keeps the other program's text.
  frame->SetActiveClipboard(2);
  ASSERT_TRUE(frame->SetClipboardData("one ", false));
  ASSERT_TRUE(frame->SetClipboardData("two", true));
  wxString got;
  ASSERT_TRUE(frame->GetClipboardData(got));
  EXPECT_EQ(got, "one two");
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "pasted text\n");

  // Clipboard 4 was never written.
  frame->SetActiveClipboard(4);
  got = "stale";
  EXPECT_FALSE(frame->GetClipboardData(got));
  EXPECT_TRUE(got.empty());

  // The system clipboard holding only an image reads as no text.
  frame->SetActiveClipboard(0);
  const std::string png = dir + "/pixel.png";
  ASSERT_TRUE(wxImage(2, 2).SaveFile(wxString::FromUTF8(png), wxBITMAP_TYPE_PNG));
  qmtest::Shell("xclip -selection clipboard -t image/png -i '" + png + "' >/dev/null 2>&1 &");
  ASSERT_TRUE(qmtest::RunLoopUntil(
      [&] { return Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"}).out.find("image/png") != std::string::npos; },
      std::chrono::seconds(5)));
  got = "stale";
  EXPECT_FALSE(frame->GetClipboardData(got));
  EXPECT_TRUE(got.empty());

  // Put from the main window: other programs read it, stand-ins leaving as a space.
  ASSERT_TRUE(frame->SetClipboardData(wxString(L"a") + static_cast<wchar_t>(0xDC00) + L"b", false));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "a b");
  ASSERT_TRUE(frame->SetClipboardData("+c", true));
  EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, "a b+c");
}

// Clipboard text given as UTF-8 (a string, or a table handed over) against the toolkit's text
// object of the decoded text: the same formats, and for each the same size and bytes; a text
// with a zero byte, the wide text and a text set later all as the toolkit's object has them.
TEST_F(MainOutputClipboardTest, Utf8TextObjectGivesEachFormatTheBytesOfTheToolkitsTextObject) {
  const std::vector<std::string> texts = {
      "", "alpha\r\nbeta\r\n", "caf\xc3\xa9 \xce\xa9mega \xe2\x82\xac \xe4\xb8\xad\r\n",
      std::string("a\0b\r\n", 5), "\xf0\x9f\x98\x80 four bytes", std::string(100000, 'x')};
  const auto same = [](const wxDataObject& got, const wxDataObject& want) {
    ASSERT_EQ(got.GetFormatCount(), want.GetFormatCount());
    std::vector<wxDataFormat> formats(want.GetFormatCount()), gotFormats(got.GetFormatCount());
    want.GetAllFormats(formats.data());
    got.GetAllFormats(gotFormats.data());
    EXPECT_TRUE(got.GetPreferredFormat() == want.GetPreferredFormat());
    for (size_t i = 0; i < formats.size(); ++i) {
      SCOPED_TRACE(formats[i].GetId().utf8_string());
      EXPECT_TRUE(gotFormats[i] == formats[i]);
      const size_t size = want.GetDataSize(formats[i]);
      ASSERT_EQ(got.GetDataSize(formats[i]), size);
      std::string wantBytes(size + 4, '#'), gotBytes(size + 4, '#');
      EXPECT_EQ(got.GetDataHere(formats[i], &gotBytes[0]), want.GetDataHere(formats[i], &wantBytes[0]));
      EXPECT_EQ(gotBytes, wantBytes);
    }
  };
  for (const std::string& bytes : texts) {
    SCOPED_TRACE(bytes.substr(0, 40));
    const wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    const wxTextDataObject want(text);
    // The bytes given as a string and as a table handed over whole.
    qmPlainTable<char> table;
    table.append(bytes.data(), bytes.size());
    const qmUtf8TextDataObject fromString(bytes), fromTable(std::move(table));
    for (const qmUtf8TextDataObject* got : {&fromString, &fromTable}) {
      same(*got, want);
      EXPECT_TRUE(got->GetText() == text);
      EXPECT_EQ(got->GetTextLength(), want.GetTextLength());
      same(*got, want);  // once the wide text is made
    }
    qmPlainTable<char> replacedTable;
    replacedTable.append("before", 6);
    qmUtf8TextDataObject replacedFromTable(std::move(replacedTable));
    replacedFromTable.SetText(text);
    same(replacedFromTable, want);
    qmUtf8TextDataObject replaced("before");
    replaced.SetText(text);
    same(replaced, want);
    qmUtf8TextDataObject received("before");
    ASSERT_TRUE(received.SetData(wxDF_UNICODETEXT, bytes.size(), bytes.data()));
    wxTextDataObject wantReceived("before");
    ASSERT_TRUE(wantReceived.SetData(wxDF_UNICODETEXT, bytes.size(), bytes.data()));
    same(received, wantReceived);
    EXPECT_TRUE(received.GetText() == wantReceived.GetText());
  }
}

// Copy-all of the output window gives other programs what the wide put of the same text gives
// them, under every format it offers, and reads back as that text; a page holding a stand-in
// takes the wide way.
TEST_F(MainOutputClipboardTest, CopyAllGivesOtherProgramsWhatTheWidePutGives) {
  if (!qmtest::HaveProgram("xclip")) GTEST_SKIP() << "xclip is a test dependency";
  ASSERT_EQ(frame->GetActiveClipboard(), 0);
  const auto read = [](const char* target) { return Xclip({"-selection", "clipboard", "-t", target, "-o"}).out; };
  const std::vector<wxString> pages = {
      wxString::FromUTF8("caf\xc3\xa9 \xce\xa9mega \xe2\x82\xac \xe4\xb8\xad\nplain ASCII\n\n\xf0\x9f\x98\x80"),
      "only ASCII\r\nlines", wxString("a") + wxUniChar(0xDC00) + "b\nnext"};
  for (const wxString& page : pages) {
    SCOPED_TRACE(page.utf8_string());
    frame->ClearOutputWindow();
    frame->WriteToOutput(page);
    Page()->FlushRows();
    ASSERT_TRUE(frame->SetClipboardData(Page()->AllLinesText(), false));
    const std::string targets = read("TARGETS"), utf8 = read("UTF8_STRING"), plain = read("STRING");
    wxString want;
    ASSERT_TRUE(frame->GetClipboardData(want));
    ASSERT_TRUE(frame->SetClipboardData("something else", false));
    ASSERT_EQ(read("UTF8_STRING"), "something else");
    frame->OnOutputWinCopy();
    EXPECT_EQ(read("TARGETS"), targets);
    EXPECT_EQ(read("UTF8_STRING"), utf8);
    EXPECT_EQ(read("STRING"), plain);
    EXPECT_EQ(Xclip({"-selection", "clipboard", "-o"}).out, utf8);
    wxString got;
    ASSERT_TRUE(frame->GetClipboardData(got));
    EXPECT_TRUE(got == want);
  }
  EXPECT_EQ(read("UTF8_STRING"), "a b\r\nnext\r\n");
}

TEST_F(MainOutputClipboardTest, SwitchesAreRecordedAndCheckTheEditMenuWhenThereIsOne) {
  OutputClipRecorder recorder;
  frame->SetMacroRecorder(&recorder);
  auto* bar = new wxMenuBar;
  auto* edit = new wxMenu;
  for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id)
    edit->AppendCheckItem(id, wxString::Format("Clipboard %d", id - ID_CLIPBOARD_NORMAL));
  bar->Append(edit, "&Edit");
  frame->SetMenuBar(bar);
  frame->SetActiveClipboard(5);
  EXPECT_EQ(frame->GetActiveClipboard(), 5);
  ASSERT_EQ(recorder.records.size(), 1u);
  EXPECT_EQ(recorder.records[0].code, 131);
  EXPECT_EQ(recorder.records[0].first, 5);
  for (int id = ID_CLIPBOARD_NORMAL; id <= ID_CLIPBOARD_9; ++id)
    EXPECT_EQ(edit->IsChecked(id), id == ID_CLIPBOARD_5) << id;
  frame->ClearClipboard();
  ASSERT_EQ(recorder.records.size(), 2u);
  EXPECT_EQ(recorder.records[1].code, 137);

  // Numbers outside 0 to 9 change nothing.
  frame->SetActiveClipboard(12);
  EXPECT_EQ(frame->GetActiveClipboard(), 5);
  EXPECT_EQ(recorder.records.size(), 2u);

  // Without an "Edit" menu the number still changes and is recorded.
  auto* other = new wxMenuBar;
  other->Append(new wxMenu, "&File");
  frame->SetMenuBar(other);
  delete bar;
  frame->SetActiveClipboard(7);
  EXPECT_EQ(frame->GetActiveClipboard(), 7);
  ASSERT_EQ(recorder.records.size(), 3u);
  EXPECT_EQ(recorder.records[2].first, 7);
  // Not recording: nothing is appended.
  recorder.recording = false;
  frame->SetActiveClipboard(0);
  EXPECT_EQ(recorder.records.size(), 3u);
}

TEST_F(MainOutputClipboardTest, HistoryFollowsEditsStepsAcrossViewsAndForgetsAClosedView) {
  qmDocument* first = OpenFile("first.txt", "0123456789\nabcdefghij\n");
  qmDocument* second = OpenFile("second.txt", "second file\n");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  qmView* a = ViewOf(first);
  qmView* b = ViewOf(second);
  frame->AddHistory(a, 15, true, false, 3, false);
  frame->AddHistory(b, 4, true, false, 3, false);
  // An edit in the first view records where it happened and shifts its older entry.
  a->Core().SetSelectPosOnPane(0, 2, 2, true, false, false, true, true);
  ASSERT_TRUE(a->Core().PasteSelect(L"xyz", 3));
  const qmNavigationHistory& h = frame->GetNavigationHistory();
  ASSERT_EQ(h.Count(), 3);
  EXPECT_EQ(h.At(0).position, 18);
  EXPECT_EQ(h.At(2).view, a);
  EXPECT_EQ(h.At(2).position, 5);

  // Back from the edit point goes to the second view's entry and makes it current.
  ASSERT_TRUE(frame->GotoHistory(a, 5, -1));
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetCurrentView(), b);
  EXPECT_EQ(b->GetFileSelStartPos(0), 4);

  ASSERT_TRUE(b->Close(true));
  delete b;
  qmtest::Settle(100);
  for (int i = 0; i < qmNavigationHistory::kSlots; ++i) EXPECT_NE(h.At(i).view, b);
  EXPECT_EQ(h.Count(), 2);
  // Saved, so that closing asks nothing.
  ASSERT_TRUE(a->UpdateFile());
  ASSERT_TRUE(first->Save());
}

}  // namespace
