// The view core against real files: going to lines of a large seq file, segments around CR LF
// pairs of unix2dos files, file/segment positions in several encodings checked against grep and
// wc, the sizing with hidden lines, and the small tables (screen positions, tab stops, column
// markers, macro records, forwards without a control).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "LongLineTexts.h"
#include "ViewCoreFakes.h"
#include "commandid.h"
#include "qmLineIndex.h"
#include "qmTextCtrlCore.h"
#include "qmViewScroll.h"

using qmtest::CachedFile;
using qmtest::MakeTempDir;
using qmtest::ReadFile;
using qmtest::Shell;
using qmtest::WriteFile;

namespace {

std::string ShellOut(const std::string& script) {
  const qmtest::RunResult r = Shell(script);
  EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.err;
  return r.out;
}

// The text of the line at a segment index, up to its terminator.
std::wstring LineAt(const FakePaneCtrl& c, long long index) {
  std::wstring s;
  for (long long i = index; i < c.GetTextLength() && c.text[size_t(i)] != L'\n' && c.text[size_t(i)] != L'\r'; ++i)
    s += c.text[size_t(i)];
  return s;
}

TEST(ViewCoreGoToLine, SeqFileShowsTheLineNumberAtTheCaret) {
  const long long lines = 30000000;
  const std::string path = CachedFile("seq-30000000-v1.txt", [](const std::string& tmp) {
    ASSERT_EQ(Shell("seq 1 30000000 > '" + tmp + "'").exitCode, 0);
  });
  for (bool withIndex : {true, false}) {
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
    if (withIndex) {
      ASSERT_TRUE(f.doc.GetLineIndex().ParseContent(0));
    }
    for (long long n : {1LL, 2LL, lines / 2, lines / 2 + 1, lines - 1, lines}) {
      SCOPED_TRACE(std::to_string(n) + (withIndex ? " indexed" : " without index"));
      if (!withIndex) f.doc.GetLineIndex().ClearLineInfo();
      f.core.GoToLineColOnPane(0, n - 1, 0, true, false, true);
      const qmViewData& d = f.core.Data(0);
      const long long index = f.core.File2CharPosInSegmentOnPane(0, d.caretPos);
      EXPECT_EQ(LineAt(f.ctrl, index), std::to_wstring(n));
      const long long row = f.ctrl.LinePositionFromFirstVisibleLine(index);
      EXPECT_TRUE(row >= 0 && row < f.ctrl.lpp) << row;
      EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, d.caretPos, false), n - 1);
      EXPECT_LE(d.fileEndPos - d.fileStartPos, qmViewCore::kMaxSegment);
    }
  }
}

// Going to a line shortly after (or before) a line longer than the largest segment: the lines
// around the target that a segment is sized by would span more than a segment holds, and the
// segment must still hold the target, the caret on its line.
TEST(ViewCoreGoToLine, ALineNearALineLongerThanTheLargestSegmentIsReached) {
  const std::string dir = MakeTempDir("goto-long");
  const std::string longLine(size_t(qmViewCore::kMaxSegment) * 2, 'z');
  std::string text;
  for (int i = 1; i <= 60; ++i) text += "before " + std::to_string(i) + "\n";
  text += longLine + "\n";
  for (int i = 1; i <= 300; ++i) text += "after " + std::to_string(i) + "\n";
  text += longLine + "\n";
  for (int i = 1; i <= 5; ++i) text += "end " + std::to_string(i) + "\n";
  WriteFile(dir + "/t.txt", text);
  ViewCoreFixture f;
  ASSERT_TRUE(f.Open(dir + "/t.txt", qmENCODING_UTF8, 0, qmEOL_LF));
  ASSERT_TRUE(f.doc.GetLineIndex().ParseContent(0));
  // Line numbers from 0: the long lines are 60 and 361.
  const struct {
    long long line;
    const wchar_t* text;
  } cases[] = {{61, L"after 1"}, {62, L"after 2"}, {70, L"after 10"}, {200, L"after 140"},
               {355, L"after 295"}, {360, L"after 300"}, {362, L"end 1"}, {366, L"end 5"},
               {59, L"before 60"}, {0, L"before 1"}, {61, L"after 1"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    f.core.GoToLineColOnPane(0, c.line, 0, true, false, true);
    const qmViewData& d = f.core.Data(0);
    ASSERT_TRUE(f.core.IsFilePosInSegmentOnPane(0, d.caretPos)) << d.caretPos << " not in [" << d.fileStartPos
                                                                 << ", " << d.fileEndPos << ")";
    const long long index = f.core.File2CharPosInSegmentOnPane(0, d.caretPos);
    EXPECT_EQ(LineAt(f.ctrl, index), c.text);
    EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, d.caretPos, false), c.line);
    const long long row = f.ctrl.LinePositionFromFirstVisibleLine(index);
    EXPECT_TRUE(row >= 0 && row < f.ctrl.lpp) << row;
  }
}

// A text of `lines` lines of random lengths with a few characters beyond ASCII.
std::string RandomLines(int lines, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s;
  const char* extra[] = {"\xC3\xA9", "\xE6\xBC\xA2", "x", "y"};
  for (int i = 0; i < lines; ++i) {
    const int n = int(rng() % 12);
    for (int k = 0; k < n; ++k) s += extra[rng() % 4];
    s += '\n';
  }
  return s;
}

struct DosCase {
  const char* name;
  const char* make;  // shell, from $IN (LF text) to $OUT
  qmFileEncoding enc;
  int bom;
};

