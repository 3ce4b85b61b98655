// The line diff of a text compare: lines are reduced to equivalence classes under the ignore
// options, an equal head is skipped, lines that cannot match are discarded, the shortest edit
// script is searched with a middle-snake divide and conquer under a cost limit, change
// boundaries are shifted to canonical places, and the changes become difference blocks.
#pragma once
#include <cstdint>
#include <vector>

#include "LineTableItem.h"
#include "twLineStore.h"
#include "twMappedPages.h"

class twCompareSession;
class twPhaseSteps;
class twxResult;
class CMainTextWrapper;
struct change_info;

// Result codes of a compare.
// twDIFF_TOO_MANY_LINES: the sides hold more lines together than the compare numbers.
enum { twDIFF_OK = 0, twDIFF_NO_MEMORY = 88, twDIFF_TOO_MANY_LINES = 89, twDIFF_STOPPED = -1 };

struct stFileData {
  uint8_t side = 0;                 // result-model slot
  int32_t realCount = 0;            // lines in the side's line table
  const twLineTable* table = nullptr;  // the side's lines from entry 1 on
  int32_t head = 0;                 // lines skipped as equal head
  int32_t tail = 0;                 // ignore-last-lines count
  int32_t hashed = 0;               // lines that take part
  // The class number of each hashed line. While the search runs, the kept lines' numbers lie
  // at its front in line order and those of the discarded lines in `dropped`; afterwards every
  // line's number is back in its place.
  twMappedArray<int32_t> classes;
  std::vector<int32_t> dropped;
  std::vector<uint8_t> droppedAt;    // while the search runs, a bit for each hashed line: discarded
  std::vector<uint8_t> keptChanged;  // the search's changes, a bit for each kept line
  int32_t keptCount = 0;
  // One flag per hashed line; [-1] and [hashed] exist. None while the search runs.
  char* changed = nullptr;
  int32_t classBound = 0;
};

struct stPart {
  int32_t xmid = 0;
  int32_t ymid = 0;
  int32_t loMinimal = 0;
  int32_t hiMinimal = 0;
};

struct stChange {
  int32_t line0 = 0;
  int32_t line1 = 0;
  int32_t inserted = 0;
  int32_t deleted = 0;
  uint8_t ignored0 = 0;
  uint8_t ignored1 = 0;
  stChange* next = nullptr;
};

class CDiff {
 public:
  CDiff(twCompareSession* session, CMainTextWrapper* facade);
  virtual ~CDiff();
  CDiff(const CDiff&) = delete;

  // Set by the facade before TestFiles.
  void SetSides(const twLineTable* table0, int32_t count0, const twLineTable* table1,
                int32_t count1) {
    m_pTable[0] = table0;
    m_pTable[1] = table1;
    m_nRealCount[0] = count0;
    m_nRealCount[1] = count1;
  }
  void SetResult(twxResult* result) { m_pResult = result; }
  twxResult* GetResult() const { return m_pResult; }

  int TestFiles(uint8_t sideA, uint8_t sideB);
  int Compare2Files(stFileData pair[2], int& changesFound);

  virtual void FindEqualBeginEnd(stFileData pair[2]);
  virtual int HashLines(uint8_t side, stFileData* record);
  virtual int HashAllLines(stFileData pair[2]);
  virtual bool BlockToResult(stChange* change);
  virtual void AnalizeBlock(stChange* change, int* first0, int* last0, int* first1, int* last1,
                            int* deleted, int* inserted);
  virtual void NumberRangeToResult(change_info& entry, stFileData* record, int first, int last,
                                   bool firstSide);
  virtual int ConfusingLinesDiscarding(stFileData pair[2]);
  virtual int TranslLineNum(stFileData* record, int index);
  virtual const LineTableItem* GetLineTable(int line, bool secondSide, uint8_t, uint8_t);

  bool CompareData(int xoff, int xlim, int yoff, int ylim, int minimal);
  static void MarkKeptChanged(stFileData& f, int32_t k) {
    f.keptChanged[static_cast<size_t>(k) >> 3] |= static_cast<uint8_t>(1u << (k & 7));
  }
  // Puts every line's class number back under its own index and makes the changed flags: the
  // discarded lines' and, for the kept lines, the search's changes (see stFileData::classes).
  static void RestoreClasses(stFileData& f);
  int CalculateDiagonal(int xoff, int xlim, int yoff, int ylim, int minimal, stPart* part);
  bool BoundsCorrection(stFileData pair[2]);
  stChange* BuildResult(stFileData pair[2], bool& stopped);
  stChange* AddChange(int line0, int line1, int deleted, int inserted, uint8_t ignored0,
                      uint8_t ignored1, stChange* previous);
  int FillResultEx(stChange* list);
  void TranslLineNumRange(stFileData* record, int first, int last, int* from, int* to);
  static char GetLineLetter(int inserted, int deleted, uint8_t ignored0, uint8_t ignored1);
  void freememory_final();

  int32_t GetDeletedSum() const { return m_nDeletedSum; }
  int32_t GetLargestChange() const { return m_nLargestChange; }
  // Cost limit of the last search (for checks).
  int32_t GetCostLimit() const { return m_nCostLimit; }
  int32_t GetBucketCount() const { return m_nBuckets; }
  // Compares whose sides hold this many lines together, or more, leave the links no bits for
  // hash tags (see m_nClassMask); 0 sets the bound back to its default. Tests lower it to take
  // that path on small sides.
  static void SetTaggedLinesBound(int64_t lines);
  // The lines both sides may hold together (they are numbered together in 32 bits); 0 sets the
  // bound back. Tests lower it.
  static void SetNumberedLinesBound(int64_t lines);
  // A second side of this many lines to hash, or more, has its hashes taken on a thread of its
  // own while the first side is hashed; 0 sets the bound back to its default. Tests move it to
  // compare both ways on the same pairs.
  static void SetHashAheadLinesBound(int64_t lines);

