// The XML project file through the project file interface: the worked example checked with
// xmllint, round trips, refusals, hostile files, failed writes, records and folders.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "ProjectOwnerFake.h"
#include "QmTest.h"
#include "ToolData.h"
#include "qmConfig.h"
#include "qmProjectFile.h"
#include "qmProjectXMLFile.h"
#include "wxIni.h"

namespace {


// Reads the file through xmllint, so that a mistake shared by the project's own writer and reader
// cannot hide.
std::string XPath(const std::string& file, const std::string& expression) {
  std::string out = qmtest::Run({"xmllint", "--xpath", expression, file}).out;
  if (!out.empty() && out.back() == '\n') out.pop_back();  // newer xmllint ends the result with a line feed
  return out;
}

bool XmlLintAccepts(const std::string& file) { return qmtest::Run({"xmllint", "--noout", file}).exitCode == 0; }

wxString W(const std::string& s) { return wxString::FromUTF8(s); }

// SetProjectFile names the file that Flush will write. A file that cannot be opened or created
// comes back as null, so callers test the result first. The owner is held by pointer in the
// callers' scope and is declared before the file there, which makes it the last of the two to go.
std::unique_ptr<qmProjectFile> OpenProjectFile(const std::string& path, bool create, qmProjectOwner* owner) {
  std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(W(path).wc_str(), false, create, owner));
  if (file) file->SetProjectFile(W(path).wc_str());
  return file;
}

}  // namespace

TEST(ProjectXMLFile, WorkedExample) {
  if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed";
  qmConfig::Init("", "");
  const std::string configDir = qmConfig::Instance()->ConfigPath(false).ToStdString(wxConvUTF8);
  // The folder may not exist yet, and the DTD must be there before the project file is created,
  // since creating it makes the copy site.dtd.
  ASSERT_EQ(qmtest::Shell("mkdir -p '" + configDir + "'").exitCode, 0);
  qmtest::WriteFile(configDir + "/sample.dtd", "<!ELEMENT PRJ ANY>\n");
  const std::string dir = qmtest::MakeTempDir("xmlprj");
  const std::string path = dir + "/site.prj";
  FakeProjectOwner owner(W(dir));
  auto file = OpenProjectFile(path, true, &owner);
  ASSERT_TRUE(file);
  EXPECT_EQ(qmtest::ReadFile(dir + "/site.dtd"), "<!ELEMENT PRJ ANY>\n");
  // Creating already puts a readable file on disk, before any Flush: a PRJ root without children.
  EXPECT_EQ(XPath(path, "count(/PRJ/*)"), "0");
  EXPECT_TRUE(file->WriteString(L"Project ID", L"Signature", L"QM Proj: v.1"));
  // Keys are not stored as they are spelled. "Use Relative Directory" becomes the element
  // Use_Relative_Dir, and "Include Sub Directories" becomes Include_Sub_Dir, as the XPath table
  // below checks.
  EXPECT_TRUE(file->WriteBool(L"Project Information", L"Use Relative Directory", true));
  EXPECT_TRUE(file->WriteBool(L"Project Information", L"Relative to Project File", true));
  EXPECT_TRUE(file->WriteString(L"Project Information", L"Project Directory", W(dir).wc_str()));
  EXPECT_TRUE(file->WriteInt(L"Project Information", L"Include Sub Directories", 1));
  EXPECT_EQ(file->AddFolder(L"Sources"), 0);
  // A file entry has its full path as key and the relative path as value, and the value is what
  // the File element holds.
  EXPECT_TRUE(file->WriteString(L"Sources-", owner.GetFullPath(L"src/main.c").wc_str(), L"src/main.c"));
  // "Sources - Tests" here and "Sources-Tests-" in the next call name the same nested folder, with
  // Sources as the outer level.
  EXPECT_EQ(file->AddFolder(L"Sources - Tests"), 0);
  EXPECT_TRUE(file->WriteString(L"Sources-Tests-", owner.GetFullPath(L"test/t1.c").wc_str(), L"test/t1.c"));
  EXPECT_TRUE(file->WriteString(L"Files", owner.GetFullPath(L"README").wc_str(), L"README"));
  EXPECT_TRUE(file->WriteString(L"Group Filter", L"Sources", L"*.c;*.h"));
  ToolData tool;
  tool.SetToolName("Make");
  tool.SetCmdLine("make -C %rp");
  tool.SetWrkDirectory("%rp");
  std::vector<ToolData*> tools = {&tool};
  file->SetTools(tools);
  ASSERT_TRUE(file->Flush());
  ASSERT_TRUE(XmlLintAccepts(path));
  // The row with name() shows that the File of Sources stands ahead of its sub-folder. The tool is
  // written with nine child elements although three values were set; CaptureOP is 1 without having
  // been set.
  const struct { const char* xpath; const char* expected; } rows[] = {
      {"string(/PRJ/Project_ID/Signature)", "QM Proj: v.1"},
      {"string(/PRJ/Project_Information/Use_Relative_Dir)", "1"},
      {"string(/PRJ/Project_Information/Relative_to_Project_File)", "1"},
      {"string(/PRJ/Project_Information/Include_Sub_Dir)", "1"},
      {"string(/PRJ/Files/File)", "README"},
      {"string(/PRJ/Folder[@Name='Sources']/File)", "src/main.c"},
      {"name(/PRJ/Folder[@Name='Sources']/*[1])", "File"},
      {"string(/PRJ/Folder[@Name='Sources']/Folder[@Name='Tests']/File)", "test/t1.c"},
      {"string(/PRJ/Group_Filter/OF/@Name)", "Sources"},
      {"string(/PRJ/Group_Filter/OF)", "*.c;*.h"},
      {"count(/PRJ/Tools/Tool[@id='0']/*)", "9"},
      {"string(/PRJ/Tools/Tool[@id='0']/Cmd)", "make -C %rp"},
      {"string(/PRJ/Tools/Tool[@id='0']/CaptureOP)", "1"},
  };
  for (const auto& row : rows) EXPECT_EQ(XPath(path, row.xpath), row.expected) << row.xpath;
  EXPECT_EQ(XPath(path, "string(/PRJ/Project_Information/Project_Directory)"), dir);
  const std::string bytes = qmtest::ReadFile(path);
  // A prefix test on the raw bytes: it holds the declared encoding, the DTD named without a
  // folder, and the indent of two spaces, none of which an XPath query would show.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<!DOCTYPE PRJ SYSTEM \"site.dtd\">\n<PRJ>\n  <Project_ID>\n    <Signature>", 0), 0u) << bytes;
  ASSERT_TRUE(file->Flush());
  EXPECT_EQ(qmtest::ReadFile(path), bytes);
  // Reopened, the same tree gives the same bytes.
  auto again = OpenProjectFile(path, false, &owner);
  ASSERT_TRUE(again);
  // GetTools fills the list with objects that the caller has to delete, as is done below. SetTools
  // above took pointers to a local object instead.
  std::vector<ToolData*> read;
  EXPECT_TRUE(again->GetTools(read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0]->GetCmdLine(), "make -C %rp");
  EXPECT_TRUE(read[0]->GetCaptureOP());
  delete read[0];
  ASSERT_TRUE(again->Flush());
  EXPECT_EQ(qmtest::ReadFile(path), bytes);
  // A second project beside the user's own DTD leaves that DTD alone.
  qmtest::WriteFile(dir + "/mine.dtd", "mine");
  // Creates mine.prj, whose DTD would have the name mine.dtd that is already taken.
  EXPECT_TRUE(OpenProjectFile(dir + "/mine.prj", true, &owner));
  EXPECT_EQ(qmtest::ReadFile(dir + "/mine.dtd"), "mine");
  qmConfig::Cleanup();
}

