// The editor's session across runs: the tabs and their split layout stored at close and
// reopened at the next start, pane layouts kept across hiding and showing, remote entries
// fetched through the network manager, the remote tree's tooltips, and quick open.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/docview.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "AuiTabContainer.h"
#include "ModalAnswers.h"
#include "NetRecords.h"
#include "QmTest.h"
#include "RemoteNetworkFake.h"
#include "../QuickOpenFind.h"
#include "ScreenProbe.h"
#include "SimpleLogger.h"
#include "event.h"
#include "korCommandEvent.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmMainDocRules.h"
#include "qmListBox.h"
#include "qmView.h"

namespace {

using SessionFakeNetwork = qmtest::RecordingRemoteNetwork;

std::string SessionBase(const wxString& path) { return wxFileName(path).GetFullName().utf8_string(); }

class MainSessionTest : public ::testing::Test {
 protected:
  std::string dir;
  qmDocManager* manager = nullptr;
  wxWeakRef<qmMain> frame;
  SessionFakeNetwork network;
  std::vector<std::string> opened;  // the paths of the open-file requests the window posted

  void SetUp() override {
    dir = qmtest::MakeTempDir("session");
    setenv("XDG_CONFIG_HOME", qmtest::MakeTempDir("config").c_str(), 1);
    qmConfig::Init("", "");
    qmConfig::Instance()->doNotShowTheWelcomePage = 1;
    manager = new qmDocManager;
    StartWindow();
  }
  void TearDown() override {
    qmMain::SetApplicationCloseHandler(nullptr);
    if (manager) manager->CloseDocuments(true);
    DestroyWindow();
    delete manager;
  }
  void StartWindow() {
    frame = qmCreateMainWindow(manager, true);
    ASSERT_NE(frame.get(), nullptr);
    wxTheApp->SetTopWindow(frame);
    frame->SetRemoteNetwork(&network);
    frame->Bind(qmEVT_OPENFILE, &MainSessionTest::OnOpen, this);
    qmtest::ShowOnScreen(frame, 200);
  }
  void DestroyWindow() {
    if (!frame) return;
    wxTheApp->SetTopWindow(nullptr);
    frame->Destroy();
    qmtest::Settle(100);
  }
  void OnOpen(kor::korCommandEvent& event) {
    if (const OPENFILE_EVENT* record = qmEventRecord<OPENFILE_EVENT>(event)) opened.push_back(record->path.utf8_string());
  }
  // Closes the window the way the user does (which stores the tabs), writes and reads the
  // settings files again, and starts a new window that reopens the stored tabs.
  void Restart(bool restoreFiles = true, const std::function<void()>& beforeStart = {}) {
    qmMain::SetApplicationCloseHandler([this](bool) { frame->StoreRectangleAndDestroy(); });
    frame->Close(false);
    ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !frame; }));
    qmMain::SetApplicationCloseHandler(nullptr);
    qmConfig::Cleanup();
    qmConfig::Init("", "");
    if (beforeStart) beforeStart();
    StartWindow();
    if (!restoreFiles) return;
    qmConfig* c = qmConfig::Instance();
    frame->RestoreOpenFilesAndPerspective(c->filesOpenFilesList, c->filesOpenFilesPerspective, c->currentOpenFile,
                                          c->currentOpenFileViewIndex);
    qmtest::Settle(200);
  }
  wxString File(const std::string& name) {
    const std::string path = dir + "/" + name;
    qmtest::WriteFile(path, "text of " + name + "\n");
    return wxString::FromUTF8(path);
  }
  wxDocument* Open(const wxString& path) { return manager->CreateDocument(path, qmDocManager::kSilent); }
  // The file names of each tab strip's tabs, strip by strip.
  std::vector<std::vector<std::string>> Strips() {
    std::vector<std::vector<std::string>> strips;
    for (kor::AuiTabCtrl* strip : frame->GetNotebook()->GetTabCtrls()) {
      std::vector<std::string> names;
      for (size_t i = 0; i < strip->GetPageCount(); ++i) names.push_back(TabName(strip->GetPage(i).window));
      strips.push_back(names);
    }
    return strips;
  }
  std::vector<std::string> TabOrder() {
    std::vector<std::string> names;
    for (size_t i = 0; i < frame->GetNotebook()->GetPageCount(); ++i)
      names.push_back(TabName(frame->GetNotebook()->GetPage(i)));
    return names;
  }
  // An editor tab by its file's name; a remote file's placeholder tab as "remote " and the remote
  // text it stands for.
  std::string TabName(wxWindow* page) {
    for (wxDocument* doc : manager->GetDocumentsVector())
      for (wxView* view : doc->GetViewsVector()) {
        if (auto* editorView = dynamic_cast<qmView*>(view))
          if (editorView->GetChildFrame() == page) return SessionBase(doc->GetFilename());
        if (auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(doc))
          if (view->GetFrame() == page) return "remote " + placeholder->GetPlaceholderName().utf8_string();
      }
    return "?";
  }
  size_t EditorDocuments() {
    size_t count = 0;
    for (wxDocument* doc : manager->GetDocumentsVector()) count += dynamic_cast<qmDocument*>(doc) ? 1 : 0;
    return count;
  }
  // The server's answer to a download the session asked for, as the network manager posts it.
  void AnswerDownload(const std::string& requestId, const std::string& path, bool success,
                      const wxString& localPath, const std::string& account = "acct") {
    qmtest::AnswerRemoteDownload(frame, requestId, path, success, localPath, account);
  }
  std::string CurrentName() {
    wxView* view = manager->GetCurrentView();
    return view && view->GetDocument() ? SessionBase(view->GetDocument()->GetFilename()) : "";
  }
};

}  // namespace

