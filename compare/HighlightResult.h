// A read-only cursor over a chain of difference blocks that another list owns.
#pragma once
#include "twxResult.h"

// Borrows a chain of blocks by its two end pointers and frees none of them, so the chain must
// outlive the cursor or be forgotten first. Importing and Reset both start at the first block; a
// search by number leaves the cursor where it is.
class CHighlightResult {
 public:
  CHighlightResult() = default;
  virtual ~CHighlightResult() { ForgetList(); }
  void ImportList(change_info* first, change_info* last) {
    m_pFirst = m_pCurrent = first;
    m_pLast = last;
  }
  void ExportListAndForget(change_info*& first, change_info*& last) {
    first = m_pFirst;
    last = m_pLast;
    ForgetList();
  }
  void ForgetList() { m_pFirst = m_pCurrent = m_pLast = nullptr; }
  bool Reset() {
    m_pCurrent = m_pFirst;
    return m_pFirst != nullptr;
  }
  bool GetCurrentResult(change_info& out);
  bool GetNextResult(change_info& out);
  bool GetPrevResult(change_info& out);
  bool GetResultByNum(change_info& out, int number);

 private:
  change_info* m_pFirst = nullptr;
  change_info* m_pCurrent = nullptr;
  change_info* m_pLast = nullptr;
  int64_t m_nSpare[2] = {0, 0};
};
