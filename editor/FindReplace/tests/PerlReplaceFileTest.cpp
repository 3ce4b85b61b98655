// The Perl finder's in-place rewrite: replace all equals perl -pe on small and 100 MB files,
// growing and shrinking, and the recorded undo steps give the original bytes back; a single
// replace; replace in files through a temporary copy; failing writes leave the original.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include "../../tests/DocumentFakes.h"
#include "../../tests/UndoFakes.h"
#include "PerlFakes.h"
#include "qmPerlFileOps.h"

using namespace perltest;
using namespace qmFindBit;

namespace {

// The script, input and output paths travel as the positional parameters $1, $2 and $3 (the extra
// "sh" fills $0), so the shell does not expand the $1 and backslashes inside a substitution.
// LC_ALL=C keeps perl on bytes. With no out given the result lands beside the input as path +
// ".perl", which later shows up in a folder listing. A failing perl is reported through EXPECT,
// since ASSERT cannot be used in a function that returns a value.
std::string Perl(const std::string& path, const std::string& script, std::string out = std::string()) {
  if (out.empty()) out = path + ".perl";
  const qmtest::RunResult r = qmtest::Run({"sh", "-c", "LC_ALL=C perl -pe \"$1\" \"$2\" > \"$3\"", "sh", script, path, out});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return out;
}

// Compares by running cmp, so the 100 MB results are not loaded into strings. A missing file also
// counts as different, because cmp then exits with a nonzero code.
bool SameBytes(const std::string& a, const std::string& b) {
  return qmtest::Run({"cmp", "-s", a, b}).exitCode == 0;
}

// A view of a real document: the finder rewrites the document's working file and records its
// replacements in the document's undo history.
class DocumentView : public RecordingView {
 public:
  // The base gets the path of the document's working file, so view.path is what a test must read
  // after a rewrite, not the path it opened. The document is held by reference and has to outlive
  // the view.
  explicit DocumentView(TestDocument& d) : RecordingView(d.GetWorkingFile().GetPath().utf8_string()), doc(d) {}
  // Both calls are needed: the base keeps the groupEvents that the tests compare, and the document
  // must see the same start and stop for one UndoRedo to cover the whole run.
  void StartOrStopMultiUndo(bool start) override {
    RecordingView::StartOrStopMultiUndo(start);
    doc.StartOrStopMultiUndo(&undoView, 0, start, -1, false, 0);
  }
  // Counts calls whatever the document returns, so the count tells how many replacements the
  // finder reported. Lengths are passed beside the data pointers and narrowed to int, so one found
  // text or replacement must stay below 2 GB.
  bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                     qmxLCITextPositionInfo* info) override {
    ++replacements;
    return doc.MultiSaveUndo(&undoView, pos, int(found.size()), int(replacement.size()), found.data(),
                             replacement.data(), false, info);
  }
  TestDocument& doc;
  ::FakeView undoView;
  int64_t replacements = 0;
};

// Replace all from the top through a view, as the find dialog runs it; the undo group closes
// with the finder.
int ReplaceAllInView(RecordingView& view, const std::string& find, const std::string& replace) {
  // The finder is a local: its destructor runs before the caller gets the result, so the caller
  // already sees the closed undo group and can undo at once.
  qmFind f(&view);
  f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(ReplaceAll) | Bit(ReplaceFromTop));
  f.SetFindString(find, std::wstring());
  f.SetReplaceString(replace);
  return f.FindInFile();
}

// Builds the same 9000 rows on each call. Row 4 is "row 4 name4=52.... tag\4": 4 * 13 % 1000 gives
// 52, 4 % 29 gives four dots, and each fourth row gets a tag with a real backslash. A row holds
// exactly one name=number pair, which is where the count of 9000 in a later test comes from.
std::string SmallText() {
  std::string t;
  for (int i = 0; i < 9000; ++i) {
    t += "row " + std::to_string(i) + " name" + std::to_string(i % 97) + "=" + std::to_string(i * 13 % 1000);
    t += std::string(size_t(i % 29), '.');
    if (i % 4 == 0) t += " tag\\" + std::to_string(i);
    t += "\n";
  }
  return t;
}

