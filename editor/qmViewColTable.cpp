// The text as a table: the sum of the numbers in the selection or the column block, the scan
// that proposes field widths for delimited text, and the conversions between delimited text and
// fixed-width columns through the view's conversion frame (read in chunks, written to a new
// working file, one undo step, with progress and cancel).
#include <algorithm>
#include <string>
#include <vector>

#include <wx/intl.h>
#include <wx/numformatter.h>

#include "qmViewCol.h"
#include "qmViewCore.h"

namespace {

// The most field positions a scan or conversion keeps apart.
constexpr size_t kColTableFields = 500;

// Reads from..to of the pane in pieces, handing each piece's characters to `take`: from the
// pane's segment when the range lies there, else from the working file after the pane's pending
// edits were written to it.
template <typename Take>
bool ColTableRead(qmViewCore& core, unsigned pane, long long from, long long to, Take&& take) {
  if (to <= from) return true;
  std::vector<wchar_t> text;
  if (core.IsFileRangeInSegmentOnPane(pane, from, to)) {
    if (core.GetTextOnPane(pane, text, from, to) <= 0) return false;
    take(text.data(), static_cast<long long>(text.size()));
    return true;
  }
  if (!core.Host().UpdateFile()) return false;
  qmDocumentCore* doc = core.Document();
  long long at = from;
  while (at < to) {
    const long long count = doc->ReadUniAdjust(at, to);
    if (count <= 0) return false;
    long long start = at, end = 0;
    if (!doc->ReadToUnicode(text, count, start, end, true) || end <= at) return false;
    take(text.data(), static_cast<long long>(text.size()));
    at = end;
  }
  return true;
}

// The value of the leading part of a number's text that forms a decimal number ("." the point):
// "3-4" is 3, a lone "-" 0.
double ColTableNumberValue(const std::wstring& text) {
  std::string number;
  size_t i = 0;
  if (i < text.size() && text[i] == L'-') number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const wchar_t c = text[i];
    if (c >= L'0' && c <= L'9') {
      number += char(c);
      digits = true;
    } else if (c == L'.' && !point) {
      number += '.';
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  double value = 0;
  return wxString(number).ToCDouble(&value) || value != 0 ? value : 0;
}

// The sum of the numbers of a text given in pieces.
class ColTableSum {
 public:
  ColTableSum(wchar_t lineBreak, wchar_t ignore, bool column, long long left, long long right,
              const std::vector<long long>& tabs)
      : lineBreak(lineBreak), ignore(ignore), column(column), left(left), right(right), tabs(tabs) {}

  void Take(const wchar_t* text, long long count) {
    for (long long i = 0; i < count; ++i) {
      const wchar_t c = text[i];
      if (c == L'\r' || c == L'\n' || c == lineBreak) {
        Add();
        displayColumn = 0;
        continue;
      }
      if (column) {
        const long long end = displayColumn + qmColTextWidth(&c, 1, displayColumn, tabs);
        displayColumn = end;
        if (end <= left || end > right) continue;
      }
      const bool ignored = ignore != 0 && c == ignore;
      if (!(c >= L'0' && c <= L'9') && c != L'-' && c != L'.' && !ignored) {
        Add();
        continue;
      }
      if (ignored || stopped) continue;
      if (c == L'.') {
        if (point) {
          stopped = true;
          continue;
        }
        point = true;
        decimals = 0;
      } else if (point) {
        ++decimals;
      }
      number += c;
    }
  }

  wxString Total() {
    Add();
    return wxNumberFormatter::ToString(total, static_cast<int>(std::min(mostDecimals, 1000LL)),
                                       wxNumberFormatter::Style_NoTrailingZeroes);
  }

 private:
  void Add() {
    if (!number.empty()) {
      total += ColTableNumberValue(number);
      mostDecimals = std::max(mostDecimals, decimals);
    }
    number.clear();
    decimals = 0;
    point = stopped = false;
  }

  const wchar_t lineBreak, ignore;
  const bool column;
  const long long left, right;
  const std::vector<long long>& tabs;
  long long displayColumn = 0;
  std::wstring number;
  double total = 0;
  long long decimals = 0, mostDecimals = 0;
  bool point = false, stopped = false;
};

// The width of a field: its entry, the last one beyond the list (a negative width takes none).
long long ColTableWidth(const std::vector<long long>& widths, size_t field) {
  if (widths.empty()) return 0;
  return std::max(0LL, widths[std::min(field, widths.size() - 1)]);
}

void ColTableRun(const wchar_t* line, long long length, size_t at, std::vector<wchar_t>& out,
                 std::vector<qmTextRun>& runs) {
  const long long written = static_cast<long long>(out.size() - at);
  if (written != length || !std::equal(line, line + length, out.begin() + static_cast<long>(at)))
    qmAddTextRun(runs, 0, length, static_cast<long long>(at), written);
}

// Delimited text to fixed-width fields, line by line (a long line's parts keep the state).
class ToFixedConversion : public qmLineConversion {
 public:
  ToFixedConversion(wchar_t separator, std::vector<long long> widths, bool keep, bool quote, bool doubleQuote)
      : separator(separator), widths(std::move(widths)), keep(keep), quote(quote), doubleQuote(doubleQuote) {}

  long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow&, const LineAround& around,
                              std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    const size_t at = out.size();
    for (long long i = 0; i < length; ++i) {
      const wchar_t c = line[i];
      if (c == separator && !inQuote && !inDoubleQuote) {
        EndField(out);
        if (keep) out.push_back(separator);
        ++field;
        afterSeparator = true;
        continue;
      }
      if (c == L'"' && doubleQuote) inDoubleQuote = !inDoubleQuote;
      if (c == L'\'' && quote) inQuote = !inQuote;
      if (fieldLength < ColTableWidth(widths, field)) out.push_back(c);
      ++fieldLength;
      afterSeparator = false;
    }
    if (!around.more) {
      // A last line without a terminator is copied without added spaces; a line that ends
      // right after a separator is not padded further.
      if (around.termLength > 0 && !afterSeparator) {
        EndField(out);
        for (size_t f = field + 1; f < widths.size(); ++f) {
          if (keep) out.push_back(separator);
          out.insert(out.end(), static_cast<size_t>(ColTableWidth(widths, f)), L' ');
        }
        if (keep) out.push_back(separator);
      }
      field = 0;
      fieldLength = 0;
      inQuote = inDoubleQuote = afterSeparator = false;
    }
    ColTableRun(line, length, at, out, runs);
    return length;
  }
  bool WholeFile() const override { return true; }
  bool UsesColumnBlock() const override { return false; }
  bool KeepsLineEnds() const override { return separator != L'\r' && separator != L'\n'; }
  wxString ErrorMessage() const override { return "Error converting to fixed column"; }

 private:
  void EndField(std::vector<wchar_t>& out) {
    const long long width = ColTableWidth(widths, field);
    if (fieldLength < width) out.insert(out.end(), static_cast<size_t>(width - fieldLength), L' ');
    fieldLength = 0;
    inQuote = inDoubleQuote = false;
  }

  const wchar_t separator;
  const std::vector<long long> widths;
  const bool keep, quote, doubleQuote;
  size_t field = 0;
  long long fieldLength = 0;
  bool inQuote = false, inDoubleQuote = false, afterSeparator = false;
};

// Fixed-width fields to delimited text, line by line (a long line's parts keep the state).
class FromFixedConversion : public qmLineConversion {
 public:
  FromFixedConversion(wchar_t separator, std::vector<long long> widths)
      : separator(separator), widths(std::move(widths)) {}

