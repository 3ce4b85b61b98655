// File and folder helpers: the folder enumeration against ls and stat, the edge cases, folder
// removal that never follows links, unique names and archive back-ups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sys/stat.h>

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>

#include "AppTestHelpers.h"
#include "QmTest.h"
#include "Text3ModeResultWrapper.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twLineStore.h"

namespace {

typedef twAppHelpers H;

struct Entry {
  uint64_t attributes;
  uint64_t size;
  int64_t time;
};

std::map<wxString, Entry> List(const wxString& pattern) {
  std::map<wxString, Entry> out;
  wxDir dir;
  wxString name;
  _WIN32_FIND_DATA_TWX data;
  for (bool more = H::KOR_FindFirstFile(pattern.wc_str(), name, dir, &data); more;
       more = H::KOR_FindNextFile(name, dir, &data))
    out[name] = {data.dwFileAttributes, data.nFileSizeLow, data.ftLastWriteTime};
  return out;
}

bool FileExists(const std::string& p) {
  struct stat st;
  return lstat(p.c_str(), &st) == 0;
}

}  // namespace

TEST(AppFiles, ListingAgreesWithLsAndStat) {
  const std::string folder = "/usr/share/doc";
  const std::map<wxString, Entry> listed = List(folder + "/*");
  const qmtest::RunResult ls = qmtest::Run({"ls", "-a", folder});
  ASSERT_EQ(ls.exitCode, 0);
  std::set<wxString> names;
  for (const std::string& n : apptest::OutputLines(ls.out)) names.insert(wxString::FromUTF8(n));
  std::set<wxString> ours;
  for (const auto& e : listed) ours.insert(e.first);
  EXPECT_EQ(ours, names);
  EXPECT_GT(names.size(), 10u);
  const qmtest::RunResult st =
      qmtest::Shell("cd " + folder + " && stat -L -c '%n|%s|%Y|%F' -- * 2>/dev/null");
  int checked = 0;
  for (const std::string& line : apptest::OutputLines(st.out)) {
    const wxArrayString f = wxSplit(wxString::FromUTF8(line), '|', 0);
    ASSERT_EQ(f.size(), 4u) << line;
    const auto it = listed.find(f[0]);
    ASSERT_NE(it, listed.end()) << line;
    const bool isDir = f[3] == "directory";
    EXPECT_EQ(it->second.attributes, isDir ? 16u : 128u) << line;
    long long size = 0, time = 0;
    f[1].ToLongLong(&size);
    f[2].ToLongLong(&time);
    if (!isDir) {
      EXPECT_EQ(it->second.size, static_cast<uint64_t>(size)) << line;
    }
    EXPECT_EQ(it->second.time, time * 1000) << line;
    ++checked;
  }
  EXPECT_GT(checked, 10);
  // "." and ".." are listed like any other entry: 16 from the first-entry call, 0 from the next.
  for (const char* dot : {".", ".."}) {
    const uint64_t a = listed.at(dot).attributes;
    EXPECT_TRUE(a == 0 || a == 16) << dot;
  }
}

