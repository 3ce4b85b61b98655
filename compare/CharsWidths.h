// Cache of on-screen character widths by code point, shared by every compare window.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

struct utf8char {
  unsigned char bytes[8];
  uint64_t count;
};

class CCharsWidths {
 public:
  static constexpr uint32_t kEntries = 1114111;  // code points 0 to 0x10FFFE
  CCharsWidths();
  virtual ~CCharsWidths();
  void GetCharWidth(const utf8char& character, double& width, uint32_t& codePoint);
  void SetCharWidth(double width, uint32_t& codePoint);
  void ClearData();
  static void NormalizeUnicode(uint32_t& codePoint);
  static uint32_t utf8_to_unicode(const utf8char& character);

 private:
  std::vector<double> m_Widths;
  std::unique_ptr<std::recursive_mutex> m_pLock;
};
