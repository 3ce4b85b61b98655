// Hard wrap, trim trailing spaces, return to wrap and the word count through a real document and
// view: tables of small files, one undo step restoring text and selection, files of more than two
// chunks against sed and wc, and a wrap and join round trip measured by a real control.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <random>
#include <string>

#include "../textctrl/tests/TextCtrlLinesFakes.h"
#include "ViewEditFakes.h"
#include "qmConfig.h"
#include "qmViewCol.h"

namespace {

bool WrapTrimShell(const std::string& command) { return std::system(command.c_str()) == 0; }

// "Max Columns" set for one test: the kept length of a pane without a measure of its own.
class WrapTrimTestMaxColumns {
 public:
  explicit WrapTrimTestMaxColumns(long long columns) : old(qmConfig::Instance()->maxColumns) {
    qmConfig::Instance()->maxColumns = columns;
  }
  ~WrapTrimTestMaxColumns() { qmConfig::Instance()->maxColumns = old; }

 private:
  long long old;
};

class ViewWrapTrim : public ::testing::Test {
 protected:
  std::string dir = qmtest::MakeTempDir("view-wrap-trim");
  std::string path;
  std::unique_ptr<EditFixture> fx;
  int files = 0;

  // Opens bytes as a fresh document (UTF-8 unless told), the terminator type as given.
  bool Open(const std::string& bytes, qmFileEOL eol = qmEOL_LF, qmFileEncoding encoding = qmENCODING_UTF8) {
    path = dir + "/f" + std::to_string(files++);
    qmtest::WriteFile(path, bytes);
    fx = std::make_unique<EditFixture>();
    return fx->Open(path, encoding, 0, eol);
  }
  qmViewCore& Core() { return fx->Core(); }
  std::string Bytes() { return qmtest::ReadFile(path); }
  long long UndoEnd() { return fx->doc.undoEnd; }
  void Undo() { fx->doc.RestoreUndo(fx->Undo()); }
  void Select(long long a, long long b) { Core().SetSelectPosOnPane(0, a, b, true, false, false, true, true); }
  long long SelStart() { return Core().GetFileSelStartPosOnPane(0, 0); }
  long long SelEnd() { return Core().GetFileSelEndPosOnPane(0, 0); }
};

// Wrap in a pane without a measure of its own: "Max Columns" characters are kept.
TEST_F(ViewWrapTrim, WrapWithoutAControlKeepsMaxColumns) {
  WrapTrimTestMaxColumns columns(10);
  const struct {
    const char* name;
    std::string in;
    qmFileEOL eol;
    long long selStart, selEnd;  // -1: no selection
    std::string want;
  } cases[] = {
      {"LF file", "aaaa bbbb cccc dddd\nshort\n", qmEOL_LF, -1, -1, "aaaa bbbb\ncccc dddd\nshort\n"},
      {"CR LF file", "aaaa bbbb cccc dddd\r\nshort\r\n", qmEOL_CRLF, -1, -1, "aaaa bbbb\r\ncccc dddd\r\nshort\r\n"},
      {"inside a word", "abcdefghijklmno\n", qmEOL_LF, -1, -1, "abcdefghij\nklmno\n"},
      // Measured from the selection start, not from its line start.
      {"selection mid-line", "xxxxx aaaa bbbb cccc\nnext line is long\n", qmEOL_LF, 6, 21,
       "xxxxx aaaa bbbb\ncccc\nnext line is long\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.in, c.eol));
    if (c.selStart >= 0) Select(c.selStart, c.selEnd);
    EXPECT_EQ(Core().WrapToReturn(10), qmConversionOutcome::Converted);
    EXPECT_EQ(Bytes(), c.want);
    if (c.selStart >= 0) {
      EXPECT_EQ(SelStart(), c.selStart);
      EXPECT_EQ(SelEnd(), c.selEnd + (long long)(c.want.size() - c.in.size()));
    }
    Undo();
    EXPECT_EQ(Bytes(), c.in);
    if (c.selStart >= 0) {
      EXPECT_EQ(SelStart(), c.selStart);
      EXPECT_EQ(SelEnd(), c.selEnd);
    }
  }
  // Lines that all fit: no change, no undo step.
  ASSERT_TRUE(Open("short\nlines\n"));
  const long long undo = UndoEnd();
  EXPECT_EQ(Core().WrapToReturn(10), qmConversionOutcome::Unchanged);
  EXPECT_EQ(UndoEnd(), undo);
}

TEST_F(ViewWrapTrim, ReturnToWrapTable) {
  const struct {
    const char* name;
    std::string in;
    qmFileEOL eol;
    std::string want;
  } cases[] = {
      {"three words and a blank line", "one\ntwo\nthree\n\nfour\n", qmEOL_LF, "one two three\n\nfour\n"},
      {"a line ending in a space", "one \ntwo\n", qmEOL_LF, "one two\n"},
      {"next line starting with a tab", "one\n\ttwo\n", qmEOL_LF, "one\ttwo\n"},
      {"CR LF pairs joined by one space", "one\r\ntwo\r\nthree\r\n\r\nfour\r\n", qmEOL_CRLF,
       "one two three\r\n\r\nfour\r\n"},
      {"final terminator kept", "one\ntwo\n", qmEOL_LF, "one two\n"},
      {"no final terminator", "one\ntwo", qmEOL_LF, "one two"},
      {"a line of spaces separates nothing", "one\n   \ntwo\n", qmEOL_LF, "one   two\n"},
      {"several blank lines stay", "a\nb\n\n\n\nc\nd\n", qmEOL_LF, "a b\n\n\n\nc d\n"},
      {"a blank first line stays", "\none\ntwo\n", qmEOL_LF, "\none two\n"},
      {"CR CR LF never joined", "one\r\r\ntwo\nthree\n", qmEOL_LF, "one\r\r\ntwo three\n"},
      {"classic Mac CR", "one\rtwo\r\rthree\r", qmEOL_CR, "one two\r\rthree\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.in, c.eol));
    EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_RETURN_TO_WRAP), qmConversionOutcome::Converted);
    EXPECT_EQ(Bytes(), c.want);
    Undo();
    EXPECT_EQ(Bytes(), c.in);
  }
  // Nothing to join: no change, no undo step.
  ASSERT_TRUE(Open("a\n\nb\n"));
  const long long undo = UndoEnd();
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_RETURN_TO_WRAP), qmConversionOutcome::Unchanged);
  EXPECT_EQ(UndoEnd(), undo);
}

