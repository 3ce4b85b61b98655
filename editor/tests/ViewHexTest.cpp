// Hex mode of a pane with the real control core behind the view: the dump text against xxd and
// its fixed layout, the hex segment, the byte under the caret, typing over and inserting bytes,
// Delete and Backspace, inserting and removing runs of bytes, raw cut, copy and paste, undo back
// to the original, word selection, and positions past 4 GiB in a sparse file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fcntl.h>
#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "../textctrl/tests/TextCtrlLinesFakes.h"
#include "ViewEditFakes.h"
#include "qmHexDump.h"
#include "qmTextCtrlCore.h"
#include "qmViewTextCtrlAdapter.h"

using qmtest::MakeTempDir;
using qmtest::WriteFile;

namespace {

// ProcessCharHex gets editing keys as characters, so Delete and Backspace go through the same call
// as typed digits.
enum { kHexTestRight = 316, kHexTestDelete = 127, kHexTestBackspace = 8 };

// The string is cut at the count qmHexDump returns, because the buffer behind it also holds a
// closing zero and may be longer. Line terminators are part of that count.
std::wstring HexTestDump(const std::string& bytes, long long firstPos, bool final, long long bom = 0,
                         const std::wstring& eol = L"\n") {
  qmHexDumpLayout layout;
  layout.terminator = eol;
  layout.bomSize = bom;
  std::vector<wchar_t> out;
  const long long n = qmHexDump(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<long long>(bytes.size()),
                                firstPos, layout, final, out);
  return std::wstring(out.data(), size_t(n));
}

// The result has at least one line, even for an empty dump. A dump ending in a terminator gives
// one more, empty, line at the end, and a '\r' stays on the line it ends.
std::vector<std::wstring> HexTestLines(const std::wstring& dump) {
  std::vector<std::wstring> lines{L""};
  for (wchar_t c : dump) {
    if (c == L'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}

// Keeps the raw clipboard in a string, so that a test can compare what a cut or copy put there and
// a later paste can take it back.
class HexTestHost : public EditHost {
 public:
  std::string raw;
  bool SetClipboardRaw(const char* bytes, long long length, bool append) override {
    if (!append) raw.clear();
    raw.append(bytes, size_t(length));
    return true;
  }
  long long GetClipboardRaw(std::vector<char>& bytes) override {
    // Replaces whatever the caller's vector held; an empty clipboard gives length 0.
    bytes.assign(raw.begin(), raw.end());
    return static_cast<long long>(bytes.size());
  }
};

// One pane in hex mode over a file edited in place.
struct HexPane {
  // The core is built from doc and host and is owned by view. Members are destroyed in reverse
  // order, so with doc and host declared first the core is gone before either of them.
  EditDocument doc;
  HexTestHost host;
  EditView view;
  textctrl_test::LinesCtrl ctrl;
  qmViewTextCtrlAdapter pane{&ctrl};
  std::string path;

  // With a path in `existing`, that file is opened as it is and `bytes` is ignored; otherwise
  // `bytes` go to a new file in a temporary directory. An empty file needs enterHex false, because
  // entering hex mode is expected to succeed here and an empty file refuses it.
  explicit HexPane(const std::string& bytes, bool enterHex = true, const std::string& existing = "") {
    if (existing.empty()) {
      path = MakeTempDir("viewhex") + "/f.bin";
      WriteFile(path, bytes);
    } else {
      path = existing;
    }
    ctrl.Show(20);
    EXPECT_TRUE(doc.OpenForEdit(path, qmENCODING_UTF8, 0, qmEOL_LF));
    host.doc = &doc;
    host.views = {&view};
    host.self = &view;
    view.host = &host;
    view.core = std::make_unique<qmViewCore>(&doc, host);
    view.undo = std::make_unique<qmViewCoreUndo>(*view.core);
    // The pane must be added before the next call, which addresses it by index 0, as the helpers
    // below do.
    view.core->AddPane(&pane, 0);
    EXPECT_TRUE(view.core->NewFilePosOnPane(0, 0, qmScreenRowIfOff, true, false, 0));
    if (enterHex) EXPECT_TRUE(view.core->EditHexOnPane(0, true));
  }
  qmViewCore& Core() { return *view.core; }
  qmViewData& Data() { return Core().Data(0); }
  // The file's bytes now (the pane's typed bytes written back first).
  std::string Bytes() {
    EXPECT_TRUE(host.UpdateFile());
    return EditFileBytes(path);
  }
  void Caret(long long pos) { Core().SetSelectPosOnPane(0, pos, pos, true, false, false, true, false); }
  // Positions are file bytes and the end is exclusive: Select(100, 103) takes the three bytes 100,
  // 101 and 102. Caret is the same call with both ends equal.
  void Select(long long a, long long b) { Core().SetSelectPosOnPane(0, a, b, true, false, false, true, false); }
  HAC ByteHere() {
    HAC h;
    Core().GetCharHexOnPane(0, &h);
    return h;
  }
  void UndoAll() {
    // The bound of 200 ends the loop if undoPos stops falling; the caller's comparison with the
    // original bytes then fails instead of the test hanging.
    for (int k = 0; k < 200 && doc.undoPos > 0; ++k) doc.RestoreUndo(view.undo.get());
  }
};

// Where two byte strings first differ ("same" when they do not).
std::string HexTestDiff(const std::string& got, const std::string& want) {
  // Reports a position instead of letting a failed comparison print whole binaries. When one
  // string is the beginning of the other, the position is the shorter one's size.
  if (got == want) return "same";
  size_t i = 0;
  while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
  // Large enough for the longest message: 34 characters of text and three 64-bit sizes of up to 20
  // digits make 94, plus the closing zero.
  char buf[96];
  snprintf(buf, sizeof buf, "first difference at %zu (sizes %zu and %zu)", i, got.size(), want.size());
  return buf;
}

// A fixed seed gives the same bytes on each run, so a failure can be repeated. Zero bytes can
// occur, so the result has to be handled by its size and not as a C string.
std::string HexTestRandom(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, 0);
  for (char& c : s) c = static_cast<char>(rng() & 0xff);
  return s;
}

}  // namespace

// ---- the dump text ----

TEST(ViewHexDump, CellsMatchXxdAndLinesKeepTheirColumns) {
  const std::string dir = MakeTempDir("viewhexdump");
  // One short line, one exactly full line, two full lines and a byte, and 256 full lines with 3
  // bytes over.
  for (size_t size : {size_t(1), size_t(16), size_t(33), size_t(4099)}) {
    SCOPED_TRACE(size);
    const std::string bytes = HexTestRandom(size, unsigned(size));
    WriteFile(dir + "/r.bin", bytes);
    std::string cells;
    // xxd prints 16 bytes a line as bare lower-case digits; tr raises them to the dump's upper
    // case. The quotes keep the path one word for the shell.
    if (FILE* p = popen(("xxd -p -c 16 '" + dir + "/r.bin' | tr a-f A-F").c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, p)) > 0) cells.append(buf, n);
      pclose(p);
    }
    // Each size has at least one byte, so no output means that the command did not run, not that
    // the dump is empty.
    if (cells.empty()) GTEST_SKIP() << "xxd is not installed";
    const std::vector<std::wstring> lines = HexTestLines(HexTestDump(bytes, 0, true));
    std::string ours;
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::wstring& l = lines[k];
      // A size that fills its last line, such as 16, ends in a terminator, and HexTestLines
      // returns an empty line after it.
      if (l.empty()) continue;
      const size_t count = std::min<size_t>(16, size - 16 * k);
      char offset[16];
      snprintf(offset, sizeof offset, "%08zxh: ", 16 * k);
      ASSERT_EQ(wxString(l.substr(0, 11)), wxString(offset));
      // The offset field takes columns 0 to 10 and sixteen cells of three characters take 11 to
      // 58, so the separator stands at 11 + 48 = 59 even on a short line, whose missing cells are
      // blanks.
      ASSERT_EQ(l[59], L';');
      // The character column starts at 61, after the semicolon and a space, and is not padded: a
      // line with one byte is 62 characters long.
      ASSERT_EQ(l.size(), size_t(61 + count)) << "line " << k;
      for (size_t j = 0; j < count; ++j) {
        ours += char(l[11 + 3 * j]);
        ours += char(l[12 + 3 * j]);
        ASSERT_EQ(l[13 + 3 * j], L' ');
        const unsigned char v = static_cast<unsigned char>(bytes[16 * k + j]);
        // A byte above 160 is shown as the character with the same number, without decoding the
        // file's encoding; 160 itself, the no-break space, is still a dot.
        const wchar_t shown = v < 32 || v == 127 || (v >= 128 && v <= 160) ? L'.' : wchar_t(v);
        ASSERT_EQ(l[61 + j], shown);
      }
      // xxd ends its last line too, so each of our lines gets a line end before the two are
      // compared whole.
      ours += "\n";
    }
    EXPECT_EQ(ours, cells);
  }
}

