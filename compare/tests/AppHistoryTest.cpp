// The path history: sessions' lists merged into the program-wide lists, handed back to path
// boxes, removed on request, and kept in the configuration across runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppTestHelpers.h"
#include "korConfigStore.h"
#include "QmTest.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

typedef twAppHelpers H;

std::vector<wxString> Items(const twxStringList& list) {
  std::vector<wxString> out;
  for (twxStringList::Node* n = list.GetHeadPosition(); n; n = n->next) out.push_back(n->value);
  return out;
}

void Fill(twxStringList& list, const std::vector<wxString>& items) {
  list.RemoveAll();
  for (const wxString& s : items) list.AddTail(s);
}

struct Box : twPathBox {
  std::vector<wxString> items;
  int cleared = 0;
  void Clear() override {
    items.clear();
    ++cleared;
  }
  int GetCount() const override { return static_cast<int>(items.size()); }
};

// A session whose InsertStringTail behaves as the session's: the marker is refused when the
// box is searched first; the path goes to the box and to the head of the pane's list.
struct Session : apptest::FakeSessionTab {
  twxStringList* list = nullptr;
  std::vector<wxString> offered;
  int InsertStringTail(twPathBox* b, int, int position, const wxString& text, bool check,
                       bool atEnd) override {
    offered.push_back(text);
    Box* box = static_cast<Box*>(b);
    if (text.empty()) return -1;
    if (!check && text == H::ClearHistoryMarker()) return -1;
    const int at = atEnd ? box->GetCount() : position;
    box->items.insert(box->items.begin() + at, text);
    list->AddHead(text);
    return at;
  }
};

class History : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = qmtest::MakeTempDir("hist");
    old_ = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    ::setenv("XDG_CONFIG_HOME", (home_ + "/config").c_str(), 1);
    twConfig::SetupPaths("", "");
    twConfig::Instance();
  }
  void TearDown() override {
    twConfig::Cleanup();
    twConfig::RemoveSessionTempDir();
    ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
  }
  std::string home_, old_;
};

}  // namespace

TEST_F(History, SixtyEntriesKeepTheFiftyNearestTheTailAcrossARestart) {
  H app;
  std::vector<wxString> sixty;
  for (int i = 0; i < 60; ++i) sixty.push_back(wxString::Format("/p/%02d", i));
  Fill(app.HistoryList(1), sixty);
  Fill(app.HistoryList(2), {"/two/a", H::ClearHistoryMarker(), "/two/b"});
  app.WriteHistory(false);
  twConfig* c = twConfig::Instance();
  EXPECT_EQ(c->historyFile1PathsCount_, 50);
  ASSERT_EQ(c->historyFile1Paths_.size(), 50u);
  EXPECT_EQ(c->historyFile1Paths_[0], "/p/59");  // tail first
  EXPECT_EQ(c->historyFile1Paths_[49], "/p/10");
  EXPECT_EQ(c->historyFile2Paths_, wxArrayString(2, std::vector<wxString>{"/two/b", "/two/a"}.data()));

  twConfig::Cleanup();  // a new run
  twConfig::SetupPaths("", "");
  H next;
  next.ReadHistory();
  EXPECT_EQ(Items(next.HistoryList(1)), std::vector<wxString>(sixty.begin() + 10, sixty.end()));
  EXPECT_EQ(Items(next.HistoryList(2)), (std::vector<wxString>{"/two/a", "/two/b"}));
}

TEST_F(History, StoreRequests) {
  H app;
  twxStringList session;
  Fill(session, {"x", "y", H::ClearHistoryMarker()});
  stHystoryParams p;
  p.request = 0;
  p.listNumber = 1;
  p.sessionList = &session;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(1)), (std::vector<wxString>{"y", "x"}));
  twConfig* c = twConfig::Instance();
  EXPECT_EQ(c->historyFile1PathsCount_, 2);
  EXPECT_EQ(c->historyFile1Paths_[0], "x");
  EXPECT_EQ(c->historyFile1Paths_[1], "y");
  // Entries differing in case are different; an entry already there moves to the head.
  Fill(session, {"X", "y"});
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(1)), (std::vector<wxString>{"y", "X", "x"}));
  // The folder flag writes the folder settings; list 3 does nothing.
  p.folderFlag = 1;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(c->historyDir1PathsCount_, 2);
  p.listNumber = 3;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(1)).size(), 3u);
  // The option skips entries that differ from the reference path.
  p.listNumber = 2;
  p.folderFlag = 0;
  p.option = 1;
  p.referencePath = "/KEEP";
  Fill(session, {"/keep", "/other"});
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(2)), (std::vector<wxString>{"/keep"}));
  app.OnUseHistoryData(nullptr, nullptr);
}