TEST_F(MainSessionTest, TabsAndSplitComeBackAfterRestartAndDeletedFilesLeaveNoTab) {
  const std::vector<std::string> names{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
  std::vector<wxString> paths;
  std::vector<wxDocument*> docs;
  for (const std::string& name : names) {
    paths.push_back(File(name));
    docs.push_back(Open(paths.back()));
    ASSERT_NE(docs.back(), nullptr);
  }
  qmtest::Settle(200);
  // Three strips: d to the right, e below it.
  frame->GetNotebook()->Split(3, wxRIGHT);
  qmtest::Settle(100);
  frame->GetNotebook()->Split(4, wxBOTTOM);
  qmtest::Settle(100);
  const std::vector<std::vector<std::string>> strips = Strips();
  ASSERT_EQ(strips.size(), 3u);
  // c becomes the active document.
  docs[2]->GetFirstView()->Activate(true);
  qmtest::Settle(100);
  ASSERT_EQ(CurrentName(), "c.txt");

  wxArrayString files;
  wxString perspective;
  frame->GetOpenFilesAndPerspective(files, perspective);
  ASSERT_EQ(files.size(), 5u);
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(files[i], paths[i]);
  EXPECT_FALSE(perspective.empty());

  Restart();
  EXPECT_EQ(TabOrder(), names);
  EXPECT_EQ(Strips(), strips);
  EXPECT_EQ(CurrentName(), "c.txt");

  // b goes between runs: no tab is left for it, the others keep their order and split.
  ASSERT_EQ(unlink(paths[1].fn_str()), 0);
  Restart();
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"a.txt", "c.txt", "d.txt", "e.txt"}));
  std::vector<std::vector<std::string>> without = strips;
  for (auto& strip : without) strip.erase(std::remove(strip.begin(), strip.end(), "b.txt"), strip.end());
  EXPECT_EQ(Strips(), without);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 4u);
  EXPECT_EQ(CurrentName(), "c.txt");
}

// The status bar is filled once a restore ends, for the view then current: the fields equal a
// fresh fill for it, whichever file is made active and whatever the window showed before.
TEST_F(MainSessionTest, StatusBarAfterARestoreShowsTheViewCurrentAtItsEnd) {
  const wxString before = File("before-the-restore.txt");
  const std::vector<wxString> paths{File("a.txt"), File("bb.txt"), File("ccc.txt")};
  wxArrayString files;
  for (const wxString& path : paths) files.Add(path);
  const struct {
    wxString last;
    const char* current;
  } rows[] = {{paths[1], "bb.txt"}, {paths[0], "a.txt"}, {paths[2], "ccc.txt"}, {wxString(), nullptr}};
  auto field = [this](int i) { return frame->GetQmStatusBar()->GetStatusText(i); };
  for (const auto& row : rows) {
    manager->CloseDocuments(true);
    ASSERT_NE(Open(before), nullptr);
    qmtest::Settle(100);
    frame->RestoreOpenFilesAndPerspective(files, wxString(), row.last, 0);
    qmtest::Settle(200);
    EXPECT_FALSE(frame->IsRestoringOpenFiles());
    const std::string current = CurrentName();
    if (row.current) EXPECT_EQ(current, row.current);
    const std::string label = "last " + row.last.utf8_string() + ", current " + current;
    ASSERT_NE(current, "before-the-restore.txt") << label;
    // "text of " + name + "\n"
    EXPECT_EQ(field(qmSB_SIZE), wxString::Format("Size: %zu", current.size() + 9)) << label;
    std::vector<wxString> shown;
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) shown.push_back(field(i));
    frame->UpdateStatusBar(manager->GetCurrentView());
    qmtest::Settle(100);
    for (int i = 0; i < qmSB_FIELD_COUNT; ++i) EXPECT_EQ(field(i), shown[i]) << label << ", field " << i;
  }
}

// The window is titled once a restore ends, for the document the last retitle named: the
// title is the current file's name and equals a fresh title for the view then current,
// whichever file is made active, with remembered files gone (their placeholders are closed
// at the end) and whatever the window showed before.
TEST_F(MainSessionTest, TitleAfterARestoreIsThatOfTheViewCurrentAtItsEnd) {
  const wxString before = File("before-the-restore.txt");
  const std::vector<wxString> paths{File("a.txt"), File("bb.txt"), File("ccc.txt")};
  const wxString gone = wxString::FromUTF8(dir) + "/gone.txt";
  const std::vector<wxString> all{paths[0], paths[1], paths[2]};
  const std::vector<wxString> goneBetween{paths[0], gone, paths[1], paths[2]};
  const std::vector<wxString> goneLast{paths[0], paths[1], paths[2], gone};
  const struct {
    const std::vector<wxString>& files;
    wxString last;
    const char* current;
  } rows[] = {{all, paths[1], "bb.txt"},         {all, paths[0], "a.txt"},     {all, wxString(), nullptr},
              {goneBetween, paths[2], "ccc.txt"}, {goneLast, wxString(), nullptr}, {goneLast, gone, nullptr}};
  for (const auto& row : rows) {
    manager->CloseDocuments(true);
    ASSERT_NE(Open(before), nullptr);
    qmtest::Settle(100);
    ASSERT_EQ(frame->GetTitle(), "before-the-restore.txt");
    wxArrayString files;
    for (const wxString& path : row.files) files.Add(path);
    frame->RestoreOpenFilesAndPerspective(files, wxString(), row.last, 0);
    const wxString shown = frame->GetTitle();
    qmtest::Settle(200);
    const std::string current = CurrentName();
    if (row.current) EXPECT_EQ(current, row.current);
    const std::string label = "last " + row.last.utf8_string() + ", " + std::to_string(row.files.size()) +
                              " files, current " + current;
    EXPECT_EQ(shown.utf8_string(), current) << label;
    EXPECT_EQ(frame->GetTitle(), shown) << label;
    frame->SetTitle(manager->GetCurrentView());
    EXPECT_EQ(frame->GetTitle(), shown) << label;
  }
}

namespace {
// Text in the code pages below, as the files of their users hold it.
const char* kSessionKoi8 =
    "\xF3\xDF\xC5\xDB\xD8 \xD6\xC5 \xC5\xDD\xA3 \xDC\xD4\xC9\xC8 \xCD\xD1\xC7\xCB\xC9\xC8 \xC6\xD2\xC1\xCE\xC3\xD5\xDA"
    "\xD3\xCB\xC9\xC8 \xC2\xD5\xCC\xCF\xCB, \xC4\xC1 \xD7\xD9\xD0\xC5\xCA \xDE\xC1\xC0. \xFB\xC9\xD2\xCF\xCB\xC1\xD1 "
    "\xDC\xCC\xC5\xCB\xD4\xD2\xC9\xC6\xC9\xCB\xC1\xC3\xC9\xD1 \xC0\xD6\xCE\xD9\xC8 \xC7\xD5\xC2\xC5\xD2\xCE\xC9\xCA.\n";
const char* kSessionShiftJis =
    "\x93\xFA\x96{\x8C\xEA\x82\xCC\x83" "e\x83L\x83X\x83g\x83t\x83@\x83" "C\x83\x8B\x82\xC5\x82\xB7\x81" "B\x82\xB1"
    "\x82\xEA\x82\xCD\x83V\x83t\x83g\x82\xC5\x8F\x91\x82\xA9\x82\xEA\x82\xBD\x95\xB6\x8F\xCD\x82\xCC\x97\xE1\x82\xC5"
    "\x82\xB7\x81" "B\n";
const char* kSessionWindows1252 =
    "L\x92\xE9t\xE9 dernier, nous sommes all\xE9s \xE0 la f\xEAte : \xAB c\x92\xE9tait tr\xE8s r\xE9ussi \xBB, a dit "
    "le maire \x97 caf\xE9, cr\xE8me br\xFBl\xE9" "e.\n";
const char* kSessionUtf8 = "Gr\xC3\xB6\xC3\x9F" "e, caf\xC3\xA9, \xE4\xB8\xAD\xE6\x96\x87 und \xCE\xA9mega.\n";

std::string SessionRepeat(const std::string& s, size_t bytes) {
  std::string r;
  while (r.size() < bytes) r += s;
  return r;
}
// UTF-16 of ASCII text, either byte order, after its mark.
std::string SessionUtf16(const std::string& ascii, bool bigEndian) {
  std::string r = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : ascii) r += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return r;
}

