// INI files: reading, the flush that changes only what changed (checked with diff), re-reading
// on a new modification time, and the safety of deleting, renaming and writing.
#include <gtest/gtest.h>

#include <clocale>
#include <sys/stat.h>
#include <utime.h>

#include <glob.h>

#include "QmTest.h"
#include "wxIni.h"

namespace {

std::string Fixture(const std::string& name) { return qmtest::ReadFile(qmtest::DataDir() + "/ini/" + name); }

// A copy of `content` in a fresh folder.
std::string Place(const std::string& content, const std::string& name = "file.ini") {
  // Each file gets a folder of its own, so a test can list that folder to look for leftover
  // temporary files.
  const std::string path = qmtest::MakeTempDir("ini") + "/" + name;
  qmtest::WriteFile(path, content);
  return path;
}

// What `diff` says between the original text and the file now.
std::string DiffAgainst(const std::string& original, const std::string& path) {
  // The original is written beside the file as a second file, so a test that lists the folder must
  // not call this first. Equal contents give an empty result.
  const std::string before = path + ".orig";
  qmtest::WriteFile(before, original);
  return qmtest::Run({"diff", before, path}).out;
}

// Tells whether a file was replaced: renaming a new file into place changes the inode, while
// leaving the file alone keeps it. If stat fails, the zeroed struct gives 0.
ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}

// Moves a file's modification time, as another program's change would.
void Touch(const std::string& path, time_t seconds) {
  // The two fields are access time and modification time, in whole seconds.
  struct utimbuf times {seconds, seconds};
  utime(path.c_str(), &times);
}

std::wstring Wide(const std::string& s) { return wxString::FromUTF8(s).ToStdWstring(); }

}  // namespace

TEST(WxIniRead, SectionsCommentsQuotesAndIgnoredLines) {
  wxIni ini;
  ASSERT_TRUE(ini.Open(Wide(Place(Fixture("example.ini"))).c_str()));
  EXPECT_EQ(ini.GetSections(), 2);
  wxSection* a = ini.GetSection("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetCount(), 2);  // the comment and k; "junk" is not kept
  EXPECT_EQ(a->GetStartPosition()->data.value, "; a comment");
  EXPECT_EQ(ini.GetString("A", "k"), "v ");
  EXPECT_EQ(ini.GetString("B", "m"), "2");
  EXPECT_FALSE(ini.IsKey("A", "x"));  // before the first header
  wxArrayString keys;
  EXPECT_EQ(ini.GetSectionKeys("A", keys), 1);
  // The form that fills an array leaves the comment entry out and returns 1; the form without one
  // counts the comment too and returns 2.
  EXPECT_EQ(ini.GetSectionKeys("A"), 2);
  EXPECT_EQ(ini.GetSection(a), "A");
  // The cast picks the overload that takes a section pointer, since a bare nullptr would also fit
  // the one that takes a name.
  EXPECT_EQ(ini.GetSection(static_cast<const wxSection*>(nullptr)), "");
}

TEST(WxIniRead, LineFormsTable) {
  const struct {
    const char* line;
    const char* key;
    const char* value;  // nullptr: no entry
  } cases[] = {
      {"  key  =   value  ", "key", "value"},
      {"k='single quoted'", "k", "single quoted"},
      {"k=\"unclosed  ", "k", "unclosed"},
      {"k=\"mixed'", "k", "mixed'"},
      {"k=a=b", "k", "a=b"},
      {"k=", "k", ""},
      {"k\t=\tv\r", "k", "v"},
      {"no equals sign", "no equals sign", nullptr},
  };
  // Each line is parsed from memory inside a section S. The split is at the first "=", so "k=a=b"
  // has the value "a=b", and blanks around key and value go. An opening quote is dropped even if
  // it is never closed, but a closing quote of the other kind stays: "mixed' gives mixed'.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    wxIni ini;
    const std::string text = std::string("[S]\n") + c.line + "\n";
    ASSERT_TRUE(ini.OpenDat(Wide(text).c_str(), 0));
    // A line without "=" must leave no entry, not even one with an empty value.
    EXPECT_EQ(ini.IsKey("S", c.key), c.value != nullptr);
    if (c.value) {
      EXPECT_EQ(ini.GetString("S", c.key), wxString::FromUTF8(c.value));
    }
  }
}

