// Character comparers of two changed lines (or byte buffers, or two files): the common ends
// are trimmed, the rest compared position by position, and every run of differing positions
// becomes a difference entry with position numbers where line numbers would stand.
#pragma once
#include <cstdint>
#include <vector>
#include <wx/string.h>

class twCompareSession;
class twxResult;

class CCompareVanticText {
 public:
  explicit CCompareVanticText(twCompareSession* session);
  virtual ~CCompareVanticText();
  CCompareVanticText(const CCompareVanticText&) = delete;

  void SetResultList(twxResult* list) { m_pResult = list; }
  twxResult* GetResultList() const { return m_pResult; }
  // 1 on success, 0 for missing or empty strings or when memory ran out.
  int CompareLinesA(const char* a, int lenA, const char* b, int lenB, int compare);
  int CompareLinesW2(const wchar_t* a, int lenA, const wchar_t* b, int lenB, int compare);
  bool ByteToByteComparisonNew(const wxString& path1, const wxString& path2);
  bool ByteToByteComparison();
  int64_t CompareLinesLCSA(const char* a, int lenA, const char* b, int lenB);
  int64_t GetEqualBytesCount(bool withEnds) const;
  void ResetLinesData();
  static bool IsBreakSymbol(char ch);
  int GetContCoef() const { return m_nContCoef; }
  int64_t GetPrefix() const { return m_nPrefix; }
  int64_t GetSuffix() const { return m_nSuffix; }
  int GetEqualCount() const { return m_nEqual; }

 protected:
  // Puts the shorter string first; true when the two were exchanged.
  void Order(const char*& a, int& lenA, const char*& b, int& lenB);
  // Trims the common start and end; the measured ends go to prefix and suffix.
  void Trim(int64_t& prefix, int64_t& suffix);
  bool Append(char letter, int f0, int l0, int f1, int l1);
  int Finish(bool ok);

  int m_bOwnsResult = 0;
  twCompareSession* m_pSession;
  const char* m_pA = nullptr;  // shorter input
  const char* m_pB = nullptr;
  int m_nLenA = 0;
  int m_nLenB = 0;
  int64_t m_nPairs = 0;
  int m_nEqual = 0;
  int m_bSwapped = 0;
  int m_nContCoef = 0;
  std::vector<char> m_Scratch;
  char* m_pScratch = nullptr;
  twxResult* m_pResult = nullptr;
  int m_bClearFirst = 1;
  int m_bEndMarker = 1;
  int64_t m_nPrefix = 0;
  int64_t m_nSuffix = 0;
};

// The same comparer with a result list of its own, aimed at the byte compare mode.
class CCompareVantic : public CCompareVanticText {
 public:
  explicit CCompareVantic(twCompareSession* session);
  void SetResult(twxResult* list);
  int Compare(const char* a, int lenA, const char* b, int lenB, int compare);
  int64_t GetEqualBytesCount() const;
};
