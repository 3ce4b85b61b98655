// Batch download, upload and delete against the loopback servers, checked on disk: whole trees
// compared with diff -r, the option bits of the download, hostile names from a server, links
// at local targets, and a cancel between items. Also the worker thread's file commands against
// vsftpd and the throttled server.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "../LoopbackServers.h"
#include "../ThreadTable.h"
#include "NetCredentials.h"
#include "NetThread.h"

namespace {

using namespace nettest;
namespace fs = std::filesystem;

// Hands a test an empty folder below the served root, clearing what an earlier run may have left.
// The returned disk path also serves as the remote path, because these accounts reach the server's
// files under their real names.
std::string BatchServedFolder(const std::string& name) {
  const std::string path = Servers().Get("SERVED") + "/" + name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// The test process creates the files, but the server works as the login user, who must own them
// before it can delete or add entries. The trailing ":" makes chown set that user's login group
// too. Call it again after adding files to a folder already handed over.
void OwnByTestUser(const std::string& path) { qmtest::Run({"chown", "-R", Servers().Get("USER") + ":", path}); }

// Every path below `root`, relative, folders ending in "/"; links are listed as "name@".
std::set<std::string> TreeBelow(const std::string& root) {
  std::set<std::string> paths;
  // A batch that wrote nothing may not even have made its root. That counts as an empty tree,
  // which is what rows expecting {} compare with.
  if (!fs::exists(root)) return paths;
  // The iterator does not descend into links to folders by default, so a link loop ends as one
  // "loop@" entry instead of an endless walk.
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const std::string relative = it->path().lexically_relative(root).string();
    // Asked before is_directory(), which follows links and would report a link to a folder as a
    // plain folder.
    if (it->is_symlink()) {
      paths.insert(relative + "@");
    } else {
      paths.insert(relative + (it->is_directory() ? "/" : ""));
    }
  }
  return paths;
}

kor::FileItem Entry(const std::string& name, kor::FileItemType type) {
  kor::FileItem item;
  item.name = wxString::FromUTF8(name);
  item.type = type;
  return item;
}

// The flags keep the order of the result list, so a test can compare them position by position
// with the items it passed in.
std::vector<bool> DoneFlags(const kor::FileItemList& items) {
  std::vector<bool> flags;
  for (const auto& item : items) flags.push_back(item.done);
  return flags;
}

// Records events as they are posted and asks the protocol to stop once the first item's
// transfer has ended.
class CancelAfterFirstItem : public NetEventRecorder {
 public:
  // The stop is requested while the protocol is still posting its event, so it is in place before
  // the next item can begin. The event is examined first because QueueEvent hands over its
  // ownership; it must not be touched after the base call.
  void QueueEvent(wxEvent* event) override {
    if (event->GetEventType() == korEVT_NET_PROTOCOL_EVENT && event->GetId() == kor::NetIdTransferEnd && protocol) {
      protocol->RequestAbort();
    }
    NetEventRecorder::QueueEvent(event);
  }
  // Not owned. It is null at first because the protocol needs this handler when it is made; the
  // test sets it afterwards, and until then events are just recorded.
  kor::NetProtocol* protocol = nullptr;
};

class BatchTransfers : public ::testing::Test {
 protected:
  // libcurl's global state is set up once per suite, before a test body starts a worker that uses
  // it. ThreadCommands inherits this along with the rest of the fixture.
  static void SetUpTestSuite() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  // Each test gets its own local folder and its own temporary folder. The two are kept apart, so a
  // listing of `local` shows just what a batch left there. The certificate variable is set only
  // when the loopback servers are there to name their CA file.
  void SetUp() override {
    if (Servers().unavailable.empty()) setenv("SSL_CERT_FILE", Servers().Get("CA_FILE").c_str(), 1);
    local = qmtest::MakeTempDir("batch");
    kor::SetNetTempFolder(wxString::FromUTF8(qmtest::MakeTempDir("batch-temp")));
  }
  // The variable belongs to the whole process, so it is taken back; otherwise later tests would go
  // on using the loopback CA.
  void TearDown() override { unsetenv("SSL_CERT_FILE"); }
  // The base account of the batch tests, FTP unless a kind is given. Callers get a copy and may
  // change its port, folder or password without touching other tests.
  kor::AccountMap Account(Kind kind = Kind::FTP) {
    kor::AccountMap data = AccountFor(kind, "batch");
    data["Use Extended FTP Commands"] = "false";
    return data;
  }
  NetEventRecorder recorder;
  std::string local;
};

// 300 files in 40 folders (one empty), with blanks, UTF-8 and a leading "-" in names, a link to
// a file and a link loop.
void MakeServedTree(const std::string& top) {
  std::vector<std::string> folders = {top};
  for (int i = 1; i < 40; ++i) {
    // Three children per folder: 1 to 3 lie in the top, 4 to 6 in folder 1, and 39 in folder (39 -
    // 1) / 3 = 12.
    const std::string parent = folders[static_cast<size_t>((i - 1) / 3)];
    // The number is appended in the second branch alone, so folder 39 is called exactly "empty
    // folder", while 5 becomes "-dir 5".
    const std::string name = i == 39 ? "empty folder" : (i % 5 == 0 ? "-dir " : "dir \xc3\xa9 ") + std::to_string(i);
    folders.push_back(parent + "/" + name);
    fs::create_directories(folders.back());
  }
  int made = 0;
  // The files go round folders 0 to 38 and skip index 39, which stays empty. File 39 is therefore
  // back in the top folder, and 300 files make seven full rounds and 27 more.
  for (size_t i = 0; made < 300; i = (i + 1) % 39) {
    const std::string name = made % 7 == 0 ? "-lead " : (made % 3 == 0 ? "caf\xc3\xa9 " : "file ");
    // Sizes follow from the number: file 0 is empty, file 1 has 13 bytes, and file 77 has 1001 %
    // 997 = 4. Neighbouring files also differ in their letter, so mixed-up contents show in the
    // diff.
    qmtest::WriteFile(folders[i] + "/" + name + std::to_string(made) + ".txt", std::string(made * 13 % 997, 'a' + made % 26));
    ++made;
  }
  // File 0 lands in the top folder and 0 % 7 is 0, so "-lead 0.txt" exists there. Changing the
  // naming above would leave this link dangling.
  fs::create_symlink("-lead 0.txt", top + "/link to file");
  // "." is resolved from the folder holding the link, so the loop leads back into folder 4 itself.
  // A download that followed it would not come to an end by itself.
  fs::create_symlink(".", folders[4] + "/loop");
  OwnByTestUser(top);
}

TEST_F(BatchTransfers, RecursiveDownloadOfATreeMatchesTheServedFolder) {
  REQUIRE_LOOPBACK_SERVERS();
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    const std::string parent = BatchServedFolder("batch-tree");
    const std::string top = parent + "/tree";
    MakeServedTree(top);
    // Bytes that a text transfer would change: line ends, invalid UTF-8, NULs, a real header.
    qmtest::WriteFile(top + "/crlf.txt", "one\r\ntwo\r\n\r\n");
    qmtest::WriteFile(top + "/invalid.txt", std::string("a\xff\xfe b \xc3\x28 \xed\xa0\x80\n"));
    // The length is given because a plain literal would stop at its first NUL and yield an empty
    // file. The nine bytes are the eight written ones and the literal's own terminator.
    qmtest::WriteFile(top + "/nul.bin", std::string("\0a\0\0b\r\n\0", 9));
    fs::copy_file("/usr/include/stdio.h", top + "/stdio.h");
    OwnByTestUser(top);
    // Each protocol kind downloads into its own folder, so the second run cannot pass on files the
    // first one left.
    const std::string target = local + "/" + std::to_string(static_cast<int>(kind));
    auto protocol = MakeProtocol(Account(kind), &recorder);
    bool result = false;
    RunOnWorker([&] {
      protocol->m_operationId = "op";
      result = protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(target),
                                            {Entry("tree", kor::FileItemTypeDirectory)}, 0, true, {}, {}, 0);
    });
    ASSERT_TRUE(result) << protocol->m_message;
    // Links are passed over: the copy is the tree without them.
    const auto diff = qmtest::Run({"diff", "-r", "-x", "link to file", "-x", "loop", top, target + "/tree"});
    EXPECT_EQ(diff.exitCode, 0) << diff.out;
    std::set<std::string> served = TreeBelow(top);
    served.erase("link to file@");
    std::set<std::string> copied = TreeBelow(target + "/tree");
    // 300 generated files and the four written above make 304; the 40 folders less the top make
    // 39. The total of 343 includes the empty folder, which must be created although no file asks
    // for it.
    EXPECT_EQ(copied.size(), 304u + 40u - 1u) << "304 files and 39 folders below the top";
    // erase() returns the next element, so the walk goes on without using an invalidated iterator.
    // The loop link lies deeper in the tree, hence the search within the relative path instead of
    // an exact name.
    for (auto it = served.begin(); it != served.end();) it = it->find("loop@") != std::string::npos ? served.erase(it) : ++it;
    EXPECT_EQ(copied, served);
    // The result lists every folder before its content; folders are not marked handled.
    ASSERT_FALSE(protocol->m_fileItems.empty());
    EXPECT_EQ(protocol->m_fileItems.front().name, "tree");
    size_t files = 0;
    for (const auto& item : protocol->m_fileItems) {
      if (item.type == kor::FileItemTypeFile) {
        ++files;
        EXPECT_TRUE(item.done) << item.name;
      }
    }
    EXPECT_EQ(files, 304u);
    // One folder-index line per folder descended into.
    const std::string index = qmtest::ReadFile(target + "/folderIndex.txt");
    // The 40 lines are the top folder and the 39 below it, the empty one included.
    EXPECT_EQ(std::count(index.begin(), index.end(), '\n'), 40) << index;
    fs::remove_all(parent);
  }
}