TEST(WxIniRead, RepeatedHeadersAndKeysMergeAndLineEndsAllCount) {
  wxIni ini;
  // The text mixes the line ends CR LF, CR and LF on purpose. The headers [A] and [a] name one
  // section, so the later k=2 replaces the value of k but not its place, and j follows it.
  const std::string text = "[A]\r\nk=1\r\n[ B ]\rb=1\r[a]\nk=2\nj=3\n[]\ne=1";
  ASSERT_TRUE(ini.Open(Wide(Place(text)).c_str()));
  wxArrayString keys;
  ini.GetSectionKeys("A", keys);
  EXPECT_EQ(keys, wxArrayString(2, std::vector<wxString>{"k", "j"}.data()));
  EXPECT_EQ(ini.GetString("A", "k"), "2");  // first place, last value
  EXPECT_EQ(ini.GetString("B ", "b"), "1");  // blanks before "]" belong to the name
  EXPECT_EQ(ini.GetString("", "e"), "1");
  qmArray<wxString, const wxString&> names;
  EXPECT_EQ(ini.GetSectionNames(names), 3);
  // A merged section keeps the spelling of its first header.
  EXPECT_EQ(names[0], "A");
}

TEST(WxIniFlush, ChangingOneKeyRewritesOnlyItsLine) {
  const std::string original = Fixture("example.ini");
  const std::string path = Place(original);
  {
    wxIni ini(Wide(path).c_str());
    ini.WriteString("B", "m", L"3");
  }  // the destructor flushes
  EXPECT_EQ(DiffAgainst(original, path), "8c8\n< m=2\n---\n> m=3\n");
  {
    wxIni ini(Wide(path).c_str());
    // The value ends in a blank, so it is written in quotes; without them the blank would be
    // trimmed at the next read.
    ini.WriteString("A", "k", L"w ");
  }
  // The line is written in the program's form; the comment, "junk" and the blank line stay.
  EXPECT_EQ(qmtest::ReadFile(path), "x=1\n[A]\n; a comment\nk=\"w \"\njunk\n\n[B]\nm=3\n");
}

