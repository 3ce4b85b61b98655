// What the document asks of the main window around an open: the encrypted-file offer, the open
// macro, recording, the content parser or only the folding analysis; new documents in a given
// encoding; the working file moved and, when that fails, kept; a reload that puts every pane
// back where it was.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/log.h>

#include "BuiltinWordFiles.h"
#include "DocumentHost.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocument.h"

namespace {

using namespace docfake;

TEST(DocumentMainWindow, OpenAsksDecryptsPlaysRecordsAndParses) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  const std::string dir = qmtest::MakeTempDir("hooks");
  const std::string secret = dir + "/notes.txt.qmnc", plain = dir + "/notes.txt";
  const std::string original = dir + "/original.txt";
  qmtest::WriteFile(secret, "\x01\x02 cipher");
  // What the decryption does: `writes` the file it names (empty: none), or names one it did not
  // write (the user kept the existing file); `stale` leaves an unrelated "notes.txt" beside it.
  struct Case {
    int answer;
    bool result;          // of the main window's decryption
    const char* names;    // the file holding the plaintext, as the decryption reports it
    bool writes;          // the decryption writes that file
    bool stale;           // an old "notes.txt" lies beside the encrypted file
    const char* opened;   // file name opened
  } cases[] = {
      {wxNO, true, "notes.txt", true, false, "notes.txt.qmnc"},
      {wxYES, false, "", false, false, "notes.txt.qmnc"},
      {wxYES, true, "notes.txt", true, false, "notes.txt"},
      // kept rather than replaced: the existing file of that name is opened
      {wxYES, true, "notes.txt", false, true, "notes.txt"},
      // renamed from original.txt.qmnc: the trailer's file, not the stale shortened name
      {wxYES, true, "original.txt", true, true, "original.txt"},
      // a failed decryption (wrong pass phrase, then Abort) opens no stale file
      {wxYES, true, "", false, true, "notes.txt.qmnc"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.answer << " " << k.names << " " << k.writes << k.stale);
    links.host.questions.clear();
    links.host.calls.clear();
    links.host.answer = k.answer;
    unlink(plain.c_str());
    unlink(original.c_str());
    if (k.stale) qmtest::WriteFile(plain, "an older, unrelated notes.txt\n");
    links.host.decrypt = [&](const wxString&, wxString& decrypted) {
      const std::string named = *k.names ? dir + "/" + k.names : std::string();
      if (k.writes) qmtest::WriteFile(named, "plain text\n");
      decrypted = wxString::FromUTF8(named);
      return k.result;
    };
    ViewedDocument d;
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(secret)));
    ASSERT_EQ(links.host.questions.size(), 1u);
    EXPECT_EQ(links.host.questions[0], wxString::FromUTF8(secret) + " is an encrypted file. Do you wish to decrypt it?");
    EXPECT_EQ(d->GetFilename(), wxString::FromUTF8(dir + "/" + k.opened));
    EXPECT_EQ(links.host.calls.front().rfind("decrypt", 0) == 0, k.answer == wxYES);
  }
  unlink(original.c_str());
  qmtest::WriteFile(plain, "plain text\n");
  // The open macro, recording, and the parser for a document without views.
  c->macroLoadOSFile = "open.mac";
  c->macroLoadOSNameOpen = "Tidy";
  c->macroLoadOSExOpen = 2;
  links.host.calls.clear();
  {
    ViewedDocument d;
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(plain)));
  }
  EXPECT_EQ(links.host.calls,
            (std::vector<std::string>{"macro open.mac 2 Tidy", "record open", "last opened", "parse", "folding"}));
  c->macroLoadOSFile.clear();
  // With a view, a file below the threshold gets only the folding analysis.
  links.host.calls.clear();
  {
    ViewedDocument d;
    d.AddView();
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(plain)));
  }
  EXPECT_EQ(links.host.calls, (std::vector<std::string>{"record open", "last opened", "folding"}));
  qmtest::Run({"rm", "-rf", dir});
}

