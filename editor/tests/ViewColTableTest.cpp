// The text as a table over small files stored LF and CR LF: Sum Columns over a selection and a
// column block, the scan's proposed widths, the conversions to fixed columns and back with the
// saved bytes and one undo giving back the original, the refused inputs, and a file of several
// chunks with a line longer than a chunk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ViewColFakes.h"

namespace {

// Builds the expected bytes of the CR LF runs from the LF form by putting a CR before each LF. The
// input must hold LF ends only: a text already stored as CR LF would come out with two CRs. A last
// line without a terminator stays without one.
std::string TableToCrLf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Selects from offset 0 to the file size on view 0. SumColumns is given no range of its own, so a
// test makes the selection (or a column block) first.
void TableSelectAll(ColFixture& f) {
  f.Core().SetSelectPosOnPane(0, 0, f.doc.GetFileSize(), true, false, false, true, true);
}

// `ignore` is the character skipped inside a number. `total` is compared as text, so a case also
// fixes the decimals shown, not just the value.
struct SumCase {
  const char* what;
  const char* text;
  wchar_t ignore;
  const char* total;
};

TEST(ViewColTableTest, SumOfTheSelection) {
  // With the comma ignored, 1,000.50 and 2 give 1002.5; with a space ignored instead, the comma
  // splits the first number and 1 + 000.50 + 2 gives 3.5. A stopped number drops the rest of its
  // run: 1.2.3 adds 1.2 only, and 3-4 adds 3 only. The large sum lies beyond the range of a 64-bit
  // integer.
  const SumCase cases[] = {
      {"thousands separator ignored", "1,000.50\n2\n", L',', "1002.5"},
      {"a comma that is not ignored ends a number", "1,000.50\n2\n", L' ', "3.5"},
      {"decimals of the longest number", "1.25\n3\n", L',', "4.25"},
      {"trailing zero dropped", "1.10\n2.20\n", L',', "3.3"},
      {"a second point stops the number", "1.2.3\n", L',', "1.2"},
      {"only the leading number counts", "3-4\n", L',', "3"},
      {"a lone minus is 0", "- 5\n", L',', "5"},
      {"negative numbers", "-1.5 2\n-10\n", L',', "-9.5"},
      {"no numbers", "abc\ndef\n", L',', "0"},
      {"without a last terminator", "7\n8", L',', "15"},
      {"ignore NUL ignores nothing", "1,5\n", L'\0', "6"},
      {"a number longer than 256 characters", "000000000000000000000000000000000000000000000000000000000000000000000"
                                               "000000000000000000000000000000000000000000000000000000000000000000000"
                                               "000000000000000000000000000000000000000000000000000000000000000000000"
                                               "000000000000000000000000000000000000000000000000000000000000000000000"
                                               "5\n1\n", L',', "6"},
      {"a large sum", "99999999999999999999 1\n", L',', "100000000000000000000"},
  };
  for (const SumCase& c : cases) {
    ColFixture f(c.text);
    TableSelectAll(f);
    EXPECT_EQ(f.col->SumColumns(c.ignore, L'\f'), wxString(c.total)) << c.what;
    // Summing only reads: the file saved afterwards must still hold the text of the case.
    EXPECT_EQ(f.Saved(), c.text) << c.what;
  }
}

TEST(ViewColTableTest, SumOfTheColumnBlockCountsItsColumnsOnly) {
  // Lines count from 0 and both are included; columns are display columns, and the right one is
  // excluded. Columns 3 to 5 of the first case hold "20" and "2 ", which gives 22. In the tab case
  // the digits 5 and 7 stand at column 8, behind a tab that fills columns 0 to 7. After the form
  // feed the count restarts, so 1 and 2 both stand at column 0 and give 3.
  struct BlockCase {
    const char* what;
    const char* text;
    long long line1, line2, column1, column2;
    const char* total;
  } cases[] = {
      {"the middle column", "10 20 30\n1  2  3\n", 0, 1, 3, 5, "22"},
      {"columns given right to left", "10 20 30\n1  2  3\n", 0, 1, 5, 3, "22"},
      {"a number cut by the block", "12345\n", 0, 0, 1, 3, "23"},
      {"after a tab", "\t5 6\n\t7 8\n", 0, 1, 8, 9, "12"},
      {"the last column of lines of CR LF", "a 1\r\nb 2\r\n", 0, 1, 2, 3, "3"},
      {"a page break starts the columns again", "1\f23\n", 0, 0, 0, 1, "3"},
  };
  for (const BlockCase& c : cases) {
    // The text already holds its own line ends, so the fixture that takes raw bytes is used and
    // the line end is told from whether a CR occurs. The final 0 leaves the segment sizes as they
    // are.
    ColFixture f(std::string(c.text), qmENCODING_UTF8, std::string(c.text).find('\r') != std::string::npos ? qmEOL_CRLF : qmEOL_LF, 0);
    f.SelectBlock(c.line1, c.line2, c.column1, c.column2);
    EXPECT_EQ(f.col->SumColumns(L',', L'\f'), wxString(c.total)) << c.what;
  }
}

TEST(ViewColTableTest, SumInHexModeIsEmpty) {
  ColFixture f("1\n2\n");
  // The text is selected first, so that the empty result comes from hex mode and not from a
  // missing selection. Empty differs from the "0" that a text without numbers gives.
  TableSelectAll(f);
  f.Core().Data(0).hexMode = true;
  EXPECT_TRUE(f.col->SumColumns(L',', L'\f').empty());
}

// `widths` is what the call leaves in its output argument: the proposed widths when `ok` is true,
// the error message when it is false.
struct ScanCase {
  const char* what;
  const char* text;
  const char* separator;
  bool firstLine, quote, doubleQuote;
  const char* widths;
  bool ok;
};

TEST(ViewColTableTest, ScanProposesTheWidestOfEachField) {
  // The widest text of a field over the scanned lines wins: a and ccc give 3, bb and d give 2.
  // Quote characters count towards the width, so "a,b" in double quotes takes 5; with double
  // quotes off the same text splits into two pieces of 2.
  const ScanCase cases[] = {
      {"two lines", "a,bb\nccc,d", ",", false, true, true, "3, 2", true},
      {"first line only", "a,bb\nccc,d,eeee\n", ",", true, true, true, "1, 2", true},
      {"a tab", "ab\tc\nd\tefg\n", "^t", false, true, true, "2, 3", true},
      {"a capital T", "ab\tc\n", "^T", false, true, true, "2, 1", true},
      {"double quotes keep the separator", "\"a,b\",c\n", ",", false, true, true, "5, 1", true},
      {"double quotes off", "\"a,b\",c\n", ",", false, true, false, "2, 2, 1", true},
      {"single quotes", "'a,b',c\n", ",", false, true, false, "5, 1", true},
      {"a quote left open ends with the line", "'a,b\nc,d\n", ",", false, true, true, "4, 1", true},
      {"lines of fewer fields", "a,b,c\nddd\n", ",", false, true, true, "3, 1, 1", true},
      {"an empty file", "", ",", false, true, true, "", true},
      {"no separator", "a,b\n", "", false, true, true, "No separator character", false},
      {"two characters", "a,b\n", ",,", false, true, true, "Invalid Separator Character", false},
  };
  for (const ScanCase& c : cases) {
    ColFixture f(c.text);
    // Filled beforehand so that the empty file case shows that the scan clears the old text
    // instead of leaving it.
    wxString widths = "stale";
    EXPECT_EQ(f.col->ScanForColumns(c.separator, widths, c.firstLine, c.quote, c.doubleQuote), c.ok) << c.what;
    EXPECT_EQ(widths, wxString(c.widths)) << c.what;
  }
}

TEST(ViewColTableTest, ScanInCrLfCountsTheLineFeedInTheNextLine) {
  // The CR ends a line and the LF is counted as the first character of the next one, so the first
  // field of line two measures LF, d, e: 3, where the letters alone would give 2.
  ColFixture f("ab,c\nde,f\n", ColFileKind::CRLF);
  wxString widths;
  EXPECT_TRUE(f.col->ScanForColumns(",", widths, false, true, true));
  EXPECT_EQ(widths, "3, 1");
}

TEST(ViewColTableTest, FieldWidthsText) {
  // An empty piece ends the list with a 0, so 5,,7 loses its 7, while a piece that is no number
  // counts as 0 and the list goes on. A trailing comma adds nothing. The width -1 is refused when
  // it stands alone but accepted before another width.
  struct WidthsCase {
    const char* text;
    std::vector<long long> widths;
    bool ok;
  } cases[] = {
      {"10, 4, 12", {10, 4, 12}, true}, {"5,,7", {5, 0}, true}, {"x,3", {0, 3}, true},
      {"3,", {3}, true},                {"-1", {-1}, false},    {"", {}, false},
      {"-1,2", {-1, 2}, true},
  };
  for (const WidthsCase& c : cases) {
    std::vector<long long> widths;
    wxString error;
    EXPECT_EQ(qmColTableWidths(c.text, widths, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(widths, c.widths) << c.text;
    } else {
      EXPECT_EQ(error, "Invalid field lengths") << c.text;
    }
  }
  std::vector<long long> widths;
  wxString error;
  std::string many;
  // Widths past the 500th are dropped without an error.
  for (int i = 0; i < 600; ++i) many += "1,";
  EXPECT_TRUE(qmColTableWidths(many, widths, error));
  EXPECT_EQ(widths.size(), 500u);
}

// `keep`, `quote` and `doubleQuote` are passed only when `toFixed` is true; in the rows going back
// they have no effect.
struct ConvertCase {
  const char* what;
  bool toFixed;
  const char* text;  // LF form
  const char* separator;
  const char* widths;
  bool keep, quote, doubleQuote;
  const char* after;  // LF form
};

// Going to fixed columns, a field is padded or cut to its width: a line "a" with widths 2 and 3
// becomes a, one space, a comma, three spaces and a comma. Going back, the line is cut by width
// and the padding dropped: abcde with widths 2, 0, 3 gives ab, an empty field and cde. With the
// single width 3, the pieces "ab ", "cd " and "ef " all belong to the last field and are joined
// without separators.
const ConvertCase kConvertCases[] = {
    {"kept delimiters", true, "a,b\n", ",", "3, 3", true, true, true, "a  ,b  ,\n"},
    {"without delimiters", true, "a,b\n", ",", "3, 3", false, true, true, "a  b  \n"},
    {"a field cut to its width", true, "abcdef,b\n", ",", "3, 3", true, true, true, "abc,b  ,\n"},
    {"double quotes keep the separator", true, "\"a,b\",c\n", ",", "6, 2", true, true, true, "\"a,b\" ,c ,\n"},
    {"missing fields added", true, "a\n", ",", "2, 3", true, true, true, "a ,   ,\n"},
    {"missing fields without delimiters", true, "a\n", ",", "2, 3", false, true, true, "a    \n"},
    {"the last width for further fields", true, "a,b,c\n", ",", "2", false, true, true, "a b c \n"},
    {"a line ending after a separator", true, "a,\n", ",", "3, 3", true, true, true, "a  ,\n"},
    {"the last line without terminator", true, "a,b\nc,d", ",", "3, 3", true, true, true, "a  ,b  ,\nc  ,d"},
    {"a tab separator", true, "a\tb\n", "^t", "2, 2", true, true, true, "a \tb \t\n"},
    {"back with kept delimiters", false, "a  ,b  ,\n", ",", "3, 3", true, true, true, "a,b\n"},
    {"back without delimiters", false, "a  b  \n", ",", "3, 3", true, true, true, "a,b\n"},
    {"back: only the first field", false, "abc\n", ",", "3, 3, 3", true, true, true, "abc,,\n"},
    {"back: the last field in pieces", false, "ab cd ef \n", ",", "3", true, true, true, "abcdef\n"},
    {"back: a width of 0", false, "abcde\n", ",", "2,0,3", true, true, true, "ab,,cde\n"},
    {"back: a space separator keeps spaces", false, "a  b  \n", " ", "3, 3", true, true, true, "a   b  \n"},
    {"back: trailing tabs removed", false, "a\t\tb\t\t\n", ",", "3, 3", true, true, true, "a,b\n"},
    {"back: the last line without terminator", false, "a  b\n", ",", "3, 3", true, true, true, "a,b\n"},
};

TEST(ViewColTableTest, ConversionsSaveTheirBytesAndUndoGivesTheOriginal) {
  for (const ConvertCase& c : kConvertCases)
    for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF}) {
      const bool crlf = kind == ColFileKind::CRLF;
      const std::string what = std::string(c.what) + (crlf ? " (CR LF)" : " (LF)");
      ColFixture f(c.text, kind);
      // Taken from the disk before the conversion, so the undo is compared with the bytes as
      // stored, CR LF included.
      const std::string before = f.Saved();
      const bool ran = c.toFixed ? f.col->ConvertFileToFixedColumns(c.separator, c.widths, c.keep, c.quote,
                                                                     c.doubleQuote)
                                 : f.col->ConvertFileFromFixedColumns(c.separator, c.widths);
      EXPECT_TRUE(ran) << what;
      EXPECT_EQ(f.Saved(), crlf ? TableToCrLf(c.after) : std::string(c.after)) << what;
      EXPECT_TRUE(f.Host().errors.empty()) << what;
      // A single call must bring everything back: the whole conversion is one undo step, however
      // many lines it changed.
      f.doc.RestoreUndo(f.Undo());
      EXPECT_EQ(f.Saved(), before) << what;
    }
}