// Runs one change per row on files in other programs' dialects. The changed line loses its
// indentation and the blanks around "=", while its neighbours keep theirs. Section and key match
// without case, and the file's own spelling is written back: asking for "name" rewrites "Name=".
TEST(WxIniFlush, DialectFixturesChangeOnlyTheChangedLine) {
  const struct {
    const char* file;
    bool utf8;
    const char* section;
    const char* key;
    const wchar_t* value;
    const char* diff;
  } cases[] = {
      {"launcher.desktop", true, "Desktop Entry", "Exec", L"viewer --safe %F",
       "9c9\n< Exec=viewer %F\n---\n> Exec=viewer --safe %F\n"},
      {"launcher.desktop", true, "desktop action NEW-WINDOW", "name", L"Neues Fenster",
       "17c17\n< Name=New Window\n---\n> Name=Neues Fenster\n"},
      {"smb.conf", false, "homes", "browseable", L"yes",
       "13c13\n< \tbrowseable = no\n---\n> browseable=yes\n"},
      {"smb.conf", false, "global", "max log size", L"5000",
       "8c8\n<    max log size = 1000\n---\n> max log size=5000\n"},
      {"php.ini", false, "PHP", "include_path", L".:/opt/php",
       "7c7\n< include_path = \".:/usr/share/php\"\n---\n> include_path=.:/opt/php\n"},
      {"php.ini", false, "Session", "session.cookie_path", L" /app ",
       "14c14\n< session.cookie_path = /\n---\n> session.cookie_path=\" /app \"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.key);
    const std::string original = Fixture(c.file);
    const std::string path = Place(original, c.file);
    {
      wxIni ini;
      // The encoding must be chosen before Open, because the text is decoded while it is read.
      ini.utf8 = c.utf8;
      ASSERT_TRUE(ini.Open(Wide(path).c_str()));
      // The key has to exist already. A missing one would be appended, and the diff would then
      // show an added line instead of a changed one.
      ASSERT_TRUE(ini.IsKey(c.section, c.key));
      ini.WriteString(c.section, c.key, c.value);
      ini.Flush();
      EXPECT_EQ(ini.GetString(c.section, c.key), c.value);
    }
    EXPECT_EQ(DiffAgainst(original, path), c.diff);
    // A second object reads the result from disk, so this checks the written form and not the
    // value still in memory. The row with " /app " needs its quotes to pass here.
    wxIni again;
    again.utf8 = c.utf8;
    ASSERT_TRUE(again.Open(Wide(path).c_str()));
    EXPECT_EQ(again.GetString(c.section, c.key), c.value);
  }
}

// Repeats the one-line check on whatever desktop files the machine has. Each is copied to a
// temporary folder first, so the installed files are read but never written.
TEST(WxIniFlush, EveryInstalledDesktopFileChangesInOneLineOnly) {
  glob_t found{};
  glob("/usr/share/applications/*.desktop", 0, nullptr, &found);
  int checked = 0;
  for (size_t f = 0; f < found.gl_pathc; ++f) {
    const std::string original = qmtest::ReadFile(found.gl_pathv[f]);
    // The section is needed below, where a missing one would fail the test, so files without this
    // exact header are passed over.
    if (original.find("[Desktop Entry]") == std::string::npos) continue;
    SCOPED_TRACE(found.gl_pathv[f]);
    const std::string path = Place(original, "app.desktop");
    // This object loads the file before the change and is never edited, so it serves as the
    // reference for the comparison at the end.
    wxIni before;
    before.utf8 = true;
    ASSERT_TRUE(before.Open(Wide(path).c_str()));
    // The first key of the entry section gets a new value.
    wxSection* entry = before.GetSection("Desktop Entry");
    ASSERT_NE(entry, nullptr);
    __qmNode* pos = entry->GetStartPosition();
    wxString *key = nullptr, *value = nullptr;
    bool have = false;
    // GetNextKey moves pos forward and points key and value at the entry it passed. The loop stops
    // at the first entry that is not a comment.
    while (entry->GetNextKey(pos, key, value))
      if (!wxSection::IsCommentKey(*key)) {
        have = true;
        break;
      }

    // A section that holds nothing but comments has no key to change.
    if (!have) continue;
    const wxString changedKey = *key;
    wxIni ini;
    ini.utf8 = true;
    ASSERT_TRUE(ini.Open(Wide(path).c_str()));
    ini.WriteString("Desktop Entry", changedKey, L"changed value");
    // Close writes the pending edit, so it has to come before the diff.
    ini.Close();
    const std::string diff = DiffAgainst(original, path);
    // One changed line: "NcN", the old line, "---", the new line.
    int lines = 0;
    for (char ch : diff) lines += ch == '\n';
    EXPECT_EQ(lines, 4) << diff;
    EXPECT_NE(diff.find("> " + changedKey.utf8_string() + "=changed value\n"), std::string::npos) << diff;
    // Everything else reads as before.
    wxIni after;
    after.utf8 = true;
    ASSERT_TRUE(after.Open(Wide(path).c_str()));
    qmArray<wxString, const wxString&> names;
    ASSERT_EQ(after.GetSectionNames(names), before.GetSections());
    // Sections are compared by name, keys first and then values by position. The one permitted
    // difference is looked for in section 0, so this relies on the entry section being the first
    // in the file.
    for (int s = 0; s < names.GetSize(); ++s) {
      wxArrayString k1, k2, v1, v2;
      before.GetSectionKeys(names[s], k1);
      after.GetSectionKeys(names[s], k2);
      before.GetSectionValues(names[s], v1);
      after.GetSectionValues(names[s], v2);
      EXPECT_EQ(k1, k2);
      // EXPECT_EQ does not stop the test when the key lists differ, so the loop is bounded by both
      // value lists to stay inside them.
      for (size_t i = 0; i < v1.size() && i < v2.size(); ++i)
        if (!(s == 0 && k1[i] == changedKey)) {
          EXPECT_EQ(v1[i], v2[i]);
        }
    }
    ++checked;
  }
  globfree(&found);
  // With no file checked the test reports itself as skipped, since a pass would claim something
  // that was not tried.
  if (checked == 0) GTEST_SKIP() << "no desktop files installed";
}

TEST(WxIniFlush, NewSectionsAndKeysAreAppended) {
  const struct {
    const char* original;
    const char* expected;
  } cases[] = {
      {"[A]\na=1", "[A]\na=1\n\n[New]\nkey=v\n"},
      {"[A]\na=1\n", "[A]\na=1\n\n[New]\nkey=v\n"},
      {"[A]\na=1\n\n\n\n", "[A]\na=1\n\n[New]\nkey=v\n"},
      {"", "[New]\nkey=v\n"},
  };
  // The originals end without a line end, with one, with several blank lines, or hold nothing at
  // all. In the first three the new header must follow exactly one blank line; in an empty file it
  // comes first.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.original);
    const std::string path = Place(c.original);
    wxIni ini;
    ASSERT_TRUE(ini.Open(Wide(path).c_str()));
    ini.AddSection("New");
    ini.WriteString("New", "key", L"v");
    ini.Flush();
    EXPECT_EQ(qmtest::ReadFile(path), c.expected);
  }
  // A new key joins its section after the last line that is not blank.
  const std::string path = Place("[A]\n; c\na=1\n\n[B]\nb=1\n");
  wxIni ini(Wide(path).c_str());
  ini.WriteInt("A", "n", 42);
  ini.WriteBool("B", "f", true);
  ini.Flush();
  // n goes after a=1 and before the blank line, so the gap in front of [B] stays. The bool true is
  // stored as 1.
  EXPECT_EQ(qmtest::ReadFile(path), "[A]\n; c\na=1\nn=42\n\n[B]\nb=1\nf=1\n");
}