TEST(AppFiles, EdgeCases) {
  H app;
  const std::string dir = qmtest::MakeTempDir("files");
  qmtest::WriteFile(dir + "/file.txt", "12345");
  mkdir((dir + "/sub").c_str(), 0755);
  const wxString d(dir);

  struct Exist {
    wxString path;
    bool any, file, folder;
  };
  for (const Exist& e : std::vector<Exist>{{d + "/file.txt", true, true, false},
                                           {d + "/sub", true, false, true},
                                           {d + "/sub/", true, false, true},
                                           {d + "/missing", false, false, false}}) {
    EXPECT_EQ(H::IsFileFolderExists(e.path.wc_str()), e.any) << e.path;
    EXPECT_EQ(H::IsFileExistW(e.path.wc_str(), 1), e.file) << e.path;
    EXPECT_EQ(H::IsFileExistW(e.path.wc_str(), 0), e.folder) << e.path;
  }
  EXPECT_TRUE(H::IsFileExistW((d + "/file.txt/").wc_str(), 1));  // the trailing '/' is dropped
  EXPECT_FALSE(H::IsFileFolderExists(nullptr));
  EXPECT_FALSE(H::IsFileExistW(L"", 1));
  for (const wxString& p : {d + "/sub", d + "/a.zip", wxString()})
    EXPECT_EQ(H::IsArchiveOrFolderOrFile(p, 0), 0u);
  EXPECT_EQ(H::IsArchiveOrFolderOrFile(d + "/sub", 1), 2u);

  // One file named by the pattern.
  wxDir dirObject;
  wxString name;
  _WIN32_FIND_DATA_TWX data;
  ASSERT_TRUE(H::KOR_FindFirstFile((d + "/file.txt").wc_str(), name, dirObject, &data));
  EXPECT_EQ(data.dwFileAttributes, 128u);
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(std::wstring(data.cFileName), L"file.txt");
  EXPECT_FALSE(H::KOR_FindFirstFile(L"", name, dirObject, &data));
  EXPECT_FALSE(H::KOR_FindFirstFile((d + "/none/*").wc_str(), name, dirObject, &data));
  const std::map<wxString, Entry> listed = List(d + "/*");
  EXPECT_EQ(listed.size(), 4u);  // ".", "..", file.txt, sub
  EXPECT_EQ(listed.at("sub").attributes, 16u);

  EXPECT_EQ(H::make_redir((d + "/a/b/c").wc_str()), 0u);
  EXPECT_TRUE(wxDirExists(d + "/a/b"));
  EXPECT_FALSE(FileExists(dir + "/a/b/c"));
  EXPECT_EQ(H::make_redir((d + "/file.txt/x/y").wc_str()), 0xFFFFFFFFu);
  H::AddIntermediateFolders(d, "/p/q/");
  EXPECT_TRUE(wxDirExists(d + "/p/q"));
  H::AddIntermediateFoldersNew(d + "/n/m/file");
  EXPECT_TRUE(wxDirExists(d + "/n/m"));

  struct Name {
    std::vector<std::string> existing;
    wxString path;
    unsigned short kind;
    wxString result;
  };
  for (const Name& n : std::vector<Name>{{{"a7.txt"}, "a7.txt", 0, "a8.txt"},
                                         {{"r.txt"}, "r.txt", 0, "r1.txt"},
                                         {{"r.pdf"}, "r.pdf", 4, "r.txt"},
                                         {{"r.pdf", "r.txt", "r1.txt"}, "r.pdf", 4, "r2.txt"},
                                         {{}, "free.txt", 0, "free.txt"},
                                         {{"a007.log", "a8.log"}, "a007.log", 0, "a9.log"}}) {
    const std::string nd = qmtest::MakeTempDir("names");
    for (const std::string& e : n.existing) qmtest::WriteFile(nd + "/" + e, "");
    EXPECT_EQ(H::CreateFileName(wxString(nd) + "/" + n.path, n.kind), wxString(nd) + "/" + n.result)
        << n.path;
  }
  const std::string rd = qmtest::MakeTempDir("reserved");
  qmtest::WriteFile(rd + "/x.txt", "");
  const wxString reserved = wxString(rd) + "/x1.txt";
  EXPECT_EQ(H::CreateFileName(wxString(rd) + "/x.txt", 0, &reserved, nullptr, true),
            wxString(rd) + "/x2.txt");

  wxFile out;
  ASSERT_TRUE(out.Create(d + "/tmp.bin", true));
  EXPECT_FALSE(H::WriteToTempFile(&out, "x", 0));
  EXPECT_TRUE(H::WriteToTempFile(&out, nullptr, 0));
  EXPECT_FALSE(H::WriteToTempFile(&out, nullptr, 1));
  EXPECT_TRUE(H::WriteToTempFile(&out, "abc", 3));
  EXPECT_FALSE(H::WriteToTempFile(nullptr, "abc", 3));
  out.Close();
  wxFile in(d + "/tmp.bin");
  char buffer[4] = {};
  EXPECT_TRUE(H::ReadFromTempFile(in, buffer, 3, true));
  EXPECT_EQ(std::string(buffer, 3), "abc");
  EXPECT_FALSE(H::ReadFromTempFile(in, buffer, 4, true));
  wxFFile fin(d + "/tmp.bin", "rb");
  EXPECT_TRUE(H::ReadFromTempFileBinary(fin, buffer, 3, true));
  wxFFile fout(d + "/tmp2.bin", "wb");
  EXPECT_TRUE(H::WriteToTempFileBinary(&fout, "abc", 3));
  EXPECT_FALSE(H::WriteToTempFileBinary(&fout, "abc", 0));
  fout.Close();
  wxFile a(d + "/tmp.bin"), b(d + "/tmp2.bin");
  EXPECT_TRUE(app.IsFilesContentIdentical(a, b, 3, 3));
  wxFile c(d + "/tmp.bin"), e(d + "/file.txt");
  EXPECT_FALSE(app.IsFilesContentIdentical(c, e, 3, 5));

  qmtest::WriteFile(dir + "/src.zip", "zip");
  qmtest::WriteFile(dir + "/taken.zip", "old");
  EXPECT_EQ(app.MoveArchive(0, d + "/src.zip", d + "/taken.zip"), 0);
  EXPECT_EQ(qmtest::ReadFile(dir + "/src.zip"), "zip");
  EXPECT_EQ(qmtest::ReadFile(dir + "/taken.zip"), "old");
  EXPECT_EQ(app.MoveArchive(0, d + "/src.zip", d + "/moved.zip"), 1);
  EXPECT_FALSE(FileExists(dir + "/src.zip"));
  EXPECT_EQ(app.MoveArchive(1, d + "/moved.zip", ""), 1);
  EXPECT_EQ(app.MoveArchive(1, d + "/moved.zip", ""), 0);
  EXPECT_EQ(app.MoveArchive(0, "", ""), 1);

  struct Lcs {
    wxString a, b, result;
  };
  for (const Lcs& l : std::vector<Lcs>{{"c:\\d\\x\\one", "c:\\d\\x\\two", "c:\\d\\x\\"},
                                       {"/a/b/one", "/a/b/two", ""},
                                       {"/a/b", "/a/b/c", "/a/b"},
                                       {"", "/x", ""},
                                       {"/x", "", "/x"}})
    EXPECT_EQ(app.GetLCSPath(l.a, l.b), l.result) << l.a << " " << l.b;
  wxString wild = "c:\\d\\x\\*.txt";
  app.RemoveAsteriskQuestion(wild);
  EXPECT_EQ(wild, "c:\\d\\x");
  wxString none = "c:\\d\\x.txt";
  app.RemoveAsteriskQuestion(none);
  EXPECT_EQ(none, "c:\\d\\x.txt");

  EXPECT_EQ(H::TWxFindFile(nullptr), -1);
  EXPECT_EQ(H::TWxFindFile((d + "/*.nothing").wc_str()), -4);
  EXPECT_EQ(H::TWxFindFile((d + "/*.txt").wc_str()), 0);
  EXPECT_EQ(H::CreateEmptyFile((d + "/file.txt").wc_str()), 1);
  EXPECT_EQ(qmtest::ReadFile(dir + "/file.txt"), "");
  EXPECT_TRUE(app.TWDeleteFileW((d + "/file.txt").wc_str()));
  EXPECT_FALSE(app.TWDeleteFileW((d + "/file.txt").wc_str()));
  EXPECT_FALSE(app.TWDeleteFileW(nullptr));
}