TEST(ViewCoreSegments, NeverStartBetweenCRAndLFNorInsideTheMark) {
  const std::string dir = MakeTempDir("dos");
  WriteFile(dir + "/lf.txt", RandomLines(400, 7));
  const DosCase cases[] = {
      {"utf8", "unix2dos -q -n \"$IN\" \"$OUT\"", qmENCODING_UTF8, 0},
      {"utf8bom", "unix2dos -q -m -n \"$IN\" \"$OUT\"", qmENCODING_UTF8, 3},
      {"utf16le", "unix2dos -q -n \"$IN\" \"$OUT.8\" && iconv -f UTF-8 -t UTF-16LE \"$OUT.8\" > \"$OUT\"",
       qmENCODING_UTF16LE, 0},
  };
  for (const DosCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = dir + "/" + c.name + ".txt";
    ShellOut("IN='" + dir + "/lf.txt' OUT='" + out + "'; " + c.make);
    const std::string bytes = ReadFile(out);
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(out, c.enc, c.bom, qmEOL_CRLF));
    // The whole file decoded, and the byte where each character starts.
    std::vector<wchar_t> all;
    std::vector<int> offsets;
    long long s = c.bom, e = 0;
    ASSERT_TRUE(f.doc.GetWorkingFile().ReadToUnicode(all, static_cast<long long>(bytes.size()), s, e, &offsets));
    const int w = c.enc == qmENCODING_UTF16LE ? 2 : 1;
    auto check = [&](const char* how, long long p) {
      const qmViewData& d = f.core.Data(0);
      SCOPED_TRACE(std::string(how) + " at " + std::to_string(p));
      ASSERT_GE(d.fileStartPos, c.bom);
      // A character boundary, or the end of the file.
      const auto it = std::lower_bound(offsets.begin(), offsets.end(), int(d.fileStartPos - c.bom));
      const bool atEnd = d.fileStartPos == static_cast<long long>(bytes.size());
      ASSERT_TRUE(atEnd || (it != offsets.end() && *it == d.fileStartPos - c.bom));
      const size_t k = atEnd ? all.size() : size_t(it - offsets.begin());
      EXPECT_FALSE(k > 0 && all[k] == L'\n' && all[k - 1] == L'\r');
      ASSERT_LE(k + f.ctrl.text.size(), all.size());
      EXPECT_TRUE(std::equal(f.ctrl.text.begin(), f.ctrl.text.end(), all.begin() + long(k)));
    };
    int pairs = 0;
    for (size_t at = size_t(c.bom); at + 2 * w <= bytes.size(); at += w) {
      const bool crlf = w == 1 ? bytes.compare(at, 2, "\r\n") == 0 : bytes.compare(at, 4, std::string("\r\0\n\0", 4)) == 0;
      if (!crlf) continue;
      ++pairs;
      for (long long p : {(long long)at - w, (long long)at, (long long)at + w, (long long)at + 2 * w}) {
        ASSERT_TRUE(f.core.ReadSegmentOnPane(0, p, 64));
        check("read", p);
        f.core.Data(0).segBaseSize = 64;
        f.core.NewFilePosOnPane(0, p, qmScreenTop, true, false, 0);
        check("move", p);
      }
    }
    EXPECT_GT(pairs, 100);
    for (long long p = 0; p <= c.bom; ++p) {
      ASSERT_TRUE(f.core.ReadSegmentOnPane(0, p, 64));
      EXPECT_EQ(f.core.Data(0).fileStartPos, c.bom);
    }
    f.core.Data(0).segBaseSize = 64;
    f.core.NewFilePosOnPane(0, static_cast<long long>(bytes.size()) - w, qmScreenTop, false, false, 0);
    EXPECT_EQ(f.core.Data(0).fileEndPos, static_cast<long long>(bytes.size()));
    check("end", static_cast<long long>(bytes.size()));
  }
}

struct EncodingCase {
  const char* name;
  qmFileEncoding enc;
  std::wstring text;
  std::string tail;  // raw bytes appended after the encoded text (invalid sequences)
};

std::wstring MixedText(bool latin1Only) {
  std::wstring s;
  for (int i = 0; i < 60; ++i) {
    s += L"line " + std::to_wstring(i) + L" ";
    s += latin1Only ? L"\u00e9\u00fc" : L"\u00e9\u6f22\u00fc";
    if (i % 7 == 0) s += wchar_t(0);
    s += L"\n";
  }
  return s;
}

// Characters of one to four bytes in UTF-8, with no zero among them.
std::wstring ScalarText() {
  std::wstring s;
  for (int i = 0; i < 60; ++i) s += L"line " + std::to_wstring(i) + L" \u00e9\u6f22\U0001F600\u00fc\n";
  return s;
}

TEST(ViewCorePositions, RoundTripEveryCharacterInEachEncoding) {
  const std::string dir = MakeTempDir("enc");
  const EncodingCase cases[] = {
      {"utf8", qmENCODING_UTF8, MixedText(false), std::string("\xFF\xC3 end\n", 7)},
      {"utf8 without stand-ins", qmENCODING_UTF8, ScalarText(), ""},
      {"utf16le", qmENCODING_UTF16LE, MixedText(false), ""},
      {"utf16be", qmENCODING_UTF16BE, MixedText(false), ""},
      {"utf32le", qmENCODING_UTF32LE, MixedText(false), ""},
      {"latin1", GetEncodingIdFromCommonName("ISO-8859-1"), MixedText(true), "\xFF"},
      {"shiftjis", GetEncodingIdFromCommonName("CP932"), MixedText(false), ""},
      {"gb18030", GetEncodingIdFromCommonName("GB18030"), MixedText(false), ""},
  };
  for (const EncodingCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.enc, qmENCODING_NONE);
    const std::string path = dir + "/" + c.name + ".txt";
    WriteFile(path, FromUnicode(c.text, c.enc) + c.tail);
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(path, c.enc, 0, qmEOL_LF));
    const long long size = f.doc.GetFileSize();
    // A segment from the middle to the end, and one holding the whole file.
    for (long long from : {size / 3, 0LL}) {
      ASSERT_TRUE(f.core.ReadSegmentOnPane(0, from, size));
      const qmViewData& d = f.core.Data(0);
      const long long len = f.ctrl.GetTextLength();
      ASSERT_GT(len, 200);
      long long prev = -1;
      for (long long i = 0; i <= len; ++i) {
        const long long p = f.core.Char2FilePosOnPane(0, i);
        ASSERT_GT(p, prev) << i;
        ASSERT_EQ(f.core.File2CharPosInSegmentOnPane(0, p), i) << p;
        prev = p;
      }
      EXPECT_EQ(prev, d.fileEndPos);
      if (from == 0) {
        // Every zero of the file is held as its stand-in, never as a zero that ends the text.
        const auto held = std::count(f.ctrl.text.begin(), f.ctrl.text.begin() + len, wchar_t(0xDC00));
        EXPECT_EQ(held, std::count(c.text.begin(), c.text.end(), wchar_t(0)));
        EXPECT_EQ(std::count(f.ctrl.text.begin(), f.ctrl.text.begin() + len, wchar_t(0)), 0);
      }
      EXPECT_EQ(f.core.File2CharPosInSegmentOnPane(0, d.fileStartPos - 1), 0);
      EXPECT_EQ(f.core.File2CharPosInSegmentOnPane(0, d.fileEndPos + 1), len);
      // String2FilePos agrees with the table for every prefix of the segment.
      for (long long i = 0; i <= len; i += 17)
        EXPECT_EQ(f.core.String2FilePos(d.fileStartPos, i, f.ctrl.text.data()), f.core.Char2FilePosOnPane(0, i));
    }
  }
}