// find and replace are in the finder's syntax, perl is a whole s///g command. The two must
// describe the same substitution, so change them together.
struct ReplaceCase {
  const char* name;
  const char* find;
  const char* replace;  // ours
  const char* perl;     // the same substitution for perl -pe
};

// On row 4 the pair name4=52 becomes 52=name4 (8 bytes either way) or <name4:52:name4> (16 bytes).
// The case commands turn name4 into X4Y-4. In the escape case tag\4 becomes a bracketed tab, \4
// and A: the backslash that came from the group must be copied as text, not read as an escape.
// Seven dots give two line breaks and leave one dot.
const ReplaceCase kReplaceCases[] = {
    {"groups swapped, same size", "(\\w+)=(\\d+)", "$2=$1", "s/(\\w+)=(\\d+)/$2=$1/g"},
    {"grows the file", "(\\w+)=(\\d+)", "<\\1:\\2:\\1>", "s/(\\w+)=(\\d+)/<$1:$2:$1>/g"},
    {"shrinks the file", "row \\d+ ", "", "s/row \\d+ //g"},
    {"case commands", "name(\\d+)", "\\Ux$1y\\E-$1", "s/name(\\d+)/\\Ux$1y\\E-$1/g"},
    {"escapes and a backslash in a group", "tag(\\\\\\d+)", "[\\t$1\\x41]", "s/tag(\\\\\\d+)/[\\t$1\\x41]/g"},
    {"a line break into each match", "\\.\\.\\.", "\\n", "s/\\.\\.\\./\\n/g"},
};

TEST(PerlReplace, ReplaceAllEqualsPerlAndUndoGivesTheOriginal) {
  if (!qmtest::HaveProgram("perl")) GTEST_SKIP() << "no perl";
  const std::string original = SmallText();
  for (const ReplaceCase& c : kReplaceCases) {
    SCOPED_TRACE(c.name);
    const std::string dir = qmtest::MakeTempDir("rep");
    const std::string path = dir + "/f.txt";
    qmtest::WriteFile(path, original);
    // Perl reads the file before the document is opened, so the expected bytes come from the
    // untouched original.
    const std::string expected = qmtest::ReadFile(Perl(path, c.perl));
    TestDocument doc;
    ASSERT_TRUE(doc.Open(path));
    DocumentView view(doc);
    EXPECT_EQ(ReplaceAllInView(view, c.find, c.replace), qmFIND_EXHAUSTED);
    EXPECT_GT(view.replacements, 0);
    // Exactly one group, opened and then closed. That is why the single undo below can take back
    // all replacements of the run.
    EXPECT_EQ(view.groupEvents, (std::vector<bool>{true, false}));
    // Compared inside EXPECT_TRUE so that a mismatch does not print both texts in full.
    EXPECT_TRUE(qmtest::ReadFile(view.path) == expected);
    doc.UndoRedo(&view.undoView, true);
    EXPECT_TRUE(qmtest::ReadFile(view.path) == original);
    // false redoes: the recorded steps must work forwards as well, after having been undone.
    doc.UndoRedo(&view.undoView, false);
    EXPECT_TRUE(qmtest::ReadFile(view.path) == expected);
    EXPECT_TRUE(doc.messages.empty());
  }
}

