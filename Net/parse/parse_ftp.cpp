// FTP listing line parsers. All work is on bytes in fixed buffers; every copy is bounded by
// its destination.
#include "parse_ftp.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace kor {

const char* const Month[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const MonthFrench[12] = {"Jan", "F\xE9v", "Mar", "Avr", "Mai", "Jun",
                                     "Jul", "Ao\xFB", "Sep", "Oct", "Nov", "D\xE9" "c"};
const char* const MonthGerman[12] = {"Jan", "Feb", "M\xE4r", "Apr", "Mai", "Jun",
                                     "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"};
const char* const MonthSwedish[12] = {"Jan", "Feb", "Mar", "Apr", "Maj", "Jun",
                                      "Jul", "Aug", "Sep", "Okt", "Nov", "Dec"};

namespace {

const char kBlankTab[] = " \t";
const char kBlank[] = " ";
const char kWhite[] = " \t\n\v\f\r";

// Room for the longest line read, two appended bytes and the terminator.
constexpr int kLineBuffer = kMaxListingLine + 3;

int AsciiLower(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

#ifdef __SSE2__
// The 16 bytes of a line of `total` bytes from `at` on; those past its end read as blanks (the
// last block is read from a copy, never past the line).
__m128i LoadBlankPadded(const char* line, size_t at, size_t total) {
  const size_t left = total - at;
  if (left >= 16) return _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + at));
  char tail[16];
  memset(tail, ' ', sizeof tail);
  memcpy(tail, line + at, left);
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
}
#endif

bool StartsWithNoCase(const char* text, const char* prefix) {
  for (; *prefix; ++text, ++prefix) {
    if (AsciiLower(static_cast<unsigned char>(*text)) != AsciiLower(static_cast<unsigned char>(*prefix))) {
      return false;
    }
  }
  return true;
}

bool EqualsNoCase(const char* a, const char* b) { return strlen(a) == strlen(b) && StartsWithNoCase(a, b); }

const char* FindNoCase(const char* text, const char* needle) {
  if (!*needle) return text;
  for (; *text; ++text) {
    if (StartsWithNoCase(text, needle)) return text;
  }
  return nullptr;
}

// The month of a piece (its first three bytes, ignoring ASCII case), 1..12, or 0.
int MonthOf(const char* piece, bool exactlyThree) {
  if (exactlyThree && strlen(piece) != 3) return 0;
  // The piece's first three letters are lowered once; a shorter piece names no month.
  if (!piece[0] || !piece[1] || !piece[2]) return 0;
  const auto key = [](const char* text) {
    return static_cast<uint32_t>(AsciiLower(static_cast<unsigned char>(text[0]))) |
           static_cast<uint32_t>(AsciiLower(static_cast<unsigned char>(text[1]))) << 8 |
           static_cast<uint32_t>(AsciiLower(static_cast<unsigned char>(text[2]))) << 16;
  };
  // Every table's names, lowered, in a table of 64 open slots: month by month, so that a name
  // two months shared would answer the first of them. A slot's key 0 is empty (no name holds a
  // NUL byte).
  struct Slot {
    uint32_t key;
    int month;
  };
  constexpr uint32_t kSlots = 64;
  const auto home = [](uint32_t k) { return (k * 2654435761u) >> 26; };
  static const std::array<Slot, kSlots> slots = [&key, &home] {
    const char* const* const tables[] = {Month, MonthFrench, MonthGerman, MonthSwedish};
    std::array<Slot, kSlots> made{};
    for (int month = 0; month < 12; ++month) {
      for (int table = 0; table < 4; ++table) {
        const uint32_t k = key(tables[table][month]);
        uint32_t at = home(k);
        while (made[at].key != 0 && made[at].key != k) at = (at + 1) % kSlots;
        if (made[at].key == 0) made[at] = {k, month + 1};
      }
    }
    return made;
  }();
  const uint32_t wanted = key(piece);
  for (uint32_t at = home(wanted);; at = (at + 1) % kSlots) {
    if (slots[at].key == wanted) return slots[at].month;
    if (slots[at].key == 0) return 0;
  }
}

// The number of a text as atol reads it, without overflow.
long long Number(const char* text) { return std::strtoll(text, nullptr, 10); }

int32_t Clamp32(long long value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

// Number of piece n, or `fallback` when it is missing.
long long PieceNumber(const char* text, const char* delimiters, int n, long long fallback) {
  long long value = fallback;
  ParseString(text, delimiters, n, &value);
  return value;
}

void SetPart(const char* text, const char* delimiters, int n, int32_t* field) {
  long long value;
  if (ParseString(text, delimiters, n, &value)) *field = Clamp32(value);
}

// Bounded copy with terminator.
void CopyBounded(char* out, int outSize, const char* text, size_t length) {
  if (outSize <= 0) return;
  if (length > static_cast<size_t>(outSize - 1)) length = outSize - 1;
  memcpy(out, text, length);
  out[length] = 0;
}

void ApplyCurrentYearRule(FTPDirEntry* entry, const ListingParseState& state) {
  entry->year = state.currentYear;
  if (entry->month > state.currentMonth) entry->year = state.currentYear - 1;
}

// Hour and minute from a time piece "HH:MM".
void ReadHourMinute(const char* time, FTPDirEntry* entry) {
  // The usual "h:mm" or "hh:mm" is read directly; every other form goes through the pieces.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const size_t hourDigits = digit(time[0]) ? (digit(time[1]) ? 2 : 1) : 0;
  if (hourDigits && time[hourDigits] == ':' && digit(time[hourDigits + 1]) && digit(time[hourDigits + 2]) &&
      !time[hourDigits + 3]) {
    entry->hour = hourDigits == 2 ? (time[0] - '0') * 10 + (time[1] - '0') : time[0] - '0';
    entry->minute = (time[hourDigits + 1] - '0') * 10 + (time[hourDigits + 2] - '0');
    return;
  }
  SetPart(time, ":", 0, &entry->hour);
  SetPart(time, ":", 1, &entry->minute);
}

// Two-digit years: below 80 in this century, 80 to 1900 in the last, larger ones as given.
int32_t WindowYear(long long value) {
  if (value < 80) return Clamp32(2000 + value);
  if (value <= 1900) return Clamp32(1900 + value);
  return Clamp32(value);
}

// Two-digit years of the host systems that wrap at 70.
int32_t WindowYear70(int32_t year) {
  if (year >= 1900) return year;
  if (year >= 70 && year <= 99) return 1900 + year;
  return Clamp32(2000LL + year);
}

// Permissions from the ten letters of a mode such as "-rw-r--r--": each "r", "w" and "x" in its
// place adds its digit.
void ReadModeLetters(FTPDirEntry* entry, const char* mode, bool linkRule) {
  const auto digit = [mode](int at) {
    return (mode[at] == 'r' ? 4 : 0) + (mode[at + 1] == 'w' ? 2 : 0) + (mode[at + 2] == 'x' ? 1 : 0);
  };
  entry->permissions += digit(1) * 100 + digit(4) * 10 + digit(7);
  if (linkRule && mode[0] == 'l') entry->isLink = true;
}

// Permissions from a ten-letter mode; other pieces leave them.
void ReadMode(FTPDirEntry* entry, const char* mode, bool linkRule) {
  if (strlen(mode) == 10) ReadModeLetters(entry, mode, linkRule);
}

void ReadPermissions(FTPDirEntry* entry, const char* line, bool linkRule) {
  char mode[11];
  if (ParseString(line, kBlankTab, 0, mode, sizeof mode)) ReadMode(entry, mode, linkRule);
}

void ReadPermissions(FTPDirEntry* entry, const LinePieces& pieces, bool linkRule) {
  // A tabled line's first piece is read where it stands.
  if (pieces.Length(0) >= 0) {
    if (const char* mode = pieces.InPlace(0, 10)) ReadModeLetters(entry, mode, linkRule);
    return;
  }
  char mode[11];
  if (pieces.Copy(0, mode, sizeof mode) >= 0) ReadMode(entry, mode, linkRule);
}

// After the name piece at `offset` was read: the rest of the line from that piece when it
// fits, so that names with blanks survive; for a link, the text before its first " -> " (blanks
// before the arrow dropped, as listings pad them), so that
// a link named "my link" is not listed (and opened) as "my". A link line without an arrow keeps
// the single piece.
void TakeRestOfLine(FTPDirEntry* entry, const char* line, int offset) {
  if (offset < 0) return;
  const char* from = line + offset;
  size_t rest;
  if (entry->isLink) {
    const char* arrow = strstr(from, " -> ");
    if (!arrow) return;
    rest = static_cast<size_t>(arrow - from);
    while (rest > 0 && (from[rest - 1] == ' ' || from[rest - 1] == '\t')) --rest;
  } else {
    rest = strlen(from);
  }
  if (rest <= sizeof entry->name - 1) CopyBounded(entry->name, sizeof entry->name, from, rest);
}

// The name piece, then the rest of the line from that piece when it fits (for a link, up to its
// arrow), so that names with blanks survive.
void TakeNameRestOfLine(FTPDirEntry* entry, const char* line, const char* delimiters, int n) {
  entry->name[0] = 0;
  TakeRestOfLine(entry, line, ParseStringRetIndex(line, delimiters, n, entry->name, sizeof entry->name));
}

// `line` is the text the pieces were found in.
void TakeNameRestOfLine(FTPDirEntry* entry, const char* line, const LinePieces& pieces, int n) {
  entry->name[0] = 0;
  const int length = pieces.Length(n);
  if (length < 0 || entry->isLink) {
    TakeRestOfLine(entry, line, pieces.Copy(n, entry->name, sizeof entry->name));
    return;
  }
  // Not a link: the rest of the line from the piece when it fits, else the piece alone, each
  // copied once.
  const char* piece = pieces.InPlace(n, static_cast<size_t>(length));
  if (!piece || static_cast<size_t>(length) >= sizeof entry->name) return;
  const size_t rest = pieces.TotalLength() - static_cast<size_t>(piece - line);
  CopyBounded(entry->name, sizeof entry->name, piece, rest <= sizeof entry->name - 1 ? rest : static_cast<size_t>(length));
}

// A line without a ">" holds no arrow: most lines are rejected by that quicker look.
bool HasArrow(const char* line) { return strchr(line, '>') && strstr(line, " -> ") != nullptr; }

// Whether a line starts with a Unix mode that says its entry is no link: a type letter other
// than "l" as ls writes it and nine permission letters ("-rw-r--r--", "drwxr-xr-x"), with a
// mark of an access list or of extended attributes after them allowed ("-rw-r--r--+",
// "drwxr-xr-x@"). A link's mode, and a line that starts with no mode, say no such thing.
bool UnixModeSaysNoLink(const char* line) {
  // Each byte's uses in a mode, as bits: 1 the type letter of an entry that is no link, 2 a
  // permission letter.
  static const std::array<unsigned char, 256> uses = [] {
    std::array<unsigned char, 256> made{};
    for (const char* type = "-bcCdDMnpPs?"; *type; ++type) made[static_cast<unsigned char>(*type)] |= 1;
    for (const char* letter = "-rwxsStTl?"; *letter; ++letter) made[static_cast<unsigned char>(*letter)] |= 2;
    return made;
  }();
  const auto use = [](char c) { return uses[static_cast<unsigned char>(c)]; };
  if (!(use(line[0]) & 1)) return false;
  for (int at = 1; at < 10; ++at) {
    if (!(use(line[at]) & 2)) return false;
  }
  const char after = line[10] == '+' || line[10] == '.' || line[10] == '@' ? line[11] : line[10];
  return after == 0 || after == ' ' || after == '\t';
}

// Whether a line's " -> " marks its entry as a link: not where the line says that its entry is
// something else (`saysNoLink`), so that a file or folder whose name holds an arrow keeps it in
// its name. A line of a layout that gives no kind is taken as a link by its arrow.
bool ArrowMarksLink(const char* line, bool saysNoLink) { return !saysNoLink && HasArrow(line); }

// Hour, minute and second from the parts of a time piece; missing parts leave their fields.
void ReadTimeParts(const char* time, const char* delimiters, FTPDirEntry* entry) {
  SetPart(time, delimiters, 0, &entry->hour);
  SetPart(time, delimiters, 1, &entry->minute);
  SetPart(time, delimiters, 2, &entry->second);
}

// A date such as 4-JAN-2021 in piece n: when its middle part names a month, the day, that
// month and the windowed year; otherwise the date stays as preset.
void ReadNamedMonthDate(const char* line, const char* delimiters, int n, FTPDirEntry* entry) {
  char date[32];
  char month[32];
  if (!ParseString(line, delimiters, n, date, sizeof date) || !ParseString(date, "-", 1, month, sizeof month)) return;
  const int found = MonthOf(month, false);
  if (!found) return;
  entry->month = found;
  SetPart(date, "-", 0, &entry->day);
  long long year;
  if (ParseString(date, "-", 2, &year)) entry->year = WindowYear(year);
}

}  // namespace

void ClearEntry(FTPDirEntry* entry) { memset(entry, 0, sizeof *entry); }

ListingParseState::ListingParseState() {
  const time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  currentYear = local.tm_year + 1900;
  currentMonth = local.tm_mon + 1;
}

int ParseStringRetIndex(const char* text, const char* delimiters, int n, char* out, int outSize) {
  if (out && outSize > 0) out[0] = 0;
  if (!text || !delimiters || !*delimiters || n < 0 || !out || outSize <= 0) return -1;
  const size_t total = strlen(text);
  size_t position = 0;
  int index = 0;
  for (;;) {
    position += strspn(text + position, delimiters);
    if (!text[position]) return -1;
    const size_t length = strcspn(text + position, delimiters);
    if (index == n) {
      if (length >= static_cast<size_t>(outSize) || length == total) return -1;
      CopyBounded(out, outSize, text + position, length);
      return static_cast<int>(position);
    }
    position += length;
    ++index;
  }
}

bool ParseString(const char* text, const char* delimiters, int n, char* out, int outSize) {
  return ParseStringRetIndex(text, delimiters, n, out, outSize) >= 0;
}

bool ParseString(const char* text, const char* delimiters, int n, long long* value) {
  char piece[60];
  if (!ParseString(text, delimiters, n, piece, sizeof piece)) return false;
  *value = Number(piece);
  return true;
}

bool ParseString(const char* text, const char* delimiters, int n, long* value) {
  long long wide;
  if (!ParseString(text, delimiters, n, &wide)) return false;
  *value = static_cast<long>(wide);
  return true;
}

int GetParseStringPieces(const char* text, const char* delimiters) {
  if (!text || !delimiters || !*delimiters) return 0;
  int count = 0;
  size_t position = 0;
  for (;;) {
    position += strspn(text + position, delimiters);
    if (!text[position]) return count;
    ++count;
    position += strcspn(text + position, delimiters);
  }
}

LinePieces::LinePieces(const char* line) : m_line(line), m_total(line ? strlen(line) : 0), m_tabled(m_total <= kMaxLine) {
  if (!line || !m_tabled) return;
#ifdef __SSE2__
  // Blanks (space, tab) as bits, 16 bytes at a time: a piece starts at a byte that is no blank
  // after a blank (or the line's start) and ends at the first blank after it. What lies past the
  // line's end counts as blank; the last block is read from a copy, never past the terminator.
  const __m128i space = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  uint32_t before = 1;  // the byte before the block was a blank
  int ended = 0;        // pieces whose end was seen
  for (size_t at = 0; at < m_total; at += 16) {
    const __m128i bytes = LoadBlankPadded(line, at, m_total);
    const uint32_t blank = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab))));
    const uint32_t shifted = ((blank << 1) | before) & 0xFFFF;
    // The block's starts first, then its ends: the k-th end closes the k-th piece, which began
    // in this block or before it.
    for (uint32_t starts = ~blank & shifted; starts; starts &= starts - 1) {
      m_start[m_count++] = static_cast<unsigned short>(at + static_cast<unsigned>(__builtin_ctz(starts)));
    }
    for (uint32_t ends = blank & ~shifted & 0xFFFF; ends; ends &= ends - 1) {
      m_length[ended] = static_cast<unsigned short>(at + static_cast<unsigned>(__builtin_ctz(ends)) - m_start[ended]);
      ++ended;
    }
    before = blank >> 15;
  }
  // A piece that runs to the line's end ends there.
  if (ended < m_count) m_length[m_count - 1] = static_cast<unsigned short>(m_total - m_start[m_count - 1]);
