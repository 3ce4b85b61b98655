// The result model of a text compare: line tables, the aligned display and its index maps.
#include "Text3ModeResultWrapper.h"
#include "twLineStore.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <thread>

#include "Convertor95.h"
#include "TextFile.h"
#include "twAppHelpers.h"
#include "twCompareSession.h"
#include "twxResult.h"

// Turns loaded line tables and the diff's block lists into rows shown side by side. Slot 0 is side
// 1, slots 1 and 2 are two views of side 2, slot 3 is side 3; list12 pairs slots 0 and 1, list23
// slots 2 and 3. Init measures the lines and runs FillLineTableNew, which moves a cursor through
// each slot, lets GetVirtualLineType choose the row kinds and ends with CreateMaps. Queries read
// those rows and maps. Edits change the tables and keep slots 1 and 2 in step but do not lay rows
// anew, so Init has to follow.
std::atomic<int> g_iCleanTreadsCounter{0};

const char* GetERLineFromItem(const LineTableItem* item, bool fileText, int64_t* length,
                              int* edited, bool copy) {
  if (edited) *edited = 0;
  if (!item) {
    if (length) *length = 0;
    return nullptr;
  }
  const char* text = nullptr;
  uint64_t len = 0;
  if (twLineTextOf(*item, fileText, text, len) && edited) *edited = 1;
  // The length is set before a copy is tried, so null can come back with a length above 0 when
  // memory is short: test the pointer, not the length.
  if (length) *length = static_cast<int64_t>(len);
  if (!copy || !text) return text;
  char* c = new (std::nothrow) char[len + 2];
  if (!c) return nullptr;
  std::memcpy(c, text, len);
  c[len] = c[len + 1] = 0;
  return c;
}

EditedData* CopyEditedData(const EditedData* record) {
  if (!record) return nullptr;
  EditedData* e = new EditedData;
  // A record of length 0 still gives a record, with a null text, so a line edited down to nothing
  // stays different from a line never edited.
  if (record->text && record->length) {
    e->text = new char[record->length + 1];
    std::memcpy(e->text, record->text, record->length);
    e->text[record->length] = 0;
    e->length = record->length;
  }
  return e;
}

// Takes the pointer by reference and nulls it, so a second call on the same variable does nothing.
void ClearEditedData(EditedData*& record) {
  if (!record) return;
  delete[] record->text;
  delete record;
  record = nullptr;
}

// With freeText false the entry just lets go of the text, which is what slot 2 needs because slot
// 1 owns it. Length and flags keep their old values in both cases.
void FreeLineTableItem(LineTableItem* item, bool freeText) {
  if (!item) return;
  if (freeText) twFreeLineText(item->Text());  // and with it its edited record
  item->SetText(nullptr);
}

CText3ModeResultWrapper::CText3ModeResultWrapper(twCompareSession* session, int threeWay)
    : m_pSession(session), m_b3Way(threeWay ? 1 : 0) {}

CText3ModeResultWrapper::~CText3ModeResultWrapper() {
  // Slot 2 first: it shares slot 1's texts.
  for (int slot : {2, 0, 1, 3}) DeleteLineTable(slot, 1, nullptr);
}

void CText3ModeResultWrapper::SetFST(int first, int second, int third) {
  m_bSide[0] = first;
  m_bSide[1] = second;
  m_bSide[2] = third;
}

bool CText3ModeResultWrapper::SessionReady() const {
  return m_pSession && m_pSession->GetIgnoreOptions() != nullptr;
}

void CText3ModeResultWrapper::ResetMaps(int slot, int) {
  Slot& s = m_Slot[slot];
  // Swapping with a fresh vector gives the memory back, which clear() need not do. The row counts
  // are not touched here; FillLineTableNew and CloseFileData zero them in the same go.
  std::vector<twVirtualRow>().swap(s.vtr);
  s.placeBlocks.Clear();
  s.placeRows.Clear();
  s.diffMap.Clear();
  s.matchMap.Clear();
}

void CText3ModeResultWrapper::ResetVirtualCounters(int slot) {
  for (int i = 0; i < 4; ++i)
    if (slot == -1 || slot == i) {
      m_Slot[i].virtualCount = 0;
      std::fill(std::begin(m_Slot[i].counters), std::end(m_Slot[i].counters), 0);
    }
}

// Sorts rows into matching lines (0), fillers beside ignored lines (1), the side's own difference
// lines (2) and fillers beside differences (3). Counters 2 and 3 together size the difference map
// and 0 and 1 the match map, so a type moved to another counter must move in CreateMaps too.
void CText3ModeResultWrapper::SetCounters(int slot, uint8_t type) {
  int32_t* c = m_Slot[slot].counters;
  if (type == 0) ++c[0];
  else if (type == 1) ++c[2];
  else if (type <= 4) ++c[3];
  else ++c[1];
}

// Types 0 and 1 show a real line: its entry takes the type and letter and its block is noted under
// the line number. Any other type, or a cursor past the last line, makes a row without a line.
// Once capacity rows exist further ones are dropped.
void CText3ModeResultWrapper::AddLineToVirtualTable(int slot, uint8_t type, char letter,
                                                    LineTableItem* item, int32_t realLine,
                                                    uint64_t block, int64_t capacity) {
  Slot& s = m_Slot[slot];
  if (s.virtualCount >= capacity) return;
  twVirtualRow row;
  row.type = type;
  if ((type == 0 || type == 1) && item && realLine >= 1 && realLine <= s.realCount) {
    item->type = type;
    item->letter = letter;
    item->flags &= static_cast<uint8_t>(~twLINE_PLACED);
    s.placeBlocks.Set(static_cast<size_t>(realLine), static_cast<uint32_t>(block));
    row.realLine = realLine;
  }
  ++s.virtualCount;
  // Rows are appended to room reserved for all: the room of rows never made stays untouched.
  const size_t at = static_cast<size_t>(s.virtualCount);
  if (at < s.vtr.size()) {
    s.vtr[at] = row;
  } else {
    // Rows count from 1 and entry 0 is a dummy. For the first row virtualCount has just become 1
    // and the vector holds that dummy, so the resize changes nothing and the row lands at index 1.
    s.vtr.resize(at);
    s.vtr.push_back(row);
  }
  SetCounters(slot, type);
}

