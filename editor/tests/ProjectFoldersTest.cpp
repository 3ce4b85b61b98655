// The project's folders and files over a real tree: duplicates, directory folders and their
// expansion, filters, limits, renames on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmConfig.h"
#include "qmProject.h"

namespace {

class MessageHost : public qmProjectHost {
 public:
  wxString HostName() override { return "studio.local"; }
  wxString LoginName() override { return "ann"; }
  void ShowMessage(const wxString& text, const wxString& caption) override { shown += caption + ": " + text + "\n"; }
  wxString shown;
};

wxString F(const std::string& s) { return wxString::FromUTF8(s); }

std::string FoldersCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::multiset<std::string> AsSet(const qmArray<wxString, const wxString&>& list) {
  std::multiset<std::string> out;
  for (int i = 0; i < list.GetCount(); ++i) out.insert(list[i].ToStdString(wxConvUTF8));
  return out;
}

// A project created in `dir` (shared XML file there).
qmProject* NewProject(MessageHost& host, const std::string& dir) {
  qmProject::DeleteInstance();
  qmProject::SetHost(&host);
  qmProject* project = qmProject::GetInstance();
  return project->CreateProject(F(dir + "/p.prj").wc_str(), true) ? project : nullptr;
}

// The directory folder "tree/" of a project in `dir`, filtered by "*.c;*.h" and expanded to full
// paths, lists `count` files, the same as find with `options` and the same -iname parts.
void ExpectTreeExpandsAsFind(const std::string& dir, int count, bool skipDot, const std::vector<std::string>& options) {
  MessageHost host;
  qmProject* project = NewProject(host, dir);
  ASSERT_TRUE(project);
  project->SetFolderFilter(L"tree/", L"*.c;*.h");
  qmArray<wxString, const wxString&> out;
  EXPECT_EQ(project->ExpandDynFolder(out, L"", L"tree/", true, -1, skipDot), count);
  std::vector<std::string> argv = {"find"};
  argv.insert(argv.end(), options.begin(), options.end());
  argv.push_back(dir + "/tree");
  for (const char* arg : {"-type", "f", "(", "-iname", "*.c", "-o", "-iname", "*.h", ")"}) argv.push_back(arg);
  std::multiset<std::string> expected;
  std::istringstream lines(qmtest::Run(argv).out);
  for (std::string line; std::getline(lines, line);) expected.insert(line);
  EXPECT_EQ(AsSet(out), expected);
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
}

}  // namespace