#else
  size_t position = 0;
  for (;;) {
    while (line[position] == ' ' || line[position] == '\t') ++position;
    if (!line[position]) return;
    const size_t start = position;
    while (line[position] && line[position] != ' ' && line[position] != '\t') ++position;
    m_start[m_count] = static_cast<unsigned short>(start);
    m_length[m_count] = static_cast<unsigned short>(position - start);
    ++m_count;
  }
#endif
}

int LinePieces::Count() const { return m_tabled ? m_count : GetParseStringPieces(m_line, kBlankTab); }

int LinePieces::Copy(int n, char* out, int outSize) const {
  if (!m_tabled) return ParseStringRetIndex(m_line, kBlankTab, n, out, outSize);
  if (out && outSize > 0) out[0] = 0;
  if (!m_line || n < 0 || n >= m_count || !out || outSize <= 0) return -1;
  const size_t length = m_length[n];
  if (length >= static_cast<size_t>(outSize) || length == m_total) return -1;
  CopyBounded(out, outSize, m_line + m_start[n], length);
  return m_start[n];
}

bool LinePieces::Number(int n, long long* value) const {
  char piece[60];
  // A piece of up to 18 digits, signed or not, is read where it stands: strtoll would give the
  // same value (none can overflow). Every other piece goes through the copy and strtoll.
  if (m_tabled && n >= 0 && n < m_count && m_length[n] < sizeof piece && m_length[n] != m_total) {
    const char* text = m_line + m_start[n];
    const size_t length = m_length[n];
    const size_t sign = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (length > sign && length - sign <= 18) {
      long long number = 0;
      size_t i = sign;
      for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) number = number * 10 + (text[i] - '0');
      if (i == length) {
        *value = text[0] == '-' ? -number : number;
        return true;
      }
    }
  }
  if (Copy(n, piece, sizeof piece) < 0) return false;
  *value = kor::Number(piece);
  return true;
}