// `final` separates the two uses of a dump. False is the display, where a full last line is
// followed by the next offset field, the place for a caret at the end; true is a copy, which stops
// after the terminator.
TEST(ViewHexDump, OffsetsCharactersAndEnds) {
  struct Case {
    const char* name;
    std::string bytes;
    long long firstPos;
    bool final;
    long long bom;
    std::wstring expected;
  };
  // The padding of a line with one byte: 15 missing cells of three characters. Where a cell is
  // written below without its own trailing space, the count is one more: 46 for one byte, 37 for
  // four (12 * 3 + 1), 31 for six (10 * 3 + 1).
  const std::wstring pad45(45, L' ');
  // Exactly 16 bytes. The CR and LF in it are data and appear as two dots; the "\r\n" ending the
  // expected line is the dump's own terminator.
  const std::string sixteen = "Hello, World!\r\nA";
  const std::wstring firstLine =
      L"00000010h: 48 65 6C 6C 6F 2C 20 57 6F 72 6C 64 21 0D 0A 41 ; Hello, World!..A\r\n";
  // The first line starts at firstPos itself, not at a multiple of 16: 305,419,896 is 0x12345678
  // and is printed as such. The mark's bytes turn into dots only when the dump starts at file
  // position 0; from position 16 the same three bytes show as characters.
  const std::vector<Case> cases = {
      {"empty dump is the offset field", "", 0x1234, false, 0, L"00001234h: "},
      {"position 305,419,896", "A", 305419896, true, 0, L"12345678h: 41" + std::wstring(46, L' ') + L"; A"},
      {"past 4 GiB only the low 32 bits", "A", (4LL << 30) + 16, true, 0,
       L"00000010h: 41" + std::wstring(46, L' ') + L"; A"},
      {"display of 17 bytes", sixteen + "B", 16, false, 0, firstLine + L"00000020h: 42 " + pad45 + L"; B"},
      {"display of 16 bytes ends with the next offset", sixteen, 16, false, 0, firstLine + L"00000020h: "},
      {"copy of 16 bytes ends after the terminator", sixteen, 16, true, 0, firstLine},
      {"byte-order mark shown as dots", "\xEF\xBB\xBFx", 0, true, 3,
       L"00000000h: EF BB BF 78" + std::wstring(37, L' ') + L"; ...x"},
      {"mark bytes as dots on a full first line", "\xEF\xBB\xBF" + std::string(13, 'x'), 0, true, 3,
       L"00000000h: EF BB BF 78 78 78 78 78 78 78 78 78 78 78 78 78 ; ...xxxxxxxxxxxxx\r\n"},
      {"mark bytes only at the file start", "\xEF\xBB\xBFx", 16, true, 3,
       L"00000010h: EF BB BF 78" + std::wstring(37, L' ') + L"; \u00EF\u00BB\u00BFx"},
      {"controls, 7F and 80-A0 as dots, E9 and A1 themselves", std::string("\x7F\x80\xA0\xE9\xA1\x1F", 6), 0, true,
       0, L"00000000h: 7F 80 A0 E9 A1 1F" + std::wstring(31, L' ') + L"; ...\u00E9\u00A1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HexTestDump(c.bytes, c.firstPos, c.final, c.bom, L"\r\n"), c.expected);
  }
  // 32 bytes from 0: two full lines and the offset of 32 on display; the copy ends after line 2.
  const std::string b32(32, 'x');
  const std::vector<std::wstring> shown = HexTestLines(HexTestDump(b32, 0, false));
  ASSERT_EQ(shown.size(), 3u);
  // 11 for the offset, 48 for the cells, 2 for the separator and 16 characters make 77; the
  // terminator brings each copied line to 78.
  EXPECT_EQ(shown[0].size(), 77u);
  EXPECT_EQ(shown[1].size(), 77u);
  EXPECT_EQ(shown[2], L"00000020h: ");
  const std::wstring copied = HexTestDump(b32, 0, true);
  EXPECT_EQ(copied.size(), 2 * 78u);
  EXPECT_EQ(copied.back(), L'\n');
}

// The dump of a line width other than 16, into a buffer that already holds a longer dump: each
// dump is written whole, the padded cells of a short last line included, and nothing of the
// earlier text shows through.
TEST(ViewHexDump, ReusedBufferAndOtherLineWidths) {
  struct Case {
    long long width;
    size_t earlier, count;
    bool final;
  };
  // The cases make the second dump shorter than the first (5 bytes after 4,099), longer (71 after
  // 50), empty (0 after 1,000) and the first one into a buffer without earlier cells. 32 bytes at
  // width 16 end on a full line; 71 at width 24 leave one padded cell.
  const Case cases[] = {{16, 4099, 5, true},  {16, 4099, 32, false}, {8, 4099, 13, true}, {1, 300, 3, true},
                        {7, 1000, 0, false},  {24, 50, 71, true},    {16, 0, 17, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", " << c.count << " bytes after " << c.earlier);
    qmHexDumpLayout layout;
    layout.bytesPerLine = c.width;
    layout.terminator = L"\n";
    std::vector<wchar_t> out;
    const std::string earlier = HexTestRandom(c.earlier, 7);
    // Only fills `out` with other text; its result is not needed. The second call gets the same
    // vector.
    qmHexDump(reinterpret_cast<const uint8_t*>(earlier.data()), static_cast<long long>(earlier.size()), 0, layout,
              false, out);
    const std::string bytes = HexTestRandom(c.count, unsigned(c.count) + 1);
    const long long firstPos = 0x100;
    const long long n = qmHexDump(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<long long>(bytes.size()),
                                  firstPos, layout, c.final, out);
    // The dump as a reader of it expects, line by line.
    std::wstring want;
    const size_t width = size_t(c.width);
    // The second half of the condition lets an empty dump through once, so that its offset field
    // is written before the break below.
    for (size_t k = 0; k < c.count || (k == 0 && c.count == 0); k += width) {
      char offset[16];
      snprintf(offset, sizeof offset, "%08llxh: ", static_cast<unsigned long long>(firstPos) + k);
      want += wxString(offset).ToStdWstring();
      if (c.count == 0) break;
      std::wstring shown;
      for (size_t j = 0; j < width; ++j) {
        if (k + j < c.count) {
          const unsigned char v = static_cast<unsigned char>(bytes[k + j]);
          char cell[4];
          snprintf(cell, sizeof cell, "%02X ", v);
          want += wxString(cell).ToStdWstring();
          shown += v < 32 || v == 127 || (v >= 128 && v <= 160) ? L'.' : wchar_t(v);
        } else {
          want += L"   ";
        }
      }
      want += L"; " + shown;
      // Only a full line is terminated. With 13 bytes at width 8 the line at 0 is (0 + 8 <= 13)
      // and the one at 8 is not (16 > 13).
      if (k + width <= c.count) want += L"\n";
    }
    // A display ending on a full line shows where the next byte would go: 32 bytes from 0x100 end
    // with 00000120h.
    if (c.count > 0 && c.count % width == 0 && !c.final) {
      char offset[16];
      snprintf(offset, sizeof offset, "%08llxh: ", static_cast<unsigned long long>(firstPos) + c.count);
      want += wxString(offset).ToStdWstring();
    }
    // The buffer may be larger than the dump, so only the first n characters and the zero after
    // them are checked. n does not count that zero.
    ASSERT_GE(out.size(), size_t(n) + 1);
    EXPECT_EQ(std::wstring(out.data(), size_t(n)), want);
    EXPECT_EQ(out[size_t(n)], L'\0');
  }
}

TEST(ViewHexDump, HelperConversions) {
  wchar_t d[2];
  // Writes two digits and no closing zero, so the string is built with an explicit length.
  btoah(0x4F, d);
  EXPECT_EQ(std::wstring(d, 2), L"4F");
  const std::wstring dump = HexTestDump("AB\x0a", 0, true);
  long long pos = 11;  // after the first offset field
  const long long end = static_cast<long long>(dump.size());
  EXPECT_EQ(ahtob(dump.c_str(), &pos, end, 16), 0x41);
  EXPECT_EQ(ahtob(dump.c_str(), &pos, end, 16), 0x42);
  EXPECT_EQ(ahtob(dump.c_str(), &pos, end, 16), 0x0A);
  EXPECT_EQ(ahtob(dump.c_str(), &pos, end, 16), 0);  // the character column is passed over
  // A 00 cell would give 0 as well, so the position reaching the end is what shows that no cell
  // was left.
  EXPECT_EQ(pos, end);
  std::vector<wchar_t> wide;
  std::vector<int> positions;
  // With the flag true each byte becomes a character of its own, giving 3; with false the bytes
  // are decoded as UTF-8, C3 A9 becoming one character, giving 2.
  EXPECT_EQ(RawToUnicode(qmENCODING_UTF8, {0xC3, 0xA9, 0x41}, wide, true, &positions), 3);
  EXPECT_EQ(positions, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(RawToUnicode(qmENCODING_UTF8, {0xC3, 0xA9, 0x41}, wide, false, &positions), 2);
  EXPECT_EQ(wide[0], L'\u00E9');
  long long index = 0;
  EXPECT_TRUE(Raw2UniPos(index, 100, 100, std::vector<int>{0, 2, 3}) == false);
  index = 0;
  // Byte 2 is where the 'A' starts, so it has a character position. Byte 1, asked for next, lies
  // inside the two-byte character and has none.
  EXPECT_TRUE(Raw2UniPos(index, 2, 0, positions));
  EXPECT_FALSE(Raw2UniPos(index, 1, 0, positions));
  std::vector<uint8_t> bytes;
  // Starts true so that the check after the call shows that the call itself clears it.
  bool failed = true;
  EXPECT_EQ(UnicodeToRaw(qmENCODING_UTF8, {L'\u00E9'}, bytes, failed), 2);
  EXPECT_FALSE(failed);
}

// ---- the pane ----

TEST(ViewHex, SegmentLinesAndSwitching) {
  HexPane p(HexTestRandom(100, 7));
  qmViewCore& core = p.Core();
  EXPECT_TRUE(p.Data().hexMode);
  // Lines and columns count from 0 with 16 bytes a line: 35 = 2 * 16 + 3.
  EXPECT_EQ(core.GetLineHexOnPane(0, 35), std::make_pair(2LL, 3LL));
  EXPECT_EQ(core.GetOffsetOfLineHexOnPane(0, 2), 32);
  ASSERT_TRUE(core.ReadSegmentHexOnPane(0, 35, 10));
  EXPECT_EQ(p.Data().fileStartPos, 32);
  // The start is moved back to its line, 35 to 32, and the length still counts from 35, so the 3
  // bytes before it are added to the 10 asked for.
  EXPECT_EQ(p.Data().fileEndPos, 32 + 13);
  // At the end of the file the bytes read and the closing zero.
  ASSERT_TRUE(core.ReadSegmentHexOnPane(0, 90, 50));
  EXPECT_EQ(p.Data().fileStartPos, 80);
  // From 80 to the end are 20 bytes, plus the closing zero, which belongs to the buffer and not to
  // the file.
  EXPECT_EQ(p.Data().hexBytes.size(), 21u);
  EXPECT_EQ(p.Data().hexBytes.back(), 0);
  // Marking the control modified makes the pane write its segment back. If the closing zero went
  // along, the file would grow to 101 bytes.
  p.ctrl.Modify(true);
  EXPECT_TRUE(core.UpdateFileOnPane(0));
  EXPECT_EQ(p.doc.GetFileSize(), 100);
  // The dump shown is the pane's dump.
  std::vector<wchar_t> shown;
  p.ctrl.GetText(shown);
  EXPECT_EQ(std::wstring(shown.data(), shown.size() > 0 ? wcslen(shown.data()) : 0).substr(0, 11), L"00000050h: ");

  // Leaving gives back word wrap, and column mode.
  for (bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "word wrap" : "column mode");
    HexPane q("line one\nline two\n", false);
    if (wrap)
      q.Core().WordWrapOnPane(0, true);
    else
      q.Data().columnMode = true;
    EXPECT_TRUE(q.Core().EditHexOnPane(0, true));
    EXPECT_FALSE(q.Data().wordWrap);
    EXPECT_FALSE(q.Data().columnMode);
    // The result agrees with the mode the pane ends in, so false is expected on leaving and does
    // not mean failure.
    EXPECT_FALSE(q.Core().EditHexOnPane(0, false));
    EXPECT_EQ(q.Data().wordWrap, wrap);
    EXPECT_EQ(q.Data().columnMode, !wrap);
    EXPECT_TRUE(q.Data().hexBytes.empty());
  }

  // An empty file stays in text mode.
  HexPane e("", false);
  // For the same reason entering gives false here: the pane is still in text mode.
  EXPECT_FALSE(e.Core().EditHexOnPane(0, true));
  EXPECT_FALSE(e.Data().hexMode);
}

TEST(ViewHex, TypingOnTheDigitsAndInTheCharacterColumn) {
  HexPane p(std::string("\x4F\x10\x20", 3));
  qmViewCore& core = p.Core();
  p.Caret(0);
  EXPECT_EQ(p.ByteHere().caretState, qmHexCaretHigh);
  // The first digit replaces the high half and keeps the low one, 4F to 2F, and the caret stays on
  // the byte, now at its low digit.
  ASSERT_TRUE(core.ProcessCharHex(L'2'));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[0]), 0x2F);
  EXPECT_EQ(p.ByteHere().caretState, qmHexCaretLow);
  ASSERT_TRUE(core.ProcessCharHex(L'7'));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[0]), 0x27);
  EXPECT_EQ(p.Data().caretPos, 1);  // the next byte
  // 'a' is taken as A; 'g' changes nothing.
  ASSERT_TRUE(core.ProcessCharHex(L'a'));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[1]), 0xA0);
  EXPECT_EQ(p.ByteHere().hexHigh, 'A');
  // A refused character returns false and leaves the byte as the 'a' made it.
  EXPECT_FALSE(core.ProcessCharHex(L'g'));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[1]), 0xA0);
  EXPECT_EQ(p.Bytes(), std::string("\x27\xA0\x20", 3));
  // At the end: A then 5 appends 0xA5.
  p.Caret(3);
  // The first digit past the last byte already adds a whole byte, with 0 as its low half; the
  // second digit fills that half in and adds nothing.
  ASSERT_TRUE(core.ProcessCharHex(L'A'));
  EXPECT_EQ(p.Bytes(), std::string("\x27\xA0\x20\xA0", 4));
  EXPECT_EQ(p.ByteHere().caretState, qmHexCaretLow);
  ASSERT_TRUE(core.ProcessCharHex(L'5'));
  EXPECT_EQ(p.Bytes(), std::string("\x27\xA0\x20\xA5", 4));
  // The character column: J over the first byte.
  p.Caret(0);
  ASSERT_TRUE(core.SetHexAsciiModeOnPane(0, true));
  ASSERT_TRUE(core.ProcessCharHex(L'J'));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[0]), 0x4A);
  p.Caret(0);
  const HAC h = p.ByteHere();
  EXPECT_TRUE(h.asciiMode);
  EXPECT_EQ(std::string({h.hexHigh, h.hexLow}), "4A");
  EXPECT_EQ(h.asciiChar, uint32_t(L'J'));
  // A character above 255 typed over a byte keeps its low 8 bits.
  ASSERT_TRUE(core.ProcessCharHex(wchar_t(0x263A)));
  EXPECT_EQ(uint8_t(p.Data().hexBytes[0]), 0x3A);
  // Inserting in the character column keeps the character's bytes in the file's encoding.
  p.Caret(4);
  ASSERT_TRUE(core.ProcessCharHex(L'\u00E9'));
  EXPECT_EQ(p.Bytes(), std::string("\x3A\xA0\x20\xA5\xC3\xA9", 6));
  // Undo back to the start gives the original.
  p.UndoAll();
  EXPECT_EQ(p.Bytes(), std::string("\x4F\x10\x20", 3));
}

