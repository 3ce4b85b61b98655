// The line diff reading each side's line table through the result facade. Search, boundary
// shifting and block building are those of CDiff.
#pragma once
#include "Diff.h"

class CDiffNew : public CDiff {
 public:
  CDiffNew(twCompareSession* session, CMainTextWrapper* facade, uint8_t slotA, uint8_t slotB);
  // Runs the compare of the two slots with the tables the facade hands out.
  int Run(twxResult* list);

 private:
  CMainTextWrapper* m_pWrapper;
  uint8_t m_nSlot[2];
};
