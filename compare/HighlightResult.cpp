// A read-only cursor over a chain of difference blocks that another list owns.
#include "HighlightResult.h"

bool CHighlightResult::GetCurrentResult(change_info& out) {
  if (!m_pCurrent) {
    out.ClearFields();
    return false;
  }
  out = *m_pCurrent;
  return true;
}

bool CHighlightResult::GetNextResult(change_info& out) {
  if (!GetCurrentResult(out)) return false;
  m_pCurrent = m_pCurrent->next;
  return true;
}

bool CHighlightResult::GetPrevResult(change_info& out) {
  if (!GetCurrentResult(out)) return false;
  m_pCurrent = m_pCurrent->prev;
  return true;
}

bool CHighlightResult::GetResultByNum(change_info& out, int number) {
  out.ClearFields();
  for (change_info* p = m_pFirst; p; p = p->next)
    if (p->number == number) {
      out = *p;
      return true;
    }
  return false;
}