TEST(ProjectXMLFile, RoundTrips) {
  if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed";
  const std::string dir = qmtest::MakeTempDir("xmlround");
  const std::string path = dir + "/r.prj";
  FakeProjectOwner owner(W(dir));
  // The file is declared as ASCII, so everything outside it, up to the character beyond 16 bits,
  // has to travel as character references. The last two texts check that outer blanks survive and
  // that an empty value is not lost.
  const wxString texts[] = {L"&", L"<a>", L"\"q\" 'a'", L"\u201cq\u201d \u2018a\u2019", L"\u00fc", L"\u65e5\u672c",
                            wxString::FromUTF8("\xf0\x9f\x98\x80"), L"  outer  ", L""};
  {
    // The block ends the life of this file object before the path is opened again, so the values
    // read later come from disk.
    auto file = OpenProjectFile(path, true, &owner);
    ASSERT_TRUE(file);
    int i = 0;
    for (const wxString& text : texts) {
      // The number keeps the names apart and non-empty: the first text gives V0, f0& and o0&, the
      // last, empty one gives f8.
      const wxString n = wxString::Format("%d", i++);
      EXPECT_TRUE(file->WriteString(L"Project Information", ("V" + n).wc_str(), text.wc_str()));
      // The same text now goes through each place that needs its own escaping: element text above,
      // file names here and below, and the Name attribute of a group filter.
      EXPECT_TRUE(file->WriteString(L"Sources-", owner.GetFullPath(("f" + n + text).wc_str()).wc_str(), ("f" + n + text).wc_str()));
      EXPECT_TRUE(file->WriteString(L"Open Files", owner.GetFullPath(("o" + n + text).wc_str()).wc_str(), ("o" + n + text).wc_str()));
      EXPECT_TRUE(file->WriteString(L"Group Filter", ("G" + text).wc_str(), text.wc_str()));
    }
    // No AddFolder has been called, so writing the flag has to create the sub-folder Tests itself.
    // The flag is stored as an Expand element inside that folder.
    EXPECT_TRUE(file->WriteBool(L"Folders", L"Sources-Tests", true));
    ASSERT_TRUE(file->Flush());
  }
  ASSERT_TRUE(XmlLintAccepts(path));
  EXPECT_EQ(XPath(path, "string(/PRJ/Folder[@Name='Sources']/Folder[@Name='Tests']/Expand)"), "1");
  auto file = OpenProjectFile(path, false, &owner);
  ASSERT_TRUE(file);
  wxArrayString folderValues;
  // One value for each of the nine texts; the sub-folder Tests is not counted among them.
  EXPECT_EQ(file->GetSectionValues(L"Sources-", folderValues), 9);
  int i = 0;
  for (const wxString& text : texts) {
    const wxString n = wxString::Format("%d", i++);
    EXPECT_EQ(file->GetString(L"Project Information", ("V" + n).wc_str(), L"missing"), text) << n;
    // The true asks for a case-sensitive search.
    EXPECT_NE(folderValues.Index("f" + n + text, true), wxNOT_FOUND) << n;
    EXPECT_EQ(file->GetString(L"Open Files", owner.GetFullPath(("o" + n + text).wc_str()).wc_str(), L"missing"), "o" + n + text) << n;
    EXPECT_EQ(file->GetString(L"Group Filter", ("G" + text).wc_str(), L"missing"), text) << n;
  }
  EXPECT_TRUE(file->GetBool(L"Folders", L"Sources-Tests", false));
  EXPECT_TRUE(file->GetBool(L"Folders", L"Sources - Tests", false));
  // The flag belongs to Tests alone, and the parent folder must not take it over.
  EXPECT_FALSE(file->GetBool(L"Folders", L"Sources", false));
}

