// A read-only cursor over a chain of difference blocks that another list owns.
#include "HighlightResult.h"

bool CHighlightResult::GetCurrentResult(change_info& out) {
  return twxCopyAtCursor(m_pCurrent, out, 0);
}
bool CHighlightResult::GetNextResult(change_info& out) {
  return twxCopyAtCursor(m_pCurrent, out, 1);
}
bool CHighlightResult::GetPrevResult(change_info& out) {
  return twxCopyAtCursor(m_pCurrent, out, -1);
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