void CText3ModeResultWrapper::AddMatchingLines(int slot, int64_t first, int64_t count, uint64_t block) {
  // As AddLineToVirtualTable adds a row of type 0 for each line, with room for all of them.
  Slot& s = m_Slot[slot];
  // The extra one is the dummy row 0: with 10 rows present and 5 to add, rows 11 to 15 are written
  // and the vector needs 16 entries. Capacity is not tested here; the caller has cut count to what
  // fits.
  const size_t end = static_cast<size_t>(s.virtualCount + count) + 1;
  if (s.vtr.size() < end) s.vtr.resize(end);
  twVirtualRow* rows = s.vtr.data() + s.virtualCount + 1;
  for (int64_t k = 0; k < count; ++k) {
    const int64_t line = first + k;
    twVirtualRow row;
    if (LineTableItem* item = line >= 1 ? LineOf(s, line) : nullptr) {
      item->type = 0;
      item->letter = 0;
      item->flags &= static_cast<uint8_t>(~twLINE_PLACED);
      s.placeBlocks.Set(static_cast<size_t>(line), static_cast<uint32_t>(block));
      row.realLine = static_cast<int32_t>(line);
    }
    rows[k] = row;
  }
  s.virtualCount += static_cast<int32_t>(count);
  s.counters[0] += static_cast<int32_t>(count);
}

// Changes this one row alone. Counters, line places and both maps keep what the last fill gave
// them.
void CText3ModeResultWrapper::SetVTRArrayItem(int slot, int64_t row, int32_t realLine,
                                              uint8_t type) {
  if (!Valid(slot)) return;
  Slot& s = m_Slot[slot];
  if (row < 1 || row >= static_cast<int64_t>(s.vtr.size())) return;
  s.vtr[row].realLine = realLine;
  s.vtr[row].type = type;
}

void CText3ModeResultWrapper::GetVirtualLineType(const change_info* blk, int64_t a, int64_t b,
                                                 uint8_t& tA, char& lA, uint8_t& tB, char& lB) {
  tA = tB = 0;
  lA = lB = 0;
  if (!blk || !blk->letter) return;
  const int64_t a1 = blk->first0, a2 = blk->last0, b1 = blk->first1, b2 = blk->last1;
  auto inList = [](const int32_t* l, int32_t n, int64_t v) {
    for (int32_t i = 0; i < n; ++i)
      if (l[i] == v) return true;
    return false;
  };
  switch (blk->letter) {
    case 'a':
      if (a >= a1) {
        tA = a > a2 ? 2 : 0;
        lA = 'b';
      }
      if (b >= b1 && b <= b2) {
        tB = 1;
        lB = 'a';
      }
      break;
    case 'c': {
      const bool inA = inList(blk->Lines(0), blk->Count(0), a);
      // The first side's list wins when both lines are listed. Otherwise both sides would get a
      // filler in the same round, neither cursor would move and the block would not end.
      const bool inB = inList(blk->Lines(1), blk->Count(1), b) && !inA;
      if (a < a1) {
        if (inB) tA = 2, lA = 'c';
      } else if (a <= a2) {
        tA = inB ? 2 : 1;
        lA = 'c';
      } else {
        tA = 2;
        lA = 'c';
      }
      if (b < b1) {
        if (inA) tB = 3, lB = 'c';
      } else if (b <= b2) {
        tB = inA ? 3 : 1;
        lB = 'c';
      } else {
        tB = 3;
        lB = 'c';
      }
      break;
    }
    case 'd':
      if (a >= a1 && a <= a2) {
        tA = 1;
        lA = 'd';
      }
      if (b >= b1) {
        tB = b > b2 ? 3 : 0;
        lB = 'e';
      }
      break;
    case 'f':
      // The ignored lines themselves keep type 0 and letter 0 and so count as matching; just the
      // side that has nothing to show gets a filler.
      if (b > b2 && b >= b1) {
        tB = 6;
        lB = 'g';
      }
      break;
    case 'g':
      if (a >= a1 && a > a2) {
        tA = 5;
        lA = 'f';
      }
      break;
    default:
      break;
  }
}

// A block is done when both cursors have passed it. For 'g' the first side is not asked and for
// 'f' the second, since those blocks hold lines on one side. A block with letter 0 is no block and
// is not moved on from.
bool CText3ModeResultWrapper::MoveResultToNext(const change_info* blk, int64_t a, int64_t b) {
  if (!blk || !blk->letter) return false;
  const bool first = blk->letter == 'g' || a > blk->last0;
  const bool second = blk->letter == 'f' || b > blk->last1;
  return first && second;
}