// Return to wrap of a selection keeps the terminator at its end and selects the joined text;
// one undo restores text and selection.
TEST_F(ViewWrapTrim, ReturnToWrapOfASelection) {
  const std::string in = "keep\nthis\none\ntwo\nthree\nkeep\n";
  ASSERT_TRUE(Open(in));
  Select(10, 24);  // "one\ntwo\nthree\n"
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_RETURN_TO_WRAP), qmConversionOutcome::Converted);
  EXPECT_EQ(Bytes(), "keep\nthis\none two three\nkeep\n");
  EXPECT_EQ(SelStart(), 10);
  EXPECT_EQ(SelEnd(), 24);
  Undo();
  EXPECT_EQ(Bytes(), in);
  EXPECT_EQ(SelStart(), 10);
  EXPECT_EQ(SelEnd(), 24);
}

// Trim takes the whole file also with a selection, and the selection follows its text.
TEST_F(ViewWrapTrim, TrimFollowsTheSelectionAndUndoes) {
  const std::string in = "ab  \ncd\t \nef \t";
  ASSERT_TRUE(Open(in));
  Select(5, 7);  // "cd"
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Converted);
  EXPECT_EQ(Bytes(), "ab\ncd\nef");
  EXPECT_EQ(SelStart(), 3);
  EXPECT_EQ(SelEnd(), 5);
  Undo();
  EXPECT_EQ(Bytes(), in);
  EXPECT_EQ(SelStart(), 5);
  EXPECT_EQ(SelEnd(), 7);

  // Without a selection the caret stays before its character.
  ASSERT_TRUE(Open("ab  \ncd  \n"));
  Select(5, 5);
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Converted);
  EXPECT_EQ(Bytes(), "ab\ncd\n");
  EXPECT_EQ(Core().GetFileCurPosOnPane(0, 0), 3);

  // Nothing to remove (a form feed, a no-break space and a run of 20,001 blanks stay): no
  // change, no undo step.
  ASSERT_TRUE(Open("a\f\nb\xc2\xa0\nx" + std::string(20001, ' ') + "\n"));
  const long long undo = UndoEnd();
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Unchanged);
  EXPECT_EQ(UndoEnd(), undo);
  EXPECT_FALSE(fx->doc.IsModified());
}