// One download of the same small tree. The masks take effect through the option bits: a row can
// set a bit and leave its mask list empty, which is a case of its own.
struct OptionRow {
  const char* name;
  unsigned long long options;
  bool recursive;
  std::vector<std::string> include;
  std::vector<std::string> exclude;
  std::set<std::string> expected;  // below the local root, without the folder index
};

TEST_F(BatchTransfers, OptionBitsOnDisk) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string parent = BatchServedFolder("batch-options");
  fs::create_directories(parent + "/opts/sub/deeper");
  qmtest::WriteFile(parent + "/opts/a.txt", "a");
  qmtest::WriteFile(parent + "/opts/b.log", "b");
  qmtest::WriteFile(parent + "/opts/sub/c.txt", "c");
  qmtest::WriteFile(parent + "/opts/sub/deeper/d.txt", "d");
  OwnByTestUser(parent);
  const std::set<std::string> all = {"opts/", "opts/a.txt", "opts/b.log", "opts/sub/", "opts/sub/c.txt",
                                     "opts/sub/deeper/", "opts/sub/deeper/d.txt"};
  // With "*.txt" on files, b.log is dropped but the folders stay. Applied to folders too, the mask
  // already rejects "opts" itself, so nothing below it is reached and the expected set is empty.
  // Without recursion, "sub" is made on disk only when both folder bits are set.
  const OptionRow rows[] = {
      {"plain recursive", 0, true, {}, {}, all},
      {"include *.txt on files", 0x040 | 0x100, true, {"*.txt"}, {},
       {"opts/", "opts/a.txt", "opts/sub/", "opts/sub/c.txt", "opts/sub/deeper/", "opts/sub/deeper/d.txt"}},
      {"include *.txt on files and folders", 0x040 | 0x100 | 0x200, true, {"*.txt"}, {}, {}},
      {"exclude *.log on files", 0x080 | 0x100, true, {}, {"*.log"},
       {"opts/", "opts/a.txt", "opts/sub/", "opts/sub/c.txt", "opts/sub/deeper/", "opts/sub/deeper/d.txt"}},
      {"include with no masks takes nothing", 0x040 | 0x100, true, {}, {},
       {"opts/", "opts/sub/", "opts/sub/deeper/"}},
      {"not recursive", 0, false, {}, {}, {"opts/", "opts/a.txt", "opts/b.log"}},
      {"not recursive, folders recorded", 0x010, false, {}, {}, {"opts/", "opts/a.txt", "opts/b.log"}},
      {"not recursive, folders recorded and made", 0x010 | 0x020, false, {}, {},
       {"opts/", "opts/a.txt", "opts/b.log", "opts/sub/"}},
      {"catalogue only", 0x004, true, {}, {}, {}},
  };
  // One protocol serves all rows and both layouts. Each batch must therefore start a new result
  // list: the seven items expected of the catalogue row, the last one, would otherwise include
  // those of earlier rows.
  auto protocol = MakeProtocol(Account(), &recorder);
  for (const OptionRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The row's name is also its folder name, so names must stay unique or two rows would mix
    // their files.
    const std::string target = local + "/" + row.name;
    wxArrayString include, exclude;
    for (const auto& mask : row.include) include.Add(mask);
    for (const auto& mask : row.exclude) exclude.Add(mask);
    bool result = false;
    RunOnWorker([&] {
      protocol->m_operationId = "op";
      result = protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(target),
                                            {Entry("opts", kor::FileItemTypeDirectory)}, row.options, row.recursive,
                                            include, exclude, 0);
    });
    ASSERT_TRUE(result) << protocol->m_message;
    std::set<std::string> found = TreeBelow(target);
    // The index is left out here because the rows describe the tree alone; erasing it does nothing
    // where none was written.
    found.erase("folderIndex.txt");
    EXPECT_EQ(found, row.expected);
    std::set<std::string> recorded;
    for (const auto& item : protocol->m_fileItems) recorded.insert(item.name.ToStdString(wxConvUTF8));
    if (row.options == 0x010) EXPECT_TRUE(recorded.count("sub")) << "a recorded folder is in the result";
    if (row.options == 0x004) {
      // Three folders (opts, sub, deeper) and four files. They are all listed although the
      // expected set for this row says that nothing reaches the disk.
      EXPECT_EQ(protocol->m_fileItems.size(), 7u);
      for (const auto& item : protocol->m_fileItems) {
        EXPECT_EQ(item.done, item.type == kor::FileItemTypeFile) << item.name << ": every file is reported handled";
      }
    }
  }

  // The cache layout: a UUID folder per file below the operation's folder, with an index file
  // per download, or one "index.dat" for all.
  for (const unsigned long long options : {0x001ull, 0x003ull}) {
    SCOPED_TRACE(options);
    const std::string target = local + "/layout-" + std::to_string(options);
    bool result = false;
    RunOnWorker([&] {
      protocol->m_operationId = "op-1";
      result = protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(target),
                                            {Entry("opts", kor::FileItemTypeDirectory)}, options, true, {}, {}, 0);
    });
    ASSERT_TRUE(result);
    std::set<std::string> names;
    size_t uuidFolders = 0;
    for (const auto& entry : fs::directory_iterator(target + "/op-1")) {
      // Counts the folders directly below the operation's folder and gathers the file names inside
      // them. Four folders with four different names mean that each file has a folder to itself.
      ++uuidFolders;
      for (const auto& file : fs::directory_iterator(entry.path())) names.insert(file.path().filename().string());
    }
    EXPECT_EQ(uuidFolders, 4u);
    EXPECT_EQ(names, (std::set<std::string>{"a.txt", "b.log", "c.txt", "d.txt"}));
    EXPECT_FALSE(fs::exists(target + "/opts")) << "no folder tree in the cache layout";
    std::vector<std::string> indexFiles;
    for (const auto& entry : fs::directory_iterator(target + "/index/op-1")) {
      indexFiles.push_back(entry.path().filename().string());
    }
    if (options == 0x001) {
      // An assertion that ends the test, because the next lines read indexFiles[0].
      ASSERT_EQ(indexFiles.size(), 4u);
      const std::string line = qmtest::ReadFile(target + "/index/op-1/" + indexFiles[0]);
      // rfind with position 0 tests for a prefix. Directory order is unspecified, so this may be
      // the index of any of the four files, and only the part they have in common is compared.
      EXPECT_EQ(line.rfind("batch|" + parent + "/opts/", 0), 0u) << line;
      EXPECT_TRUE(fs::exists(target + "/op-1/" + indexFiles[0])) << "index files are named by the UUID folder";
    } else {
      ASSERT_EQ(indexFiles, std::vector<std::string>{"index.dat"});
      const std::string lines = qmtest::ReadFile(target + "/index/op-1/index.dat");
      EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 4) << lines;
    }
  }
  fs::remove_all(parent);
}