int CText3ModeResultWrapper::FillLineTableNew(twxResult* list12, twxResult* list23,
                                              int* identical) {
  if (!SessionReady()) return -100;
  const bool side1 = m_pSession->GetSidePresent(1) != 0;
  const bool side2 = m_pSession->GetSidePresent(2) != 0;
  const bool side3 = m_pSession->GetSidePresent(3) != 0;
  // The second view of side 2 is needed in a three-way compare when side 3 is there, or when side
  // 2 has no side 1 beside it. With sides 1 and 2 alone, slots 0 and 1 are enough.
  bool active[4] = {side1, side2, m_b3Way && side2 && (!side1 || side3), side3};
  const bool use12 = list12 && (side1 || side2);
  const bool use23 = list23 && m_b3Way && (side2 || side3) && (side3 || active[2]);

  change_info blk12, blk23;
  if (use12 && list12->Reset()) list12->GetNextResult(blk12);
  if (use23 && list23->Reset()) list23->GetNextResult(blk23);

  for (int i = 0; i < 4; ++i) ResetMaps(i, 0);
  ResetVirtualCounters(-1);
  // A side longer than a row can number is not shown (the compare program refuses such sides
  // long before).
  for (int i = 0; i < 4; ++i)
    if (active[i] && m_Slot[i].realCount > twVirtualRow::kMaxLine) return -100;
  // In a two-way compare this is the most rows there can be: 100 and 120 lines without a single
  // counterpart fill 220 rows. Side 2 is counted once, by the longer of its two views.
  const int64_t capacity = (side1 ? m_Slot[0].realCount : 0) +
                           (side2 ? std::max(m_Slot[1].realCount, m_Slot[2].realCount) : 0);
  // A slot's tables take about a run a block each.
  const int64_t blocks = (use12 ? list12->GetCounter() : 0) + (use23 ? list23->GetCounter() : 0);
  // Used for room ahead, not as a limit, and kept in a member because CreateMaps reserves its maps
  // by the same number. Ten blocks and a capacity of 220 give 24 runs.
  m_nRunsAhead = static_cast<size_t>(std::min<int64_t>(2 * blocks + 4, capacity + 4));
  for (int i = 0; i < 4; ++i)
    if (active[i]) {
      std::vector<twVirtualRow>& vtr = m_Slot[i].vtr;
      vtr.reserve(static_cast<size_t>(capacity) + 3);
      // Row 0 is a dummy, so rows are numbered from 1 like the lines.
      vtr.assign(1, twVirtualRow());
      m_Slot[i].placeBlocks.Assign(static_cast<size_t>(m_Slot[i].realCount) + 1);
      m_Slot[i].placeRows.Assign(static_cast<size_t>(m_Slot[i].realCount) + 1);
      m_Slot[i].placeBlocks.Reserve(m_nRunsAhead);
      m_Slot[i].placeRows.Reserve(m_nRunsAhead);
    }

  bool anyLines = false;
  for (const Slot& s : m_Slot) anyLines = anyLines || s.realCount > 0;
  // Ignored blocks hold lines that count as matching: they leave the texts identical.
  auto differs = [](bool used, const twxResult* l) { return used && l->GetList(1) != nullptr; };
  // This can clear *identical but does not set it, so the caller must start it at 1.
  if (identical && anyLines && (differs(use12, list12) || differs(use23, list23))) *identical = 0;

  // The next line each slot has to lay down, counted from 1. A slot is finished when its cursor
  // passes realCount.
  int64_t cur[4] = {1, 1, 1, 1};
  auto pending = [&]() {
    for (int i = 0; i < 4; ++i)
      if (active[i] && cur[i] <= m_Slot[i].realCount) return true;
    return false;
  };
  // In a two-way result, the lines of both sides before the next block (all lines after the
  // last) are matching lines, each on the row of its counterpart: a stretch of them is laid
  // down in one go, the rows as a round each would make them, without the block tests.
  const bool twoWay = !m_b3Way && use12 && !use23 && side1 && side2 && active[0] && active[1] &&
                      !active[2] && !active[3];
  auto stretch = [&](int64_t round) -> int64_t {
    // The line under the cursor counts too, hence the one: with both cursors at 4 and 10 lines on
    // each side, 7 matching lines are left.
    int64_t n = std::min<int64_t>(m_Slot[0].realCount - cur[0], m_Slot[1].realCount - cur[1]) + 1;
    if (blk12.letter) {
      // Up to the block's first lines; a block whose sides end before they start, or whose
      // lines are taken one by one, is left to the rounds.
      if (blk12.last0 < blk12.first0 - 1 || blk12.last1 < blk12.first1 - 1 || blk12.lines) return 0;
      // Stops right before the block: cursors at 4 and a block starting at 10 on both sides give 6
      // lines, 4 to 9. With a cursor at the block's first line the result is 0 and the round goes
      // line by line.
      n = std::min<int64_t>(n, std::min<int64_t>(blk12.first0 - cur[0], blk12.first1 - cur[1]));
    }
    // AddMatchingLines has no capacity test, so the stretch must already fit both the rounds left
    // and the rows left in each slot.
    n = std::min<int64_t>(n, capacity - round + 1);
    for (int i = 0; i < 2; ++i) n = std::min<int64_t>(n, capacity - m_Slot[i].virtualCount);
    return n;
  };
  for (int64_t round = 0; round <= capacity && pending(); ++round) {
    if (twoWay) {
      const int64_t n = stretch(round);
      if (n > 0) {
        for (int i = 0; i < 2; ++i) {
          // Matching lines carry the number of the block that comes after them, just as the
          // line-by-line rounds store it.
          AddMatchingLines(i, cur[i], n, static_cast<uint64_t>(blk12.number));
          cur[i] += n;
        }
        // The loop itself adds one, so a stretch of n lines uses up n rounds, the same as n single
        // ones.
        round += n - 1;
        if (MoveResultToNext(&blk12, cur[0], cur[1])) list12->GetNextResult(blk12);
        continue;
      }
    }
    uint8_t type[4] = {0, 0, 0, 0};
    char letter[4] = {0, 0, 0, 0};
    if (use12 && side1 && side2)
      GetVirtualLineType(&blk12, cur[0], cur[1], type[0], letter[0], type[1], letter[1]);
    if (use23 && side2 && side3)
      GetVirtualLineType(&blk23, cur[2], cur[3], type[2], letter[2], type[3], letter[3]);
    if (m_b3Way && use12 && use23 && side1 && side2 && side3) {
      // Slots 1 and 2 show the same file and must stay on the same rows, so a filler in one pair
      // is passed on to the other pair. If side 1 has an extra line, slot 1 gets filler 3 with
      // 'e'; slots 2 and 3 then get fillers as well and their cursors wait. The exception is a row
      // where side 3 also has an extra line: both outer lines then share the row.
      if (type[1] >= 2) {
        if (type[1] > 4) {
          type[2] = 5, letter[2] = 'f';
          type[3] = 6, letter[3] = 'g';
        } else if ((letter[1] == 'e' || letter[1] == 'c') && !(type[2] == 2 && type[0] != 2)) {
          type[2] = 2, letter[2] = 'c';
          type[3] = 3, letter[3] = 'c';
        }
      } else if (type[2] >= 2) {
        if (type[2] > 4) {
          type[0] = 5, letter[0] = 'f';
          type[1] = 6, letter[1] = 'g';
        } else if (letter[2] == 'b' || letter[2] == 'c') {
          type[0] = 2, letter[0] = 'c';
          type[1] = 3, letter[1] = 'c';
        }
      }
    }
    for (int i = 0; i < 4; ++i) {
      if (!active[i]) continue;
      const change_info& b = i < 2 ? blk12 : blk23;
      AddLineToVirtualTable(i, type[i], letter[i], LineOf(m_Slot[i], cur[i]),
                            static_cast<int32_t>(cur[i]), static_cast<uint64_t>(b.number),
                            capacity);
      const bool firstSide = i == 0 || i == 2;
      const char l = letter[i];
      const uint8_t t = type[i];
      // A cursor moves on when the row has shown its line; after a filler the same line comes up
      // again next round. The letter and type pairs tested here are those GetVirtualLineType gives
      // to shown lines, so a new pair there needs its place here.
      bool advance = l == 0 || (l == 'c' && t == 1);
      if (firstSide) advance = advance || (l == 'b' && t == 0) || (l == 'd' && t == 1);
      else advance = advance || (l == 'e' && t == 0) || (l == 'a' && t == 1);
      if (advance) ++cur[i];
    }
    if (use12 && MoveResultToNext(&blk12, cur[0], cur[1])) list12->GetNextResult(blk12);
    if (use23 && MoveResultToNext(&blk23, cur[2], cur[3])) list23->GetNextResult(blk23);
  }
  for (int i = 0; i < 4; ++i) {
    if (active[i]) {
      CreateMaps(i, m_Slot[i].virtualCount);
    } else {
      // A slot that takes no part has no rows, so queries by row number find nothing in it.
      m_Slot[i].virtualCount = 0;
    }
  }
  return 0;
}