// Seeded text of more than two chunks against sed; a CR LF copy (unix2dos) keeps its CRs.
TEST_F(ViewWrapTrim, TrimOfLargeFilesMatchesSed) {
  std::mt19937 rng(30524);
  std::string text;
  while (text.size() < 2600000) {
    std::string line;
    for (int w = int(rng() % 8); w > 0; --w) {
      const unsigned kind = rng() % 12;
      if (kind == 0)
        line += '\t';
      else if (kind == 1)
        line += "\xc3\xa9\xc3\xa9";
      else if (kind == 2)
        line += '\f';
      else if (kind == 3)
        line += "\xc2\xa0";
      else
        line += std::string(1 + rng() % 7, char('a' + rng() % 26));
      line += std::string(rng() % 3, ' ');
    }
    if (rng() % 3 == 0) line += std::string(rng() % 40, rng() % 2 ? ' ' : '\t');
    if (rng() % 500 == 0) line += std::string(5000 + rng() % 14000, ' ');
    text += line + "\n";
  }
  for (bool crlf : {false, true}) {
    SCOPED_TRACE(crlf ? "CR LF" : "LF");
    const std::string src = dir + "/src";
    qmtest::WriteFile(src, text);
    ASSERT_TRUE(WrapTrimShell("LC_ALL=C.UTF-8 sed 's/[ \\t]*$//' '" + src + "' > '" + src + ".ref'"));
    if (crlf) {
      ASSERT_TRUE(WrapTrimShell("unix2dos -q '" + src + "' '" + src + ".ref'"));
    }
    ASSERT_TRUE(Open(qmtest::ReadFile(src), crlf ? qmEOL_CRLF : qmEOL_LF));
    EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Converted);
    EXPECT_TRUE(Bytes() == qmtest::ReadFile(src + ".ref")) << "trimmed file differs from sed's";
  }
}

// Wrapped at C by a real control's measure, then joined again: single-spaced paragraphs
// separated by blank lines come back byte for byte.
TEST_F(ViewWrapTrim, WrapThenReturnToWrapGivesBackTheParagraphs) {
  textctrl_test::ScopedWordFiles words;
  textctrl_test::LinesCtrl ctrl;
  std::mt19937 rng(30123);
  std::string text;
  for (int p = 0; p < 300; ++p) {
    if (p) text += "\n";
    for (int w = 1 + int(rng() % 60); w > 0; --w) {
      text += std::string(1 + rng() % 9, char('a' + rng() % 26));
      text += w > 1 ? " " : "\n";
    }
  }
  for (long long column : {12LL, 30LL, 79LL}) {
    SCOPED_TRACE("column " + std::to_string(column));
    ASSERT_TRUE(Open(text));
    fx->Ctrl().clip = [&](const wchar_t* t, long long n, long long c) { return ctrl.WrapLine(t, n, c, nullptr); };
    EXPECT_EQ(Core().WrapToReturn(column), qmConversionOutcome::Converted);
    const std::string wrapped = Bytes();
    EXPECT_NE(wrapped, text);
    size_t longest = 0, from = 0;
    for (size_t nl; (nl = wrapped.find('\n', from)) != std::string::npos; from = nl + 1)
      longest = std::max(longest, nl - from);
    EXPECT_LT((long long)longest, column);
    EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_RETURN_TO_WRAP), qmConversionOutcome::Converted);
    EXPECT_TRUE(Bytes() == text) << "wrap and join did not give back the text";
  }
}