TEST_F(History, FillRequests) {
  H app;
  Fill(app.HistoryList(1), {"a", "b", "c"});
  twxStringList list;
  Box box;
  Session session;
  session.list = &list;
  stHystoryParams p;
  p.request = 1;
  p.listNumber = 1;
  p.option = 1;
  p.sessionList = &list;
  p.pathBox = &box;
  app.OnUseHistoryData(&p, &session);
  EXPECT_EQ(box.items, (std::vector<wxString>{"c", "b", "a"}));
  EXPECT_EQ(Items(list), (std::vector<wxString>{"c", "b", "a"}));
  ASSERT_EQ(session.offered.size(), 4u);
  EXPECT_EQ(session.offered.back(), H::ClearHistoryMarker());  // offered, refused by the session

  // Without filling the box the list alone is filled.
  p.option = 0;
  Fill(list, {"old"});
  app.OnUseHistoryData(&p, &session);
  EXPECT_EQ(Items(list), (std::vector<wxString>{"c", "b", "a"}));
  // An empty history offers no marker.
  H empty;
  Session other;
  other.list = &list;
  p.option = 1;
  empty.OnUseHistoryData(&p, &other);
  EXPECT_TRUE(other.offered.empty());
  EXPECT_TRUE(Items(list).empty());
}

TEST_F(History, RemoveRequestsWriteAtOnce) {
  H app;
  Fill(app.HistoryList(1), {"a", "b"});
  Fill(app.HistoryList(2), {"c", "d"});
  Box box;
  box.items = {"c", "d"};
  stHystoryParams p;
  p.request = 2;
  p.listNumber = 2;
  p.clearAll = 1;
  p.pathBox = &box;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_TRUE(Items(app.HistoryList(2)).empty());
  EXPECT_EQ(box.cleared, 1);
  twConfig* c = twConfig::Instance();
  EXPECT_EQ(c->historyFile2PathsCount_, 0);
  EXPECT_EQ(c->historyFile1PathsCount_, 2);  // written at once
  // An empty path without clear all changes nothing but still writes.
  c->historyFile1PathsCount_ = 0;
  p.listNumber = 1;
  p.clearAll = 0;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(1)), (std::vector<wxString>{"a", "b"}));
  EXPECT_EQ(c->historyFile1PathsCount_, 2);
  p.path = "a";
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(Items(app.HistoryList(1)), (std::vector<wxString>{"b"}));
  // List 3: the lists stay, the box is still cleared.
  p.listNumber = 3;
  p.clearAll = 1;
  app.OnUseHistoryData(&p, nullptr);
  EXPECT_EQ(box.cleared, 2);
  EXPECT_EQ(Items(app.HistoryList(1)).size(), 1u);
}

namespace {

// The settings' main file as it stands on disk (empty when there is none).
std::string HistoryFileText() {
  std::string text;
  kor::ReadWholeFile(twConfig::MainFilePath(), text);
  return text;
}

// A path as the settings' file stores it: its bytes in hexadecimal.
std::string HexOfPath(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char b : path) out += {digits[b >> 4], digits[b & 15]};
  return out;
}

}  // namespace

TEST_F(History, HeldWritesGoToTheFilesOnceAtTheLastRelease) {
  H app;
  const std::string before = HistoryFileText();
  twConfig* c = twConfig::Instance();
  app.HoldHistoryWrites();
  app.HoldHistoryWrites();
  Fill(app.HistoryList(1), {"/one/a"});
  app.WriteHistory(false);
  Fill(app.HistoryList(2), {"/two/b"});
  app.WriteHistory(false);
  // The settings hold each write at once; the file waits for the last release.
  EXPECT_EQ(c->historyFile1PathsCount_, 1);
  EXPECT_EQ(c->historyFile2PathsCount_, 1);
  EXPECT_EQ(HistoryFileText(), before);
  app.ReleaseHistoryWrites();
  EXPECT_EQ(HistoryFileText(), before);
  app.ReleaseHistoryWrites();
  const std::string written = HistoryFileText();
  EXPECT_NE(written.find(HexOfPath("/one/a")), std::string::npos) << written;
  EXPECT_NE(written.find(HexOfPath("/two/b")), std::string::npos) << written;

  // A hold without a write leaves the file; a release without a hold changes nothing, and
  // writes are made at once again.
  std::remove(twConfig::MainFilePath().fn_str());
  app.HoldHistoryWrites();
  app.ReleaseHistoryWrites();
  app.ReleaseHistoryWrites();
  EXPECT_EQ(HistoryFileText(), "");
  Fill(app.HistoryList(1), {"/one/c"});
  app.WriteHistory(false);
  EXPECT_NE(HistoryFileText().find(HexOfPath("/one/c")), std::string::npos);

  // Twice held, the history read by the next run is the last one written.
  app.HoldHistoryWrites();
  Fill(app.HistoryList(2), {"/two/d", "/two/e"});
  app.WriteHistory(false);
  app.ReleaseHistoryWrites();
  twConfig::Cleanup();
  twConfig::SetupPaths("", "");
  H next;
  next.ReadHistory();
  EXPECT_EQ(Items(next.HistoryList(1)), (std::vector<wxString>{"/one/c"}));
  EXPECT_EQ(Items(next.HistoryList(2)), (std::vector<wxString>{"/two/d", "/two/e"}));
}

TEST(HistoryCompare, IsCompressed) {
  EXPECT_FALSE(H::IsCompressed("/A/b", "/a/B"));
  EXPECT_FALSE(H::IsCompressed("/a", ""));
  EXPECT_TRUE(H::IsCompressed("/a", "/b"));
}
