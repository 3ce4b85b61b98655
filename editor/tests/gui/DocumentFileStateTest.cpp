// The state a file is remembered in: closing with two views, the second split, writes the
// per-view groups under the hex form of the path; reopening restores the views, the split and
// the second pane's line; fewer views later erase the stale entries; an outside change drops
// only the folds; an encoding chosen at open is kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/fileconf.h>

#include "DocumentHost.h"
#include "QmTest.h"
#include "qmConfig.h"
#include "qmDocument.h"

// A view the document template can create when a file is restored with more views than open.
class RestoredEditorView : public docfake::FakeEditorView {
 public:
  RestoredEditorView() = default;
  wxDECLARE_DYNAMIC_CLASS(RestoredEditorView);
};
wxIMPLEMENT_DYNAMIC_CLASS(RestoredEditorView, wxView);

namespace {

using namespace docfake;

std::string OdHex(const std::string& text) {
  const qmtest::RunResult r = qmtest::Shell("printf %s '" + text + "' | od -An -tx1 | tr -d ' \\n' | tr a-f A-F");
  return r.out;
}

bool HasKey(const std::string& key) {
  qmConfig* c = qmConfig::Instance();
  const wxString k = wxString::FromUTF8(key);
  return c->fileState.count(k) || c->fileStateAlt.count(k) || c->bookmarks.count(k) || c->bookmarksAlt.count(k);
}

TEST(DocumentFileState, TwoViewsSplitRestoredAndStaleEntriesErased) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  c->saveBookmarks = true;
  c->indepentdentBookmarks = true;
  const std::string dir = qmtest::MakeTempDir("state");
  const std::string path = dir + "/state.txt";
  std::string content;
  for (int i = 0; i < 40; ++i) content += "line " + std::to_string(i) + "\n";
  qmtest::WriteFile(path, content);
  const wxString name = wxString::FromUTF8(path);
  wxDocManager manager(0, false);
  auto* docTemplate = new wxDocTemplate(&manager, "Text", "*.txt", "", "txt", "Text", "Text View",
                                        CLASSINFO(qmDocument), CLASSINFO(RestoredEditorView));
  {
    ViewedDocument d;
    d->SetDocumentTemplate(docTemplate);
    FakeEditorView& first = d.AddView(1);
    FakeEditorView& second = d.AddView(2);
    ASSERT_TRUE(d->OnOpenDocument(name));
    first.pane[0].line = 4;
    first.pane[0].column = 2;
    first.pane[0].wordWrap = true;
    first.pane[0].bookmarks = {BOOKMARK{3, 0, "b", "line 3"}};
    second.splitMode = 1;
    second.pane[0].line = 7;
    second.pane[0].bookmarks = {BOOKMARK{7, 0, "", "line 7"}};
    second.pane[1].line = 12;
    second.pane[1].columnMode = true;
    second.pane[1].bookmarks = {BOOKMARK{20, 1, "alt", "line 20"}};
    d->hiddenLines = qmHiddenRanges{{10, 14}};
  }  // closed: the state is saved
  for (const std::string& key : {path, path + ":2"}) EXPECT_TRUE(c->fileState.count(wxString::FromUTF8(key))) << key;
  EXPECT_TRUE(c->fileStateAlt.count(name + ":2"));
  EXPECT_FALSE(c->fileStateAlt.count(name));
  EXPECT_EQ(c->bookmarksAlt[name + ":2"].size(), 1u);

  // The settings are written at the end of the session; the volatile file names the entries by
  // the hex form of the path's UTF-8 bytes, and the next session reads them back.
  qmConfig::Cleanup();
  c = qmConfig::Instance();
  const wxString volatileFile = qmConfig::VolatileFile().empty()
                                   ? wxFileConfig::GetLocalFileName("qmx_vol")  // the test's own home
                                   : qmConfig::VolatileFile();
  wxFileConfig stored(wxString(), wxString(), volatileFile, wxString(), wxCONFIG_USE_LOCAL_FILE);
  for (const char* group : {"File State", "Bookmarks"}) {
    EXPECT_TRUE(stored.HasEntry(wxString("/") + group + "/" + OdHex(path))) << group;
    EXPECT_TRUE(stored.HasEntry(wxString("/") + group + "/" + OdHex(path + ":2"))) << group;
  }
  for (const char* group : {"File State Alt", "Bookmarks Alt"}) {
    EXPECT_FALSE(stored.HasEntry(wxString("/") + group + "/" + OdHex(path))) << group;
    EXPECT_TRUE(stored.HasEntry(wxString("/") + group + "/" + OdHex(path + ":2"))) << group;
  }

