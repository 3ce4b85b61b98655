// The editor's document from open to save: an edit made in a pane reaches the user's file and
// nothing else changes (invalid bytes, mixed line ends, a file larger than the file layer's
// windows), the file keeps its mode, group, symbolic link and hard links; a save that cannot be
// written or is cancelled leaves the file as it was; versioned backups; the auto-save through
// the backup thread; Save As with a conversion; the question before closing; replace-all and
// its undo through the document; foldable lines moved by an edit.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <string>
#include <vector>

#include <wx/docview.h>

#include "DocumentHost.h"
#include "FileSyncTrace.h"
#include "QmTest.h"
#include "UnicodeConverter.h"
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmFindTypes.h"
#include "qmViewFileNotice.h"

namespace {

using namespace docfake;

wxString W(const std::string& path) { return wxString::FromUTF8(path); }

struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

// Text with invalid UTF-8, a NUL, and CR LF, LF and CR line ends, `lines` lines long.
std::string MixedText(int lines) {
  std::string s;
  static const char* const ends[] = {"\r\n", "\n", "\r"};
  for (int i = 0; i < lines; ++i) {
    s += "line " + std::to_string(i) + " caf\xc3\xa9";
    if (i % 7 == 3) s += " bad \xff\xfe\xc3 byte";
    if (i % 11 == 5) s += std::string(" nul ") + '\0' + " here";
    s += ends[i % 3];
  }
  return s;
}

// Opens `path` into a document with one view and changes `erase` characters at character
// `at` of a segment read from byte `segment` (about `count` bytes) to `insert`. Returns the
// file as it should be after the save.
std::string OpenAndEdit(ViewedDocument& d, const std::string& path, long long segment, long long count, size_t at,
                        size_t erase, const std::wstring& insert, qmFileEncoding open = qmENCODING_UTF8) {
  const std::string before = qmtest::ReadFile(path);
  FakeEditorView& view = d.views.empty() ? d.AddView() : *d.views[0];
  d->openEncoding = open;
  if (!d->OnOpenDocument(W(path))) return "open failed";
  if (!view.Load(0, segment, count)) return "read failed";
  // What the pane's edit makes of the file: the segment's bytes around the new text.
  std::vector<wchar_t>& text = view.pane[0].text;
  const long long editStart = d->Char2FilePos((long long)at, view.pane[0].start, text, 0);
  const long long editEnd = d->Char2FilePos((long long)(at + erase), view.pane[0].start, text, 0);
  std::vector<wchar_t> inserted(insert.begin(), insert.end());
  std::vector<char> bytes;
  long long consumed = 0, produced = 0;
  if (!inserted.empty() && !::FromUnicode(d->GetEncoding(), inserted, bytes, consumed, produced, nullptr))
    return "encode failed";
  view.Edit(0, at, erase, insert);
  return before.substr(0, size_t(editStart)) + std::string(bytes.begin(), bytes.end()) +
         before.substr(size_t(editEnd));
}

TEST(DocumentSave, EditedBytesOnlyReachTheFile) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("save");
  struct Case {
    const char* name;
    std::string content;
    long long segment, count;  // the pane's segment
    size_t at, erase;
    std::wstring insert;
    int tempFileForEdit;  // 0: working copy, 2: in place
    qmFileEncoding open = qmENCODING_UTF8;
  };
  // Larger than the 1 MiB read blocks and the 400,000-byte move window of the file layer.
  const std::string big = MixedText(200000);
  ASSERT_GT(big.size(), 3u << 20);
  const Case cases[] = {
      {"mixed line ends and invalid bytes, copy", MixedText(40), 0, 4096, 30, 4, L"EDITED\u00e9", 0},
      {"segment holding invalid bytes", MixedText(40), 60, 200, 20, 0, L"+", 0},
      // The NUL bytes make the detector read it as UTF-16: the bytes still come back unchanged.
      {"as detected", MixedText(40), 0, 4096, 30, 4, L"\u20ac", 0, static_cast<qmFileEncoding>(1)},
      {"same, edited in place", MixedText(40), 0, 4096, 30, 4, L"x", 2},
      {"large file, edit near the start grows it", big, 100, 65536, 10, 1, L"GROWN BY SOME BYTES", 0},
      {"large file, edit in the middle shrinks it", big, (long long)big.size() / 2, 65536, 100, 40, L"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qmConfig::Instance()->tempFileForEdit = c.tempFileForEdit;
    const std::string path = dir + "/user.txt";
    qmtest::WriteFile(path, c.content);
    ViewedDocument d;
    const std::string expected = OpenAndEdit(d, path, c.segment, c.count, c.at, c.erase, c.insert, c.open);
    ASSERT_GT(expected.size(), 100u) << expected;
    EXPECT_TRUE(d->IsModified());
    qmtest::FileSyncTrace::Get().Clear();
    ASSERT_TRUE(d->Save());
    EXPECT_FALSE(d->IsModified());
    // On disk before the save counts as done: the new file flushed before its rename, or the
    // file edited in place flushed.
    bool flushed = false;
    for (const qmtest::FileSyncEvent& e : qmtest::FileSyncTrace::Get().Events())
      if ((e.kind == qmtest::FileSyncEvent::Rename && e.flushedBefore) ||
          (e.kind == qmtest::FileSyncEvent::Sync && !e.folder && e.ino == StatOf(path).st_ino))
        flushed = true;
    EXPECT_TRUE(flushed);
    EXPECT_EQ(d->GetBackupMode(), qmDocument::kBackupIdle);
    const std::string saved = qmtest::ReadFile(path);
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << "first difference at "
                                   << std::mismatch(saved.begin(), saved.end(), expected.begin()).first - saved.begin();
    if (c.tempFileForEdit == 0) {
      EXPECT_EQ(qmtest::ReadFile(WorkPath(*d.doc)), expected);
    }
    EXPECT_FALSE(d->HasFileChangedOnDisk()) << "the saved state is recorded";
    // Saving again without an edit writes nothing.
    const struct stat first = StatOf(path);
    EXPECT_TRUE(d->Save());
    EXPECT_EQ(StatOf(path).st_ino, first.st_ino);
  }
  qmConfig::Instance()->tempFileForEdit = 0;
  EXPECT_TRUE(links.host.questions.empty());
  EXPECT_TRUE(links.host.notices.empty());
  EXPECT_EQ(qmtest::DirEntries(dir), std::vector<std::string>{"user.txt"}) << "no temporary file is left beside it";
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, ModeGroupLinksStay) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("savelinks");
  const std::string content = MixedText(12);
  for (mode_t mode : {mode_t(0640), mode_t(0755)}) {
    SCOPED_TRACE(mode);
    const std::string path = dir + "/moded.txt";
    qmtest::WriteFile(path, content);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    const bool root = geteuid() == 0;
    if (root) {
      ASSERT_EQ(chown(path.c_str(), 0, 65534), 0);
    }
    ViewedDocument d;
    const std::string expected = OpenAndEdit(d, path, 0, 4096, 5, 1, L"M");
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(qmtest::ReadFile(path), expected);
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    if (root) {
      EXPECT_EQ(StatOf(path).st_gid, 65534u);
    }
  }
  // A symbolic link stays a link; its file takes the save.
  {
    const std::string real = dir + "/real.txt", link = dir + "/link.txt";
    qmtest::WriteFile(real, content);
    ASSERT_EQ(symlink("real.txt", link.c_str()), 0);
    ViewedDocument d;
    const std::string expected = OpenAndEdit(d, link, 0, 4096, 0, 0, L"L");
    ASSERT_TRUE(d->Save());
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(qmtest::ReadFile(real), expected);
  }
  // Two hard links both show the save, on the same inode.
  {
    const std::string a = dir + "/a.txt", b = dir + "/b.txt";
    qmtest::WriteFile(a, content);
    ASSERT_EQ(link(a.c_str(), b.c_str()), 0);
    const ino_t inode = StatOf(a).st_ino;
    ViewedDocument d;
    const std::string expected = OpenAndEdit(d, a, 0, 4096, 3, 2, L"HARD LINKED");
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(qmtest::ReadFile(a), expected);
    EXPECT_EQ(qmtest::ReadFile(b), expected);
    EXPECT_EQ(StatOf(b).st_ino, inode);
    EXPECT_EQ(StatOf(b).st_nlink, 2u);
  }
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, FailedOrCancelledSaveLeavesTheFile) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("savefail");
  const std::string path = dir + "/user.txt";
  const std::string content = MixedText(3000);
  qmtest::WriteFile(path, content);
  // A file size limit below the file's size, in a child process: the write fails.
  {
    ViewedDocument d;
    links.host.copyOnThisThread = true;
    ASSERT_NE(OpenAndEdit(d, path, 0, 4096, 0, 0, L"more"), "open failed");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(30);
      std::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{rlim_t(content.size() / 2), rlim_t(content.size() / 2)};
      setrlimit(RLIMIT_FSIZE, &limit);
      _exit(d->Save() ? 1 : d->IsModified() ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "Save returns false and the document stays modified";
    EXPECT_TRUE(qmtest::ReadFile(path) == content);
    EXPECT_EQ(qmtest::DirEntries(dir), std::vector<std::string>{"user.txt"});
    links.host.copyOnThisThread = false;
  }
  // Cancelled while the copy runs (a file of several kernel copy steps).
  {
    const std::string large = dir + "/large.bin";
    qmtest::WriteFile(large, content);
    ASSERT_EQ(truncate(large.c_str(), 40LL << 20), 0);
    const std::string before = qmtest::ReadFile(large);
    ViewedDocument d;
    ASSERT_NE(OpenAndEdit(d, large, 0, 4096, 0, 1, L"X"), "open failed");
    links.host.cancelCopy = true;
    EXPECT_FALSE(d->Save());
    links.host.cancelCopy = false;
    EXPECT_TRUE(d->IsModified());
    EXPECT_TRUE(qmtest::ReadFile(large) == before);
    EXPECT_EQ(qmtest::DirEntries(dir).size(), 2u) << "the temporary file is gone";
    EXPECT_TRUE(d->Save()) << "and the document can still be saved";
    EXPECT_EQ(qmtest::ReadFile(large)[0], 'X');
    unlink(large.c_str());
  }
  // The user's file was deleted: the message, false; nothing is written.
  {
    ViewedDocument d;
    ASSERT_NE(OpenAndEdit(d, path, 0, 4096, 0, 0, L"gone"), "open failed");
    unlink(path.c_str());
    EXPECT_FALSE(d->Save());
    ASSERT_EQ(links.host.notices.size(), 1u);
    EXPECT_EQ(links.host.notices[0], "File Error: Could not open file for write: " + W(path));
    EXPECT_NE(access(path.c_str(), F_OK), 0);
  }
  qmtest::Run({"rm", "-rf", dir});
}