// A flush writes the file only when the tree differs from what the file gave when read (or
// was last given): reading, or writing a value it already holds, leaves the user's own layout
// byte for byte; a change, or another target, is written.
TEST(ProjectXMLFile, FlushRewritesOnlyAChangedTree) {
  const std::string dir = qmtest::MakeTempDir("xmlunchanged");
  FakeProjectOwner owner(W(dir));
  // Project_ID stands on one line here, while a written file breaks it over several. A needless
  // rewrite would therefore show in the bytes even though no value differs.
  const std::string handWritten =
      "<?xml version=\"1.0\" encoding=\"ASCII\"?>\n<PRJ>\n  <Project_ID><Signature>QM Proj: v.1</Signature></Project_ID>\n"
      "  <Group_Filter><OF Name=\"tree/\">*.c;*.h</OF></Group_Filter>\n</PRJ>\n";
  struct Case {
    const char* what;
    std::function<void(qmProjectFile&)> change;
    bool rewritten;
  };
  const Case cases[] = {
      {"read only",
       [](qmProjectFile& f) {
         EXPECT_EQ(f.GetString(L"Project ID", L"Signature"), "QM Proj: v.1");
         EXPECT_EQ(f.GetString(L"Group Filter", L"tree/"), "*.c;*.h");
       },
       false},
      {"the same value written again", [](qmProjectFile& f) { EXPECT_TRUE(f.WriteString(L"Group Filter", L"tree/", L"*.c;*.h")); },
       false},
      {"a value changed", [](qmProjectFile& f) { EXPECT_TRUE(f.WriteString(L"Group Filter", L"tree/", L"*.cpp")); }, true},
      {"a value added", [](qmProjectFile& f) { EXPECT_TRUE(f.WriteInt(L"Project Information", L"Working Time", 5)); }, true},
      {"a value deleted", [](qmProjectFile& f) { EXPECT_TRUE(f.DelKey(L"Group Filter", L"tree/")); }, true},
      {"changed and changed back",
       [](qmProjectFile& f) {
         // Two real changes that cancel out. The case passes because Flush compares the tree as it
         // is now, where a flag set by each write would cause a rewrite.
         EXPECT_TRUE(f.WriteString(L"Group Filter", L"tree/", L"*.cpp"));
         EXPECT_TRUE(f.WriteString(L"Group Filter", L"tree/", L"*.c;*.h"));
       },
       false},
  };
  for (const Case& c : cases) {
    const std::string path = dir + "/p.prj";
    // Each case starts from the hand-written bytes, since the case before has left other content
    // at this path.
    qmtest::WriteFile(path, handWritten);
    auto file = OpenProjectFile(path, false, &owner);
    ASSERT_TRUE(file) << c.what;
    c.change(*file);
    ASSERT_TRUE(file->Flush()) << c.what;
    const std::string after = qmtest::ReadFile(path);
    EXPECT_EQ(after != handWritten, c.rewritten) << c.what << ":\n" << after;
    // Once written, a second flush without a change writes nothing more.
    qmtest::WriteFile(path, "stand-in");
    // The content was swapped behind the object's back. Flush compares with what it last read or
    // wrote, not with the disk, so it has nothing to write and the swapped text stays.
    ASSERT_TRUE(file->Flush()) << c.what;
    EXPECT_EQ(qmtest::ReadFile(path), "stand-in") << c.what;
    // The same tree flushed to another file is written there.
    const std::string other = dir + "/q.prj";
    // A new target makes the tree count as unwritten, even when no value has changed since the
    // last flush.
    file->SetProjectFile(W(other).wc_str());
    ASSERT_TRUE(file->Flush()) << c.what;
    auto copy = OpenProjectFile(other, false, &owner);
    ASSERT_TRUE(copy) << c.what;
    EXPECT_EQ(copy->GetString(L"Project ID", L"Signature"), "QM Proj: v.1") << c.what;
    ::unlink(other.c_str());
  }
}