// A file with a view gets its line index built in the background only from 410,000 bytes, or
// 1,000,000 in a highlighted language: below that its view's segment holds it whole.
TEST(DocumentMainWindow, OnlyFilesFromTheirLanguagesThresholdGetTheBackgroundIndex) {
  Links links;
  qmtest::LoadBuiltinWordFiles("parsethreshold");
  const std::string dir = qmtest::MakeTempDir("parsethreshold");
  const struct Case {
    const char* name;
    size_t bytes;
    bool highlighted;
    bool parsed;
  } cases[] = {
      {"notes.txt", 409999, false, false}, {"notes.txt", 410000, false, true},
      {"main.c", 410000, true, false},     {"main.c", 999999, true, false},
      {"main.c", 1000000, true, true},     {"notes.txt", 0, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.name << " " << k.bytes);
    const std::string path = dir + "/" + k.name;
    std::string text;
    while (text.size() < k.bytes) text += "int value = 1; // a line of the file\n";
    text.resize(k.bytes);
    qmtest::WriteFile(path, text);
    links.host.calls.clear();
    ViewedDocument d;
    d.AddView();
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(path)));
    EXPECT_EQ(d->IsSyntaxHighlighted(), k.highlighted);
    EXPECT_EQ(std::count(links.host.calls.begin(), links.host.calls.end(), "parse"), k.parsed ? 1 : 0);
    EXPECT_EQ(std::count(links.host.calls.begin(), links.host.calls.end(), "folding"), 1);
  }
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentMainWindow, NewDocumentsAndTheWorkingFileMoved) {
  Links links;
  {
    ViewedDocument d;
    ASSERT_TRUE(d->OnNewDocument(qmENCODING_UTF16LE, qmEOL_CRLF, 0x2000));
    EXPECT_EQ(d->GetEncoding(), qmENCODING_UTF16LE);
    EXPECT_EQ(d->GetEOLType(), qmEOL_CRLF);
    EXPECT_EQ(d->GetWorkingFile().GetEncoding(), qmENCODING_UTF16LE);
    EXPECT_TRUE(d->IsNew());
    EXPECT_FALSE(d->IsReadOnly());
    const std::string work = WorkPath(*d.doc);
    // A path that cannot be opened leaves the working file as it was.
    {
      wxLogNull quiet;  // the toolkit's own message of the failed open
      EXPECT_FALSE(d->ReplaceTempFile("/nonexistent-folder/x.txt"));
    }
    EXPECT_EQ(WorkPath(*d.doc), work);
    EXPECT_TRUE(d->GetWorkingFile().IsOpened());
    const std::string other = qmtest::MakeTempDir("moved") + "/out.txt";
    qmtest::WriteFile(other, "sorted\n");
    EXPECT_TRUE(d->ReplaceTempFile(wxString::FromUTF8(other)));
    EXPECT_EQ(WorkPath(*d.doc), other);
    EXPECT_EQ(d->GetFileSize(), 7);
    unlink(work.c_str());
  }
}

TEST(DocumentMainWindow, ReloadPutsEveryPaneBack) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("reload");
  const std::string path = dir + "/r.txt";
  qmtest::WriteFile(path, "one\ntwo\nthree\n");
  wxFrame frame(nullptr, wxID_ANY, "main");
  links.host.mainWindow = &frame;
  ViewedDocument d;
  FakeEditorView& view = d.AddView(2);
  ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(path)));
  view.pane[0].line = 2;
  view.pane[1].line = 1;
  view.pane[1].column = 3;
  qmtest::WriteFile(path, "one\ntwo\nthree\nfour\n");
  links.host.calls.clear();
  view.restored.clear();
  d->ReloadFile(true, false);
  EXPECT_EQ(d->GetFileSize(), 19) << "the file as it is on disk now";
  EXPECT_EQ(view.restored, (std::vector<std::string>{"goto 0", "goto 1"}));
  EXPECT_EQ(view.pane[1].column, 3);
  EXPECT_EQ(links.host.calls.front(), "functions");
  EXPECT_EQ(links.host.calls.back(), "folding");
  links.host.mainWindow = nullptr;
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace

