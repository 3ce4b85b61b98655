// Line diff, the result: runs of changed lines become changes, and each change a difference
// block with real line numbers in the pair's difference list.
#include <algorithm>
#include <new>

#include "Diff.h"
#include "twCompareSession.h"
#include "twUTF8.h"
#include "twxResult.h"

stChange* CDiff::AddChange(int line0, int line1, int deleted, int inserted, uint8_t ignored0,
                           uint8_t ignored1, stChange* previous) {
  if (m_nChangeUsed == kChangesPerBlock) {
    void* block = ::operator new(sizeof(stChange) * kChangesPerBlock, std::nothrow);
    if (!block) return nullptr;
    try {
      m_ChangeBlocks.push_back(static_cast<stChange*>(block));
    } catch (const std::bad_alloc&) {
      ::operator delete(block);
      return nullptr;
    }
    m_nChangeUsed = 0;
  }
  stChange* c = new (m_ChangeBlocks.back() + m_nChangeUsed++) stChange;
  c->line0 = line0;
  c->line1 = line1;
  c->deleted = deleted;
  c->inserted = inserted;
  c->ignored0 = ignored0;
  c->ignored1 = ignored1;
  if (previous) previous->next = c;
  m_nDeletedSum += deleted;
  m_nLargestChange = std::max({m_nLargestChange, deleted, inserted});
  return c;
}

stChange* CDiff::BuildResult(stFileData pair[2], bool& stopped) {
  stopped = false;
  const char* c0 = pair[0].changed;
  const char* c1 = pair[1].changed;
  const int L0 = pair[0].hashed, L1 = pair[1].hashed;
  twPhaseSteps steps(m_pSession, "Creating result, please wait...", std::max(L0, L1));
  stChange* list = nullptr;
  stChange* last = nullptr;
  int i0 = 0, i1 = 0;
  int reached = 0;  // lines of the longer side passed
  m_nDeletedSum = 0;
  for (;;) {
    const int at = std::max(i0, i1);
    if (!steps.Advance(at - reached) || m_nAppendFailure) {
      steps.End(twPROGRESS_ABORTED);
      if (m_pResult) m_pResult->Clear();
      ReleaseChangeBlocks();
      stopped = true;
      return nullptr;
    }
    if ((i0 < L0 && c0[i0]) || (i1 < L1 && c1[i1])) {
      int e0 = i0, e1 = i1;
      while (e0 < L0 && c0[e0]) ++e0;
      while (e1 < L1 && c1[e1]) ++e1;
      stChange* c = AddChange(i0, i1, e0 - i0, e1 - i1, 0, 0, last);
      if (!c) {
        m_nAppendFailure = 1;
        continue;
      }
      last = c;
      if (!list) list = c;
      i0 = e0;
      i1 = e1;
    }
    reached = at;
    if (i0 >= L0 && i1 >= L1) break;
    ++i0;
    ++i1;
  }
  steps.End(twPROGRESS_COMPLETE);
  return list;
}

void CDiff::AnalizeBlock(stChange* change, int* first0, int* last0, int* first1, int* last1,
                         int* deleted, int* inserted) {
  *first0 = change->line0;
  *first1 = change->line1;
  *deleted = *inserted = 0;
  stChange* lastChange = change;
  for (stChange* p = change; p; p = p->next) {
    *deleted += p->deleted;
    *inserted += p->inserted;
    lastChange = p;
  }
  *last0 = lastChange->line0 + lastChange->deleted - 1;
  *last1 = lastChange->line1 + lastChange->inserted - 1;
}

int CDiff::TranslLineNum(stFileData* record, int index) { return index + record->head + 1; }

void CDiff::TranslLineNumRange(stFileData* record, int first, int last, int* from, int* to) {
  *from = TranslLineNum(record, first - 1) + 1;
  *to = TranslLineNum(record, last + 1) - 1;
}

void CDiff::NumberRangeToResult(change_info& entry, stFileData* record, int first, int last,
                                bool firstSide) {
  int from = 0, to = 0;
  TranslLineNumRange(record, first, last, &from, &to);
  int64_t a, b;
  if (to > from) a = from, b = to;
  else a = b = to;
  if (firstSide) entry.first0 = a, entry.last0 = b;
  else entry.first1 = a, entry.last1 = b;
}

char CDiff::GetLineLetter(int inserted, int deleted, uint8_t ignored0, uint8_t) {
  if (inserted > 0 && deleted > 0) return 'c';
  if (deleted > 0) return 'd';
  if (inserted > 0) return 'a';
  return ignored0 ? 'g' : 'f';
}

bool CDiff::IgnoresBlankLines() const {
  const stTMSIgnoreOptions* o = m_pSession ? m_pSession->GetIgnoreOptions() : nullptr;
  return o && o->m_bBlankLines;
}