// Numbers the difference rows and the matching rows separately, each from 1. Rows of types 0, 1,
// 3, 0 give the difference map 1 to row 2 and 2 to row 3, and the match map 1 to row 1 and 2 to
// row 4. It also notes for each shown line the row it stands on.
void CText3ModeResultWrapper::CreateMaps(int slot, int32_t rows) {
  Slot& s = m_Slot[slot];
  const size_t diffSize = static_cast<size_t>(s.counters[2] + s.counters[3]) + 2;
  const size_t matchSize = static_cast<size_t>(s.counters[0] + s.counters[1]) + 2;
  s.diffMap.Assign(diffSize);
  s.matchMap.Assign(matchSize);
  s.diffMap.Reserve(m_nRunsAhead);
  s.matchMap.Reserve(m_nRunsAhead);
  int32_t nDiff = 0, nMatch = 0;
  for (int32_t r = 1; r <= rows; ++r) {
    twVirtualRow& row = s.vtr[r];
    if (row.realLine >= 1 && row.realLine <= s.realCount) {
      LineTableItem* e = LineOf(s, row.realLine);
      if (e) {
        s.placeRows.Set(static_cast<size_t>(row.realLine), static_cast<uint32_t>(r));
        // A mark left by an insertion or removal moves the session's current row here, counted
        // from 0, so row 1 gives 0. It is cleared at once so that it works for one fill; with
        // several marks the last row wins.
        if (e->mark & 1) {
          if (m_pSession) m_pSession->SetCurrentRow(r - 1);
          e->mark &= static_cast<uint8_t>(~1);
        }
      }
    }
    if (row.type >= 1 && row.type <= 4) {
      ++nDiff;
      if (static_cast<size_t>(nDiff) < diffSize) s.diffMap.Set(static_cast<size_t>(nDiff), static_cast<uint32_t>(r));
    } else if ((row.type == 0 && row.realLine > 0) || row.type >= 5) {
      // A row of type 0 without a line, as past the end of the shorter side, is in neither map.
      // Counter 0 did count it, so the match map can be longer than its used entries.
      ++nMatch;
      if (static_cast<size_t>(nMatch) < matchSize) s.matchMap.Set(static_cast<size_t>(nMatch), static_cast<uint32_t>(r));
    }
  }
}

int CText3ModeResultWrapper::Init(twxResult* list12, twxResult* list23, CTextFile* f1,
                                  CTextFile* f2, CTextFile* f3) {
  if (!SessionReady()) return -100;
  m_Slot[0].fileSize = f1 ? f1->GetFileSize() : 0;
  m_Slot[1].fileSize = f2 ? f2->GetFileSize() : 0;
  if (m_b3Way) {
    m_Slot[2].fileSize = f2 ? f2->GetFileSize() : 0;
    m_Slot[3].fileSize = f3 ? f3->GetFileSize() : 0;
  }
  // At least 1, as the width below uses tab - 1 and must not drop under the plain character count.
  const int tab = std::max(1, m_pSession->GetTabStop());
  bool hasLines = false;
  std::vector<wchar_t> wide;
  for (Slot& s : m_Slot) {
    if (s.table.Empty()) continue;
    LineTableItem& head = s.table[0];
    head.type = 2;
    head.flags = 0;
    twSetEdited(head, nullptr);
    s.maxLength = s.maxWidth = 0;
    const LineTableItem* longest = nullptr;
    for (size_t i = 1; i < s.table.Size(); ++i) {
      const LineTableItem* p = &s.table[i];
      hasLines = true;
      const char* text = nullptr;
      uint64_t len = 0;
      twLineTextOf(*p, false, text, len);
      // Lines are compared by bytes of the text they show, edits included. The second test takes
      // the first line even when it is empty, so that a table of empty lines has a longest one
      // too.
      if (len > s.maxLength || !longest) {
        s.maxLength = len;
        longest = p;
      }
    }
    if (longest) {
      int64_t len = 0;
      const char* t = GetERLineFromItem(longest, false, &len);
      uint64_t chars = 0;
      if (t && len > 0) {
        wide.assign(static_cast<size_t>(len) + 1, 0);
        int n = CConvertor95::UTF8ToWideChar(t, static_cast<int>(len), wide.data(),
                                             static_cast<int>(len) + 1);
        if (n <= 0)  // not well-formed: count lead bytes
          for (int64_t i = 0; i < len; ++i) n += (static_cast<unsigned char>(t[i]) & 0xC0) != 0x80;
        chars = static_cast<uint64_t>(n);
      }
      // A tab is already one of the characters and adds at most tab - 1 columns: 10 characters
      // with 2 tabs and a tab stop of 4 give 16. The figure is for the line with the most bytes.
      s.maxWidth = longest->tabs * static_cast<uint64_t>(tab - 1) + chars;
    }
  }
  int identical = 1;
  int r = FillLineTableNew(list12, list23, &identical);
  m_bHasLines = r == 0 && hasLines ? 1 : 0;
  if (r != 0) return r;
  // 1 means the sides differ, 0 that they are equal or hold no lines; a failed fill has already
  // returned its negative code.
  return hasLines && !identical ? 1 : 0;
}