// The folder index goes into the batch's local folder under a fixed name: a file of that name
// the user keeps there, or one the batch itself downloads, must come out byte for byte as it was.
TEST_F(BatchTransfers, TheFolderIndexNeverAppendsToAFileThatIsNotTheIndex) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string parent = BatchServedFolder("batch-index");
  fs::create_directories(parent + "/sub");
  qmtest::WriteFile(parent + "/sub/x.txt", "x");
  const std::string served = qmtest::ReadFile("/usr/share/common-licenses/GPL-3").substr(0, 5000);
  qmtest::WriteFile(parent + "/folderIndex.txt", served);
  OwnByTestUser(parent);
  // The user's text holds "||" on purpose: finding the separator somewhere in a file must not be
  // enough to take it for an index.
  const std::string userFile = "my notes\nnot an index || at all\n";
  // Shaped as an index line: the folder's address, "||", then the local folder.
  const std::string formerIndex = "ftp://host:21/old/||old\n";
  struct Row {
    const char* name;
    std::vector<std::string> items;  // "/" ends a folder
    std::string before;              // the target's folderIndex.txt before, "" for none
    std::string expected;            // its bytes after; "INDEX" for a former index with one line more
  } rows[] = {
      {"downloaded file listed before the folder", {"folderIndex.txt", "sub/"}, "", served},
      {"downloaded file listed after the folder", {"sub/", "folderIndex.txt"}, "", served},
      {"the user's own file", {"sub/"}, userFile, userFile},
      {"an index a former batch left", {"sub/"}, formerIndex, "INDEX"},
  };
  auto protocol = MakeProtocol(Account(), &recorder);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string target = local + "/" + row.name;
    fs::create_directories(target);
    // An empty `before` means that no file is there at all, which differs from an empty file.
    if (!row.before.empty()) qmtest::WriteFile(target + "/folderIndex.txt", row.before);
    kor::FileItemList items;
    for (const std::string& item : row.items) {
      // The slash is only the table's mark for a folder: "sub/" becomes an entry named "sub" of
      // the directory type, since an entry's name carries no separator.
      const bool folder = item.back() == '/';
      items.push_back(Entry(folder ? item.substr(0, item.size() - 1) : item,
                            folder ? kor::FileItemTypeDirectory : kor::FileItemTypeFile));
    }
    bool result = false;
    RunOnWorker([&] {
      protocol->m_operationId = "op";
      result = protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(target), items, 0, true,
                                            {}, {}, 0);
    });
    ASSERT_TRUE(result) << protocol->m_message;
    // The folder's content must arrive in each row, even where the index line has to be given up
    // to protect the other file.
    EXPECT_EQ(qmtest::ReadFile(target + "/sub/x.txt"), "x");
    const std::string after = qmtest::ReadFile(target + "/folderIndex.txt");
    if (row.expected == "INDEX") {
      // The former line must still open the file, with exactly one more behind it: two line ends
      // in total, the new one closing with "||sub".
      EXPECT_EQ(after.rfind(formerIndex, 0), 0u) << after;
      EXPECT_EQ(std::count(after.begin(), after.end(), '\n'), 2) << after;
      EXPECT_NE(after.find("||sub\n"), std::string::npos) << after;
    } else {
      EXPECT_EQ(after, row.expected);
    }
  }
  fs::remove_all(parent);
}