// What a document shows of its file once opened.
struct SessionOpened {
  int encoding = -1;
  int bom = -1;
  int eol = -1;
  bool hex = false;
  std::wstring text;
  bool operator==(const SessionOpened& o) const {
    return encoding == o.encoding && bom == o.bom && eol == o.eol && hex == o.hex && text == o.text;
  }
};
std::ostream& operator<<(std::ostream& out, const SessionOpened& o) {
  return out << "encoding " << o.encoding << ", mark " << o.bom << ", eol " << o.eol << ", hex " << o.hex << ", "
             << o.text.size() << " characters";
}
}  // namespace

// A session's files reopen in the encodings a plain open of each gives (the restore detects
// them ahead on other threads): one-byte code pages, Unicode with and without marks, ASCII whose
// first 8 KiB are followed by other bytes, an empty file, and files whose remembered encoding
// is not the one detection finds. Each shows the same text, mark, line ends and mode.
TEST_F(MainSessionTest, RestoredFilesOpenInTheEncodingsAPlainOpenGivesThem) {
  const std::string ascii = SessionRepeat("plain ASCII text, line after line\n", 20000);
  struct Case {
    const char* name;
    std::string bytes;
    int remembered;   // the encoding the file's state holds, 0 for none
    int encoding;     // the encoding expected where it does not depend on ICU's answer, else -1
    int bom;
  } cases[] = {
      {"ascii.txt", ascii, 0, -1, 0},
      {"ascii-crlf.txt", SessionRepeat("dos text\r\n", 30000), 0, -1, 0},
      {"utf8.txt", SessionRepeat(kSessionUtf8, 20000), 0, 4, 0},
      {"utf8-bom.txt", "\xEF\xBB\xBF" + SessionRepeat(kSessionUtf8, 20000), 0, 4, 3},
      {"utf16le.txt", SessionUtf16(SessionRepeat("wide text\r\n", 3000), false), 0, 5, 2},
      {"utf16be.txt", SessionUtf16(SessionRepeat("wide text\n", 3000), true), 0, 6, 2},
      {"windows-1252.txt", SessionRepeat(kSessionWindows1252, 20000), 0, -1, 0},
      {"koi8-r.txt", SessionRepeat(kSessionKoi8, 20000), 0, -1, 0},
      {"shift-jis.txt", SessionRepeat(kSessionShiftJis, 20000), 0, -1, 0},
      {"ascii-then-koi8-r.txt", ascii.substr(0, 8192) + SessionRepeat(kSessionKoi8, 8000), 0, -1, 0},
      {"ascii-then-utf8.txt", ascii.substr(0, 8192) + SessionRepeat(kSessionUtf8, 8000), 0, 4, 0},
      {"empty.txt", "", 0, 4, 0},
      {"remembered-latin1.txt", SessionRepeat(kSessionWindows1252, 20000), 10, 10, 0},
      {"remembered-over-utf8.txt", SessionRepeat(kSessionUtf8, 20000), 10, 10, 0},
      {"remembered-utf8-over-ascii.txt", ascii, 4, 4, 0},
  };
  qmConfig* config = qmConfig::Instance();
  auto remember = [&](const wxString& path, int encoding) {
    config->EraseFileStateKey(path);
    if (!encoding) return;
    FILESTATE state;
    state.encoding = static_cast<qmFileEncoding>(encoding);
    state.line = 1;
    state.column = 1;
    config->fileState[path] = state;
  };
  auto shown = [](wxDocument* made) {
    SessionOpened o;
    auto* doc = dynamic_cast<qmDocument*>(made);
    if (!doc) return o;
    o.encoding = static_cast<int>(doc->GetEncoding());
    o.bom = doc->GetBOMSize();
    o.eol = static_cast<int>(doc->GetEOLType());
    o.hex = doc->IsOpenInHex();
    if (auto* view = dynamic_cast<qmView*>(doc->GetFirstView())) {
      std::vector<wchar_t> text;
      view->GetText(text, 0, view->DocumentFileSize());
      o.text.assign(text.begin(), text.end());
    }
    return o;
  };
  std::vector<wxString> paths;
  std::vector<SessionOpened> plain;
  wxArrayString files;
  for (const Case& c : cases) {
    const std::string path = dir + "/" + c.name;
    qmtest::WriteFile(path, c.bytes);
    paths.push_back(wxString::FromUTF8(path));
    files.Add(paths.back());
    remember(paths.back(), c.remembered);
    wxDocument* doc = Open(paths.back());
    ASSERT_NE(doc, nullptr) << c.name;
    plain.push_back(shown(doc));
    if (c.encoding >= 0) EXPECT_EQ(plain.back().encoding, c.encoding) << c.name;
    EXPECT_EQ(plain.back().bom, c.bom) << c.name;
    ASSERT_TRUE(manager->CloseDocument(doc, true)) << c.name;
    remember(paths.back(), c.remembered);
  }
  // The one-byte files are each in a code page of their own: the detection that matters ran.
  EXPECT_NE(plain[6].encoding, plain[7].encoding);
  EXPECT_NE(plain[7].encoding, plain[8].encoding);
  EXPECT_NE(plain[12].encoding, plain[6].encoding) << "the remembered encoding is not the detected one";
  EXPECT_EQ(plain[1].eol, 0);
  EXPECT_EQ(plain[4].eol, 0);

  frame->RestoreOpenFilesAndPerspective(files, wxString(), paths.back(), 0);
  qmtest::Settle(100);
  ASSERT_EQ(manager->GetDocumentsVector().size(), paths.size());
  for (size_t i = 0; i < paths.size(); ++i)
    EXPECT_EQ(shown(manager->GetDocumentByPath(paths[i], 2)), plain[i]) << cases[i].name;
}

