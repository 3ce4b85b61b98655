// The end of a sort run: results lines to message text and succeeded entries (exact path
// matches, UTF-8 and byte-order marks, paths that match nothing, merge lines), the choice
// between an undoable replacement, a file copy and a refusal, and the sorted text put back.
#include <gtest/gtest.h>

#include "QmTest.h"
#include "qmSortResults.h"

namespace {

// Each entry carries a null pointer beside its path, so these tests match by file name alone. A
// path's position in the list is the index expected in succeeded.
qmSortEntryList SortResultsTestEntries(const std::vector<wxString>& paths) {
  qmSortEntryList entries;
  for (const wxString& p : paths) {
    qmSortFilenameNewline f;
    f.fileName = p;
    entries.push_back({nullptr, f});
  }
  return entries;
}

// Turns an entry index into a name unlike any path in the tests, so a message shows which entry
// was matched: index 1 reads doc1.txt, never b.txt.
wxString SortResultsTestName(size_t k) { return wxString::Format("doc%zu.txt", k); }

TEST(SortResults, LinesTable) {
  // Entries 0 and 3 differ only in case, which a case-blind match would confuse. Entry 2 has a
  // blank and non-ASCII letters inside its path, so trimming may touch only the ends.
  const qmSortEntryList entries =
      SortResultsTestEntries({"/w/a.txt", "/w/b.txt", wxString::FromUTF8("/w/é ü.txt"), "/w/A.txt"});
  struct Case {
    const char* name;
    wxString text;
    wxString message;
    std::vector<size_t> succeeded;
    wxString merge;
    bool mergeOk;
  };
  // Indices come in the order of the results lines: b.txt before a.txt gives {1, 0}. A path that
  // matches no entry leaves the bare marker with its colon, while a merge line loses both colon
  // and path and hands the path over in mergePath.
  const Case cases[] = {
      {"two successes in results order", "SORT SUCCESSFUL: /w/b.txt\nSORT SUCCESSFUL: /w/a.txt\n",
       "SORT SUCCESSFUL: doc1.txt\nSORT SUCCESSFUL: doc0.txt", {1, 0}, "", false},
      {"a failure names the document, adds nothing", "SORT FAILURE: /w/a.txt\n", "SORT FAILURE: doc0.txt", {}, "",
       false},
      {"the path must match exactly (case, length)", "SORT SUCCESSFUL: /w/a.TXT\nSORT SUCCESSFUL: /w/a.txt.x\n",
       "SORT SUCCESSFUL:\nSORT SUCCESSFUL:", {}, "", false},
      {"case-different path is another entry", "SORT SUCCESSFUL: /w/A.txt\n", "SORT SUCCESSFUL: doc3.txt", {3}, "",
       false},
      {"a UTF-8 path, blanks trimmed", wxString::FromUTF8("SORT SUCCESSFUL:  /w/é ü.txt  \r\n"),
       "SORT SUCCESSFUL: doc2.txt", {2}, "", false},
      {"merge lines give their text without the path",
       "SORT SUCCESSFUL: /w/a.txt\nMERGE SUCCESSFUL: /tmp/m.merge\n", "SORT SUCCESSFUL: doc0.txt\nMERGE SUCCESSFUL",
       {0}, "/tmp/m.merge", true},
      {"merge failure", "MERGE FAILURE: /tmp/m\n", "MERGE FAILURE", {}, "/tmp/m", false},
      {"other lines pass, empty ones do not", "sort: cannot read\n\nSORT SUCCESSFUL: /w/a.txt",
       "sort: cannot read\nSORT SUCCESSFUL: doc0.txt", {0}, "", false},
      {"a marker inside a line counts", "x SORT FAILURE: /w/b.txt", "SORT FAILURE: doc1.txt", {}, "", false},
      {"nothing", "", "", {}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const qmSortResults r = qmReadSortResults(c.text, entries, SortResultsTestName);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.succeeded, c.succeeded);
    EXPECT_EQ(r.mergePath, c.merge);
    EXPECT_EQ(r.mergeSucceeded, c.mergeOk);
  }
}

TEST(SortResults, FileWithByteOrderMarksAndMissingFile) {
  const std::string dir = qmtest::MakeTempDir("sort-results");
  const qmSortEntryList entries = SortResultsTestEntries({wxString::FromUTF8("/w/ö.txt")});
  const std::string utf8 = "SORT SUCCESSFUL: /w/\xc3\xb6.txt\n";
  std::string utf16("\xFF\xFE", 2);
  // Writes UTF-16 low byte first, to agree with the FF FE mark: U+00F6 becomes F6 00. One unit per
  // character is enough because the text stays below U+10000. This form has no final line end, so
  // the last line must count without one.
  for (wchar_t c : std::wstring(L"SORT SUCCESSFUL: /w/\u00f6.txt")) {
    utf16 += char(c & 0xFF);
    utf16 += char((c >> 8) & 0xFF);
  }
  // The same line as plain UTF-8, as UTF-8 with a mark and as UTF-16. A mark left in the text, or
  // a wrong decoding, would lose the match with entry 0.
  for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8, utf16}) {
    qmtest::WriteFile(dir + "/r", bytes);
    const qmSortResults r = qmReadSortResultsFile(wxString::FromUTF8(dir + "/r"), entries, SortResultsTestName);
    EXPECT_EQ(r.succeeded, std::vector<size_t>{0});
  }
  // A results file that does not exist reads as an empty result, with no message and no succeeded
  // entry.
  const qmSortResults none = qmReadSortResultsFile(wxString::FromUTF8(dir + "/missing"), entries, SortResultsTestName);
  EXPECT_TRUE(none.message.empty());
  EXPECT_TRUE(none.succeeded.empty());
}