  long long ConvertLineAround(const wchar_t* line, long long length, const qmLineWindow&, const LineAround& around,
                              std::vector<wchar_t>& out, std::vector<qmTextRun>& runs) override {
    const size_t at = out.size();
    for (long long i = 0; i < length; ++i) {
      FillEmptyFields(out);
      const wchar_t c = line[i];
      if (atFieldStart && c == separator) {
        atFieldStart = false;
        continue;
      }
      atFieldStart = false;
      field.push_back(c);
      // (A last field of width 0 takes the rest of the line whole.)
      const long long width = ColTableWidth(widths, index);
      if (static_cast<long long>(field.size()) >= width && width > 0) EndField(out);
    }
    if (!around.more) {
      FillEmptyFields(out);
      if (!field.empty()) Flush(out);
      // One separator for every field boundary the line did not reach.
      const size_t boundaries = widths.empty() ? 0 : widths.size() - 1;
      for (size_t s = separators; s < boundaries; ++s) out.push_back(separator);
      index = separators = 0;
      field.clear();
      atFieldStart = true;
    }
    ColTableRun(line, length, at, out, runs);
    return length;
  }
  bool WholeFile() const override { return true; }
  bool UsesColumnBlock() const override { return false; }
  bool KeepsLineEnds() const override { return separator != L'\r' && separator != L'\n'; }
  wxString ErrorMessage() const override { return "Error converting from fixed column"; }