namespace {

// The network manager: records the transfers it was asked for.
struct FakeRemote : qmRemoteFiles {
  std::vector<std::string> calls;
  bool queue = true;
  bool SaveFile(const wxString& local, const wxString& remote, const wxString& account, const wxString& id) override {
    calls.push_back("upload " + std::string(local.utf8_str()) + " " + std::string(remote.utf8_str()) + " " +
                    std::string(account.utf8_str()) + (id.empty() ? " no id" : ""));
    return queue;
  }
  bool OpenFile(const wxString& local, const wxString& remote, const wxString&, const wxString&) override {
    calls.push_back("download " + std::string(local.utf8_str()) + " " + std::string(remote.utf8_str()));
    return queue;
  }
  void SplitPath(const wxString&, const wxString& path, wxString& folder, wxString& name) override {
    folder = path.BeforeLast('/');
    name = path.AfterLast('/');
  }
};

// A remote document is uploaded, not copied: read-only while the upload runs, unlocked at once
// when it cannot be queued; the main window completes it. A revert downloads over the working
// file, which outlives the close in between.
TEST(DocumentRemote, UploadCompletionAndRevert) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("remote");
  const std::string downloaded = dir + "/page.html";
  qmtest::WriteFile(downloaded, "<p>old</p>\n");
  FakeRemote net;
  ViewedDocument d;
  FakeEditorView& view = d.AddView();
  ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(downloaded)));
  d->SetRemoteFile(&net, "acct", "/srv/www/page.html", "acct|/srv/www/page.html");
  const std::string work = WorkPath(*d.doc);
  EXPECT_EQ(d->GetTitleNameOnly(), "page.html");
  ASSERT_TRUE(view.Load(0, 0, 100));
  view.Edit(0, 3, 3, L"new");
  net.queue = false;
  EXPECT_FALSE(d->Save());
  EXPECT_FALSE(d->IsReadOnlyLocked()) << "an upload that cannot be queued unlocks at once";
  net.queue = true;
  EXPECT_FALSE(d->Save()) << "the upload completes later";
  EXPECT_TRUE(d->IsReadOnly());
  EXPECT_TRUE(d->IsReadOnlyLocked());
  ASSERT_EQ(net.calls.size(), 2u);
  EXPECT_EQ(net.calls[1], "upload " + work + " /srv/www/page.html acct");
  EXPECT_EQ(qmtest::ReadFile(work), "<p>new</p>\n") << "the panes were written into the working file";
  EXPECT_EQ(qmtest::ReadFile(downloaded), "<p>old</p>\n") << "no local copy over the downloaded file";
  d->SaveRemoteComplete("/srv/www/page.html", "page.html", "acct|/srv/www/page.html", "acct", false);
  EXPECT_FALSE(d->IsReadOnlyLocked());
  EXPECT_FALSE(d->IsReadOnly());
  EXPECT_FALSE(d->IsModified());
  EXPECT_EQ(d->GetTitle(), "acct|/srv/www/page.html");
  EXPECT_EQ(d->GetBackupMode(), qmDocument::kBackupIdle);
  // Revert: a new download over the working file.
  view.Edit(0, 0, 0, L"x");
  links.host.answer = wxYES;
  EXPECT_FALSE(d->Revert());
  EXPECT_EQ(net.calls.back(), "download " + work + " /srv/www/page.html");
  qmtest::WriteFile(work, "<p>server</p>\n");  // the download arrives
  d->RemoteRevert();
  EXPECT_EQ(WorkPath(*d.doc), work);
  EXPECT_EQ(d->GetFileSize(), 14);
  EXPECT_FALSE(d->IsModified());
  qmtest::Run({"rm", "-rf", dir});
}