// A file listed again under another spelling (a "." or ".." step, a link), or one already open
// before the restore, gets no second document: each is found among the documents open by then.
TEST_F(MainSessionTest, ARestoreOpensEachFileOnceUnderEverySpelling) {
  const wxString before = File("open-before.txt");
  ASSERT_NE(Open(before), nullptr);
  const wxString a = File("a.txt"), b = File("b.txt");
  ASSERT_EQ(mkdir((dir + "/sub").c_str(), 0700), 0);
  ASSERT_EQ(symlink((dir + "/b.txt").c_str(), (dir + "/link-to-b.txt").c_str()), 0);
  wxArrayString files;
  for (const wxString& entry : {a, before, b, wxString::FromUTF8(dir + "/./a.txt"),
                                wxString::FromUTF8(dir + "/link-to-b.txt"), wxString::FromUTF8(dir + "/sub/../b.txt"),
                                before, File("c.txt")})
    files.Add(entry);
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString(), 0);
  qmtest::Settle(100);
  std::multiset<std::string> names;
  for (wxDocument* doc : manager->GetDocumentsVector()) names.insert(SessionBase(doc->GetFilename()));
  EXPECT_EQ(names, (std::multiset<std::string>{"open-before.txt", "a.txt", "b.txt", "c.txt"}));
}

TEST_F(MainSessionTest, RemoteAndWelcomeEntriesOpenNothingLocally) {
  const wxString local = File("local.txt");
  // A file named like the remote address's path must not be opened for it.
  wxArrayString files;
  files.Add("acct|ftp://127.0.0.1/x");
  files.Add(qmMain::welcomePageEntry);
  files.Add(local);
  files.Add(qmMain::remotePlaceholderEntry + "other|sftp://h/dir/y.c");
  // An untitled tab of the last run holds its place and leaves the next new name unused.
  files.Add("Edit1");
  const wxString nextName = manager->GetNextNewDocumentName();
  frame->RestoreOpenFilesAndPerspective(files, wxString(), local, 0);
  EXPECT_EQ(manager->GetNextNewDocumentName(), nextName);
  qmtest::Settle(200);
  ASSERT_EQ(network.downloads.size(), 2u);
  EXPECT_EQ(network.downloads[0].account, "acct");
  EXPECT_EQ(network.downloads[0].path, "/x");
  EXPECT_EQ(network.downloads[1].account, "other");
  EXPECT_EQ(network.downloads[1].path, "/dir/y.c");
  EXPECT_NE(network.downloads[0].requestId, network.downloads[1].requestId);
  EXPECT_FALSE(network.downloads[0].requestId.empty());
  // The local file has its tab and each remote file a placeholder tab in its place until it
  // arrives; the welcome page's and the untitled tab's placeholders held their places and went.
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"remote acct|ftp://127.0.0.1/x", "local.txt",
                                                  "remote other|sftp://h/dir/y.c"}));
  EXPECT_EQ(EditorDocuments(), 1u);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 3u);
  EXPECT_EQ(CurrentName(), "local.txt");
  EXPECT_EQ(frame->GetQuickOpenLastPath(), local);
  EXPECT_FALSE(frame->IsRestoringOpenFiles());
}

// A remote document is stored as its account, "|" and its plain remote path; older sessions and
// other callers hold the engine's "KORNET::" form and addresses. Each comes back as the download
// of its own file, none as a local or an empty tab.
TEST_F(MainSessionTest, EveryStoredRemoteFormIsDownloadedAgain) {
  const wxString barLocal = File("local|bar.txt");
  const struct {
    const char* entry;
    const char* download;  // "account path"
  } rows[] = {
      {"acct|/pub/plain.txt", "acct /pub/plain.txt"},
      {"acct|/pub/a b#1 100%41.txt", "acct /pub/a b#1 100%41.txt"},
      {"acct|relative/x.c", "acct relative/x.c"},
      {"KORNET::acct::/srv/x.c", "acct /srv/x.c"},
      {"KORNET::acct::ftp://bob@h:21//pub/a%20b%23.txt", "acct //pub/a b#.txt"},
      {"acct|ftp://127.0.0.1/pub/x%20y.txt", "acct /pub/x y.txt"},
      {"acct|ftps://h:990/pub/s.txt", "acct /pub/s.txt"},
      {"acct|sftp://h:2222/home/u/r.txt", "acct /home/u/r.txt"},
  };
  wxArrayString files;
  for (const auto& row : rows) files.Add(wxString::FromUTF8(row.entry));
  files.Add(barLocal);
  qmtest::ModalAnswers answers;
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString(), 0);
  qmtest::Settle(200);
  ASSERT_EQ(network.downloads.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i)
    EXPECT_EQ(network.downloads[i].account + " " + network.downloads[i].path, rows[i].download) << rows[i].entry;
  // A full local path with a "|" in its name is the local file it names; every remote form has
  // a placeholder tab, none an editor tab.
  std::vector<std::string> tabs;
  for (const auto& row : rows) tabs.push_back(std::string("remote ") + row.entry);
  tabs.push_back("local|bar.txt");
  EXPECT_EQ(TabOrder(), tabs);
  EXPECT_EQ(EditorDocuments(), 1u);
  EXPECT_TRUE(answers.messages.empty());
}

// An open remote document goes into the stored session and, after a restart, is fetched again
// from its account by the path it was opened from.
TEST_F(MainSessionTest, RemoteDocumentOfTheLastRunIsFetchedAfterRestart) {
  const wxString copy = File("downloaded-copy.txt");
  const wxString remotePath = wxString::FromUTF8("/pub/notes #2 50%.txt");
  bool background = false;
  qmDocument* remote = manager->CreateRemoteDocument(copy, remotePath, remotePath, "acct", background, 0, 0);
  ASSERT_NE(remote, nullptr);
  ASSERT_NE(Open(File("local.txt")), nullptr);
  qmtest::Settle(100);
  wxArrayString files;
  wxString perspective;
  frame->GetOpenFilesAndPerspective(files, perspective);
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0], "acct|" + remotePath);

  qmtest::ModalAnswers answers;
  Restart();
  ASSERT_EQ(network.downloads.size(), 1u);
  EXPECT_EQ(network.downloads[0].account, "acct");
  EXPECT_EQ(wxString::FromUTF8(network.downloads[0].path), remotePath);
  // Until the download arrives the remote file's placeholder holds its place: no empty editor
  // tab stands for it.
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"remote acct|" + remotePath.utf8_string(), "local.txt"}));
  EXPECT_EQ(EditorDocuments(), 1u);
  EXPECT_TRUE(answers.messages.empty());
}

