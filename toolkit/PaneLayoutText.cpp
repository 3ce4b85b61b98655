// Pane layout text, perspective text and fixed-row packing (see PaneLayoutText.h).
#include "PaneLayoutText.h"

#include <cstdint>

namespace kor {

namespace {

// Writes pane fields as key=value text and reads them back, and joins such texts with dock sizes
// into one perspective. Both readers first swap escaped delimiters for the two mark characters, so
// that plain searches for ";" and "|" find real separators alone. SplitPerspective puts the
// escapes back into each pane text, because LoadPaneLayoutText makes the same swap itself and
// expects escaped input. PackFixedRow stands apart and works on pane positions, not on text.
const wxChar kBarMark = wxChar(0x07);        // stands for an escaped "|" while splitting
const wxChar kSemicolonMark = wxChar(0x08);  // stands for an escaped ";" while splitting

// Leading blanks, an optional sign, then digits up to the first other character; no digits
// read as 0. The low 64 bits are kept so that callers can take the low 32 of them.
int64_t ReadDecimal(const wxString& text) {
  size_t i = 0;
  const size_t n = text.length();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < n && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned, so a number with too many digits wraps around instead of overflowing a signed type.
  uint64_t value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i].GetValue() - '0');
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

// Keeps the low 32 bits, so 4294967295 reads as -1, the same as "-1" does.
int ReadInt(const wxString& text) { return static_cast<int>(static_cast<uint32_t>(ReadDecimal(text))); }

void Trim(wxString& text) { text.Trim(true).Trim(false); }

}  // namespace

wxString EscapeDelimiters(const wxString& text) {
  wxString out;
  out.reserve(text.length());
  for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
    const wxUniChar c = *it;
    if (c == 0) break;
    if (c == ';' || c == '|') out += '\\';
    out += c;
  }
  return out;
}

// Name and caption are the free texts here, so they alone need escaping; the other values are
// plain numbers.
wxString SavePaneLayoutText(const PaneLayoutFields& p) {
  wxString out = "name=" + EscapeDelimiters(p.name) + ";";
  out += "caption=" + EscapeDelimiters(p.caption) + ";";
  out += wxString::Format("state=%u;", p.state);
  out += wxString::Format("dir=%d;layer=%d;row=%d;pos=%d;prop=%d;", p.dir, p.layer, p.row, p.pos, p.prop);
  out += wxString::Format("bestw=%d;besth=%d;autow=%d;autoh=%d;", p.bestw, p.besth, p.autow, p.autoh);
  out += wxString::Format("minw=%d;minh=%d;maxw=%d;maxh=%d;", p.minw, p.minh, p.maxw, p.maxh);
  // No ";" follows the last field. The reader copes: AfterFirst then returns an empty text, whose
  // empty key ends its loop.
  out += wxString::Format("floatx=%d;floaty=%d;floatw=%d;floath=%d", p.floatx, p.floaty, p.floatw, p.floath);
  return out;
}

