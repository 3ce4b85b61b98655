// The INI project file and the project list, over fixture files written here as text.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ProjectOwnerFake.h"
#include "QmTest.h"
#include "ToolData.h"
#include "qmConfig.h"
#include "qmProjectFile.h"
#include "qmProjectFileList.h"
#include "qmProjectINIFile.h"
#include "qmProjectXMLFile.h"
#include "wxIni.h"

namespace {

const char kIniProject[] =
    "; written by hand for the tests\n"
    "[Project ID]\n"
    "Signature=QM Proj: v.1\n"
    "\n"
    "[Group]\n"
    "0=Sources\n"
    "1=Sources - Tests\n"
    "2=A\n"
    "3=A - B\n"
    "4=AB\n"
    "\n"
    "[Group Filter]\n"
    "Sources=*.h;*.c\n"
    "A=*.cpp\n"
    "AB=*.cpp;*.c\n"
    "A - B=\n"
    "\n"
    "; the top level\n"
    "[Files]\n"
    "0=README\n"
    "1=\"\"src/quoted main.c\"\"\n"
    "2=lib/x.c\n"
    "\n"
    "[Files - Sources]\n"
    "0=src/a.c\n"
    "; kept in place\n"
    "1=src/b.c\n"
    "2=src/c.c\n"
    "\n"
    "[Files - Sources - Tests]\n"
    "0=test/t1.c\n"
    "\n"
    "[Files - A]\n"
    "0=a/1.txt\n"
    "\n"
    "[Files - A - B]\n"
    "0=a/b/2.txt\n"
    "\n"
    "[Files - AB]\n"
    "0=ab/3.txt\n"
    "\n"
    "[Tools]\n"
    "Tool Menu0=Make\n"
    "Tool Cmd0=make all\n"
    "Tool Dir0=%rp\n"
    "Tool Menu1=Clean\n"
    "Tool Cmd1=make clean\n"
    "Tool Dir1=/tmp\n"
    "\n"
    "[Folders]\n"
    "Sources=1\n"
    "A=0\n"
    "A - B=1\n";


wxString U(const std::string& s) { return wxString::FromUTF8(s); }

// A section as "key=value;…" in order, or "(none)".
wxString Dump(qmProjectFile& file, const wchar_t* section) {
  if (!file.GetSection(section)) return "(none)";
  wxArrayString keys, values;
  file.GetSectionKeys(section, keys);
  file.GetSectionValues(section, values);
  wxString out;
  for (size_t i = 0; i < keys.size(); ++i) out += (i ? ";" : "") + keys[i] + "=" + values[i];
  return out;
}

wxString Joined(const qmArray<wxString, const wxString&>& names) {
  wxString out;
  for (int i = 0; i < names.GetCount(); ++i) out += (i ? "," : "") + names[i];
  return out;
}

// Runs `body` in a child process (as nobody when `asNobody` and running as root); its exit code.
int InChild(const std::function<int()>& body, bool asNobody) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (asNobody && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(90);
    int code = 91;
    try {
      code = body();
    } catch (...) {
    }
    _exit(code);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

TEST(ProjectINIFile, EdgeCases) {
  const std::string dir = qmtest::MakeTempDir("iniprj");
  const std::string path = dir + "/old.prj";
  ASSERT_EQ(qmtest::Shell("cd '" + dir + "' && mkdir lib && echo x > lib/x.c && ln lib/x.c lib/x_link.c").exitCode, 0);
  FakeProjectOwner owner(U(dir));
  auto b = [](bool v) { return wxString(v ? "true" : "false"); };
  struct Row {
    const char* what;
    std::function<wxString(qmProjectFile&)> run;
    wxString result;
    std::vector<std::pair<const wchar_t*, wxString>> after;
  };
  const wxString group = "0=Sources;1=Sources - Tests;2=A;3=A - B;4=AB";
  const Row rows[] = {
      {"case-blind add", [](qmProjectFile& f) { return wxString::Format("%d", f.AddFolder(L"sources")); }, "0", {{L"Group", group}}},
      {"new folder", [](qmProjectFile& f) { return wxString::Format("%d", f.AddFolder(L"New")); }, "5",
       {{L"Group", group + ";5=New"}}},
      {"remove second of three", [&](qmProjectFile& f) { return b(f.RemoveFile(L"Sources", L"src/b.c")); }, "true",
       {{L"Files - Sources", "0=src/a.c;1=src/c.c"}}},
      {"quoted stored, plain asked", [&](qmProjectFile& f) { return b(f.RemoveFile(L"", L"src/quoted main.c")); }, "true",
       {{L"Files", "0=README;1=lib/x.c"}}},
      {"plain stored, quoted asked", [&](qmProjectFile& f) { return b(f.RemoveFile(L"", L"\"README\"")); }, "true",
       {{L"Files", "0=\"src/quoted main.c\";1=lib/x.c"}}},
      {"absolute asked", [&](qmProjectFile& f) { return b(f.RemoveFile(L"", (U(dir) + "/lib/x.c").wc_str())); }, "true",
       {{L"Files", "0=README;1=\"src/quoted main.c\""}}},
      {"not listed", [&](qmProjectFile& f) { return b(f.RemoveFile(L"Sources", L"src/z.c")); }, "false",
       {{L"Files - Sources", "0=src/a.c;1=src/b.c;2=src/c.c"}}},
      {"rename quoted", [&](qmProjectFile& f) { return b(f.RenameFile(L"", L"src/quoted main.c", L"src/new.c")); }, "true",
       {{L"Files", "0=README;1=src/new.c;2=lib/x.c"}}},
      {"remove A alone", [&](qmProjectFile& f) { return b(f.RemoveFolder(L"A", false)); }, "true",
       {{L"Group", "0=Sources;1=Sources - Tests;2=A - B;3=AB"}, {L"Files - A", "(none)"}, {L"Files - A - B", "0=a/b/2.txt"},
        {L"Files - AB", "0=ab/3.txt"}, {L"Group Filter", "Sources=*.h;*.c;A=*.cpp;AB=*.cpp;*.c;A - B="}}},
      {"remove A with sub-folders", [&](qmProjectFile& f) { return b(f.RemoveFolder(L"A", true)); }, "true",
       {{L"Group", "0=Sources;1=Sources - Tests;2=AB"}, {L"Files - A", "(none)"}, {L"Files - A - B", "(none)"},
        {L"Files - AB", "0=ab/3.txt"}}},
      {"rename A to C", [&](qmProjectFile& f) { return b(f.RenameFolder(L"A", L"C")); }, "true",
       {{L"Group", "0=Sources;1=Sources - Tests;2=C;3=C - B;4=AB"}, {L"Files - A", "(none)"}, {L"Files - C", "0=a/1.txt"},
        {L"Files - C - B", "0=a/b/2.txt"}, {L"Files - AB", "0=ab/3.txt"}, {L"Folders", "Sources=1;C=0;C - B=1"}}},
      {"move to the same parent", [&](qmProjectFile& f) { return b(f.MoveFolder(L"Tests", L"Sources", L"sources")); }, "true",
       {{L"Group", group}, {L"Files - Sources - Tests", "0=test/t1.c"}}},
      {"move to the top", [&](qmProjectFile& f) { return b(f.MoveFolder(L"Tests", L"Sources", L"")); }, "true",
       {{L"Group", "0=Sources;1=Tests;2=A;3=A - B;4=AB"}, {L"Files - Tests", "0=test/t1.c"}, {L"Files - Sources - Tests", "(none)"}}},
      {"move B under AB", [&](qmProjectFile& f) { return b(f.MoveFolder(L"B", L"A", L"AB")); }, "true",
       {{L"Group", "0=Sources;1=Sources - Tests;2=A;3=AB - B;4=AB"}, {L"Files - AB - B", "0=a/b/2.txt"},
        {L"Folders", "Sources=1;A=0;AB - B=1"}}},
      {"move a file", [&](qmProjectFile& f) { return b(f.MoveFile(L"src/a.c", L"Sources", L"AB")); }, "true",
       {{L"Files - Sources", "0=src/b.c;1=src/c.c"}, {L"Files - AB", "0=ab/3.txt;1=src/a.c"}}},
      {"move a file to a new folder", [&](qmProjectFile& f) { return b(f.MoveFile(L"README", L"", L"New")); }, "true",
       {{L"Files", "0=\"src/quoted main.c\";1=lib/x.c"}, {L"Files - New", "0=README"}}},
      {"move from a missing folder", [&](qmProjectFile& f) { return b(f.MoveFile(L"x", L"Nope", L"")); }, "false",
       {{L"Files - Nope", "(none)"}}},
      {"folders for *.c", [&](qmProjectFile& f) {
         qmArray<wxString, const wxString&> names;
         const wxString count = wxString::Format("%d:", f.GetFolders(names, L"*.c"));
         return count + Joined(names);
       }, "1:Sources", {}},
      {"all folders, shorter first", [&](qmProjectFile& f) {
         qmArray<wxString, const wxString&> names;
         const wxString count = wxString::Format("%d:", f.GetFolders(names, nullptr));
         return count + Joined(names);
       }, "5:A,AB,A - B,Sources,Sources - Tests", {}},
      {"hard link", [&](qmProjectFile& f) {
         const wxString linked = b(f.FileInProject((U(dir) + "/lib/x_link.c").wc_str(), nullptr));
         return linked + b(f.FileInProject(L"lib/none.c", nullptr));
       }, "truefalse", {}},
      {"tools", [&](qmProjectFile& f) {
         std::vector<ToolData*> tools;
         wxString out = b(f.GetTools(tools));
         for (ToolData* t : tools) {
           out += "|" + t->GetToolName() + "," + t->GetCmdLine() + "," + t->GetWrkDirectory();
           delete t;
         }
         return out;
       }, "false|Make,make all,%rp|Clean,make clean,/tmp", {}},
  };
  for (const Row& row : rows) {
    qmtest::WriteFile(path, kIniProject);
    std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(path).wc_str(), false, false, &owner));
    ASSERT_TRUE(file && dynamic_cast<qmProjectINIFile*>(file.get())) << row.what;
    EXPECT_EQ(row.run(*file), row.result) << row.what;
    for (const auto& after : row.after) EXPECT_EQ(Dump(*file, after.first), after.second) << row.what << " " << after.first;
    EXPECT_EQ(qmtest::ReadFile(path), kIniProject) << row.what;  // nothing written before Close
    file->Close();
  }
}