// The word count against wc under C.UTF-8 on files of more than two chunks.
TEST_F(ViewWrapTrim, WordCountMatchesWc) {
  std::mt19937 rng(30589);
  std::string text;
  while (text.size() < 2600000) {
    for (int w = int(rng() % 10); w > 0; --w) {
      for (int k = 1 + int(rng() % 8); k > 0; --k) text += rng() % 5 ? std::string(1, char('a' + rng() % 26)) : "\xd0\xb6";
      text += rng() % 6 ? " " : "\t  ";
    }
    text += "\n";
  }
  const struct {
    const char* name;
    bool crlf, dropLast;
  } cases[] = {{"LF", false, false}, {"CR LF", true, false}, {"no final terminator", false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string src = dir + "/wc";
    qmtest::WriteFile(src, c.dropLast ? text.substr(0, text.size() - 1) + "end" : text);
    if (c.crlf) ASSERT_TRUE(WrapTrimShell("unix2dos -q '" + src + "'"));
    ASSERT_TRUE(WrapTrimShell("LC_ALL=C.UTF-8 wc -lwm < '" + src + "' > '" + src + ".wc'"));
    long long lines = 0, words = 0, chars = 0;
    ASSERT_EQ(std::sscanf(qmtest::ReadFile(src + ".wc").c_str(), "%lld %lld %lld", &lines, &words, &chars), 3);
    ASSERT_TRUE(Open(qmtest::ReadFile(src), c.crlf ? qmEOL_CRLF : qmEOL_LF));
    const long long size = fx->doc.GetFileSize();
    ASSERT_FALSE(Core().IsFileRangeInSegmentOnPane(0, 0, size)) << "the file must be read in chunks";
    WORDCOUNTSTATS stats;
    Core().WordCount(0, size, false, stats);
    EXPECT_EQ(stats.words[0], words);
    EXPECT_EQ(stats.chars[0], chars);
    EXPECT_EQ(stats.lines[0], lines + (c.dropLast ? 1 : 0));
    // An empty selection gives zeros and leaves the file's figures.
    Core().WordCount(100, 100, true, stats);
    EXPECT_EQ(stats.words[1], 0);
    EXPECT_EQ(stats.lines[1], 0);
    EXPECT_EQ(stats.chars[1], 0);
    EXPECT_EQ(stats.nonWhiteChars[1], 0);
    EXPECT_EQ(stats.words[0], words);
  }
  // A CR-only file counts its CRs; a small range comes from the segment.
  ASSERT_TRUE(Open("one two\rthree\rfour", qmEOL_CR));
  WORDCOUNTSTATS stats;
  Core().WordCount(0, 18, true, stats);
  EXPECT_EQ(stats.words[1], 4);
  EXPECT_EQ(stats.lines[1], 3);
  EXPECT_EQ(stats.chars[1], 18);
  EXPECT_EQ(stats.nonWhiteChars[1], 15);
}

// A UTF-8 file is counted from its bytes where they are ASCII: the figures equal those of the
// file read through the decoder, for ASCII runs across the reading blocks, characters of two to
// four bytes cut by a block's end, runs just under and over the shortest counted run, bytes
// that do not decode and a zero byte, over the whole file and over ranges that begin inside a
// character.
TEST_F(ViewWrapTrim, WordCountOfAsciiBytesEqualsTheDecodedCount) {
  std::mt19937 rng(911);
  auto words = [&](size_t size) {
    std::string text;
    while (text.size() < size) {
      text += std::string(1 + rng() % 9, char('a' + rng() % 26));
      const unsigned r = unsigned(rng() % 20);
      text += r == 0 ? "\n" : r == 1 ? "\t" : r == 2 ? "\r\n" : " ";
    }
    text.resize(size);
    return text;
  };
  const size_t block = size_t(1) << 20;
  auto at = [](std::string text, size_t pos, const std::string& piece) { return text.replace(pos, piece.size(), piece); };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"ASCII over three blocks", words(3 * block + 17)},
      {"two bytes across a block end", at(words(2 * block), block - 1, "\xd0\xb6")},
      {"three bytes across a block end", at(words(2 * block), block - 2, "\xe2\x82\xac")},
      {"four bytes across a block end", at(words(2 * block), block - 1, "\xf0\x9f\x98\x80")},
      {"runs just under and over the shortest counted", at(at(words(2 * block), 4095, "\xd0\xb6"), 4095 + 2 + 4096, "\xc3\xa9")},
      {"bytes that do not decode", at(at(words(2 * block + 5), 700000, "\xff"), block + 3, "\x80\xc3")},
      {"a zero byte", at(words(block + 100), 5000, std::string(1, '\0'))},
      {"no final terminator", words(block + 4097) + "end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.bytes));
    const long long size = fx->doc.GetFileSize();
    ASSERT_FALSE(Core().IsFileRangeInSegmentOnPane(0, 0, size)) << "the file must be read in chunks";
    for (const auto& range : {std::pair<long long, long long>{0, size}, {3, size - 1}, {(long long)block - 1, size}}) {
      qmWordCounter decoded(L'\n');
      ASSERT_TRUE(Core().ReadFileChunks(range.first, range.second, [&](const wchar_t* text, long long n) {
        decoded.Add(text, n);
        return true;
      }));
      WORDCOUNTSTATS expected, stats;
      decoded.Store(expected, false);
      Core().WordCount(range.first, range.second, false, stats);
      EXPECT_EQ(stats.words[0], expected.words[0]) << "from " << range.first;
      EXPECT_EQ(stats.lines[0], expected.lines[0]) << "from " << range.first;
      EXPECT_EQ(stats.chars[0], expected.chars[0]) << "from " << range.first;
      EXPECT_EQ(stats.nonWhiteChars[0], expected.nonWhiteChars[0]) << "from " << range.first;
    }
  }
}