TEST(ViewColTableTest, ConversionsAfterAByteOrderMarkLeaveItAlone) {
  const std::string bom = "\xEF\xBB\xBF";
  const std::string path = qmtest::MakeTempDir("colbom") + "/t.txt";
  qmtest::WriteFile(path, bom + "a,b\n");
  // ColFixture opens its file with a mark length of 0, so this test sets up the core, host and
  // column mode itself and passes 3, the size of the UTF-8 mark.
  EditFixture f;
  ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 3, qmEOL_LF));
  ColTestHost colHost;
  qmViewCol col(f.Core(), colHost);
  auto saved = [&] {
    EXPECT_TRUE(f.Host().UpdateFile());
    return ColReadBytes(path);
  };
  EXPECT_TRUE(col.ConvertFileToFixedColumns(",", "2,2", true, true, true));
  EXPECT_EQ(saved(), bom + "a ,b ,\n");
  wxString widths;
  EXPECT_TRUE(col.ScanForColumns(",", widths, false, true, true));
  // The scan reads the fixed form just saved. The last separator leaves an empty third field,
  // hence the 0, and the first width is 2 because the mark is not counted.
  EXPECT_EQ(widths, "2, 2, 0");
  EXPECT_TRUE(col.ConvertFileFromFixedColumns(",", "2,2"));
  EXPECT_EQ(saved(), bom + "a,b\n");
}