void ParseFact(const char* facts, const char* factName, char* out, int outSize) {
  if (outSize <= 0) return;
  out[0] = 0;
  const char* found = FindNoCase(facts, factName);
  if (!found) return;
  const char* value = found + strlen(factName);
  const char* end = strchr(value, ';');
  if (!end) return;
  CopyBounded(out, outSize, value, end - value);
}

bool ParseAutoLine(bool& notDOS, const ListingParseState& state, FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  if (ArrowMarksLink(line, UnixModeSaysNoLink(line))) entry->isLink = true;
  const LinePieces pieces(line);
  const int last = pieces.Count() - 1;
  if (last < 2) return false;
  int m = 1;
  int month = 0;
  for (; m <= last - 1; ++m) {
    // Only a piece of three bytes can be a month; it is copied only then.
    const int length = pieces.Length(m);
    if (length >= 0 && length != 3) continue;
    if (length == 3) {
      // A tabled piece is looked up where it stands.
      const char* at = pieces.InPlace(m, 3);
      if (at && (month = MonthOf(at, false)) != 0) break;
      continue;
    }
    char piece[257];
    if (pieces.Copy(m, piece, sizeof piece) >= 0 && (month = MonthOf(piece, true)) != 0) break;
  }
  if (month == 0) return false;
  entry->month = month;
  long long day;
  if (!pieces.Number(m + 1, &day) || day < 1 || day > 31) return false;
  entry->day = static_cast<int32_t>(day);
  entry->year = 1990;
  entry->hour = 12;
  entry->minute = 0;
  entry->second = 0;

  int nameColumn;
  char piece[32];
  if (pieces.Copy(m + 2, piece, sizeof piece) >= 0 && strchr(piece, ':')) {
    ApplyCurrentYearRule(entry, state);
    ReadHourMinute(piece, entry);
    nameColumn = m + 3;
  } else {
    long long year;
    if (!pieces.Number(m + 2, &year)) return false;
    entry->year = Clamp32(year);
    nameColumn = m + 3;
    if (m + 3 < last && !entry->isLink && pieces.Copy(m + 3, piece, sizeof piece) >= 0 && strchr(piece, ':')) {
      ReadHourMinute(piece, entry);
      nameColumn = m + 4;
      notDOS = true;
    }
  }
  TakeNameRestOfLine(entry, line, pieces, nameColumn);
  const size_t nameLength = strlen(entry->name);
  if (nameLength > 0 && entry->name[nameLength - 1] == '/') {
    entry->name[nameLength - 1] = 0;
    entry->isDir = true;
  } else {
    entry->isDir = line[0] == 'd' || line[0] == 'D';
  }
  long long size = 0;
  pieces.Number(m - 1, &size);
  entry->size = size;
  ReadPermissions(entry, pieces, true);
  return true;
}