// Gives a copy of the entry, which still points at the table's text, so the copy must not be
// freed. A filler row also returns 1, with an empty entry that carries just the row's type.
int CText3ModeResultWrapper::GetLineData(int slot, int64_t line, int byReal,
                                         LineTableItem& entry, int64_t* realLine) {
  entry = LineTableItem();
  if (realLine) *realLine = 0;
  if (!Valid(slot)) return 0;
  Slot& s = m_Slot[slot];
  if (byReal) {
    const LineTableItem* e = line >= 1 ? LineOf(s, line) : nullptr;
    if (!e) return 0;
    entry = *e;
    if (realLine) *realLine = line;
    return 1;
  }
  if (line < 1 || line > s.virtualCount) return 0;
  const twVirtualRow& row = s.vtr[line];
  if (realLine) *realLine = row.realLine;
  const LineTableItem* e = row.realLine >= 1 ? LineOf(s, row.realLine) : nullptr;
  if (!e) {
    entry.type = row.type;
    return 1;
  }
  entry = *e;
  return 1;
}

LineTableItem* CText3ModeResultWrapper::GetLineDataOnly(int slot, int64_t line, int byReal, int,
                                                        int* type, int64_t* realLine,
                                                        int* isLast) {
  if (type) *type = 0;
  if (realLine) *realLine = 0;
  if (isLast) *isLast = 0;
  if (!Valid(slot)) return nullptr;
  Slot& s = m_Slot[slot];
  LineTableItem* e = nullptr;
  int64_t real = 0;
  if (byReal) {
    if (line == 0) return s.table.At(0);
    if (line < 1 || line > s.realCount) return nullptr;
    e = LineOf(s, line);
    real = line;
    if (type && e) *type = e->type;
  } else {
    if (line < 1 || line > s.virtualCount) return nullptr;
    const twVirtualRow& row = s.vtr[line];
    // Set before the line is looked up, so a filler row returns null and still tells its type.
    if (type) *type = row.type;
    e = row.realLine >= 1 ? LineOf(s, row.realLine) : nullptr;
    real = row.realLine;
  }
  if (realLine) *realLine = real;
  if (isLast) *isLast = e && real == s.realCount ? 1 : 0;
  return e;
}

// The pointer leads into the table itself, and an insertion moves entries: look the line up again
// after the table has changed.
LineTableItem* CText3ModeResultWrapper::ItemByLine(int slot, int64_t line, int byReal) {
  if (!Valid(slot)) return nullptr;
  Slot& s = m_Slot[slot];
  if (!byReal) {
    if (line < 1 || line > s.virtualCount) return nullptr;
    const int32_t real = s.vtr[line].realLine;
    return real >= 1 ? LineOf(s, real) : nullptr;
  }
  if (line < 1 || line > s.realCount) return nullptr;
  return LineOf(s, line);
}

LineTableItem* CText3ModeResultWrapper::GetLineDataUsingIndex(int slot, int64_t realLine) {
  return ItemByLine(slot, realLine, 1);
}

int64_t CText3ModeResultWrapper::GetRealLineNum(int slot, int64_t v) const {
  if (!Valid(slot)) return 0;
  const Slot& s = m_Slot[slot];
  if (v < 1 || v > s.virtualCount) return 0;
  return s.vtr[v].realLine;
}

int64_t CText3ModeResultWrapper::GetVirtLineNumByDiffAndFakeNum(int slot, int64_t n) const {
  if (!Valid(slot) || n < 0 || m_Slot[slot].diffMap.Empty()) return 0;
  const Slot& s = m_Slot[slot];
  // A number past the end is cut to the last one: with 5 difference rows, 9 gives the row of the
  // fifth.
  n = std::min<int64_t>(n, s.counters[2] + s.counters[3]);
  return s.diffMap.Get(static_cast<size_t>(n));
}

int64_t CText3ModeResultWrapper::GetVirtLineNumByMatchNum(int slot, int64_t n) const {
  if (!Valid(slot) || n < 0 || m_Slot[slot].matchMap.Empty()) return 0;
  const Slot& s = m_Slot[slot];
  n = std::min<int64_t>(n, s.counters[0] + s.counters[1]);
  return s.matchMap.Get(static_cast<size_t>(n));
}

namespace {
// A row's number among the rows of a map plus one, 0 when the map does not hold it. The map
// names its rows in ascending order from entry 1; the entries after them are 0.
int64_t RankInMap(const twRunArray<true>& map, int64_t row) {
  if (map.Size() < 2 || row < 1 || row > INT32_MAX) return 0;
  const size_t at = map.IndexOf(static_cast<uint32_t>(row));
  // The index in the map is the row's number, and one is added so that 0 can mean not held. If row
  // 3 is the second difference row the result is 3, so callers take one off before looking the row
  // up again.
  return at == SIZE_MAX ? 0 : static_cast<int64_t>(at) + 1;
}
}  // namespace