TEST(ProjectXMLFile, RefusesWhatXmlCannotCarry) {
  if (!qmtest::HaveProgram("xmllint")) GTEST_SKIP() << "xmllint not installed";
  const std::string dir = qmtest::MakeTempDir("xmlrefuse");
  const std::string path = dir + "/x.prj";
  FakeProjectOwner owner(W(dir));
  auto file = OpenProjectFile(path, true, &owner);
  ASSERT_TRUE(file);
  // Gives the file a good value and a state on disk against which the refused writes are measured.
  ASSERT_TRUE(file->WriteString(L"Project Information", L"Filter", L"*.c"));
  ASSERT_TRUE(file->Flush());
  const std::string before = qmtest::ReadFile(path);
  // A key with a blank that is not one of the known names cannot become an element name. Control
  // characters and a lone surrogate such as 0xD800 are not allowed in XML 1.0, not even as
  // references. The literals are split after the escape because a hex escape takes in all hex
  // digits that follow: \x01b would be a single character.
  const struct { const wchar_t* section; const wchar_t* key; wxString value; } rows[] = {
      {L"Project Information", L"a b", L"x"},
      {L"Project Information", L"Filter", L"a\x01" L"b"},
      {L"Project Information", L"Filter", wxString(L"a") + wxUniChar(0xD800)},
      {L"Script my tool", L"k", L"v"},
      {L"Files", L"/x", L"bad\x02"},
      {L"Group Filter", L"Sour\x03" L"ces", L"*.c"},
  };
  for (const auto& row : rows) EXPECT_FALSE(file->WriteString(row.section, row.key, row.value.wc_str())) << row.key;
  // A refused folder name gives -1, as distinct from 0 for a new folder and 1 for an existing one.
  EXPECT_EQ(file->AddFolder(L"Bad\x01"), -1);
  // A refused write must leave the former value in place instead of clearing it or storing a part
  // of the new one.
  EXPECT_EQ(file->GetString(L"Project Information", L"Filter"), "*.c");
  // The flush itself succeeds, because the tree still holds nothing that XML cannot carry.
  ASSERT_TRUE(file->Flush());
  EXPECT_EQ(qmtest::ReadFile(path), before);
  EXPECT_TRUE(XmlLintAccepts(path));
}