TEST(ProjectFolders, EntriesFiltersAndExpansion) {
  qmConfig::Init("", "");
  const std::string before = FoldersCwd();
  const std::string dir = qmtest::MakeTempDir("folders");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p src/sub/deep src/.hidden && "
                          "touch src/a.c src/b.h src/Makefile src/A.C src/.dot.c src/sub/s.c src/sub/deep/d.c src/.hidden/h.c && "
                          "ln src/a.c src/hard.c && ln -s a.c src/soft.c && echo keep > src/exists.c").exitCode, 0);
  MessageHost host;
  qmProject* project = NewProject(host, dir);
  ASSERT_TRUE(project);
  wxString stored;
  // Duplicates: the first position comes back and nothing is written.
  EXPECT_EQ(project->AddFile(L"Sources", F(dir + "/src/a.c").wc_str(), true, false, &stored), -1);
  EXPECT_EQ(stored, "src/a.c");
  const int count = project->GetSharedFile()->GetSectionKeys(L"Sources");
  EXPECT_EQ(project->AddFile(L"Sources", F(dir + "/SRC/A.c").wc_str(), true, false, nullptr), 0);  // letter case
  EXPECT_EQ(project->AddFile(L"Sources", F(dir + "/src/hard.c").wc_str(), true, false, nullptr), 0);  // same inode
  EXPECT_EQ(project->GetSharedFile()->GetSectionKeys(L"Sources"), count);
  EXPECT_TRUE(qmProject::IsDynFolder("src/"));
  EXPECT_FALSE(qmProject::IsDynFolder("src"));
  EXPECT_TRUE(qmProject::IsExtDepFolder(L"external dependencies"));

  // Expansion: sub-folders' files before the folder's own, dot names skipped by default.
  project->SetFolderFilter(L"Dyn - src/", L"*.c");
  qmArray<wxString, const wxString&> out;
  EXPECT_EQ(project->ExpandDynFolder(out, L"Dyn", L"src/", false, -1, true), 7);
  ASSERT_EQ(out.GetCount(), 7);
  EXPECT_EQ(out[0], "src/sub/deep/d.c");
  EXPECT_EQ(out[1], "src/sub/s.c");
  EXPECT_EQ(AsSet(out), (std::multiset<std::string>{"src/sub/deep/d.c", "src/sub/s.c", "src/a.c", "src/A.C", "src/hard.c", "src/soft.c", "src/exists.c"}));
  // A second expansion adds after what the array holds.
  EXPECT_EQ(project->ExpandDynFolder(out, L"Dyn", L"src/", false, -1, true), 7);
  ASSERT_EQ(out.GetCount(), 14);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(out[7 + i], out[i]) << i;
  qmArray<wxString, const wxString&> withDots;
  EXPECT_EQ(project->ExpandDynFolder(withDots, L"Dyn", L"src/", true, -1, false), 9);
  EXPECT_EQ(AsSet(withDots).count(dir + "/src/.hidden/h.c"), 1u);
  const struct { int limit; int expected; } limits[] = {{3, 3}, {-1, 7}, {0, 7}};
  for (const auto& row : limits) {
    qmArray<wxString, const wxString&> limited;
    EXPECT_EQ(project->ExpandDynFolder(limited, L"Dyn", L"src/", false, row.limit, true), row.expected) << row.limit;
  }
  project->IncludeSubFolders(true, false);
  qmArray<wxString, const wxString&> flat;
  EXPECT_EQ(project->ExpandDynFolder(flat, L"Dyn", L"src/", false, -1, true), 5);
  project->IncludeSubFolders(true, true);
  qmArray<wxString, const wxString&> none;
  EXPECT_EQ(project->ExpandDynFolder(none, L"Dyn", L"src", false, -1, true), 0);

  // Filters up the levels.
  project->SetFolderFilter(nullptr, L"*.txt");
  project->SetFolderFilter(L"A", L"*.a");
  EXPECT_EQ(project->GetParentFolderFilter(L"A - B - C"), "*.a");
  EXPECT_EQ(project->GetParentFolderFilter(L"X - B - C"), "*.txt");
  project->SetFolderFilter(L"Build", L"*.b");
  EXPECT_EQ(project->GetParentFolderFilter(L"Build-2"), "*.txt");
  project->SetFolderFilter((F("Src - ") + F(dir) + "/src/").wc_str(), L"*.h");
  EXPECT_EQ(project->FindDynamicFolderFilter(F(dir + "/src/").wc_str()), "*.h");
  EXPECT_EQ(project->FindDynamicFolderFilter(F(dir + "/nothere/").wc_str()), "");
  project->GetSharedFile()->WriteString(L"FTP Linked Folders", L"site", L"account=1");
  EXPECT_EQ(project->GetFtpFolderSettings(L"site/"), "account=1");
  EXPECT_EQ(project->GetFtpFolderSettings(L"site"), "account=1");

  // Renames on disk: a bare name stays in its folder; an existing target is refused.
  EXPECT_EQ(project->AddFile(L"Sources", F(dir + "/src/b.h").wc_str(), true, false, nullptr), -1);
  EXPECT_TRUE(project->RenameFile(L"Sources", L"src/b.h", L"c.h"));
  EXPECT_TRUE(qmtest::Run({"test", "-f", dir + "/src/c.h"}).exitCode == 0);
  EXPECT_EQ(project->GetSharedFile()->GetString(L"Sources", F(dir + "/src/c.h").wc_str()), "src/c.h");
  const std::string keep = qmtest::ReadFile(dir + "/src/exists.c");
  EXPECT_FALSE(project->RenameFile(L"Sources", L"src/a.c", L"exists.c"));
  EXPECT_EQ(host.shown, "File Exists: A File with that Name already Exisits.\n \n Unable to rename file.\n");
  EXPECT_EQ(qmtest::ReadFile(dir + "/src/exists.c"), keep);
  EXPECT_TRUE(qmtest::Run({"test", "-f", dir + "/src/a.c"}).exitCode == 0);
  EXPECT_EQ(project->GetSharedFile()->GetString(L"Sources", F(dir + "/src/a.c").wc_str()), "src/a.c");

  // Several names of one folder, an array of files, and a directory entry.
  project->AddFiles(L"Multi", F(dir + "/src").wc_str(), L"a.c\0Makefile\0", true, false);
  EXPECT_EQ(project->AddFiles(L"Multi", F(dir + "/src").wc_str(), L"", true, false), -1);
  qmArray<wxString, const wxString&> more;
  more.Add(F(dir + "/src/exists.c"));
  more.Add(F(dir + "/src/A.C"));  // "src/a.c" in another case: already listed
  project->AddFiles(L"Multi", more, true, false);
  project->AddDynamicFolder(L"Dirs", F(dir + "/src//").wc_str());
  qmArray<wxString, const wxString&> multi, dirs;
  project->GetFiles(L"Multi", multi, false);
  project->GetFiles(L"Dirs", dirs, false);
  EXPECT_EQ(AsSet(multi), (std::multiset<std::string>{"src/a.c", "src/Makefile", "src/exists.c"}));
  ASSERT_EQ(dirs.GetCount(), 1);
  EXPECT_EQ(dirs[0], F(dir + "/src/"));
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  EXPECT_EQ(FoldersCwd(), before);
  qmConfig::Cleanup();
}