namespace {

// The blanks of a line of at most kMaxListingLine bytes as bits, 64 bytes a word (bytes past
// its end count as blanks); false when it holds a tab or a '>'.
constexpr size_t kBlankWords = (kMaxListingLine + 63) / 64;
bool PlainBlanks(const char* line, size_t length, uint64_t (&blanks)[kBlankWords]) {
  const size_t words = (length + 63) / 64;
  for (size_t w = 0; w < words; ++w) blanks[w] = 0;
  for (size_t at = 0; at < length; at += 16) {
    uint32_t blank = 0, other = 0;
#ifdef __SSE2__
    const __m128i bytes = LoadBlankPadded(line, at, length);
    blank = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
    other = static_cast<uint32_t>(_mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\t')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')))));
#else
    const size_t left = length - at;
    for (size_t i = 0; i < 16; ++i) {
      const char c = i < left ? line[at + i] : ' ';
      blank |= static_cast<uint32_t>(c == ' ') << i;
      other |= static_cast<uint32_t>(c == '\t' || c == '>') << i;
    }
#endif
    if (other) return false;
    blanks[at / 64] |= static_cast<uint64_t>(blank) << (at % 64);
  }
  if (length % 64) blanks[words - 1] |= ~uint64_t{0} << (length % 64);
  return true;
}

// The value of a run of 1 to 18 decimal digits; false for any other text.
bool DigitsValue(const char* text, size_t length, long long* value) {
  if (length == 0 || length > 18) return false;
  long long number = 0;
  for (size_t i = 0; i < length; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    number = number * 10 + (text[i] - '0');
  }
  *value = number;
  return true;
}

}  // namespace

bool ParsePlainUnixLine(const ListingParseState& state, FTPDirEntry* entry, const char* line, size_t length) {
  // A file, folder or link line no longer than the working copy, with blanks only between its
  // pieces and no arrow: everything else goes to the full parsers.
  if (length < 10 || length > static_cast<size_t>(kMaxListingLine)) return false;
  const char kind = line[0];
  if (kind != '-' && kind != 'd' && kind != 'l') return false;
  uint64_t blanks[kBlankWords];
  if (!PlainBlanks(line, length, blanks)) return false;
  // Where pieces start (a byte that is no blank after a blank or the line's start) and end
  // (a blank after one that is none), as bits: starts and ends alternate, so the k-th piece
  // starts at the (2k)-th bit and ends at the one after it.
  const size_t words = (length + 63) / 64;
  uint64_t edges[kBlankWords];
  uint64_t before = 1;
  for (size_t w = 0; w < words; ++w) {
    edges[w] = blanks[w] ^ ((blanks[w] << 1) | before);
    before = blanks[w] >> 63;
  }
  // The next piece as [start, end); false at the line's end. The table is read a word at a
  // time, the word being read kept aside.
  size_t word = 0;
  uint64_t bits = edges[0];
  size_t start = 0, end = 0;
  const auto take = [&](size_t& at) __attribute__((always_inline)) {
    while (!bits) {
      if (++word == words) return false;
      bits = edges[word];
    }
    at = word * 64 + static_cast<size_t>(__builtin_ctzll(bits));
    bits &= bits - 1;
    return true;
  };
  const auto next = [&]() __attribute__((always_inline)) {
    if (!take(start)) return false;
    if (!take(end)) end = length;  // a piece that runs to a line end at a word's end
    return true;
  };
  next();
  const size_t modeLength = end;
  // The month is the first piece after the mode of three bytes that names one; the piece
  // before it is the size.
  size_t sizeStart = 0, sizeEnd = modeLength;
  int month = 0;
  for (int piece = 1;; ++piece) {
    if (piece > 8 || !next()) return false;
    if (end - start == 3 && (month = MonthOf(line + start, false)) != 0) break;
    sizeStart = start;
    sizeEnd = end;
  }
  long long size = 0, day = 0;
  if (!DigitsValue(line + sizeStart, sizeEnd - sizeStart, &size)) return false;
  if (!next() || end - start > 2 || !DigitsValue(line + start, end - start, &day) || day < 1 || day > 31) return false;
  if (!next()) return false;
  // "h:mm" or "hh:mm" in this year (or the last), or a year alone.
  const char* time = line + start;
  const size_t timeLength = end - start;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  int32_t year, hour = 12, minute = 0;
  const size_t colon = timeLength - 3;
  if ((timeLength == 4 || timeLength == 5) && time[colon] == ':' && digit(time[0]) && digit(time[colon - 1]) &&
      digit(time[colon + 1]) && digit(time[colon + 2])) {
    year = month > state.currentMonth ? state.currentYear - 1 : state.currentYear;
    hour = colon == 2 ? (time[0] - '0') * 10 + (time[1] - '0') : time[0] - '0';
    minute = (time[colon + 1] - '0') * 10 + (time[colon + 2] - '0');
    if (!next()) return false;
  } else {
    long long value = 0;
    if (!DigitsValue(time, timeLength, &value)) return false;
    year = Clamp32(value);
    // A time after the year is the full parsers' to read.
    if (!next() || memchr(line + start, ':', end - start)) return false;
  }
  // The name is the rest of the line from its piece, blanks and all.
  const size_t nameLength = length - start;
  if (nameLength > sizeof entry->name - 1) return false;
  memcpy(entry->name, line + start, nameLength);
  entry->name[nameLength] = 0;
  if (entry->name[nameLength - 1] == '/') {
    entry->name[nameLength - 1] = 0;
    entry->isDir = true;
  } else {
    entry->isDir = kind == 'd';
  }
  entry->month = month;
  entry->day = static_cast<int32_t>(day);
  entry->year = year;
  entry->hour = hour;
  entry->minute = minute;
  entry->second = 0;
  entry->size = size;
  entry->permissions = 0;
  entry->isLink = false;
  if (modeLength == 10) ReadModeLetters(entry, line, true);
  return true;
}