TEST(PerlReplace, ReplaceAllOver100MegabytesEqualsPerl) {
  if (!qmtest::HaveProgram("perl")) GTEST_SKIP() << "no perl";
  // The fixed seed makes awk's numbers repeatable for a given awk. Every ninth line gets a key
  // pair, and lines are written until the total reaches 100,000,000 bytes, which leaves several
  // hundred thousand matches spread over the file.
  const std::string source = qmtest::CachedFile("perl-replace-100m-v1", [](const std::string& p) {
    qmtest::Shell("awk 'BEGIN { srand(3); while (n < 100000000) { s = \"line \" NR++ \" v\" int(rand() * 100000);"
                  " if (NR % 9 == 0) s = s \" key\" int(rand() * 50) \"=\" int(rand() * 1000);"
                  " print s; n += length(s) + 1 } }' > '" + p + "'");
  });
  const std::string dir = qmtest::MakeTempDir("big");
  // The output path is given explicitly, so that perl's result goes to the test's own folder and
  // not beside the cached source.
  const std::string expected = Perl(source, "s/key(\\d+)=(\\d+)/<$2:KEY$1>/g", dir + "/perl.txt");
  TestDocument doc;
  ASSERT_TRUE(doc.Open(source));  // the document works on a copy of the file
  DocumentView view(doc);
  // key7=42 becomes <42:KEY7>, two bytes longer for each match, so the shift between old and new
  // positions keeps growing through the file. The finder makes KEY with \U and \E while the perl
  // script spells it out.
  EXPECT_EQ(ReplaceAllInView(view, "key(\\d+)=(\\d+)", "<$2:\\Ukey\\E$1>"), qmFIND_EXHAUSTED);
  EXPECT_GT(view.replacements, 100000);
  EXPECT_TRUE(SameBytes(view.path, expected));
  doc.UndoRedo(&view.undoView, true);
  EXPECT_TRUE(SameBytes(view.path, source));
  EXPECT_TRUE(doc.messages.empty());
}

TEST(PerlReplace, SingleReplaceRecordsOneUndoStep) {
  const std::string dir = qmtest::MakeTempDir("one");
  const std::string path = dir + "/f.txt";
  qmtest::WriteFile(path, "a=1 b=2\nc=3\n");
  RecordingView view(path);
  // The caret stands after "a=", inside the first pair. The search therefore passes over a=1 and
  // finds b=2 at bytes 4 to 7; the five-byte replacement puts the caret at 4 + 5 = 9.
  view.selStart = view.selEnd = 2;
  {
    qmFind f(&view);
    f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(ReplaceOne));
    f.SetFindString("(\\w)=(\\d)", std::wstring());
    f.SetReplaceString(std::string("[$2$1$1]"));
    EXPECT_EQ(f.FindInFile(), qmFIND_FOUND);
  }
  EXPECT_EQ(qmtest::ReadFile(path), "a=1 [2bb]\nc=3\n");
  ASSERT_EQ(view.singles.size(), 1u);
  EXPECT_EQ(view.singles[0].pos, 4);
  EXPECT_EQ(view.singles[0].found, "4-7");
  EXPECT_EQ(view.singles[0].replacement, "[2bb]");
  EXPECT_EQ(view.selStart, 9);  // the caret after the replacement
  EXPECT_EQ(view.sizeNotices, 1);
}

// One replace pass of a finder over a file on disk.
struct ReplacePass {
  const char* find;
  const char* replace;
  uint64_t options;
};

// Runs `pass` with `f` over the file it was made for; the match count, or -1 when it failed.
int64_t RunPass(qmFind& f, const ReplacePass& pass) {
  f.SetOptions(pass.options | Bit(ReplaceInFiles));
  f.SetFindString(pass.find, std::wstring());
  f.SetReplaceString(std::string(pass.replace));
  return f.FindInFile() == qmFIND_ERROR ? -1 : f.GetMatchCount();
}

