// A stored line (UTF-8 bytes) as the wide text a pane draws: tabs expanded to the session's
// tab stop, spaces and line terminators shown as marks when the session asks; and the display
// column of a character offset.
#pragma once

struct twSessionRecord;

// A selection being drawn: start and end character indices of the line.
struct stSelDrawParams {
  int start = 0;
  int end = 0;
};

// Display marks.
constexpr wchar_t twMARK_SPACE = 0x00B7;   // a shown space
constexpr wchar_t twMARK_CRLF = 0x00B6;    // CR LF
constexpr wchar_t twMARK_LF = 0x00AC;      // a lone LF
constexpr wchar_t twMARK_CR = 0x00B1;      // a lone CR

// Writes the display text of `text` (`length` bytes) into `out` (at most `capacity`
// characters) and the number of decoded characters into `decoded`. `keepTabs` keeps tabs as
// they are; `loneCrLine` says that the line was ended by a lone CR (stored as CR LF);
// `firstColumn` with `windowOn` drops the characters before that column; `startColumn` is the
// column of the text's first character; the selection grows with the expanded tabs before its
// ends. 0 for a null text or a length below 1, else 1. The output is zero-terminated only
// after a shown terminator: callers pass a zero-filled buffer.
int FormatStrNew(const twSessionRecord* session, const char* text, int length, wchar_t* out,
                 int capacity, unsigned& decoded, int keepTabs, int loneCrLine, int firstColumn,
                 int windowOn, int startColumn, stSelDrawParams* selection);

// The display column after `characters` characters of `text`; the columns that tabs add go
// to `tabColumns`, the continuation bytes skipped to `extraBytes`. A null text answers
// `characters`.
int GetNewOffset(const twSessionRecord* session, const char* text, int length, int characters,
                 int& tabColumns, int& extraBytes);
