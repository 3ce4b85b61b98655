// The project model: per-user file names, open, create and close on real files, paths and
// single values. The machine's host and login name come from an injected host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include <wx/filename.h>

#include "QmTest.h"
#include "qmConfig.h"
#include "qmProject.h"
#include "qmProjectFileList.h"
#include "qmProjectINIFile.h"
#include "qmProjectXMLFile.h"

namespace {

// Pins the host name, so a per-user file name comes out the same on every machine. The part before
// the dot ends up in that name: studio.local and ann give site.studio.ann.pui for site.prj. The
// tests keep the host on the stack and hand the project a bare pointer to it.
class StudioHost : public qmProjectHost {
 public:
  explicit StudioHost(const wxString& login = "ann") : login_(login) {}
  wxString HostName() override { return "studio.local"; }
  wxString LoginName() override { return login_; }

 private:
  wxString login_;
};

// Gives an empty string when getcwd fails, for example when the path does not fit into the buffer.
std::string ModelCwd() {
  char buf[4096];
  return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

wxString M(const std::string& s) { return wxString::FromUTF8(s); }

// A fresh project object answering with the given host.
qmProject* FreshProject(qmProjectHost* host) {
  // The old instance goes first, so that GetInstance has to build a new one. A project left open
  // or refused by an earlier step would otherwise carry its state into the next one.
  qmProject::DeleteInstance();
  qmProject::SetHost(host);
  return qmProject::GetInstance();
}

// The signature has other text on both sides of "QM Proj: v.1", so each open of this file also
// relies on the rule that the signature may stand inside a longer text.
const char kModelIni[] =
    "[Project ID]\nSignature=old project QM Proj: v.1 (INI)\n\n[Group]\n0=Sources\n\n[Files - Sources]\n0=src/a.c\n";

}  // namespace

TEST(ProjectModel, PerUserFileNames) {
  // The per-user name drops a .prj ending and adds host, login and .pui. The second row has its
  // dot in a folder name, which must not be taken for the start of an extension. In the third, the
  // dot and the colon of the login a.n:n become underscores, since they would blur the parts of
  // the name. An empty or null path gives an empty name.
  const struct { const wchar_t* login; const wchar_t* path; const wchar_t* expected; } rows[] = {
      {L"ann", L"/u/ann/work/site.prj", L"/u/ann/work/site.studio.ann.pui"},
      {L"ann", L"/u/ann/my.projects/site", L"/u/ann/my.projects/site.studio.ann.pui"},
      {L"a.n:n", L"/w/site.prj", L"/w/site.studio.a_n_n.pui"},
      {L"ann", L"", L""},
      {L"ann", nullptr, L""},
  };
  for (const auto& row : rows) {
    // The login is set when the host is built, so each row needs its own host and a project that
    // asks it.
    StudioHost host(row.login);
    qmProject* project = FreshProject(&host);
    EXPECT_EQ(project->GenPrjUser(row.path), wxString(row.expected)) << (row.path ? row.path : L"(null)");
  }
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
}

TEST(ProjectModel, LifeCycle) {
  if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed";
  qmConfig::Init("", "");
  const std::string before = ModelCwd();
  const std::string dir = qmtest::MakeTempDir("model");
  StudioHost host;
  qmProject* project = FreshProject(&host);
  // A missing file leaves the object usable: the same project opens old.prj just below. A refused
  // signature, further down, does not.
  EXPECT_FALSE(project->OpenProject(M(dir + "/missing.prj").wc_str(), false));

  // An INI project opens and gets a new per-user file in the XML form.
  const std::string ini = dir + "/old.prj";
  qmtest::WriteFile(ini, kModelIni);
  ASSERT_TRUE(project->OpenProject(M(ini).wc_str(), false));
  // The shared file keeps the form it has on disk, while the per-user file, which does not exist
  // yet, is made as XML.
  EXPECT_TRUE(dynamic_cast<qmProjectINIFile*>(project->GetSharedFile()));
  EXPECT_TRUE(dynamic_cast<qmProjectXMLFile*>(project->GetUserFile()));
  EXPECT_EQ(project->GetUserProjectFile(), M(dir + "/old.studio.ann.pui"));
  project->CloseProject(false);
  // Checked after the close, when the per-user file has to be complete on disk and well-formed.
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", dir + "/old.studio.ann.pui"}).exitCode, 0);
  // With a start position of 0, rfind can match at the very beginning and nowhere else, so this is
  // a prefix test. It shows that the close did not turn the INI file into XML.
  EXPECT_EQ(qmtest::ReadFile(ini).rfind("[Project ID]\nSignature=old project", 0), 0u);

  // An empty signature is refused, and the refused open blocks the next one until deleted.
  const std::string unsigned_ = dir + "/unsigned.prj";
  qmtest::WriteFile(unsigned_, "[Project ID]\nSignature=\n");
  EXPECT_FALSE(project->OpenProject(M(unsigned_).wc_str(), false));
  EXPECT_FALSE(project->OpenProject(M(ini).wc_str(), false));
  project = FreshProject(&host);
  EXPECT_TRUE(project->OpenProject(M(ini).wc_str(), false));
  project->CloseProject(false);

  // Create: not over an existing file without overwrite.
  const std::string existing = dir + "/existing.prj";
  // The content is no project at all, so finding it unchanged proves that the refused create did
  // not touch the file.
  qmtest::WriteFile(existing, "keep me");
  project = FreshProject(&host);
  EXPECT_FALSE(project->CreateProject(M(existing).wc_str(), false));
  EXPECT_EQ(qmtest::ReadFile(existing), "keep me");

  const std::string configDir = qmConfig::Instance()->ConfigPath(false).ToStdString(wxConvUTF8);
  // Has to be in place before CreateProject, which copies it beside the new project under the
  // project's own base name, here site.dtd.
  qmtest::WriteFile(configDir + "/sample.dtd", "<!ELEMENT PRJ ANY>\n");
  const std::string created = dir + "/site.prj", user = dir + "/site.studio.ann.pui";
  project = FreshProject(&host);
  ASSERT_TRUE(project->CreateProject(M(created).wc_str(), false));
  EXPECT_TRUE(project->IsOpen());
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", created}).exitCode, 0);
  EXPECT_EQ(qmtest::Run({"xmllint", "--noout", user}).exitCode, 0);
  EXPECT_EQ(qmtest::ReadFile(dir + "/site.dtd"), "<!ELEMENT PRJ ANY>\n");
  // Entries of the list have the form key=path. The key is left out of the search, so the test
  // does not depend on how entries are numbered or named.
  EXPECT_NE(qmtest::ReadFile(configDir + "/projects.lst").find("=" + created + "\n"), std::string::npos);
  // The out-parameter for the remote flag may be null. A new project has its own folder as project
  // directory, without a slash at the end.
  EXPECT_EQ(project->GetProjectDirectory(nullptr), M(dir));
  // The working time grows over a close; the start record holds no address.
  project->SetWorkingTime();
  // The default of -1 makes a missing value visible: if neither read found one, the later check
  // would compare -1 with 29 and fail.
  const long long first = project->GetUserFile()->GetInt(L"Project Information", L"Working Time", -1);
  ::usleep(30000);
  // With true, the project counts as closed but both file objects stay readable, which the next
  // reads need. The later CloseProject(false) lets go of them.
  project->CloseProject(true);
  EXPECT_FALSE(project->IsOpen());
  ASSERT_TRUE(project->GetSharedFile() && project->GetUserFile());
  const long long second = project->GetUserFile()->GetInt(L"Project Information", L"Working Time", -1);
  // The 30 ms of sleep must show up as at least 30, so the stored time counts milliseconds: 5
  // before the sleep means 35 or more after it.
  EXPECT_GE(second, first + 30);
  const std::string start = qmtest::Run({"xmllint", "--xpath", "string(/PRJ/Project_Information/Project_Start)", user}).out;
  // A std::tm of 56 bytes is stored as two hex digits a byte plus two more digits, 2 * 56 + 2 =
  // 114. The ASSERT also protects substr below, which throws when its start lies past the end.
  ASSERT_GE(start.size(), 114u);
  // Byte 48 starts at digit 96, and 8 bytes take 16 digits. A pointer stored here would differ
  // from run to run and mean nothing to the next process.
  EXPECT_EQ(start.substr(96, 16), std::string(16, '0'));  // bytes 48 to 55: the zone name pointer
  project->CloseProject(false);
  EXPECT_FALSE(project->GetSharedFile());

  // A signature with other text around it is accepted.
  project = FreshProject(&host);
  ASSERT_TRUE(project->OpenProject(M(created).wc_str(), false));
  // Written straight into the shared file of the open project: IsProject looks at the present
  // value at each call, so the answer changes without a reopen.
  project->GetSharedFile()->WriteString(L"Project ID", L"Signature", L"x QM Proj: v.1 y");
  EXPECT_TRUE(project->IsProject());
  project->GetSharedFile()->WriteString(L"Project ID", L"Signature", L"");
  EXPECT_FALSE(project->IsProject());
  // The project goes before its host is withdrawn, and both before the host object leaves the
  // scope.
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  EXPECT_EQ(ModelCwd(), before);
  qmConfig::Cleanup();
}

TEST(ProjectModel, PathsAndValues) {
  qmConfig::Init("", "");
  const std::string before = ModelCwd();
  const std::string root = qmtest::MakeTempDir("modelpaths");
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + root + "/site/css' '" + root + "/lib'").exitCode, 0);
  const wxString site = M(root) + "/site";
  StudioHost host;
  qmProject* project = FreshProject(&host);
  ASSERT_TRUE(project->CreateProject((site + "/site.prj").wc_str(), true));
  // The call sits in a closure, so changes to the project happen in the loop below, in table
  // order, and not while the table is built. The expected text, in contrast, is fixed when the
  // table is built.
  struct Row {
    const char* what;
    std::function<wxString()> run;
    wxString expected;
  };
  // All rows share one project, so a row that changes the project directory has to put it back.
  // The "one character" row differs from the plain path helper: where wxGetPathRelativeTo gives
  // "a", the project keeps the full path.
  const Row rows[] = {
      {"below", [&] { return project->GetRelativeFilePath(site + "/css/main.css"); }, "css/main.css"},
      {"beside", [&] { return project->GetRelativeFilePath(M(root) + "/lib/x.js"); }, "../lib/x.js"},
      {"one character", [&] { return project->GetRelativeFilePath(site + "/a"); }, site + "/a"},
      {"absolute elsewhere", [&] { return project->GetRelativeFilePath("/usr/x.txt"); }, "/usr/x.txt"},
      {"full of relative", [&] { return project->GetFullPath(L"css/main.css"); }, site + "/css/main.css"},
      {"full of absolute", [&] { return project->GetFullPath(L"/tmp/x.txt"); }, "/tmp/x.txt"},
      // A remote file of a local project is no file of its folder.
      {"full of a remote file", [&] { return project->GetFullPath(L"acct|/pub/notes.txt"); }, "acct|/pub/notes.txt"},
      {"full of an ftps address", [&] { return project->GetFullPath(L"ftps://h/pub/n.txt"); }, "ftps://h/pub/n.txt"},
      {"relative of a remote file", [&] { return project->GetRelativeFilePath("acct|/pub/notes.txt"); },
       "acct|/pub/notes.txt"},
      {"empty directory", [&] {
         // An empty directory is no error: the project falls back to the folder of the project
         // file.
         project->SetProjectDirectory(L"");
         return project->GetProjectDirectory(nullptr);
       }, site},
      {"remote mid-path", [&] {
         // The ftp address counts wherever it stands in the text, so this directory is remote
         // although it starts with a plain word.
         project->SetProjectDirectory(L"site ftp://host/dir");
         bool remote = false;
         project->GetProjectDirectory(&remote);
         // Below a remote directory a relative name with a "|" is joined to it, as any relative one.
         const wxString full = project->GetFullPath(L"a.txt") + " " + project->GetFullPath(L"sub|a.txt");
         // Restored after both full paths were taken and before the row returns, because later
         // rows, such as "open files", expect paths below the site folder.
         project->SetProjectDirectory(site.wc_str());
         return wxString(remote ? "remote " : "local ") + full;
       }, "remote site ftp://host/dir/a.txt site ftp://host/dir/sub|a.txt"},
      {"tag file", [&] {
         project->SetFile(L"tags.txt", qmProject::GF_TAGFILE);
         project->SetFile(L"words.qmw", qmProject::GF_WORDFILE);
         // Reading through the bare number 2 pins the numeric value of GF_TAGFILE. The word file
         // is set in between, so the two must not share a slot.
         return project->GetFile(static_cast<qmProject::GF>(2)) + "|" + project->GetFile(qmProject::GF_WORDFILE);
       }, "tags.txt|words.qmw"},
      {"default output path", [&] {
         project->SetDefOutPath(L"out  ");
         const wxString set = project->GetDefOutPath();
         // Blanks at the end are cut, so "out  " is kept as "out". A text of blanks alone removes
         // the key and reports true. The default "(none)" below tells a removed key from one with
         // an empty value.
         const bool deleted = project->SetDefOutPath(L"  ");
         return set + (deleted ? "|deleted|" : "|kept|") +
                project->GetSharedFile()->GetString(L"Project Information", L"Def Out Path", L"(none)");
       }, "out|deleted|(none)"},
      {"hour 24", [&] {
         // tm_hour runs from 0 to 23, so 24 is the first value out of range and the record is
         // passed over in favour of the file's time. The file was made moments ago, hence a year
         // of 2020 or later; the record itself, with tm_year 0, would say 1900.
         std::tm bad {};
         bad.tm_hour = 24;
         bad.tm_mday = 1;
         project->GetSharedFile()->SetStruct(L"Project Information", L"Project Start", &bad, sizeof bad);
         return wxString(project->GetStartTime().GetYear() >= 2020 ? "file time" : "stored");
       }, "file time"},
      {"month 12", [&] {
         std::tm bad {};
         // tm_mon counts from 0 to 11, which makes 12 the first bad month.
         bad.tm_mon = 12;
         bad.tm_mday = 1;
         project->GetSharedFile()->SetStruct(L"Project Information", L"Project Start", &bad, sizeof bad);
         return wxString(project->GetStartTime().GetYear() >= 2020 ? "file time" : "stored");
       }, "file time"},
      {"plausible start", [&] {
         std::tm good {};
         // tm_year counts from 1900, so 99 is read back as 1999. That year also lies well before
         // any file time the test could see.
         good.tm_year = 99;
         good.tm_mday = 2;
         good.tm_hour = 12;
         project->GetSharedFile()->SetStruct(L"Project Information", L"Project Start", &good, sizeof good);
         return wxString::Format("%d", project->GetStartTime().GetYear());
       }, "1999"},
      {"open files", [&] {
         // An open file is stored in the user file under its full path, with the relative path as
         // value. The last part of the result reads that entry directly; the count, name and
         // layout come back through GetOpenFiles.
         wxArrayString files;
         files.Add("css/main.css");
         project->SetOpenFiles(files, "layout");
         wxArrayString back;
         wxString layout;
         const int n = project->GetOpenFiles(back, layout);
         return wxString::Format("%d ", n) + back[0] + " " + layout + " " +
                project->GetUserFile()->GetString(L"Open Files", (site + "/css/main.css").wc_str());
       }, "1 css/main.css layout css/main.css"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(row.run(), row.expected) << row.what;
    // Checked after each row, so that a change of the working directory is blamed on the row that
    // made it.
    EXPECT_EQ(ModelCwd(), before) << row.what;
  }
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  qmConfig::Cleanup();
}