// Covers the cases where a flush must leave the disk alone: no edit, an edit to the same value, a
// file opened read-only, and an ini that came from memory and has no file.
TEST(WxIniFlush, NothingIsWrittenWithoutAChangeOrWhenReadOnly) {
  const std::string original = Fixture("example.ini");
  const std::string path = Place(original);
  const ino_t inode = Inode(path);
  {
    wxIni ini(Wide(path).c_str());
    ini.GetString("A", "k");
    ini.Flush();
    ini.WriteString("B", "m", L"2");  // the same value: modified, but the bytes do not change
  }
  // A real write would rename a new file into place and change the inode, so an equal inode shows
  // that nothing was written. The inner scope has ended, which means the destructor's flush is
  // included.
  EXPECT_EQ(Inode(path), inode);
  {
    wxIni ini;
    ASSERT_TRUE(ini.Open(Wide(path).c_str(), wxIni::openReadOnly));
    ini.WriteString("B", "m", L"9");
    ini.Flush(true);
    // Recreate reports success on a read-only file although it leaves the file untouched, as the
    // comparison below shows.
    EXPECT_TRUE(ini.Recreate());
  }
  EXPECT_EQ(qmtest::ReadFile(path), original);
  wxIni mem;
  ASSERT_TRUE(mem.OpenDat(L"[S]\nk=1\n", 0));
  mem.WriteString("S", "k", L"2");
  // The edit has no file to go to, and Close must cope with that.
  mem.Close();
  EXPECT_FALSE(mem.OpenDat(L"", 0));
  EXPECT_FALSE(mem.OpenDat(nullptr, 0));
}

TEST(WxIniFlush, WritesThroughATemporaryFileKeepingTheMode) {
  const std::string path = Place("[A]\na=1\n");
  // The replacement is a new file and would otherwise get default permissions, so a less usual
  // mode is set here to show that it is carried over.
  chmod(path.c_str(), 0640);
  const ino_t inode = Inode(path);
  {
    wxIni ini(Wide(path).c_str());
    ini.WriteString("A", "a", L"2");
  }
  EXPECT_NE(Inode(path), inode);  // a new file renamed into place
  struct stat st {};
  stat(path.c_str(), &st);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  const std::string dir = path.substr(0, path.rfind('/'));
  // ls -A lists dot files too, so a temporary file left behind would show up whatever its name.
  EXPECT_EQ(qmtest::Shell("ls -A '" + dir + "'").out, "file.ini\n");
  // Through a symbolic link the file it names is replaced, and the link stays.
  const std::string link = dir + "/link.ini";
  ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
  {
    wxIni ini(Wide(link).c_str());
    ini.WriteString("A", "a", L"3");
  }
  struct stat lst {};
  // lstat describes the link itself, where stat would follow it. A rename onto the link's own path
  // would have turned it into a regular file.
  lstat(link.c_str(), &lst);
  EXPECT_TRUE(S_ISLNK(lst.st_mode));
  EXPECT_EQ(qmtest::ReadFile(path), "[A]\na=3\n");
}

// [B] and [b] are one section kept in two places of the file. Deleting it must remove both pieces,
// or the rest would come back at the next read.
TEST(WxIniFlush, DeletedAndRenamedSectionsStayGone) {
  const std::string text = "top=1\n[A]\na=1\n\n[B]\nb=1\n\n[C]\nc=1\n[b]\nb2=2\n";
  {
    const std::string path = Place(text);
    wxIni ini(Wide(path).c_str());
    EXPECT_TRUE(ini.DelSection("b"));
    // The first call removed both spellings together, so there is nothing left to delete.
    EXPECT_FALSE(ini.DelSection("b"));
    EXPECT_TRUE(ini.DelSection("C"));
    ini.Close();
    EXPECT_EQ(qmtest::ReadFile(path), "top=1\n[A]\na=1\n");
    ASSERT_TRUE(ini.Open(Wide(path).c_str()));
    EXPECT_FALSE(ini.IsSection("B"));
  }
  {
    const std::string path = Place(text);
    wxIni ini(Wide(path).c_str());
    EXPECT_FALSE(ini.RenameSection("missing", "X"));
    EXPECT_TRUE(ini.RenameSection("A", "Z"));
    ini.Flush();
    // A renamed section leaves its old place and is written at the end under the new name. The two
    // pieces of the untouched section B stay apart as they were.
    EXPECT_EQ(qmtest::ReadFile(path), "top=1\n[B]\nb=1\n\n[C]\nc=1\n[b]\nb2=2\n\n[Z]\na=1\n");
    // Renaming onto an existing section replaces it.
    EXPECT_TRUE(ini.RenameSection("Z", "C"));
    ini.Close();
    ASSERT_TRUE(ini.Open(Wide(path).c_str()));
    EXPECT_EQ(ini.GetString("C", "a"), "1");
    // The old content of C must be gone, not merged with the keys of Z.
    EXPECT_FALSE(ini.IsKey("C", "c"));
    EXPECT_FALSE(ini.IsSection("Z"));
  }
}

