// The editor's own case rules: a fixed table of case pairs, the same on every machine whatever
// the locale, and the arithmetic of the Latin-1 letters; the four case commands' per-character
// mappings and their per-line step.
#pragma once

#include <cstdint>
#include <vector>

#include "qmTextTransforms.h"

// One pair of the case table.
struct qmCasePair {
  uint32_t upper;
  uint32_t lower;
};

// The table: 679 pairs (upper, lower) sorted by the upper code point, ended by a pair of zeros.
extern const qmCasePair case_conversion_table[];
constexpr int qmCASE_TABLE_ROWS = 679;

// A Latin-1 lower-case letter with bit 0x20 cleared; else the upper member of the first table row
// (in table order) whose lower member is c; else c.
wchar_t CharToUpper(wchar_t c);
// A Latin-1 upper-case letter with bit 0x20 set; else the lower member of the row whose upper
// member is c; else c.
wchar_t CharToLower(wchar_t c);
// A Latin-1 lower-case letter or a lower member of the table.
bool IsLower(wchar_t c);
// A Latin-1 upper-case letter or an upper member of the table.
bool IsUpper(wchar_t c);
// Any Latin-1 letter or any member of the table.
bool IsAlpha(wchar_t c);

// The character a case command makes of `c`; `previous` is the character before it (0 at the
// start of the range), used by capitalise. Characters that are not letters stay.
wchar_t qmCaseMapChar(int command, wchar_t c, wchar_t previous);

// One line's content through a case command: characters whose display column (tabs by
// `tabStops`) lies in the window are mapped; runs of consecutive letters are listed, each also
// when its letters are already in the target case. `previous` is the character before the line
// (0 for none) and becomes the line's last character.
bool qmConvertCaseLine(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                       const std::vector<long long>& tabStops, wchar_t& previous, std::vector<wchar_t>& out,
                       std::vector<qmTextRun>& runs);
// The same with the line's output written to o[0, length) (every character of it written), its
// runs' output places counted from `base`.
bool qmConvertCaseLineInto(int command, const wchar_t* line, long long length, const qmLineWindow& window,
                           const std::vector<long long>& tabStops, wchar_t& previous, wchar_t* o, long long base,
                           std::vector<qmTextRun>& runs);
// Upper case (or lower case, `toLower`) of line[0, length), bytes of ASCII other than 0, written
// to o[0, length); [first, end) is set to the span from its first letter to the end of its last
// (first -1 without a letter): the one run that qmConvertCaseLineInto lists for such a line
// with its runs of ASCII joined.
void qmConvertCaseAsciiBytes(bool toLower, const char* line, long long length, char* o, long long& first,
                             long long& end);
// The same for a run of lines at once, bytes[0, count) written to o[0, count): bit k % 64 of
// letters[k / 64] is set for each letter k (the bits past count are clear), so that each line's
// span runs from its first letter to the end of its last, as qmConvertCaseAsciiBytes gives it;
// `feeds` gets the same bits for the line feeds, read in the same pass.
void qmConvertCaseAsciiMarking(bool toLower, const char* bytes, long long count, char* o, uint64_t* letters,
                               uint64_t* feeds);
// Upper case (or lower case, `toLower`) of bytes[0, count), well-formed UTF-8 of one- and
// two-byte characters, written to o[0, count); false (o of no use) where a character's other
// case takes another number of bytes (dotless i, long s, and the like).
bool qmConvertCaseShortUtf8(bool toLower, const char* bytes, long long count, char* o);
// The span of such a line from its first letter to the end of its last, in byte places (first -1
// without a letter): from the start of the first run that qmConvertCaseLineInto lists for its
// characters to the end of the last.
void qmCaseShortUtf8Span(const char* line, long long length, long long& first, long long& end);