TEST(ViewHex, DeletesInsertsAndRawClipboardMatchAReference) {
  // A real binary when one is there, else random bytes.
  std::string original = EditFileBytes("/bin/true");
  // The steps use fixed positions up to 340, so the file must be comfortably longer than that
  // after the deletions.
  if (original.size() < 4096) original = HexTestRandom(20000, 3);
  HexPane p(original);
  qmViewCore& core = p.Core();
  std::string ref = original;
  // Holds only while the file has its original size, which is why the paste step at the end takes
  // ref.size() instead.
  const long long n = static_cast<long long>(original.size());

  struct Step {
    const char* name;
    std::function<void()> act;
    std::function<void()> model;
  };
  // The order matters. The low digit step sets no caret and relies on the high digit step leaving
  // it on byte 10, and the last paste needs the 40 bytes of the raw cut. A digit typed over a
  // selection leaves one byte with a zero low half, '1' giving 10, and Hex Insert fills with
  // spaces.
  const std::vector<Step> steps = {
      {"Delete at the end does nothing", [&] { p.Caret(n); EXPECT_TRUE(core.ProcessCharHex(kHexTestDelete)); }, [] {}},
      {"Backspace at 0 does nothing", [&] { p.Caret(0); EXPECT_TRUE(core.ProcessCharHex(kHexTestBackspace)); }, [] {}},
      {"Delete of 3 selected bytes",
       [&] {
         p.Select(100, 103);
         EXPECT_TRUE(core.ProcessCharHex(kHexTestDelete));
         EXPECT_EQ(p.Data().caretPos, 100);
       },
       [&] { ref.erase(100, 3); }},
      {"Backspace", [&] { p.Caret(50); core.ProcessCharHex(kHexTestBackspace); }, [&] { ref.erase(49, 1); }},
      {"high digit overwrite", [&] { p.Caret(10); core.ProcessCharHex(L'C'); },
       [&] { ref[10] = static_cast<char>(0xC0 | (ref[10] & 0x0F)); }},
      {"low digit overwrite", [&] { core.ProcessCharHex(L'3'); }, [&] { ref[10] = '\xC3'; }},
      {"typing over a selection inserts", [&] { p.Select(20, 24); core.ProcessCharHex(L'1'); },
       [&] { ref.replace(20, 4, std::string(1, '\x10')); }},
      {"Hex Insert of 4", [&] { p.Caret(30); EXPECT_TRUE(core.HexInsertOrDelete(4, false)); },
       [&] { ref.insert(30, "    "); }},
      {"Hex Delete of 4", [&] { p.Caret(40); EXPECT_TRUE(core.HexInsertOrDelete(4, true)); }, [&] { ref.erase(40, 4); }},
      {"Hex Insert count of 12abc", [&] { p.Caret(0); core.HexInsertOrDelete(qmLeadingNumber(L"12abc"), false); },
       [&] { ref.insert(0, 12, ' '); }},
      {"Hex Insert count of abc does nothing", [&] { core.HexInsertOrDelete(qmLeadingNumber(L"abc"), false); }, [] {}},
      {"raw copy leaves the file", [&] {
         p.Select(200, 210);
         EXPECT_EQ(core.FileCutCopyPasteRawOnPane(0, 200, 210, false, true, false, nullptr, 0), 200);
         EXPECT_EQ(HexTestDiff(p.host.raw, ref.substr(200, 10)), "same");
       }, [] {}},
      {"raw cut", [&] { p.Select(300, 340); EXPECT_TRUE(core.HexCutCopy(true, false)); EXPECT_EQ(HexTestDiff(p.host.raw, ref.substr(300, 40)), "same"); },
       [&] { ref.erase(300, 40); }},
      {"paste of 0 bytes", [&] { EXPECT_FALSE(core.PasteSelect(static_cast<const char*>(nullptr), 0)); }, [] {}},
      {"raw paste at the end", [&] { p.Caret(static_cast<long long>(ref.size())); EXPECT_TRUE(core.EditPaste()); },
       [&] { ref += p.host.raw; }},
  };
  // Begins with the unedited bytes, as the undo check below must be able to land on them.
  std::vector<std::string> states{ref};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // act runs before model because the copy and cut steps compare the clipboard with the bytes
    // ref still holds at that moment.
    s.act();
    s.model();
    // Stops at the first difference: later steps would work on a file that no longer matches ref
    // and report errors of no use.
    ASSERT_EQ(HexTestDiff(p.Bytes(), ref), "same");
    states.push_back(ref);
  }
  // A reference written by dd over a copy agrees with a digit overwrite in the pane.
  const std::string copy = p.path + ".dd";
  WriteFile(copy, ref);
  // Octal 125 is 0x55, the byte that the two digits 5 and 5 make. conv=notrunc keeps dd from
  // cutting the copy off after byte 7.
  ASSERT_EQ(std::system(("printf '\\125' | dd of='" + copy + "' bs=1 seek=7 conv=notrunc status=none").c_str()), 0);
  p.Caret(7);
  core.ProcessCharHex(L'5');
  // The half-typed byte is recorded as well, since undo may take the two digits back one at a
  // time.
  states.push_back(p.Bytes());
  core.ProcessCharHex(L'5');
  EXPECT_EQ(HexTestDiff(p.Bytes(), EditFileBytes(copy)), "same");
  states.push_back(p.Bytes());
  // Every undo step lands on a state the file had, and the last one on the original.
  for (int k = 0; k < 100 && p.doc.undoPos > 0; ++k) {
    p.doc.RestoreUndo(p.view.undo.get());
    const std::string now = p.Bytes();
    ASSERT_NE(std::find(states.begin(), states.end(), now), states.end()) << "undo step " << k;
  }
  EXPECT_EQ(HexTestDiff(p.Bytes(), original), "same");
}

