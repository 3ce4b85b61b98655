// The block engine on small files stored LF, CR LF and UTF-16LE: each command's saved file and
// clipboard, one undo giving back the original bytes and the block, written through the
// segment and straight through the file in small chunks; a cancel leaves the file as it was.
// Also the column geometry and selection of a view: offsets, columns, moving a zero-width
// block, the selection to the end of the file, and switching the mode.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "ViewColFakes.h"
#include "UnicodeConverter.h"
#include "qmLineIndex.h"
#include "qmUndoMemory.h"
#include "qmxLCITextPositionInfo.h"

namespace {

std::wstring ColWiden(const std::string& s) { return std::wstring(s.begin(), s.end()); }

const char* ColKindName(ColFileKind k) { return k == ColFileKind::LF ? "LF" : k == ColFileKind::CRLF ? "CRLF" : "UTF16LE"; }

std::string ColToCrLf(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

struct ColEngineCase {
  const char* what;
  const char* text;  // the file, LF form
  int cmd;
  long long line1, line2, column1, column2;
  const wchar_t* insert;
  const char* after;      // the saved file, LF form
  const char* clipboard;  // LF form; null: no clipboard
  long long overstrike = 0;
  const qmColumnNumbers* numbers = nullptr;
};

const wchar_t kColPad[] = L"                    ";
const wchar_t kColZeros[] = L"0                   ";
const qmColumnNumbers kColFromNine{9, 1, false, true, kColPad};
const qmColumnNumbers kColFromNineZeros{9, 1, true, true, kColZeros};
const qmColumnNumbers kColFromNineHex{9, 1, false, false, kColPad};
const qmColumnNumbers kColNegative{-1, -9, true, true, kColZeros};

const char* const kColThree = "abcdef\nab\nabcdefgh\n";

const ColEngineCase kColEngineCases[] = {
    {"copy", kColThree, qmColCopy, 0, 2, 2, 5, nullptr, kColThree, "cde\n   \ncde\n"},
    {"cut", kColThree, qmColCut, 0, 2, 2, 5, nullptr, "abf\nab\nabfgh\n", "cde\n   \ncde\n"},
    {"cut columns in either order", kColThree, qmColCut, 0, 2, 5, 2, nullptr, "abf\nab\nabfgh\n", "cde\n   \ncde\n"},
    {"cut after a tab", "\tabcdefgh\nxy\n", qmColCut, 0, 0, 2, 10, nullptr, "\tcdefgh\nxy\n", "ab\n"},
    {"cut taking a tab", "\tabc\n", qmColCut, 0, 0, 0, 4, nullptr, "abc\n", "\t\n"},
    {"cut with left = right", kColThree, qmColCut, 0, 2, 3, 3, nullptr, kColThree, nullptr},
    {"delete at a zero-width block", kColThree, qmColDelete, 0, 2, 3, 3, nullptr, "abcef\nab\nabcefgh\n", nullptr},
    {"delete a block", kColThree, qmColDelete, 0, 2, 1, 3, nullptr, "adef\na\nadefgh\n", nullptr},
    {"backspace over all tabs", "ab\tc\nxy\tz\n12\t3\n", qmColBackspace, 0, 2, 8, 8, nullptr, "abc\nxyz\n123\n",
     nullptr},
    {"backspace over mixed lines", "ab\tc\nabcdefghi\n", qmColBackspace, 0, 1, 8, 8, nullptr, "ab\tc\nabcdefgi\n",
     nullptr},
    {"backspace at column 0", "abc\nxyz\n", qmColBackspace, 0, 1, 0, 0, nullptr, "bc\nyz\n", nullptr},
    {"paste past the last line", "abc\nxy", qmColPaste, 1, 1, 1, 1, L"1\n2\n3", "abc\nx1y\n 2\n 3", nullptr},
    {"paste of lines of two widths", "abcd\nabcd\n", qmColPaste, 0, 0, 1, 1, L"12\n3", "a12bcd\na3 bcd\n", nullptr},
    {"insert into a zero-width block", "abcd\nab\n", qmColInsert, 0, 1, 1, 1, L"XY", "aXYbcd\naXYb\n", nullptr},
    {"insert beyond short lines", "abcd\na\n", qmColInsert, 0, 1, 3, 3, L"-", "abc-d\na  -\n", nullptr},
    {"numbers from 9", "aa\nbb\ncc\n", qmColNumbers, 0, 2, 1, 1, nullptr, "a 9a\nb10b\nc11c\n", nullptr, 0,
     &kColFromNine},
    {"numbers with zeros", "aa\nbb\ncc\n", qmColNumbers, 0, 2, 1, 1, nullptr, "a09a\nb10b\nc11c\n", nullptr, 0,
     &kColFromNineZeros},
    {"hex numbers", "aa\nbb\ncc\n", qmColNumbers, 0, 2, 1, 1, nullptr, "a9a\nbAb\ncBc\n", nullptr, 0, &kColFromNineHex},
    {"negative numbers", "a\nb\n", qmColNumbers, 0, 1, 1, 1, nullptr, "a-01\nb-10\n", nullptr, 0, &kColNegative},
    {"right justify", "xab    y\nx  cd  y\n", qmColRight, 0, 1, 1, 7, nullptr, "x    aby\nx    cdy\n", nullptr},
    {"centre justify", "xab   y\n", qmColCentre, 0, 0, 1, 6, nullptr, "x ab  y\n", nullptr},
    {"left justify", "x  ab y\n", qmColLeft, 0, 0, 1, 6, nullptr, "xab   y\n", nullptr},
    {"overstrike cut keeps tabs", "a\tbcdefghij\n", qmColCut, 0, 0, 0, 10, nullptr, " \t  defghij\n", "a\tbc\n", 2},
    {"overstrike cut over lines", kColThree, qmColCut, 0, 2, 2, 5, nullptr, "ab   f\nab\nab   fgh\n", "cde\n   \ncde\n", 2},
    {"overstrike paste overwrites", "abcdef\nabcdef\n", qmColPaste, 0, 1, 1, 1, L"XY\nZW", "aXYdef\naZWdef\n", nullptr,
     2},
};

void RunColEngineCase(const ColEngineCase& c, ColFileKind kind, long long segment, long long chunk) {
  SCOPED_TRACE(std::string(c.what) + " " + ColKindName(kind) + (segment ? " through the file" : ""));
  ColFixture f(c.text, kind, segment);
  f.col->chunkBytes = chunk;
  f.colHost.overstrike = c.overstrike;
  const std::string before = f.Saved();
  f.SelectBlock(c.line1, c.line2, c.column1, c.column2);
  const long long pos1 = f.LineStart(c.line1), pos2 = f.LineStart(c.line2);
  const bool changed = f.col->CutCopyPasteColumn(c.cmd, pos1, pos2, c.column1, c.column2, c.insert, false, c.numbers);
  const std::string expected = ColStoredBytes(c.after, kind);
  EXPECT_EQ(f.Saved(), expected);
  EXPECT_EQ(changed, expected != before);
  if (c.clipboard) {
    const std::string clip = kind == ColFileKind::CRLF ? ColToCrLf(c.clipboard) : c.clipboard;
    EXPECT_EQ(f.colHost.clipboard, ColWiden(clip));
  } else {
    EXPECT_EQ(f.colHost.clipboardSets, 0);
  }
  if (!changed) return;
  // One undo: the original bytes and the block as it was.
  f.doc.RestoreUndo(f.Undo());
  EXPECT_EQ(f.Saved(), before);
  const qmViewData& d = f.Core().Data(0);
  EXPECT_TRUE(d.columnMode);
  EXPECT_EQ(d.columnStart, c.column1);
  EXPECT_EQ(d.columnEnd, c.column2);
  EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelStartPosOnPane(0, 0), false), c.line1);
  EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false), c.line2);
  // Redo gives the edited file again.
  f.doc.EditRedo(f.Undo());
  EXPECT_EQ(f.Saved(), expected);
}

TEST(ViewColEngine, CommandsOnLfCrLfAndUtf16Files) {
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE})
    for (const ColEngineCase& c : kColEngineCases) RunColEngineCase(c, kind, 0, 1024000);
}

TEST(ViewColEngine, CommandsThroughTheFileInSmallChunks) {
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE})
    for (const ColEngineCase& c : kColEngineCases) RunColEngineCase(c, kind, 4, 24);
}