  // Reopened with one view: a second one is made and split, each pane where it was.
  {
    ViewedDocument d;
    d->SetDocumentTemplate(docTemplate);
    FakeEditorView& first = d.AddView(1);
    ASSERT_TRUE(d->OnOpenDocument(name));
    EXPECT_FALSE(d->RestoreFileState(name)) << "neither encoding nor language changed";
    EXPECT_EQ(first.pane[0].line, 4);
    EXPECT_EQ(first.pane[0].column, 2);
    EXPECT_TRUE(first.pane[0].wordWrap);
    ASSERT_EQ(first.pane[0].bookmarks.size(), 1u);
    EXPECT_EQ(first.pane[0].bookmarks[0].line, 3);
    EXPECT_EQ(d->hiddenLines, (qmHiddenRanges{{10, 14}}));
    ASSERT_EQ(d->GetQMViews().size(), 2u);
    auto* made = dynamic_cast<FakeEditorView*>(d->GetQMViews().back());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->splitMode, 1);
    EXPECT_EQ(made->pane[0].line, 7);
    ASSERT_EQ(made->pane.size(), 2u);
    EXPECT_EQ(made->pane[1].line, 12);
    EXPECT_TRUE(made->pane[1].columnMode);
    EXPECT_EQ(made->pane[1].bookmarks.size(), 1u);
    EXPECT_EQ(made->restored, (std::vector<std::string>{"hidden 0", "goto 0", "split"}));
  }
  // Closed later with one view: the ":2" entries go from all four groups.
  {
    ViewedDocument d;
    d.AddView(1);
    ASSERT_TRUE(d->OnOpenDocument(name));
  }
  EXPECT_TRUE(HasKey(path));
  EXPECT_FALSE(HasKey(path + ":2"));
  qmtest::Run({"rm", "-rf", dir});
}

TEST(DocumentFileState, OutsideChangeDropsFoldsEncodingChosenAtOpenKept) {
  Links links;
  const std::string dir = qmtest::MakeTempDir("state2");
  const std::string path = dir + "/s.txt";
  qmtest::WriteFile(path, "caf\xe9\nplain\nmore\n");  // ISO-8859-1
  const wxString name = wxString::FromUTF8(path);
  const qmFileEncoding latin1 = static_cast<qmFileEncoding>(10);
  // Opened in ISO-8859-1, at line 2 with a fold, closed: the state is stored.
  auto storeState = [&] {
    ViewedDocument d;
    FakeEditorView& view = d.AddView(1);
    d->openEncoding = latin1;
    ASSERT_TRUE(d->OnOpenDocument(name));
    view.pane[0].line = 2;
    d->hiddenLines = qmHiddenRanges{{0, 1}};
  };
  storeState();
  // Detection left to the editor: the remembered encoding wins.
  {
    ViewedDocument d;
    d.AddView(1);
    d->openEncoding = qmENCODING_AUTODETECT;
    ASSERT_TRUE(d->OnOpenDocument(name));
    const qmFileEncoding detected = d->GetEncoding();
    EXPECT_EQ(d->RestoreFileState(name), detected != latin1);
    EXPECT_EQ(d->GetEncoding(), latin1);
  }
  // An encoding chosen at open stays.
  {
    ViewedDocument d;
    d.AddView(1);
    d->openEncoding = qmENCODING_UTF8;
    ASSERT_TRUE(d->OnOpenDocument(name));
    d->RestoreFileState(name);
    EXPECT_EQ(d->GetEncoding(), qmENCODING_UTF8);
  }
  // Stored again, then the file changes outside.
  storeState();
  qmtest::WriteFile(path, qmtest::ReadFile(path) + "appended outside\n");
  {
    ViewedDocument d;
    FakeEditorView& view = d.AddView(1);
    d->openEncoding = latin1;
    ASSERT_TRUE(d->OnOpenDocument(name));
    d->RestoreFileState(name);
    EXPECT_TRUE(d->hiddenLines.Empty()) << "the folds belonged to the old file";
    EXPECT_EQ(view.pane[0].line, 2) << "the position is kept";
  }
  // Unsorted stored folds are sorted; a nested fold on the same first line stays, a repeated
  // one and a pair that is no range go.
  qmConfig::Instance()->codeFoldingNew[name] = {{9, 12}, {3, 4}, {9, 10}, {3, 4}, {7, 2}};
  {
    ViewedDocument d;
    d.AddView(1);
    d->openEncoding = latin1;
    ASSERT_TRUE(d->OnOpenDocument(name));
    qmConfig::Instance()->fileState[name].fileSize = d->GetFileSize();
    d->RestoreFileState(name);
    EXPECT_EQ(d->hiddenLines, (qmHiddenRanges{{3, 4}, {9, 10}, {9, 12}}));
  }
  qmtest::Run({"rm", "-rf", dir});
}