TEST(AppFiles, FolderRemovalIsSafe) {
  H app;
  const std::string dir = qmtest::MakeTempDir("rmf");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p outside tree/a/.b && echo keep > outside/f"
                          " && echo x > tree/a/.b/y && ln -s ../outside tree/a/link && "
                          "ln -s ../outside/f tree/flink && ln -s ../outside linked")
                .exitCode,
            0);
  EXPECT_TRUE(app.TWDeleteFolder(dir + "/tree/"));
  EXPECT_FALSE(FileExists(dir + "/tree"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/f"), "keep\n");
  // A link given as the folder goes as a link.
  EXPECT_TRUE(app.TWDeleteFolder(dir + "/linked"));
  EXPECT_FALSE(FileExists(dir + "/linked"));
  EXPECT_EQ(qmtest::ReadFile(dir + "/outside/f"), "keep\n");
  for (const wxString& refused : {wxString(), wxString("/"), wxString("//"),
                                  wxString(qmtest::HomeDir()), wxString(qmtest::HomeDir() + "/"),
                                  wxString(qmtest::HomeDir() + "/x/..")})
    EXPECT_FALSE(app.TWDeleteFolder(refused)) << refused;
  EXPECT_TRUE(wxDirExists(qmtest::HomeDir()));
  EXPECT_FALSE(app.TWDeleteFolder(dir + "/missing"));
}

TEST(AppFiles, MovingFolders) {
  const std::string dir = qmtest::MakeTempDir("mv");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p s/d1/d2 t && echo 1 > s/f1 && echo 2 > "
                          "s/d1/f2 && echo 3 > s/d1/d2/f3 && echo old > t/f1")
                .exitCode,
            0);
  H::KOR_MoveDir(dir + "/s/", dir + "/t/");
  EXPECT_EQ(qmtest::ReadFile(dir + "/t/f1"), "1\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/t/d1/f2"), "2\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/t/d1/d2/f3"), "3\n");
  EXPECT_TRUE(wxDirExists(dir + "/s"));
  EXPECT_FALSE(FileExists(dir + "/s/d1"));
  EXPECT_FALSE(FileExists(dir + "/s/f1"));
}