// Copy and cut of seeded blocks through the engine (tabs at many places, lines shorter than the
// block and over many steps of the line scan, reads ending inside lines, empty lines, ASCII alone
// and characters of several scripts, a last line with and without its terminator) on LF, CR LF
// and UTF-16LE files, through the segment, through the file and in small reads: the saved file
// and the clipboard equal what the line rules give line by line.
TEST(ViewColEngine, CopiedAndCutBlocksEqualTheLineRulesOfEachLine) {
  std::mt19937 rng(17);
  const char* const pieces[] = {"a", "\t", " ", "b", "\xc3\xa9", "\xd0\xb6", "\xe4\xb8\xad", "\xf0\x9f\x98\x80", "xyz"};
  const ColFileKind kinds[] = {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE};
  for (int round = 0; round < 16; ++round) {
    // Every other round in ASCII alone, whose characters are a byte each.
    const unsigned kindsOfPiece = round % 2 ? 9 : 4;
    std::vector<std::string> lines(size_t(1 + rng() % 30));
    for (std::string& line : lines)
      for (int k = int(rng() % (round % 3 == 0 ? 90 : 16)); k > 0; --k) line += pieces[rng() % kindsOfPiece];
    const bool terminated = round % 4 != 1;
    std::string text;
    for (size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k + 1 < lines.size() || terminated ? "\n" : "");
    const long long left = (long long)(rng() % 12), right = left + 1 + (long long)(rng() % 10);
    for (ColFileKind kind : kinds) {
      for (const auto& [segment, chunk] : {std::pair<long long, long long>{0, 1024000}, {4, 1024000}, {4, 400}}) {
        SCOPED_TRACE(testing::Message() << "round " << round << " " << ColKindName(kind) << " segment " << segment
                                        << " chunk " << chunk << " columns " << left << "-" << right);
        std::wstring clip, cut;
        for (int cmd : {qmColCopy, qmColCut}) {
          ColFixture f(text, kind, segment);
          if (cmd == qmColCopy) {
            const std::wstring eol = kind == ColFileKind::CRLF ? L"\r\n" : L"\n";
            for (size_t k = 0; k < lines.size(); ++k) {
              std::wstring w;
              ASSERT_TRUE(ToUnicode(lines[k].data(), lines[k].size(), qmENCODING_UTF8, w));
              const qmColLineBlock b =
                  qmColFindBlock(w.data(), (long long)w.size(), left, right, f.Core().TypeSettings().tabStops);
              qmColAppendBlockText(w.data(), b, left, right, clip);
              clip += eol;
              std::wstring rebuilt;
              qmColRebuildLine(qmColCut, w.data(), (long long)w.size(), b, left, false, std::wstring(), rebuilt);
              cut += rebuilt + (k + 1 < lines.size() || terminated ? L"\n" : L"");
            }
          }
          f.col->chunkBytes = chunk;
          f.SelectBlock(0, (long long)lines.size() - 1, left, right);
          f.col->CutCopyPasteColumn(cmd, f.LineStart(0), f.LineStart((long long)lines.size() - 1), left, right, nullptr,
                                    false);
          EXPECT_TRUE(f.colHost.clipboard == clip) << (cmd == qmColCut ? "cut" : "copy");
          EXPECT_EQ(f.Saved(), ColStoredBytes(cmd == qmColCut ? FromUnicode(cut, qmENCODING_UTF8) : text, kind))
              << (cmd == qmColCut ? "cut" : "copy");
        }
      }
    }
  }
}

// Untabbed ASCII lines through the file, which a copy and a cut written anew take as their bytes
// a run of lines at a time: lines of every length about the block's edges (empty, ending before
// the block, inside it, at its edges, past it), blocks narrower and wider than sixteen columns and
// from the first column, reads of little more than a line, of a few hundred bytes and of the
// whole file, the file's last line with and without its terminator, and the lines counted as
// they are copied. The copied and cut blocks equal the line rules of each line, and one undo of
// the cut gives the file back.
TEST(ViewColEngine, UntabbedAsciiLinesTakenAsBytesEqualTheLineRules) {
  std::mt19937 rng(29);
  const std::pair<long long, long long> blocks[] = {{2, 12}, {0, 1}, {3, 19}, {5, 21}, {0, 16}, {1, 41}, {7, 8}};
  for (const auto& [left, right] : blocks)
    for (bool terminated : {true, false}) {
      std::vector<std::string> lines;
      for (int i = 0; i < 700; ++i) {
        // Every length from 0 to past the block in turn, then random ones.
        const long long length = i < right + 3 ? i : (long long)(rng() % size_t(right + 24));
        std::string line;
        for (long long k = 0; k < length; ++k) line += char('a' + (i + k) % 26);
        lines.push_back(line);
      }
      std::string text;
      for (size_t k = 0; k < lines.size(); ++k) text += lines[k] + (k + 1 < lines.size() || terminated ? "\n" : "");
      ColFixture probe(text);
      const std::vector<long long>& tabs = probe.Core().TypeSettings().tabStops;
      std::wstring clip, cut;
      for (size_t k = 0; k < lines.size(); ++k) {
        const std::wstring w = ColWiden(lines[k]);
        const qmColLineBlock b = qmColFindBlock(w.data(), (long long)w.size(), left, right, tabs);
        qmColAppendBlockText(w.data(), b, left, right, clip);
        clip += L'\n';
        std::wstring rebuilt;
        qmColRebuildLine(qmColCut, w.data(), (long long)w.size(), b, left, false, std::wstring(), rebuilt);
        cut += rebuilt + (k + 1 < lines.size() || terminated ? L"\n" : L"");
      }
      const std::string cutBytes = FromUnicode(cut, qmENCODING_UTF8);
      const long long lastLine = (long long)lines.size() - 1;
      for (long long chunk : {70LL, 400LL, 1024000LL}) {
        SCOPED_TRACE(testing::Message() << "columns " << left << "-" << right << (terminated ? "" : " unterminated")
                                        << " chunk " << chunk);
        for (int cmd : {qmColCopy, qmColCut}) {
          SCOPED_TRACE(cmd == qmColCut ? "cut" : "copy");
          ColFixture f(text, ColFileKind::LF, 4);
          f.col->chunkBytes = chunk;
          f.SelectBlock(0, lastLine, left, right);
          f.col->CutCopyPasteColumn(cmd, f.LineStart(0), f.LineStart(lastLine), left, right, nullptr, false);
          EXPECT_TRUE(f.colHost.clipboard == clip);
          EXPECT_TRUE(f.Saved() == (cmd == qmColCut ? cutBytes : text));
          if (cmd != qmColCut) continue;
          f.doc.RestoreUndo(f.Undo());
          EXPECT_TRUE(f.Saved() == text) << "one undo did not give the file back";
        }
        // Copied without a line index: the lines are counted as they go.
        ColFixture counting(text, ColFileKind::LF, 4);
        counting.col->chunkBytes = chunk;
        counting.col->EditColumnsOnPane(0, true, false, nullptr);
        counting.doc.GetLineIndex().ClearLineInfo();
        counting.col->CutCopyPasteColumn(qmColCopy, 0, static_cast<long long>(text.size()) - 1, left, right, nullptr,
                                         false);
        EXPECT_TRUE(counting.colHost.clipboard == clip);
      }
    }
}

// A block whose room is large enough to be faulted in ahead by a worker while it is built (lines
// longer and shorter than the block, tabs in some): the copied and cut blocks equal what the
// line rules give line by line, and one undo of the cut gives the file back.
TEST(ViewColEngine, LargeBlocksBuiltBesideTheirFaultAheadEqualTheLineRules) {
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 420000; ++i) {
    std::string line = std::to_string(1000000 + i) + ":abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    if (i % 11 == 5) line.insert(4, "\t");
    if (i % 7 == 3) line = "ab";
    lines.push_back(line);
    text += line + "\n";
  }
  const long long left = 2, right = 42;
  ColFixture probe(text);
  const std::vector<long long>& tabs = probe.Core().TypeSettings().tabStops;
  std::wstring clip, cut;
  for (const std::string& line : lines) {
    const std::wstring w = ColWiden(line);
    const qmColLineBlock b = qmColFindBlock(w.data(), (long long)w.size(), left, right, tabs);
    qmColAppendBlockText(w.data(), b, left, right, clip);
    clip += L'\n';
    std::wstring rebuilt;
    qmColRebuildLine(qmColCut, w.data(), (long long)w.size(), b, left, false, std::wstring(), rebuilt);
    cut += rebuilt + L'\n';
  }
  // The block's room (a byte a character of ASCII) is past the size from which it is faulted in
  // ahead.
  ASSERT_GE(clip.size(), kUndoFaultAheadMin);
  for (int cmd : {qmColCopy, qmColCut}) {
    SCOPED_TRACE(cmd == qmColCut ? "cut" : "copy");
    ColFixture f(text);
    f.SelectBlock(0, (long long)lines.size() - 1, left, right);
    f.col->CutCopyPasteColumn(cmd, f.LineStart(0), f.LineStart((long long)lines.size() - 1), left, right, nullptr,
                              false);
    EXPECT_TRUE(f.colHost.clipboard == clip);
    EXPECT_TRUE(f.Saved() == (cmd == qmColCut ? FromUnicode(cut, qmENCODING_UTF8) : text));
    if (cmd != qmColCut) continue;
    f.doc.RestoreUndo(f.Undo());
    EXPECT_TRUE(f.Saved() == text) << "one undo did not give the file back";
  }
  // Copied through the file without a line index: the lines are counted as they are copied and
  // the block's room is taken after the first read.
  ColFixture counting(text, ColFileKind::LF, 4);
  counting.col->EditColumnsOnPane(0, true, false, nullptr);
  counting.doc.GetLineIndex().ClearLineInfo();
  counting.col->CutCopyPasteColumn(qmColCopy, 0, static_cast<long long>(text.size()) - 1, left, right, nullptr, false);
  EXPECT_EQ(counting.doc.GetLineIndex().GetLineInfo(), nullptr);
  EXPECT_TRUE(counting.colHost.clipboard == clip);
}