// The room a segment is decoded into and the room of its bytes stay with the file while the
// file has more to read, and go once the pane holds the whole file; the file reads the same
// text again without them.
TEST(ViewCoreSegments, DecodeRoomStaysOnlyWhileTheFileHasMoreToRead) {
  const std::string dir = MakeTempDir("room");
  auto lines = [](int count, const std::wstring& tail) {
    std::wstring s;
    for (int i = 0; i < count; ++i) s += L"line " + std::to_wstring(i) + tail + L"\n";
    return s;
  };
  struct Case {
    const char* name;
    qmFileEncoding enc;
    std::wstring text;
    bool whole;  // the file fits one segment
  };
  const Case cases[] = {
      {"latin1", GetEncodingIdFromCommonName("ISO-8859-1"), lines(2000, L" \u00e9\u00fc"), true},
      {"utf16le", qmENCODING_UTF16LE, ScalarText(), true},
      {"utf8", qmENCODING_UTF8, ScalarText(), true},
      {"empty", GetEncodingIdFromCommonName("ISO-8859-1"), L"", true},
      {"latin1 larger than a segment", GetEncodingIdFromCommonName("ISO-8859-1"), lines(400000, L" \u00e9"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir + "/" + c.name + ".txt";
    WriteFile(path, FromUnicode(c.text, c.enc));
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(path, c.enc, 0, qmEOL_LF));
    auto roomHeld = [&f] {
      qmDecodeRoom probe;
      f.doc.GetWorkingFile().SwapDecodeRoom(probe);
      const size_t held = probe.size;
      f.doc.GetWorkingFile().SwapDecodeRoom(probe);
      return held;
    };
    const long long size = f.doc.GetFileSize();
    // Read again as it was first shown (one byte a character where the file is larger).
    const long long again = c.whole ? size : f.core.Data(0).fileEndPos;
    for (int read = 0; read < 2; ++read) {
      SCOPED_TRACE(read);
      if (read == 1) ASSERT_TRUE(f.core.ReadSegmentOnPane(0, 0, again));
      const qmViewData& d = f.core.Data(0);
      EXPECT_EQ(d.fileStartPos, 0);
      EXPECT_EQ(d.fileEndPos >= size, c.whole);
      EXPECT_EQ(roomHeld() == 0, c.whole);
      EXPECT_EQ(f.doc.GetWorkingFile().ReadRoomHeld() == 0, c.whole);
      const std::wstring shown(f.ctrl.text.data(), size_t(f.ctrl.GetTextLength()));
      if (c.whole)
        EXPECT_EQ(shown, c.text);
      else
        EXPECT_TRUE(shown.size() > 1000 && c.text.compare(0, shown.size(), shown) == 0) << shown.size();
    }
  }
}

TEST(ViewCorePositions, Utf8OffsetsAndLinesMatchGrepAndWc) {
  const std::string dir = MakeTempDir("grep");
  const std::string path = dir + "/t.txt";
  std::wstring text;
  for (int i = 0; i < 3000; ++i) text += L"a\u00e9\u6f22 " + std::to_wstring(i) + (i % 5 ? L"\n" : L"\u00fc\n");
  WriteFile(path, FromUnicode(text, qmENCODING_UTF8));
  std::istringstream grep(ShellOut("LC_ALL=C.UTF-8 grep -bo . '" + path + "' | cut -d: -f1"));
  std::vector<long long> expected;
  for (long long v; grep >> v;) expected.push_back(v);
  ViewCoreFixture f;
  ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  const long long size = f.doc.GetFileSize();
  ASSERT_TRUE(f.core.ReadSegmentOnPane(0, size / 4, size / 2));
  const qmViewData& d = f.core.Data(0);
  std::vector<long long> ours;
  for (long long i = 0; i < f.ctrl.GetTextLength(); ++i)
    if (f.ctrl.text[size_t(i)] != L'\n') ours.push_back(f.core.Char2FilePosOnPane(0, i));
  const auto first = std::lower_bound(expected.begin(), expected.end(), d.fileStartPos);
  ASSERT_LE(size_t(expected.end() - first), expected.size());
  ASSERT_GE(size_t(expected.end() - first), ours.size());
  EXPECT_TRUE(std::equal(ours.begin(), ours.end(), first));
  // Lines before, inside and after the segment, with and without the line index.
  for (bool index : {false, true}) {
    if (index) f.doc.GetLineIndex().ParseContent(0); else f.doc.GetLineIndex().ClearLineInfo();
    for (long long p : {0LL, 1LL, d.fileStartPos / 3, d.fileStartPos - 1, d.fileStartPos, d.fileStartPos + 999,
                        d.fileEndPos - 1, d.fileEndPos, d.fileEndPos + 5000, size - 1, size}) {
      const long long wc = std::stoll(ShellOut("head -c " + std::to_string(p) + " '" + path + "' | wc -l"));
      EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, p, false), wc) << p;
      if (p == f.core.GetStartOfLineFilePosOnPane(0, p)) {
        EXPECT_EQ(f.core.GetOffsetOfLineOnPane(0, wc), p);
      }
    }
  }
}