TEST(ProjectINIFile, WrittenAtFlushAndCloseAndKeepsComments) {
  if (!qmtest::HaveProgram("diff")) GTEST_SKIP() << "diff not installed";
  const std::string dir = qmtest::MakeTempDir("iniclose");
  const std::string path = dir + "/p.prj", original = dir + "/original.prj";
  qmtest::WriteFile(path, kIniProject);
  qmtest::WriteFile(original, kIniProject);
  FakeProjectOwner owner(U(dir));
  const std::string changed =
      "3c3\n< Signature=QM Proj: v.1\n---\n> Signature=QM Proj: v.2\n"
      "27,28c27\n< 1=src/b.c\n< 2=src/c.c\n---\n> 1=src/c.c\n";
  {
    std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(path).wc_str(), false, false, &owner));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->RemoveFile(L"Sources", L"src/b.c"));
    EXPECT_TRUE(file->WriteString(L"Project ID", L"Signature", L"QM Proj: v.2"));
    EXPECT_TRUE(file->Flush());
    // On disk before the close: a crash from here on loses nothing.
    EXPECT_EQ(qmtest::Run({"diff", original, path}).out, changed);
    const std::string flushed = qmtest::ReadFile(path);
    EXPECT_TRUE(file->Flush());
    file->Close();
    EXPECT_EQ(qmtest::ReadFile(path), flushed);  // nothing further at a second flush or the close
  }
  const qmtest::RunResult d = qmtest::Run({"diff", original, path});
  EXPECT_EQ(d.out, changed);
  // A change after a flush reaches the file at the next one.
  {
    std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(path).wc_str(), false, false, &owner));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->Flush());
    EXPECT_EQ(qmtest::Run({"diff", original, path}).out, changed);
    EXPECT_EQ(file->AddFolder(L"New"), 5);
    EXPECT_TRUE(file->Flush());
    std::unique_ptr<qmProjectFile> again(qmProjectFile::GetInstance(U(path).wc_str(), true, false, &owner));
    ASSERT_TRUE(again);
    EXPECT_EQ(Dump(*again, L"Group"), "0=Sources;1=Sources - Tests;2=A;3=A - B;4=AB;5=New");
    EXPECT_EQ(Dump(*again, L"Files - Sources"), "0=src/a.c;1=src/c.c");
  }
  // Opened read only: never written, neither at Close nor at destruction.
  {
    std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(original).wc_str(), true, false, &owner));
    ASSERT_TRUE(file);
    EXPECT_TRUE(file->RemoveFolder(L"A", true));
    file->Close();
  }
  {
    std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(original).wc_str(), true, false, &owner));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->AddFolder(L"New"), 5);
  }
  EXPECT_EQ(qmtest::ReadFile(original), kIniProject);
}