// A finder given a second pass after Reset writes the bytes a fresh finder writes for it.
TEST(PerlReplace, ReusedFinderWritesWhatAFreshOneWrites) {
  const uint64_t perl = Bit(Regex) | Bit(MatchCase);
  // The second pass works on the output of the first, and some cases depend on that: "=n" occurs
  // only after name4=52 has become 52=name4, and "tag" is gone once the first pass has turned it
  // into T. secondMatches says which outcome is expected, so a pass that unexpectedly finds
  // nothing is noticed.
  const struct {
    const char* name;
    ReplacePass first, second;
    bool secondMatches;
  } cases[] = {
      {"the same texts again", {"(\\d+)", "<$1>", perl}, {"(\\d+)", "<$1>", perl}, true},
      {"another find text", {"(\\w+)=(\\d+)", "$2=$1", perl}, {"row (\\d+) ", "$1:", perl}, true},
      {"another replace text with references", {"row (\\d+)", "row $1$1", perl}, {"row (\\d+)", "[\\1\\1]", perl}, true},
      {"a replace text without references", {"row (\\d+)", "row $1$1", perl}, {"row (\\d+)", "N", perl}, true},
      {"references after none", {"(\\d+)=", "=", perl}, {"(\\w)(\\d)", "$2$1", perl}, true},
      {"a shrinking pass after a growing one", {"\\.", "...", perl}, {"\\.+", "", perl}, true},
      {"case-blind", {"(row) (\\d+)", "\\U$1\\E $2", perl}, {"ROW (\\d)", "r$1", Bit(Regex)}, true},
      {"a plain text", {"(\\w+)=(\\d+)", "$2=$1", perl}, {"=n", "$1=", Bit(MatchCase)}, true},
      {"no match in the second pass", {"tag", "T", perl}, {"tag", "t", perl}, false},
  };
  const std::string text = SmallText();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = qmtest::MakeTempDir("again");
    const std::string fresh = dir + "/fresh.txt", reused = dir + "/reused.txt";
    const wxString freshPath = wxString::FromUTF8(fresh), reusedPath = wxString::FromUTF8(reused);
    qmtest::WriteFile(fresh, text);
    qmtest::WriteFile(reused, text);
    qmFile freshFile, reusedFile;
    ASSERT_TRUE(freshFile.Open(freshPath.wc_str(), wxFile::read_write));
    ASSERT_TRUE(reusedFile.Open(reusedPath.wc_str(), wxFile::read_write));
    int64_t freshCounts[2], reusedCounts[2];
    {
      qmFind first(freshPath, &freshFile);
      freshCounts[0] = RunPass(first, c.first);
    }
    {
      qmFind second(freshPath, &freshFile);
      freshCounts[1] = RunPass(second, c.second);
    }
    qmFind f(reusedPath, &reusedFile);
    reusedCounts[0] = RunPass(f, c.first);
    f.Reset();
    reusedCounts[1] = RunPass(f, c.second);
    EXPECT_GT(freshCounts[0], 0);
    EXPECT_EQ(freshCounts[1] > 0, c.secondMatches);
    EXPECT_EQ(reusedCounts[0], freshCounts[0]);
    EXPECT_EQ(reusedCounts[1], freshCounts[1]);
    EXPECT_EQ(f.GetError(), 0);
    freshFile.Close();
    reusedFile.Close();
    const std::string want = qmtest::ReadFile(fresh);
    // Guards against an empty comparison: two files that both stayed unchanged would also be
    // equal.
    EXPECT_NE(want, text);
    EXPECT_TRUE(qmtest::ReadFile(reused) == want);
  }
}

// A file whose writes fail from the given call on.
class WriteFailingFile : public qmFile {
 public:
  // With failAt at 2 the first call writes normally; the second and later ones write nothing and
  // report half the bytes, a short count the finder has to take as a failure.
  size_t Write(const void* b, size_t n) override {
    if (++writes >= failAt) return n / 2;
    return qmFile::Write(b, n);
  }
  int writes = 0;
  int failAt = 2;
};

TEST(PerlReplace, FailedWriteStopsAndKeepsTheLength) {
  const std::string dir = qmtest::MakeTempDir("fail");
  const std::string path = dir + "/f.txt";
  const std::string text = SmallText();
  qmtest::WriteFile(path, text);
  WriteFailingFile file;
  ASSERT_TRUE(file.Open(wxString::FromUTF8(path).wc_str(), wxFile::read_write));
  qmFind f(wxString::FromUTF8(path), &file);
  f.SetOptions(Bit(Regex) | Bit(MatchCase) | Bit(ReplaceInFiles));
  f.SetFindString("row \\d+ ", std::wstring());
  f.SetReplaceString(std::string());
  EXPECT_EQ(f.FindInFile(), qmFIND_ERROR);
  EXPECT_EQ(f.GetError(), qmFIND_ERR_WRITE);
  EXPECT_EQ(file.writes, 2);  // nothing was written after the failure
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The pass deletes text, so a completed run would end with a shorter file. After a failed write
  // the file must not be cut, or the unprocessed tail would be lost.
  EXPECT_EQ(int64_t(st.st_size), int64_t(text.size()));
}

