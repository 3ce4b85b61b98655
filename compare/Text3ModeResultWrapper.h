// The result model of a text compare session: per side slot the line table of UTF-8 lines and,
// after a compare, the aligned display (virtual rows with filler lines), counters and the
// index maps that the views use to jump between differences and matches.
#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <wx/string.h>

#include "LineTableItem.h"
#include "twLineStore.h"
#include "twRunArray.h"

class twCompareSession;
class twxResult;
class twLoadedLines;
struct change_info;
class CTextFile;

// One displayed row of a slot; a row with a real line shows that line's entry. A slot keeps one
// a row, so a row takes one word: the line number and the row's line type (0 to 7) side by side.
struct twVirtualRow {
  static constexpr int32_t kMaxLine = (int32_t(1) << 28) - 1;  // the largest line number a row holds
  twVirtualRow() : realLine(0), type(0) {}
  int32_t realLine : 29;  // 0 for a filler row
  uint32_t type : 3;
};
static_assert(sizeof(twVirtualRow) == 4, "a row takes 4 bytes");

// Where the aligned display put a real line: the number of its difference block and its row.
struct twLinePlace {
  uint32_t block = 0;
  uint32_t row = 0;
};

// Line types of rows.
enum { twROW_MATCH = 0, twROW_DIFF = 1 };

extern std::atomic<int> g_iCleanTreadsCounter;

class CText3ModeResultWrapper {
 public:
  CText3ModeResultWrapper(twCompareSession* session, int threeWay);
  virtual ~CText3ModeResultWrapper();
  CText3ModeResultWrapper(const CText3ModeResultWrapper&) = delete;

  void SetFST(int first, int second, int third);
  int Init(twxResult* list12, twxResult* list23, CTextFile* f1, CTextFile* f2, CTextFile* f3);
  int FillLineTableNew(twxResult* list12, twxResult* list23, int* identical);
  static void GetVirtualLineType(const change_info* block, int64_t a, int64_t b, uint8_t& typeA,
                                 char& letterA, uint8_t& typeB, char& letterB);