bool ParseAltAutoLine(FTPDirEntry* entry, const char* line) {
  ClearEntry(entry);
  entry->isDir = line[0] == 'd';
  entry->isLink = line[0] == 'l' && HasArrow(line);
  if (GetParseStringPieces(line, kBlankTab) < 8) return false;
  ReadPermissions(entry, line, false);
  entry->size = PieceNumber(line, kBlankTab, 4, 0);
  entry->year = 1970;
  entry->month = 1;
  entry->day = 1;

  char date[kLineBuffer];
  if (ParseString(line, kBlankTab, 5, date, sizeof date) && GetParseStringPieces(date, "-.") == 3) {
    char parts[3][5];
    for (int i = 0; i < 3; ++i) ParseString(date, "-.", i, parts[i], sizeof parts[i]);
    int yearPart = -1;
    for (int i = 0; i < 3; ++i) {
      if (strlen(parts[i]) == 4) yearPart = i;
    }
    if (yearPart == 2 || yearPart == 0) {
      entry->year = Clamp32(Number(parts[yearPart]));
      entry->month = Clamp32(Number(parts[1]));
      entry->day = Clamp32(Number(parts[2 - yearPart]));
    }
  }

  char time[kLineBuffer];
  time[0] = 0;
  if (ParseString(line, kBlankTab, 6, time, sizeof time)) {
    const int parts = GetParseStringPieces(time, ":");
    if (parts >= 2) {
      char part[3];
      ParseString(time, ":", 0, part, sizeof part);
      entry->hour = Clamp32(Number(part));
      ParseString(time, ":", 1, part, sizeof part);
      entry->minute = Clamp32(Number(part));
      if (parts >= 3) {
        ParseString(time, ":", 2, part, sizeof part);
        entry->second = Clamp32(Number(part));
      }
    }
  }

  const char* after = strstr(line, time);
  const char* name = after ? after + strlen(time) : line + strlen(line);
  const char* end = name + strlen(name);
  if (entry->isLink) {
    const char* arrow = strstr(name, " -> ");
    if (arrow) end = arrow;
  }
  while (name < end && (*name == ' ' || *name == '\t')) ++name;
  while (end > name && strchr(" \t\r\n", end[-1])) --end;
  CopyBounded(entry->name, sizeof entry->name, name, end - name);
  return true;
}

bool ParseAIXLine(const ListingParseState& state, FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  entry->month = 0;
  if (ArrowMarksLink(line, UnixModeSaysNoLink(line))) entry->isLink = true;
  const int count = GetParseStringPieces(line, kBlankTab);
  if (count < 3) return false;
  bool parsed = false;
  bool fallbackTried = false;
  for (int b = 2; b <= count - 1; ++b) {
    bool fallback = false;
    char piece[257];
    if (b < count - 1) {
      if (!ParseString(line, kBlankTab, b, piece, sizeof piece)) continue;
      const int month = MonthOf(piece, true);
      if (month == 0) continue;
      entry->month = month;
    } else {
      // The last piece: once, the piece three from the end when it has three bytes.
      if (fallbackTried) break;
      fallbackTried = true;
      if (!ParseString(line, kBlankTab, count - 3, piece, sizeof piece) || strlen(piece) != 3) break;
      b = count - 3;
      fallback = true;
      if (entry->month == 0) entry->month = 1;
    }
    long long day;
    if (!ParseString(line, kBlankTab, b - 1, &day) || day < 1 || day > 31) {
      if (fallback) break;
      continue;
    }
    entry->day = static_cast<int32_t>(day);
    entry->year = 1990;
    entry->hour = 12;
    entry->minute = 0;
    entry->second = 0;
    char yearOrTime[32];
    if (ParseString(line, kBlankTab, b + 1, yearOrTime, sizeof yearOrTime) && strchr(yearOrTime, ':')) {
      ApplyCurrentYearRule(entry, state);
      ReadHourMinute(yearOrTime, entry);
    } else {
      entry->year = Clamp32(PieceNumber(line, kBlankTab, b + 1, entry->year));
    }
    parsed = true;
    TakeNameRestOfLine(entry, line, kBlankTab, b + 2);
    entry->isDir = line[0] == 'd' || line[0] == 'D';
    entry->size = PieceNumber(line, kBlankTab, b - 2, 0);
    // A later candidate parses the line again: its permissions replace the earlier ones.
    entry->permissions = 0;
    ReadPermissions(entry, line, true);
    if (fallback) break;
  }
  return parsed;
}

bool ParseGenericLine(const ListingParseState& state, int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line) {
  if (ArrowMarksLink(line, UnixModeSaysNoLink(line))) entry->isLink = true;
  int nameColumn = nameIndex == -1 ? 8 : nameIndex;
  const int sizeColumn = sizeIndex == -1 ? 4 : sizeIndex;
  char date[kLineBuffer];
  const bool numericDate = GetParseStringPieces(line, kBlankTab) == 7 &&
                           ParseString(line, kBlankTab, 5, date, sizeof date) && strchr(date, '.');
  if (numericDate) nameColumn = 6;
  TakeNameRestOfLine(entry, line, kBlankTab, nameColumn);
  entry->permissions = 0;
  ReadPermissions(entry, line, true);
  entry->isDir = line[0] == 'd' || line[0] == 'D';
  entry->size = PieceNumber(line, kBlankTab, sizeColumn, entry->size);
  if (numericDate) {
    entry->year = Clamp32(PieceNumber(date, ". ,", 0, 0));
    SetPart(date, ". ,", 1, &entry->month);
    SetPart(date, ". ,", 2, &entry->day);
    entry->hour = 0;
    entry->minute = 0;
  } else {
    entry->month = 1;
    char month[kLineBuffer];
    if (ParseString(line, kBlankTab, 5, month, sizeof month)) {
      const int found = MonthOf(month, false);
      if (found) entry->month = found;
    }
    entry->day = Clamp32(PieceNumber(line, kBlankTab, 6, 0));
    entry->year = 1900;
    entry->hour = 0;
    entry->minute = 0;
    entry->second = 0;
    char yearOrTime[32];
    if (ParseString(line, kBlankTab, 7, yearOrTime, sizeof yearOrTime) && strchr(yearOrTime, ':')) {
      ApplyCurrentYearRule(entry, state);
      ReadHourMinute(yearOrTime, entry);
    } else {
      entry->year = Clamp32(PieceNumber(line, kBlankTab, 7, entry->year));
    }
  }
  return entry->name[0] != 0;
}

