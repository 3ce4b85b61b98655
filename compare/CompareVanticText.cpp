// Character comparers of two lines, buffers or files.
#include "CompareVanticText.h"

#include <cstring>

#include "twCompareSession.h"
#include "twxMapFileNew.h"
#include "twxResult.h"

namespace {
const char kBreakSymbols[] = " .,:;!?_-+=*/\\`~@#$%^&*()[]{}\"'<>|";
}

CCompareVanticText::CCompareVanticText(twCompareSession* session)
    : m_pSession(session), m_Scratch(4194304, 0) {
  m_pScratch = new char[1];  // the reserve handed to appends; freed when memory runs out
}

CCompareVanticText::~CCompareVanticText() {
  delete[] m_pScratch;
  if (m_bOwnsResult) delete m_pResult;
}

bool CCompareVanticText::IsBreakSymbol(char ch) {
  // strchr also matches the terminating zero of kBreakSymbols, so without the first test a zero
  // byte would count as a break symbol.
  return ch != 0 && std::strchr(kBreakSymbols, ch) != nullptr;
}

void CCompareVanticText::ResetLinesData() {
  m_nPairs = 0;
  m_bClearFirst = m_bEndMarker = 1;
  m_nContCoef = 0;
}

// Trim and ByteToByteComparison index both texts by the shorter length, so this must run before
// them. The arguments change along with the members, and inputs of equal length keep their order.
// m_bSwapped lets Append undo the exchange.
void CCompareVanticText::Order(const char*& a, int& lenA, const char*& b, int& lenB) {
  m_bSwapped = 0;
  if (lenB < lenA) {
    std::swap(a, b);
    std::swap(lenA, lenB);
    m_bSwapped = 1;
  }
  m_pA = a;
  m_pB = b;
  m_nLenA = lenA;
  m_nLenB = lenB;
}

// "abXcd" and "abYYcd" give prefix 2 and suffix 2 and leave "X" against "YY". Positions reported
// afterwards count from the trimmed start, so the prefix must be added to get a position in the
// full text.
void CCompareVanticText::Trim(int64_t& prefix, int64_t& suffix) {
  const int S = m_nLenA, T = m_nLenB;
  int e = 0;
  while (e < S && m_pA[e] == m_pB[e]) ++e;
  int s = 0;
  while (s < S - e && m_pA[S - 1 - s] == m_pB[T - 1 - s]) ++s;
  int U = S - e - s;
  // When the ends use up the whole shorter text, one character goes back to the middle so that it
  // is not empty: "abc" and "abXc" end with prefix 1, suffix 1 and "b" against "bX".
  if (e > 0 && e + s == S) ++U, --e;
  if (s > 0 && U == 0) U = 1, --s;
  const int V = T - e - s;
  m_pA += e;
  m_pB += e;
  m_nLenA = U;
  m_nLenB = V;
  prefix = e;
  suffix = s;
}

bool CCompareVanticText::Append(char letter, int f0, int l0, int f1, int l1) {
  change_info e;
  e.letter = letter;
  // Entries are reported in the callers' order: the first side is the first argument.
  if (m_bSwapped) {
    std::swap(f0, f1);
    std::swap(l0, l1);
    if (letter == 'a') e.letter = 'd';
    else if (letter == 'd') e.letter = 'a';
  }
  e.first0 = f0;
  e.last0 = l0;
  e.first1 = f1;
  e.last1 = l1;
  return m_pResult->AddNodeToCurrent(&e, &m_pScratch);
}

// Positions count from 1. "abcd" against "axxdef" gives 'c' 2-3 on both sides, then 'a' 0-0
// against 5-6 for the longer text's tail. A run still open at the end takes the tail with it in
// one 'c' entry.
bool CCompareVanticText::ByteToByteComparison() {
  if (!m_pResult) return false;
  if (m_bClearFirst) m_pResult->Clear();
  m_nEqual = 0;
  const int S = m_nLenA, T = m_nLenB;
  int run = 0;
  for (int i = 1; i <= S; ++i) {
    if (m_pA[i - 1] == m_pB[i - 1]) {
      ++m_nEqual;
      if (run && !Append('c', run, i - 1, run, i - 1)) return false;
      run = 0;
    } else if (!run) {
      run = i;
    }
  }
  if (S == T) {
    if (run && !Append('c', run, S, run, S)) return false;
  } else if (!run) {
    if (!Append('a', 0, 0, S + 1, T)) return false;
  } else if (!Append('c', run, S, run, T)) {
    return false;
  }
  // A default change_info closes the list, so equal inputs yield that entry alone.
  if (m_bEndMarker) {
    change_info zero;
    if (!m_pResult->AddNodeToCurrent(&zero, &m_pScratch)) return false;
  }
  return true;
}

// On failure the reserve is freed and the list emptied, so a return of 0 from here leaves no
// partial entries.
int CCompareVanticText::Finish(bool ok) {
  if (ok) return 1;
  delete[] m_pScratch;
  m_pScratch = nullptr;
  if (m_pResult) m_pResult->Clear();
  return 0;
}

