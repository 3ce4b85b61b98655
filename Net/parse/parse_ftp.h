// Parsers of FTP directory listing lines: one line in, one directory entry out, for the
// listing layouts of sixteen kinds of server. Every line comes from a server, so every parser
// works on a bounded copy and survives any byte sequence.
#pragma once

#include <cstddef>
#include <cstdint>

#include "NetTypes.h"

namespace kor {

// One parsed listing line. The caller hands in a cleared record for every line.
struct FTPDirEntry {
  char name[256];  // bytes of the line as received, at most 255
  int64_t size;
  int32_t day;
  int32_t month;
  int32_t year;
  int32_t hour;
  int32_t minute;
  int32_t second;       // -1 where a layout carries no time
  int32_t permissions;  // octal digits written as a decimal number: rwxr-xr-x is 755
  bool isDir;
  bool isLink;
};

// Clears every field.
void ClearEntry(FTPDirEntry* entry);

// Month names, three bytes each; the accented letters are single ISO 8859-1 bytes.
extern const char* const Month[12];
extern const char* const MonthFrench[12];
extern const char* const MonthGerman[12];
extern const char* const MonthSwedish[12];

// What a listing carries from one line to the next. A listing makes one when it starts, so
// listings parsed at the same time on different threads never share it.
struct ListingParseState {
  ListingParseState();  // "today" from the local clock

  bool bNotDOS = false;    // a Unix line with year and time was seen: no DOS-style detection
  int iStratusType = 0;    // Stratus VOS section: 0 none, 1 files, 2 directories, 3 links
  int iStratusCount = 0;   // Stratus VOS entries still expected in the section
  int sizestart = 0;       // HP3000 MPE: column of the "SIZE" header word
  int currentYear;         // for dates given without a year
  int currentMonth;        // 1..12
};

// Longest line the parsers read; longer lines are parsed from their first bytes.
constexpr int kMaxListingLine = 511;

// Piece helpers. A piece is a maximal run of bytes none of which is a delimiter; pieces are
// numbered from 0. The piece is copied into out (at most outSize - 1 bytes) and its offset
// returned; -1 when it is missing, too long, or the text holds no delimiter at all.
int ParseStringRetIndex(const char* text, const char* delimiters, int n, char* out, int outSize);
bool ParseString(const char* text, const char* delimiters, int n, char* out, int outSize);
// The number of piece n (read as atol reads); false and value unchanged when it is missing.
bool ParseString(const char* text, const char* delimiters, int n, long long* value);
bool ParseString(const char* text, const char* delimiters, int n, long* value);
int GetParseStringPieces(const char* text, const char* delimiters);

// The blank- and tab-separated pieces of one line, found in a single pass; each is read as the
// piece helpers above read it with the delimiters " \t". A line longer than the table holds is
// read by those helpers themselves.
class LinePieces {
 public:
  explicit LinePieces(const char* line);
  int Count() const;
  // The length of piece n (0 past the last), or -1 for a line read by the helpers.
  int Length(int n) const {
    if (!m_tabled) return -1;
    return n >= 0 && n < m_count ? m_length[n] : 0;
  }
  // As ParseStringRetIndex(line, " \t", n, out, outSize).
  int Copy(int n, char* out, int outSize) const;
  // As ParseString(line, " \t", n, value).
  bool Number(int n, long long* value) const;
  // Piece n where it stands when it is `length` bytes long and Copy would give it (it is not the
  // whole line); null otherwise, and always for a line read by the helpers.
  const char* InPlace(int n, size_t length) const {
    if (!m_tabled || n < 0 || n >= m_count || m_length[n] != length || length == m_total) return nullptr;
    return m_line + m_start[n];
  }
  // The line's length.
  size_t TotalLength() const { return m_total; }

 private:
  static constexpr size_t kMaxLine = 1023;
  const char* m_line;
  size_t m_total;
  bool m_tabled;
  int m_count = 0;
  unsigned short m_start[(kMaxLine + 1) / 2];
  unsigned short m_length[(kMaxLine + 1) / 2];
};

// The text between factName (found ignoring case) and the next ";", at most outSize - 1 bytes;
// empty when either is missing.
void ParseFact(const char* facts, const char* factName, char* out, int outSize);

// Parses one listing line; true when it is a directory entry and `entry` holds it (what the
// record held before makes no difference: the fields the line does not give read as cleared).
bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int dateIndex, bool keepWholeName, FTPDirEntry* entry, const char* line,
               ListingParseState& state);
// The same for a line of `length` bytes that need not end in a NUL (it holds none).
bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int dateIndex, bool keepWholeName, FTPDirEntry* entry, const char* line, size_t length,
               ListingParseState& state);
// The same for a caller that parses a single line (a fresh state for the call).
bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int dateIndex, bool keepWholeName, FTPDirEntry* entry, const char* line);

// The parsers behind ParseLine. `line` is a working copy of at most kMaxListingLine bytes in a
// buffer with room for two more.
bool ParseAutoLine(bool& notDOS, const ListingParseState& state, FTPDirEntry* entry, char* line);
// An ordinary Unix line ("-rw-r--r-- 1 owner group 1234 Jan 12 10:30 name", or with a year in
// place of the time) of `length` bytes, read where it lies. True when it is one and `entry`
// holds what ParseAutoLine makes of it in a cleared record (every field set, the name up to its
// NUL); false, leaving the line to ParseAutoLine and `entry` untouched, for every other line
// (tabs, arrows, other columns, numbers of another form, names too long for the copy).
bool ParsePlainUnixLine(const ListingParseState& state, FTPDirEntry* entry, const char* line, size_t length);
bool ParseAltAutoLine(FTPDirEntry* entry, const char* line);
bool ParseAIXLine(const ListingParseState& state, FTPDirEntry* entry, char* line);
bool ParseGenericLine(const ListingParseState& state, int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line);
bool ParseDOSLine(int nameIndex, bool keepWholeName, int sizeIndex, FTPDirEntry* entry, char* line);
bool ParseMLSDLine(FTPDirEntry* entry, char* line);
bool ParseVMSLine(int nameIndex, FTPDirEntry* entry, char* line);
bool ParseTDLine(int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line);
bool ParseBS2000Line(ServerType serverType, int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line);
bool ParseHP3000MPELine(bool hasListFilter, ListingParseState& state, FTPDirEntry* entry, char* line);
bool ParseMVSLine(FTPDirEntry* entry, char* line);
bool ParseAS400Line(FTPDirEntry* entry, char* line);
bool ParseOS9000Line(FTPDirEntry* entry, char* line);
bool ParseStratusLine(ListingParseState& state, bool firstLine, FTPDirEntry* entry, char* line);

}  // namespace kor
