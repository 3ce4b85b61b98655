// The difference list of one compared pair: a doubly linked list of difference blocks with a
// cursor, a memory guard while it grows and an index table for look-ups by number.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>

class twCompareSession;

// One difference block. Line numbers are 1-based lines of each side's line table; a side
// without lines in the block holds the number of the line after which the other side's lines
// stand (0 before the first line) as its first and last line. A side's lines are counted in
// 32 bits (its line table's count), so its numbers are too.
// Lines of a block treated one by one, each side's as a list. Few blocks have them, so they are
// held apart: a list of blocks takes 48 bytes a block.
struct change_lines {
  int32_t* lines0 = nullptr;
  int32_t count0 = 0;
  int32_t* lines1 = nullptr;
  int32_t count1 = 0;
};

struct change_info final {
  change_info* next = nullptr;
  change_info* prev = nullptr;
  int32_t first0 = 0;  // first side
  int32_t last0 = 0;
  int32_t first1 = 0;  // second side
  int32_t last1 = 0;
  change_lines* lines = nullptr;  // owned; null when the block has no lines treated one by one
  int32_t number = 0;
  char letter = 0;  // 'c' changed, 'd' first side only, 'a' second side only, 'f'/'g' ignored

  change_info() = default;
  change_info(const change_info& o) { *this = o; }
  ~change_info();
  change_info& operator=(const change_info& o);
  // Links, lines, letter and number back to 0 (the lists stay).
  void ClearFields();
  bool IsIgnored() const { return letter == 'f' || letter == 'g'; }
  // The lines treated one by one of the first (side 0) or second side, and their counts.
  const int32_t* Lines(int side) const { return lines ? (side ? lines->lines1 : lines->lines0) : nullptr; }
  int32_t Count(int side) const { return lines ? (side ? lines->count1 : lines->count0) : 0; }
  // Takes the lists (new[] arrays, null for none) in place of those the block has.
  void SetLines(int32_t* lines0, int32_t count0, int32_t* lines1, int32_t count1);

  // Blocks made with new lie in slabs of their own, without a heap head and rounding each.
  static void* operator new(size_t size);
  static void* operator new(size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* p) noexcept;
  static void operator delete(void* p, const std::nothrow_t&) noexcept;
};
static_assert(sizeof(change_info) <= 48, "a result holds a block for every difference");

// Copies the entry at `cursor` into out and moves the cursor by `step` (1 next, -1 previous,
// 0 stay); with no cursor, clears out and returns false.
bool twxCopyAtCursor(change_info*& cursor, change_info& out, int step);

class twxResult {
 public:
  explicit twxResult(twCompareSession* session = nullptr);
  twxResult(twxResult& other);
  virtual ~twxResult();
  twxResult& operator=(const twxResult&) = delete;

  void Clear(int = 0);
  // Appends a copy of entry after the cursor; false when memory ran out (the caller's reserve
  // buffer, when given, is then freed and set to null).
  bool AddNodeToCurrent(const change_info* entry, char** buffer = nullptr);
  void UpdateAuxTable();

  bool Reset();
  bool ResetToEnd();
  change_info* GetCurrent() const { return m_pCurrent; }
  bool GetCurrentResult(change_info& out);
  bool GetNextResult(change_info& out);
  bool GetPrevResult(change_info& out);
  change_info* MoveToNext(int skipIgnored);
  change_info* MoveToPrev(int skipIgnored);
  change_info* GetList(int notIgnored) const;
  change_info* GetListEnd(int notIgnored) const;
  int64_t GetCounter() const { return m_nCounter; }
  bool GetResultByNum(change_info& out, int number, int* firstSum = nullptr,
                      int* secondSum = nullptr);

  void ExportList(change_info*& first, change_info*& last) const {
    first = m_pFirst;
    last = m_pLast;
  }
  void ForgetList() { m_pFirst = m_pCurrent = m_pLast = nullptr; }
  void ExportListAndForget(change_info*& first, change_info*& last) {
    ExportList(first, last);
    ForgetList();
  }
  void ImportList(change_info* first, change_info* last) {
    m_pFirst = m_pCurrent = first;
    m_pLast = last;
  }
  void SetList(change_info* first, change_info* last) { ImportList(first, last); }
  void ResetIsNotEnoughMemory();
  int64_t GetAvailablePhysicalMemory();

  int GetAdditional() const { return m_nAdditional; }
  void SetAdditional(int v) { m_nAdditional = v; }
  bool IsNotEnoughMemory() const { return m_bNotEnoughMemory; }
  int64_t m_nOffset = 0;  // common prefix of two compared lines (character comparer)
  int64_t m_nSuffix = 0;  // common suffix

  // The session the list answers to, for a list made for another one.
  void SetSession(twCompareSession* session) { m_pSession = session; }

  // Test hook: the next `n` appends fail as if memory had run out.
  void FailNextAppends(int n) { m_nFailAppends = n; }

 private:
  int64_t m_nSpare = 0;
  change_info* m_pFirst = nullptr;
  change_info* m_pCurrent = nullptr;
  change_info* m_pLast = nullptr;
  change_info* m_pFirstNotIgnored = nullptr;
  change_info* m_pLastNotIgnored = nullptr;
  int64_t m_nCounter = 0;
  int m_nAdditional = 0;
  twCompareSession* m_pSession;
  change_info** m_pIndex = nullptr;
  int64_t m_nIndexSize = 0;
  bool m_bNotEnoughMemory = false;
  int64_t m_nBudget = -1;
  int64_t m_nAppended = 0;
  int64_t m_nAppendedAtCheck = 0;
  int32_t m_nEntrySize = static_cast<int32_t>(sizeof(change_info));
  int m_nFailAppends = 0;
};