// A flush that cannot write (a folder it may not write in, a file size limit) says so and
// leaves the old file whole, with no stray file beside it.
TEST(ProjectINIFile, FailedFlushKeepsTheOldFile) {
  // Outside the private home, which other users cannot enter.
  char pattern[] = "/tmp/qm-inifail-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string locked = dir + "/locked";
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  const std::string path = locked + "/p.prj";
  qmtest::WriteFile(path, kIniProject);
  FakeProjectOwner owner(U(locked));
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::vector<std::string> entries = qmtest::DirEntries(locked);
  for (int mode : {0, 1}) {
    const int code = InChild([&] {
      if (mode == 1) {
        ::chmod(locked.c_str(), 0755);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 64;
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(U(path).wc_str(), false, false, &owner));
      if (!file) return 4;
      file->WriteString(L"Project Information", L"Filter", L"a much longer filter than before;*.cpp;*.h;*.hpp;*.cxx");
      const bool flushed = file->Flush();
      // The change stays pending: the limit lifted, the next flush writes it.
      struct rlimit none {};
      ::getrlimit(RLIMIT_FSIZE, &none);
      none.rlim_cur = none.rlim_max;
      if (mode == 1 && (::setrlimit(RLIMIT_FSIZE, &none) != 0 || !file->Flush())) return 5;
      return flushed ? 1 : 0;
    }, mode == 0);
    EXPECT_EQ(code, 0) << "mode " << mode;
    if (mode == 0) EXPECT_EQ(qmtest::ReadFile(path), kIniProject);
    else EXPECT_NE(qmtest::ReadFile(path).find("Filter=a much longer filter"), std::string::npos);
    ::chmod(locked.c_str(), 0755);
    EXPECT_EQ(qmtest::DirEntries(locked), entries) << "mode " << mode;  // no temporary file left behind
    qmtest::WriteFile(path, kIniProject);
    ::chmod(locked.c_str(), 0555);
  }
  ::chmod(locked.c_str(), 0755);
  qmtest::Run({"rm", "-rf", dir});
}