TEST(AppFiles, ArchiveBackUpsAndTheConfFile) {
  const std::string home = qmtest::MakeTempDir("zipcfg");
  const std::string old = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  ::setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
  twConfig::SetupPaths("", "");
  twConfig* config = twConfig::Instance();
  H app;
  const std::string d = qmtest::MakeTempDir("zip");
  struct Case {
    const char* archive;
    const char* backup;
  };
  for (const Case& c : std::vector<Case>{{"x.tar.gz", "x.Bak.tar.gz"},
                                         {"x.zip", "x.Bak.zip"},
                                         {"y.tar", "y.Bak.tar"},
                                         {"z.gz", "z.Bak.gz"}}) {
    qmtest::WriteFile(d + "/" + c.archive, c.archive);
    wxString backup;
    bool moved = false;
    EXPECT_EQ(app.CreateZipBackUp(wxString(d) + "/" + c.archive, backup, moved), 1) << c.archive;
    EXPECT_TRUE(moved);
    EXPECT_EQ(backup, wxString(d) + "/" + c.backup);
    EXPECT_EQ(qmtest::ReadFile(d + "/" + c.backup), c.archive);
    EXPECT_FALSE(FileExists(d + "/" + c.archive));
  }
  // An existing back-up is never overwritten unless the setting says so.
  qmtest::WriteFile(d + "/x.zip", "again");
  wxString backup;
  bool moved = true;
  EXPECT_EQ(app.CreateZipBackUp(wxString(d) + "/x.zip", backup, moved), 0);
  EXPECT_FALSE(moved);
  EXPECT_TRUE(backup.empty());
  EXPECT_EQ(qmtest::ReadFile(d + "/x.zip"), "again");
  config->backupCreateABackupCopyOfZipArchive_ = true;
  EXPECT_EQ(app.CreateZipBackUp(wxString(d) + "/x.zip", backup, moved), 1);
  EXPECT_EQ(qmtest::ReadFile(d + "/x.Bak.zip"), "again");
  const std::string other = qmtest::MakeTempDir("bak");
  config->backupMergeBackupPath_ = other;
  qmtest::WriteFile(d + "/w.zip", "w");
  EXPECT_EQ(app.CreateZipBackUp(wxString(d) + "/w.zip", backup, moved), 1);
  EXPECT_EQ(backup, wxString(other) + "/w.Bak.zip");

  // The configuration file's folder is the user directory.
  const wxString conf = twConfig::ConfigPath(true) + "ToolConfig.xml";
  qmtest::WriteFile(conf.ToStdString(), "data");
  H::EmptyConfFile("ToolConfig.xml", false);
  EXPECT_EQ(qmtest::ReadFile(conf.ToStdString()), "");
  H::EmptyConfFile("ToolConfig.xml", true);
  EXPECT_FALSE(wxFileExists(conf));
  twConfig::Cleanup();
  twConfig::RemoveSessionTempDir();
  ::setenv("XDG_CONFIG_HOME", old.c_str(), 1);
}