TEST(ViewHex, WordSelection) {
  // Words start at 0, 7 and 9, with '/' at 6 and the space at 8, which is where the word moves
  // below stop. The dashes bring the file to 50 bytes, so that the line from 16 to 32 is full.
  HexPane p("abc_12/x y" + std::string(40, '-'));
  qmViewCore& core = p.Core();
  ASSERT_TRUE(core.SetHexAsciiModeOnPane(0, true));
  struct Case {
    // When set, '/' counts as part of a word, and the selection runs on to the space.
    bool extra;
    std::wstring word;
  } cases[] = {{false, L"abc_12"}, {true, L"abc_12/x"}};
  for (const Case& c : cases) {
    // The caret is put inside the word, so the selection has to grow to the left as well as to the
    // right.
    p.Caret(1);
    std::vector<wchar_t> text;
    EXPECT_EQ(core.SelectWordHexOnPane(0, text, false, c.extra, false, false), static_cast<long long>(c.word.size()));
    EXPECT_EQ(std::wstring(text.data()), c.word);
    EXPECT_EQ(p.Data().selStart, 0);
    EXPECT_EQ(p.Data().selEnd, static_cast<long long>(c.word.size()));
  }
  // Word moves: in the character column from word to word across the separators.
  struct Move {
    bool right;
    long long from, to;
  } moves[] = {{true, 0, 7}, {true, 7, 9}, {false, 9, 7}, {false, 7, 0}, {false, 0, 0}};
  for (const Move& m : moves) {
    p.Caret(m.from);
    // A move left from 0 stays there and still returns true.
    ASSERT_TRUE(m.right ? core.WordRight(false) : core.WordLeft(false));
    EXPECT_EQ(p.Data().caretPos, m.to) << (m.right ? "right from " : "left from ") << m.from;
  }
  // With delimiters on the digits: the whole dump line of the caret.
  ASSERT_TRUE(core.SetHexAsciiModeOnPane(0, false));
  // On the digits a word move goes byte by byte.
  for (const Move& m : {Move{true, 20, 21}, Move{false, 21, 20}, Move{false, 0, 0}}) {
    p.Caret(m.from);
    ASSERT_TRUE(m.right ? core.WordRight(false) : core.WordLeft(false));
    EXPECT_EQ(p.Data().caretPos, m.to) << (m.right ? "right from " : "left from ") << m.from;
  }
  p.Caret(21);
  std::vector<wchar_t> text;
  // Byte 21 lies on the line of bytes 16 to 31, so 16 bytes are selected and the end, 32, is
  // exclusive.
  EXPECT_EQ(core.SelectWordHexOnPane(0, text, true, false, false, false), 16);
  EXPECT_EQ(p.Data().selStart, 16);
  EXPECT_EQ(p.Data().selEnd, 32);
}