int64_t CText3ModeResultWrapper::GetDiffAndFakeNumByVirtLineNum(int slot, int64_t v) const {
  if (!Valid(slot) || v < 0 || m_Slot[slot].diffMap.Empty()) return 0;
  v = std::min<int64_t>(v, m_Slot[slot].virtualCount);
  return RankInMap(m_Slot[slot].diffMap, v);
}

int64_t CText3ModeResultWrapper::GetMatchNumByVirtLineNum(int slot, int64_t v) const {
  if (!Valid(slot) || v < 0 || m_Slot[slot].matchMap.Empty()) return 0;
  v = std::min<int64_t>(v, m_Slot[slot].virtualCount);
  return RankInMap(m_Slot[slot].matchMap, v);
}

int CText3ModeResultWrapper::UpdateRealLineCount(int slot) {
  if (!Valid(slot)) return 0;
  Slot& s = m_Slot[slot];
  // The head entry is no line: a table of 101 entries has 100 lines.
  s.realCount = s.table.Empty() ? 0 : static_cast<int32_t>(s.table.Size() - 1);
  return s.realCount;
}

void CText3ModeResultWrapper::CountLineData(int slot, int64_t& count) const {
  if (!Valid(slot)) return;
  // Counts entries, so the head of a loaded table is included.
  count += static_cast<int64_t>(m_Slot[slot].table.Size());
}

void CText3ModeResultWrapper::FreeEntries(int slot, twLineTable& table, size_t from) {
  const bool ownTexts = slot != 2;
  // Slot 2 borrows the texts of slot 1; freeing them here as well would free each text twice.
  for (size_t i = from; i < table.Size(); ++i) FreeLineTableItem(&table[i], ownTexts);
  table.Shrink(from);
}

void CText3ModeResultWrapper::DeleteLineTable(int slot, int inBackground, LineTableItem* from) {
  if (!Valid(slot)) return;
  Slot& s = m_Slot[slot];
  if (s.table.Empty()) return;
  size_t start = from ? s.table.IndexOf(from) : 0;
  // An entry that is not in this table deletes nothing. A null `from`, or the head, means the
  // whole table.
  if (start == SIZE_MAX) return;
  ResetMaps(slot, 0);
  if (start > 0) {
    // The lines before `from` stay.
    FreeEntries(slot, s.table, start);
    return;
  }
  s.loadNeeded = 1;
  s.realCount = 0;
  if (inBackground) {
    // Counted before the thread starts, so the work shows from the first moment. The table is
    // moved out, which leaves the slot free for another load while the old lines are being freed.
    ++g_iCleanTreadsCounter;
    twLineTable* gone = nullptr;
    stCleanThreadParams* params = nullptr;
    try {
      gone = new twLineTable(std::move(s.table));
      params = new stCleanThreadParams{gone, slot};
      std::thread(WrapperCleanThread, params).detach();
      return;
    } catch (...) {
      if (gone) {
        // If the table, its parameters or the thread cannot be made, the lines come back, the
        // count is undone and the freeing happens below on this thread.
        s.table = std::move(*gone);
        delete gone;
      }
      delete params;
      --g_iCleanTreadsCounter;
    }
  }
  FreeEntries(slot, s.table);
}

void CText3ModeResultWrapper::CloseFileData(int slot, int dropTable) {
  if (!Valid(slot)) return;
  Slot& s = m_Slot[slot];
  // Without dropTable the entries stay allocated, but realCount 0 hides them from the lookups by
  // line number.
  if (dropTable && !s.table.Empty()) DeleteLineTable(slot, 0, nullptr);
  s.loadNeeded = 1;
  s.realCount = 0;
  s.virtualCount = 0;
  std::fill(std::begin(s.counters), std::end(s.counters), 0);
  s.fileSize = 0;
  ResetMaps(slot, 0);
}

int CText3ModeResultWrapper::CloneData(int from, int to, int copyTexts,
                                       std::vector<std::string>* discarded) {
  if (!Valid(from) || !Valid(to) || from == to) return 0;
  Slot& src = m_Slot[from];
  Slot& dst = m_Slot[to];
  dst.bom = src.bom;
  // A target without a table needs its head first, because the copied lines start at entry 1.
  if (dst.table.Empty()) dst.table.Append();
  std::string dropped;
  const bool dstOwns = to != 2;
  twLineTextPacker pack;
  int32_t n = 0;
  for (size_t i = 1; i < src.table.Size(); ++i, ++n) {
    const LineTableItem* p = &src.table[i];
    LineTableItem* t = nullptr;
    if (i >= dst.table.Size()) {
      t = &dst.table.Append();
    } else {
      t = &dst.table[i];
      // Collected before the entry is freed on the next line; afterwards the text would be gone.
      // It is the line's own text, not its edited one.
      if (copyTexts && t->Text()) dropped.append(t->Text(), t->length);
      FreeLineTableItem(t, dstOwns);
      *t = LineTableItem();
    }
    // A copy is the line's own text; a shared view holds what the source holds.
    t->flags = copyTexts ? p->flags & static_cast<uint8_t>(~twLINE_SHARED) : p->flags;
    t->tabs = p->tabs;
    t->length = p->length;
    if (copyTexts) {
      if (char* text = pack.Alloc(p->length + 1)) {
        std::memcpy(text, p->Text() ? p->Text() : "", p->length);
        text[p->length] = 0;
        t->SetText(text);
      }
      // Has to follow SetText: the record is kept under the text's address, so a line without a
      // text cannot take it.
      twSetEdited(*t, CopyEditedData(twEditedOf(*p)));
    } else {
      t->SetText(p->Text());  // and with it its edited record
    }
  }
  // The first target entry to go: from 3 lines onto 5, the head and entries 1 to 3 stay while 4
  // and 5 are freed.
  const size_t rest = static_cast<size_t>(n) + 1;
  for (size_t i = rest; i < dst.table.Size(); ++i)
    if (copyTexts && dst.table[i].Text()) dropped.append(dst.table[i].Text(), dst.table[i].length);
  FreeEntries(to, dst.table, rest);
  dst.realCount = n;
  if (copyTexts && discarded && !dropped.empty()) discarded->push_back(dropped);
  return 1;
}