// A block is handed to the clipboard as UTF-8 unless a character of it is the stand-in of a byte
// that could not be decoded (or of a zero): such a block goes as wide text, the stand-ins kept,
// from whichever line they first appear on. Either way the clipboard holds the characters the
// line rules give, in the segment and through the file in small reads.
TEST(ViewColEngine, BlocksGoAsUtf8UnlessTheyHoldStandIns) {
  struct Case {
    const char* what;
    std::string bytes;
    long long left, right;
    bool utf8;
  };
  const Case cases[] = {
      {"ASCII", "abcdef\nab\nabcdefgh\n", 2, 5, true},
      {"two, three and four bytes", "a\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9ez\nx\xe4\xb8\xad\n", 1, 4, true},
      {"undecodable byte outside the block", "\xff" "abcdef\nabcdef\n", 2, 4, true},
      {"undecodable byte on a later line", "abcdef\nabcdef\na\xff" "cdef\nabcdef\n", 1, 3, false},
      {"cut lead byte on the first line", "a\xe2\x82" "bcd\nabcd\n", 1, 3, false},
      {"zero", std::string("ab\0cd\nabcd\n", 11), 1, 4, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (size_t at = 0; at < c.bytes.size();) {
      const size_t end = c.bytes.find('\n', at);
      lines.push_back(c.bytes.substr(at, end - at));
      at = end + 1;
    }
    for (const auto& [segment, chunk] : {std::pair<long long, long long>{0, 1024000}, {4, 1024000}, {4, 16}}) {
      for (int cmd : {qmColCopy, qmColCut}) {
        SCOPED_TRACE(testing::Message() << c.what << (cmd == qmColCut ? " cut" : " copy") << " segment " << segment
                                        << " chunk " << chunk);
        ColFixture f(c.bytes, qmENCODING_UTF8, qmEOL_LF, segment);
        f.col->chunkBytes = chunk;
        // The characters of each line as the file decodes them, zero as its stand-in.
        std::wstring clip;
        for (const std::string& line : lines) {
          std::vector<wchar_t> w(4 * line.size() + 4);
          long long consumed = 0, produced = 0;
          qmUnicodeConverter cnv;
          cnv.SetZeroStandIns(true);
          ASSERT_TRUE(cnv.ToUnicode(qmENCODING_UTF8, line.data(), line.data() + line.size(), w.data(),
                                    w.data() + w.size(), consumed, produced, nullptr, true));
          const qmColLineBlock b =
              qmColFindBlock(w.data(), produced, c.left, c.right, f.Core().TypeSettings().tabStops);
          qmColAppendBlockText(w.data(), b, c.left, c.right, clip);
          clip += L'\n';
        }
        f.SelectBlock(0, (long long)lines.size() - 1, c.left, c.right);
        f.col->CutCopyPasteColumn(cmd, f.LineStart(0), f.LineStart((long long)lines.size() - 1), c.left, c.right,
                                  nullptr, false);
        EXPECT_TRUE(f.colHost.clipboard == clip);
        EXPECT_EQ(f.colHost.utf8Sets, c.utf8 ? 1 : 0);
        EXPECT_EQ(f.colHost.clipboardSets, 1);
        if (cmd != qmColCut) continue;
        // The cut keeps the bytes around the block as they were, and undo gives the file back.
        f.doc.RestoreUndo(f.Undo());
        EXPECT_TRUE(f.Saved() == c.bytes);
      }
    }
  }
}

// A block command's undo steps take the replaced lines from the chunk the command read; the
// history they make, the change marks' data included, equals the one made by reading each range
// again, after the command and after each undo and redo. `bytesMin` lowers the length from which
// texts are kept at a byte a character, so that short texts reach that form too. `withoutIndex`
// starts the first form with no line index, so that its steps take the lines the command counts.
void CompareColHistoryForms(const ColEngineCase& c, ColFileKind kind, long long segment, long long chunk,
                            int64_t bytesMin, bool withoutIndex = false) {
  SCOPED_TRACE(std::string(c.what) + " " + ColKindName(kind) + " chunk " + std::to_string(chunk) + " bytes from " +
               std::to_string(bytesMin) + (withoutIndex ? " without a line index" : ""));
  ColFixture given(c.text, kind, segment), read(c.text, kind, segment);
  // The second form reads every old text again and takes the line facts from the line index.
  read.doc.takeGivenOldText = false;
  read.Core().lineFactsFromText = false;
  for (ColFixture* f : {&given, &read}) {
    f->col->chunkBytes = chunk;
    f->colHost.overstrike = c.overstrike;
    f->doc.bytesTextMin = bytesMin;
    f->SelectBlock(c.line1, c.line2, c.column1, c.column2);
    const long long pos1 = f->LineStart(c.line1), pos2 = f->LineStart(c.line2);
    if (withoutIndex && f == &given) f->doc.GetLineIndex().ClearLineInfo();
    f->col->CutCopyPasteColumn(c.cmd, pos1, pos2, c.column1, c.column2, c.insert, false, c.numbers);
  }
  // The selection each leaves: the block's columns and the pane's positions.
  const auto selection = [](ColFixture& f) {
    const qmViewData& d = f.Core().Data(0);
    return std::vector<long long>{d.columnStart, d.columnEnd, f.Core().GetFileSelStartPosOnPane(0, 0),
                                  f.Core().GetFileSelEndPosOnPane(0, 0)};
  };
  EXPECT_TRUE(given.doc.TakeHistory() == read.doc.TakeHistory());
  EXPECT_EQ(given.Saved(), read.Saved());
  EXPECT_EQ(selection(given), selection(read));
  for (int round = 0; round < 2; ++round) {
    for (ColFixture* f : {&given, &read}) f->doc.RestoreUndo(f->Undo());
    EXPECT_TRUE(given.doc.TakeHistory() == read.doc.TakeHistory()) << "undo " << round;
    EXPECT_EQ(given.Saved(), read.Saved()) << "undo " << round;
    EXPECT_EQ(selection(given), selection(read)) << "undo " << round;
    for (ColFixture* f : {&given, &read}) f->doc.EditRedo(f->Undo());
    EXPECT_TRUE(given.doc.TakeHistory() == read.doc.TakeHistory()) << "redo " << round;
    EXPECT_EQ(given.Saved(), read.Saved()) << "redo " << round;
    EXPECT_EQ(selection(given), selection(read)) << "redo " << round;
  }
}

TEST(ViewColEngine, UndoStepsOfTheReadLinesEqualThoseOfTheRangeReadAgain) {
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE})
    for (const ColEngineCase& c : kColEngineCases) {
      CompareColHistoryForms(c, kind, 0, 1024000, qmUndoRecord::kBytesTextMin);
      CompareColHistoryForms(c, kind, 4, 24, 1);
      CompareColHistoryForms(c, kind, 4, 24, 1, true);
    }
  // Lines of ASCII, Latin-1, wider characters and tabs, short lines among them, over more than
  // one chunk: some texts are kept at a byte a character, others wide.
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) {
    std::string line = "r" + std::to_string(10000 + i) + " \xc3\xa9t\xc3\xa9\t\xc3\xbf abcdefghij";
    if (i % 700 == 17) line.replace(3, 1, "\xd0\x96");      // past Latin-1, in the block
    if (i % 900 == 5) line += " \xf0\x9f\x98\x80 end";       // past U+FFFF, after the block
    if (i % 1100 == 0) line.replace(0, 1, "\xe2\x82\xac");  // past Latin-1, before the block
    if (i % 13 == 3) line = "ab";                            // shorter than the block's start
    text += line + "\n";
  }
  const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE}) {
    const ColEngineCase cut{"mixed cut", text.c_str(), qmColCut, 0, lines - 1, 2, 12, nullptr, nullptr, nullptr};
    const ColEngineCase insert{"mixed insert", text.c_str(), qmColInsert, 0, lines - 1, 9, 9, L"\u00e0\t-",
                               nullptr, nullptr};
    for (const ColEngineCase* c : {&cut, &insert})
      for (long long chunk : {1024000LL, 50000LL}) CompareColHistoryForms(*c, kind, 0, chunk, qmUndoRecord::kBytesTextMin);
    CompareColHistoryForms(cut, kind, 4, 50000, qmUndoRecord::kBytesTextMin, true);
  }
}