TEST_F(BatchTransfers, HostileNamesAndLocalLinksWriteNothingOutsideTheRoot) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string served = Servers().Get("SERVED");
  // This account goes to the port of the quirks server, which serves the folder as "/". That is
  // why the batch below asks for "/" and not for the disk path.
  fs::create_directories(served + "/hostile");
  qmtest::WriteFile(served + "/hostile/ok.txt", "ok");
  // A real file where "/hostile/a/../../x" leads once resolved. A client that simply joined the
  // names would find something to download, so the refusal is not just a missing file.
  qmtest::WriteFile(served + "/x", "outside");
  OwnByTestUser(served + "/hostile");
  kor::AccountMap data = AccountFor(Kind::FTP, "hostile");
  data["Port"] = Servers().Get("QUIRKS_PORT");
  auto protocol = MakeProtocol(data, &recorder);
  const std::string root = local + "/root";
  bool result = false;
  RunOnWorker([&] {
    result = protocol->BatchDownloadStart("/", wxString::FromUTF8(root), {Entry("hostile", kor::FileItemTypeDirectory)},
                                          0, true, {}, {}, 0);
  });
  ASSERT_TRUE(result) << protocol->m_message;
  // The listing starts one level above the batch's root, so a file that climbed out of `root`
  // would show up here as well.
  EXPECT_EQ(TreeBelow(local), (std::set<std::string>{"root/", "root/folderIndex.txt", "root/hostile/",
                                                     "root/hostile/ok.txt"}));
  // Refused entries stay in the result so that the user can see them. Both kinds are gathered:
  // files not marked done, and folders other than the one asked for.
  std::set<std::string> refused;
  for (const auto& item : protocol->m_fileItems) {
    if (!item.done && item.type != kor::FileItemTypeDirectory) refused.insert(item.name.ToStdString());
    if (item.type == kor::FileItemTypeDirectory && item.name != "hostile") refused.insert(item.name.ToStdString());
  }
  EXPECT_EQ(refused, (std::set<std::string>{"a/../../x", "../escape"}));

  // A link already at a target is refused, never followed.
  fs::remove(root + "/hostile/ok.txt");
  qmtest::WriteFile(local + "/outside.txt", "keep");
  fs::create_symlink(local + "/outside.txt", root + "/hostile/ok.txt");
  RunOnWorker([&] {
    protocol->BatchDownloadStart("/", wxString::FromUTF8(root), {Entry("hostile", kor::FileItemTypeDirectory)}, 0,
                                 true, {}, {}, 0);
  });
  // Two outcomes are ruled out: writing through the link would change outside.txt, and replacing
  // the link would leave a regular file at its place.
  EXPECT_EQ(qmtest::ReadFile(local + "/outside.txt"), "keep");
  EXPECT_TRUE(fs::is_symlink(root + "/hostile/ok.txt"));
  for (const auto& item : protocol->m_fileItems) {
    if (item.name == "ok.txt") EXPECT_FALSE(item.done);
  }
  fs::remove_all(served + "/hostile");
  fs::remove(served + "/x");
}