bool CText3ModeResultWrapper::UnshareText(LineTableItem& e) {
  if (!(e.flags & twLINE_SHARED)) return true;
  char* own = e.Text();
  const size_t length = static_cast<size_t>(e.length);
  // The copy is made before anything changes, so a failed allocation leaves the line sharing as
  // before.
  char* copy = twAllocLineText(length + 1);
  if (!copy) return false;
  if (own && length) std::memcpy(copy, own, length);
  copy[length] = 0;
  e.SetText(copy);
  twFreeLineText(own);  // this line's hold
  e.flags &= static_cast<uint8_t>(~twLINE_SHARED);
  return true;
}

void CText3ModeResultWrapper::SaveAndValidateChanges(int slot) {
  const int t = TableSlot(slot);
  if (!Valid(t)) return;
  twLineTable& table = m_Slot[t].table;
  for (size_t i = 1; i < table.Size(); ++i) {
    LineTableItem* p = &table[i];
    const EditedData* edited = (p->flags & twLINE_EDITED) ? twEditedOf(*p) : nullptr;
    if (edited) {
      const uint64_t len = edited->length;
      char* text = twAllocLineText(len + 1);
      if (text) {
        if (len) std::memcpy(text, edited->text, len);
        text[len] = 0;
      }
      // Must come after the copy above, since giving the old text back also frees the record the
      // new text was read from.
      twFreeLineText(p->Text());  // and with it the edited record
      p->SetText(text);
      p->length = text ? len : 0;
      p->flags &= static_cast<uint8_t>(~twLINE_SHARED);
    }
    // Done for all lines, edited or not: once the changes are taken over, no line counts as
    // inserted, placed or edited any more.
    p->flags &= static_cast<uint8_t>(~(twLINE_INSERTED | twLINE_PLACED | twLINE_PARTNER |
                                       twLINE_EDITED));
  }
  // The second view of file 2 shares the texts just replaced: it takes the new ones.
  if (m_b3Way && (slot == 2 || (slot == 1 && !m_Slot[2].table.Empty())))
    CloneData(1, 2, 0, nullptr);
}

void CText3ModeResultWrapper::SetEditedLine(int slot, int64_t line, int byReal, int asEdit,
                                            const char* text, uint64_t length) {
  const int t = TableSlot(slot);
  // A real number is looked up in the slot that holds the table, but a row number has a meaning
  // just in the rows of the slot it came from.
  LineTableItem* e = ItemByLine(byReal ? t : slot, line, byReal);
  if (!e) return;
  if (asEdit) {
    // The record is kept under the text's address: a shared text would show it on both sides.
    if (!UnshareText(*e)) return;
    EditedData* rec = new EditedData;
    rec->length = length;
    rec->text = new char[length + 1];
    if (length) std::memcpy(rec->text, text, length);
    rec->text[length] = 0;
    if (!e->Text()) {
      // The record is kept under the line's text: a line without one gets an empty one.
      if (char* empty = twAllocLineText(1)) {
        empty[0] = 0;
        e->SetText(empty);
      }
      e->length = 0;
    }
    // From the call on the record belongs to twSetEdited, which frees it on failure, so nothing is
    // left to delete here. The flag follows once the record is held, as readers test it first.
    if (!twSetEdited(*e, rec)) return;
    e->flags |= twLINE_EDITED;
  } else {
    // Copied before the old text is freed, so `text` may point into the line being replaced, and a
    // failed allocation leaves the line as it was.
    char* copy = twAllocLineText(length + 1);
    if (!copy) return;
    if (length) std::memcpy(copy, text, length);
    copy[length] = 0;
    twFreeLineText(e->Text());  // and with it its edited record
    e->SetText(copy);
    e->length = length;
    e->flags &= static_cast<uint8_t>(~(twLINE_EDITED | twLINE_SHARED));
  }
  // The second view of file 2 shares the text; keep its entry in step.
  if (m_b3Way && (slot == 1 || slot == 2)) {
    const int other = slot == 1 ? 2 : 1;
    int64_t real = line;
    // The other view is addressed by file line, so a row number is first turned into one through
    // this slot's rows.
    if (!byReal) real = GetRealLineNum(slot, line);
    LineTableItem* twin = ItemByLine(other, real, 1);
    if (twin && twin != e) {
      // The twin's old pointer is replaced without a free: the two entries share one text, and the
      // old one has already been given back above where it had to be.
      twin->SetText(e->Text());
      twin->length = e->length;
      twin->flags = e->flags;
    }
  }
}

int CText3ModeResultWrapper::IsEditedLine(int slot, int64_t line, int byReal, const char** text,
                                          uint64_t* length) {
  LineTableItem* e = ItemByLine(byReal ? TableSlot(slot) : slot, line, byReal);
  const EditedData* edited = e && (e->flags & twLINE_EDITED) ? twEditedOf(*e) : nullptr;
  if (!edited) return 0;
  if (text) *text = edited->text;
  if (length) *length = edited->length;
  return 1;
}

