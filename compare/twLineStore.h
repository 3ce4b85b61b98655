// Storage of line-table entries and their texts. A compare side holds up to millions of lines,
// each with an entry and a text; carving them out of large blocks instead of two heap
// allocations a line keeps loading close to file-read speed and the memory per line small.
// Every entry and text taken here is given back here; the blocks go back to the system when
// the last one is given back.
#pragma once
#include <cstddef>

struct LineTableItem;

// A value-initialised entry; throws std::bad_alloc when memory is short (as new does).
LineTableItem* twNewLineItem();
void twDeleteLineItem(LineTableItem* item);

// Room for `bytes` bytes of text; null when memory is short.
char* twAllocLineText(size_t bytes);
void twFreeLineText(char* text);

// Texts of a table being loaded, one after another in blocks of their own: no size rounding,
// and the texts of a side lie in line order (the hash pass reads them so). Each is given back
// with twFreeLineText like any other; a block goes back to the system once the packer has left
// it and its last text is given back. One packer serves one thread.
class twLineTextPacker {
 public:
  twLineTextPacker() = default;
  ~twLineTextPacker();
  twLineTextPacker(const twLineTextPacker&) = delete;
  twLineTextPacker& operator=(const twLineTextPacker&) = delete;
  // Room for `bytes` bytes of text; null when memory is short.
  char* Alloc(size_t bytes);

 private:
  void* m_pBlock = nullptr;
  char* m_pNext = nullptr;
  size_t m_nLeft = 0;
  size_t m_nTaken = 0;  // texts handed out from the block
};

// Entries and texts currently taken (for tests).
size_t twLineStoreLiveCount();