TEST_F(BatchTransfers, AFailedItemKeepsTheOldLocalFile) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string parent = BatchServedFolder("batch-keep");
  qmtest::WriteFile(parent + "/good.txt", "new good");
  OwnByTestUser(parent);
  qmtest::WriteFile(local + "/good.txt", "old good");
  qmtest::WriteFile(local + "/gone.txt", "old gone");
  auto protocol = MakeProtocol(Account(), &recorder);
  // "gone.txt" and "new.txt" do not exist on the server. One has an older local copy and the other
  // has none, which gives the two ways a failed item can end. The good item comes first and must
  // not be undone by them.
  RunOnWorker([&] {
    protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(local),
                                 {Entry("good.txt", kor::FileItemTypeFile), Entry("gone.txt", kor::FileItemTypeFile),
                                  Entry("new.txt", kor::FileItemTypeFile)},
                                 0, false, {}, {}, 0);
  });
  EXPECT_EQ(DoneFlags(protocol->m_fileItems), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(qmtest::ReadFile(local + "/good.txt"), "new good");
  EXPECT_EQ(qmtest::ReadFile(local + "/gone.txt"), "old gone") << "a failed item leaves the old file";
  EXPECT_FALSE(fs::exists(local + "/new.txt")) << "a failed new item leaves nothing";
  // The two are good.txt and gone.txt. No folder is in the batch, so no folder index is expected
  // either.
  EXPECT_EQ(TreeBelow(local).size(), 2u) << "no temporary file left";
  fs::remove_all(parent);
}