  int GetLineData(int slot, int64_t line, int byReal, LineTableItem& entry, int64_t* realLine);
  LineTableItem* GetLineDataOnly(int slot, int64_t line, int byReal, int spare, int* type,
                                 int64_t* realLine, int* isLast);
  int64_t GetRealLineNum(int slot, int64_t virtualLine) const;
  int64_t GetVirtLineNumByDiffAndFakeNum(int slot, int64_t n) const;
  int64_t GetVirtLineNumByMatchNum(int slot, int64_t n) const;
  int64_t GetDiffAndFakeNumByVirtLineNum(int slot, int64_t v) const;
  int64_t GetMatchNumByVirtLineNum(int slot, int64_t v) const;
  int GetDiffCount(int slot) const { return Valid(slot) ? m_Slot[slot].counters[2] : 0; }
  int GetDiffFakedCount(int slot) const { return Valid(slot) ? m_Slot[slot].counters[3] : 0; }
  int GetMatchCount(int slot) const { return Valid(slot) ? m_Slot[slot].counters[0] : 0; }
  int GetMatchFakedCount(int slot) const { return Valid(slot) ? m_Slot[slot].counters[1] : 0; }
  int GetAllCount(int slot) const { return Valid(slot) ? m_Slot[slot].virtualCount : 0; }
  // The display rows of a slot, entry N standing for displayed line N, and in `count` the last
  // displayed line they hold; null (and 0) for a slot without rows. A row's type is the one
  // GetLineDataOnly answers for its displayed line.
  const twVirtualRow* GetVirtualRows(int slot, int64_t& count) const {
    count = 0;
    if (!Valid(slot) || m_Slot[slot].vtr.empty()) return nullptr;
    count = std::min<int64_t>(m_Slot[slot].virtualCount, static_cast<int64_t>(m_Slot[slot].vtr.size()) - 1);
    return m_Slot[slot].vtr.data();
  }
  int GetRealCount(int slot) const { return Valid(slot) ? m_Slot[slot].realCount : 0; }
  const uint64_t* GetTotalLength(int slot) const {
    return Valid(slot) ? &m_Slot[slot].fileSize : nullptr;
  }
  uint64_t GetMaxLineLength(int slot, int display) const {
    return Valid(slot) ? (display ? m_Slot[slot].maxWidth : m_Slot[slot].maxLength) : 0;
  }
  int UpdateRealLineCount(int slot);
  void CountLineData(int slot, int64_t& count) const;
  void CloseFileData(int slot, int dropTable);
  // Drops the slot's lines from `from` on (the whole table when null or the head).
  void DeleteLineTable(int slot, int inBackground, LineTableItem* from);
  int CloneData(int from, int to, int copyTexts, std::vector<std::string>* discarded);
  void SaveAndValidateChanges(int slot);
  int GetConvertToUTF8(int slot) const { return Valid(slot) ? m_Slot[slot].loadNeeded : 1; }
  void ResetConvertToUTF8(int slot) {
    if (Valid(slot)) m_Slot[slot].loadNeeded = 1;
  }
  const twLineTable* GetTable(int slot) const { return Valid(slot) ? &m_Slot[slot].table : nullptr; }
  LineTableItem* GetLineDataUsingIndex(int slot, int64_t realLine);
  // The block and row of a real line in the aligned display (zeros before it is built).
  twLinePlace GetLinePlace(int slot, int64_t realLine) const {
    if (!Valid(slot) || realLine < 0 || realLine >= static_cast<int64_t>(m_Slot[slot].placeRows.Size()))
      return twLinePlace();
    twLinePlace place;
    place.block = m_Slot[slot].placeBlocks.Get(static_cast<size_t>(realLine));
    place.row = m_Slot[slot].placeRows.Get(static_cast<size_t>(realLine));
    return place;
  }
  int Get3Mode() const { return m_b3Way; }
  int GetHasLines() const { return m_bHasLines; }
  bool GetBOM(int slot) const { return Valid(slot) && m_Slot[slot].bom; }

  // Edit support.
  void SetEditedLine(int slot, int64_t line, int byReal, int asEdit, const char* text,
                     uint64_t length);
  int IsEditedLine(int slot, int64_t line, int byReal, const char** text, uint64_t* length);
  LineTableItem* InsertItemToLineTable(int slot, const LineTableItem* source,
                                       LineTableItem* after, LineTableItem** partnerCursor,
                                       int mark);
  int DeleteItemFromTable(int slot, int64_t line, LineTableItem* entry, int mark);
  void ResetVirtualCounters(int slot);
  void SetVTRArrayItem(int slot, int64_t row, int32_t realLine, uint8_t type);
  static bool MoveResultToNext(const change_info* block, int64_t a, int64_t b);
  int GetLatestLEType(int slot, int64_t line);
  static int GetLineEndingType(const char* text, int64_t length, int preferCR);

