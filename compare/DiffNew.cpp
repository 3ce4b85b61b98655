// The line diff over entries handed out by the result facade.
#include "DiffNew.h"

#include "MainTextWrapper.h"

CDiffNew::CDiffNew(twCompareSession* session, CMainTextWrapper* facade, uint8_t slotA,
                   uint8_t slotB)
    : CDiff(session, facade), m_pWrapper(facade), m_nSlot{slotA, slotB} {}

int CDiffNew::Run(twxResult* list) {
  if (!m_pWrapper) return twDIFF_NO_MEMORY;
  LineTableItem* a = m_pWrapper->GetLineTableNew(m_nSlot[0], 0);
  LineTableItem* b = m_pWrapper->GetLineTableNew(m_nSlot[1], 0);
  if (!a || !b) return twDIFF_OK;
  SetSides(a->next, m_pWrapper->GetRealCount(m_nSlot[0]), b->next,
           m_pWrapper->GetRealCount(m_nSlot[1]));
  SetResult(list);
  return TestFiles(m_nSlot[0], m_nSlot[1]);
}

void CDiffNew::InitLineTables(uint8_t, uint8_t) {
  for (int s = 0; s < 2; ++s) {
    LineTableItem* head = m_pWrapper ? m_pWrapper->GetLineTableNew(m_nSlot[s], 0) : nullptr;
    m_pWalk[s] = head ? head->next : nullptr;
    m_nWalkLine[s] = 1;
  }
}

LineTableItem* CDiffNew::GetLineTable(int line, bool secondSide, uint8_t, uint8_t) {
  const int s = secondSide ? 1 : 0;
  while (m_pWalk[s] && m_nWalkLine[s] < line) {
    m_pWalk[s] = m_pWalk[s]->next;
    ++m_nWalkLine[s];
  }
  return m_pWalk[s] && m_nWalkLine[s] == line ? m_pWalk[s] : nullptr;
}

LineTableItem* CDiffNew::ReturnToPrevItem(uint8_t row, int col, LineTableItem* item) {
  if (!m_pWrapper) return item;
  LineTableItem* e = m_pWrapper->GetLineDataUsingIndex(col, row);
  if (col == 1 && e && e->type == 2 && item) return item->next;
  return e;
}