// A new document saved into a folder that does not exist (never made, or removed after the
// Save As dialog chose it): a message names the path, nothing is written, and the document
// stays modified, unsaved and under its old name.
TEST(DocumentSave, NewDocumentIntoAMissingFolderSaysSoAndStaysModified) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("nofolder");
  wxDocManager manager(0, false);
  auto* docTemplate = new wxDocTemplate(&manager, "Text", "*.txt", "", "txt", "Text", "Text View",
                                        CLASSINFO(qmDocument), nullptr);
  struct Case {
    const char* what;
    bool named;  // named after a file that did not exist, saved by Save without a dialog
  };
  for (const Case& c : {Case{"untitled, Save As", false}, Case{"named new, Save", true}}) {
    SCOPED_TRACE(c.what);
    links.host.notices.clear();
    const std::string target = dir + "/gone/new.txt";
    ViewedDocument d;
    d->SetDocumentTemplate(docTemplate);
    FakeEditorView& view = d.AddView();
    ASSERT_TRUE(d->OnNewDocument());
    if (c.named) d->NameNewDocument(W(target));
    const wxString name = d->GetFilename(), title = d->GetTitle();
    ASSERT_TRUE(view.Load(0, 0, 100));
    view.Edit(0, 0, 0, L"typed\n");
    links.host.saveAsPath = W(target);
    EXPECT_FALSE(d->Save());
    ASSERT_EQ(links.host.notices.size(), 1u);
    EXPECT_EQ(links.host.notices[0].find("File Error: Could not open file for write: " + W(target)), 0u)
        << links.host.notices[0];
    EXPECT_TRUE(d->IsModified());
    EXPECT_FALSE(d->GetDocumentSaved());
    EXPECT_EQ(d->GetFilename(), name);
    EXPECT_EQ(d->GetTitle(), title);
    EXPECT_EQ(qmtest::DirEntries(dir), std::vector<std::string>{});
    // The folder made: the same document saves there.
    ASSERT_EQ(mkdir((dir + "/gone").c_str(), 0755), 0);
    EXPECT_TRUE(d->Save());
    EXPECT_EQ(qmtest::ReadFile(target), "typed\n");
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(links.host.notices.size(), 1u);
    qmtest::Run({"rm", "-rf", dir + "/gone"});
  }
  links.host.saveAsPath.clear();
  qmtest::Run({"rm", "-rf", dir});
}
TEST(DocumentSave, VersionedBackups) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  c->versionBackupSave = true;
  const std::string dir = qmtest::MakeTempDir("backups");
  const std::string path = dir + "/notes.txt";
  qmtest::WriteFile(path, "v0\n");
  ViewedDocument d;
  FakeEditorView& view = d.AddView();
  ASSERT_TRUE(d->OnOpenDocument(W(path)));
  auto saveVersion = [&](int n) {
    ASSERT_TRUE(view.Load(0, 0, 100));
    view.Edit(0, 0, view.pane[0].text.size(), L"v" + std::to_wstring(n) + L"\n");
    ASSERT_TRUE(d->Save());
    EXPECT_EQ(qmtest::ReadFile(path), "v" + std::to_string(n) + "\n");
  };
  for (int n = 1; n <= 3; ++n) saveVersion(n);
  for (int n = 0; n <= 2; ++n)
    EXPECT_EQ(qmtest::ReadFile(dir + "/notes(" + std::to_string(n) + ").txt"), "v" + std::to_string(n) + "\n");
  // With the highest number 2 every number is taken: the oldest backup takes the fourth.
  c->versionBackupMax = 2;
  const time_t now = time(nullptr);
  const int ages[] = {100, 300, 200};  // notes(1) is the oldest
  for (int n = 0; n <= 2; ++n) {
    utimbuf t{now - ages[n], now - ages[n]};
    utime((dir + "/notes(" + std::to_string(n) + ").txt").c_str(), &t);
  }
  saveVersion(4);
  EXPECT_EQ(qmtest::ReadFile(dir + "/notes(1).txt"), "v3\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/notes(0).txt"), "v0\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/notes(2).txt"), "v2\n");
  EXPECT_EQ(access((dir + "/notes(3).txt").c_str(), F_OK), -1);
  // "$b$n.bak" with no backup folder: beside the file, one name overwritten each time.
  c->versionBackupMax = 0;
  c->versionBackupFormat = "$b$n.bak";
  saveVersion(5);
  saveVersion(6);
  EXPECT_EQ(qmtest::ReadFile(dir + "/notes.bak"), "v5\n");
  EXPECT_TRUE(links.host.questions.empty());
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, FileNamedLikeAVariableIsBackedUpBesideItself) {
  Links links;
  qmConfig::Instance()->versionBackupSave = true;
  const std::string dir = qmtest::MakeTempDir("dollar");
  const std::string path = dir + "/$HOME.txt";
  qmtest::WriteFile(path, "old\n");
  ViewedDocument d;
  ASSERT_NE(OpenAndEdit(d, path, 0, 100, 0, 3, L"new"), "open failed");
  ASSERT_TRUE(d->Save());
  EXPECT_EQ(qmtest::ReadFile(dir + "/$HOME(0).txt"), "old\n");
  EXPECT_EQ(qmtest::ReadFile(path), "new\n");
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, AutoSaveThroughTheBackupThread) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  c->versionBackupAutoSave = true;
  const std::string dir = qmtest::MakeTempDir("autosave");
  const std::string path = dir + "/auto.txt";
  qmtest::WriteFile(path, "first\n");
  ViewedDocument d;
  ASSERT_NE(OpenAndEdit(d, path, 0, 100, 0, 5, L"second"), "open failed");
  d->SetBackupMode(qmDocument::kAutoSaveRequested);
  EXPECT_FALSE(d->Save()) << "the backup thread completes the save";
  EXPECT_EQ(d->GetBackupMode(), qmDocument::kWaitingForBackup);
  EXPECT_TRUE(d->Save()) << "a save while the thread runs waits for it";
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return d->GetBackupMode() == qmDocument::kBackupIdle; }));
  EXPECT_EQ(qmtest::ReadFile(path), "second\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/auto(0).txt"), "first\n");
  EXPECT_FALSE(d->IsModified());

  // A backup that cannot be written: asked to retry; No leaves the document modified and saveable.
  c->defaultBackupDirectory = W(path + "/not-a-folder");
  FakeEditorView& view = *d.views[0];
  ASSERT_TRUE(view.Load(0, 0, 100));
  view.Edit(0, 0, 6, L"third");
  links.host.answer = wxNO;
  d->SetBackupMode(qmDocument::kAutoSaveRequested);
  EXPECT_FALSE(d->Save());
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return !links.host.questions.empty(); }));
  ASSERT_TRUE(qmtest::RunLoopUntil([&] { return d->GetBackupMode() == qmDocument::kBackupIdle; }));
  EXPECT_EQ(links.host.questions[0], "Error backing up file. Retry?");
  EXPECT_TRUE(d->IsModified());
  EXPECT_EQ(qmtest::ReadFile(path), "second\n");
  c->versionBackupAutoSave = false;
  EXPECT_TRUE(d->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "third\n");
  EXPECT_FALSE(d->IsModified());
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, SaveAsConvertsToUtf16WithMarkAndReopens) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("saveas");
  const std::string path = dir + "/in.txt", out = dir + "/out.txt";
  const std::string content = "h\xc3\xa9llo\nw\xc3\xb6rld \xe2\x82\xac\nlast\n";
  qmtest::WriteFile(path, content);
  wxDocManager manager(0, false);
  auto* docTemplate = new wxDocTemplate(&manager, "Text", "*.txt", "", "txt", "Text", "Text View",
                                        CLASSINFO(qmDocument), nullptr);
  {
    ViewedDocument d;
    d->SetDocumentTemplate(docTemplate);
    d.AddView();
    ASSERT_TRUE(d->OnOpenDocument(W(path)));
    EXPECT_EQ(d->GetEncoding(), qmENCODING_UTF8);
    // Cancelled: nothing changes.
    EXPECT_FALSE(d->SaveAs());
    EXPECT_EQ(d->GetFilename(), W(path));
    links.host.saveAsPath = W(out);
    links.host.changeSaveAsOptions = true;
    links.host.saveAsOptions.encoding = qmENCODING_UTF16LE;
    links.host.saveAsOptions.writeBOM = true;
    links.host.saveAsOptions.lineTerminator = int(qmEOL_LF);
    ASSERT_TRUE(d->SaveAs());
    const qmtest::RunResult iconv = qmtest::Shell("printf '\\377\\376'; iconv -f UTF-8 -t UTF-16LE '" + path + "'");
    ASSERT_EQ(iconv.exitCode, 0);
    EXPECT_TRUE(qmtest::ReadFile(out) == iconv.out);
    EXPECT_EQ(d->GetFilename(), W(out));
    EXPECT_EQ(d->GetEncoding(), qmENCODING_UTF16LE);
    EXPECT_EQ(d->GetBOMSize(), 2);
    EXPECT_FALSE(d->IsModified());
    EXPECT_EQ(qmtest::ReadFile(path), content) << "the first file is left alone";
    EXPECT_EQ(qmtest::ReadFile(WorkPath(*d.doc)), iconv.out) << "the reopened working copy";
  }
  qmtest::Run({"rm", "-rf", dir});
}