  // UTF-8 working copies (loading a side, writing it back, replacing a line end).
  int UTF8_Convertor(int slot, CTextFile* file, int spare = 0);
  // Why the slot's last load failed when the file itself was read (a file with more lines than a
  // side holds); empty otherwise.
  wxString GetLoadError(int slot) const { return Valid(slot) ? m_Slot[slot].loadError : wxString(); }
  // The lines a side's table holds at most (a file may have one line fewer), lowered by tests;
  // 0 sets it back to the 32-bit numbering's bound.
  static void SetSideLinesBound(int64_t lines);
  int FromUTF8_Convertor(CTextFile* file, const wxString& path, int formatCode, int lineEndMode);
  // Why the last write-back failed, for the caller's message (empty when it did not fail for a
  // reason it knows, e.g. a character the code page cannot hold).
  const wxString& GetWriteBackError() const { return m_WriteBackError; }
  static int UpdateLineEndings(std::string& text, uint8_t& flags, int mode, int cls, int force);
  // Memory of a two-way compare: while on, a line of slot 1 loaded whose bytes equal those of a
  // line of slot 0 at about the same place takes a hold of that line's text instead of a copy
  // of its own (both lines get twLINE_SHARED), as slot 0 is loaded beside it or before it. The
  // lines read the same bytes as with copies. Turned on before either side's load starts, and
  // only when slot 0 is loaded then: slot 1's load follows slot 0's lines as they are made.
  // Off (after both loads) ends it.
  void ShareEqualLoadedTexts(bool on);
  // Slot 0's load is over, or will not be made: slot 1's load waits for no more of its lines.
  void EndSharedSource();
  // True when UTF8_Convertor reads a side of format code `code` alike in sessions `a` and `b`:
  // what it takes of a session (the multi-byte converter that the compare font may ask for, the
  // byte table of a one-byte side) is the same in both.
  static bool LoadsAlike(int code, const twCompareSession* a, const twCompareSession* b);
  // Takes the line table of `slot` that `from` loaded (UTF8_Convertor) with its load state, as
  // if this model had loaded it; this slot's table goes to `from` in exchange. False (nothing
  // moved) when `from` has no loaded table there. Neither model may be loading or displaying
  // the slot meanwhile; this slot's display is dropped.
  bool TakeLoadedSlot(int slot, CText3ModeResultWrapper& from);

  // Frees the storage of a slot's entries from `from` on and drops them (slot 2 owns no texts).
  static void FreeEntries(int slot, twLineTable& table, size_t from = 0);

 private:
  struct Slot {
    int32_t realCount = 0;
    uint64_t fileSize = 0;
    int32_t virtualCount = 0;
    int32_t counters[4] = {0, 0, 0, 0};  // match, match filler, difference, difference filler
    uint8_t loadNeeded = 1;
    twLineTable table;  // empty until loaded; then entry 0 heads it and entry N is line N
    std::vector<twVirtualRow> vtr;
    // By real line: the block and the row of its place in the display (see twLinePlace).
    twRunArray<false> placeBlocks;
    twRunArray<true> placeRows;
    // The rows of the difference and of the matching rows in turn, ascending from entry 1; a
    // row's number among them is found by a binary search.
    twRunArray<true> diffMap, matchMap;
    uint64_t maxLength = 0;
    uint64_t maxWidth = 0;
    bool bom = false;
    wxString loadError;
  };
  static bool Valid(int slot) { return slot >= 0 && slot <= 3; }
  int TableSlot(int slot) const { return slot == 2 ? 1 : slot; }
  void ResetMaps(int slot, int);
  // The entry of real line `line` (0 the head), null beyond the lines.
  static LineTableItem* LineOf(Slot& s, int64_t line) {
    return line >= 0 && line <= s.realCount ? s.table.At(static_cast<size_t>(line)) : nullptr;
  }
  void AddLineToVirtualTable(int slot, uint8_t type, char letter, LineTableItem* item,
                             int32_t realLine, uint64_t block, int64_t capacity);
  // Rows of type 0 for `count` lines of the slot from `first` on, each its line's row (lines
  // beyond the slot's get an empty row); the caller leaves room for them below the capacity.
  void AddMatchingLines(int slot, int64_t first, int64_t count, uint64_t block);
  void SetCounters(int slot, uint8_t type);
  void CreateMaps(int slot, int32_t rows);
  bool SessionReady() const;
  // A line whose text is shared gets a copy of its own (before an edited record is kept under
  // its text's address); false when memory is short.
  static bool UnshareText(LineTableItem& e);
  LineTableItem* ItemByLine(int slot, int64_t line, int byReal);

  twCompareSession* m_pSession;
  int m_b3Way;
  int m_bHasLines = 0;
  int m_bSide[3] = {0, 0, 0};
  Slot m_Slot[4];
  // Runs a slot's display tables are given room for as they are built: a few a block.
  size_t m_nRunsAhead = 0;
  wxString m_WriteBackError;
  // Slot 0's lines as its load makes them, while equal lines share texts (see
  // ShareEqualLoadedTexts).
  std::shared_ptr<twLoadedLines> m_pShared;
};