TEST(ViewColTableTest, RefusedConversionsChangeNothing) {
  struct RefusalCase {
    const char* what;
    const char* separator;
    const char* widths;
    bool readOnly, hex;
    const char* message;  // null: none shown
  } cases[] = {
      {"empty widths", ",", "", false, false, "Invalid field lengths"},
      {"the width -1", ",", "-1", false, false, "Invalid field lengths"},
      {"no separator", "", "3", false, false, "No separator character"},
      {"a separator of two characters", ";;", "3", false, false, "Invalid Separator Character"},
      {"read-only", ",", "3", true, false, nullptr},
      {"hex mode", ",", "3", false, true, nullptr},
  };
  for (const RefusalCase& c : cases)
    for (bool toFixed : {true, false}) {
      ColFixture f("a,b\n");
      f.doc.SetDiskFileName(wxString::FromUTF8(f.path));
      f.doc.SetReadOnly(c.readOnly, false);
      // Checks that the read-only state took hold, without which the refusal below would prove
      // nothing.
      ASSERT_EQ(f.doc.IsReadOnly(), c.readOnly);
      f.Core().Data(0).hexMode = c.hex;
      EXPECT_FALSE(toFixed ? f.col->ConvertFileToFixedColumns(c.separator, c.widths, true, true, true)
                           : f.col->ConvertFileFromFixedColumns(c.separator, c.widths))
          << c.what;
      // Both states are taken back before saving, so the comparison of the bytes does not depend
      // on how a save behaves under them.
      f.Core().Data(0).hexMode = false;
      f.doc.SetReadOnly(false, false);
      EXPECT_EQ(f.Saved(), "a,b\n") << c.what;
      if (c.message) {
        // Bad arguments show exactly one message; read-only and hex mode refuse without any.
        ASSERT_EQ(f.Host().errors.size(), 1u) << c.what;
        EXPECT_EQ(f.Host().errors[0], c.message) << c.what;
      } else {
        EXPECT_TRUE(f.Host().errors.empty()) << c.what;
      }
    }
}