int CCompareVanticText::CompareLinesA(const char* a, int lenA, const char* b, int lenB,
                                      int compare) {
  if (!a || !b || lenA <= 0 || lenB <= 0 || !m_pResult) return 0;
  Order(a, lenA, b, lenB);
  // With compare 0 nothing is scanned. The members are only set up, in mode 3 trimmed as well, for
  // a later ByteToByteComparison, and the caller's buffers must last until then.
  if (!compare && m_pSession && m_pSession->GetCompareMode() == 3) {
    Trim(m_pResult->m_nOffset, m_pResult->m_nSuffix);
    return 1;
  }
  if (!compare) return 1;
  return Finish(ByteToByteComparison());
}

int CCompareVanticText::CompareLinesW2(const wchar_t* a, int lenA, const wchar_t* b, int lenB,
                                       int compare) {
  if (!a || !b || lenA < 4 || lenB < 4) return 0;
  // Lengths count bytes at four per character, so 12 means 3 characters. Each character is cut to
  // its low byte.
  std::vector<char> firstA(lenA / 4), firstB(lenB / 4);
  for (size_t i = 0; i < firstA.size(); ++i) firstA[i] = static_cast<char>(a[i] & 0xFF);
  for (size_t i = 0; i < firstB.size(); ++i) firstB[i] = static_cast<char>(b[i] & 0xFF);
  return CompareLinesA(firstA.data(), static_cast<int>(firstA.size()), firstB.data(),
                       static_cast<int>(firstB.size()), compare);
}

int64_t CCompareVanticText::CompareLinesLCSA(const char* a, int lenA, const char* b, int lenB) {
  if (!a || !b) return 0;
  Order(a, lenA, b, lenB);
  // Cleared first, so that modes other than 3 do not count ends measured by an earlier call.
  m_nPrefix = m_nSuffix = 0;
  if (m_pSession && m_pSession->GetCompareMode() == 3) Trim(m_nPrefix, m_nSuffix);
  return GetEqualBytesCount(true);
}

int64_t CCompareVanticText::GetEqualBytesCount(bool withEnds) const {
  if (!m_pSession || m_pSession->GetCompareMode() < 0) return 0;
  // Without ends, mode 3 takes the trimmed lengths from the result list, where CompareLinesA
  // stores them; m_nPrefix and m_nSuffix are filled by CompareLinesLCSA.
  if (m_pSession->GetCompareMode() == 3 && !withEnds)
    return m_pResult ? m_pResult->m_nOffset + m_nEqual + m_pResult->m_nSuffix : 0;
  return m_nEqual + (withEnds ? m_nPrefix + m_nSuffix : 0);
}

bool CCompareVanticText::ByteToByteComparisonNew(const wxString& path1, const wxString& path2) {
  if (!m_pResult) return false;
  twxMapFileNew f1, f2;
  if (!f1.Init(path1, 0) || !f2.Init(path2, 0)) return false;
  std::vector<char> a(static_cast<size_t>(f1.SizeAsInt())), b(static_cast<size_t>(f2.SizeAsInt()));
  bool ok = (a.empty() || f1.ReadBlock(reinterpret_cast<unsigned char*>(a.data()), 0, a.size())) &&
            (b.empty() || f2.ReadBlock(reinterpret_cast<unsigned char*>(b.data()), 0, b.size()));
  if (ok) {
    const char* pa = a.data();
    const char* pb = b.data();
    int la = static_cast<int>(a.size()), lb = static_cast<int>(b.size());
    Order(pa, la, pb, lb);
    ok = ByteToByteComparison();
  }
  f1.Close();
  f2.Close();
  return ok;
}

CCompareVantic::CCompareVantic(twCompareSession* session) : CCompareVanticText(session) {
  m_pResult = new twxResult(session);
  m_bOwnsResult = 1;
}

// The caller keeps ownership of the new list; the list made in the constructor is deleted here.
void CCompareVantic::SetResult(twxResult* list) {
  if (m_bOwnsResult) delete m_pResult;
  m_bOwnsResult = 0;
  m_pResult = list;
}

int CCompareVantic::Compare(const char* a, int lenA, const char* b, int lenB, int compare) {
  if (!a || !b || lenA <= 0 || lenB <= 0 || !m_pResult) return 0;
  Order(a, lenA, b, lenB);
  // Mode 6 trims whether or not compare is set, while CompareLinesA trims only in mode 3 with
  // compare 0.
  if (m_pSession && m_pSession->GetCompareMode() == 6)
    Trim(m_pResult->m_nOffset, m_pResult->m_nSuffix);
  if (!compare) return 1;
  return Finish(ByteToByteComparison());
}

int64_t CCompareVantic::GetEqualBytesCount() const {
  if (m_pSession && m_pSession->GetCompareMode() == 6 && m_pResult)
    return m_pResult->m_nOffset + m_nEqual + m_pResult->m_nSuffix;
  return m_nEqual;
}
