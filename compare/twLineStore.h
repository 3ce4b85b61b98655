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

// Entries and texts currently taken (for tests).
size_t twLineStoreLiveCount();