// The remote files of the last session that cannot be fetched are named in one message once the
// last of them has answered; no tab pretends to be one. Either its account is gone (nothing can be
// asked, its tab goes at once) or the server no longer has it (its tab goes when that is known).
TEST_F(MainSessionTest, RemoteFilesThatCannotBeFetchedAreReported) {
  network.unknownAccounts = {"gone"};
  wxArrayString files;
  files.Add("gone|/pub/lost.txt");
  files.Add("acct|/pub/deleted.txt");
  files.Add("acct|/pub/fine.txt");
  files.Add("KORNET::gone::/srv/also-lost.c");
  qmtest::ModalAnswers answers;
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString(), 0);
  qmtest::Settle(200);
  EXPECT_TRUE(answers.messages.empty()) << "named while files of the session were awaited: " << answers.messages[0];
  // The files that could not even be asked for have no tab; the two asked for wait in theirs.
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"remote acct|/pub/deleted.txt", "remote acct|/pub/fine.txt"}));
  EXPECT_EQ(EditorDocuments(), 0u);
  ASSERT_EQ(network.downloads.size(), 2u);

  // The server answers: the first file is gone from it, the second fails too but was asked for
  // by no session, the third arrives.
  const wxString fetched = File("fetched.txt");
  AnswerDownload(network.downloads[0].requestId, "/pub/deleted.txt", false, fetched);
  EXPECT_TRUE(answers.messages.empty()) << "named while a file of the session was awaited";
  EXPECT_EQ(TabOrder(), std::vector<std::string>{"remote acct|/pub/fine.txt"}) << "the file gone has no tab left";
  // A second failure under that id is no longer the session's.
  AnswerDownload(network.downloads[0].requestId, "/pub/deleted.txt", false, fetched);
  AnswerDownload("another-request", "/pub/other.txt", false, fetched);
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(EditorDocuments(), 0u);
  AnswerDownload(network.downloads[1].requestId, "/pub/fine.txt", true, fetched);
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "These remote files of the last session could not be opened:\n\n/pub/lost.txt (account gone)\n"
            "/srv/also-lost.c (account gone)\nThe remote account is not known or cannot be used.\n\n"
            "/pub/deleted.txt (account acct)\nError: 550 No such file or directory.");
  ASSERT_EQ(manager->GetDocumentsVector().size(), 1u);
  auto* document = dynamic_cast<qmDocument*>(manager->GetDocumentsVector()[0]);
  ASSERT_NE(document, nullptr);
  EXPECT_TRUE(document->IsRemote());
  EXPECT_EQ(frame->GetRemoteFriendlyFileName(document), "acct|/pub/fine.txt");
  EXPECT_EQ(TabOrder(), std::vector<std::string>{"fine.txt"});
}

// A remote file of the session that the remote tree looks up and that does not come is reported
// as the session's, once, when the other has answered, and its tab goes; the one that arrives
// takes its tab.
TEST_F(MainSessionTest, ALookedUpFileOfTheSessionThatDoesNotComeIsReportedOnce) {
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  wxArrayString files;
  files.Add("sftp://h/pub/gone.txt");
  files.Add("ftp://h/pub/here.txt");
  qmtest::ModalAnswers answers;
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString(), 0);
  qmtest::Settle(200);
  EXPECT_TRUE(answers.messages.empty());
  ASSERT_EQ(network.lookups.size(), 2u);
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"remote sftp://h/pub/gone.txt", "remote ftp://h/pub/here.txt"}));
  for (int i = 0; i < 2; ++i) AnswerDownload("tree-gone", "/pub/gone.txt", false, wxString());
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(TabOrder(), std::vector<std::string>{"remote ftp://h/pub/here.txt"});
  AnswerDownload("tree-here", "/pub/here.txt", true, File("here.txt"));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0],
            "This remote file of the last session could not be opened:\n\nsftp://h/pub/gone.txt\n\nError:\n\n"
            "550 No such file or directory.");
  EXPECT_EQ(TabOrder(), std::vector<std::string>{"here.txt"});
  network.tree = nullptr;
}