TEST_F(BatchTransfers, UploadOfATreeThenDeleteIt) {
  REQUIRE_LOOPBACK_SERVERS();
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    SCOPED_TRACE(kKindRows[static_cast<int>(kind)].name);
    const std::string parent = BatchServedFolder("batch-up");
    // The upload creates "up" inside this folder, which the login user can do only as its owner.
    OwnByTestUser(parent);
    const std::string tree = local + "/up";
    fs::create_directories(tree + "/sub \xc3\xa9/deeper");
    fs::create_directories(tree + "/empty");
    fs::create_directories(tree + "/.dotdir");
    qmtest::WriteFile(tree + "/.hidden", "h");
    qmtest::WriteFile(tree + "/.dotdir/x", "x");
    qmtest::WriteFile(tree + "/-lead one.txt", "1");
    qmtest::WriteFile(tree + "/sub \xc3\xa9/two.txt", std::string(100000, 't'));
    qmtest::WriteFile(tree + "/sub \xc3\xa9/deeper/three.txt", "3");
    // Bytes that a text transfer would change: line ends, invalid UTF-8, NULs, a real header.
    qmtest::WriteFile(tree + "/crlf.txt", "one\r\ntwo\r\n\r\n");
    qmtest::WriteFile(tree + "/invalid.txt", std::string("a\xff\xfe b \xc3\x28 \xed\xa0\x80\n"));
    qmtest::WriteFile(tree + "/sub \xc3\xa9/nul.bin", std::string("\0a\0\0b\r\n\0", 9));
    fs::copy_file("/usr/include/stdio.h", tree + "/stdio.h");
    fs::create_symlink(tree + "/sub \xc3\xa9", tree + "/link to folder");
    auto protocol = MakeProtocol(Account(kind), &recorder);
    bool uploaded = false;
    RunOnWorker([&] {
      uploaded = protocol->BatchUploadStart(wxString::FromUTF8(parent), wxString::FromUTF8(local),
                                            {Entry("up", kor::FileItemTypeDirectory)});
    });
    ASSERT_TRUE(uploaded) << protocol->m_message;
    // An upload reports the entries it was given, here the one folder, whereas a recursive
    // download lists what it found below them.
    EXPECT_EQ(DoneFlags(protocol->m_fileItems), std::vector<bool>{true});
    // Names with a leading dot are excluded because the upload leaves them out; a plain comparison
    // would report them as present on one side only. The checks after it confirm that a hidden
    // file and the link are really absent on the server.
    const auto diff =
        qmtest::Run({"diff", "-r", "-x", ".*", "-x", "link to folder", tree, parent + "/up"});
    EXPECT_EQ(diff.exitCode, 0) << diff.out;
    EXPECT_FALSE(fs::exists(parent + "/up/.hidden"));
    EXPECT_FALSE(fs::exists(parent + "/up/link to folder")) << "a link to a folder is not followed";

    // Non-recursive delete removes only empty folders; recursive empties and removes.
    bool deleted = false;
    RunOnWorker([&] {
      protocol->BatchDeleteStart(wxString::FromUTF8(parent + "/up"),
                                 {Entry("empty", kor::FileItemTypeDirectory),
                                  Entry("sub \xc3\xa9", kor::FileItemTypeDirectory)},
                                 false);
    });
    // "empty" goes, while the second folder still has content and is refused. The refusal must
    // leave even its deepest file alone.
    EXPECT_EQ(DoneFlags(protocol->m_fileItems), (std::vector<bool>{true, false}));
    EXPECT_FALSE(fs::exists(parent + "/up/empty"));
    EXPECT_TRUE(fs::exists(parent + "/up/sub \xc3\xa9/deeper/three.txt"));
    RunOnWorker([&] {
      deleted = protocol->BatchDeleteStart(wxString::FromUTF8(parent), {Entry("up", kor::FileItemTypeDirectory)}, true);
    });
    EXPECT_TRUE(deleted);
    EXPECT_EQ(DoneFlags(protocol->m_fileItems), std::vector<bool>{true});
    EXPECT_FALSE(fs::exists(parent + "/up"));
    fs::remove_all(parent);
    // The second kind builds the same tree again, and copy_file and create_symlink throw if their
    // target already exists.
    fs::remove_all(tree);
  }
}

// A batch moves through its folders and sets the session's folder again after every file; once
// it is done, a name without a folder still means the folder the session was in before it.
TEST_F(BatchTransfers, AfterABatchTheSessionIsInItsFolderAgain) {
  REQUIRE_LOOPBACK_SERVERS();
  for (Kind kind : {Kind::FTP, Kind::SFTPPassword}) {
    for (const bool upload : {true, false}) {
      SCOPED_TRACE(std::string(kKindRows[static_cast<int>(kind)].name) + (upload ? " upload" : " download"));
      const std::string parent = BatchServedFolder("batch-folder");
      const std::string tree = (upload ? local : parent) + "/tree";
      for (const char* folder : {"/a", "/a/b", "/c"}) {
        fs::create_directories(tree + folder);
        // The same two names occur in each folder, with the folder's own path as content. A file
        // taken from or put into the wrong folder thus has different bytes, which the diff
        // reports.
        for (const char* name : {"/same.txt", "/other.txt"}) qmtest::WriteFile(tree + folder + name, folder);
      }
      qmtest::WriteFile(parent + "/same.txt", "top");
      OwnByTestUser(parent);
      const std::string target = local + "/copy";
      auto protocol = MakeProtocol(Account(kind), &recorder);
      wxString before;
      bool batched = false;
      bool deleted = false;
      RunOnWorker([&] {
        // The listing moves the session into `parent`, and the folder is noted only after that. If
        // it fails, `batched` stays false and the test stops at the assertion below.
        if (!protocol->ListStart(wxString::FromUTF8(parent), wxString(), false)) return;
        before = protocol->m_currentDirectory;
        const kor::FileItemList items = {Entry("tree", kor::FileItemTypeDirectory)};
        batched = upload ? protocol->BatchUploadStart(wxString::FromUTF8(parent), wxString::FromUTF8(local), items)
                         : protocol->BatchDownloadStart(wxString::FromUTF8(parent), wxString::FromUTF8(target), items,
                                                        0, true, {}, {}, 0);
        // The bare name shows where the session really is, not just what m_currentDirectory says.
        // Had the batch ended in "/tree/c", the same.txt there would be deleted in place of the
        // one in `parent`.
        if (batched) deleted = protocol->FileDeleteStart("same.txt");
      });
      ASSERT_TRUE(batched) << protocol->m_message;
      ASSERT_FALSE(before.empty());
      const auto diff = qmtest::Run({"diff", "-r", tree, upload ? parent + "/tree" : target + "/tree"});
      EXPECT_EQ(diff.exitCode, 0) << diff.out;
      EXPECT_EQ(protocol->m_currentDirectory, before);
      EXPECT_TRUE(deleted) << protocol->m_message;
      EXPECT_FALSE(fs::exists(parent + "/same.txt")) << "the name meant the session's folder";
      for (const char* folder : {"/a", "/a/b", "/c"}) {
        EXPECT_TRUE(fs::exists(parent + "/tree" + folder + "/same.txt")) << folder;
      }
      fs::remove_all(parent);
      fs::remove_all(local + "/tree");
      fs::remove_all(target);
    }
  }
}