// Large texts are compared without printing them: the first difference and the sizes.
::testing::AssertionResult TableSameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  // When one text is the start of the other, `at` equals the shorter size, for which substr gives
  // an empty string rather than throwing.
  return ::testing::AssertionFailure() << "sizes " << got.size() << " and " << want.size() << ", first difference at "
                                       << at << ": \"" << got.substr(at, 40) << "\" for \"" << want.substr(at, 40)
                                       << "\"";
}

TEST(ViewColTableTest, AFileOfSeveralChunksRoundTripsAndALongLineIsCut) {
  // Lines of three fields narrower than their widths, then one line whose first field is longer
  // than a chunk of the file.
  std::string text;
  // The fields are at most 6, 6 and 3 characters long (119999, six x, 999), so the widths used
  // below cut nothing here and these lines come back unchanged. Every seventh line has an empty
  // middle field.
  for (int i = 0; i < 120000; ++i)
    text += std::to_string(i) + "," + std::string(size_t(i % 7), 'x') + "," + std::to_string(i * 7 % 1000) + "\n";
  const std::string longField(3 << 20, 'y');
  const std::string plain = text;
  text += longField + ",z\n";
  ColFixture f(text);
  wxString widths;
  EXPECT_TRUE(f.col->ScanForColumns(",", widths, false, true, true));
  EXPECT_EQ(widths, wxString::Format("%d, 6, 3", int(longField.size())));
  EXPECT_TRUE(f.col->ConvertFileToFixedColumns(",", "6, 6, 3", true, true, true));
  const std::string fixed = f.Saved();
  // The 3 MiB field is cut to six characters, z is padded to 6, and the missing third field is
  // added as three spaces.
  EXPECT_EQ(fixed.substr(fixed.size() - 20), "\nyyyyyy,z     ,   ,\n");
  EXPECT_TRUE(f.col->ConvertFileFromFixedColumns(",", "6, 6, 3"));
  // The cut is final for the conversion back, and the added third field stays as an empty one,
  // hence the comma after z.
  EXPECT_TRUE(TableSameBytes(f.Saved(), plain + "yyyyyy,z,\n"));
  // The two conversions are two undo steps, taken back newest first: the first undo gives the
  // fixed form, the second the original with its long field whole.
  f.doc.RestoreUndo(f.Undo());
  EXPECT_TRUE(TableSameBytes(f.Saved(), fixed));
  f.doc.RestoreUndo(f.Undo());
  EXPECT_TRUE(TableSameBytes(f.Saved(), text));
}

}  // namespace