TEST(WxIniFlush, DeletedKeysStayDeletedEvenWhenTheSectionEmpties) {
  const std::string path = Place("[P]\n1=a\n2=b\n3=c\n; end\n[Q]\nq=1\n");
  wxIni ini(Wide(path).c_str());
  ini.DelKey("P", L"2");
  // The remaining keys 1 and 3 become 1 and 2, and the result is the next free number, 3. The
  // comment entry takes no number.
  EXPECT_EQ(ini.RenumberKeys("P", 1, L"%d"), 3);
  ini.DelKey("Q", L"q");
  ini.Close();
  // Q has lost its last key, yet its header stays and the deleted line does not return.
  EXPECT_EQ(qmtest::ReadFile(path), "[P]\n1=a\n2=c\n; end\n[Q]\n");
}

// Emptying a section and filling it in another order cannot be written by changing single lines,
// so the section is written anew. Its second piece and the "junk" line go with that, as does z,
// which was not written again.
TEST(WxIniFlush, ReorderedSectionsAreWrittenWhole) {
  const std::string path = Place("[A]\nx=1\njunk\ny=2\n[A]\nz=3\n[B]\nb=1\n");
  wxIni ini(Wide(path).c_str());
  wxSection* a = ini.GetSection("A");
  a->Empty();
  a->WriteString("y", L"2");
  a->WriteString("x", L"1");
  ini.Close();
  EXPECT_EQ(qmtest::ReadFile(path), "[A]\ny=2\nx=1\n\n[B]\nb=1\n");
}

// Bytes the file's encoding cannot decode are read byte for byte: the sections are there, a
// change is written, and every line the program did not change keeps its bytes.
TEST(WxIniFlush, UndecodableBytesAreKeptAndChangesWritten) {
  const char* saved = std::setlocale(LC_CTYPE, nullptr);
  // The pointer from setlocale may be overwritten by the next call, so the name is copied before
  // the locale changes.
  const std::string before = saved ? saved : "C";
  std::setlocale(LC_CTYPE, "C");  // the locale's converter takes ASCII only
  struct Case {
    bool utf8;
    std::string original;
    std::string expected;
  } cases[] = {
      // A Latin-1 comment and value in a UTF-8 file.
      {true, "[A]\n; caf\xE9\na=\xff\xfe\n", "[A]\n; caf\xE9\na=\xff\xfe\nb=new\n"},
      // Any non-ASCII byte under the C locale.
      {false, "[A]\n; caf\xC3\xA9\na=\xC3\xA9\n", "[A]\n; caf\xC3\xA9\na=\xC3\xA9\nb=new\n"},
  };
  for (const Case& c : cases) {
    const std::string path = Place(c.original);
    wxIni ini;
    ini.utf8 = c.utf8;
    ASSERT_TRUE(ini.Open(Wide(path).c_str()));
    EXPECT_EQ(ini.GetSections(), 1);
    EXPECT_TRUE(ini.IsKey("A", "a"));
    EXPECT_TRUE(ini.WriteString("A", "b", L"new"));
    // This works even under the C locale, because the new line is plain ASCII and the undecodable
    // lines are kept as bytes.
    EXPECT_TRUE(ini.Flush());
    EXPECT_EQ(qmtest::ReadFile(path), c.expected) << c.utf8;
    // A value read byte for byte and written again comes back as the same bytes.
    const wxString value = ini.GetString("A", "a");
    EXPECT_TRUE(ini.WriteString("A", "a2", value.wc_str()));
    // The characters that stand for the raw bytes can be written back in the UTF-8 case. The C
    // locale has no encoding for them, so there Flush returns false.
    EXPECT_EQ(ini.Flush(), c.utf8);
    if (!c.utf8) {
      // The locale cannot encode the new line: the flush says so and the file stays as it was.
      EXPECT_EQ(qmtest::ReadFile(path), c.expected);
    } else {
      EXPECT_EQ(qmtest::ReadFile(path), c.expected + "a2=\xff\xfe\n");
    }
  }
  // The locale belongs to the whole process, so it is put back for the tests that run later.
  std::setlocale(LC_CTYPE, before.c_str());
}