// Past the size up to which a line index is built as soon as the pane asks for a line number,
// a block command started without one goes to its end without one: every chunk's undo step then
// takes its first line from the lines the command counts. Lines of several lengths and both
// line ends of CR LF files and CR LF among LF lines, so that the count goes wrong if it misses a
// line or counts a terminator twice; lone CRs inside lines, which end none.
TEST(ViewColEngine, BlocksPastTheIndexAheadSizeWithoutALineIndexRecordWhatTheIndexGives) {
  std::string text;
  for (int i = 0; text.size() < size_t(qmViewCore::kLineCountAhead + (1 << 19)); ++i) {
    const std::string row = "row " + std::to_string(1000000 + i);
    text += i % 11 == 4 ? "r\n"
            : i % 17 == 9 ? row + " abcdefghij\r\n"
            : i % 23 == 7 ? row + " ab\rcdefghij\n"
                          : row + " abcdefghij" + std::string(size_t(i % 5), 'x') + "\n";
  }
  const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
  const ColEngineCase cut{"cut", text.c_str(), qmColCut, 0, lines - 1, 3, 6, nullptr, nullptr, nullptr};
  // Overstruck, a cut edits the file in place: it counts the block's lines before it starts.
  const ColEngineCase overstrikeCut{"overstrike cut", text.c_str(), qmColCut, 1, lines - 2, 3, 6, nullptr, nullptr,
                                    nullptr, 2};
  const ColEngineCase numbers{"numbers", text.c_str(), qmColNumbers, 2, lines - 3, 4, 4, nullptr, nullptr, nullptr,
                              0, &kColFromNine};
  const ColEngineCase insert{"insert of two lines", text.c_str(), qmColInsert, 1, lines - 1, 5, 5, L"<\n>", nullptr,
                             nullptr};
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF})
    for (const ColEngineCase* c : {&cut, &overstrikeCut, &numbers, &insert})
      for (long long chunk : {1024000LL, 50000LL}) CompareColHistoryForms(*c, kind, 64, chunk, qmUndoRecord::kBytesTextMin, true);
}

TEST(ViewColEngine, SelectionAfterwards) {
  struct Case {
    const char* what;
    int cmd;
    long long c1, c2;
    const wchar_t* text;
    bool flag;
    long long start, end;  // the pane's columns afterwards
    bool lines;            // the block's lines stay selected
  } cases[] = {
      {"cut", qmColCut, 2, 5, nullptr, false, 2, 2, false},
      {"delete with flag", qmColDelete, 3, 3, nullptr, true, 3, 3, true},
      {"delete without", qmColDelete, 3, 3, nullptr, false, 3, 3, false},
      {"insert at zero width", qmColInsert, 1, 1, L"XY", false, 3, 3, true},
      {"insert into a block", qmColInsert, 1, 4, L"XY", false, 1, 3, true},
      {"justify", qmColRight, 1, 4, nullptr, false, 1, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColFixture f(kColThree);
    f.SelectBlock(0, 2, c.c1, c.c2);
    ASSERT_TRUE(f.col->CutCopyPasteColumn(c.cmd, f.LineStart(0), f.LineStart(2), c.c1, c.c2, c.text, c.flag));
    const qmViewData& d = f.Core().Data(0);
    EXPECT_EQ(d.columnStart, c.start);
    EXPECT_EQ(d.columnEnd, c.end);
    const long long last = f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false);
    EXPECT_EQ(last, c.lines ? 2 : 0);
  }
}

TEST(ViewColEngine, HexPanesAreLeftAlone) {
  ColFixture f(kColThree);
  f.SelectBlock(0, 2, 2, 5);
  f.Core().Data(0).hexMode = true;
  EXPECT_FALSE(f.col->CutCopyPasteColumn(qmColCut, f.LineStart(0), f.LineStart(2), 2, 5, nullptr, false));
  EXPECT_EQ(f.Saved(), kColThree);
  f.Core().Data(0).hexMode = false;
  f.col->CutCopyPasteColumn(qmColCopy, f.LineStart(0), f.LineStart(2), 2, 5, nullptr, false);
  EXPECT_EQ(f.colHost.clipboard, L"cde\n   \ncde\n");
}

// A cancel that asks to stop after the first chunk.
class ColStopAfter : public Abortable {
 public:
  explicit ColStopAfter(int polls) : polls(polls) {}
  bool CanAbort() override { return true; }
  void Abort() override {}
  bool CheckAbort() override { return --polls < 0; }
  int MessageBox(const wxString&, const wxString&, int) override { return 0; }
  bool CanCancelAbort() override { return false; }
  void CancelAbort() override {}

 private:
  int polls;
};

TEST(ViewColEngine, ACancelOverTheWholeFileLeavesItAsItWas) {
  std::string text;
  for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\tx\n";
  ColFixture f(text, ColFileKind::LF, 64);
  f.col->chunkBytes = 100;
  ColStopAfter stop(3);
  f.colHost.abortable = &stop;
  const long long undoBefore = f.doc.undoPos;
  f.SelectBlock(0, 199, 1, 3);
  EXPECT_FALSE(f.col->CutCopyPasteColumn(qmColCut, f.LineStart(0), f.LineStart(199), 1, 3, nullptr, false));
  EXPECT_EQ(f.Saved(), text);
  EXPECT_EQ(f.doc.undoPos, undoBefore);  // nothing to undo
  EXPECT_EQ(f.colHost.clipboardSets, 0);
  EXPECT_TRUE(f.colHost.messages.empty());
  // Without a cancel the same block is cut.
  ColFixture g(text, ColFileKind::LF, 64);
  g.col->chunkBytes = 100;
  g.SelectBlock(0, 199, 1, 3);
  EXPECT_TRUE(g.col->CutCopyPasteColumn(qmColCut, g.LineStart(0), g.LineStart(199), 1, 3, nullptr, false));
  EXPECT_TRUE(g.colHost.messages.empty());
  std::string cut;
  for (int i = 0; i < 200; ++i) cut += "le " + std::to_string(i) + "\tx\n";
  EXPECT_EQ(g.Saved(), cut);
}

// Blocks over a range of several megabytes of lines of several lengths, where the history takes
// the room of the texts it records ahead, read at the default size and from small reads that a
// change over the file takes larger: the saved file and the clipboard equal the same block taken
// line by line, one undo gives back every byte and a redo the edit again.
TEST(ViewColEngine, BlocksOverSeveralMegabytesUndoAndRedoWhole) {
  std::string text;
  // Lines of several lengths, some shorter than the block, so that reads end at every place.
  for (int i = 0; text.size() < (size_t(9) << 19); ++i)
    text += i % 17 == 3 ? "r\n" : "row " + std::to_string(1000000 + i) + " abcdefghijklmnop" + std::string(size_t(i % 7), 'x') + "\n";
  struct Case {
    const char* what;
    int cmd;
    long long left, right;
    const wchar_t* insert;
  };
  const Case cases[] = {{"cut", qmColCut, 2, 12, nullptr},
                        {"delete", qmColDelete, 5, 9, nullptr},
                        {"insert", qmColInsert, 4, 4, L"<>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string after, block;
    for (size_t at = 0; at < text.size();) {
      const size_t eol = text.find('\n', at);
      const std::string line = text.substr(at, eol - at);
      const std::string padded = line + std::string(size_t(std::max(0LL, c.right - (long long)line.size())), ' ');
      if (c.insert)
        after += padded.substr(0, size_t(c.left)) + "<>" + line.substr(std::min(line.size(), size_t(c.left))) + "\n";
      else
        after += line.substr(0, std::min(line.size(), size_t(c.left))) + line.substr(std::min(line.size(), size_t(c.right))) + "\n";
      block += padded.substr(size_t(c.left), size_t(c.right - c.left)) + "\n";
      at = eol + 1;
    }
    // Reads of the default size, and small ones that a change over the file takes larger; the
    // block's lines found in the line index, and counted from the file when none is built yet.
    for (const auto& [chunk, withIndex] : {std::pair<long long, bool>{1024000, true}, {4096, true}, {1024000, false}}) {
      SCOPED_TRACE(testing::Message() << chunk << (withIndex ? "" : " without a line index"));
      ColFixture f(text, ColFileKind::LF, 64);
      f.col->chunkBytes = chunk;
      const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
      f.SelectBlock(0, lines - 1, c.left, c.right);
      const long long pos2 = f.LineStart(lines - 1);
      if (!withIndex) f.doc.GetLineIndex().ClearLineInfo();
      ASSERT_TRUE(f.col->CutCopyPasteColumn(c.cmd, f.LineStart(0), pos2, c.left, c.right, c.insert, false));
      EXPECT_TRUE(f.Saved() == after);
      if (c.cmd == qmColCut) EXPECT_TRUE(f.colHost.clipboard == ColWiden(block));
      f.doc.RestoreUndo(f.Undo());
      EXPECT_TRUE(f.Saved() == text);
      // Undo selects the block's lines again.
      EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false), lines - 1);
      f.doc.EditRedo(f.Undo());
      EXPECT_TRUE(f.Saved() == after);
    }
  }
  // A cut down to the empty line after the last terminator: without a line index it counts the
  // lines as it cuts them and takes the same lines as the index gives, that empty one with them.
  std::vector<std::string> results;
  for (bool withIndex : {true, false}) {
    SCOPED_TRACE(withIndex ? "with a line index" : "without one");
    ColFixture f(text, ColFileKind::LF, 64);
    const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
    f.SelectBlock(0, lines, 2, 12);
    if (!withIndex) f.doc.GetLineIndex().ClearLineInfo();
    ASSERT_TRUE(f.col->CutCopyPasteColumn(qmColCut, 0, static_cast<long long>(text.size()), 2, 12, nullptr, false));
    results.push_back(f.Saved());
    results.push_back(std::string(f.colHost.clipboard.begin(), f.colHost.clipboard.end()));
    f.doc.RestoreUndo(f.Undo());
    EXPECT_TRUE(f.Saved() == text);
    EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false), lines);
  }
  ASSERT_EQ(results.size(), 4u);
  EXPECT_TRUE(results[0] == results[2]);
  EXPECT_TRUE(results[1] == results[3]);
}

// The same over a UTF-8 file whose lines hold Latin-1 letters, and in some reads characters
// past Latin-1 and past U+FFFF, inside and outside the block: the history keeps some chunks'
// texts at a byte a character and others wide, and undo and redo give back every byte.
TEST(ViewColEngine, BlocksOfMixedCharactersUndoAndRedoByteForByte) {
  std::wstring text;
  for (int i = 0; text.size() < (size_t(3) << 19); ++i) {
    std::wstring line = L"r" + std::to_wstring(1000000 + i) + L" \u00e9t\u00e9 \u00ff abcdefghij";
    if (i % 9000 == 17) line[3] = L'\u0416';         // past Latin-1, in the block
    if (i % 11000 == 5) line += L" \U0001F600 end";  // past U+FFFF, after the block
    if (i % 13000 == 0) line[0] = L'\u20AC';         // past Latin-1, before the block
    text += line + L"\n";
  }
  const long long left = 2, right = 12;
  std::wstring after, block;
  for (size_t at = 0; at < text.size();) {
    const size_t eol = text.find(L'\n', at);
    const std::wstring line = text.substr(at, eol - at);
    after += line.substr(0, size_t(left)) + line.substr(size_t(right)) + L"\n";
    block += line.substr(size_t(left), size_t(right - left)) + L"\n";
    at = eol + 1;
  }
  std::string bytes, afterBytes;
  ASSERT_TRUE(EncodeUtf8Direct(text.data(), text.size(), bytes));
  ASSERT_TRUE(EncodeUtf8Direct(after.data(), after.size(), afterBytes));
  for (long long chunk : {1024000LL, 50000LL}) {
    SCOPED_TRACE(chunk);
    ColFixture f(bytes, ColFileKind::LF, 64);
    f.col->chunkBytes = chunk;
    const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), L'\n'));
    f.SelectBlock(0, lines - 1, left, right);
    ASSERT_TRUE(f.col->CutCopyPasteColumn(qmColCut, f.LineStart(0), f.LineStart(lines - 1), left, right, nullptr,
                                          false));
    EXPECT_TRUE(f.Saved() == afterBytes);
    EXPECT_TRUE(f.colHost.clipboard == block);
    for (int round = 0; round < 2; ++round) {
      f.doc.RestoreUndo(f.Undo());
      EXPECT_TRUE(f.Saved() == bytes) << "undo " << round;
      f.doc.EditRedo(f.Undo());
      EXPECT_TRUE(f.Saved() == afterBytes) << "redo " << round;
    }
  }
}

// Block edits and a replace written through the file keep the document's line index: after
// each, over several megabytes of lines ending in LF and CR LF mixed, the index equals a full
// parse of the working file, and line numbers and line starts agree with it.
TEST(ViewColEngine, LineIndexAfterEditsThroughTheFileEqualsAFullParse) {
  std::string text;
  for (int i = 0; text.size() < (size_t(5) << 20); ++i)
    text += "row " + std::to_string(1000000 + i) + (i % 3 ? " abcdefghijklmnop\n" : " abcdefghij\r\n");
  struct Case {
    const char* what;
    int cmd;  // -1: an ordinary replace across the segment's end
    long long left, right;
    const wchar_t* insert;
  };
  const Case cases[] = {{"cut", qmColCut, 2, 12, nullptr},
                        {"delete", qmColDelete, 5, 9, nullptr},
                        {"insert of two lines", qmColInsert, 4, 4, L"<\n>"},
                        {"replace across the segment's end", -1, 0, 0, L"one\r\ntwo\nthree"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColFixture f(text, ColFileKind::LF, 64);
    const long long lines = static_cast<long long>(std::count(text.begin(), text.end(), '\n'));
    if (c.cmd < 0) {
      // From inside the segment to a megabyte past its end.
      const long long from = f.Core().Data(0).fileEndPos - 5;
      const long long to = from + (1 << 20) + 7;
      ASSERT_TRUE(f.Core().IsFilePosInSegmentOnPane(0, from));
      ASSERT_FALSE(f.Core().IsFilePosInSegmentOnPane(0, to));
      ASSERT_TRUE(f.Core().ReplaceSelectOnPane(0, c.insert, static_cast<long long>(std::wcslen(c.insert)), false,
                                               false, false, from, to, false, 0, false));
    } else {
      f.SelectBlock(0, lines - 1, c.left, c.right);
      ASSERT_TRUE(f.col->CutCopyPasteColumn(c.cmd, f.LineStart(0), f.LineStart(lines - 1), c.left, c.right,
                                            c.insert, false));
    }
    const ContentParserOutput* kept = f.doc.GetLineIndex().GetLineInfo();
    ASSERT_NE(kept, nullptr);
    ContentParserOutput fresh;
    ASSERT_TRUE(qmLineIndex::Build(kept->filePath, qmENCODING_UTF8, 1, 0, fresh));
    EXPECT_TRUE(kept->offsets == fresh.offsets);
    EXPECT_EQ(kept->lineCount, fresh.lineCount);
    EXPECT_EQ(kept->parsedEnd, fresh.parsedEnd);
    EXPECT_EQ(kept->step, fresh.step);
    for (long long line : {0LL, 1LL, fresh.lineCount / 2, fresh.lineCount - 1, fresh.lineCount}) {
      const long long at = fresh.offsets[size_t(line)];
      EXPECT_EQ(f.LineStart(line), at) << line;
      EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, at, false), line) << line;
    }
  }
}

// A block's selection stands at the boundary before its columns wherever it comes from: the
// command leaves the caret at the block's left column, undo selects the block, and redo puts
// the caret back where the command left it.
TEST(ViewColEngine, UndoAndRedoPutTheSelectionWhereTheCommandLeftIt) {
  struct Case {
    const char* name;
    int cmd;
    long long line1, line2, column1, column2;
    // Characters from the line starts: the caret after the command and redo, and the block's
    // ends after undo.
    long long caret, undoStart, undoEnd;
  } const cases[] = {
      {"cut", qmColCut, 0, 1, 2, 5, 2, 2, 5},
      {"cut from the line start", qmColCut, 0, 2, 0, 3, 0, 0, 2},
      {"cut past a short last line", qmColCut, 1, 2, 1, 4, 1, 1, 2},
      {"delete one column", qmColDelete, 0, 1, 3, 3, 3, 3, 3},
  };
  for (const Case& c : cases) {
    for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF}) {
      SCOPED_TRACE(std::string(c.name) + (kind == ColFileKind::CRLF ? " CR LF" : " LF"));
      ColFixture f("abcdefgh\nabcdefgh\nab\n", kind);
      f.SelectBlock(c.line1, c.line2, c.column1, c.column2);
      ASSERT_TRUE(f.col->CutCopyPasteColumn(c.cmd, f.LineStart(c.line1), f.LineStart(c.line2), c.column1,
                                            c.column2, nullptr, false));
      const long long caret = f.LineStart(c.line1) + c.caret;
      EXPECT_EQ(f.Core().GetFileSelStartPosOnPane(0, 0), caret);
      EXPECT_EQ(f.Core().GetFileSelEndPosOnPane(0, 0), caret);
      f.doc.RestoreUndo(f.Undo());
      EXPECT_EQ(f.Core().GetFileSelStartPosOnPane(0, 0), f.LineStart(c.line1) + c.undoStart);
      EXPECT_EQ(f.Core().GetFileSelEndPosOnPane(0, 0), f.LineStart(c.line2) + c.undoEnd);
      f.doc.EditRedo(f.Undo());
      EXPECT_EQ(f.Core().GetFileSelStartPosOnPane(0, 0), caret);
      EXPECT_EQ(f.Core().GetFileSelEndPosOnPane(0, 0), caret);
      EXPECT_EQ(f.Core().Data(0).columnStart, c.column1);
    }
  }
}

TEST(ViewColEngine, ALineLongerThanARead) {
  ColFixture f(std::string(300, 'a') + "\nbc\n", ColFileKind::LF, 64);
  f.col->chunkBytes = 100;
  f.SelectBlock(0, 1, 1, 2);
  EXPECT_FALSE(f.col->CutCopyPasteColumn(qmColCut, f.LineStart(0), f.LineStart(1), 1, 2, nullptr, false));
  ASSERT_EQ(f.colHost.messages.size(), 1u);
  EXPECT_EQ(f.colHost.messages[0], "Error line ending not found");
  EXPECT_EQ(f.Saved(), std::string(300, 'a') + "\nbc\n");
}

// A cut through the file writes the file anew in one pass and replaces it: over files of lines
// shorter than the block, tabs before, across and inside it, characters of two to four bytes,
// bytes that decode to no character, zeros, CR LF and UTF-16LE, with and without a last line end, read
// in chunks that cut lines and characters at every place, the saved file, the clipboard and the
// selection equal the same cut made in the pane's own text, and undo and redo give back every
// byte, twice over. A copy through the file takes the same block.
TEST(ViewColEngine, CutsThroughTheFileWrittenAnewEqualTheCutInThePane) {
  const auto lines = [](const std::function<std::string(int)>& line, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line(i) + "\n";
    return text;
  };
  const auto mixed = [](int i) {
    std::string row = "r" + std::to_string(1000 + i) + " abcdefghijklmnop";
    switch (i % 9) {
      case 1: return std::string("ab");  // shorter than the block's start
      case 2: return std::string();
      case 3: return "abc\t" + row;  // a tab inside the block
      case 4: return "\t" + row;     // a tab before it
      case 5: return "a\xc3\xa9\xd0\xb6\xe4\xb8\xad\xf0\x9f\x98\x80" + row;  // two to four bytes in it
      case 6: return "\xe4\xb8\xad\xf0\x9f\x98\x80 " + row + " \xc3\xa9";     // before and after it
      case 7: return std::string("abcdef");  // ends inside the block
      default: return row;
    }
  };
  const std::string mixedText = lines(mixed, 400);
  std::string noLastEnd = mixedText;
  noLastEnd.pop_back();
  // Bytes that decode to no character (a lone continuation byte, 0xFF, a cut lead byte), in and
  // around the block.
  const std::string undecodable =
      lines([](int i) { return i % 3 ? "ab\x80\xff" + std::to_string(i) + "cdefgh\xe4\xb8" + "xyz" : std::string("q"); }, 300);
  // ASCII lines without a tab or CR, walked as bytes, some of them shorter than the block.
  const std::string ascii = lines(
      [](int i) { return i % 5 == 1 ? std::string("ab") : i % 5 == 2 ? std::string() : "row " + std::to_string(i) + " abcdefghij"; },
      500);
  std::string asciiNoLastEnd = ascii;
  asciiNoLastEnd.pop_back();
  // Zeros, read as stand-ins, among ASCII lines.
  std::string zeros = lines([](int i) { return i % 4 ? "ab" + std::to_string(i) + "cdefghij" : std::string("x"); }, 400);
  for (size_t k = 7; k < zeros.size(); k += 211) zeros[k] = '\0';
  struct Case {
    const char* what;
    std::string bytes;
    qmFileEncoding enc;
    qmFileEOL eol;
    long long left, right;
  };
  const Case cases[] = {
      {"ASCII lines", ascii, qmENCODING_UTF8, qmEOL_LF, 2, 12},
      {"ASCII lines without a last line end", asciiNoLastEnd, qmENCODING_UTF8, qmEOL_LF, 0, 3},
      {"zeros", zeros, qmENCODING_UTF8, qmEOL_LF, 1, 6},
      {"mixed lines", mixedText, qmENCODING_UTF8, qmEOL_LF, 2, 12},
      {"a block from the first column", mixedText, qmENCODING_UTF8, qmEOL_LF, 0, 5},
      {"without a last line end", noLastEnd, qmENCODING_UTF8, qmEOL_LF, 3, 9},
      {"CR LF", ColToCrLf(mixedText), qmENCODING_UTF8, qmEOL_CRLF, 2, 12},
      {"CR LF without a last line end", ColToCrLf(noLastEnd), qmENCODING_UTF8, qmEOL_CRLF, 1, 4},
      {"UTF-16LE", ColStoredBytes(mixedText, ColFileKind::UTF16LE), qmENCODING_UTF16LE, qmEOL_LF, 2, 12},
      {"undecodable bytes", undecodable, qmENCODING_UTF8, qmEOL_LF, 2, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cut in the pane's text (the whole file in the pane).
    ColFixture pane(c.bytes, c.enc, c.eol, 0);
    const long long last = pane.Core().GetLineFromFilePosOnPane(0, pane.Core().GetFileSizeOnPane(0), false);
    pane.SelectBlock(0, last, c.left, c.right);
    ASSERT_TRUE(pane.Core().IsFileRangeInSegmentOnPane(0, 0, pane.Core().GetFileSizeOnPane(0)));
    ASSERT_TRUE(pane.col->CutCopyPasteColumn(qmColCut, pane.LineStart(0), pane.LineStart(last), c.left, c.right,
                                             nullptr, false));
    const std::string cut = pane.Saved();
    ASSERT_NE(cut, c.bytes);
    const auto selection = [](ColFixture& f) {
      const qmViewData& d = f.Core().Data(0);
      return std::vector<long long>{d.columnStart, d.columnEnd, f.Core().GetFileSelStartPosOnPane(0, 0),
                                    f.Core().GetFileSelEndPosOnPane(0, 0)};
    };
    for (long long chunk : {100LL, 4096LL, 1024000LL}) {
      SCOPED_TRACE(chunk);
      ColFixture copy(c.bytes, c.enc, c.eol, 64);
      copy.col->chunkBytes = chunk;
      copy.SelectBlock(0, last, c.left, c.right);
      copy.col->CutCopyPasteColumn(qmColCopy, copy.LineStart(0), copy.LineStart(last), c.left, c.right, nullptr,
                                   false);
      EXPECT_TRUE(copy.colHost.clipboard == pane.colHost.clipboard);
      EXPECT_TRUE(copy.Saved() == c.bytes);

      ColFixture f(c.bytes, c.enc, c.eol, 64);
      f.col->chunkBytes = chunk;
      f.SelectBlock(0, last, c.left, c.right);
      struct stat before {};
      ASSERT_EQ(::stat(f.path.c_str(), &before), 0);
      ASSERT_FALSE(f.Core().IsFileRangeInSegmentOnPane(0, 0, f.Core().GetFileSizeOnPane(0)));
      ASSERT_TRUE(
          f.col->CutCopyPasteColumn(qmColCut, f.LineStart(0), f.LineStart(last), c.left, c.right, nullptr, false));
      // The new file took the old one's place.
      struct stat after {};
      ASSERT_EQ(::stat(f.path.c_str(), &after), 0);
      EXPECT_NE(after.st_ino, before.st_ino);
      EXPECT_TRUE(f.Saved() == cut);
      EXPECT_TRUE(f.colHost.clipboard == pane.colHost.clipboard);
      EXPECT_EQ(selection(f), selection(pane));
      EXPECT_TRUE(f.colHost.messages.empty());
      for (int round = 0; round < 2; ++round) {
        f.doc.RestoreUndo(f.Undo());
        EXPECT_TRUE(f.Saved() == c.bytes) << "undo " << round;
        EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false), last);
        f.doc.EditRedo(f.Undo());
        EXPECT_TRUE(f.Saved() == cut) << "redo " << round;
      }
    }
  }
}

TEST(ViewColGeometry, ColumnsAndOffsets) {
  ColFixture f("a\tb\nabc\n\tx\n");
  EXPECT_EQ(f.col->GetColumnFromFilePosOnPane(0, 3), 9);  // after the b
  EXPECT_EQ(f.col->GetColumnFromFilePosOnPane(0, 0), 0);
  const long long abc = f.LineStart(1);
  struct Case {
    long long column, offset;
  } cases[] = {{0, 1}, {10, 3}, {-1, 0}, {2, 3}};
  for (const Case& c : cases) EXPECT_EQ(f.col->GetOffsetFromColumnOnPane(0, abc, c.column, false), c.offset) << c.column;
  EXPECT_EQ(f.col->GetOffsetFromColumnOnPane(0, f.LineStart(2), 3, false), 1);
  EXPECT_EQ(f.col->GetOffsetFromColumnOnPane(0, f.LineStart(2), 3, true), 2);
  long long l1 = -1, l2 = -1;
  EXPECT_TRUE(f.col->GetColumnLines(abc + 1, f.LineStart(2) + 1, l1, l2));
  EXPECT_EQ(l1, 1);
  EXPECT_EQ(l2, 2);
}

// A block's lines and its last line's end, counted from the file without a line index, equal
// what the line index gives, wherever in its line the block ends.
TEST(ViewColGeometry, BlockLinesWithoutALineIndexEqualTheIndexOnes) {
  std::string text;
  for (int k = 0; k < 5000; ++k) text += "ab\n";
  text += "abc\n\nxyz12\nlast";
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE}) {
    ColFixture probe(text, kind, 4);
    const long long size = probe.Core().GetFileSizeOnPane(0);
    int counted = 0;
    for (long long from : {0LL, 1LL, probe.LineStart(4000)})
      for (long long to = std::max(from, size - 40); to <= size; ++to) {
        SCOPED_TRACE(std::string(ColKindName(kind)) + " " + std::to_string(from) + ".." + std::to_string(to));
        ColFixture f(text, kind, 4);
        f.doc.GetLineIndex().ClearLineInfo();
        const bool beyondPane = !f.Core().IsFilePosInSegmentOnPane(0, to);
        long long l1 = -1, l2 = -1, end = -2;
        f.col->GetColumnBlockLines(0, from, to, l1, l2, end);
        long long e1 = -1, e2 = -1;
        EXPECT_TRUE(f.col->GetColumnLines(from, to, e1, e2));
        EXPECT_EQ(l1, e1);
        EXPECT_EQ(l2, e2);
        if (end != -1) {
          EXPECT_EQ(end, f.LineStart(e2 + 1));
          ++counted;
        }
        // Counted wherever the block ends past the pane's text at a character's start.
        const long long unit = kind == ColFileKind::UTF16LE ? 2 : 1;
        if (from == 0 && to > 0 && beyondPane && to % unit == 0) EXPECT_NE(end, -1);
      }
    EXPECT_GT(counted, 0);
  }
}

// A copy of a block that ends past the pane's text while no line index exists counts its lines
// as it copies them: it copies the lines the index gives, wherever the block ends. Files of LF,
// CR LF and CR lines, with lone CRs and LFs that the index does not count among them, a last line
// with and without its terminator, in UTF-8 and UTF-16LE, read at once and a few lines at a read
// (a CR at the end of a read is read again with what follows).
TEST(ViewColEngine, CopiesCountingTheirLinesAsTheyGoTakeTheLinesOfTheLineIndex) {
  const struct {
    const char* bytes;
    qmFileEOL eol;
  } cases[] = {
      {"ab\ncdefgh\n\nxyz12345\nlast", qmEOL_LF},     {"ab\ncdefgh\n\nxyz\n", qmEOL_LF},
      {"ab\rcdefgh\n\r\nxy\rz\n\rlast\r", qmEOL_LF}, {"ab\r\ncdefgh\r\n\r\nxyz\r\n", qmEOL_CRLF},
      {"ab\r\ncd\ref\r\n\nlast", qmEOL_CRLF},        {"ab\rcdefgh\r\rxyz\r", qmEOL_CR},
      {"ab\rcd\nef\r\ngh\r\nlast\n", qmEOL_CR},
  };
  int counted = 0;
  for (size_t k = 0; k < sizeof cases / sizeof cases[0]; ++k)
    for (bool utf16 : {false, true}) {
      const auto& c = cases[k];
      // Lines enough that the block ends past the pane's text.
      std::string text;
      const char* const ab = c.eol == qmEOL_CR ? "ab\r" : c.eol == qmEOL_CRLF ? "ab\r\n" : "ab\n";
      for (int i = 0; i < 3000; ++i) text += ab;
      const size_t tail = std::strlen(c.bytes) * 2;
      text = text + c.bytes + c.bytes;
      std::string bytes;
      for (char ch : text) {
        bytes += ch;
        if (utf16) bytes += '\0';
      }
      const qmFileEncoding enc = utf16 ? qmENCODING_UTF16LE : qmENCODING_UTF8;
      const long long size = static_cast<long long>(bytes.size()), unit = utf16 ? 2 : 1;
      for (long long chunk : {1024000LL, 24LL})
        for (long long to = size - static_cast<long long>(tail + 2) * unit; to <= size; to += unit) {
          SCOPED_TRACE(testing::Message() << "case " << k << (utf16 ? " UTF-16LE" : " UTF-8") << " chunk " << chunk
                                          << " to " << to);
          ColFixture indexed(bytes, enc, c.eol, 4), counting(bytes, enc, c.eol, 4);
          for (ColFixture* f : {&indexed, &counting}) {
            f->col->chunkBytes = chunk;
            f->col->EditColumnsOnPane(0, true, false, nullptr);
          }
          indexed.Core().GetLineFromFilePosOnPane(0, size, false);
          ASSERT_NE(indexed.doc.GetLineIndex().GetLineInfo(), nullptr);
          counting.doc.GetLineIndex().ClearLineInfo();
          for (ColFixture* f : {&indexed, &counting})
            EXPECT_FALSE(f->col->CutCopyPasteColumn(qmColCopy, 0, to, 1, 4, nullptr, false));
          EXPECT_TRUE(counting.colHost.clipboard == indexed.colHost.clipboard);
          EXPECT_EQ(counting.colHost.clipboardSets, indexed.colHost.clipboardSets);
          EXPECT_TRUE(counting.colHost.messages == indexed.colHost.messages);
          // Counted wherever the block ends past the pane's text.
          if (!counting.Core().IsFilePosInSegmentOnPane(0, to)) {
            EXPECT_EQ(counting.doc.GetLineIndex().GetLineInfo(), nullptr);
            ++counted;
          }
        }
    }
  EXPECT_GT(counted, 500);
}

// The line facts of a range found from its text and the file's units (as the block engine hands
// them to the edit pipeline for ranges the pane's segment does not hold) equal those the line
// index gives, for every pair of character starts of small files past two lines the segment
// holds: empty lines, a last line with and without its terminator, characters of several bytes,
// lone CRs among the lines. So does the start of the line of each of those positions.
TEST(ViewColEngine, LineFactsFromTheTextEqualThoseOfTheLineIndex) {
  const char* const texts[] = {"abc\n\nxy\n", "ab\nc", "\n", "\xc3\xa9\xe4\xb8\xad\n\n\xf0\x9f\x98\x80x\n", "", "a\rb\n\rc\r\n"};
  int compared = 0;
  for (const char* tail : texts)
    for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE}) {
        const std::string text = std::string("0123\n0123\n") + tail;
        ColFixture f(text, kind, 4);
        const std::string bytes = ColStoredBytes(text, kind);
        const long long size = static_cast<long long>(bytes.size());
        std::vector<long long> starts;
        for (long long p = 0; p <= size; ++p) {
          const unsigned char b = p < size ? static_cast<unsigned char>(bytes[size_t(p)]) : 0;
          const bool utf16 = kind == ColFileKind::UTF16LE;
          const bool charStart = utf16 ? p % 2 == 0 && (p == size || (static_cast<unsigned char>(bytes[size_t(p + 1)]) & 0xFC) != 0xDC)
                                       : (b & 0xC0) != 0x80;
          if (charStart) starts.push_back(p);
        }
        for (long long start : starts)
          for (long long end : starts) {
            if (end < start || f.Core().IsFileRangeInSegmentOnPane(0, start, end)) continue;
            ++compared;
            SCOPED_TRACE(testing::Message() << ColKindName(kind) << " " << start << ".." << end << " of \"" << text
                                            << "\"");
            std::vector<wchar_t> old;
            f.Core().GetTextOnPane(0, old, start, end);
            const long long startLine = f.Core().GetLineFromFilePosOnPane(0, start, false);
            qmxLCITextPositionInfo fromIndex, fromText;
            f.Core().FillTextPosInfoOnPane(0, start, end, fromIndex);
            f.Core().FillTextPosInfoFromText(0, start, end, startLine, old.data(), static_cast<long long>(old.size()),
                                             fromText);
            EXPECT_EQ(fromText.line, fromIndex.line);
            EXPECT_EQ(fromText.oldReturns.set, fromIndex.oldReturns.set);
            EXPECT_EQ(fromText.oldReturns.value, fromIndex.oldReturns.value);
            EXPECT_EQ(fromText.pos.startsAtLineStart, fromIndex.pos.startsAtLineStart);
            EXPECT_EQ(fromText.pos.startsAtLineEnd, fromIndex.pos.startsAtLineEnd);
            EXPECT_EQ(fromText.pos.endsAtFileEnd, fromIndex.pos.endsAtFileEnd);
            EXPECT_EQ(fromText.pos.endsAtLineStart, fromIndex.pos.endsAtLineStart);
            EXPECT_EQ(fromText.pos.endsAtLineEnd, fromIndex.pos.endsAtLineEnd);
          }
        // Where a line begins at the position itself, the start of its line is found from the
        // unit before it: the same as the index's.
        qmLineIndex& index = f.doc.GetLineIndex();
        for (long long p : starts) {
          if (f.Core().IsFilePosInSegmentOnPane(0, p)) continue;
          const long long line = index.GetLineFromOffset(p);
          EXPECT_EQ(f.Core().GetStartOfLineFilePosOnPane(0, p), index.GetOffsetOfLine(line, false))
              << ColKindName(kind) << " " << p << " of \"" << text << "\"";
        }
    }
  EXPECT_GT(compared, 1000);
}

TEST(ViewColGeometry, SteppedTabListOfTheFileType) {
  ColFixture f("\tA\nabc\tB\nabcdefghijklmn\tC\n");
  qmViewTypeSettings s;
  s.tabStops = {2, 4, 8};
  f.Core().ApplyTypeSettingsOnPane(0, s);
  const long long ends[] = {2, 6, 22};
  for (long long line = 0; line < 3; ++line) {
    const long long letter = f.LineStart(line + 1) - 2;  // the position of the letter after the tab
    EXPECT_EQ(f.col->GetColumnFromFilePosOnPane(0, letter), ends[line]) << line;
  }
}

TEST(ViewColSelection, ColumnsBeforeAnySelectionAndToTheEnd) {
  ColFixture f(kColThree);
  long long a = -1, b = -1;
  EXPECT_TRUE(f.col->GetColumns(a, b));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Line -1 stands for the end of the file.
  f.col->SetColumnSelection(1, -1, 0, 0, false, false);
  EXPECT_EQ(f.Core().GetFileSelEndPosOnPane(0, 0), static_cast<long long>(std::string(kColThree).size()));
  EXPECT_EQ(f.Core().GetFileSelStartPosOnPane(0, 0), f.LineStart(1));  // whole lines out of column mode
}

TEST(ViewColSelection, AutomaticColumnMode) {
  ColFixture f(kColThree);
  // The same column on two lines does not switch.
  f.col->SetColumnSelectPos(1, f.LineStart(2) + 1, true, false);
  EXPECT_FALSE(f.Core().Data(0).columnMode);
  f.col->SetColumnSelectPos(1, f.LineStart(2) + 4, true, false);
  EXPECT_TRUE(f.Core().Data(0).columnMode);
  EXPECT_TRUE(f.Core().Data(0).columnModeAuto);
  EXPECT_EQ(f.Core().Data(0).columnStart, 1);
  EXPECT_EQ(f.Core().Data(0).columnEnd, 4);
  // Kept while the selection lasts, ended once it is gone.
  f.col->ReleaseAutoColumnMode();
  EXPECT_TRUE(f.Core().Data(0).columnMode);
  f.col->SetColumnSelectPos(2, 2, false, false);  // a click: a caret and no block
  f.col->ReleaseAutoColumnMode();
  EXPECT_FALSE(f.Core().Data(0).columnMode);
  EXPECT_FALSE(f.Core().Data(0).columnModeAuto);
  // Never ends a mode the user chose.
  f.col->OnColumnMode();
  EXPECT_TRUE(f.Core().Data(0).columnMode);
  f.col->ReleaseAutoColumnMode();
  EXPECT_TRUE(f.Core().Data(0).columnMode);
}

TEST(ViewColSelection, MovingAZeroWidthBlockStopsAtBothEnds) {
  ColFixture f(kColThree);
  f.colHost.maxColumns = 5;
  f.SelectBlock(0, 2, 3, 3);
  const long long expected[] = {4, 4, 4};
  for (long long e : expected) {
    EXPECT_TRUE(f.col->MoveColumnSelect(true));
    EXPECT_EQ(f.Core().Data(0).columnStart, e);
    EXPECT_EQ(f.Core().Data(0).columnEnd, e);
  }
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(f.col->MoveColumnSelect(false));
  EXPECT_EQ(f.Core().Data(0).columnStart, 0);
  // The limit is never above 20000 - 1.
  f.colHost.maxColumns = 100000;
  f.SelectBlock(0, 2, 19999, 19999);
  EXPECT_TRUE(f.col->MoveColumnSelect(true));
  EXPECT_EQ(f.Core().Data(0).columnStart, 19999);
  // Not a zero-width block: the key is not used.
  f.SelectBlock(0, 2, 1, 3);
  EXPECT_FALSE(f.col->MoveColumnSelect(true));
}

TEST(ViewColMode, HexFontsAndRefusals) {
  struct Case {
    const char* what;
    bool hex, proportional, refuses;
    bool on;
    const char* message;
  } cases[] = {
      {"fixed font", false, false, false, true, ""},
      {"hex mode", true, false, false, false, "This operation not supported in HEX mode"},
      {"proportional font", false, true, false, false, "A fixed width font is required for Column Mode"},
      {"control refuses", false, false, true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ColFixture f(kColThree);
    f.Core().Data(0).hexMode = c.hex;
    f.colHost.proportional = c.proportional;
    f.colHost.ctrlRefuses = c.refuses;
    wxString message;
    EXPECT_EQ(f.col->EditColumnsOnPane(0, true, false, &message), c.on);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(f.colHost.columnFont, c.on);  // the normal font is back after a refusal
    EXPECT_TRUE(f.colHost.messages.empty());
    // Without a message argument the refusal is shown.
    f.col->EditColumnsOnPane(0, true, false, nullptr);
    EXPECT_EQ(f.colHost.messages.size(), std::string(c.message).empty() ? 0u : 1u);
  }
}

}  // namespace

namespace {

// Typing over a block: the character fills the block's width on every line, as one undo step.
TEST(ViewColTyping, ACharacterTypedOverABlockFillsItOnEveryLine) {
  std::string text;
  for (int i = 0; i < 7; ++i) text += "abcdefgh\n";
  for (ColFileKind kind : {ColFileKind::LF, ColFileKind::CRLF, ColFileKind::UTF16LE}) {
    SCOPED_TRACE(int(kind));
    ColFixture f(text, kind);
    const std::string before = f.Saved();
    f.SelectBlock(1, 5, 2, 5);  // three columns over five lines
    ASSERT_TRUE(f.Core().ProcessCharMulti(L'x', false));
    std::string want;
    for (int i = 0; i < 7; ++i) want += (i >= 1 && i <= 5) ? "abxxxfgh\n" : "abcdefgh\n";
    EXPECT_EQ(f.Saved(), ColStoredBytes(want, kind));
    f.doc.RestoreUndo(f.Undo());
    EXPECT_EQ(f.Saved(), before);
  }
  // Delete, Backspace and Return over the block remove it from every line; no line break goes in.
  // The block's lines stay selected as a block of no width at the removed columns' start, so
  // that the same key pressed again acts on every line (Delete and Return on the character
  // after the column, Backspace on the one before it), and typing fills every line there.
  struct KeyCase {
    const char* what;
    std::function<bool(qmViewCore&)> press;
    const char* again;  // each of the block's lines after a second press
  };
  const KeyCase keys[] = {
      {"Delete", [](qmViewCore& c) { return c.ProcessKey(WXK_DELETE, false, false, false); }, "abgh\n"},
      {"Backspace", [](qmViewCore& c) { return c.ProcessKey(WXK_BACK, false, false, false); }, "afgh\n"},
      {"Return", [](qmViewCore& c) { return c.ProcessKey(WXK_RETURN, false, false, false); }, "abgh\n"},
      {"a typed character", [](qmViewCore& c) { return c.ProcessCharMulti(L'x', false); }, "abxfgh\n"},
  };
  auto lines = [](const char* block) {
    std::string all;
    for (int i = 0; i < 7; ++i) all += (i >= 1 && i <= 5) ? std::string(block) : "abcdefgh\n";
    return all;
  };
  for (const KeyCase& k : keys) {
    SCOPED_TRACE(k.what);
    ColFixture f(text);
    f.SelectBlock(1, 5, 2, 5);
    const qmViewData& d = f.Core().Data(0);
    if (std::string(k.what) != "a typed character") {
      EXPECT_TRUE(k.press(f.Core()));
      EXPECT_EQ(f.Saved(), lines("abfgh\n"));
      // A block of no width over the same lines at column 2.
      EXPECT_TRUE(f.col->ColMultilineSelect(false));
      EXPECT_EQ(d.columnStart, 2);
      EXPECT_EQ(d.columnEnd, 2);
      EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelStartPosOnPane(0, 0), false), 1);
      EXPECT_EQ(f.Core().GetLineFromFilePosOnPane(0, f.Core().GetFileSelEndPosOnPane(0, 0), false), 5);
      f.doc.RestoreUndo(f.Undo());
      EXPECT_EQ(f.Saved(), text);
      f.SelectBlock(1, 5, 2, 5);
    }
    // Delete first, then the key: both act on every line of the block.
    EXPECT_TRUE(f.Core().ProcessKey(WXK_DELETE, false, false, false));
    EXPECT_TRUE(k.press(f.Core()));
    EXPECT_EQ(f.Saved(), lines(k.again));
    EXPECT_TRUE(f.col->ColMultilineSelect(false));
  }
}

}  // namespace