TEST(ProjectXMLFile, HostileFiles) {
  const std::string dir = qmtest::MakeTempDir("xmlhostile");
  const std::string secret = dir + "/secret.txt";
  qmtest::WriteFile(secret, "TOPSECRET");
  // Builds a chain of nested entities: a0 is "dead", and each later one holds ten references to
  // the one before. Fully expanded, a11 would be 10^11 copies of four bytes, from a file of a few
  // hundred bytes or so.
  std::string bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE PRJ [\n<!ENTITY a0 \"dead\">\n";
  for (int i = 1; i < 12; ++i)
    bomb += "<!ENTITY a" + std::to_string(i) + " \"" + std::string(10, '&') + "\">\n";
  // Replaces the placeholders of ten ampersands from the first loop with the real references. For
  // i = 1 the value becomes &a0; ten times over.
  for (int i = 1; i < 12; ++i) {
    std::string refs;
    for (int j = 0; j < 10; ++j) refs += "&a" + std::to_string(i - 1) + ";";
    const std::string from = "<!ENTITY a" + std::to_string(i) + " \"" + std::string(10, '&') + "\">";
    bomb.replace(bomb.find(from), from.size(), "<!ENTITY a" + std::to_string(i) + " \"" + refs + "\">");
  }
  bomb += "]>\n<PRJ><Project_Information><Filter>&a11;</Filter></Project_Information></PRJ>\n";
  // The entity names a local file. If it were loaded, the text of that file would turn up as the
  // Filter value.
  const std::string external = "<?xml version=\"1.0\"?>\n<!DOCTYPE PRJ [<!ENTITY x SYSTEM \"file://" + secret +
                               "\">]>\n<PRJ><Project_Information><Filter>&x;</Filter></Project_Information></PRJ>\n";
  // A DTD that cannot be found is no reason to refuse: the file is well-formed without it.
  const std::string missingDtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE PRJ SYSTEM \"missing.dtd\">\n"
                                 "<PRJ><Project_Information><Filter>*.c</Filter></Project_Information></PRJ>\n";
  // The text has 133 bytes, so 133 / 2 + 10 = 76 are kept. The cut falls inside the start tag of
  // Project_Information, past the prolog, so the parser has already begun with the elements when
  // the text ends.
  const std::string truncated = missingDtd.substr(0, missingDtd.size() / 2 + 10);
  const struct { const char* name; const std::string* text; bool opens; } rows[] = {
      {"bomb.prj", &bomb, false}, {"external.prj", &external, false}, {"dtd.prj", &missingDtd, true}, {"cut.prj", &truncated, false}};
  for (const auto& row : rows) {
    const std::string path = dir + "/" + row.name;
    qmtest::WriteFile(path, *row.text);
    // Used directly instead of through the factory, so that the object can still be asked for
    // values after a refused open.
    qmProjectXMLFile file;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(file.Open(W(path).wc_str(), false, false), row.opens) << row.name;
    // Bounds the open in time: a reader that expanded the nested entities in full would run far
    // past one second.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << row.name;
    // Asked after a refused open too, since a failed parse must not leave the text of the other
    // file in the tree.
    EXPECT_EQ(file.GetString(L"Project Information", L"Filter").Find("TOPSECRET"), wxNOT_FOUND);
    if (row.opens) EXPECT_EQ(file.GetString(L"Project Information", L"Filter"), "*.c");
  }
}

// Flush into a folder the process may not write, and past the file-size limit: false, and the
// old file byte for byte. Under root the writing process runs as nobody.
TEST(ProjectXMLFile, FailedFlushKeepsTheOldFile) {
  // Outside the private home, which other users cannot enter.
  char pattern[] = "/tmp/qm-xmlfail-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  // Copied after mkdtemp, which replaces the X characters inside the array.
  const std::string dir = pattern;
  const std::string locked = dir + "/locked";
  ASSERT_EQ(::mkdir(locked.c_str(), 0755), 0);
  FakeProjectOwner owner(W(locked));
  const std::string path = locked + "/p.prj";
  {
    auto file = OpenProjectFile(path, true, &owner);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->WriteString(L"Project Information", L"Filter", L"*.c"));
    ASSERT_TRUE(file->Flush());
  }
  ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
  ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  // mkdtemp creates the folder for its owner alone, so the way has to be opened for nobody. The
  // project file is made readable for the same reason, and the inner folder loses its write
  // permission so that no file can be created or renamed there.
  ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
  const std::string before = qmtest::ReadFile(path);
  const std::vector<std::string> entries = qmtest::DirEntries(locked);
  // Mode 0 tests the locked folder, mode 1 the size limit. The order matters: mode 1 makes the
  // folder writable on disk, which would take the obstacle away from mode 0.
  for (int mode : {0, 1}) {
    // The user change and the size limit hold for the rest of a process, so they are made in a
    // child. It leaves through _exit, which skips the exit handlers inherited from the test
    // program. Its codes are 0 for a flush that failed as wanted, 1 for one that succeeded, 3 when
    // the user could not be changed and 4 when the file did not open.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Root is not held back by folder permissions, so it has to become another user first. The
      // group goes before the user, because after setuid the process may no longer change its
      // group.
      if (mode == 0 && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
      // Here the folder is writable, so that the limit of 64 bytes is the one thing that can stop
      // the flush. Writing past it raises SIGXFSZ, which ends a process by default; ignored, it
      // turns into an ordinary write error that Flush can report.
      if (mode == 1) {
        ::chmod(locked.c_str(), 0755);
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
      }
      qmProjectXMLFile file(&owner);
      if (!file.Open(W(path).wc_str(), false, false)) _exit(4);
      file.SetProjectFile(W(path).wc_str());
      // The value has to differ from the stored one, as an unchanged tree would not be written and
      // Flush would report success.
      file.WriteString(L"Project Information", L"Filter", L"a much longer filter than before;*.cpp;*.h;*.hpp;*.cxx");
      _exit(file.Flush() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a child that ended by itself from one killed by a signal, whose exit status would have
    // no meaning.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "mode " << mode;
    EXPECT_EQ(qmtest::ReadFile(path), before) << "mode " << mode;
    EXPECT_EQ(qmtest::Run({"cmp", path, path}).exitCode, 0);
  }
  ::chmod(locked.c_str(), 0755);
  EXPECT_EQ(qmtest::DirEntries(locked), entries);  // no temporary file left behind
  // This folder lies outside the home that the tests use, so it is removed by hand.
  qmtest::Run({"rm", "-rf", dir});
}

TEST(ProjectXMLFile, RecordsAndTypedReads) {
  const std::string dir = qmtest::MakeTempDir("xmlrec");
  FakeProjectOwner owner(W(dir));
  auto file = OpenProjectFile(dir + "/r.prj", true, &owner);
  ASSERT_TRUE(file);
  unsigned char zeros[56] = {};
  EXPECT_TRUE(file->SetStruct(L"Project Information", L"Project Start", zeros, 56));
  // 56 zero bytes give 112 digits, and the two digits that follow them are zero as well, 114 in
  // all.
  EXPECT_EQ(file->GetString(L"Project Information", L"Project Start"), wxString('0', 114));
  unsigned char back[56];
  // Filled with another value first, so that the zeros counted below must come from GetStruct.
  std::fill(std::begin(back), std::end(back), 0xAB);
  EXPECT_TRUE(file->GetStruct(L"Project Information", L"Project Start", back, 56));
  EXPECT_EQ(std::count(std::begin(back), std::end(back), 0), 56);
  EXPECT_FALSE(file->GetStruct(L"Project Information", L"Project Start", back, 55));  // wrong length
  // Digits 0 and 1 are byte 0, and digit 2 is the high half of byte 1, which turns from 0x00 into
  // 0x10. The closing digits still fit a record of zeros, so the read is refused.
  file->WriteString(L"Project Information", L"Project Start", (wxString('0', 2) + "1" + wxString('0', 111)).wc_str());
  EXPECT_FALSE(file->GetStruct(L"Project Information", L"Project Start", back, 56));  // changed digit
  EXPECT_EQ(back[1], 0x10);  // decoded all the same
  EXPECT_FALSE(file->GetStruct(L"Project Information", L"Missing", back, 56));
  // Numbers are read from the front: blanks before them are skipped and text after them is
  // ignored, so " 42abc" is 42. Text without a number counts as 0, and a bool is true for any
  // other number, including -7.
  const struct { const wchar_t* stored; bool asBool; long long asInt; } rows[] = {
      {L"2", true, 2}, {L"x", false, 0}, {L" 42abc", true, 42}, {L"0", false, 0}, {L"-7", true, -7}};
  for (const auto& row : rows) {
    file->WriteString(L"Project Information", L"Value", row.stored);
    // The default is the opposite of the wanted answer, and 99 below fits no row, so a read that
    // fell back to its default would fail.
    EXPECT_EQ(file->GetBool(L"Project Information", L"Value", !row.asBool), row.asBool) << row.stored;
    EXPECT_EQ(file->GetInt(L"Project Information", L"Value", 99), row.asInt) << row.stored;
  }
  // For GetBool and GetInt an empty value counts as missing and gives the default. GetString tells
  // the two apart: at the end of this test it returns the empty text, not its default.
  file->WriteString(L"Project Information", L"Value", L"");
  EXPECT_TRUE(file->GetBool(L"Project Information", L"Value", true));
  EXPECT_EQ(file->GetInt(L"Project Information", L"Value", 5), 5);
  EXPECT_EQ(file->GetInt(L"Project Information", L"Never", 7), 7);
  EXPECT_TRUE(file->WriteInt(L"Project Information", L"Working Time", 42));
  EXPECT_EQ(file->GetInt(L"Project Information", L"Working Time", 0), 42);
  EXPECT_EQ(file->RenumberKeys(L"Files", 0, L"%d"), -1);
  EXPECT_EQ(file->GetSection(L"Files"), nullptr);
  EXPECT_EQ(file->GetFolderSecSep(), "-");
  EXPECT_TRUE(file->DelKey(L"Project Information", L"Working Time"));
  // The key went with the first call; deleting what is not there reports false.
  EXPECT_FALSE(file->DelKey(L"Project Information", L"Working Time"));
  EXPECT_EQ(file->GetSectionKeys(L"Nothing"), -1);
  // The underscore spelling names the same section as "Project Information", and its values can
  // then be read under the new name.
  EXPECT_TRUE(file->RenameSection(L"Project_Information", L"Other"));
  EXPECT_EQ(file->GetString(L"Other", L"Value", L"x"), "");
}

TEST(ProjectXMLFile, FoldersAndFiles) {
  const std::string dir = qmtest::MakeTempDir("xmlfolders");
  FakeProjectOwner owner(W(dir));
  auto file = OpenProjectFile(dir + "/f.prj", true, &owner);
  ASSERT_TRUE(file);
  // The name has a hyphen of its own, and a hyphen otherwise separates folder levels. As a path
  // with slashes it is kept as one level and not split into "my" and "site".
  const wxString mySite = W(dir) + "/my-site/";
  // Joins the folder list into one string, so a row checks names, nesting and order at once. Each
  // parent is followed by its sub-folders before the next folder of its own level.
  auto folders = [&] {
    qmArray<wxString, const wxString&> list;
    file->GetFolders(list, nullptr);
    wxString joined;
    for (int i = 0; i < list.GetCount(); ++i) joined += (i ? "," : "") + list[i];
    return joined;
  };
  auto full = [&](const char* rel) { return owner.GetFullPath(W(rel).wc_str()); };
  struct Row {
    const char* what;
    std::function<wxString()> run;
    wxString expected;
  };
  auto n = [](long long v) { return wxString::Format("%lld", v); };
  auto b = [](bool v) { return wxString(v ? "true" : "false"); };
  // The rows form one sequence on a single tree: each starts from the folders and files the rows
  // before have left, so a row moved or taken out changes what later ones expect. AddFolder
  // answers 0 for a new folder, 1 for one already there and -1 for an empty name.
  const Row rows[] = {
      {"add nested", [&] { return n(file->AddFolder(L"Sources-Tests")); }, "0"},
      {"again", [&] { return n(file->AddFolder(L"Sources - Tests")); }, "1"},
      {"levels", folders, "Sources,Sources-Tests"},
      {"directory folder", [&] { return n(file->AddFolder(mySite.wc_str())); }, "0"},
      {"one level", folders, "Sources,Sources-Tests," + mySite},
      {"directory flag", [&] {
         // Written with the separator at the end and read back without it: both spellings reach
         // the files of the same folder.
         file->WriteString((mySite + "-").wc_str(), full("my-site/a.c").wc_str(), L"my-site/a.c");
         return folders() + "|" + file->GetString(mySite.wc_str(), full("my-site/a.c").wc_str());
       }, "Sources,Sources-Tests," + mySite + "|my-site/a.c"},
      {"Web and Docs", [&] {
         file->AddFolder(L"Web");
         file->AddFolder(L"Docs");
         file->WriteString(L"Docs-", full("d.txt").wc_str(), L"d.txt");
         // Docs already exists at the top, yet Web-Docs is new and gives 0. The result is built in
         // separate statements because the operands of one long + have no promised order, and the
         // list must be taken after the call.
         wxString r; r += n(file->AddFolder(L"Web-Docs")); r += folders(); return r;
       }, "0Sources,Sources-Tests," + mySite + ",Web,Web-Docs,Docs"},
      {"top Docs kept", [&] { return file->GetString(L"Docs-", full("d.txt").wc_str()); }, "d.txt"},
      {"with extension", [&] {
         // The count covers Sources, Sources-Tests, the directory folder, Web, Web-Docs and Docs.
         qmArray<wxString, const wxString&> list;
         return n(file->GetFolders(list, L"*.c"));
       }, "6"},
      {"file into folder", [&] {
         file->WriteString(L"Sources-Tests-", full("t/a.c").wc_str(), L"t/a.c");
         return file->GetString(L"Sources-Tests", full("t/a.c").wc_str());
       }, "t/a.c"},
      {"rename keeps files", [&] {
         // The file written to Sources-Tests in the row before must be found under the new folder
         // name.
         wxString r; r += b(file->RenameFolder(L"Sources-Tests", L"Sources-Specs")); r += folders(); r += "|" +
                file->GetString(L"Sources-Specs", full("t/a.c").wc_str()); return r;
       }, "trueSources,Sources-Specs," + mySite + ",Web,Web-Docs,Docs|t/a.c"},
      {"rename onto existing", [&] { wxString r; r += b(file->RenameFolder(L"Web", L"Docs")); r += folders(); return r; },
       "falseSources,Sources-Specs," + mySite + ",Web,Web-Docs,Docs"},
      {"move to top", [&] { wxString r; r += b(file->MoveFolder(L"Specs", L"Sources", L"")); r += folders(); return r; },
       "trueSources," + mySite + ",Web,Web-Docs,Docs,Specs"},
      {"move from Files", [&] { wxString r; r += b(file->MoveFolder(L"Specs", L"Files", L"Web")); r += folders(); return r; },
       "trueSources," + mySite + ",Web,Web-Docs,Web-Specs,Docs"},
      {"move onto existing", [&] { wxString r; r += b(file->MoveFolder(L"Docs", L"", L"Web")); r += folders(); return r; },
       "falseSources," + mySite + ",Web,Web-Docs,Web-Specs,Docs"},
      {"move to same parent", [&] { return b(file->MoveFolder(L"Docs", L"Web", L"Web")); }, "true"},
      {"move missing", [&] { return b(file->MoveFolder(L"Nope", L"", L"Web")); }, "false"},
      {"empty folder", [&] { return n(file->AddFolder(L"")); }, "-1"},
      {"top file", [&] { return b(file->WriteString(L"Files", full("README").wc_str(), L"README")); }, "true"},
      {"move file into missing", [&] {
         // The failed move must leave README where it was. An empty folder name stands for the top
         // level, whose files are read through the section Files.
         wxString r; r += b(file->MoveFile(L"README", L"", L"Nowhere")); r += file->GetString(L"Files", full("README").wc_str()); return r;
       }, "falseREADME"},
      {"move file", [&] {
         // The default "gone" proves that the entry has left the top level, and the next read that
         // it has arrived in Sources.
         wxString r; r += b(file->MoveFile(L"README", L"", L"Sources")); r += file->GetString(L"Files", full("README").wc_str(), L"gone") +
                file->GetString(L"Sources", full("README").wc_str()); return r;
       }, "truegoneREADME"},
      {"remove relative", [&] {
         // The relative name is enough, since it is resolved to the full path through the owner.
         // The second call finds nothing and gives false.
         wxString r; r += b(file->RemoveFile(L"Sources", L"README")); r += b(file->RemoveFile(L"Sources", L"README")); return r;
       }, "truefalse"},
      {"rename file", [&] {
         // The folder Specs has been renamed and moved twice since t/a.c was put into it, so this
         // also shows that the file travelled along.
         wxString r; r += b(file->RenameFile(L"Web-Specs", L"t/a.c", L"t/b.c")); r += file->GetString(L"Web-Specs", full("t/b.c").wc_str()); return r;
       }, "truet/b.c"},
      {"rename file empty folder", [&] { return b(file->RenameFile(L"", L"t/b.c", L"t/c.c")); }, "false"},
      {"remove with sub-folders", [&] { wxString r; r += b(file->RemoveFolder(L"Web", false)); r += folders(); return r; },
       "trueSources," + mySite + ",Docs"},
      {"remove missing", [&] { return b(file->RemoveFolder(L"Web", true)); }, "false"},
      {"sftp path", [&] { return dynamic_cast<qmProjectXMLFile*>(file.get())->GetFullPath(L"sftp://h/x/../y"); },
       "sftp://h/x/../y"},
      {"relative path", [&] { return dynamic_cast<qmProjectXMLFile*>(file.get())->GetFullPath(L"css/a.css"); },
       W(dir) + "/css/a.css"},
  };
  for (const Row& row : rows) EXPECT_EQ(row.run().ToStdString(wxConvUTF8), row.expected.ToStdString(wxConvUTF8)) << row.what;
}

TEST(ProjectFileFactory, NullOwnerAndMissingFile) {
  const std::string dir = qmtest::MakeTempDir("factory");
  FakeProjectOwner owner(W(dir));
  // Without an owner there is no object, and the empty folder checked next shows that the refusal
  // comes before any file is made, even with create set.
  EXPECT_EQ(qmProjectFile::GetInstance(W(dir + "/new.prj").wc_str(), false, true, nullptr), nullptr);
  EXPECT_TRUE(qmtest::DirEntries(dir).empty());
  // Without create, a missing file is not made on the way to the null result.
  EXPECT_EQ(qmProjectFile::GetInstance(W(dir + "/missing.prj").wc_str(), false, false, &owner), nullptr);
  EXPECT_TRUE(qmtest::DirEntries(dir).empty());
  // A new file cannot be made in a missing folder: no object.
  EXPECT_EQ(qmProjectFile::GetInstance(W(dir + "/no/such/new.prj").wc_str(), false, true, &owner), nullptr);
}