TEST(WxIniOpen, MissingFilesAndCreation) {
  const std::string dir = qmtest::MakeTempDir("ini");
  wxIni ini;
  // Without openCreate a missing file is an error, and the object is left with no file name.
  EXPECT_FALSE(ini.Open(Wide(dir + "/missing.ini").c_str(), wxIni::openReadWrite));
  EXPECT_TRUE(ini.FileName().empty());
  EXPECT_FALSE(ini.Open(Wide(dir).c_str()));  // a folder is not a regular file
  // The file is made by Open itself and exists before any key is written.
  EXPECT_TRUE(ini.Open(Wide(dir + "/new.ini").c_str(), wxIni::openCreate));
  EXPECT_TRUE(wxFileName::FileExists(dir + "/new.ini"));
  EXPECT_EQ(ini.FileName(), wxString::FromUTF8(dir + "/new.ini"));
  ini.WriteString("S", "k", L"v");
  ini.Close();
  EXPECT_EQ(qmtest::ReadFile(dir + "/new.ini"), "[S]\nk=v\n");
  EXPECT_EQ(wxGetIniKey(Wide(dir + "/new.ini").c_str(), "s", "K", L"d"), "v");
  // The default is returned when the file is there but the key is not.
  EXPECT_EQ(wxGetIniKey(Wide(dir + "/new.ini").c_str(), "s", "none", L"d"), "d");
  EXPECT_EQ(wxGetIniKey(Wide(dir + "/missing.ini").c_str(), "s", "k", L"d"), "");
  // Recreate writes every section anew, for example after the file was removed.
  ASSERT_TRUE(ini.Open(Wide(dir + "/new.ini").c_str()));
  wxRemoveFile(dir + "/new.ini");
  // Nothing was edited since Open, so a plain flush would have no change to write. Recreate writes
  // all sections from memory.
  EXPECT_TRUE(ini.Recreate());
  EXPECT_EQ(qmtest::ReadFile(dir + "/new.ini"), "[S]\nk=v\n");
  ini.Close();
  // After Close there is no file to write to.
  EXPECT_FALSE(ini.Recreate());
}

TEST(WxIniOpen, RereadsOnlyWhenTheModificationTimeChanges) {
  const std::string path = Place("[A]\na=1\n");
  // A fixed time makes the later comparisons independent of the clock and of how fast the test
  // runs.
  Touch(path, 1000000);
  wxIni ini(Wide(path).c_str());
  ini.WriteString("A", "mine", L"x");
  // Changed on disk without a new time: the same open keeps the edit in memory.
  qmtest::WriteFile(path, "[A]\na=2\n");
  // Writing the file has given it a new time, so the old one is set again to make the change
  // invisible to Open.
  Touch(path, 1000000);
  EXPECT_TRUE(ini.Open(Wide(path).c_str()));
  EXPECT_EQ(ini.GetString("A", "a"), "1");
  EXPECT_EQ(ini.GetString("A", "mine"), "x");
  // A new time: re-read; the unflushed edit is dropped.
  Touch(path, 2000000);
  EXPECT_TRUE(ini.Open(Wide(path).c_str()));
  EXPECT_EQ(ini.GetString("A", "a"), "2");
  EXPECT_FALSE(ini.IsKey("A", "mine"));
  // Current() writes unflushed edits into the changed file (the changed section as it is in
  // memory; other sections as the other program left them), then reads it.
  ini.WriteString("A", "mine", L"y");
  qmtest::WriteFile(path, "[A]\na=3\n[Other]\no=1\n");
  Touch(path, 3000000);
  // In memory A holds a=2 and mine=y, while the disk now has a=3 and a new section.
  EXPECT_TRUE(ini.Current());
  EXPECT_EQ(ini.GetString("A", "mine"), "y");
  EXPECT_EQ(ini.GetString("Other", "o"), "1");
  // The section edited in memory wins as a whole, so a=3 from the other program is lost, while its
  // section Other is kept.
  EXPECT_EQ(qmtest::ReadFile(path), "[A]\na=2\nmine=y\n[Other]\no=1\n");
}

