// One line of a compare side's line table (twLineTable): UTF-8 text with its line end, tab
// count and the row kind the aligned display gives it (its block and row number are kept by
// the display, beside the table; an edited text is kept beside the texts, see twEditedOf).
#pragma once
#include <cstdint>

// Flags of a line.
enum : uint8_t {
  twLINE_INSERTED = 0x01,
  twLINE_PLACED = 0x02,
  twLINE_PARTNER = 0x04,
  twLINE_OWN_TEXT = 0x08,
  twLINE_EDITED = 0x10,
  twLINE_LF = 0x40,
  twLINE_CR = 0x80
};

struct EditedData {
  uint64_t length = 0;
  char* text = nullptr;  // zero-terminated, owned
};

struct LineTableItem {
  uint8_t type = 0;    // line type 0 to 7
  char letter = 0;     // letter of the row that shows the line
  uint8_t flags = 0;   // twLINE_ flags
  uint8_t mark = 0;    // bit 0: position mark
  // Counts below fit 32 bits: a side holds at most a few million lines of a file of limited
  // size. A side holds millions of entries, so every byte of one counts.
  uint32_t tabs = 0;
  uint64_t length = 0;  // bytes of the text, line end included
  char* text = nullptr;  // zero-terminated; owned (slot 2 shares slot 1's texts)
};
static_assert(sizeof(LineTableItem) == 24, "a side holds millions of entries");

// The edited record of a line, null when it has none. Few lines are edited, so the records are
// kept beside the tables under the address of the line's text rather than in every entry:
// entries that share a text (the second view of a file) share its record, a copy of an entry
// reaches it as the entry does, and it goes when the text is given back (twFreeLineText).
const EditedData* twEditedOf(const LineTableItem& item);
// Makes `record` (owned from then on) the line's edited record in place of the one it has;
// null only drops that one. A line without a text holds none: the record is freed and false
// returned.
bool twSetEdited(const LineTableItem& item, EditedData* record);

// The text of a line and its length: its own text when fileText or flag twLINE_OWN_TEXT is
// set, else its edited text when it carries one; true when the edited text was taken.
inline bool twLineTextOf(const LineTableItem& item, bool fileText, const char*& text,
                         uint64_t& length) {
  if (!fileText && !(item.flags & twLINE_OWN_TEXT) && (item.flags & twLINE_EDITED)) {
    if (const EditedData* e = twEditedOf(item)) {
      text = e->text;
      length = e->length;
      return true;
    }
  }
  text = item.text;
  length = item.length;
  return false;
}

// The text of a line as twLineTextOf chooses it. `edited` tells which was taken. With copy, a
// new zero-terminated copy (length + 2 bytes, free with delete[]) is returned.
const char* GetERLineFromItem(const LineTableItem* item, bool fileText, int64_t* length,
                              int* edited = nullptr, bool copy = false);
EditedData* CopyEditedData(const EditedData* record);
void ClearEditedData(EditedData*& record);
// Frees a line's own storage (text and with it its edited record, unless shared).
void FreeLineTableItem(LineTableItem* item, bool freeText);