// A remote file of the session comes back where its tab was: its placeholder holds the place in
// the tab row and in the split strips, and the arrived file's tab takes it. A file that arrives
// behind the current tab leaves that tab current; the current placeholder's file becomes current.
TEST_F(MainSessionTest, ARemoteTabComesBackWhereTheSessionHadIt) {
  const wxString a = File("a.txt"), b = File("b.txt"), c = File("c.txt");
  const wxString copy = File("copy-of-r.txt");
  ASSERT_NE(Open(a), nullptr);
  bool background = false;
  ASSERT_NE(manager->CreateRemoteDocument(copy, "/pub/r.txt", "/pub/r.txt", "acct", background, 0, 0), nullptr);
  ASSERT_NE(Open(b), nullptr);
  ASSERT_NE(Open(c), nullptr);
  qmtest::Settle(200);
  // r and b each in a strip of its own.
  frame->GetNotebook()->Split(1, wxRIGHT);
  qmtest::Settle(100);
  frame->GetNotebook()->Split(2, wxBOTTOM);
  qmtest::Settle(100);
  const std::vector<std::vector<std::string>> strips = Strips();
  ASSERT_EQ(strips.size(), 3u);
  const std::vector<std::string> order{"a.txt", "r.txt", "b.txt", "c.txt"};
  ASSERT_EQ(TabOrder(), order);

  for (const bool remoteCurrent : {false, true}) {
    SCOPED_TRACE(remoteCurrent ? "the remote tab current" : "a local tab current");
    // The session ends with c (or r) current.
    wxView* last = remoteCurrent ? manager->GetDocumentByPath("acct|/pub/r.txt", 3)->GetFirstView()
                                 : manager->GetDocumentByPath(c, 3)->GetFirstView();
    ASSERT_NE(last, nullptr);
    last->Activate(true);
    qmtest::Settle(100);
    network.downloads.clear();
    Restart();
    ASSERT_EQ(network.downloads.size(), 1u);
    EXPECT_EQ(TabOrder(), (std::vector<std::string>{"a.txt", "remote acct|/pub/r.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(Strips().size(), 3u);
    EXPECT_EQ(CurrentName(), remoteCurrent ? qmMain::remotePlaceholderEntry.utf8_string() : "c.txt");

    AnswerDownload(network.downloads[0].requestId, "/pub/r.txt", true, File("fetched-r.txt"));
    EXPECT_EQ(TabOrder(), order);
    EXPECT_EQ(Strips(), strips);
    EXPECT_EQ(manager->GetDocumentsVector().size(), 4u) << "the placeholder went";
    EXPECT_EQ(CurrentName(), remoteCurrent ? "r.txt" : "c.txt");
    auto* r = dynamic_cast<qmDocument*>(manager->GetDocumentByPath("acct|/pub/r.txt", 3));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->IsRemote());
  }
}

// A remote file listed twice, under one name form or another, or already open when the session
// is restored, gets one tab and one download, as a local file listed twice gets one document: a
// second placeholder would wait for good, its file's one download filling the first. Each file
// that arrives fills its own placeholder, also when another account's file or a local file has
// the same path.
TEST_F(MainSessionTest, ARemoteFileListedAgainHasOneTabAndEveryPlaceholderIsFilled) {
  bool background = false;
  ASSERT_NE(manager->CreateRemoteDocument(File("copy-of-open.txt"), "/pub/open.txt", "/pub/open.txt", "acct",
                                          background, 0, 0),
            nullptr);
  qmtest::Settle(100);
  const wxString local = File("a.txt");
  wxArrayString files;
  for (const wxString& entry :
       {wxString("acct|/pub/r.txt"), local, wxString("KORNET::acct::/pub/r.txt"), wxString("acct|ftp://h:21/pub/%72.txt"),
        qmMain::remotePlaceholderEntry + "acct|sftp://bob@h/pub/r.txt", wxString("acct|/pub/r.txt"),
        wxString("other|/pub/r.txt"), wxString("acct|/pub/open.txt"), wxString("acct|sftp://h/pub/open.txt"),
        wxString("sftp://h/x.c"), wxString("sftp://h/x.c"), local, "acct|" + local})
    files.Add(entry);
  wxWindow treeStandIn(frame, wxID_ANY);
  network.tree = &treeStandIn;
  qmtest::ModalAnswers answers;
  frame->RestoreOpenFilesAndPerspective(files, wxString(), wxString(), 0);
  qmtest::Settle(200);
  ASSERT_EQ(network.downloads.size(), 3u);
  EXPECT_EQ(network.downloads[0].account + " " + network.downloads[0].path, "acct /pub/r.txt");
  EXPECT_EQ(network.downloads[1].account + " " + network.downloads[1].path, "other /pub/r.txt");
  EXPECT_EQ(network.downloads[2].account + " " + network.downloads[2].path, "acct " + local.utf8_string());
  EXPECT_EQ(network.lookups, std::vector<std::string>{"sftp://h/x.c"});
  EXPECT_EQ(TabOrder(), (std::vector<std::string>{"open.txt", "remote acct|/pub/r.txt", "a.txt",
                                                  "remote other|/pub/r.txt", "remote sftp://h/x.c",
                                                  "remote acct|" + local.utf8_string()}));

  AnswerDownload(network.downloads[0].requestId, "/pub/r.txt", true, File("fetched-r.txt"));
  AnswerDownload(network.downloads[1].requestId, "/pub/r.txt", true, File("fetched-other-r.txt"), "other");
  AnswerDownload(network.downloads[2].requestId, local.utf8_string(), true, File("fetched-a.txt"));
  EXPECT_EQ(TabOrder(),
            (std::vector<std::string>{"open.txt", "r.txt", "a.txt", "r.txt", "remote sftp://h/x.c", "a.txt"}));
  std::vector<std::string> remoteNames;
  size_t placeholders = 0;
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    placeholders += dynamic_cast<qmRemotePlaceholderDoc*>(doc) ? 1 : 0;
    if (auto* editorDoc = dynamic_cast<qmDocument*>(doc))
      if (editorDoc->IsRemote()) remoteNames.push_back(frame->GetRemoteFriendlyFileName(doc).utf8_string());
  }
  EXPECT_EQ(placeholders, 1u) << "only the looked-up file's, which the tree fills";
  EXPECT_EQ(remoteNames, (std::vector<std::string>{"acct|/pub/open.txt", "acct|/pub/r.txt", "other|/pub/r.txt",
                                                   "acct|" + local.utf8_string()}));
  EXPECT_TRUE(answers.messages.empty());
  network.tree = nullptr;
}

TEST_F(MainSessionTest, ViewIndexPicksTheViewOrTheFirst) {
  const wxString path = File("two.txt");
  wxDocument* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  wxView* second = doc->GetDocumentTemplate()->CreateView(doc, wxDOC_SILENT);
  ASSERT_NE(second, nullptr);
  qmtest::Settle(100);
  const wxViewVector views = doc->GetViewsVector();
  ASSERT_EQ(views.size(), 2u);
  const struct {
    int index;
    size_t expected;
  } rows[] = {{1, 1}, {0, 0}, {3, 0}, {1, 1}, {-1, 0}};
  wxArrayString files;
  files.Add(path);
  for (const auto& row : rows) {
    frame->RestoreOpenFilesAndPerspective(files, wxString(), path, row.index);
    qmtest::Settle(100);
    EXPECT_EQ(manager->GetCurrentView(), views[row.expected]) << "index " << row.index;
  }
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
}

TEST_F(MainSessionTest, PaneKeepsItsPlaceAcrossHidingShowingAndRestart) {
  const wxString name = IDS_MACRO_LIST_ID;
  qmAuiManager& aui = frame->GetAuiManager();
  ASSERT_TRUE(aui.GetPane(name).IsOk());
  if (aui.GetPane(name).IsShown()) {
    aui.GetPane(name).Hide();
    aui.Update();
  }
  ASSERT_TRUE(qmConfig::Instance()->WindowState(name).empty());
  const int defaultDirection = aui.GetPane(name).dock_direction;

  // Never saved: shown with its default layout.
  frame->ToggleDockableWindowVisibility(name);
  EXPECT_TRUE(aui.GetPane(name).IsShown());
  EXPECT_EQ(aui.GetPane(name).dock_direction, defaultDirection);

  // Moved to the left, hidden and shown: back on the left.
  aui.GetPane(name).Left().Layer(2);
  aui.Update();
  frame->ToggleDockableWindowVisibility(name);
  EXPECT_FALSE(aui.GetPane(name).IsShown());
  EXPECT_TRUE(qmConfig::Instance()->WindowState(name).Contains("dir=4")) << qmConfig::Instance()->WindowState(name);
  // Moved elsewhere while hidden: showing brings back the stored place.
  aui.GetPane(name).Right().Layer(0);
  frame->ToggleDockableWindowVisibility(name);
  EXPECT_TRUE(aui.GetPane(name).IsShown());
  EXPECT_EQ(aui.GetPane(name).dock_direction, wxAUI_DOCK_LEFT);
  EXPECT_EQ(aui.GetPane(name).dock_layer, 2);
  frame->ToggleDockableWindowVisibility(name);

  // After a restart, with the window's own layout forgotten, the volatile file still has it.
  std::string volatileFile;
  Restart(false, [&] {
    const std::string path = (qmConfig::Instance()->ConfigPath(true) + "qmx.conf_vol").utf8_string();
    volatileFile = qmtest::ReadFile(path);
    qmConfig::Instance()->framesPerspectiveNew.clear();
    qmConfig::Instance()->framesPerspective.clear();
  });
  // The group and key names have their blanks escaped in the file.
  const size_t group = volatileFile.find("[Dockable\\ Windows]");
  EXPECT_NE(group, std::string::npos) << volatileFile;
  const size_t entry = volatileFile.find("Macro\\ List=name=Macro List;", group);
  ASSERT_NE(entry, std::string::npos) << volatileFile;
  EXPECT_NE(volatileFile.find(";dir=4;layer=2;", entry), std::string::npos) << volatileFile;
  qmAuiManager& again = frame->GetAuiManager();
  if (again.GetPane(name).IsShown()) {
    again.GetPane(name).Hide();
    again.Update();
  }
  frame->ToggleDockableWindowVisibility(name);
  EXPECT_TRUE(again.GetPane(name).IsShown());
  EXPECT_EQ(again.GetPane(name).dock_direction, wxAUI_DOCK_LEFT);
  EXPECT_EQ(again.GetPane(name).dock_layer, 2);
}

TEST_F(MainSessionTest, OutputWindowShowsWhereItWasHidden) {
  const wxString name = IDS_OUTPUT_WINDOW_ID;
  qmAuiManager& aui = frame->GetAuiManager();
  frame->ShowOutputWin(true);
  aui.GetPane(name).Left().Layer(3);
  aui.Update();
  frame->ShowOutputWin(false);
  EXPECT_FALSE(aui.GetPane(name).IsShown());
  aui.GetPane(name).Bottom().Layer(0);
  frame->ShowOutputWin(true);
  EXPECT_TRUE(aui.GetPane(name).IsShown());
  EXPECT_EQ(aui.GetPane(name).dock_direction, wxAUI_DOCK_LEFT);
  EXPECT_EQ(aui.GetPane(name).dock_layer, 3);
}

// A stored layout without the output window (one saved before the pane existed) leaves the
// pane's best size to its window: the size its list is made in, whether or not that is made.
TEST_F(MainSessionTest, ALayoutWithoutTheOutputWindowGivesItTheSizeOfItsList) {
  Restart(false, [] {
    wxString layout = qmDefaultPerspective;
    const int start = layout.Find("name=Output Window;");
    ASSERT_NE(start, wxNOT_FOUND);
    const size_t end = layout.find('|', size_t(start));
    layout.erase(size_t(start), end - size_t(start) + 1);
    qmConfig::Instance()->framesPerspectiveNew = layout;
  });
  const wxAuiPaneInfo& pane = frame->GetAuiManager().GetPane(IDS_OUTPUT_WINDOW_ID);
  ASSERT_TRUE(pane.IsOk());
  auto* list = new qmListBox(1, frame, wxID_ANY);
  const wxSize made = list->GetClientSize();
  list->Destroy();
  EXPECT_GT(made.x, 20);
  EXPECT_EQ(pane.best_size, made);
}

TEST_F(MainSessionTest, RemoteTextsBecomeDownloadsLookupsOrNothing) {
  const struct {
    const char* text;
    bool withTree;
    bool result;
    const char* download;  // "account path", or empty for none
    const char* lookup;
  } rows[] = {
      {"|x", true, false, "", ""},
      {"x|", true, false, "", ""},
      {"KORNET::a::/p", true, true, "a /p", ""},
      {"KORNET::a", true, true, "", "KORNET::a"},
      {"sftp://h/p", true, true, "", "sftp://h/p"},
      {"sftp://h/p", false, false, "", ""},
      {"acct|ftp://127.0.0.1/x", false, true, "acct /x", ""},
  };
  wxWindow treeStandIn(frame, wxID_ANY);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    network.downloads.clear();
    network.lookups.clear();
    network.tree = row.withTree ? &treeStandIn : nullptr;
    EXPECT_EQ(frame->OpenRemoteFile(row.text), row.result);
    if (*row.download) {
      ASSERT_EQ(network.downloads.size(), 1u);
      EXPECT_EQ(network.downloads[0].account + " " + network.downloads[0].path, row.download);
    } else {
      EXPECT_TRUE(network.downloads.empty());
    }
    EXPECT_EQ(network.lookups, *row.lookup ? std::vector<std::string>{row.lookup} : std::vector<std::string>{});
  }
  network.tree = nullptr;
  // Nothing was opened locally.
  EXPECT_TRUE(manager->GetDocumentsVector().empty());
  frame->InitNet();
  EXPECT_EQ(network.loads, 1);
}