TEST(WxIniOpen, OpeningAnotherFileFlushesTheFirstUnderItsOwnFlags) {
  const std::string first = Place("[A]\na=1\n");
  const std::string second = Place("[B]\nb=1\n");
  wxIni ini(Wide(first).c_str());
  ini.WriteString("A", "a", L"2");
  // The pending edit belongs to the first file, which was opened for writing. The read-only flag
  // of the second must not suppress that flush.
  ASSERT_TRUE(ini.Open(Wide(second).c_str(), wxIni::openReadOnly));
  EXPECT_EQ(qmtest::ReadFile(first), "[A]\na=2\n");
  // Opening another file replaces the sections and does not add to them.
  EXPECT_FALSE(ini.IsSection("A"));
  EXPECT_EQ(ini.GetString("B", "b"), "1");
}

TEST(WxIniSections, ListsPrefixesExclusionsAndComparisons) {
  wxIni ini;
  ASSERT_TRUE(ini.OpenDat(L"[TagList]\nActiveGroup=Two\n[Tag Group - One]\n1=x\n2=Y\n"
                          L"[tag group - Two]\na=X\nb=y\n[Tag Group - Three]\n1=z\n",
                          0));
  qmArray<wxSection*, wxSection*> out;
  qmArray<wxString, const wxString&> exclude;
  exclude.Add("TAG GROUP - THREE");
  // Prefix and exclusion both ignore case: the section spelled "tag group - Two" counts, and Three
  // is left out by a name in capitals.
  EXPECT_EQ(ini.GetSections(out, L"Tag Group - ", &exclude), 2);
  EXPECT_EQ(out[1], ini.GetSection("Tag Group - Two"));
  EXPECT_EQ(ini.GetSections(out, nullptr, nullptr), 4);
  // The values are x, Y against X, y, which match in order without case. The keys 1, 2 and a, b
  // differ and play no part.
  EXPECT_TRUE(ini.EqualSections("Tag Group - One", "Tag Group - Two"));  // values, without case
  EXPECT_FALSE(ini.EqualSections("Tag Group - One", "Tag Group - Three"));
  // Two sections that do not exist count as equal.
  EXPECT_TRUE(ini.EqualSections("none", "other"));

  // Names are separated by a null character, and an empty name ends the list.
  const wchar_t list[] = L"TagList\0Tag Group - One\0\0";
  // TagList has no key 1, so the search goes on to the next section of the list.
  EXPECT_EQ(ini.GetStringEx(list, "1"), "x");
  EXPECT_EQ(ini.GetStringEx(list, "ActiveGroup"), "Two");
  EXPECT_EQ(ini.GetStringEx(list, "none", L"d"), "d");
  wchar_t buffer[4];
  EXPECT_EQ(ini.GetString("TagList", "ActiveGroup", nullptr, buffer, 4), 3u);
  EXPECT_EQ(std::wstring(buffer), L"Two");
  ini.WriteString("S", "v", L"hello");
  // A buffer of 4 holds three characters and the terminator, so "hello" is cut to "hel". The
  // result is the length copied, not the length of the full value.
  EXPECT_EQ(ini.GetString("S", "v", nullptr, buffer, 4), 3u);
  EXPECT_EQ(std::wstring(buffer), L"hel");
  EXPECT_EQ(ini.GetString("S", "v", nullptr, buffer, 0), 0u);
  EXPECT_EQ(ini.GetString("S", "missing", L"dd", buffer, 4), 2u);
  // With no section there is nothing to number, and the start value comes back unchanged.
  EXPECT_EQ(ini.RenumberKeys("missing", 7, L"%d"), 7);
  EXPECT_EQ(ini.GetInt("missing", "k", 5), 5);
}