TEST_F(BatchTransfers, CancelBetweenItemsLeavesTheRest) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string parent = BatchServedFolder("batch-cancel");
  for (const char* name : {"one", "two", "three"}) {
    qmtest::WriteFile(parent + "/" + name, name);
    qmtest::WriteFile(local + "/" + name, name);
  }
  fs::create_directories(parent + "/up");
  OwnByTestUser(parent);
  const kor::FileItemList items = {Entry("one", kor::FileItemTypeFile), Entry("two", kor::FileItemTypeFile),
                                   Entry("three", kor::FileItemTypeFile)};
  for (const bool upload : {true, false}) {
    SCOPED_TRACE(upload ? "upload" : "delete");
    // Declared before the protocol and so destroyed after it: the protocol keeps a pointer to this
    // handler.
    CancelAfterFirstItem canceller;
    auto protocol = MakeProtocol(Account(), &canceller);
    canceller.protocol = protocol.get();
    bool result = false;
    RunOnWorker([&] {
      result = upload ? protocol->BatchUploadStart(wxString::FromUTF8(parent + "/up"), wxString::FromUTF8(local), items)
                      : protocol->BatchDeleteStart(wxString::FromUTF8(parent), items, false);
    });
    // A cancelled batch still returns true. The caller has to look at m_aborted and the done flags
    // to learn that items were left.
    EXPECT_TRUE(result);
    EXPECT_TRUE(protocol->m_aborted);
    // The stop comes when the first item has ended, so that one counts as done and the other two
    // were not begun.
    EXPECT_EQ(DoneFlags(protocol->m_fileItems), (std::vector<bool>{true, false, false}));
    if (upload) {
      EXPECT_TRUE(fs::exists(parent + "/up/one"));
      EXPECT_FALSE(fs::exists(parent + "/up/two"));
    } else {
      EXPECT_FALSE(fs::exists(parent + "/one"));
      EXPECT_TRUE(fs::exists(parent + "/two"));
      EXPECT_TRUE(fs::exists(parent + "/three"));
    }
  }
  fs::remove_all(parent);
}

// The worker thread's file commands against real servers.
class ThreadCommands : public BatchTransfers {
 protected:
  // The thread's answers reach the log through the event loop, so a test has to run it while
  // waiting. The limit of 60 seconds turns a lost answer into a failed expectation instead of a
  // hang.
  bool Pump(const std::function<bool()>& done) { return qmtest::RunLoopUntil(done, std::chrono::seconds(60)); }
  ThreadEventLog log;
};

