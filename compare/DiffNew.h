// The line diff reading each side's line entries through the result facade, which may hand a
// table out in pieces. Search, boundary shifting and block building are those of CDiff.
#pragma once
#include "Diff.h"

class CDiffNew : public CDiff {
 public:
  CDiffNew(twCompareSession* session, CMainTextWrapper* facade, uint8_t slotA, uint8_t slotB);
  void InitLineTables(uint8_t side0, uint8_t side1) override;
  LineTableItem* GetLineTable(int line, bool secondSide, uint8_t, uint8_t) override;
  LineTableItem* ReturnToPrevItem(uint8_t row, int col, LineTableItem* item) override;
  // Runs the compare of the two slots with the entries the facade hands out.
  int Run(twxResult* list);

 private:
  CMainTextWrapper* m_pWrapper;
  uint8_t m_nSlot[2];
  LineTableItem* m_pWalk[2] = {nullptr, nullptr};
  int32_t m_nWalkLine[2] = {0, 0};
};
