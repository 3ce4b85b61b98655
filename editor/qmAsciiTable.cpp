// The rows of the ASCII table pane.
#include "qmAsciiTable.h"

#include <wx/tokenzr.h>

namespace {

// The abbreviations of the control characters 0 to 31, then the space.
const char* const kNames[33] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
                                "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "Sp"};

// Windows-1252 bytes 128 to 159; its five unassigned bytes keep their own code point.
const wchar_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                               0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

wxString PadRight(wxString text, size_t width) {
  if (text.length() < width) text.append(width - text.length(), ' ');
  return text;
}

}  // namespace

wxString qmAsciiTableRow(int code) {
  wxString row;
  if (code == 38) row += '&';
  if (code == 0 || code == 9)
    row += ' ';
  else if (code == 60)
    row += '?';
  else
    row += wxUniChar(static_cast<unsigned>(code));
  row += " \t";
  row += PadRight(code < 10 ? wxString::Format("%02d", code) : wxString::Format("%d", code), 4);
  row += '\t';
  row += wxString::Format("%02x", code);
  row += '\t';
  row += PadRight(code <= 32 ? wxString(kNames[code]) : code == 127 ? wxString("DEL") : wxString(), 3);
  row += '\t';
  if (code < 32) {
    row += '^';
    row += wxUniChar(static_cast<unsigned>(code + 64));
    row += ' ';
  } else {
    row += "   ";
  }
  return row;
}

wxArrayString qmAsciiTableRows() {
  wxArrayString rows;
  for (int code = 0; code < 256; ++code) rows.Add(qmAsciiTableRow(code));
  return rows;
}

std::array<wxString, 5> qmAsciiTableCells(const wxString& row, int code) {
  std::array<wxString, 5> cells;
  if (row.empty()) return cells;
  cells[0] = code == 60 ? wxString("<") : wxString(row[0]);
  const int tab = row.Find('\t');
  if (tab == wxNOT_FOUND) return cells;
  wxStringTokenizer fields(row.Mid(size_t(tab) + 1), "\t", wxTOKEN_RET_EMPTY_ALL);
  for (size_t i = 1; i < cells.size() && fields.HasMoreTokens(); ++i) cells[i] = fields.GetNextToken();
  return cells;
}

wchar_t qmAsciiTableInsertChar(int code) {
  if (code >= 128 && code < 160) return k1252High[code - 128];
  return static_cast<wchar_t>(code & 0xFF);
}
