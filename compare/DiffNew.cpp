// The line diff over the tables handed out by the result facade.
#include "DiffNew.h"

#include "MainTextWrapper.h"

CDiffNew::CDiffNew(twCompareSession* session, CMainTextWrapper* facade, uint8_t slotA,
                   uint8_t slotB)
    : CDiff(session, facade), m_pWrapper(facade), m_nSlot{slotA, slotB} {}

int CDiffNew::Run(twxResult* list) {
  if (!m_pWrapper) return twDIFF_NO_MEMORY;
  const twLineTable* a = m_pWrapper->GetLineTableNew(m_nSlot[0], 0);
  const twLineTable* b = m_pWrapper->GetLineTableNew(m_nSlot[1], 0);
  if (!a || !b || a->Empty() || b->Empty()) return twDIFF_OK;
  SetSides(a, m_pWrapper->GetRealCount(m_nSlot[0]), b, m_pWrapper->GetRealCount(m_nSlot[1]));
  SetResult(list);
  return TestFiles(m_nSlot[0], m_nSlot[1]);
}