TEST(WxIniSections, SectionTextRoundTrips) {
  wxIni ini;
  ASSERT_TRUE(ini.OpenDat(L"[A]\n; c\nk= v \n", 0));
  wxString text;
  EXPECT_FALSE(ini.GetSection(L"", text, '\n'));
  EXPECT_FALSE(ini.GetSection(L"none", text, '\n'));
  ASSERT_TRUE(ini.GetSection(L"A", text, '|'));
  // Each entry is followed by the separator, and one more separator ends the text.
  EXPECT_EQ(text, "; c|k=v||");
  // A header inside the text is dropped like any line without "=", so section text cannot start
  // another section.
  ini.WriteSection(L"B", L"x=1|[Injected]|; note|junk|y = \" 2\"", '|');
  EXPECT_FALSE(ini.IsSection("Injected"));
  ASSERT_TRUE(ini.GetSection(L"B", text, '\n'));
  EXPECT_EQ(text, "x=1\n; note\ny=\" 2\"\n\n");
  EXPECT_TRUE(ini.GetSection("B")->IsModified());
  // Here the null character is the separator, so the empty entry after q=2 ends the list and r=3
  // is not read.
  const wchar_t list[] = L"p=1\0q=2\0\0r=3\0";
  ini.WriteSection(L"C", list, L'\0');
  wxArrayString keys;
  EXPECT_EQ(ini.GetSectionKeys("C", keys), 2);
  ini.WriteSection(L"C", L"", L'|');  // nothing for an empty text
  EXPECT_EQ(ini.GetSectionKeys("C"), 2);
  __qmNode* pos = nullptr;
  // For a missing section both the result and pos are null.
  EXPECT_EQ(ini.GetStartPosition("none", pos), nullptr);
  EXPECT_EQ(pos, nullptr);
  EXPECT_NE(ini.GetStartPosition("C", pos), nullptr);
  EXPECT_EQ(pos->data.key, "p");
}

TEST(WxGetFullPath, NormalisesRelativeAndDottedPaths) {
  wxString full;
  EXPECT_FALSE(wxGetFullPath(nullptr, full));
  ASSERT_TRUE(wxGetFullPath(L"/a/b/../c/./d.ini", full));
  EXPECT_EQ(full, "/a/c/d.ini");
  ASSERT_TRUE(wxGetFullPath(L"~/x.ini", full));
  EXPECT_EQ(full, wxString::FromUTF8(qmtest::HomeDir() + "/x.ini"));
  EXPECT_TRUE(wxGetFullPath(L"rel.ini").StartsWith("/"));
}

// Plain paths are joined without a parse; a "./" in front sends the same path through the full
// normalisation, and both must give the same result, in both folders and names at the edges.
TEST(WxGetFullPath, PlainPathsJoinedAsTheFullNormalisationGivesThem) {
  // Several names begin or end with dots, such as "..." and "a..". They are ordinary names, unlike
  // "." and "..", and must not be folded away.
  const wchar_t* const names[] = {L"a",      L"a.c",    L"F1.H",    L".git",      L"...",   L"a.",
                                  L"..a",    L"a..",    L"a b",     L"x/y.tar.gz", L"d/.e/f", L"caf\u00e9/\u65e5",
                                  L"a:b",    L"*?[",    L"tab\there", L"\U0001F600"};
  const wchar_t* const folders[] = {L"/w", L"/w/sub dir", L"/w/.hidden/x.y", L"/\u00fc"};
  for (const wchar_t* folder : folders) {
    for (const wchar_t* name : names) {
      SCOPED_TRACE(wxString(folder) + " + " + name);
      const wxString plainAbsolute = wxString(folder) + "/" + name;
      EXPECT_EQ(wxGetFullPath(plainAbsolute.wc_str()), wxGetFullPath((wxString(folder) + "/./" + name).wc_str()));
      // Comparing the two ways alone would miss a mistake they share, so the result is also
      // checked against the expected text.
      EXPECT_EQ(wxGetFullPath(plainAbsolute.wc_str()), plainAbsolute);
      EXPECT_EQ(wxGetFullPath(name, folder), wxGetFullPath((wxString("./") + name).wc_str(), folder));
      EXPECT_EQ(wxGetFullPath(name, folder), plainAbsolute);
    }
  }
  // Paths the join must not take: parts to fold, ending separators, the root, expansions.
  wxSetEnv("QM_FULLPATH_TEST", "/v");
  const struct {
    const wchar_t* path;
    const wchar_t* cwd;
    const char* expected;
  } kept[] = {
      {L"/a//b", nullptr, "/a/b"},      {L"/a/b/", nullptr, "/a/b/"},      {L"b/../c", L"/a", "/a/c"},
      {L"b", L"/a/./x", "/a/x/b"},      {L"b", L"/a/", "/a/b"},            {L"b", L"/", "/b"},
      {L"$QM_FULLPATH_TEST/x", L"/a", "/v/x"}, {L"/a/${QM_FULLPATH_TEST}", nullptr, "/a/v"},
  };
  // An ending separator in the path stays, but one at the end of the folder is not doubled: "b" in
  // "/" gives "/b". A variable is expanded before the folder is considered, so
  // "$QM_FULLPATH_TEST/x" becomes "/v/x" and ignores "/a".
  for (const auto& row : kept) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(wxGetFullPath(row.path, row.cwd), row.expected);
  }
  // The environment is shared by the whole process, so the variable is removed again.
  wxUnsetEnv("QM_FULLPATH_TEST");
}
