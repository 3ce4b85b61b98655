// One line of a compare side's line table (twLineTable): UTF-8 text with its line end, tab
// count and the row kind the aligned display gives it (its block and row number are kept by
// the display, beside the table; an edited text is kept beside the texts, see twEditedOf).
#pragma once
#include <cstdint>
#include <new>

// Flags of a line.
enum : uint8_t {
  twLINE_INSERTED = 0x01,
  twLINE_PLACED = 0x02,
  twLINE_PARTNER = 0x04,
  twLINE_OWN_TEXT = 0x08,
  twLINE_EDITED = 0x10,
  twLINE_SHARED = 0x20,  // the text is held by a line of the other side too (twLineTextHolds)
  twLINE_LF = 0x40,
  twLINE_CR = 0x80
};

struct EditedData {
  uint64_t length = 0;
  char* text = nullptr;  // zero-terminated, owned
};

// A side holds millions of entries, so an entry is two words: the text's address in the low 48
// bits of the first (every address a process of this platform is given fits them; the bits
// above repeat bit 47), its flags and row letter beside it; its length, tab count, line type and
// mark in the second.
struct LineTableItem {
  LineTableItem() : m_nText(0), flags(0), letter(0), length(0), tabs(0), type(0), mark(0) {}

 private:
  int64_t m_nText : 48;

 public:
  uint8_t flags : 8;   // twLINE_ flags
  char letter : 8;     // letter of the row that shows the line
  // A GUI side holds at most kTwMaxFileBytes, so its tab counts fit; longer lines of the
  // developer tool never reach the display's tab count.
  uint64_t length : 35;  // bytes of the text, line end included
  uint32_t tabs : 25;
  uint8_t type : 3;  // line type 0 to 7
  uint8_t mark : 1;  // position mark

  static constexpr uint64_t kMaxLength = (uint64_t(1) << 35) - 1;
  static constexpr uint32_t kMaxTabs = (uint32_t(1) << 25) - 1;

  // zero-terminated; owned (slot 2 shares slot 1's texts), or one hold of a text that a line
  // of the other side holds too (twLINE_SHARED)
  char* Text() const { return reinterpret_cast<char*>(static_cast<intptr_t>(m_nText)); }
  // Throws std::bad_alloc for an address the entry cannot hold (as when memory is short).
  void SetText(char* text) {
    m_nText = reinterpret_cast<intptr_t>(text);
    if (Text() != text) {
      m_nText = 0;
      throw std::bad_alloc();
    }
  }
  // The tab count, held up to kMaxTabs.
  void SetTabs(uint64_t n) { tabs = n > kMaxTabs ? kMaxTabs : static_cast<uint32_t>(n); }
};
static_assert(sizeof(LineTableItem) == 16, "a side holds millions of entries");
static_assert(sizeof(void*) == 8, "an entry holds a 64-bit address");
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
  text = item.Text();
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