// A segment shorter than a line can begin inside it: the line's start lies before the segment,
// and the lines that begin inside the segment are where they are, with and without the index.
TEST(ViewCorePositions, ASegmentBeginningInsideALineGivesEachLineItsOwnStart) {
  const std::string dir = MakeTempDir("midline");
  const std::string path = dir + "/t.txt";
  const std::string line(99, 'x');
  WriteFile(path, line + "\n" + line + "\n" + line + "\n");
  ViewCoreFixture f;
  ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
  for (bool index : {false, true}) {
    for (long long p : {101LL, 150LL, 198LL, 199LL}) {
      SCOPED_TRACE(std::to_string(p) + (index ? " with the index" : " without the index"));
      if (index) f.doc.GetLineIndex().ParseContent(0); else f.doc.GetLineIndex().ClearLineInfo();
      ASSERT_TRUE(f.core.ReadSegmentOnPane(0, p, 8));
      const long long segStart = f.core.Data(0).fileStartPos;
      ASSERT_GT(segStart, 100);
      ASSERT_LT(segStart, 200);
      EXPECT_EQ(f.core.GetOffsetOfLineOnPane(0, 1), 100);
      EXPECT_EQ(f.core.GetOffsetOfLineOnPane(0, 2), 200);
      EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, segStart, false), 1);
    }
  }
}

TEST(ViewCoreTables, ScreenPositionScrolls) {
  const struct {
    int mode;
    long long u, expected;
  } rows[] = {
      {0, 7, 7},   {0, -3, -3}, {1, 7, -3},  {1, 15, 5},  {2, 7, -12}, {3, 5, 0},  {3, 25, 23},
      {3, -4, -6}, {4, 5, 0},   {4, 25, 15}, {4, -1, -11}, {5, 19, 0}, {5, 30, 13}, {6, 99, 0},
  };
  for (const auto& r : rows) EXPECT_EQ(qmScreenPosScroll(r.mode, r.u, 20, 2), r.expected) << r.mode << " " << r.u;
}