// A project directory other than the project file's folder: the files listed in the shared
// file are found by the project's full-path rule.
TEST(ProjectModel, ProjectDirectoryElsewhere) {
  qmConfig::Init("", "");
  const std::string root = qmtest::MakeTempDir("modelelsewhere");
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + root + "/prj' '" + root + "/code'").exitCode, 0);
  const std::string path = root + "/prj/p.prj";
  // The project file lies in prj while its project directory is code. None of the listed .c files
  // exists, so the calls below work on names alone.
  qmtest::WriteFile(path, "<?xml version=\"1.0\"?>\n<PRJ><Project_ID><Signature>QM Proj: v.1</Signature></Project_ID>"
                          "<Project_Information><Project_Directory>" + root + "/code</Project_Directory></Project_Information>"
                          "<Folder Name=\"Sources\"><File>a.c</File><File>b.c</File><File>c.c</File></Folder>"
                          "<Folder Name=\"Other\"/></PRJ>\n");
  StudioHost host;
  qmProject* project = FreshProject(&host);
  ASSERT_TRUE(project->OpenProject(M(path).wc_str(), false));
  qmProjectFile* shared = project->GetSharedFile();
  // The names given here are relative. They match the listed files when both are resolved against
  // the project directory: a.c stands for code/a.c, not prj/a.c.
  EXPECT_TRUE(shared->RemoveFile(L"Sources", L"a.c"));
  EXPECT_TRUE(shared->RenameFile(L"Sources", L"b.c", L"b2.c"));
  EXPECT_TRUE(shared->MoveFile(L"c.c", L"Sources", L"Other"));
  wxArrayString sources, other;
  shared->GetSectionValues(L"Sources-", sources);
  shared->GetSectionValues(L"Other-", other);
  EXPECT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0], "b2.c");
  EXPECT_EQ(other.size(), 1u);
  // The key is the full path below code, and the value is still the relative name after the move.
  EXPECT_EQ(shared->GetString(L"Other-", M(root + "/code/c.c").wc_str()), "c.c");
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  qmConfig::Cleanup();
}