// A notice that the file changed on disk or was deleted, still shown when the document is
// saved (under its name or another), would reload or close what was just saved: the save takes
// it away in every view. The other notices stay, but a save under another name takes away every
// notice about the file: the tab holds the new one, and its write bit is the one compared with
// from then on (the old file was found read-only, as on a read-only mount; the new one is not).
TEST(DocumentSave, SaveTakesAwayTheNoticesItMadeStale) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("savenotice");
  const std::string path = dir + "/user.txt", other = dir + "/other.txt";
  wxDocManager manager(0, false);
  auto* docTemplate = new wxDocTemplate(&manager, "Text", "*.txt", "", "txt", "Text", "Text View",
                                        CLASSINFO(qmDocument), nullptr);
  struct Case {
    int notice;
    bool saveAs;  // the file was deleted: saved under another name
    bool hidden;
  };
  const Case cases[] = {
      {qmNoticeFileChanged, false, true}, {qmNoticeFileDeleted, true, true}, {qmNoticeFileDeleted, false, false},
      {qmNoticeSortRunning, false, false}, {qmNoticeNowWritable, false, false}, {qmNoticeNowReadOnly, false, false},
      {qmNoticeFileChanged, true, true},   {qmNoticeNowWritable, true, true},   {qmNoticeNowReadOnly, true, true},
      {qmNoticeSortRunning, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.notice << (c.saveAs ? " save as" : " save"));
    qmtest::WriteFile(path, MixedText(20));
    unlink(other.c_str());
    ViewedDocument d;
    d->SetDocumentTemplate(docTemplate);
    ASSERT_NE(OpenAndEdit(d, path, 0, 4096, 0, 0, L"edit"), "open failed");
    FakeEditorView& second = d.AddView();
    d->ShowNotificationInViews("The file, ", W(path), ", has changed.", "Reload?", c.notice, 2, 64);
    if (c.notice == qmNoticeNowReadOnly) d->SetLastReadOnlySetting(true);
    ASSERT_EQ(d.views[0]->barId, c.notice);
    ASSERT_EQ(second.barId, c.notice);
    bool saved = false;
    if (c.notice == qmNoticeFileDeleted) unlink(path.c_str());
    if (c.saveAs) {
      links.host.saveAsPath = W(other);
      saved = d->SaveAs();
    } else {
      saved = d->Save();
      links.host.notices.clear();
    }
    // A deleted file saved under its own name fails and keeps its notice.
    EXPECT_EQ(saved, c.notice != qmNoticeFileDeleted || c.saveAs);
    EXPECT_EQ(d.views[0]->HasNotification(), !c.hidden);
    EXPECT_EQ(second.HasNotification(), !c.hidden);
    EXPECT_EQ(second.barId, c.hidden ? 0 : c.notice);
    if (c.saveAs) {
      EXPECT_EQ(d->GetFilename(), W(other));
      EXPECT_FALSE(d->HasFileAttributeChangedOnDisk()) << "the new file is writable as recorded";
    }
  }
  links.host.saveAsPath.clear();
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentSave, QuestionBeforeClosing) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  const std::string dir = qmtest::MakeTempDir("close");
  const std::string path = dir + "/doc.txt";
  qmtest::WriteFile(path, "text\n");
  struct Case {
    int tempFileForEdit, answer;
    bool modified, expectedResult, expectQuestion, expectSaved;
  };
  const Case cases[] = {
      {0, wxCANCEL, true, false, true, false}, {0, wxNO, true, true, true, false},
      {0, wxYES, true, true, true, true},      {0, wxYES, false, true, false, false},
      {2, wxCANCEL, true, false, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.tempFileForEdit << " " << k.answer << " " << k.modified);
    c->tempFileForEdit = k.tempFileForEdit;
    qmtest::WriteFile(path, "text\n");
    links.host.questions.clear();
    links.host.saveAnswer = k.answer;
    ViewedDocument d;
    ASSERT_NE(OpenAndEdit(d, path, 0, 100, 0, 4, L"TEXT"), "open failed");
    if (!k.modified) {
      d.views[0]->pane[0].modified = false;
      d->Modify(false);
    }
    EXPECT_EQ(d->OnSaveModified(), k.expectedResult);
    EXPECT_EQ(links.host.questions.size(), k.expectQuestion ? 1u : 0u);
    if (k.expectQuestion) {
      EXPECT_TRUE(links.host.questions[0].StartsWith("Do you want to save changes to document ")) << links.host.questions[0];
    }
    if (k.tempFileForEdit == 0) {
      EXPECT_EQ(qmtest::ReadFile(path), k.expectSaved ? "TEXT\n" : "text\n");
    }
  }
  // Edited in place without "Temp File For Edit" 2: saved without a question.
  c->tempFileForEdit = 1;
  links.host.answer = wxYES;  // open in place
  links.host.questions.clear();
  qmtest::WriteFile(path, "text\n");
  {
    ViewedDocument d;
    ASSERT_NE(OpenAndEdit(d, path, 0, 100, 0, 4, L"SAVE"), "open failed");
    ASSERT_FALSE(d->UsesTempFile());
    links.host.questions.clear();
    EXPECT_TRUE(d->OnSaveModified());
    EXPECT_TRUE(links.host.questions.empty());
    EXPECT_EQ(qmtest::ReadFile(path), "SAVE\n");
    EXPECT_FALSE(d->IsModified());
  }
  c->tempFileForEdit = 0;
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentEdit, ReplaceAllAndUndoThroughTheDocument) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("replaceall");
  struct Case {
    const char* name;
    std::string content;
    std::wstring find, replace;
  };
  const Case cases[] = {
      {"grow, invalid bytes and mixed ends kept", MixedText(60), L"caf\u00e9", L"CAF\u00c9-LONGER"},
      {"shrink", MixedText(3000), L"line", L"l"},
      {"delete", "alpha beta alpha\r\ngamma alpha\n", L"alpha", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/r.txt";
    qmtest::WriteFile(path, c.content);
    ViewedDocument d;
    FakeEditorView& view = d.AddView();
    d->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(d->OnOpenDocument(W(path)));
    FINDSTRUCT fs;
    fs.Clear();
    fs.flags = qmFindFlag(qmFindBit::MatchCase);
    fs.SetEncoding(d->GetEncoding());
    fs.SetFindString(c.find);
    fs.SetReplaceString(c.replace);
    bool touched = false;
    const long long count =
        d->Replace(&view.undo, 0, LLONG_MAX, -1, 0, false, nullptr, false, fs, false, &touched, nullptr, -1);
    EXPECT_GT(count, 0);
    const std::string work = WorkPath(*d.doc);
    const std::string replaced = qmtest::ReadFile(work);
    EXPECT_FALSE(replaced == c.content);
    d->UndoRedo(&view.undo, true);
    EXPECT_TRUE(qmtest::ReadFile(work) == c.content);
    d->UndoRedo(&view.undo, false);
    EXPECT_TRUE(qmtest::ReadFile(work) == replaced);
    EXPECT_EQ(qmtest::ReadFile(path), c.content) << "the user's file waits for a save";
  }
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentEdit, ViewsFoldableLinesAndSelections) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("fold");
  const std::string path = dir + "/f.txt";
  std::string content;
  for (int i = 0; i < 20; ++i) content += "line " + std::to_string(i) + "\n";
  qmtest::WriteFile(path, content);
  ViewedDocument d;
  EXPECT_EQ(d->GetFirstQMView(), nullptr);
  FakeEditorView& first = d.AddView(1);
  FakeEditorView& split = d.AddView(2);
  ASSERT_TRUE(d->OnOpenDocument(W(path)));
  EXPECT_EQ(d->GetQMViews().size(), 2u);
  EXPECT_EQ(d->GetViewPaneLocations(qmViewPaneLocation()).size(), 3u);
  EXPECT_EQ(d->GetViewPaneLocations(qmViewPaneLocation(&split, 1)).size(), 2u);
  EXPECT_EQ(d->GetFirstQMView(), static_cast<qmDocumentView*>(&first));
  // An edit of two lines above the foldable lines 8 and 12 moves them by two; line 2 stays.
  d->foldableLines = {2, 8, 12};
  d->GetLineIndex().ParseContent(0);
  const long long at = d->GetLineIndex().GetOffsetOfLine(5, false);
  ASSERT_GT(at, 0);
  EXPECT_TRUE(d->AdjustParsedLines(at, 12, 5, 2));
  EXPECT_EQ(d->foldableLines, (std::vector<long long>{2, 10, 14}));
  EXPECT_EQ(first.pane[0].ctrl.foldUpdates, 1);
  EXPECT_EQ(split.pane[0].ctrl.foldUpdates, 1);
  EXPECT_EQ(split.pane[1].ctrl.foldUpdates, 1);
  // No line delta: the foldable lines stay and no pane recomputes.
  EXPECT_TRUE(d->AdjustParsedLines(at, 3, 5, 0));
  EXPECT_EQ(first.pane[0].ctrl.foldUpdates, 1);
  // A selection in any pane of any view.
  struct Probe : qmDocument {
    using qmDocument::AnySelectionActive;
  };
  EXPECT_FALSE((d.doc->*(&Probe::AnySelectionActive))());
  split.pane[1].selection = true;
  EXPECT_TRUE((d.doc->*(&Probe::AnySelectionActive))());
  qmtest::Run({"rm", "-rf", dir});
}