TEST(ViewCoreTables, TabStopsAndColumnMarkers) {
  EXPECT_EQ(qmParseTabStops("1,2,3,4,5,6,7,8,9,10,11,12,13"), (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(qmParseTabStops(""), std::vector<long long>{8});
  EXPECT_EQ(qmParseTabStops("4,8"), (std::vector<long long>{4, 8}));

  qmViewHost host;
  qmViewCore core(nullptr, host);
  FakePaneCtrl ctrl;
  core.AddPane(&ctrl, 0);
  qmViewTypeSettings type;
  type.tabStops = qmParseTabStops("4,8");
  type.indentSpaces = 2;
  core.ApplyTypeSettingsOnPane(0, type);
  EXPECT_EQ(core.TypeSettings().indentWidth, 4);
  type.useSpaces = true;
  core.ApplyTypeSettingsOnPane(0, type);
  EXPECT_EQ(core.TypeSettings().indentWidth, 2);
  core.Data(0).wordWrap = true;
  type.wordWrapDefault = false;
  core.ApplyTypeSettingsOnPane(0, type);
  EXPECT_TRUE(core.Data(0).wordWrap);

  long long columns[12];
  bool on[12];
  qmParseColumnMarkers(0, {"A:10:1:20:0:A:30:1"}, columns, on);
  EXPECT_EQ(std::vector<long long>(columns, columns + 4), (std::vector<long long>{10, 20, 30, -1}));
  EXPECT_EQ(std::vector<bool>(on, on + 4), (std::vector<bool>{true, false, true, false}));
  wxString many = "M";
  for (int i = 1; i <= 14; ++i) many << ":" << i << ":1";
  qmParseColumnMarkers(1, {"x", many}, columns, on);
  EXPECT_EQ(columns[11], 12);
  EXPECT_TRUE(on[11]);
  for (long long index : {1LL, -1LL}) {
    qmParseColumnMarkers(index, {"A:10:1"}, columns, on);
    EXPECT_EQ(columns[0], -1);
    EXPECT_FALSE(on[0]);
  }
  EXPECT_EQ(qmLeadingNumber("abc"), 0);
  EXPECT_EQ(qmLeadingNumber("72px"), 72);
}

class RecorderFake : public qmMacroRecorder {
 public:
  bool recording = true, script = false, playing = false;
  std::vector<qmMacroRecord> records;
  std::vector<int> generic;
  bool IsRecording() const override { return recording; }
  bool IsScriptRunning() const override { return script; }
  bool IsMacroPlaying() const override { return playing; }
  void AppendRecord(const qmMacroRecord& r) override { records.push_back(r); }
  void AddGenFunc(int id) override { generic.push_back(id); }
};

TEST(ViewCoreTables, MacroRecordsByCommand) {
  const struct {
    int id;
    long long a, b, c, d;
    int code;  // -1: nothing recorded
    long long third;
  } rows[] = {
      {ID_PROCESS_KEY, 9, 0, 0, 0, qmMacroTypedText, 0},
      {ID_PROCESS_KEY, 13, 0, 0, 0, qmMacroTypedText, 0},
      {ID_PROCESS_KEY, 65, 1, 0, 0, qmMacroKey, 0},
      {ID_PROCESS_CHAR, 65, 0, 0, 0, qmMacroTypedText, 0},
      {ID_PROCESS_KEY, 306, 0, 0, 0, -1, 0},
      {ID_GOTO_BOOKMARK, -1, 1, 0, 0, qmMacroGotoBookMark, -1},
      {ID_GOTO_BOOKMARK, 3, 0, 1, 0, qmMacroPreviousBookmarkSelect, -1},
      {ID_GOTO_BOOKMARK, 3, 1, 1, 0, qmMacroGotoBookMarkSelect, 3},
      {ID_COLUMN_NUMBER, 1, 5, 0, 0, qmMacroColumnInsertNum, -2},
      {ID_COLUMN_NUMBER, 1, 5, 1, 1, qmMacroColumnInsertNum, -1},
      {ID_COLUMN_NUMBER, 1, 5, 1, 0, qmMacroColumnInsertNum, -3},
      {ID_COLUMN_NUMBER, 1, 5, 0, 1, qmMacroColumnInsertNum, 0},
      {ID_WRAP_TO_RETURN, 72, 0, 0, 0, qmMacroWrapToReturn, 72},
  };
  for (const auto& r : rows) {
    RecorderFake rec;
    qmRecordViewFunc(rec, r.id, r.a, r.b, r.c, r.d, nullptr);
    if (r.code < 0) {
      EXPECT_TRUE(rec.records.empty() && rec.generic.empty());
      continue;
    }
    ASSERT_EQ(rec.records.size(), 1u) << r.id;
    EXPECT_EQ(rec.records[0].code, r.code) << r.id << " " << r.a;
    EXPECT_EQ(rec.records[0].third, r.third) << r.id;
  }
  RecorderFake rec;
  qmRecordViewFunc(rec, ID_GOTO, 0, 1, 2, 0, nullptr);
  qmRecordViewFunc(rec, ID_ABOUT, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(rec.records.size(), 1u);
  EXPECT_EQ(rec.generic, std::vector<int>{ID_ABOUT});
  for (int which = 0; which < 3; ++which) {
    RecorderFake off;
    off.recording = which != 0;
    off.script = which == 1;
    off.playing = which == 2 || which == 0;
    qmRecordViewFunc(off, ID_PROCESS_KEY, 9, 0, 0, 0, nullptr);
    qmRecordViewFunc(off, ID_ABOUT, 0, 0, 0, 0, nullptr);
    EXPECT_TRUE(off.records.empty() && off.generic.empty()) << which;
  }
}

TEST(ViewCoreTables, ForwardsWithoutAControlGiveTheirDefaults) {
  qmViewHost host;
  qmViewCore core(nullptr, host);
  EXPECT_EQ(core.ECNumCarets(), 1);
  EXPECT_EQ(core.GetCurPos(0), -1);
  EXPECT_TRUE(core.IsLastSegment());
  EXPECT_FALSE(core.ECInited());
  EXPECT_FALSE(core.LineScroll(3));
  EXPECT_EQ(core.LineIndex(5), 0);
  long long index = 7;
  EXPECT_FALSE(core.MinScrollReloadPos(true, index));
  EXPECT_EQ(index, 7);
  EXPECT_FALSE(core.SetColumnMarkersOnPane(1, 0, {"A:1:1"}));
  // With a control in pane 1 only that pane answers.
  FakePaneCtrl ctrl;
  ctrl.carets = {4, 9};
  core.Data(1).ctrl = &ctrl;
  EXPECT_EQ(core.ECNumCaretsOnPane(1), 2);
  EXPECT_EQ(core.GetCurPosOnPane(1, 1), 9);
  EXPECT_EQ(core.ECNumCaretsOnPane(0), 1);
  EXPECT_TRUE(core.IsFilePosInSegment(0));
}

TEST(ViewCorePanes, ThirdPaneRefusedAndClosingPaneZeroMovesPaneOne) {
  qmViewHost host;
  qmViewCore core(nullptr, host);
  FakePaneCtrl a, b, c;
  EXPECT_EQ(core.AddPane(&a, 0), 0);
  EXPECT_EQ(core.AddPane(&b, 1), 1);
  EXPECT_EQ(core.ActivePane(), 1u);
  EXPECT_EQ(core.AddPane(&c, 2), -1);
  EXPECT_EQ(core.GetPaneIds(), (std::vector<unsigned>{0, 1}));
  core.Data(0).bookmarks = {BOOKMARK{5, 0, "", ""}};
  core.Data(1).hexMode = true;
  core.Data(1).caretPos = 77;
  core.Data(1).multiSelects = {qmFileSelect{1, 2, 3, 2, 3}};
  core.RemovePane(&a, true);
  EXPECT_EQ(core.Ctrl(0), &b);
  EXPECT_EQ(core.Ctrl(1), nullptr);
  EXPECT_TRUE(core.Data(0).hexMode);
  EXPECT_EQ(core.Data(0).caretPos, 77);
  EXPECT_EQ(core.Data(0).multiSelects.size(), 1u);
  ASSERT_EQ(core.Data(0).bookmarks.size(), 1u);
  EXPECT_EQ(core.Data(0).bookmarks[0].line, 5);
  EXPECT_EQ(core.SplitMode(), 0);
  EXPECT_EQ(core.GetInactivePaneId(), 0u);
}

TEST(ViewCoreSegments, HiddenLinesWidenTheSegmentToEnoughVisibleLines) {
  const std::string dir = MakeTempDir("hidden");
  const std::string path = dir + "/lines.txt";
  ShellOut("seq -f 'line %06g' 1 200000 > '" + path + "'");
  const struct {
    long long first, last;  // hidden range
    long long startLine;
    bool large;  // the segment needed more than the usual cap
  } rows[] = {
      {1010, 150000, 1000, true},
      {100, 990, 1000, false},
      {1020, 1200, 1000, false},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::to_string(r.first) + ".." + std::to_string(r.last));
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
    ASSERT_TRUE(f.doc.GetLineIndex().ParseContent(0));
    f.doc.hiddenLines.Add(r.first, r.last);
    const long long lpp = f.ctrl.lpp;
    const long long start = f.doc.GetLineIndex().GetOffsetOfLine(r.startLine, false);
    const long long endLine = f.doc.GetLineIndex().GetLineFromOffset(start + 300);
    ASSERT_TRUE(f.core.ReadSegmentOnPane(0, start, 300));
    const qmViewData& d = f.core.Data(0);
    const long long first = d.firstLineNumber;
    const long long last = f.ctrl.LastLineNumber();
    const long long size = d.fileEndPos - d.fileStartPos;
    EXPECT_LE(size, r.large ? qmViewCore::kMaxSegment : qmViewCore::kSegmentCap);
    EXPECT_EQ(d.largeSegment, r.large);
    // Enough visible lines after the start, and from two pages before the requested end to the
    // segment's end.
    EXPECT_GE(f.doc.GetVisibleLineCount(first, std::min(last, first + 2 * lpp)), lpp + 10) << first << ".." << last;
    EXPECT_GE(f.doc.GetVisibleLineCount(std::max(first, endLine - 2 * lpp), last), lpp + 10) << first << ".." << last;
  }
}

// A segment far into a large file is shown before the line index reaches it: no number of it
// is handed out (the gutter and the status show none) until the index arrives or a line number
// is asked for, which counts; then every line of it has its true number. In the seq file the
// text of line L (from 0) is L + 1.
TEST(ViewCoreSegments, FarSegmentShownBeforeItsLineNumbersAreKnown) {
  const long long lines = 30000000;
  const std::string path = CachedFile("seq-30000000-v1.txt", [](const std::string& tmp) {
    ASSERT_EQ(Shell("seq 1 30000000 > '" + tmp + "'").exitCode, 0);
  });
  enum class Then { IndexArrives, LineAsked, GoToLine };
  struct Case {
    const char* name;
    long long at;  // bytes into the file; -1 the end
    bool pending;  // shown before its numbers are known
    Then then;
  };
  const Case cases[] = {
      {"middle, index arrives", 130000000, true, Then::IndexArrives},
      {"end, index arrives", -1, true, Then::IndexArrives},
      {"middle, line asked", 130000000, true, Then::LineAsked},
      {"end, go to line", -1, true, Then::GoToLine},
      {"near the start, counted at once", 3000000, false, Then::LineAsked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ViewCoreFixture f;
    ASSERT_TRUE(f.Open(path, qmENCODING_UTF8, 0, qmEOL_LF));
    qmLineIndex& index = f.doc.GetLineIndex();
    ASSERT_EQ(index.GetLineInfo(), nullptr);
    const long long size = f.doc.GetFileSize();
    const long long at = c.at < 0 ? size - 1 : c.at;
    f.core.NewFilePosOnPane(0, at, qmScreenCentre, true, false, 0);
    const qmViewData& d = f.core.Data(0);
    if (c.at < 0) {
      EXPECT_EQ(d.fileEndPos, size);
    }
    // The caret at the start of the line holding `at`.
    const long long atIndex = f.core.File2CharPosInSegmentOnPane(0, at);
    const long long lineIndex = f.ctrl.LineIndex(f.ctrl.LineFromChar(atIndex));
    const long long caret = f.core.Char2FilePosOnPane(0, lineIndex);
    f.core.SetSelectPosOnPane(0, caret, caret, true, true, false, true, true);
    ASSERT_EQ(d.caretPos, caret);
    f.ctrl.carets[0] = lineIndex;  // the fake control keeps its caret apart from the view's
    f.core.UpdateLineNumberOnPane(0);
    const long long caretLine = std::stoll(LineAt(f.ctrl, lineIndex)) - 1;
    // Shown at once, without the index: nothing of the file before the segment was parsed.
    EXPECT_EQ(index.GetLineInfo(), nullptr);
    EXPECT_EQ(d.segLinesUnknown, c.pending);
    EXPECT_EQ(f.ctrl.segLineKnown, !c.pending);
    if (c.pending) {
      EXPECT_EQ(d.lineNumber, -1);
      EXPECT_EQ(d.lineNumberDisplay, L"Ln ?, Col 1");
    } else {
      EXPECT_EQ(d.lineNumber, caretLine);
    }
    switch (c.then) {
      case Then::IndexArrives: {
        ContentParserOutput built;
        ASSERT_TRUE(qmLineIndex::Build(wxString::FromUTF8(path), qmENCODING_UTF8, 1, 0, built));
        ASSERT_TRUE(index.SetLineInfo(built));
        f.core.LineIndexArrived();
        break;
      }
      case Then::LineAsked:
        EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, caret, false), caretLine);
        f.core.UpdateLineNumberOnPane(0);
        break;
      case Then::GoToLine: {
        const long long n = lines - 3;
        f.core.GoToLineColOnPane(0, n - 1, 0, true, false, true);
        EXPECT_EQ(LineAt(f.ctrl, f.core.File2CharPosInSegmentOnPane(0, d.caretPos)), std::to_wstring(n));
        EXPECT_EQ(f.core.GetLineFromFilePosOnPane(0, d.caretPos, false), n - 1);
        f.ctrl.carets[0] = f.core.File2CharPosInSegmentOnPane(0, d.caretPos);
        f.core.UpdateLineNumberOnPane(0);
        break;
      }
    }
    // Every line of the segment now has its true number, and so has the caret.
    EXPECT_FALSE(d.segLinesUnknown);
    EXPECT_TRUE(f.ctrl.segLineKnown);
    const long long count = static_cast<long long>(f.ctrl.starts.size());
    for (long long k : {1LL, count / 2, count - 2}) {
      const long long start = f.ctrl.starts[size_t(k)];
      EXPECT_EQ(LineAt(f.ctrl, start), std::to_wstring(f.ctrl.LineFromChar(start) + 1)) << k;
    }
    const long long caretIndex = f.core.File2CharPosInSegmentOnPane(0, d.caretPos);
    const long long shownLine = std::stoll(LineAt(f.ctrl, f.ctrl.LineIndex(f.ctrl.LineFromChar(caretIndex)))) - 1;
    EXPECT_EQ(d.lineNumber, shownLine);
    EXPECT_EQ(d.lineNumberDisplay, L"Ln " + std::to_wstring(shownLine + 1) + L", Col 1");
  }
}

// The status text of a caret whose line is not known yet names no line.
TEST(ViewCoreTables, CaretStatusTextOfAnUnknownLine) {
  EXPECT_EQ(qmCaretStatusText(false, 500, -1, 4), L"Ln ?, Col 5");
  EXPECT_EQ(qmCaretStatusText(false, 500, 41, 4), L"Ln 42, Col 5");
}

}  // namespace