TEST(ViewHex, PositionsPastFourGiBInASparseFile) {
  const std::string path = MakeTempDir("viewhexbig") + "/big.bin";
  const long long size = 5LL << 30;
  // Byte 5 of the line at 4 GiB + 16. Cut to 32 bits the position would be 21, where the sparse
  // file reads as zero, so finding 'Q' shows that the whole position was used.
  const long long marker = (4LL << 30) + 16 + 5;
  {
    const int fd = ::open(path.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // Extends the file without writing data, so the 5 GiB are a hole that reads as zeros; a file
    // system that refuses the size skips the test.
    if (::ftruncate(fd, size) != 0) {
      ::close(fd);
      GTEST_SKIP() << "no room for a sparse 5 GiB file";
    }
    ASSERT_EQ(::pwrite(fd, "QM", 2, marker), 2);
    ::close(fd);
  }
  // The bytes argument is ignored because a path is given.
  HexPane p("", true, path);
  qmViewCore& core = p.Core();
  ASSERT_TRUE(p.Data().hexMode);
  core.NewFilePosOnPane(0, marker, qmScreenCentreIfOff, false, false, 0);
  p.Caret(marker);
  // The segment read must hold the marker, its end being exclusive, before the byte under the
  // caret can be asked for.
  EXPECT_LE(p.Data().fileStartPos, marker);
  EXPECT_GT(p.Data().fileEndPos, marker);
  HAC h = p.ByteHere();
  EXPECT_EQ(h.byteValue, 'Q');
  EXPECT_EQ(std::string({h.hexHigh, h.hexLow}), "51");
  // The line of the marker shows the low 32 bits of its offset.
  const long long line = core.File2CharPosInSegmentOnPane(0, marker) / 16;
  std::vector<wchar_t> row;
  // `line` counts within the loaded segment, because the control holds only that part of the dump
  // and not lines from the start of the file.
  p.ctrl.GetLine(line, row);
  EXPECT_EQ(std::wstring(row.data()).substr(0, 11), L"00000010h: ");
  core.ProcessCharHex(L'7');
  core.ProcessCharHex(L'A');
  ASSERT_TRUE(p.host.UpdateFile());
  char got[2] = {0, 0};
  const int fd = ::open(path.c_str(), O_RDONLY);
  // Reads the file itself and not the pane's bytes. 'M' beside the typed byte shows that the write
  // changed one byte and moved nothing.
  ASSERT_EQ(::pread(fd, got, 2, marker), 2);
  ::close(fd);
  EXPECT_EQ(got[0], '\x7A');
  EXPECT_EQ(got[1], 'M');
  // The status shows the whole position.
  core.UpdateLineNumberOnPane(0);
  // The status counts from 1: marker + 1 is 4294967318, shown as "100000016H, 4294967318". Unlike
  // the offset field, it is not cut to 32 bits.
  EXPECT_NE(wxString(p.Data().lineNumberDisplay).Find(wxString::Format("%llxH, %lld", marker + 1, marker + 1)), wxNOT_FOUND)
      << wxString(p.Data().lineNumberDisplay);
  std::remove(path.c_str());
}