TEST(MainRemoteToolTip, TitleSizeAndDateLines) {
  kor::FileItem file;
  file.name = "a.bin";
  file.remoteDir = "/srv/";
  file.type = kor::FileItemTypeFile;
  file.size = 1023;
  qmToolTipText tip = qmMain::RemoteEntryToolTip(file, true, false, false);
  EXPECT_EQ(tip.title, "/srv/a.bin");
  EXPECT_EQ(tip.lines, std::vector<wxString>{"Size: 1023 bytes"});
  file.size = 1024;
  file.localDir = "/local/";
  tip = qmMain::RemoteEntryToolTip(file, true, false, false);
  EXPECT_EQ(tip.title, "/local/a.bin");
  EXPECT_EQ(tip.lines, std::vector<wxString>{"Size: 1.0 KB"});

  kor::FileItem folder;
  folder.name = "sub";
  folder.remoteDir = "/srv/";
  folder.type = kor::FileItemTypeDirectory;
  folder.modified = wxDateTime(1, wxDateTime::Mar, 2024, 10, 30);
  tip = qmMain::RemoteEntryToolTip(folder, true, false, false);
  EXPECT_EQ(tip.title, "/srv/sub");
  ASSERT_EQ(tip.lines.size(), 1u);
  EXPECT_TRUE(tip.lines[0].StartsWith("Date Modified: ")) << tip.lines[0];

  // A listing's folder without its closing "/" (as the tree stores a listed folder) is joined
  // with one; a Windows server's folder ending in "\\" keeps it.
  const struct {
    const char* folder;
    const char* title;
  } joins[] = {{"/srv", "/srv/sub"}, {"/", "/sub"}, {"C:\\data\\", "C:\\data\\sub"}, {"", "sub"}};
  for (const auto& row : joins) {
    folder.remoteDir = row.folder;
    EXPECT_EQ(qmMain::RemoteEntryToolTip(folder, true, false, false).title, row.title) << row.folder;
  }

  // Nothing over an expand button, while dragging, off any item, or without a title.
  EXPECT_FALSE(qmMain::RemoteEntryToolTip(file, true, true, false));
  EXPECT_FALSE(qmMain::RemoteEntryToolTip(file, true, false, true));
  EXPECT_FALSE(qmMain::RemoteEntryToolTip(file, false, false, false));
  EXPECT_FALSE(qmMain::RemoteEntryToolTip(kor::FileItem(), true, false, false));
}