// The stand-in control's line of a character starts its search at the lines it found last: in
// any order of lookups (a page on, back, to the top and back, 63 to 65 lines on, past either
// end, after the starts changed under it, with the first visible line anywhere) its answer is
// the full search's, and its line ends are a character-by-character walk's for each line type,
// also where a CR LF or a lone CR stands at the edge of a 32-character step and among
// characters whose low byte is a CR or an LF.
TEST(ViewCoreTables, StandInLinesEqualTheFullSearch) {
  FakePaneCtrl ctrl;
  std::wstring mixed;
  for (int i = 0; i < 400; ++i)
    mixed += std::wstring(size_t(i % 7), L'x') + (i % 5 == 2 ? L"\r\n" : i % 11 == 4 ? L"\r" : L"\n");
  std::wstring edges;
  for (int k = 0; k < 60; ++k) {
    // A terminator whose first character is the last of a step (31 mod 32), then one that is
    // a step's first, then wide characters that are no terminator.
    std::wstring unit(size_t(31 - edges.size() % 32), L'y');
    unit += k % 3 == 0 ? L"\r\n" : k % 3 == 1 ? L"\r" : L"\n";
    unit += std::wstring(size_t(k % 4), L'z') + L"\u010a\u0d0d\u110a" + (k % 2 ? L"\r\n" : L"\r");
    edges += unit;
  }
  edges += L"\r";
  for (const std::wstring& text : {mixed, edges}) {
    for (const int type : {-1, 0, 1, 2}) {
      ctrl.lineType = type;
      ctrl.firstVisible = 0;
      ctrl.SetText(text.data(), static_cast<long long>(text.size()));
      std::vector<long long> walked{0};
      for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (type == 2 ? c == L'\r'
            : type >= 0 ? c == L'\n'
                        : c == L'\n' || (c == L'\r' && (i + 1 >= text.size() || text[i + 1] != L'\n')))
          walked.push_back(static_cast<long long>(i) + 1);
      }
      ASSERT_EQ(ctrl.starts, walked) << type;
      auto full = [&](long long index) {
        const auto at = std::upper_bound(ctrl.starts.begin(), ctrl.starts.end(), index);
        return static_cast<long long>(at - ctrl.starts.begin()) - 1;
      };
      const long long lines = static_cast<long long>(ctrl.starts.size());
      std::vector<long long> order;
      for (long long l = 0; l < lines; l += 40)
        order.insert(order.end(), {0, ctrl.starts[size_t(l)], ctrl.starts[size_t(l)] + 1});
      for (long long l = lines - 1; l >= 0; l -= 37) order.push_back(ctrl.starts[size_t(l)]);
      for (long long step : {62, 63, 64, 65})
        for (long long l = 0; l + step < lines; l += step + 1)
          order.insert(order.end(),
                       {ctrl.starts[size_t(l)], ctrl.starts[size_t(l + step)], ctrl.starts[size_t(l + step)] - 1});
      order.insert(order.end(), {-5, static_cast<long long>(text.size()) + 3, static_cast<long long>(text.size())});
      for (const long long index : order) ASSERT_EQ(ctrl.LineFromChar(index), full(index)) << type << " at " << index;
      // The first visible line on the line looked up, just before it, just after it, far off.
      for (long long l = 0; l < lines; l += 13)
        for (const long long visible : {l, l - 1, l + 1, lines - 1 - l}) {
          ctrl.firstVisible = std::clamp(visible, 0LL, lines - 1);
          for (const long long index : {ctrl.starts[size_t(l)], ctrl.starts[size_t(l)] - 1, ctrl.starts[size_t(l)] + 1})
            ASSERT_EQ(ctrl.LineFromChar(index), full(index)) << type << " at " << index << " below " << visible;
        }
      // The starts changed by a test itself, the lines found before gone.
      ctrl.firstVisible = lines - 2;
      ctrl.LineFromChar(ctrl.starts[size_t(lines - 2)]);
      ctrl.starts.resize(size_t(lines / 2));
      for (const long long index : {ctrl.starts.back() + 1, ctrl.starts[1], static_cast<long long>(text.size())})
        ASSERT_EQ(ctrl.LineFromChar(index), full(index)) << type << " after the change, at " << index;
    }
  }
}