// The column block a whole-line conversion leaves selected.
class WrapTrimColumnRecorder : public qmViewColumnCommands {
 public:
  bool CutCopyPasteColumn(int, long long, long long, long long, long long, const wchar_t*, bool,
                          const qmColumnNumbers*) override {
    return false;
  }
  bool ColMultilineSelect(bool) override { return false; }
  bool GetColumns(long long&, long long&) override { return false; }
  bool SetColumnSelection(long long l1, long long l2, long long c1, long long c2, bool, bool) override {
    calls.push_back({l1, l2, c1, c2});
    return true;
  }
  std::vector<std::vector<long long>> calls;
};

// In column mode the block's lines are converted whole; afterwards the block runs from its first
// line to the last line the text now takes (return to wrap), over the kept lengths (wrap) or
// over its columns as before (trim).
TEST_F(ViewWrapTrim, ColumnBlockAfterwards) {
  WrapTrimTestMaxColumns columns(10);
  const struct {
    const char* name;
    std::string in;
    int command;  // 0: wrap at 10
    long long selEnd;
    std::string want;
    std::vector<long long> block;
  } cases[] = {
      {"wrap", "aaaa bbbb cccc\nxx\n", 0, 16, "aaaa bbbb cc\ncc\nxx\n", {0, 1, 2, 10}},
      {"return to wrap", "one\ntwo\n\nthree\nfour\n", qmCMD_RETURN_TO_WRAP, 20, "one two\n\nthree four\n", {0, 3, 2, 6}},
      {"trim", "one  \ntwo \nthree\n", qmCMD_TRIM_TRAILING_SPACES, 12, "one\ntwo\nthree\n", {0, 2, 2, 6}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Open(c.in));
    WrapTrimColumnRecorder recorder;
    fx->Host().columns = &recorder;
    qmViewData& d = Core().Data(0);
    d.columnMode = true;
    d.columnStart = 2;
    d.columnEnd = 6;
    Select(2, c.selEnd);
    const qmConversionOutcome outcome =
        c.command ? Core().TrimSpacesReturns(c.command) : Core().WrapToReturn(10);
    EXPECT_EQ(outcome, qmConversionOutcome::Converted);
    EXPECT_EQ(Bytes(), c.want);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], c.block);
    fx->Host().columns = nullptr;
  }
}

// Read-only documents and hex mode are refused without a message.
TEST_F(ViewWrapTrim, RefusalsChangeNothing) {
  ASSERT_TRUE(Open("ab  \none\ntwo\n"));
  Core().Data(0).hexMode = true;
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES), qmConversionOutcome::Refused);
  EXPECT_EQ(Core().TrimSpacesReturns(qmCMD_RETURN_TO_WRAP), qmConversionOutcome::Refused);
  EXPECT_EQ(Core().WrapToReturn(2), qmConversionOutcome::Refused);
  EXPECT_EQ(Core().TrimSpacesReturns(12345), qmConversionOutcome::Refused);
  EXPECT_EQ(Bytes(), "ab  \none\ntwo\n");
  EXPECT_TRUE(fx->Host().errors.empty());
}

}  // namespace