// Whether `count` lines of a side from real line `first` on are all blank.
bool CDiff::LinesBlank(bool secondSide, int first, int count) {
  const stTMSIgnoreOptions* o = m_pSession->GetIgnoreOptions();
  const uint8_t side0 = m_pSearch[0] ? m_pSearch[0]->side : 0;
  const uint8_t side1 = m_pSearch[1] ? m_pSearch[1]->side : 1;
  for (int line = first; line < first + count; ++line) {
    const LineTableItem* item = GetLineTable(line, secondSide, side0, side1);
    int64_t length = 0;
    const char* text = item ? GetERLineFromItem(item, false, &length) : nullptr;
    if (!text || length < 0 || !twIsBlankLine(*o, text, length)) return false;
  }
  return true;
}

// With blank lines ignored, a change made only of blank lines is no difference. As many of its
// lines as both sides hold face each other as matching rows; the longer side's surplus becomes
// an ignored block ('f' for first-side lines, 'g' for second-side lines), which keeps the rows
// of the two sides in step without counting as a difference. A change holding any other line
// stays as it is. Returns false when nothing is left to add.
bool CDiff::BlankChangeToEntry(const stChange* change, change_info& entry) {
  const int first0 = TranslLineNum(m_pSearch[0], change->line0);
  const int first1 = TranslLineNum(m_pSearch[1], change->line1);
  const int deleted = change->deleted, inserted = change->inserted;
  if (!LinesBlank(false, first0, deleted) || !LinesBlank(true, first1, inserted)) return true;
  const int paired = std::min(deleted, inserted);
  if (deleted == inserted) return false;
  if (deleted > inserted) {
    entry.first0 = first0 + paired;
    entry.last0 = first0 + deleted - 1;
    entry.first1 = entry.last1 = first1 + paired - 1;
  } else {
    entry.first1 = first1 + paired;
    entry.last1 = first1 + inserted - 1;
    entry.first0 = entry.last0 = first0 + paired - 1;
  }
  entry.letter = GetLineLetter(0, 0, inserted > deleted, deleted > inserted);
  return true;
}

bool CDiff::BlockToResult(stChange* change) {
  stChange* keep = change->next;
  change->next = nullptr;  // this change alone
  int first0, last0, first1, last1, deleted, inserted;
  AnalizeBlock(change, &first0, &last0, &first1, &last1, &deleted, &inserted);
  change->next = keep;
  if (!deleted && !inserted && !change->ignored0 && !change->ignored1) return true;
  change_info entry;
  NumberRangeToResult(entry, m_pSearch[0], first0, last0, true);
  NumberRangeToResult(entry, m_pSearch[1], first1, last1, false);
  entry.letter = GetLineLetter(inserted, deleted, change->ignored0, change->ignored1);
  if (IgnoresBlankLines() && !BlankChangeToEntry(change, entry)) return true;
  if (!m_pResult) return true;
  // A block that cannot be appended is an error of the whole compare, never a smaller result.
  if (!m_pResult->AddNodeToCurrent(&entry)) {
    m_nAppendFailure = 1;
    return false;
  }
  return true;
}

int CDiff::FillResultEx(stChange* list) {
  if (m_pResult) m_pResult->Clear();
  twPhaseSteps steps(m_pSession, "Comparing line", m_nDeletedSum);
  for (stChange* c = list; c;) {
    if (!BlockToResult(c)) {
      steps.End(twPROGRESS_ABORTED);
      return m_nAppendFailure ? twDIFF_NO_MEMORY : twDIFF_STOPPED;
    }
    if (!steps.Advance(c->deleted)) {
      steps.End(twPROGRESS_ABORTED);
      if (m_pResult) m_pResult->Clear();
      return twDIFF_STOPPED;
    }
    // A change of the owned list is let go once its block is in the result, so that the list
    // and the blocks made of it are never held in full together.
    stChange* next = c->next;
    if (c == m_pChanges) {
      m_pChanges = next;
      if (m_nChangeFront < m_ChangeBlocks.size() &&
          c == m_ChangeBlocks[m_nChangeFront] + kChangesPerBlock - 1) {
        ::operator delete(m_ChangeBlocks[m_nChangeFront]);
        m_ChangeBlocks[m_nChangeFront++] = nullptr;
      }
    }
    c = next;
  }
  steps.End(twPROGRESS_COMPLETE);
  if (m_pResult) m_pResult->Reset();
  return twDIFF_OK;
}

const LineTableItem* CDiff::GetLineTable(int line, bool secondSide, uint8_t, uint8_t) {
  const int s = secondSide ? 1 : 0;
  if (!m_pTable[s] || line < 1 || line > m_nRealCount[s]) return nullptr;
  return m_pTable[s]->At(static_cast<size_t>(line));
}

void CDiff::freememory_final() {
  if (!m_bOwnsMemory) return;
  std::vector<char>().swap(m_Changed);
  ReleaseChangeBlocks();
  m_bOwnsMemory = 0;
}

void CDiff::ReleaseChangeBlocks() {
  for (size_t i = m_nChangeFront; i < m_ChangeBlocks.size(); ++i) ::operator delete(m_ChangeBlocks[i]);
  std::vector<stChange*>().swap(m_ChangeBlocks);
  m_nChangeFront = 0;
  m_nChangeUsed = kChangesPerBlock;
  m_pChanges = nullptr;
}