 private:
  bool Stopped() const;
  // Whether a line (its text, the length its equality takes, its kept bytes with ignore
  // options, flags and hash) belongs to a class; `options` tells whether ignore options are on
  // for the walk.
  bool LinesEqual(int32_t cls, const char* text, int64_t length, int64_t kept, int32_t flags,
                  uint32_t hash, bool options) const;
  bool IgnoresBlankLines() const;
  bool LinesBlank(bool secondSide, int first, int count);
  bool BlankChangeToEntry(const stChange* change, change_info& entry);

  twCompareSession* m_pSession;
  int m_bMinimal = 0;
  stFileData* m_pSearch[2] = {nullptr, nullptr};
  twMappedArray<uint32_t> m_Buckets;  // links to the first class of each; slot 0 is bucket -1
  // A link (bucket head or next) is a class number; while class numbers fit the mask's bits, the
  // bits above carry the top bits of the class's hash, so that a walk passes most classes of
  // other hashes without comparing their lines.
  uint32_t m_nClassMask = 0xFFFFFFFFu;
  uint32_t LinkTag(uint32_t hash) const { return hash & ~m_nClassMask; }
  int32_t m_nBuckets = 0;
  // While the lines are hashed, a class is named by its first line: side 0's hashed line k
  // (from 0) is number k + 1, side 1's is m_nSide1From + k. The first line's slot of its side's
  // class vector keeps the link to the next class of its bucket until every line is hashed; the
  // classes are then numbered one after another in the order of their first lines, so a class
  // costs no room of its own.
  const twLineTable* m_pHashed[2] = {nullptr, nullptr};  // the tables the hashed lines lie in
  // Each side's class vector and the lines skipped before it.
  int32_t* m_pHashSlots[2] = {nullptr, nullptr};
  int32_t m_nHashHead[2] = {0, 0};
  int32_t m_nSide1From = INT32_MAX;
  int SideOf(int32_t line) const { return line >= m_nSide1From ? 1 : 0; }
  // The index of a line among its side's hashed lines.
  int32_t IndexOf(int32_t line) const { return line - (line >= m_nSide1From ? m_nSide1From : 1); }
  // The slot of a line; for a class's first line it holds the link to the next class of its
  // bucket while the lines are hashed.
  int32_t* HashSlot(int32_t line) const { return m_pHashSlots[SideOf(line)] + IndexOf(line); }
  const LineTableItem* HashedLine(int32_t line) const {
    const int s = SideOf(line);
    return &(*m_pHashed[s])[static_cast<size_t>(m_nHashHead[s]) + 1 + static_cast<size_t>(IndexOf(line))];
  }
  std::vector<uint8_t> m_ClassStarts;  // a bit for each line number: its line starts a class
  // With ignore options, the bytes of each hashed line of a side that entered the hash.
  std::vector<int64_t> m_KeptOf[2];
  // The first walk of HashLines: the hash of each line of a side, in its class vector, and its
  // kept bytes with ignore options. With `steps` it steps the phase a line at a time; without,
  // it only looks for a stop now and then (the second side's walk, taken ahead).
  int HashSideLines(uint8_t side, stFileData* record, twPhaseSteps* steps, bool& lastUnterminated);
  // The second side's first walk made by HashAllLines while the first side was hashed: its
  // code and its last-line answer, taken by the second side's HashLines.
  bool m_bHashedAhead = false;
  int m_nHashedAheadCode = 0;
  bool m_bHashedAheadUnterminated = false;
  const int32_t* m_pX = nullptr;
  const int32_t* m_pY = nullptr;
  int32_t* m_pFd = nullptr;
  int32_t* m_pBd = nullptr;
  int32_t m_nCostLimit = 0;
  twPhaseSteps* m_pSearchSteps = nullptr;  // progress of the running search
  twxResult* m_pResult = nullptr;
  const twLineTable* m_pTable[2] = {nullptr, nullptr};
  int32_t m_nRealCount[2] = {0, 0};
  CMainTextWrapper* m_pFacade;
  int m_bChangesFound = 0;
  stChange* m_pChanges = nullptr;
  // Changes are made in blocks of their own, in the order of the list: the result takes them
  // in that order and gives each block back once past it, so that its room serves the blocks
  // of the result (changes freed one by one stay in the allocator's small-chunk lists).
  static constexpr size_t kChangesPerBlock = 4096;
  std::vector<stChange*> m_ChangeBlocks;
  size_t m_nChangeFront = 0;  // blocks before this one are given back
  size_t m_nChangeUsed = kChangesPerBlock;  // changes made in the last block
  void ReleaseChangeBlocks();
  int m_bOwnsMemory = 0;
  std::vector<char> m_Changed;  // both sides' flags in one block
  // Room for both sides' changed flags, all clear; false when memory is short.
  bool MakeChangedFlags(stFileData pair[2]);
  int32_t m_nDeletedSum = 0;
  int32_t m_nLargestChange = 0;
  int m_nAppendFailure = 0;
};