std::vector<std::string> FolderNames(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
  }
  // readdir gives no fixed order; sorting lets the tests compare against a literal list. A folder
  // that cannot be opened gives an empty list.
  std::sort(names.begin(), names.end());
  return names;
}

FINDSTRUCT ReplaceRequest(const wchar_t* find, const wchar_t* replace) {
  FINDSTRUCT req;
  req.SetFindString(find);
  req.SetReplaceString(replace);
  req.flags = Bit(Regex) | Bit(MatchCase) | Bit(ReplaceInFiles);
  return req;
}

// A match over a line end, followed on the line where it ends by the start of another that the
// next line breaks off: the first is replaced (and counted) as perl -0777 does it, by replace in
// files and by replace all in a view alike, growing, shrinking or keeping the size.
TEST(PerlReplace, AMatchOverALineEndIsReplacedWhenTheNextOneBreaksOff) {
  struct Case {
    const char* name;
    const char* text;
    const char* find;
    const char* replace;
    const char* expected;
    int64_t count;
  };
  // In the first case "}\n#endif" is a full match, and the "}" after x starts another that "b"
  // breaks off, so the count is 1. In the third the last of "}}}" fails at the next line's "}",
  // which itself begins the second match.
  const Case cases[] = {
      {"same size", "a }\n#endif x }\nb\n", "\\}\\n#endif", "}_#endif", "a }_#endif x }\nb\n", 1},
      {"shorter, CR LF", "a }\r\n#endif x }\r\nb\r\n", "\\}\\r?\\n#endif", "} #endif", "a } #endif x }\r\nb\r\n", 1},
      {"longer, two lines on", "}\n#endif }}}\n}\n#endif }\nz\n", "\\}\\n#endif", "} /* end */ #endif",
       "} /* end */ #endif }}}\n} /* end */ #endif }\nz\n", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string dir = qmtest::MakeTempDir("held");
    const std::string path = dir + "/f.txt";
    qmtest::WriteFile(path, c.text);
    FINDSTRUCT req = ReplaceRequest(wxString::FromUTF8(c.find).wc_str(), wxString::FromUTF8(c.replace).wc_str());
    int error = 1;
    EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(path), req, nullptr, error), c.count);
    EXPECT_EQ(qmtest::ReadFile(path), c.expected);

    // The replace above has changed the file, so the text is put back before the same case runs
    // through a view.
    qmtest::WriteFile(path, c.text);
    TestDocument doc;
    ASSERT_TRUE(doc.Open(path));
    DocumentView view(doc);
    EXPECT_EQ(ReplaceAllInView(view, c.find, c.replace), qmFIND_EXHAUSTED);
    EXPECT_EQ(view.replacements, c.count);
    EXPECT_EQ(qmtest::ReadFile(view.path), c.expected);
    doc.UndoRedo(&view.undoView, true);
    EXPECT_EQ(qmtest::ReadFile(view.path), c.text);
  }
}

TEST(PerlReplace, ReplaceInFilesGoesThroughACopy) {
  if (!qmtest::HaveProgram("perl")) GTEST_SKIP() << "no perl";
  const std::string dir = qmtest::MakeTempDir("rif");
  const std::string path = dir + "/f.txt", other = dir + "/g.txt";
  qmtest::WriteFile(path, SmallText());
  qmtest::WriteFile(other, "nothing to see\n");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  const std::string expected = Perl(path, "s/(\\w+)=(\\d+)/$2=$1/g");
  struct stat before;
  ASSERT_EQ(::stat(other.c_str(), &before), 0);

  FINDSTRUCT req = ReplaceRequest(L"(\\w+)=(\\d+)", L"$2=$1");
  // Starts nonzero so that the check below shows the call itself clearing it.
  int error = 1;
  EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(path), req, nullptr, error), 9000);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(qmtest::ReadFile(path), qmtest::ReadFile(expected));
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mode set before the call must survive the rewrite, though the new text is built in a copy.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(other), req, nullptr, error), 0);
  struct stat after;
  ASSERT_EQ(::stat(other.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);  // not rewritten

  FINDSTRUCT bad = ReplaceRequest(L"(unbalanced", L"x");
  const std::string kept = qmtest::ReadFile(path);
  EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(path), bad, nullptr, error), -1);
  EXPECT_EQ(error, qmFIND_ERR_COMPILE);
  EXPECT_EQ(qmtest::ReadFile(path), kept);
  // After a success, a file without matches and a pattern that does not compile, no temporary copy
  // remains; f.txt.perl is perl's output from above.
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"f.txt", "f.txt.perl", "g.txt"}));
}