LineTableItem* CText3ModeResultWrapper::InsertItemToLineTable(int slot,
                                                              const LineTableItem* source,
                                                              LineTableItem* after,
                                                              LineTableItem** partnerCursor,
                                                              int mark) {
  if (!Valid(slot) || !source || !after) return nullptr;
  Slot& s = m_Slot[slot];
  const size_t at = s.table.IndexOf(after);
  if (at == SIZE_MAX) return nullptr;
  // The source may be an entry of this table, which the insertion moves.
  const LineTableItem from = *source;
  LineTableItem* e = &s.table.Insert(at + 1);
  e->type = from.type;
  e->letter = from.letter;
  e->flags = from.flags & static_cast<uint8_t>(~twLINE_SHARED);  // its text is a copy
  e->tabs = from.tabs;
  e->length = from.length;
  if (char* text = twAllocLineText(from.length + 1)) {
    if (from.length && from.Text()) std::memcpy(text, from.Text(), from.length);
    text[from.length] = 0;
    e->SetText(text);
  }
  twSetEdited(*e, CopyEditedData(twEditedOf(from)));
  // Before the insertion, places that belong to this table had as many entries as it had. Any
  // other size means they were not built for it, and they are left alone.
  if (s.placeRows.Size() == s.table.Size() - 1) {
    // A provisional place until the next fill: after a line on row 7 the new one is put on row 8,
    // in block 0.
    s.placeRows.Insert(at + 1, s.placeRows.Get(at) + 1);
    s.placeBlocks.Insert(at + 1, 0);
  }
  if (mark) e->mark |= 1;
  ++s.realCount;
  if (m_b3Way && (slot == 1 || slot == 2) && partnerCursor) {
    const int other = slot == 1 ? 2 : 1;
    Slot& o = m_Slot[other];
    size_t twinAt = *partnerCursor ? o.table.IndexOf(*partnerCursor) : SIZE_MAX;
    if (!*partnerCursor) {
      const int64_t real = static_cast<int64_t>(at) + 1;
      if (LineTableItem* before = ItemByLine(other, real - 1, 1)) twinAt = o.table.IndexOf(before);
      else if (real - 1 == 0 && !o.table.Empty()) twinAt = 0;
    }
    if (twinAt != SIZE_MAX) {
      LineTableItem* twin = &o.table.Insert(twinAt + 1);
      twin->flags = e->flags;
      // The same pointer, not a copy: both views show one text, and it must be freed once.
      twin->SetText(e->Text());
      twin->length = e->length;
      twin->tabs = e->tabs;
      if (o.placeRows.Size() == o.table.Size() - 1) {
        o.placeRows.Insert(twinAt + 1, 0);
        o.placeBlocks.Insert(twinAt + 1, 0);
      }
      ++o.realCount;
      *partnerCursor = twin;
    }
  }
  return e;
}

int CText3ModeResultWrapper::DeleteItemFromTable(int slot, int64_t line, LineTableItem* entry,
                                                 int mark) {
  if (!Valid(slot)) return 0;
  Slot& s = m_Slot[slot];
  LineTableItem* before = entry ? entry : ItemByLine(slot, line, 1);
  if (!before && line == 0) before = s.table.At(0);
  const size_t at = before ? s.table.IndexOf(before) : SIZE_MAX;
  // Only a line of the table is removed.
  if (at == SIZE_MAX || static_cast<int64_t>(at) + 1 > s.realCount) return 0;
  const int64_t real = static_cast<int64_t>(at) + 1;
  const char* victimText = s.table[at + 1].Text();
  // The line before takes the mark, as the removed one will not be there when CreateMaps next
  // looks for the current row.
  if (mark) before->mark |= 1;
  if (m_b3Way && (slot == 1 || slot == 2)) {
    const int other = slot == 1 ? 2 : 1;
    Slot& o = m_Slot[other];
    size_t tb = SIZE_MAX;
    if (LineTableItem* p = ItemByLine(other, real - 1, 1)) tb = o.table.IndexOf(p);
    else if (real == 1 && !o.table.Empty()) tb = 0;
    // The twin goes when it holds the very same text address, which proves it is the same line.
    // This has to happen before the text is freed below, or the other view would keep a pointer to
    // freed memory.
    if (tb != SIZE_MAX && tb + 1 < o.table.Size() && o.table[tb + 1].Text() == victimText) {
      o.table.Erase(tb + 1);  // shares the victim's text
      if (tb + 1 < o.placeRows.Size()) {
        o.placeRows.Erase(tb + 1);
        o.placeBlocks.Erase(tb + 1);
      }
      --o.realCount;
    }
  }
  // An entry has no destructor, so a slot that owns its texts must give this one back before the
  // entry is erased.
  FreeLineTableItem(&s.table[at + 1], slot != 2);
  s.table.Erase(at + 1);
  if (at + 1 < s.placeRows.Size()) {
    s.placeRows.Erase(at + 1);
    s.placeBlocks.Erase(at + 1);
  }
  --s.realCount;
  return 1;
}

int CText3ModeResultWrapper::GetLatestLEType(int slot, int64_t line) {
  if (!Valid(slot)) return 0xC0;
  const int t = TableSlot(slot);
  // Walks up from the line to the nearest one that has a line end, so a last line without one
  // takes the kind of the line above it. A number past the end starts at the last line.
  for (int64_t l = std::min<int64_t>(line, m_Slot[t].realCount); l >= 1; --l) {
    LineTableItem* e = ItemByLine(t, l, 1);
    if (e && (e->flags & 0xC0)) return e->flags & 0xC0;
  }
  const int which = slot == 0 ? 0 : slot == 3 ? 2 : 1;
  // Reached when no line up to there has a line end, as in an empty file; the side's setting then
  // decides.
  const int setting = m_pSession ? m_pSession->GetLineEndSetting(which) : 0;
  return setting >= 3 && setting <= 5 ? 0x80 : 0xC0;
}

// Counts the line-end characters anywhere in the text: one LF alone gives 2, one CR alone 1, and a
// CR with LF 0, or 1 when preferCR is set. "a\r\n" thus gives 0 and "a\n" gives 2. No line end,
// two LFs without a CR, or two CRs give -1.
int CText3ModeResultWrapper::GetLineEndingType(const char* text, int64_t length, int preferCR) {
  if (!text || length <= 0) return -1;
  int64_t cr = 0, lf = 0;
  for (int64_t i = 0; i < length; ++i) {
    if (text[i] == '\r') ++cr;
    else if (text[i] == '\n') ++lf;
  }
  if (lf == 1 && cr == 0) return 2;
  if (cr == 1 && lf > 0) return preferCR ? 1 : 0;
  if (cr == 1 && lf == 0) return 1;
  return -1;
}