// A remote document is named by its path on the server, which a local file may have as well:
// their states are kept apart, and so are the same path's on two accounts.
TEST(DocumentFileState, RemoteAndLocalFilesOfOnePathKeepTheirOwnStates) {
  Links links;
  qmConfig* c = qmConfig::Instance();
  const std::string dir = qmtest::MakeTempDir("state3");
  const std::string path = dir + "/shared.txt";      // the local file, and the remote name
  const std::string download = dir + "/download.txt";  // the remote file's working copy
  std::string content;
  for (int i = 0; i < 30; ++i) content += "row " + std::to_string(i) + "\n";
  qmtest::WriteFile(path, content);
  qmtest::WriteFile(download, content);
  const wxString name = wxString::FromUTF8(path);
  struct Side {
    const char* account;  // null: the local file
    int line;             // where it is left
  };
  // Opens the side, restores its state and gives the line it came back at; leaves it at `leave`.
  auto visit = [&](const Side& side, int leave) {
    ViewedDocument d;
    FakeEditorView& view = d.AddView(1);
    EXPECT_TRUE(d->OnOpenDocument(side.account ? wxString::FromUTF8(download) : name));
    if (side.account) {
      d->SetFilename(name, false);
      d->SetRemoteFile(nullptr, side.account, name, name);
    }
    d->RestoreFileState(name);
    const int restored = int(view.pane[0].line);
    view.pane[0].line = leave;
    d->hiddenLines = side.account ? qmHiddenRanges{} : qmHiddenRanges{{4, 6}};
    return restored;
  };
  const Side local{nullptr, 5}, remote{"acct", 9}, other{"other", 13};
  for (const Side& side : {local, remote, other}) visit(side, side.line);  // each stores its own
  EXPECT_TRUE(c->fileState.count(name));
  EXPECT_TRUE(c->fileState.count("acct|" + name));
  EXPECT_TRUE(c->fileState.count("other|" + name));
  for (const Side& side : {remote, local, other, remote})
    EXPECT_EQ(visit(side, side.line), side.line) << (side.account ? side.account : "local");
  // The local file's folds stay its own.
  {
    ViewedDocument d;
    d.AddView(1);
    ASSERT_TRUE(d->OnOpenDocument(wxString::FromUTF8(download)));
    d->SetFilename(name, false);
    d->SetRemoteFile(nullptr, "acct", name, name);
    d->RestoreFileState(name);
    EXPECT_TRUE(d->hiddenLines.Empty());
  }
  for (const char* key : {"", "acct|", "other|"}) {
    c->EraseFileStateKey(key + name);
    c->codeFoldingNew.erase(key + name);
  }
  qmtest::Run({"rm", "-rf", dir});
}

}  // namespace