TEST_F(ThreadCommands, ConnectListDownloadAndChecksumOnVsftpd) {
  REQUIRE_LOOPBACK_SERVERS();
  const std::string folder = BatchServedFolder("thread-commands");
  qmtest::WriteFile(folder + "/a.txt", "a");
  qmtest::WriteFile(folder + "/b.txt", "bb");
  OwnByTestUser(folder);
  kor::AccountMap data = Account();
  data["Initial Directory"] = folder;
  kor::NetThread* made = kor::ThreadFactory(data, &log);
  auto* thread = dynamic_cast<kor::NetThreadFileBased*>(made);
  ASSERT_TRUE(thread);
  // Fetched now because the id is still needed after Stop(), when the thread object may no longer
  // be used.
  const wxString uuid = thread->GetUUID();
  thread->Run();
  // Four commands are queued without waiting; the thread works through them in turn. The two
  // listings differ only in their mode, 0 and 2, which the `number` of their answers reflects.
  thread->ConnectStart("", "me", "connect");
  thread->ListStart(wxString::FromUTF8(folder), "", "", "me", "list0", false, 0, -1);
  thread->ListStart(wxString::FromUTF8(folder), "", "", "me", "list2", false, 2, -1);
  thread->FileRemoteCRCStart(wxString::FromUTF8(folder), "a.txt", "me", "crc");
  // Three listings are expected from two list commands, as connecting answers with a listing of
  // the initial directory.
  EXPECT_TRUE(Pump([&] { return log.WithId(kor::NetIdList).size() == 3 && !log.WithId(kor::NetIdFileRemoteCRC).empty(); }));
  // The announcement belongs to the last command queued, yet it comes before the answers to the
  // earlier ones.
  EXPECT_EQ(log.events[0].id, kor::NetIdTransferBegin) << "announced while the thread is busy";
  EXPECT_EQ(log.events[0].operationId, "crc");
  const auto lists = log.WithId(kor::NetIdList);
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].operationId, "connect");
  EXPECT_EQ(lists[0].command, kor::NetCmdConnect);
  EXPECT_EQ(lists[0].items, 2u) << "the connect answer carries the listing";
  EXPECT_EQ(lists[1].number, -1) << "mode 0 asks no checksum kinds";
  EXPECT_EQ(lists[2].number, 0) << "vsftpd offers none";
  const auto crc = log.WithId(kor::NetIdFileRemoteCRC);
  ASSERT_EQ(crc.size(), 1u);
  // The server has no checksum to give, but the request must still be answered, or a waiting
  // window would never hear back.
  EXPECT_FALSE(crc[0].success);

  // A download on a busy thread: announced at once, answered when it has run; the thread counts
  // as transferring only while the download runs.
  log.events.clear();
  kor::AccountMap slow = Account();
  slow["Port"] = Servers().Get("QUIRKS_PORT");
  slow["Initial Directory"] = "/";
  qmtest::WriteFile(Servers().Get("SERVED") + "/thread-slow.bin", std::string(192 * 1024, 's'));
  thread->SetAccountData(slow);
  // This listing keeps the thread occupied, so the download behind it has to wait and its
  // announcement can be told apart from its start.
  thread->ListStart("/", "", "", "me", "busy");
  thread->FileDownloadStart("/", "thread-slow.bin", wxString::FromUTF8(local + "/slow.bin"), "me", "download");
  // Nothing has arrived yet because the event loop has not run since the commands were queued.
  EXPECT_EQ(log.events.size(), 0u);
  EXPECT_TRUE(Pump([&] { return !log.WithId(kor::NetIdTransferBegin).empty(); }));
  EXPECT_TRUE(log.WithId(kor::NetIdFileDownload).empty());
  EXPECT_EQ(log.WithId(kor::NetIdTransferBegin)[0].name, "thread-slow.bin");
  EXPECT_TRUE(Pump([&] { return !log.WithId(kor::NetIdList).empty(); }));
  // Checked after the listing was answered: the waiting download has its turn now, and the slow
  // server stretches it long enough to be seen running.
  EXPECT_TRUE(Pump([&] { return thread->IsExecutingLongCommand(); })) << "transferring during the download";
  EXPECT_TRUE(Pump([&] { return !log.WithId(kor::NetIdFileDownload).empty(); }));
  const auto downloads = log.WithId(kor::NetIdFileDownload);
  EXPECT_TRUE(downloads[0].success) << downloads[0].message;
  EXPECT_TRUE(Pump([&] { return !thread->IsBusy(); }));
  EXPECT_FALSE(thread->IsExecutingLongCommand());
  EXPECT_EQ(qmtest::ReadFile(local + "/slow.bin"), std::string(192 * 1024, 's'));
  thread->Stop();
  // The end must be awaited before the test returns, because the thread posts to `log`, which goes
  // away with the fixture.
  EXPECT_TRUE(Pump([&] { return log.HasEnded(uuid); }));
  fs::remove(Servers().Get("SERVED") + "/thread-slow.bin");
  fs::remove_all(folder);
}

TEST_F(ThreadCommands, APasswordIsAskedFromTheWorkerThread) {
  REQUIRE_LOOPBACK_SERVERS();
  kor::AccountMap data = Account();
  // With no password in the account, and neither saving nor caching allowed, the worker has no
  // other source than asking its handler.
  data["Password"] = "";
  data["Save Password"] = "false";
  data["Cache Password"] = "false";
  // Set before the thread runs, since the request is answered from this field.
  log.passwordAnswer = wxString::FromUTF8(Servers().Get("PASSWORD"));
  auto* thread = dynamic_cast<kor::NetThreadFileBased*>(kor::ThreadFactory(data, &log));
  ASSERT_TRUE(thread);
  const wxString uuid = thread->GetUUID();
  thread->Run();
  thread->StatusStart("me", "status");
  EXPECT_TRUE(Pump([&] { return !log.WithId(kor::NetIdStatus).empty(); }));
  // Exactly one question: the password given must serve the whole command, without a second
  // prompt.
  EXPECT_EQ(log.passwordRequests, 1);
  const auto status = log.WithId(kor::NetIdStatus);
  ASSERT_EQ(status.size(), 1u);
  EXPECT_TRUE(status[0].success) << status[0].message;
  thread->Stop();
  EXPECT_TRUE(Pump([&] { return log.HasEnded(uuid); }));
}

}  // namespace