 private:
  bool LastField() const { return index + 1 >= widths.size(); }
  // Fields of width 0 before the last are empty: a separator each.
  void FillEmptyFields(std::vector<wchar_t>& out) {
    while (atFieldStart && field.empty() && !LastField() && ColTableWidth(widths, index) == 0) {
      out.push_back(separator);
      ++separators;
      ++index;
    }
  }
  // The field's text without its trailing blanks (a blank that is the separator is kept).
  void Flush(std::vector<wchar_t>& out) {
    size_t n = field.size();
    while (n > 0 && ((field[n - 1] == L' ' && separator != L' ') || (field[n - 1] == L'\t' && separator != L'\t')))
      --n;
    out.insert(out.end(), field.begin(), field.begin() + static_cast<long>(n));
    field.clear();
  }
  // A full field: after the last one the line goes on as further pieces of its width.
  void EndField(std::vector<wchar_t>& out) {
    Flush(out);
    if (!LastField()) {
      out.push_back(separator);
      ++separators;
      ++index;
    }
    atFieldStart = true;
  }

  const wchar_t separator;
  const std::vector<long long> widths;
  size_t index = 0, separators = 0;
  std::vector<wchar_t> field;
  bool atFieldStart = true;
};

}  // namespace

bool qmColTableSeparator(const wxString& text, wchar_t& separator, wxString& error) {
  if (text.empty()) {
    error = "No separator character";
    return false;
  }
  if (text == "^t" || text == "^T") {
    separator = L'\t';
    return true;
  }
  if (text.length() != 1) {
    error = "Invalid Separator Character";
    return false;
  }
  separator = static_cast<wchar_t>(text[0].GetValue());
  return true;
}

bool qmColTableWidths(const wxString& text, std::vector<long long>& widths, wxString& error) {
  widths.clear();
  const std::wstring wide = text.ToStdWstring();
  auto numberAt = [&](size_t i) {
    while (i < wide.size() && (wide[i] == L' ' || wide[i] == L'\t')) ++i;
    bool negative = false;
    if (i < wide.size() && (wide[i] == L'-' || wide[i] == L'+')) negative = wide[i++] == L'-';
    long long value = 0;
    for (; i < wide.size() && wide[i] >= L'0' && wide[i] <= L'9'; ++i)
      value = std::min(value * 10 + (wide[i] - L'0'), 1LL << 40);
    return negative ? -value : value;
  };
  size_t i = 0;
  while (i < wide.size() && widths.size() < kColTableFields) {
    if (wide[i] == L',') {
      // An empty piece takes the rest of the text.
      widths.push_back(numberAt(i));
      break;
    }
    widths.push_back(numberAt(i));
    const size_t comma = wide.find(L',', i);
    if (comma == std::wstring::npos) break;
    i = comma + 1;
  }
  if (widths.empty() || (widths.size() == 1 && widths[0] == -1)) {
    error = "Invalid field lengths";
    return false;
  }
  return true;
}

wxString qmViewCol::SumColumns(wchar_t ignoreChar, wchar_t lineBreakChar) {
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  if (d.hexMode) return wxString();
  long long start = core.GetFileSelStartPosOnPane(pane, 0);
  long long end = core.GetFileSelEndPosOnPane(pane, 0);
  if (d.columnMode) {
    // The block's lines whole: from the start of the first to the start of the line after the
    // last (the sum takes only the characters inside the block's columns). The selection's end
    // lies at either edge of the block, as the block was drawn.
    start = core.GetStartOfLineFilePosOnPane(pane, start);
    const long long size = core.GetFileSizeOnPane(pane);
    const long long next = core.GetOffsetOfLineOnPane(pane, core.GetLineFromFilePosOnPane(pane, end, false) + 1);
    end = next > end && next <= size ? next : size;
  }
  return SumFile(start, end, lineBreakChar, static_cast<unsigned char>(ignoreChar & 0xFF));
}

wxString qmViewCol::SumFile(long long from, long long to, wchar_t lineBreakChar, unsigned char ignoreChar) {
  const unsigned pane = core.ActivePane();
  const qmViewData& d = core.Data(pane);
  host.BusyCursor(true);
  ColTableSum sum(lineBreakChar, wchar_t(ignoreChar), d.columnMode, std::min(d.columnStart, d.columnEnd),
                  std::max(d.columnStart, d.columnEnd), Tabs());
  ColTableRead(core, pane, from, to, [&](const wchar_t* text, long long count) { sum.Take(text, count); });
  host.BusyCursor(false);
  return sum.Total();
}