bool ParseDOSLine(int nameIndex, bool keepWholeName, int sizeIndex, FTPDirEntry* entry, char* line) {
  const int nameColumn = nameIndex == -1 ? 3 : nameIndex;
  const int sizeColumn = sizeIndex == -1 ? 2 : sizeIndex;
  const int offset = ParseStringRetIndex(line, kBlankTab, nameColumn, entry->name, sizeof entry->name);
  if (offset >= 0 && keepWholeName && strlen(line + offset) <= sizeof entry->name - 1) {
    CopyBounded(entry->name, sizeof entry->name, line + offset, strlen(line + offset));
  }
  char piece[kLineBuffer];
  entry->isDir = ParseString(line, kBlank, 2, piece, sizeof piece) && (piece[1] == 'd' || piece[1] == 'D');
  entry->size = PieceNumber(line, kBlank, sizeColumn, entry->size);

  entry->month = 1;
  entry->day = 1;
  entry->year = 1900;
  entry->hour = 12;
  entry->minute = 0;
  entry->second = 0;
  char date[kLineBuffer];
  if (ParseString(line, kBlank, 0, date, sizeof date)) {
    SetPart(date, "-", 0, &entry->month);
    SetPart(date, "-", 1, &entry->day);
    if (strlen(date) > 6) {
      const char digits[3] = {date[6], date[7], 0};
      entry->year = WindowYear(Number(digits));
    }
  }
  char time[kLineBuffer];
  if (ParseString(line, kBlank, 1, time, sizeof time)) {
    SetPart(time, ":", 0, &entry->hour);
    const size_t length = strlen(time);
    if (length > 3) {
      const char digits[3] = {time[3], length > 4 ? time[4] : '\0', 0};
      entry->minute = Clamp32(Number(digits));
    }
    const char half = length > 5 ? time[5] : 0;
    if ((half == 'P' || half == 'p') && entry->hour <= 11) entry->hour += 12;
    if ((half == 'A' || half == 'a') && entry->hour == 12) entry->hour = 0;
  }
  return true;
}

bool ParseMLSDLine(FTPDirEntry* entry, char* line) {
  ClearEntry(entry);
  const char* start = line;
  while (*start == ' ') ++start;
  const char* blank = strchr(start, ' ');
  if (!blank) return false;
  CopyBounded(entry->name, sizeof entry->name, blank + 1, strlen(blank + 1));

  char facts[kLineBuffer];
  if (!ParseString(line, kBlank, 0, facts, sizeof facts)) return true;
  char value[kLineBuffer];
  ParseFact(facts, "type=", value, sizeof value);
  if (strcmp(value, "pdir") == 0 || strcmp(value, "cdir") == 0) return false;
  if (EqualsNoCase(value, "dir")) entry->isDir = true;
  ParseFact(facts, "size=", value, sizeof value);
  if (value[0]) entry->size = Number(value);
  ParseFact(facts, "UNIX.mode=", value, sizeof value);
  if (value[0]) entry->permissions = Clamp32(Number(value));
  ParseFact(facts, "modify=", value, sizeof value);
  if (strlen(value) >= 14) {
    auto field = [&value](int at, int length) {
      char digits[5] = {0};
      memcpy(digits, value + at, length);
      return Clamp32(Number(digits));
    };
    entry->year = field(0, 4);
    entry->month = field(4, 2);
    entry->day = field(6, 2);
    entry->hour = field(8, 2);
    entry->minute = field(10, 2);
    entry->second = field(12, 2);
    // The server gives the time in UTC; the entry holds local time.
    if (entry->month >= 1 && entry->month <= 12 && entry->day >= 1 && entry->day <= 31 && entry->hour <= 23 &&
        entry->minute <= 59 && entry->second <= 60 && entry->year >= 1900) {
      struct tm utc = {};
      utc.tm_year = entry->year - 1900;
      utc.tm_mon = entry->month - 1;
      utc.tm_mday = entry->day;
      utc.tm_hour = entry->hour;
      utc.tm_min = entry->minute;
      utc.tm_sec = entry->second;
      const time_t when = timegm(&utc);
      struct tm local;
      if (when != static_cast<time_t>(-1) && localtime_r(&when, &local)) {
        entry->year = local.tm_year + 1900;
        entry->month = local.tm_mon + 1;
        entry->day = local.tm_mday;
        entry->hour = local.tm_hour;
        entry->minute = local.tm_min;
        entry->second = local.tm_sec;
      }
    }
  }
  return true;
}

bool ParseVMSLine(int nameIndex, FTPDirEntry* entry, char* line) {
  strcat(line, " ");  // the buffer has room for it
  ParseString(line, kBlankTab, nameIndex == -1 ? 0 : nameIndex, entry->name, sizeof entry->name);
  entry->isDir = strstr(entry->name, ".DIR") != nullptr;
  entry->size = PieceNumber(line, kBlankTab, 1, 0);
  entry->day = 1;
  entry->month = 1;
  entry->year = 1970;
  ReadNamedMonthDate(line, kBlankTab, 2, entry);
  char time[32];
  if (ParseString(line, kBlankTab, 3, time, sizeof time)) ReadTimeParts(time, ":", entry);
  return true;
}

bool ParseTDLine(int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line) {
  strcat(line, " ");  // the buffer has room for it
  ParseString(line, kBlankTab, nameIndex == -1 ? 0 : nameIndex, entry->name, sizeof entry->name);
  char code[64];
  if (StartsWithNoCase(entry->name, "File") && ParseString(line, kBlankTab, 1, code, sizeof code) &&
      StartsWithNoCase(code, "Code")) {
    return false;
  }
  entry->size = PieceNumber(line, kBlankTab, sizeIndex == -1 ? 2 : sizeIndex, 0);
  entry->day = 1;
  entry->month = 1;
  entry->year = 1970;
  ReadNamedMonthDate(line, kBlank, 3, entry);
  char time[32];
  if (ParseString(line, kBlank, 4, time, sizeof time)) ReadTimeParts(time, ":", entry);
  entry->isDir = false;
  return true;
}

bool ParseBS2000Line(ServerType serverType, int nameIndex, int sizeIndex, FTPDirEntry* entry, char* line) {
  if (serverType == ServerTypeBS2000) {
    if (!strchr(line, ':')) return false;
    entry->day = 1;
    entry->month = 1;
    return true;
  }
  const int column = nameIndex == -1 ? 0 : nameIndex;
  if (!ParseString(line, kBlank, column, entry->name, sizeof entry->name) && column == 0 &&
      GetParseStringPieces(line, kBlank) == 1) {
    // A line of one word is that word.
    const char* word = line + strspn(line, kBlank);
    CopyBounded(entry->name, sizeof entry->name, word, strcspn(word, kBlank));
  }
  entry->isDir = false;
  entry->size = sizeIndex == -1 ? 0 : PieceNumber(line, kBlank, sizeIndex, 0);
  entry->day = 1;
  entry->month = 1;
  return true;
}