TEST(SortResults, PutBackModes) {
  // The limit is inclusive: 104857600 is still replaced and one more is not. Above it, the second
  // argument turns a copy into a refusal; up to it, the argument changes nothing.
  EXPECT_EQ(qmSortPutBackMode(104857600, false), qmSortPutBack::Replace);
  EXPECT_EQ(qmSortPutBackMode(104857601, false), qmSortPutBack::Copy);
  EXPECT_EQ(qmSortPutBackMode(104857600, true), qmSortPutBack::Replace);
  EXPECT_EQ(qmSortPutBackMode(104857601, true), qmSortPutBack::Refuse);
  // A negative size is handled like one above the limit, not like a small one.
  EXPECT_EQ(qmSortPutBackMode(-1, false), qmSortPutBack::Copy);
  EXPECT_EQ(qmSortPutBackMode(-1, true), qmSortPutBack::Refuse);
  EXPECT_EQ(qmSortPutBackMode(0, true), qmSortPutBack::Replace);
}

TEST(SortResults, OutputTextTable) {
  struct Case {
    std::wstring in;
    // The cases show the values: 0 keeps CR LF, 1 is LF and 2 is CR.
    int type;
    bool added;
    std::wstring want;
  };
  const Case cases[] = {
      {L"a\r\nb\r\n", 2, true, L"a\rb"},      // CR document sorted with CR LF, terminator added
      {L"a\r\nb\r\n", 2, false, L"a\rb\r"},   // it had its own
      {L"a\nb\n", 1, true, L"a\nb"},
      {L"a\nb\n", 1, false, L"a\nb\n"},
      {L"a\r\nb\r\n", 0, true, L"a\r\nb"},
      {L"a\nb", 1, true, L"a\nb"},            // no terminator at the end: nothing comes off
      {L"", 2, true, L""},
  };
  for (const Case& c : cases) {
    std::wstring text = c.in;
    // The function rewrites the buffer in place and returns the length to keep: with type 2 and an
    // added end, the six characters of a\r\nb\r\n shrink to the three of a\rb. For the empty
    // string, &text[0] is the terminator, which is valid to point at.
    text.resize(qmSortOutputLength(&text[0], text.size(), c.type, c.added));
    EXPECT_EQ(text, c.want) << c.type << " " << c.added;
  }
}

}  // namespace