// Each level of a directory folder takes its own filter, else its parent's by the walk up the
// folder names: subfolders whose names hold "-" or " - " included, whose walk may meet a folder
// filter of another name.
TEST(ProjectFolders, SubfolderFiltersByTheWalkUpTheirNames) {
  qmConfig::Init("", "");
  const std::string dir = qmtest::MakeTempDir("levels");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p 'src/x/y' 'src/a - b/z' 'src/c-d/e' 'src/a' && "
                          "for d in src src/x src/x/y 'src/a - b' 'src/a - b/z' src/c-d src/c-d/e src/a; do "
                          "touch \"$d/f.c\" \"$d/f.h\" \"$d/f.txt\"; done").exitCode, 0);
  MessageHost host;
  qmProject* project = NewProject(host, dir);
  ASSERT_TRUE(project);
  project->SetFolderFilter(L"Dyn - src/", L"*.c");
  project->SetFolderFilter(L"Dyn - src/ - x", L"*.h");
  project->SetFolderFilter(L"Dyn - src/ - a", L"*.txt");  // also met by the walk up from "a - b"
  qmArray<wxString, const wxString&> out;
  EXPECT_EQ(project->ExpandDynFolder(out, L"Dyn", L"src/", false, -1, true), 8);
  const std::multiset<std::string> expected = {"src/f.c",         "src/x/f.h",         "src/x/y/f.h",
                                               "src/a/f.txt",     "src/a - b/f.txt",   "src/a - b/z/f.txt",
                                               "src/c-d/f.c",     "src/c-d/e/f.c"};
  EXPECT_EQ(AsSet(out), expected);
  // Each level's filter is the one GetParentFolderFilter names for it.
  EXPECT_EQ(project->GetParentFolderFilter(L"Dyn - src/ - a - b - z"), "*.txt");
  EXPECT_EQ(project->GetParentFolderFilter(L"Dyn - src/ - c-d - e"), "*.c");
  EXPECT_EQ(project->GetParentFolderFilter(L"Dyn - src/ - x - y"), "*.h");
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  qmConfig::Cleanup();
}

// A directory folder over a generated tree of 10,000 files, against find.
TEST(ProjectFolders, LargeTreeAgainstFind) {
  qmConfig::Init("", "");
  const std::string dir = qmtest::MakeTempDir("bigtree");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir tree && cd tree && for d in $(seq 0 99); do mkdir d$d; "
                          "(cd d$d && for f in $(seq 0 24); do : > f$f.c; : > F$f.H; : > f$f.txt; : > g$f.cpp; done); done")
                .exitCode, 0);
  ExpectTreeExpandsAsFind(dir, 5000, true, {});
  qmConfig::Cleanup();
}

// Each folder's path is joined to its parent's: names with spaces, dots and non-ASCII letters,
// names that look like variables or the home folder, dot folders and a link to a folder outside
// the tree list as find (following links) lists them.
TEST(ProjectFolders, ExpansionJoinsFolderNamesAsFindLists) {
  qmConfig::Init("", "");
  const std::string dir = qmtest::MakeTempDir("jointree");
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir -p outside/in tree && cd tree && "
                          "mkdir -p 'sub dir/a.b' '...' .dot/x.. 'caf\xc3\xa9/\xe6\x97\xa5' 'a:b' && "
                          "mkdir -p '$HOME/~' '${HOME}' '%PATH%' '\\$HOME' '~' && "
                          "for d in . 'sub dir' 'sub dir/a.b' ... .dot .dot/x.. 'caf\xc3\xa9/\xe6\x97\xa5' 'a:b' ../outside/in "
                          "'$HOME' '$HOME/~' '${HOME}' '%PATH%' '\\$HOME' '~'; do "
                          ": > \"$d/k.c\"; : > \"$d/ K .H\"; : > \"$d/n.txt\"; done && ln -s ../outside/in linked")
                .exitCode, 0);
  // The home folder holds files the filter takes: a name expanded to it would list those.
  ASSERT_EQ(qmtest::Shell("mkdir -p \"$HOME\" && : > \"$HOME/home.c\"").exitCode, 0);
  ExpectTreeExpandsAsFind(dir, 30, false, {"-L"});
  qmtest::Shell("rm -f \"$HOME/home.c\"");
  qmConfig::Cleanup();
}