bool ParseHP3000MPELine(bool hasListFilter, ListingParseState& state, FTPDirEntry* entry, char* line) {
  ClearEntry(entry);
  if (!hasListFilter && line[0] != ' ') return false;
  const size_t skipped = strspn(line, kWhite);
  const char* p = line + skipped;
  if (strncmp(p, "SIZE", 4) == 0) state.sizestart = static_cast<int>(skipped);
  if (!*p || *p == '\r') return false;
  for (const char* header : {"CODE", "PATH", "SIZE", "ACCOUNT=", "FILENAME"}) {
    if (strncmp(p, header, strlen(header)) == 0) return false;
  }

  auto takeName = [entry](const char* at) {
    CopyBounded(entry->name, sizeof entry->name, at, strcspn(at, kBlank));
    size_t length = strlen(entry->name);
    while (length > 0 && strchr(kWhite, entry->name[length - 1])) entry->name[--length] = 0;
    if (strchr(entry->name, '/') && length > 0) {
      entry->name[length - 1] = 0;
      entry->isDir = true;
    }
  };
  if (hasListFilter) takeName(p);

  const size_t lineLength = strlen(line);
  const char* cursor = line + (static_cast<size_t>(state.sizestart) < lineLength ? state.sizestart : lineLength);
  static const size_t kWidths[8] = {6, 3, 10, 10, 3, 7, 2, 2};
  for (int field = 0; field < 8; ++field) {
    cursor += strspn(cursor, kWhite);
    size_t length = strcspn(cursor, kBlank);
    if (length > kWidths[field]) length = kWidths[field];
    if (field == 2) {
      char digits[11];
      CopyBounded(digits, sizeof digits, cursor, length);
      entry->size = Number(digits);
    }
    cursor += length;
  }
  if (!hasListFilter) {
    cursor += strspn(cursor, kWhite);
    takeName(cursor);
  }
  return true;
}

bool ParseMVSLine(FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  entry->second = 0;
  // Data set and member lines give no kind.
  if (ArrowMarksLink(line, false)) entry->isLink = true;
  const int count = GetParseStringPieces(line, kBlankTab);
  auto noDateNoTime = [entry] {
    entry->size = -1;
    entry->second = -1;
    entry->hour = 0;
    entry->minute = 0;
    entry->day = 1;
    entry->month = 1;
    entry->year = 1970;
  };
  auto readDate = [entry, line](int piece) {
    char date[20];
    if (!ParseString(line, kBlankTab, piece, date, sizeof date) || GetParseStringPieces(date, "/") < 2) return false;
    entry->month = 1;
    entry->day = 1;
    entry->year = 1990;
    SetPart(date, "/", 1, &entry->month);
    SetPart(date, "/", 2, &entry->day);
    SetPart(date, "/", 0, &entry->year);
    entry->year = WindowYear70(entry->year);
    return true;
  };
  switch (count) {
    case 1: {
      const int offset = ParseStringRetIndex(line, kBlankTab, 0, entry->name, sizeof entry->name);
      const size_t length = strlen(entry->name);
      if (offset != 0 || length < 1 || length > 8) return false;
      auto national = [](unsigned char c) { return c == '#' || c == '$' || c == '@'; };
      auto letter = [](unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
      const unsigned char first = entry->name[0];
      if (!letter(first) && !national(first)) return false;
      for (size_t i = 1; i < length; ++i) {
        const unsigned char c = entry->name[i];
        if (!letter(c) && !national(c) && !(c >= '0' && c <= '9')) return false;
      }
      noDateNoTime();
      return true;
    }
    case 2:
      if (strncmp(line, "Migrated", 8) != 0) return false;
      TakeNameRestOfLine(entry, line, kBlankTab, 1);
      noDateNoTime();
      return true;
    case 9: {
      ParseString(line, kBlankTab, 0, entry->name, sizeof entry->name);
      if (!readDate(3)) return false;
      char time[20];
      if (!ParseString(line, kBlankTab, 4, time, sizeof time) || GetParseStringPieces(time, ":") < 2) return false;
      entry->hour = 0;
      entry->minute = 0;
      entry->second = 0;
      ReadTimeParts(time, ":", entry);
      entry->size = PieceNumber(line, kBlankTab, 5, 0);
      return true;
    }
    case 10: {
      TakeNameRestOfLine(entry, line, kBlankTab, 9);
      char organisation[kLineBuffer];
      entry->isDir = ParseString(line, kBlankTab, 8, organisation, sizeof organisation) &&
                     EqualsNoCase(organisation, "PO");
      if (!readDate(2)) return false;
      entry->hour = 0;
      entry->minute = 0;
      entry->size = PieceNumber(line, kBlankTab, 4, 0);
      return true;
    }
    default:
      return false;
  }
}

bool ParseAS400Line(FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  const int count = GetParseStringPieces(line, kBlankTab);
  int name = 5, type = 4, size = 1, date = 2, time = 3;
  if (count == 3) {
    name = 2;
    type = 1;
    size = date = time = -1;
  } else if (count == 5) {
    name = 4;
    type = 3;
    size = 0;
    date = 1;
    time = 2;
  }
  // The object type ("*FILE", "*STMF", "*DIR", ...) is the entry's kind; "*SYMLNK" is a link.
  char objectType[32];
  const bool typed = ParseString(line, kBlankTab, type, objectType, sizeof objectType);
  const bool notLink = typed && objectType[0] == '*' && !EqualsNoCase(objectType, "*SYMLNK");
  if (ArrowMarksLink(line, notLink)) entry->isLink = true;
  TakeNameRestOfLine(entry, line, kBlankTab, name);
  if (typed) {
    for (const char* folder : {"*DIR", "*DDIR", "*LIB", "*FLR"}) {
      if (EqualsNoCase(objectType, folder)) entry->isDir = true;
    }
  }
  entry->size = size < 0 ? 0 : PieceNumber(line, kBlankTab, size, 0);
  if (date < 0) {
    entry->day = 1;
    entry->month = 1;
    entry->year = 1970;
  } else {
    char text[20];
    entry->day = 1;
    entry->month = 1;
    entry->year = 1990;
    if (ParseString(line, kBlankTab, date, text, sizeof text)) {
      if (strchr(text, '/')) {
        SetPart(text, "/", 0, &entry->month);
        SetPart(text, "/", 1, &entry->day);
        SetPart(text, "/", 2, &entry->year);
      } else {
        entry->year = Clamp32(PieceNumber(text, "-", 0, 0));
        SetPart(text, "-", 1, &entry->month);
        SetPart(text, "-", 2, &entry->day);
      }
    }
    entry->year = WindowYear70(entry->year);
  }
  if (time < 0) {
    entry->hour = 0;
    entry->minute = 0;
    entry->second = -1;
  } else {
    entry->hour = 0;
    entry->minute = 0;
    entry->second = 0;
    char text[20];
    if (ParseString(line, kBlankTab, time, text, sizeof text)) {
      ReadTimeParts(text, ".:", entry);
    }
  }
  return count == 3 || count > 4;
}

bool ParseOS9000Line(FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  // The attribute letters start with "d" for a folder and "-" for a file; the system has no
  // links, so an arrow in a line of known attributes belongs to the name.
  char attributes[32];
  const bool attributed = ParseString(line, kBlankTab, 3, attributes, sizeof attributes);
  const bool folder = attributed && (attributes[0] == 'd' || attributes[0] == 'D');
  const bool known = folder || (attributed && attributes[0] == '-');
  if (ArrowMarksLink(line, known)) entry->isLink = true;
  TakeNameRestOfLine(entry, line, kBlankTab, 6);
  entry->isDir = folder;
  entry->size = PieceNumber(line, kBlankTab, 5, entry->size);
  char date[32];
  entry->year = 1900;
  if (ParseString(line, kBlankTab, 1, date, sizeof date)) {
    SetPart(date, " /", 1, &entry->month);
    SetPart(date, " /", 2, &entry->day);
    long long year;
    if (ParseString(date, " /", 0, &year)) entry->year = WindowYear(year);
  }
  char time[32];
  if (ParseString(line, kBlankTab, 2, time, sizeof time)) {
    const size_t length = strlen(time);
    const char hour[3] = {time[0], length > 1 ? time[1] : '\0', 0};
    entry->hour = Clamp32(Number(hour));
    if (length > 2) {
      const char minute[3] = {time[2], length > 3 ? time[3] : '\0', 0};
      entry->minute = Clamp32(Number(minute));
    }
    entry->second = 0;
  }
  return (line[0] == ' ' || line[0] == '\t') && GetParseStringPieces(line, kBlankTab) >= 7 && entry->name[0] != 0;
}

bool ParseStratusLine(ListingParseState& state, bool firstLine, FTPDirEntry* entry, char* line) {
  entry->permissions = 0;
  if (firstLine) {
    state.iStratusType = 0;
    state.iStratusCount = 0;
    state.bNotDOS = false;
  }
  if (firstLine || state.iStratusType == 0) {
    int section = 0;
    if (strstr(line, "Files:")) section = 1;
    if (strstr(line, "Dirs:")) section = 2;
    if (strstr(line, "Links:")) section = 3;
    if (section == 0) return false;
    state.iStratusType = section;
    state.iStratusCount = Clamp32(PieceNumber(line, kBlank, 1, -1));
    return false;
  }
  if (state.iStratusCount <= 0) {
    state.iStratusType = 0;
    return false;
  }
  int date, time, size, name;
  switch (state.iStratusType) {
    case 1: date = 3; time = 4; size = 1; name = 5; break;
    case 2: date = 2; time = 3; size = 1; name = 4; break;
    default: date = 0; time = 1; size = -1; name = 2; entry->isLink = true; break;
  }
  char text[20];
  if (ParseString(line, kBlank, date, text, sizeof text)) {
    long long year;
    if (ParseString(text, "-", 0, &year)) {
      entry->year = year >= 80 && year <= 99 ? Clamp32(1900 + year) : year < 80 ? Clamp32(2000 + year) : Clamp32(year);
    }
    SetPart(text, "-", 1, &entry->month);
    SetPart(text, "-", 2, &entry->day);
  }
  if (ParseString(line, kBlank, time, text, sizeof text)) {
    ReadTimeParts(text, ":", entry);
  }
  entry->size = size < 0 ? 0 : Clamp32(PieceNumber(line, kBlankTab, size, 0));
  TakeNameRestOfLine(entry, line, kBlankTab, name);
  entry->isDir = state.iStratusType == 2;
  if (entry->name[0] == 0) return false;
  if (--state.iStratusCount == 0) state.iStratusType = 0;
  return true;
}

bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int dateIndex, bool keepWholeName, FTPDirEntry* entry, const char* line,
               ListingParseState& state) {
  if (!line) return false;
  return ParseLine(hasListFilter, firstLine, serverType, nameIndex, sizeIndex, dateIndex, keepWholeName, entry, line,
                   strlen(line), state);
}

bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int /*dateIndex*/, bool keepWholeName, FTPDirEntry* entry, const char* line, size_t length,
               ListingParseState& state) {
  if (!entry || !line) return false;
  if (firstLine) state.bNotDOS = false;
  // Almost every line of a Unix listing is read in one pass where it lies; that pass sets every
  // field of the record (and writes nothing when it leaves the line to the parsers below).
  if ((serverType == ServerTypeAuto || serverType == ServerTypeTandemOSS || serverType == ServerTypeVShell) &&
      ParsePlainUnixLine(state, entry, line, length)) {
    return true;
  }
  // The parsers below set only the fields their layout carries: the others read as cleared,
  // whatever the record held before.
  ClearEntry(entry);
  char work[kLineBuffer];
  CopyBounded(work, kMaxListingLine + 1, line, length);

  if (serverType == ServerTypeOpenVMS) {
    if (!strchr(work, ';')) return false;
    entry->isLink = false;
    entry->second = 0;
    entry->permissions = 0;
    ParseVMSLine(nameIndex, entry, work);
    return true;
  }
  if (StartsWithNoCase(work, "total")) return false;
  entry->isLink = false;
  entry->second = 0;
  entry->permissions = 0;

  switch (serverType) {
    case ServerTypeHP3000MPE: return ParseHP3000MPELine(hasListFilter, state, entry, work);
    case ServerTypeTandemGuardian: return ParseTDLine(nameIndex, sizeIndex, entry, work);
    case ServerTypeMLSD: return ParseMLSDLine(entry, work);
    case ServerTypeBS2000:
    case ServerTypeFileNameOnly: return ParseBS2000Line(serverType, nameIndex, sizeIndex, entry, work);
    default: break;
  }
  if (serverType == ServerTypeAuto && !state.bNotDOS && work[0] >= '0' && work[0] <= '9') {
    ParseDOSLine(nameIndex, keepWholeName, sizeIndex, entry, work);
    return true;
  }
  switch (serverType) {
    case ServerTypeAuto:
    case ServerTypeTandemOSS:
    case ServerTypeVShell:
      if (ParseAutoLine(state.bNotDOS, state, entry, work)) return true;
      return ParseAltAutoLine(entry, work);
    case ServerTypeAIX: return ParseAIXLine(state, entry, work);
    case ServerTypeAS400: return ParseAS400Line(entry, work);
    case ServerTypeMVS: return ParseMVSLine(entry, work);
    case ServerTypeOS9000: return ParseOS9000Line(entry, work);
    case ServerTypeStratusVOS: return ParseStratusLine(state, firstLine, entry, work);
    default: return ParseGenericLine(state, nameIndex, sizeIndex, entry, work);
  }
}

bool ParseLine(bool hasListFilter, bool firstLine, ServerType serverType, int nameIndex, int sizeIndex,
               int dateIndex, bool keepWholeName, FTPDirEntry* entry, const char* line) {
  ListingParseState state;
  return ParseLine(hasListFilter, firstLine, serverType, nameIndex, sizeIndex, dateIndex, keepWholeName, entry,
                   line, state);
}

}  // namespace kor