bool qmViewCol::ScanForColumns(const wxString& separatorText, wxString& widths, bool firstLineOnly, bool ignoreQuote,
                               bool ignoreDoubleQuote) {
  widths.clear();
  wchar_t separator = 0;
  if (!qmColTableSeparator(separatorText, separator, widths)) return false;
  qmDocumentCore* doc = core.Document();
  if (!doc) return true;
  const unsigned pane = core.ActivePane();
  // Lines end at the document's terminator; in CR LF files at the CR, the LF then being a
  // character of the next line's first field.
  const wchar_t terminator = doc->GetEOLType() == qmEOL_LF ? L'\n' : L'\r';
  std::vector<long long> widest(kColTableFields, -1);
  size_t field = 0, mostFields = 0;
  long long width = 0;
  bool inQuote = false, inDoubleQuote = false, lineHasText = false, done = false;
  auto record = [&] { widest[field] = std::max(widest[field], width); };
  host.BusyCursor(true);
  ColTableRead(core, pane, core.BOMSize(), core.GetFileSizeOnPane(pane), [&](const wchar_t* text, long long count) {
    for (long long i = 0; i < count && !done; ++i) {
      const wchar_t c = text[i];
      if (c == terminator) {
        record();
        mostFields = std::max(mostFields, field + 1);
        field = 0;
        width = 0;
        inQuote = inDoubleQuote = lineHasText = false;
        done = firstLineOnly;
        continue;
      }
      lineHasText = true;
      if (c == separator && !inQuote && !inDoubleQuote) {
        record();
        width = 0;
        field = std::min(field + 1, kColTableFields - 1);
        continue;
      }
      if (c == L'"' && ignoreDoubleQuote) inDoubleQuote = !inDoubleQuote;
      if (c == L'\'' && ignoreQuote) inQuote = !inQuote;
      ++width;
    }
  });
  host.BusyCursor(false);
  if (lineHasText && !done) {
    record();
    mostFields = std::max(mostFields, field + 1);
  }
  for (size_t f = 0; f < mostFields; ++f) {
    if (widest[f] < 0) continue;
    if (!widths.empty()) widths += ", ";
    widths += wxString::Format("%d", static_cast<int>(std::min(widest[f], 0x7fffffffLL)));
  }
  return true;
}

namespace {

// The checks of both conversions; the message shown for a refused input.
bool ColTableConversionInput(qmViewCore& core, const wxString& separatorText, const wxString& widthsText,
                             wchar_t& separator, std::vector<long long>& widths) {
  wxString error;
  if (widthsText.empty())
    error = "Invalid field lengths";
  else if (qmColTableSeparator(separatorText, separator, error))
    qmColTableWidths(widthsText, widths, error);
  if (error.empty()) return true;
  core.Host().ShowError(wxGetTranslation(error));
  return false;
}

bool ColTableConverted(qmConversionOutcome outcome) {
  return outcome == qmConversionOutcome::Converted || outcome == qmConversionOutcome::Unchanged;
}

}  // namespace

bool qmViewCol::ConvertFileToFixedColumns(const wxString& separatorText, const wxString& widthsText,
                                          bool keepDelimiter, bool ignoreQuote, bool ignoreDoubleQuote,
                                          const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  qmDocumentCore* doc = core.Document();
  if (!doc || doc->IsReadOnly() || core.Data(pane).hexMode) return false;
  wchar_t separator = 0;
  std::vector<long long> widths;
  if (!ColTableConversionInput(core, separatorText, widthsText, separator, widths)) return false;
  ToFixedConversion conversion(separator, std::move(widths), keepDelimiter, ignoreQuote, ignoreDoubleQuote);
  return ColTableConverted(core.ConvertLinesOnPane(pane, conversion, control));
}

bool qmViewCol::ConvertFileFromFixedColumns(const wxString& separatorText, const wxString& widthsText,
                                            const qmConversionControl& control) {
  const unsigned pane = core.ActivePane();
  qmDocumentCore* doc = core.Document();
  if (!doc || doc->IsReadOnly() || core.Data(pane).hexMode) return false;
  wchar_t separator = 0;
  std::vector<long long> widths;
  if (!ColTableConversionInput(core, separatorText, widthsText, separator, widths)) return false;
  FromFixedConversion conversion(separator, std::move(widths));
  return ColTableConverted(core.ConvertLinesOnPane(pane, conversion, control));
}