void LoadPaneLayoutText(wxString text, PaneLayoutFields& p) {
  // Must come before the first split: in "name=a\;b;dir=4" the name would otherwise end after the
  // backslash.
  text.Replace("\\|", wxString(kBarMark));
  text.Replace("\\;", wxString(kSemicolonMark));
  // Wide keys: a narrow one would be converted through the locale at every comparison.
  struct IntKey {
    const wchar_t* key;
    int PaneLayoutFields::*field;
  };
  // Holds the int fields; name, caption and state have other types and get their own branches
  // below.
  static const IntKey kIntKeys[] = {
      {L"dir", &PaneLayoutFields::dir},       {L"layer", &PaneLayoutFields::layer},
      {L"row", &PaneLayoutFields::row},       {L"pos", &PaneLayoutFields::pos},
      {L"prop", &PaneLayoutFields::prop},     {L"bestw", &PaneLayoutFields::bestw},
      {L"besth", &PaneLayoutFields::besth},   {L"autow", &PaneLayoutFields::autow},
      {L"autoh", &PaneLayoutFields::autoh},   {L"minw", &PaneLayoutFields::minw},
      {L"minh", &PaneLayoutFields::minh},     {L"maxw", &PaneLayoutFields::maxw},
      {L"maxh", &PaneLayoutFields::maxh},     {L"floatx", &PaneLayoutFields::floatx},
      {L"floaty", &PaneLayoutFields::floaty}, {L"floatw", &PaneLayoutFields::floatw},
      {L"floath", &PaneLayoutFields::floath},
  };
  for (;;) {
    wxString entry = text.BeforeFirst(';');
    text = text.AfterFirst(';');
    // An entry without "=" is all key with an empty value, so a bare "layer" sets that field to 0.
    wxString key = entry.BeforeFirst('=');
    wxString value = entry.AfterFirst('=');
    key.MakeLower();
    Trim(key);
    Trim(value);
    if (key.empty()) break;
    if (key == L"name") {
      p.name = value;
    } else if (key == L"caption") {
      p.caption = value;
    } else if (key == L"state") {
      p.state = static_cast<unsigned int>(static_cast<uint64_t>(ReadDecimal(value)));
    } else {
      for (const IntKey& k : kIntKeys) {
        if (key == k.key) {
          p.*k.field = ReadInt(value);
          break;
        }
      }
    }
  }
  // The marks become plain delimiters, without backslashes, once no more splitting is to come.
  for (wxString* s : {&p.name, &p.caption}) {
    s->Replace(wxString(kBarMark), "|");
    s->Replace(wxString(kSemicolonMark), ";");
  }
}

// Pane texts must arrive escaped, since a bare "|" inside one would end its entry. A dock of
// direction 4, layer 0, row 1 and size 200 becomes "dock_size(4,0,1)=200|".
wxString JoinPerspective(const std::vector<wxString>& paneTexts, const std::vector<DockSizeEntry>& docks) {
  wxString out = "layout2|";
  for (const wxString& pane : paneTexts) out += pane + "|";
  for (const DockSizeEntry& d : docks)
    out += wxString::Format("dock_size(%d,%d,%d)=%d|", d.dir, d.layer, d.row, d.size);
  return out;
}

bool SplitPerspective(const wxString& layout, PerspectiveParts& parts) {
  // Cleared before any check, so a refused layout leaves nothing from an earlier call.
  parts = PerspectiveParts();
  wxString input = layout;
  wxString first = input.BeforeFirst('|');
  Trim(first);
  if (first != "layout2") return false;
  input = input.AfterFirst('|');
  input.Replace("\\|", wxString(kBarMark));
  input.Replace("\\;", wxString(kSemicolonMark));
  for (;;) {
    wxString entry = input.BeforeFirst('|');
    input = input.AfterFirst('|');
    entry.Trim(true);
    if (entry.empty()) break;
    if (entry.compare(0, 9, "dock_size") == 0) {
      DockSizeEntry dock;
      // For "dock_size(4,0,1)=200" this is "4,0,1"; the size is read separately from behind the
      // "=".
      const wxString numbers = entry.AfterFirst('(').BeforeLast(')');
      dock.dir = ReadInt(numbers.BeforeFirst(','));
      dock.layer = ReadInt(numbers.AfterFirst(',').BeforeFirst(','));
      dock.row = ReadInt(numbers.AfterFirst(',').AfterFirst(','));
      dock.size = ReadInt(entry.AfterFirst('='));
      parts.docks.push_back(dock);
      continue;
    }
    // The pane text keeps its escapes, so that a ";" inside a name is not taken for the end
    // of an entry when the pane text is read.
    entry.Replace(wxString(kBarMark), "\\|");
    entry.Replace(wxString(kSemicolonMark), "\\;");
    parts.panes.push_back(entry);
  }
  return true;
}

void PackFixedRow(std::vector<RowPane>& row) {
  // Runs from the front because each position builds on the one just settled. Sizes 30, 40 and 20,
  // where the middle pane has a gripper at 100, give positions 0, 100 and 140.
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i].gripper) continue;
    row[i].pos = i == 0 ? 0 : row[i - 1].pos + row[i - 1].size;
  }
}

}  // namespace kor