// The stand-in control's rows: a line longer than its row width shows as rows of that width, as
// the text control breaks it. For each line type the rows are a character walk's (a terminator
// belongs to its line's last row, a line of exactly the width is one row), every row is reached
// by scrolling to it and tells its own place, and the scroll lines count rows.
TEST(ViewCoreTables, StandInRowsOfLinesLongerThanARow) {
  FakePaneCtrl ctrl;
  ctrl.rowWidth = 8;
  // Rows at either end of a text, of exactly the width before each terminator; a text whose
  // only long line ends within its first sixteen characters; one whose only long line lies in
  // the first of many steps (the wide steps find its end, every line after it is short).
  std::wstring shortAfter = std::wstring(12, L'g') + L"\n";
  for (int i = 0; i < 40; ++i) shortAfter += L"hh\r\n";
  const std::wstring texts[] = {std::wstring(8, L'a') + L"\n" + std::wstring(9, L'b') + L"\r\n" + L"c\r" +
                                    std::wstring(20, L'd') + L"\r" + L"\n" + std::wstring(8, L'f') + L"\r\n" +
                                    std::wstring(8, L'f') + L"\r" + std::wstring(17, L'e'),
                                std::wstring(12, L'g') + L"\n" + L"hh\nii\njj\nkk\n" + L"z", shortAfter + L"z"};
  for (const std::wstring& text : texts)
  for (const int type : {-1, 0, 1, 2}) {
    ctrl.lineType = type;
    ctrl.SetText(text.data(), static_cast<long long>(text.size()));
    // The rows by a walk of the lines the control found.
    std::vector<long long> rows;
    const long long n = static_cast<long long>(text.size());
    for (size_t k = 0; k < ctrl.starts.size(); ++k) {
      long long end = k + 1 < ctrl.starts.size() ? ctrl.starts[k + 1] : n;
      if (k + 1 < ctrl.starts.size()) {
        while (end > ctrl.starts[k] && (text[size_t(end - 1)] == L'\n' || text[size_t(end - 1)] == L'\r') &&
               end > ctrl.starts[k + 1] - 2)
          --end;
      }
      rows.push_back(ctrl.starts[k]);
      for (long long at = ctrl.starts[k] + 8; at < end; at += 8) rows.push_back(at);
    }
    const long long count = static_cast<long long>(rows.size());
    long long line = 0, scrollCount = 0;
    ctrl.PosToScrollInfo(0, line, scrollCount);
    ASSERT_EQ(scrollCount, count) << type;
    ctrl.lpp = 3;
    for (long long r = 0; r < count; ++r) {
      ctrl.SetFirstVisibleLinePos(0);
      ASSERT_TRUE(ctrl.LineScroll(r));
      ASSERT_EQ(ctrl.GetFirstVisibleLinePos(), rows[size_t(r)]) << type << " row " << r;
      ASSERT_EQ(ctrl.GetLastVisibleLinePos(), rows[size_t(std::min(r + 2, count - 1))]) << type << " row " << r;
      long long reload = -1;
      ctrl.MinScrollReloadPos(true, reload);
      ASSERT_EQ(reload, rows[size_t(std::min(r + 5, count - 1))]) << type << " row " << r;
      ctrl.MinScrollReloadPos(false, reload);
      ASSERT_EQ(reload, rows[size_t(std::max(r - 5, 0LL))]) << type << " row " << r;
      const long long next = r + 1 < count ? rows[size_t(r + 1)] : n + 1;
      for (long long index = rows[size_t(r)]; index < next; ++index) {
        ASSERT_EQ(ctrl.LinePositionFromFirstVisibleLine(index), 0) << type << " row " << r << " at " << index;
        ctrl.PosToScrollInfo(index, line, scrollCount);
        ASSERT_EQ(line, r) << type << " at " << index;
      }
      // Set at any character of the row, the row is at the top; the rows past either end stop
      // at the first and the last.
      ctrl.SetFirstVisibleLinePos(next - 1);
      ASSERT_EQ(ctrl.GetFirstVisibleLinePos(), rows[size_t(r)]) << type << " row " << r;
      ASSERT_EQ(ctrl.LinePositionFromFirstVisibleLine(0), -r) << type << " row " << r;
    }
    ctrl.SetFirstVisibleLinePos(0);
    ctrl.LineScroll(count + 5);
    EXPECT_EQ(ctrl.GetFirstVisibleLinePos(), rows.back()) << type;
    ctrl.LineScroll(-2 * count);
    EXPECT_EQ(ctrl.GetFirstVisibleLinePos(), 0) << type;
  }
}