TEST(ProjectINIFile, Factory) {
  const std::string dir = qmtest::MakeTempDir("inifactory");
  const std::string path = dir + "/p.prj";
  qmtest::WriteFile(path, kIniProject);
  FakeProjectOwner owner(U(dir));
  qmProjectINIFile direct(&owner);
  EXPECT_FALSE(direct.Open(U(path).wc_str(), false, true));  // never with create
  EXPECT_FALSE(direct.Open(U(dir + "/missing.prj").wc_str(), false, false));
  EXPECT_FALSE(direct.Open(U(dir).wc_str(), false, false));
  std::unique_ptr<qmProjectFile> opened(qmProjectFile::GetInstance(U(path).wc_str(), false, false, &owner));
  ASSERT_TRUE(opened);
  EXPECT_TRUE(dynamic_cast<qmProjectINIFile*>(opened.get()));
  EXPECT_EQ(opened->GetFolderSecSep(), " - ");
  EXPECT_EQ(opened->GetFolderSectionString(L"A"), "Files - ");
  opened->Close();
  EXPECT_EQ(qmProjectFile::GetInstance(U(dir + "/missing.prj").wc_str(), false, false, &owner), nullptr);
  EXPECT_TRUE(qmtest::Run({"test", "-e", dir + "/missing.prj"}).exitCode != 0);
  // With create the XML form makes the file, even over an INI file.
  std::unique_ptr<qmProjectFile> created(qmProjectFile::GetInstance(U(path).wc_str(), false, true, &owner));
  ASSERT_TRUE(created);
  EXPECT_TRUE(dynamic_cast<qmProjectXMLFile*>(created.get()));
  EXPECT_EQ(qmtest::ReadFile(path).rfind("<?xml", 0), 0u);
}