// Two panes over overlapping segments: the first pane's write-back grows the file, and the end of
// the other segment, which held the old end, moves with it; a later edit of that pane is written
// over its moved segment.
TEST(DocumentEdit, UpdateFileMovesTheEndOfOverlappingSegments) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("panes");
  const std::string path = dir + "/p.txt";
  qmtest::WriteFile(path, "0123456789abcdefghij\n");
  ViewedDocument d;
  FakeEditorView& view = d.AddView(2);
  ASSERT_TRUE(d->OnOpenDocument(W(path)));
  ASSERT_TRUE(view.Load(0, 0, 15));   // "0123456789abcde"
  ASSERT_TRUE(view.Load(1, 10, 11));  // "abcdefghij\n"
  view.Edit(0, 0, 1, L"zero-");
  ASSERT_TRUE(d->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "zero-123456789abcdefghij\n");
  EXPECT_EQ(view.segmentEndMoves, 1);
  EXPECT_EQ(view.pane[1].end, 25);
  EXPECT_EQ(view.pane[0].end, 19);
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace

namespace {

struct SortLink : qmSortProcessLink {
  bool all = false;
  long pid = 0;
  bool SortsAllOpenFiles() const override { return all; }
  long GetPid() const override { return pid; }
};

// The sort lock: read-only with a bar in every view that has none, restored after; Cancel sends
// the sort's whole process group the termination signal; frame titles follow the modified state.
TEST(DocumentFrames, SortLockBarsAndTitles) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("sortlock");
  const std::string path = dir + "/s.txt";
  qmtest::WriteFile(path, "b\na\n");
  ViewedDocument d;
  FakeEditorView& first = d.AddView(1);
  FakeEditorView& busy = d.AddView(1);
  ASSERT_TRUE(d->OnOpenDocument(W(path)));
  busy.bar = {"other bar"};
  SortLink sort;
  sort.pid = fork();
  ASSERT_GE(sort.pid, 0);
  if (sort.pid == 0) {
    // Like the sort's shell: the leader of its own group, with a child of its own.
    setpgid(0, 0);
    if (fork() == 0) pause();
    pause();
    _exit(0);
  }
  setpgid(sort.pid, sort.pid);
  d->CancelSort();  // no sort yet: nothing happens
  d->SetReadOnly(false, false);
  d->LockForSort(&sort);
  EXPECT_TRUE(d->IsReadOnly());
  EXPECT_TRUE(d->IsReadOnlyLocked());
  d->SetReadOnly(false, false);
  EXPECT_TRUE(d->IsReadOnly()) << "locked";
  EXPECT_EQ(first.bar, (std::vector<wxString>{"The file, ", W(path), ", is locked for sorting.", "", "10002 8 128"}));
  EXPECT_EQ(busy.bar, std::vector<wxString>{"other bar"}) << "a frame with a bar keeps it";
  d->CancelSort();
  int status = 0;
  ASSERT_EQ(waitpid(sort.pid, &status, 0), sort.pid);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
  // The child of the shell got the signal too: nothing of the group is left.
  bool groupGone = false;
  for (int i = 0; i < 200 && !groupGone; ++i) {
    groupGone = kill(-pid_t(sort.pid), 0) == -1 && errno == ESRCH;
    if (!groupGone) usleep(10000);
  }
  EXPECT_TRUE(groupGone);
  d->UnlockForSort();
  EXPECT_FALSE(d->IsReadOnly());
  EXPECT_FALSE(d->IsReadOnlyLocked());
  EXPECT_TRUE(first.bar.empty());
  EXPECT_EQ(d->GetSortProcess(), nullptr);
  sort.all = true;
  sort.pid = 0;
  d->LockForSort(&sort);
  EXPECT_EQ(first.bar[0], "All open files are locked for sorting.");
  EXPECT_EQ(first.bar[1], "Canceling will stop sorting for all files.");
  d->UnlockForSort();
  // Titles: only a change of the modified state retitles the frames.
  first.frameTitle.clear();
  d->Modify(true);
  EXPECT_EQ(first.frameTitle, "s.txt");
  first.frameTitle = "unchanged";
  d->Modify(true);
  EXPECT_EQ(first.frameTitle, "unchanged");
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace

namespace {

// "Trim Spaces On Exit": an explicit save trims the first view's lines first, an auto-save not.
TEST(DocumentSave, TrimSpacesBeforeAnExplicitSave) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  c->trimSpacesOnExit = true;
  const std::string dir = qmtest::MakeTempDir("trim");
  const std::string path = dir + "/t.txt";
  qmtest::WriteFile(path, "a  \nb\n");
  ViewedDocument d;
  FakeEditorView& view = d.AddView();
  ASSERT_TRUE(d->OnOpenDocument(W(path)));
  ASSERT_TRUE(view.Load(0, 0, 100));
  view.Edit(0, 5, 0, L"c  ");
  d->SetBackupMode(qmDocument::kAutoSaveRequested);
  ASSERT_TRUE(d->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "a  \nbc  \n") << "an auto-save trims nothing";
  ASSERT_TRUE(view.Load(0, 0, 100));
  view.Edit(0, 0, 0, L"x");
  ASSERT_TRUE(d->Save());
  EXPECT_EQ(qmtest::ReadFile(path), "xa\nbc\n");
  c->trimSpacesOnExit = false;
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace
