// The arithmetic of rectangular blocks on one line of text: display columns with tabs expanded,
// where a block of columns starts and ends on a line, the block's text, the line rebuilt after a
// block command, column numbers, justification and how far a column backspace reaches. Every
// function works on a line's characters alone, so the engine and its tests share them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "PlainTable.h"

// The kind of a block command.
enum qmColumnCmd : int {
  qmColCut = 0,
  qmColCopy = 1,
  qmColPaste = 2,
  qmColDelete = 3,
  qmColBackspace = 4,
  qmColInsert = 5,
  qmColNumbers = 6,
  qmColLeft = 7,
  qmColCentre = 8,
  qmColRight = 9,
};

// The number series a number command inserts, one number per line.
struct qmColumnNumbers {
  long long first = 0;
  long long increment = 1;
  bool leadingZeros = false;
  bool decimal = true;
  // Up to 20 characters; the first is '0' with leading zeros, else a space.
  const wchar_t* pad = nullptr;
};

// Characters of a line up to its end: the first CR or LF, or n.
using qmColLineLengthFn = long long (*)(const wchar_t* line, long long n);
extern const qmColLineLengthFn qmColLineLength;
// The same, with the index of the line's first tab (the length when it holds none).
using qmColLineLengthAndTabFn = long long (*)(const wchar_t* line, long long n, long long& firstTab);
extern const qmColLineLengthAndTabFn qmColLineLengthAndTab;
// Both are the widest of the forms of the line scan that this processor runs, chosen once.
// Those forms, the widest first (the last is the plain scan).
struct qmColLineScanForm {
  const char* name;
  qmColLineLengthFn length;
  qmColLineLengthAndTabFn lengthAndTab;
};
std::vector<qmColLineScanForm> qmColLineScanForms();

// Display column reached after the first n characters of a line (tabs expanded, stopping at a
// line end).
long long qmColTextColumn(const wchar_t* line, long long n, const std::vector<long long>& tabs);

// Display width of text that starts at column `from` (tabs expanded from there).
long long qmColTextWidth(const wchar_t* text, long long n, long long from, const std::vector<long long>& tabs);

// The character index of the boundary for `column`: the boundary after the character covering
// that column; the line start for a negative column, the line end for a column past it.
// `tabsAsOne` counts a tab as one column.
long long qmColOffsetOfColumn(const wchar_t* line, long long n, long long column, bool tabsAsOne,
                              const std::vector<long long>& tabs);

// Where the columns left..right lie on one line (its first n characters, cut at a CR or LF).
struct qmColLineBlock {
  long long from = 0;      // index of the block's first character
  long long to = 0;        // index after its last character
  long long fromCol = 0;   // column at `from`
  long long toCol = 0;     // column at `to`
  long long endCol = 0;    // column at the line's end
};
qmColLineBlock qmColFindBlock(const wchar_t* line, long long n, long long left, long long right,
                              const std::vector<long long>& tabs);
// The same for a line already cut at its end: its n characters hold no CR or LF.
qmColLineBlock qmColFindBlockInLine(const wchar_t* line, long long n, long long left, long long right,
                                    const std::vector<long long>& tabs);
// The same for a line whose first tab is known (n when it holds none).
qmColLineBlock qmColFindTabbedBlockInLine(const wchar_t* line, long long n, long long left, long long right,
                                          const std::vector<long long>& tabs, long long firstTab);
// The same for a line of n characters without a tab, where every character is one column.
inline qmColLineBlock qmColFindUntabbedBlock(long long n, long long left, long long right) {
  qmColLineBlock b;
  const long long from = std::max(0LL, left), to = std::max(from, right);
  b.from = b.fromCol = std::min(from, n);
  b.to = b.toCol = std::min(to, n);
  b.endCol = n;
  return b;
}
inline qmColLineBlock qmColFindBlockInLine(const wchar_t* line, long long n, long long left, long long right,
                                           const std::vector<long long>& tabs, long long firstTab) {
  if (firstTab < n) return qmColFindTabbedBlockInLine(line, n, left, right, tabs, firstTab);
  return qmColFindUntabbedBlock(n, left, right);
}

// Appends the block's text: its characters, then spaces up to the block's width when the line
// is short (all spaces when it ends before the block).
void qmColAppendBlockText(const wchar_t* line, const qmColLineBlock& b, long long left, long long right,
                          std::wstring& out);
// The same text appended to `out` as UTF-8. False, with `out` as it was, when the block's characters
// hold one that is no Unicode scalar value (the stand-in of an undecodable byte, a surrogate):
// such a block is kept as wide text, which carries the stand-ins.
bool qmColAppendBlockUtf8(const wchar_t* line, const qmColLineBlock& b, long long left, long long right,
                          qmPlainTable<char>& out);
// The same for a line of ASCII bytes without a tab, which are the block's UTF-8 as they stand.
void qmColAppendBlockAscii(const char* line, const qmColLineBlock& b, long long left, long long right,
                           qmPlainTable<char>& out);

// The number of the series at `index` in a field of `width`: "%lld" or upper-case "%llx",
// right-aligned; zeros go between a minus sign and the digits, spaces before the sign.
std::wstring qmColNumberText(long long value, long long width, bool leadingZeros, bool decimal);
// Width of the number field for a series over `lines` lines.
long long qmColNumberWidth(const qmColumnNumbers& numbers, long long lines);

// Justifies the first `count` characters of `text`, which start at column `left`, in the block
// ending at `right` (cmd left, centre or right). Tabs become spaces. Returns the new count;
// 0 and negative counts come back unchanged, and so does text of spaces only.
long long qmColJustify(int cmd, std::wstring& text, long long count, long long left, long long right,
                       const std::vector<long long>& tabs);

// The lines of pasted or inserted text: split at CR LF, LF or CR (a trailing terminator ends
// the last line) with each line's width when it starts at column `left`.
struct qmColPasteText {
  std::vector<std::wstring> lines;
  long long width = 0;  // the widest line
};
qmColPasteText qmColSplitText(const wchar_t* text, long long n, long long left, const std::vector<long long>& tabs);

// How far a column backspace at `column` reaches, fed one line at a time: the start of a tab
// that ends at or after `column` on every line long enough, else column - 1.
class qmColBackspaceReach {
 public:
  qmColBackspaceReach(long long column, const std::vector<long long>& tabs) : column(column), tabs(tabs) {}
  void AddLine(const wchar_t* line, long long n);
  long long Result() const { return allTabs && found ? tabStart : column - 1; }

 private:
  long long column;
  const std::vector<long long>& tabs;
  bool allTabs = true, found = false;
  long long tabStart = 0;
};

// One line rebuilt by a changing command: the part before the block (padded to `left` for
// paste, insert and numbers when the line ends before it), the new content (or, for cut,
// delete and backspace in overstrike, the block with every character but tabs blanked), the
// part after the block. `content` is ignored by cut, delete and backspace. The line is its n
// characters without the terminator, in which `b` was found.
void qmColRebuildLine(int cmd, const wchar_t* line, long long n, const qmColLineBlock& b, long long left,
                      bool overstrike, const std::wstring& content, std::wstring& out);