// A project whose shared file is INI beside a per-user file the XML form made.
TEST(ProjectINIFile, MixedFormsThroughOneInterface) {
  const std::string dir = qmtest::MakeTempDir("inimixed");
  const std::string shared = dir + "/site.prj", user = dir + "/site.host.ann.pui";
  qmtest::WriteFile(shared, kIniProject);
  FakeProjectOwner owner(U(dir));
  std::unique_ptr<qmProjectFile> files[2] = {
      std::unique_ptr<qmProjectFile>(qmProjectFile::GetInstance(U(shared).wc_str(), false, false, &owner)),
      std::unique_ptr<qmProjectFile>(qmProjectFile::GetInstance(U(user).wc_str(), false, false, &owner))};
  ASSERT_TRUE(files[0]);
  EXPECT_FALSE(files[1]);
  files[1].reset(qmProjectFile::GetInstance(U(user).wc_str(), false, true, &owner));
  ASSERT_TRUE(files[1]);
  files[1]->SetProjectUserFile(U(user).wc_str());
  EXPECT_TRUE(files[1]->WriteString(L"Project ID", L"Signature", L"QM Proj: v.1"));
  EXPECT_EQ(files[1]->AddFolder(L"Sources - Tests"), 0);
  EXPECT_TRUE(files[1]->Flush());
  const char* expected[2] = {"A,AB,A - B,Sources,Sources - Tests", "Sources,Sources-Tests"};
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(files[i]->GetString(L"Project ID", L"Signature"), "QM Proj: v.1") << i;
    qmArray<wxString, const wxString&> names;
    files[i]->GetFolders(names, nullptr);
    EXPECT_EQ(Joined(names), expected[i]) << i;
  }
  EXPECT_TRUE(dynamic_cast<qmProjectINIFile*>(files[0].get()));
  EXPECT_TRUE(dynamic_cast<qmProjectXMLFile*>(files[1].get()));
}

// The process-wide list, each case in a child process of its own with its own configuration
// folder (the list is made once per process).
TEST(ProjectFileList, Table) {
  const std::string base = qmtest::MakeTempDir("prjlist");
  auto listFile = [&](const std::string& config) { return config + "/Quillmark/projects.lst"; };
  auto start = [](const std::string& config) {
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    qmConfig::Init("", "");
    return qmProjectFileList::GetInstance();
  };
  // No file: made empty on first use; the first path gets "1", the same path again "2".
  const std::string fresh = base + "/fresh";
  EXPECT_EQ(InChild([&] {
              qmProjectFileList* list = start(fresh);
              if (qmtest::ReadFile(listFile(fresh)) != "") return 1;
              list->AddToProjectList(L"/p/a.prj");
              list->AddToProjectList(L"/p/a.prj");
              if (!list->RemoveFromProjectList(L"/p/a.prj") || list->GetProjectList().size() != 2) return 2;
              return list->Flush() ? 0 : 3;
            }, false), 0);
  EXPECT_EQ(qmtest::ReadFile(listFile(fresh)), "[Projects]\n1=/p/a.prj\n2=/p/a.prj\n");
  // Keys "1" and "3": the next one is "4"; a key that is no number stays.
  const std::string gap = base + "/gap";
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + gap + "/Quillmark'").exitCode, 0);
  qmtest::WriteFile(listFile(gap), "[Projects]\n1=/p/one.prj\nx=/p/odd.prj\n3=/p/three.prj\n");
  EXPECT_EQ(InChild([&] {
              qmProjectFileList* list = start(gap);
              list->AddToProjectList(L"/p/four.prj");
              return list->Flush() ? 0 : 1;
            }, false), 0);
  EXPECT_EQ(qmtest::ReadFile(listFile(gap)), "[Projects]\n1=/p/one.prj\nx=/p/odd.prj\n3=/p/three.prj\n4=/p/four.prj\n");
  // A configuration folder the process cannot write: the list works in memory, no file appears.
  // Outside the private home, which other users cannot enter; the child gets a home of its own.
  char pattern[] = "/tmp/qm-prjlist-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  const std::string outside = pattern, locked = outside + "/config", home = outside + "/home";
  ASSERT_EQ(::mkdir(locked.c_str(), 0555), 0);
  ASSERT_EQ(::mkdir(home.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(home.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(outside.c_str(), 0755), 0);
  EXPECT_EQ(InChild([&] {
              for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
                setenv(name, home.c_str(), 1);
              qmProjectFileList* list = start(locked);
              list->AddToProjectList(L"/p/a.prj");
              list->AddToProjectList(L"/p/b.prj");
              const wxArrayString paths = list->GetProjectList();
              if (paths.size() != 2 || paths[0] != "/p/a.prj" || paths[1] != "/p/b.prj") return 1;
              list->Flush();
              return 0;
            }, true), 0);
  EXPECT_TRUE(qmtest::DirEntries(locked).empty());
  ::chmod(locked.c_str(), 0755);
  qmtest::Run({"rm", "-rf", outside});
}