TEST(AppFiles, CleanThreadCountsItselfOut) {
  const int before = g_iCleanTreadsCounter;
  ++g_iCleanTreadsCounter;
  auto* params = new stCleanThreadParams;
  params->tableIndex = 0;
  EXPECT_EQ(WrapperCleanThread(params), 0);  // an empty list counts out as well
  EXPECT_EQ(g_iCleanTreadsCounter, before);
  EXPECT_EQ(WrapperCleanThread(nullptr), 0);
  EXPECT_EQ(g_iCleanTreadsCounter, before);
}

namespace {

kor::FileItem RemoteItem(const wxString& dir, const wxString& name, const wxString& checksum = wxString()) {
  kor::FileItem item;
  item.remoteDir = dir;
  item.name = name;
  item.checksum = checksum;
  return item;
}

std::vector<wxString> Names(const kor::FileItemList& items) {
  std::vector<wxString> names;
  for (const kor::FileItem& item : items) names.push_back(item.name);
  return names;
}

}  // namespace

TEST(AppFiles, RemoteItemsInsideTheUrlFolder) {
  twAppHelpers app;
  const kor::FileItemList all = {RemoteItem("//pub/dir", "a.txt"),     RemoteItem("/pub/dir/", "b.txt"),
                                 RemoteItem("/pub/dir", ".."),        RemoteItem("/pub", "dir"),
                                 RemoteItem("/pub/other", "c.txt"),   RemoteItem("/pub/dir/sub", "d.txt"),
                                 RemoteItem("///pub/dir", "e.txt", "sum")};
  struct Case {
    const char* url;
    std::vector<wxString> names;
  } cases[] = {
      {"ftp://host//pub/dir/", {"a.txt", "b.txt", "d.txt"}},  // the folder itself left out
      {"ftp://host/pub/dir", {"a.txt", "b.txt", "d.txt"}},
      {"ftp://host/", {"e.txt"}},                               // server only: items with a checksum
      {"ftp://host", {}},                                       // no folder part at all
      {"ftp://", {}},
      {"no url", {}},
  };
  for (const Case& c : cases) {
    kor::FileItemList out;
    app.GetFTPNoDownloadList(&all, &out, c.url);
    EXPECT_EQ(Names(out), c.names) << c.url;
  }
  kor::FileItemList out;
  app.GetFTPNoDownloadList(nullptr, &out, "ftp://host/pub");
  app.GetFTPNoDownloadList(&all, nullptr, "ftp://host/pub");
  EXPECT_TRUE(out.empty());
}

TEST(AppFiles, CopiedRemoteItemKeepsItsOwnChildrenAndGetsDeepCopies) {
  twAppHelpers app;
  kor::FileItem source = RemoteItem("/r", "folder", "sum");
  source.size = 42;
  source.permissions = 755;
  source.type = kor::FileItemTypeDirectory;
  kor::FileItem child = RemoteItem("/r/folder", "child");
  child.children.push_back(RemoteItem("/r/folder/child", "grandchild"));
  source.children.push_back(child);
  kor::FileItem target = RemoteItem("/t", "old");
  target.children.push_back(RemoteItem("/t/old", "kept"));

  app.CopyFTPItem(source, target);
  EXPECT_EQ(target.name, "folder");
  EXPECT_EQ(target.remoteDir, "/r");
  EXPECT_EQ(target.checksum, "sum");
  EXPECT_EQ(target.size, 42);
  EXPECT_EQ(target.permissions, 755);
  EXPECT_EQ(target.type, kor::FileItemTypeDirectory);
  EXPECT_EQ(Names(target.children), (std::vector<wxString>{"kept", "child"}));
  target.children.back().children.front().name = "changed";
  EXPECT_EQ(source.children.front().children.front().name, "grandchild");
  app.CopyFTPItem(target, target);  // onto itself: nothing doubles
  EXPECT_EQ(target.children.size(), 2u);
}