// Page Down with the stand-in control passes lines longer than a segment as the text control
// does: each page starts where the last one ended (at most a row shown again where a segment
// starts inside a line and cuts its rows from there) and the walk reaches the end of the file,
// with and without the line index.
TEST(ViewCoreSegments, StandInPagesWalkPastLinesLongerThanASegment) {
  using longlines::LinesThenShortOnes;
  using longlines::Repeat;
  const std::string crlfLines = LinesThenShortOnes({"head", Repeat(25000, "abcd efgh\t"), "short", Repeat(8000, "xy")}, "\r\n");
  struct Case {
    const char* name;
    std::string content;
    qmFileEOL eol;
  } cases[] = {
      {"one line without a terminator", longlines::OneLineWithoutTerminator(), qmEOL_LF},
      {"long lines between short ones", longlines::LongLinesBetweenShortOnes("\n"), qmEOL_LF},
      {"CR LF lines read as LF", crlfLines, qmEOL_LF},
      {"CR LF lines as CR LF", crlfLines, qmEOL_CRLF},
      {"CR LF lines as CR LF, no final line end",
       LinesThenShortOnes({"head", Repeat(25000, "abcd efgh\t"), "short", Repeat(8000, "xy")}, "\r\n", false), qmEOL_CRLF},
  };
  const std::string dir = MakeTempDir("standinpages");
  for (const Case& c : cases) {
    const long long size = static_cast<long long>(c.content.size());
    const std::string path = dir + "/f.txt";
    WriteFile(path, c.content);
    for (bool lineIndex : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (lineIndex ? ", line index" : ""));
      TestDocument doc;
      qmViewHost host;
      qmViewCore core{&doc, host};
      FakePaneCtrl ctrl;
      ctrl.rowWidth = 100;
      ctrl.lpp = 10;
      ASSERT_TRUE(doc.OpenWorkingFile(wxString::FromUTF8(path), qmENCODING_UTF8, 0, c.eol, false, true));
      if (lineIndex) ASSERT_TRUE(doc.GetLineIndex().ParseContent(0));
      core.AddPane(&ctrl, 0);
      core.SetLineTypeOnPane(0, int(c.eol));
      qmViewData& d = core.Data(0);
      d.segBaseSize = d.segReadSize = 3000;
      ASSERT_TRUE(core.NewFilePosOnPane(0, 0, qmScreenTop, true, false, 0));
      ASSERT_FALSE(core.IsEntireFileInSegmentOnPane(0));
      int k = 0;
      for (; k < 5000; ++k) {
        const long long before = core.FileFirstVisLinePosOnPane(0);
        // The position after the page's last row: the next page starts there.
        const long long nextRow = ctrl.TopRow() + ctrl.lpp;
        const long long after = nextRow < ctrl.RowCount() ? ctrl.RowStart(nextRow) : ctrl.GetTextLength();
        const long long next = core.Char2FilePosOnPane(0, after);
        const bool atEnd = d.fileEndPos >= size && nextRow >= ctrl.RowCount();
        core.ScrollVertOnPane(0, qmScrollPageDown, 0);
        if (atEnd) break;
        const long long now = core.FileFirstVisLinePosOnPane(0);
        ASSERT_LE(now, next) << "page " << k << " from " << before;
        ASSERT_GT(now, std::max(before, next - 100)) << "page " << k << " from " << before;
      }
      EXPECT_GE(k, 29);
      EXPECT_EQ(d.fileEndPos, size);
    }
  }
}