// At every close with an empty "CtagExePath" the ctags program is looked for (run with
// "--version" straight from its path, no shell) and stored in single quotes when it answers.
TEST(ProjectModel, CloseLooksForCtagsWhileTheSettingIsEmpty) {
  qmConfig::Init("", "");
  qmConfig* config = qmConfig::Instance();
  // The rows count on the ctags found through PATH; one in the share folder could answer in its
  // place.
  if (wxFileName::FileExists(config->SharePath(true) + "ctags")) GTEST_SKIP() << "a ctags ships in the share folder";
  const std::string root = qmtest::MakeTempDir("modelctags");
  const std::string prj = root + "/tags.prj";
  qmtest::WriteFile(prj, kModelIni);
  const char* const oldPath = std::getenv("PATH");
  // A copy, because the pointer from getenv may no longer hold the old text once setenv has run.
  const std::string savedPath = oldPath ? oldPath : "";
  StudioHost host;
  // Rows that leave out the last member get a null typed, which means that the setting is not
  // touched while the project is open.
  struct Row {
    const char* what;
    const char* folder;  // put on PATH
    const char* script;  // its ctags, none when null
    const char* before;  // the setting before the closes
    bool stored;         // the setting becomes the folder's ctags in quotes
    int runs;            // runs of the folder's ctags over two closes
    const char* typed;   // a setting made while the project is open the first time
  };
  const char* const answers = "#!/bin/sh\necho \"$*\" >> \"${0%/*}/runs\"\n[ \"$1\" = --version ] && exit 0\nexit 3\n";
  const char* const fails = "#!/bin/sh\necho \"$*\" >> \"${0%/*}/runs\"\nexit 1\n";
  const Row rows[] = {
      {"answers", "bin one", answers, "", true, 1},
      {"quote and blank in the folder", "it's a bin; x", answers, "", true, 1},
      {"fails: looked for again at the next close", "bad", fails, "", false, 2},
      {"none on the path", "empty", nullptr, "", false, 0},
      {"a setting is kept", "kept", answers, "/opt/ctags", false, 0},
      // The open has looked for the program already: its answer is not stored over the setting.
      {"a setting made while open is kept", "typed", answers, "", false, 1, "/opt/typed"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string folder = root + "/" + row.folder;
    // The helper programs mkdir and chmod are named without a path, so they have to run before
    // PATH is narrowed to the row's folder.
    ASSERT_EQ(qmtest::Run({"mkdir", "-p", folder}).exitCode, 0);
    if (row.script) {
      qmtest::WriteFile(folder + "/ctags", row.script);
      ASSERT_EQ(qmtest::Run({"chmod", "+x", folder + "/ctags"}).exitCode, 0);
    }
    ::setenv("PATH", folder.c_str(), 1);
    // The config outlives the rows, so each one starts by setting its own value.
    config->ctagExePath = row.before;
    // Two rounds tell the cases apart: an answer is stored at the first close and ends the search,
    // which makes one run, while a failing program is tried again and makes two.
    for (int close = 0; close < 2; ++close) {
      qmProject* project = FreshProject(&host);
      ASSERT_TRUE(project->OpenProject(M(prj).wc_str(), false));
      // Set between open and close. The open has already run the program once, which is why this
      // row still counts one run.
      if (close == 0 && row.typed) config->ctagExePath = row.typed;
      project->CloseProject(false);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    // A found program wins, then a setting typed while open, then the one from before.
    const wxString expected = row.stored ? "'" + M(folder) + "/ctags'" : M(row.typed ? row.typed : row.before);
    EXPECT_EQ(config->ctagExePath, expected);
    std::string wanted;
    // One log line for each expected run. With no runs, the log was not written and the expected
    // text stays empty.
    for (int i = 0; i < row.runs; ++i) wanted += "--version\n";
    EXPECT_EQ(qmtest::ReadFile(folder + "/runs"), wanted);
  }
  qmProject::DeleteInstance();
  qmProject::SetHost(nullptr);
  qmConfig::Cleanup();
}