// Replace in files keeps what the file is beyond its bytes: another hard link sees the new
// text (the inode stays), and extended attributes stay on the file.
TEST(PerlReplace, ReplaceInFilesKeepsLinksAndAttributes) {
  const std::string dir = qmtest::MakeTempDir("rif");
  const std::string path = dir + "/f.txt", linked = dir + "/linked.txt", tagged = dir + "/tagged.txt";
  qmtest::WriteFile(path, "a=1\nb=2\n");
  ASSERT_EQ(::link(path.c_str(), linked.c_str()), 0);
  qmtest::WriteFile(tagged, "c=3\n");
  // Not every file system accepts user attributes, so the attribute checks run only if this one
  // could be set. The text replacement is checked either way.
  const bool attributes = ::setxattr(tagged.c_str(), "user.qm.tag", "kept", 4, 0) == 0;
  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  FINDSTRUCT req = ReplaceRequest(L"(\\w+)=(\\d+)", L"$2=$1");
  int error = 1;
  EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(path), req, nullptr, error), 2);
  EXPECT_EQ(qmtest::ReadFile(path), "1=a\n2=b\n");
  EXPECT_EQ(qmtest::ReadFile(linked), "1=a\n2=b\n");
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(PerlReplaceInFile(wxString::FromUTF8(tagged), req, nullptr, error), 1);
  EXPECT_EQ(qmtest::ReadFile(tagged), "3=c\n");
  if (attributes) {
    // Zero-filled and larger than the value: getxattr returns four bytes without a terminator, and
    // the comparison below needs one.
    char value[16] = {};
    EXPECT_EQ(::getxattr(tagged.c_str(), "user.qm.tag", value, sizeof value), 4);
    EXPECT_STREQ(value, "kept");
  }
  EXPECT_EQ(FolderNames(dir), (std::vector<std::string>{"f.txt", "linked.txt", "tagged.txt"}));
}

TEST(PerlReplace, FullFileSystemLeavesTheOriginal) {
  // A file-size limit just above the original makes the rewrite of the copy fail as a full
  // disk would, once the replacements need room.
  const std::string dir = qmtest::MakeTempDir("full");
  const std::string path = dir + "/f.txt";
  const std::string text = SmallText();
  qmtest::WriteFile(path, text);
  int error = 0;
  int64_t n;
  {
    // The limit leaves 4096 bytes of room. Each of the 9000 replacements adds at least 10 bytes
    // (name0=0 grows from 7 to 17), so the output needs over 90,000 more and must hit the limit.
    // The block ends the limit object's life before the results are checked.
    FileSizeLimit limit(text.size() + 4096);
    ASSERT_TRUE(limit.ok());
    FINDSTRUCT req = ReplaceRequest(L"(\\w+)=(\\d+)", L"<$1:$2:$1:$2>");
    n = PerlReplaceInFile(wxString::FromUTF8(path), req, nullptr, error);
  }
  EXPECT_EQ(n, -1);
  EXPECT_EQ(error, qmFIND_ERR_WRITE);
  EXPECT_TRUE(qmtest::ReadFile(path) == text);
  // The unfinished copy has to be removed on failure too, leaving the original alone in the
  // folder.
  EXPECT_EQ(FolderNames(dir), std::vector<std::string>{"f.txt"});
}

}  // namespace
