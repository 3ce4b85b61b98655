// A growable, zero-terminated byte string.
#include "twxZeroLine.h"

#include <cstring>

// Keeps bytes in a zeroed heap array, with the length counted apart from the capacity. Copying and
// appending both end in Write; copying into an existing buffer refuses what does not fit, while
// appending moves to a larger array. Delete and Mid also build a new array and free the old one,
// so a pointer taken earlier from GetBuffer is dead after them. The wxString forms convert the
// text to bytes first and then use the byte forms.
twxZeroLine::twxZeroLine(int size) { InitZeroLine(size); }

twxZeroLine::~twxZeroLine() { ClearZeroLine(); }

void twxZeroLine::InitZeroLine(int size) {
  ClearZeroLine();
  if (size > 0) {
    // Two bytes more than asked for, all zero, so text that fills the size still ends in a zero:
    // size 3 gives 5 bytes and a capacity of 4.
    m_pStart = new char[size + 2]();
    m_nCapacity = size + 1;
  }
  m_nLength = 0;
  m_pPos = m_pStart;
}

void twxZeroLine::ClearZeroLine() {
  delete[] m_pStart;
  ReleaseBuffer();
}

void twxZeroLine::ReleaseBuffer() {
  // Forgets the array without freeing it; ClearZeroLine has deleted it by now, or GetBuffer has
  // handed it to the caller, who must then delete[] it.
  m_pStart = m_pPos = nullptr;
  m_nCapacity = 0;
  m_nLength = 0;
}

char* twxZeroLine::GetBuffer(bool detach) {
  char* p = m_pStart;
  if (detach) ReleaseBuffer();
  return p;
}

bool twxZeroLine::Compare(const char* bytes, int count) const {
  // The capacity stands in for the length here: "abc" matches only in a buffer of capacity 4, not
  // in a roomier one.
  return count > 0 && m_pStart && bytes && m_nCapacity == count + 1 &&
         std::memcmp(m_pStart, bytes, count) == 0;
}

// Writes count bytes from position `from`. Once a CR or LF has been seen at a position passed
// over, a zero byte in the source ends the copy.
int twxZeroLine::Write(int from, const char* bytes, int count, bool scanExisting) {
  bool eol = false;
  if (scanExisting)
    for (int i = 0; i < from; ++i)
      if (m_pStart[i] == '\r' || m_pStart[i] == '\n') eol = true;
  m_pPos = m_pStart + from;
  for (int i = 0; i < count; ++i, ++m_pPos) {
    // Looks at the old byte before it is overwritten. Appending the bytes "b", 0, "c" to "a\r\n"
    // therefore stops at the zero and gives length 4; after plain "a" all three are taken, giving
    // length 4 as well.
    if (*m_pPos == '\r' || *m_pPos == '\n') eol = true;
    if (eol && bytes[i] == 0) break;
    *m_pPos = bytes[i];
    ++m_nLength;
  }
  m_pPos = m_pStart;
  return 0;
}

int twxZeroLine::TW_strncpy_s(const char* bytes, int count) {
  if (!bytes || count <= 0) return -1;
  if (!m_pStart) InitZeroLine(count);
  if (count >= m_nCapacity) return -1;
  m_nLength = 0;
  return Write(0, bytes, count, false);
}

int twxZeroLine::TW_strncat_s(const char* bytes, int count) {
  if (!bytes || count <= 0) return -1;
  if (!m_pStart) return TW_strncpy_s(bytes, count);
  // Grows to the exact need: "ab" with capacity 3 plus three bytes gives size 5 and capacity 6.
  if (m_nLength + count >= m_nCapacity) {
    const int size = m_nLength + count;
    char* grown = new char[size + 2]();
    std::memcpy(grown, m_pStart, m_nLength);
    delete[] m_pStart;
    m_pStart = m_pPos = grown;
    m_nCapacity = size + 1;
  }
  return Write(m_nLength, bytes, count, true);
}

namespace {
std::string Multibyte(const wxString& text, int count) {
  std::string s(text.mb_str(*wxConvCurrent));
  if (count >= 0 && static_cast<size_t>(count) < s.size()) s.resize(count);
  return s;
}
}  // namespace

int twxZeroLine::TW_strncpy_s(wxString& text, int count) {
  std::string s = Multibyte(text, count);
  // The caller's text is emptied even when the copy is then refused; count limits the converted
  // bytes, not the characters, and a negative count takes them all.
  text.clear();
  return TW_strncpy_s(s.data(), static_cast<int>(s.size()));
}

int twxZeroLine::TW_strncat_s(wxString& text, int count) {
  std::string s = Multibyte(text, count);
  text.clear();
  return TW_strncat_s(s.data(), static_cast<int>(s.size()));
}

int twxZeroLine::operator=(const twxZeroLine& other) {
  if (&other == this) return 0;
  ClearZeroLine();
  // An empty source leaves this string empty too, and the result is -1.
  if (other.m_nLength <= 0 || !other.m_pStart) return -1;
  InitZeroLine(other.m_nLength);
  std::memcpy(m_pStart, other.m_pStart, other.m_nLength);
  m_nLength = other.m_nLength;
  return 0;
}

int twxZeroLine::operator+=(const twxZeroLine& other) {
  if (other.m_nLength <= 0 || !other.m_pStart) return -1;
  std::string copy(other.m_pStart, other.m_nLength);  // other may be this
  return TW_strncat_s(copy.data(), static_cast<int>(copy.size()));
}

int twxZeroLine::Delete(int position, int count) {
  if (count <= 0 || position < 0 || position + count >= m_nCapacity || !m_pStart) return 0;
  const int size = m_nCapacity - count;
  char* shrunk = new char[size + 2]();
  std::memcpy(shrunk, m_pStart, position);
  // Moves bytes up to the capacity, so the closing zero comes along: "abcde" (capacity 6) with
  // Delete(1, 2) keeps "a", then takes 6 - 1 - 2 = 3 bytes, "de" and its zero.
  std::memcpy(shrunk + position, m_pStart + position + count, m_nCapacity - position - count);
  delete[] m_pStart;
  m_pStart = m_pPos = shrunk;
  m_nCapacity = size + 1;
  m_nLength = m_nLength > count ? m_nLength - count : 0;
  return count;
}

int twxZeroLine::Mid(int position, int count) {
  if (count <= 0 || position < 0 || position + count >= m_nCapacity || !m_pStart) return -1;
  char* part = new char[count + 2]();
  std::memcpy(part, m_pStart + position, count);
  delete[] m_pStart;
  m_pStart = m_pPos = part;
  m_nCapacity = count + 1;
  m_nLength = count;
  return 0;
}