// A remote document is known by its remote path (as the main window opens one): Save uploads it
// whether or not a local file of that name exists, and never writes one.
TEST(DocumentRemote, SaveUploadsWhateverTheLocalFilesAreNamed) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("remotesave");
  const std::string downloaded = dir + "/page.html";
  qmtest::WriteFile(downloaded, "<p>old</p>\n");
  const std::string sameName = dir + "/srv-page.html";  // a local file of the remote name
  qmtest::WriteFile(sameName, "local\n");
  for (const std::string& remotePath : {std::string("/srv/www/no-such-page.html"), sameName}) {
    SCOPED_TRACE(remotePath);
    FakeRemote net;
    ViewedDocument d;
    FakeEditorView& view = d.AddView();
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(downloaded)));
    d->SetFilename(wxString::FromUTF8(remotePath), false);
    d->SetRemoteFile(&net, "acct", wxString::FromUTF8(remotePath), wxString::FromUTF8(remotePath));
    ASSERT_TRUE(view.Load(0, 0, 100));
    view.Edit(0, 3, 3, L"new");
    EXPECT_FALSE(d->Save()) << "the upload completes later";
    ASSERT_EQ(net.calls.size(), 1u);
    EXPECT_EQ(net.calls[0], "upload " + WorkPath(*d.doc) + " " + remotePath + " acct");
    EXPECT_TRUE(links.host.notices.empty()) << links.host.notices[0];
    d->SaveRemoteComplete(wxString::FromUTF8(remotePath), "page.html", wxString::FromUTF8(remotePath), "acct", false);
  }
  EXPECT_EQ(qmtest::ReadFile(sameName), "local\n");
  EXPECT_FALSE(wxFileName::Exists(wxString::FromUTF8("/srv/www/no-such-page.html")));
  qmtest::Run({"rm", "-rf", dir});
}

// A document that is not remote but is named like a remote file (an address, an "account|path")
// has no account to upload through: saving it writes nothing, least of all a local file of that
// name in the working folder, and says so.
TEST(DocumentRemote, ALocalDocumentNamedLikeARemoteFileWritesNothing) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("remotename");
  const std::string source = dir + "/source.txt";
  qmtest::WriteFile(source, "text\n");
  const wxString before = wxGetCwd();
  ASSERT_TRUE(wxSetWorkingDirectory(wxString::FromUTF8(dir)));
  for (const char* name : {"acct|notes.txt", "sftp://h/notes.txt", "ftps://h/notes.txt", "KORNET::acct::notes.txt"}) {
    SCOPED_TRACE(name);
    links.host.notices.clear();
    ViewedDocument d;
    FakeEditorView& view = d.AddView();
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(source)));
    ASSERT_TRUE(view.Load(0, 0, 100));
    view.Edit(0, 0, 0, L"x");
    d->SetFilename(wxString::FromUTF8(name), false);
    EXPECT_FALSE(d->OnSaveDocument(wxString::FromUTF8(name), nullptr));
    EXPECT_FALSE(d->Save());
    EXPECT_TRUE(d->IsModified());
    ASSERT_EQ(links.host.notices.size(), 2u);
    EXPECT_EQ(links.host.notices[0], wxString("File Error: Could not open file for write: ") + name);
  }
  ASSERT_TRUE(wxSetWorkingDirectory(before));
  EXPECT_EQ(qmtest::Run({"sh", "-c", "cd '" + dir + "' && find . -mindepth 1 | sort"}).out, "./source.txt\n");
  EXPECT_EQ(qmtest::ReadFile(source), "text\n");
  qmtest::Run({"rm", "-rf", dir});
}

// A local file edited in place and saved to a remote account gets a private working copy named
// after the remote file; the file itself is left alone.
TEST(DocumentRemote, LocalFileSavedUnderARemoteName) {
  Links links;
  qmConfig::Instance()->tempFileForEdit = 2;
  const std::string dir = qmtest::MakeTempDir("remote2");
  const std::string local = dir + "/local.txt";
  qmtest::WriteFile(local, "text\n");
  ViewedDocument d;
  ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(local)));
  ASSERT_FALSE(d->UsesTempFile());
  d->SaveRemoteComplete("/home/u/remote.cfg", "remote.cfg", "acct|/home/u/remote.cfg", "acct", true);
  EXPECT_TRUE(d->IsRemote());
  EXPECT_TRUE(d->UsesTempFile());
  const std::string work = WorkPath(*d.doc);
  EXPECT_EQ(work.rfind(Session() + "/remote", 0), 0u) << work;
  EXPECT_EQ(work.substr(work.size() - 4), ".cfg");
  EXPECT_EQ(qmtest::ReadFile(work), "text\n");
  EXPECT_EQ(d->GetRemotePath(), "/home/u/remote.cfg");
  qmConfig::Instance()->tempFileForEdit = 0;
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace
