// Cache of on-screen character widths by code point.
#include "CharsWidths.h"

// One slot for each code point up to 0x10FFFE; a slot reads 0 until a width is set.
CCharsWidths::CCharsWidths() : m_Widths(kEntries, 0.0), m_pLock(new std::recursive_mutex) {}

CCharsWidths::~CCharsWidths() {
  if (!m_pLock) return;
  // The guard unlocks at the end of the body, before the mutex itself is destroyed.
  std::lock_guard<std::recursive_mutex> g(*m_pLock);
  std::fill(m_Widths.begin(), m_Widths.end(), 0.0);
}

void CCharsWidths::NormalizeUnicode(uint32_t& c) {
  if (c > 0x10FFFE) c = 0x10FFFE;
}

// The leading one bits give the length: E2 82 AC has three, so two further bytes are read and the
// result is 0x20AC. The count and the array size limit the bytes read, and the final clamp keeps
// the result a valid index, which GetCharWidth relies on.
uint32_t CCharsWidths::utf8_to_unicode(const utf8char& ch) {
  if (ch.count == 0) return 0;
  const unsigned char lead = ch.bytes[0];
  if (lead < 0x80) return lead;
  if (lead < 0xC0) return lead & 0x3F;
  int ones = 0;
  for (unsigned char b = lead; b & 0x80; b = static_cast<unsigned char>(b << 1)) ++ones;
  int further = ones - 1;
  uint64_t avail = ch.count > 8 ? 7 : ch.count - 1;
  if (static_cast<uint64_t>(further) > avail) further = static_cast<int>(avail);
  uint32_t c = ones >= 8 ? 0 : lead & (0x7F >> ones);
  for (int i = 1; i <= further; ++i) c = (c << 6) | (ch.bytes[i] & 0x3F);
  if (c >= 0x10FFFF) c = 0x10FFFE;
  return c;
}

void CCharsWidths::GetCharWidth(const utf8char& character, double& width, uint32_t& codePoint) {
  width = 0;
  if (!m_pLock) return;
  std::lock_guard<std::recursive_mutex> g(*m_pLock);
  codePoint = utf8_to_unicode(character);
  width = m_Widths[codePoint];
}

void CCharsWidths::SetCharWidth(double width, uint32_t& codePoint) {
  if (!m_pLock) return;
  std::lock_guard<std::recursive_mutex> g(*m_pLock);
  NormalizeUnicode(codePoint);
  m_Widths[codePoint] = width;
}

void CCharsWidths::ClearData() {
  if (!m_pLock) return;
  std::lock_guard<std::recursive_mutex> g(*m_pLock);
  std::fill(m_Widths.begin(), m_Widths.end(), 0.0);
}
