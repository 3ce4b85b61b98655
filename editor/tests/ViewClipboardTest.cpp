// The view's copy, cut and paste on small files: the texts of several carets joined with the
// document's terminator and split over the carets again, texts that must not split, pasted line
// ends made the document's, the caret line copied and cut without a selection, paste-and-copy,
// appending, a clipboard that refuses the text, read-only documents, column blocks through
// column mode's commands, and the character properties at the caret.
#include <gtest/gtest.h>

#include "qmConfig.h"
#include "ViewEditFakes.h"
#include "qmViewCol.h"

namespace {

// Sets a boolean setting for one test and puts the old value back.
class ClipScopedSetting {
 public:
  ClipScopedSetting(bool qmConfig::*field, bool value) : field(field) {
    old = qmConfig::Instance()->*field;
    qmConfig::Instance()->*field = value;
  }
  ~ClipScopedSetting() { qmConfig::Instance()->*field = old; }

 private:
  bool qmConfig::*field;
  bool old;
};

struct ClipFixture : CasesFixture {
  using CasesFixture::CasesFixture;
  // Caret selections a..b in file positions; the first becomes the main selection before the
  // others are added.
  void Carets(std::initializer_list<std::pair<long long, long long>> ranges) {
    bool first = true;
    for (const auto& r : ranges) {
      if (first)
        Select(r.first, r.second);
      else
        Core().AddCaretOnPane(0, r.first, r.second, true);
      first = false;
    }
  }
  std::wstring& Clip() { return Host().clipboard; }
};

TEST(ViewClipboard, CopyAtThreeCaretsJoinsWithTheTerminatorAndPasteSplitsIt) {
  struct Case {
    qmFileEOL eol;
    const char* eolBytes;
    const wchar_t* joined;
  };
  const Case cases[] = {{qmEOL_LF, "\n", L"a\nb\nc\n"}, {qmEOL_CRLF, "\r\n", L"a\r\nb\r\nc\r\n"}, {qmEOL_CR, "\r", L"a\rb\rc\r"}};
  for (const Case& c : cases) {
    const std::string t = c.eolBytes;
    ClipFixture f("a-b-c" + t + "XYZ" + t, 1, c.eol);
    f.Carets({{0, 1}, {2, 3}, {4, 5}});
    ASSERT_EQ(f.Core().Data(0).numCarets, 3);
    EXPECT_TRUE(f.Core().EditCopy(false));
    EXPECT_EQ(f.Clip(), c.joined);
    ASSERT_EQ(f.Host().history.size(), 1u);
    EXPECT_EQ(f.Host().history[0], c.joined);
    // Pasted at three carets: one line each, without terminators.
    const long long line2 = 5 + static_cast<long long>(t.size());
    f.Core().ReleaseAllCaretsOnPane(0);
    f.Carets({{line2, line2}, {line2 + 1, line2 + 1}, {line2 + 2, line2 + 2}});
    EXPECT_TRUE(f.Core().EditPaste());
    EXPECT_EQ(f.Saved(), "a-b-c" + t + "aXbYcZ" + t) << c.eolBytes;
    // One undo step takes the whole paste back.
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), "a-b-c" + t + "XYZ" + t);
  }
}

TEST(ViewClipboard, TextsThatDoNotSplitGoWholeToEveryCaret) {
  struct Case {
    const char* what;
    const wchar_t* clip;
    int carets;
    const char* after;
  };
  // Carets at 1 and 3 of "0123\n".
  const Case cases[] = {
      {"one terminator for two carets", L"a\nb", 2, "0a\nb12a\nb3\n"},
      {"a terminator at the start", L"\na\n", 2, "0\na\n12\na\n3\n"},
      {"an empty piece", L"a\n\n", 2, "0a\n\n12a\n\n3\n"},
      {"two terminators, text after the last", L"a\nb\nc", 2, "0a\nb\nc12a\nb\nc3\n"},
      {"two pieces for two carets", L"a\nb\n", 2, "0a12b3\n"},
  };
  for (const Case& c : cases) {
    ClipFixture f("0123\n");
    f.Carets({{1, 1}, {3, 3}});
    f.Clip() = c.clip;
    f.Core().EditPaste();
    EXPECT_EQ(f.Saved(), c.after) << c.what;
  }
}

TEST(ViewClipboard, PastedLineEndsBecomeTheDocuments) {
  struct Case {
    qmFileEOL eol;
    const char* file;
    const char* after;
    long long normalized;  // NormalizeLineEndings' result for the text
  };
  const wchar_t* text = L"x\r\ny\r\nz";
  const Case cases[] = {
      {qmEOL_LF, "-\n", "x\ny\nz-\n", 5},
      {qmEOL_CR, "-\r", "x\ry\rz-\r", 5},
      {qmEOL_CRLF, "-\r\n", "x\r\ny\r\nz-\r\n", 0},
  };
  for (const Case& c : cases) {
    ClipFixture f(c.file, 1, c.eol);
    std::vector<wchar_t> out;
    EXPECT_EQ(f.Core().NormalizeLineEndings(text, 7, out), c.normalized) << c.file;
    EXPECT_TRUE(f.Core().PasteSelect(text, 7));
    EXPECT_EQ(f.Saved(), c.after);
  }
  // Mixed ends in a CR LF document: lone CR and lone LF become pairs, pairs stay.
  ClipFixture f("", 1, qmEOL_CRLF);
  std::vector<wchar_t> out;
  const std::wstring mixed = L"a\rb\nc\r\nd\n\r";
  const long long n = f.Core().NormalizeLineEndings(mixed.c_str(), static_cast<long long>(mixed.size()), out);
  EXPECT_EQ(std::wstring(out.data(), size_t(n)), L"a\r\nb\r\nc\r\nd\r\n\r\n");
}

TEST(ViewClipboard, CopyNoSelectTakesTheCaretLines) {
  {
    // Off: nothing copied, the history unchanged.
    ClipScopedSetting off(&qmConfig::copyNoSelect, false);
    ClipFixture f("one\ntwo\n");
    f.Clip() = L"kept";
    f.Select(1, 1);
    EXPECT_FALSE(f.Core().EditCopy(false));
    EXPECT_EQ(f.Clip(), L"kept");
    EXPECT_TRUE(f.Host().history.empty());
    f.Core().EditCut(false);
    EXPECT_EQ(f.Saved(), "one\ntwo\n");
  }
  ClipScopedSetting on(&qmConfig::copyNoSelect, true);
  {
    // One caret: its line with the terminator; the caret goes back where it was.
    ClipFixture f("one\ntwo\n");
    f.Select(5, 5);
    EXPECT_TRUE(f.Core().EditCopy(false));
    EXPECT_EQ(f.Clip(), L"two\n");
    EXPECT_EQ(f.Core().Data(0).caretPos, 5);
    EXPECT_EQ(f.Core().Data(0).selStart, f.Core().Data(0).selEnd);
    f.Core().EditCut(false);
    EXPECT_EQ(f.Saved(), "one\n");
  }
  {
    // Three carets, two on one line: two lines copied, those two lines cut.
    ClipFixture f("aa\nbbbb\ncc\ndd\n");
    f.Carets({{4, 4}, {1, 1}, {6, 6}});
    EXPECT_TRUE(f.Core().EditCopy(false));
    EXPECT_EQ(f.Clip(), L"aa\nbbbb\n");
    f.Core().EditCut(false);
    EXPECT_EQ(f.Saved(), "cc\ndd\n");
    f.UndoAll();
    EXPECT_EQ(f.Saved(), "aa\nbbbb\ncc\ndd\n");
  }
}

TEST(ViewClipboard, PasteAndCopyExchangesWithOneCaretAndOnlyPastesWithSeveral) {
  ClipFixture f("foo bar\n");
  f.Clip() = L"xyz";
  f.Select(0, 3);
  EXPECT_TRUE(f.Core().EditPasteCopy(true));
  EXPECT_EQ(f.Saved(), "xyz bar\n");
  EXPECT_EQ(f.Clip(), L"foo");

  ClipFixture g("foo bar\n");
  g.Clip() = L"Q";
  g.Carets({{0, 3}, {4, 7}});
  EXPECT_TRUE(g.Core().EditPasteCopy(true));
  EXPECT_EQ(g.Saved(), "Q Q\n");
  EXPECT_EQ(g.Clip(), L"Q");
}

TEST(ViewClipboard, AppendKeepsTheClipboardAndAddsATerminatorAfterIt) {
  struct Case {
    const wchar_t* before;
    const wchar_t* after;
  };
  const Case cases[] = {{L"old", L"old\na\nb\n"}, {L"old\n", L"old\na\nb\n"}, {L"", L"a\nb\n"}};
  for (const Case& c : cases) {
    ClipFixture f("a b\n");
    f.Clip() = c.before;
    f.Carets({{0, 1}, {2, 3}});
    f.Core().EditCopy(true);
    EXPECT_EQ(f.Clip(), c.after) << std::string(wxString(c.before).utf8_str());
  }
  // One caret appends the selection as it is.
  ClipFixture f("a b\n");
  f.Clip() = L"old";
  f.Select(2, 3);
  f.Core().EditCut(true);
  EXPECT_EQ(f.Clip(), L"oldb");
  EXPECT_EQ(f.Saved(), "a \n");
}

TEST(ViewClipboard, NothingIsCutWhenTheClipboardRefusesTheText) {
  for (int carets : {1, 2}) {
    ClipFixture f("keep me\n");
    f.Host().clipboardFails = true;
    if (carets == 1)
      f.Select(0, 4);
    else
      f.Carets({{0, 4}, {5, 7}});
    f.Core().EditCut(false);
    EXPECT_EQ(f.Saved(), "keep me\n") << carets;
    EXPECT_TRUE(f.Host().history.empty());
  }
}

TEST(ViewClipboard, ReadOnlyDocumentsAreCopiedButNotChanged) {
  ClipFixture f("text\n");
  f.doc.ForceReadOnly(true);
  f.Select(0, 4);
  EXPECT_TRUE(f.Core().EditCopy(false));
  EXPECT_EQ(f.Clip(), L"text");
  f.Core().EditCut(false);
  EXPECT_FALSE(f.Core().PasteSelect(L"x", 1));
  f.Carets({{0, 1}, {2, 3}});
  f.Core().EditPaste();
  f.doc.ForceReadOnly(false);
  EXPECT_EQ(f.Saved(), "text\n");
}

TEST(ViewClipboard, CopyOutsideTheSegmentReadsTheFile) {
  // A selection far beyond the loaded segment, and a cut of it.
  std::string big;
  for (int i = 0; i < 40000; ++i) big += "line " + std::to_string(i) + "\n";
  ClipFixture f(big);
  f.Core().Data(0).segBaseSize = f.Core().Data(0).segReadSize = 20000;
  f.Core().NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0);
  const long long at = static_cast<long long>(big.find("line 39990\n"));
  f.Core().SetSelectPosOnPane(0, at, at + 11, true, true, false, true, true);
  ASSERT_FALSE(f.Core().IsFilePosInSegmentOnPane(0, at) && f.Core().IsFilePosInSegmentOnPane(0, at + 11) &&
               f.Core().Data(0).fileStartPos == 0);
  EXPECT_TRUE(f.Core().EditCopy(false));
  EXPECT_EQ(f.Clip(), L"line 39990\n");
  f.Core().EditCut(false);
  std::string want = big;
  want.erase(size_t(at), 11);
  EXPECT_TRUE(f.Saved() == want);
}

class FakeColumns : public qmViewColumnCommands {
 public:
  bool multiline = true;
  std::vector<std::wstring> calls;
  bool ColMultilineSelect(bool) override { return multiline; }
  bool CutCopyPasteColumn(int command, long long start, long long end, long long c0, long long c1, const wchar_t* text,
                          bool, const qmColumnNumbers*) override {
    calls.push_back(std::to_wstring(command) + L":" + std::to_wstring(start) + L"-" + std::to_wstring(end) + L":" +
                    std::to_wstring(c0) + L"-" + std::to_wstring(c1) + L":" + (text ? std::wstring(text) : L""));
    return true;
  }
  bool GetColumns(long long& start, long long& end) override {
    start = end = 0;
    return false;
  }
  bool SetColumnSelection(long long, long long, long long, long long, bool, bool) override { return false; }
};

TEST(ViewClipboard, ColumnBlocksGoThroughColumnModesCommands) {
  ClipFixture f("abcd\nefgh\n", 1, qmEOL_CRLF);
  FakeColumns columns;
  f.Host().columns = &columns;
  f.Select(1, 8);
  qmViewData& d = f.Core().Data(0);
  d.columnMode = true;
  d.columnStart = 3, d.columnEnd = 1;
  f.Core().EditCopy(false);
  f.Core().EditCut(false);
  // A paste over a block: the block is deleted, the text pasted at its left column, its
  // line ends made the document's.
  f.Core().PasteSelect(L"x\ny", 3);
  columns.multiline = false;
  f.Core().PasteSelect(L"z", 1);
  const std::vector<std::wstring> want = {L"1:1-8:3-1:", L"0:1-8:3-1:", L"3:1-8:3-1:", L"2:1-1:1-1:x\r\ny",
                                          L"2:1-8:3-1:z"};
  EXPECT_EQ(columns.calls, want);
}

TEST(ViewClipboard, CharacterPropertiesAtTheCaret) {
  std::string text(300, 'x');
  text[255] = 'Q';
  ClipFixture f(text);
  f.Select(255, 255);
  const std::vector<wxString> p = f.Core().GetCharacterProperties();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0], "Q");
  EXPECT_EQ(p[1], "255");
  EXPECT_EQ(p[2], "0xff");
}

TEST(ViewClipboard, HistoryIsNotRecordedWhileAScriptRuns) {
  ClipFixture f("ab\n");
  f.Host().scriptRunning = true;
  f.Select(0, 2);
  EXPECT_TRUE(f.Core().EditCopy(false));
  EXPECT_EQ(f.Clip(), L"ab");
  EXPECT_TRUE(f.Host().history.empty());
  f.Host().scriptRunning = false;
  f.Clip().clear();
  EXPECT_FALSE(f.Core().SetClipboardHistory());
}

}  // namespace