TEST_F(MainSessionTest, QuickOpenOpensWhatItFinds) {
  char realDir[PATH_MAX];
  ASSERT_NE(realpath(dir.c_str(), realDir), nullptr);
  const std::string root = std::string(realDir) + "/tree";
  const std::string elsewhere = std::string(realDir) + "/elsewhere";
  for (const std::string& d : {root, elsewhere, root + "/a", root + "/a/b", root + "/.hid", root + "/~"})
    ASSERT_EQ(mkdir(d.c_str(), 0755), 0);
  for (const std::string& f : {"/one.txt", "/a/two.txt", "/a/b/three.txt", "/a/b/one.txt", "/.hid/four.txt",
                               "/.five.txt", "/a/six.md", "/~/x"})
    qmtest::WriteFile(root + f, "x\n");
  qmtest::WriteFile(elsewhere + "/far.txt", "far\n");
  ASSERT_EQ(symlink("../..", (root + "/a/b/cycle").c_str()), 0);
  ASSERT_EQ(symlink((elsewhere + "/far.txt").c_str(), (root + "/a/link.txt").c_str()), 0);
  const wxString folder = wxString::FromUTF8(root + "/");

  // Every *.txt of the tree, each once, as find lists them.
  frame->QuickOpenFiles("*.txt", folder, true);
  qmtest::Settle(100);
  const std::set<std::string> listed =
      QuickOpenFindLists("find -L '" + root + "' -name '*.txt' -not -path '*/.*' 2>/dev/null");
  EXPECT_EQ(QuickOpenRealPath({opened.begin(), opened.end()}), listed);
  EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()).size(), opened.size());
  EXPECT_TRUE(qmConfig::Instance()->checkOpenSubDir);
  ASSERT_FALSE(opened.empty());
  // The last quick-open path is the last file opened; a link opens its target's path.
  EXPECT_EQ(frame->GetQuickOpenLastPath().utf8_string(), opened.back());
  EXPECT_NE(std::find(opened.begin(), opened.end(), elsewhere + "/far.txt"), opened.end());
  qmtest::Settle(300);

  // A plain name with subfolders: every file of that name.
  opened.clear();
  frame->QuickOpenFiles("one.txt", folder, true);
  qmtest::Settle(50);
  EXPECT_EQ(std::set<std::string>(opened.begin(), opened.end()),
            (std::set<std::string>{root + "/one.txt", root + "/a/b/one.txt"}));

  // Without subfolders only the folder itself.
  opened.clear();
  frame->QuickOpenFiles("*.txt", folder, false);
  qmtest::Settle(50);
  EXPECT_EQ(opened, std::vector<std::string>{root + "/one.txt"});
  EXPECT_FALSE(qmConfig::Instance()->checkOpenSubDir);

  // "~/x" typed with a folder is appended to it; the last path is the name as typed.
  opened.clear();
  frame->QuickOpenFiles("~/x", folder, false);
  qmtest::Settle(50);
  EXPECT_EQ(opened, std::vector<std::string>{root + "/~/x"});
  EXPECT_EQ(frame->GetQuickOpenLastPath(), "~/x");

  // A single link opens its target.
  opened.clear();
  frame->QuickOpenFiles("link.txt", wxString::FromUTF8(root + "/a/"), false);
  qmtest::Settle(50);
  EXPECT_EQ(opened, std::vector<std::string>{elsewhere + "/far.txt"});
  qmtest::Settle(300);
}

TEST_F(MainSessionTest, CloseAndSaveByPath) {
  const wxString path = File("both.txt");
  const wxString other = File("other.txt");
  wxDocument* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  ASSERT_NE(doc->GetDocumentTemplate()->CreateView(doc, wxDOC_SILENT), nullptr);
  ASSERT_NE(Open(other), nullptr);
  qmtest::Settle(100);
  // Paths no document has: nothing happens, and it counts as done.
  EXPECT_TRUE(frame->OnSaveFileByPathName(wxString::FromUTF8(dir + "/none.txt")));
  EXPECT_TRUE(frame->OnCloseFileByPathName(wxString::FromUTF8(dir + "/none.txt")));
  EXPECT_EQ(manager->GetDocumentsVector().size(), 2u);
  // Every tab of the path goes.
  EXPECT_TRUE(frame->OnCloseFileByPathName(path));
  qmtest::Settle(200);
  EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
  EXPECT_EQ(TabOrder(), std::vector<std::string>{"other.txt"});
}

// A place held for an untitled tab or a switched-off welcome page is the only document when the
// next file opens, and that open replaces it: the restore goes on without it.
TEST_F(MainSessionTest, PlaceHolderReplacedByTheNextFileIsNotTouchedAgain) {
  const wxString local = File("after.txt");
  for (const wxString& first : {wxString("Edit1"), qmMain::welcomePageEntry}) {
    SCOPED_TRACE(first.utf8_string());
    wxArrayString files;
    files.Add(first);
    files.Add(local);
    frame->RestoreOpenFilesAndPerspective(files, wxString(), local, 0);
    qmtest::Settle(200);
    EXPECT_EQ(TabOrder(), std::vector<std::string>{"after.txt"});
    EXPECT_EQ(manager->GetDocumentsVector().size(), 1u);
    manager->CloseDocuments(true);
    qmtest::Settle(100);
  }
}
