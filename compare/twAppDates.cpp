// Date and time texts of the application helpers: the pattern elements of the print header
// and footer, the in-place pattern formatter and the file browser's form.
#include "korLocaleText.h"
#include "twAppHelpers.h"
#include "twConfig.h"

namespace {

enum : unsigned char {
  kLiteral = 0,
  kSpace = 25,
  kDateSeparator = 26,
  kTimeSeparator = 27,
  kLastCode = 27
};

// Element texts by code 1..27.
const char* const kElements[] = {nullptr, "h",  "hh",  "H",    "HH", "m",  "mm",
                                  "s",     "ss", "t",   "tt",   "d",  "dd", "ddd",
                                  "dddd",  "M",  "MM",  "MMM",  "MMMM", "yy", "yyyy",
                                  "D",     "DDD", "w",  "ww",   "~",  "/",  ":"};

wxString Number(int value) { return wxString::Format("%d", value); }
wxString TwoDigits(int value) { return wxString::Format("%02d", value); }
int TwelveHour(int hour) { return hour > 12 ? hour - 12 : hour; }

// Replaces `run` characters at index by text and moves the index past the text.
void Replace(wxString& pattern, int& index, int run, const wxString& text) {
  pattern.replace(index, run, text);
  index += static_cast<int>(text.length());
}

}  // namespace

unsigned char twAppHelpers::GetDateTimeFormatData(const wxString& element) {
  for (unsigned char code = 1; code <= kLastCode; ++code)
    if (element == kElements[code]) return code;
  return kLiteral;
}

wxString twAppHelpers::GetUsersDateTimeString(unsigned char code, const wxString& element,
                                              const wxDateTime* when, int date, int time) {
  if (!when) return wxString();
  if (code == kLiteral || code > kLastCode) return element;
  if (code == kSpace) return " ";
  const bool isTime = code <= 10 || code == kTimeSeparator;
  if (isTime ? !time : !date) return wxString();
  const wxDateTime::Tm tm = when->GetTm();
  const wxDateTime::WeekDay weekDay = when->GetWeekDay();
  const int dayOfYear = when->GetDayOfYear();
  switch (code) {
    case 1: return Number(TwelveHour(tm.hour));
    case 2: return TwoDigits(TwelveHour(tm.hour));
    case 3: return Number(tm.hour);
    case 4: return TwoDigits(tm.hour);
    case 5: return Number(tm.min);
    case 6: return TwoDigits(tm.min);
    case 7: return Number(tm.sec);
    case 8: return TwoDigits(tm.sec);
    case 9: return tm.hour >= 12 ? "P" : "A";
    case 10: return tm.hour >= 12 ? "PM" : "AM";
    case 11: return Number(tm.mday);
    case 12: return TwoDigits(tm.mday);
    case 13: return wxDateTime::GetWeekDayName(weekDay, wxDateTime::Name_Abbr);
    case 14: return wxDateTime::GetWeekDayName(weekDay, wxDateTime::Name_Full);
    case 15: return Number(tm.mon + 1);
    case 16: return TwoDigits(tm.mon + 1);
    case 17: return wxDateTime::GetMonthName(tm.mon, wxDateTime::Name_Abbr);
    case 18: return wxDateTime::GetMonthName(tm.mon, wxDateTime::Name_Full);
    case 19: {
      const wxString year = Number(tm.year);
      return year.length() > 2 ? year.Right(2) : year;
    }
    case 20: return Number(tm.year);
    case 21: return Number(dayOfYear);
    case 22: return wxString::Format("%03d", dayOfYear);
    case 23: return Number(dayOfYear / 7 + 1);
    case 24: return TwoDigits(dayOfYear / 7 + 1);
    default: return element;  // the two separators
  }
}

wxString twAppHelpers::GetSystemDTF(int order) {
  const wxString pattern = twConfig::Instance()->displaySetDateAndTimeFormat_;
  if (!pattern.empty()) return pattern;
  const wxString sep = GetSystemDateTimeSeparator(1), timeSep = GetSystemDateTimeSeparator(0);
  wxString date;
  switch (order) {
    case 1: date = "d" + sep + "M" + sep + "yyyy"; break;
    case 2: date = "yyyy" + sep + "M" + sep + "d"; break;
    default: date = "M" + sep + "d" + sep + "yyyy"; break;
  }
  return date + " H" + timeSep + "mm" + timeSep + "ss";
}

int twAppHelpers::ConsecutiveCountOfChar(wchar_t c, int start, const wxString& text) {
  int count = 0;
  for (size_t i = start; start >= 0 && i < text.length() && text[i] == c; ++i) ++count;
  return count;
}

void twAppHelpers::GetDateTimeString(wxString& pattern, const wxDateTime& when) {
  int index = 0;
  while (index < static_cast<int>(pattern.length())) {
    switch (static_cast<wchar_t>(pattern[index].GetValue())) {
      case 'h': GetTwelveHoursFormat(pattern, index, when); break;
      case 'H': GetTwentyFourHoursFormat(pattern, index, when); break;
      case 'm': GetMinutesFormat(pattern, index, when); break;
      case 's': GetSecondsFormat(pattern, index, when); break;
      case 't': GetAntePostMeridianFormat(pattern, index, when); break;
      case 'd': GetDayOfMonthFormat(pattern, index, when); break;
      case 'M': GetMonthFormat(pattern, index, when); break;
      case 'y': GetYearFormat(pattern, index, when); break;
      case 'D': GetDayOfYearFormat(pattern, index, when); break;
      case 'w': GetWeekNumberFormat(pattern, index, when); break;
      case '~': GetSpaceFormat(pattern, index, when); break;
      default: ++index; break;
    }
  }
}

namespace {

// The shared shape of the numeric element functions: a run of one gives the plain number, a
// run of two the number with two digits; other runs stay as written.
void NumberElement(wxString& text, int& index, wchar_t letter, int value) {
  const int run = twAppHelpers::ConsecutiveCountOfChar(letter, index, text);
  if (run == 1)
    Replace(text, index, 1, Number(value));
  else if (run == 2)
    Replace(text, index, 2, TwoDigits(value));
  else
    index += run;
}

// A run of one or two gives the number, three the first three characters of the full name,
// four the full name.
void NameElement(wxString& text, int& index, wchar_t letter, int value, const wxString& name) {
  const int run = twAppHelpers::ConsecutiveCountOfChar(letter, index, text);
  if (run == 3)
    Replace(text, index, 3, name.Left(3));
  else if (run == 4)
    Replace(text, index, 4, name);
  else if (run <= 2)
    NumberElement(text, index, letter, value);
  else
    index += run;
}

}  // namespace

void twAppHelpers::GetTwelveHoursFormat(wxString& text, int& index, const wxDateTime& when) {
  NumberElement(text, index, 'h', TwelveHour(when.GetHour()));
}

void twAppHelpers::GetTwentyFourHoursFormat(wxString& text, int& index, const wxDateTime& when) {
  NumberElement(text, index, 'H', when.GetHour());
}

void twAppHelpers::GetMinutesFormat(wxString& text, int& index, const wxDateTime& when) {
  NumberElement(text, index, 'm', when.GetMinute());
}

void twAppHelpers::GetSecondsFormat(wxString& text, int& index, const wxDateTime& when) {
  NumberElement(text, index, 's', when.GetSecond());
}

void twAppHelpers::GetAntePostMeridianFormat(wxString& text, int& index,
                                             const wxDateTime& when) {
  const int run = ConsecutiveCountOfChar('t', index, text);
  const bool pm = when.GetHour() > 11;
  if (run == 1)
    Replace(text, index, 1, pm ? "p" : "a");
  else if (run == 2)
    Replace(text, index, 2, pm ? "pm" : "am");
  else
    index += run;
}

void twAppHelpers::GetDayOfMonthFormat(wxString& text, int& index, const wxDateTime& when) {
  NameElement(text, index, 'd', when.GetDay(),
              wxDateTime::GetWeekDayName(when.GetWeekDay(), wxDateTime::Name_Full));
}

void twAppHelpers::GetMonthFormat(wxString& text, int& index, const wxDateTime& when) {
  const wxDateTime::Month month = when.GetMonth();
  NameElement(text, index, 'M', month + 1,
              wxDateTime::GetMonthName(month, wxDateTime::Name_Full));
}

void twAppHelpers::GetYearFormat(wxString& text, int& index, const wxDateTime& when) {
  const int run = ConsecutiveCountOfChar('y', index, text);
  const wxString year = Number(when.GetYear());
  if (run == 2)
    Replace(text, index, 2, year.Mid(2));
  else if (run == 4)
    Replace(text, index, 4, wxString::Format("%4d", when.GetYear()));
  else
    index += run;
}

void twAppHelpers::GetDayOfYearFormat(wxString& text, int& index, const wxDateTime& when) {
  const int run = ConsecutiveCountOfChar('D', index, text);
  const int day = when.GetDayOfYear();
  if (run == 1)
    Replace(text, index, 1, Number(day));
  else if (run == 3)
    Replace(text, index, 3, wxString::Format("%03d", day));
  else
    index += run;
}

void twAppHelpers::GetWeekNumberFormat(wxString& text, int& index, const wxDateTime& when) {
  NumberElement(text, index, 'w', when.GetWeekOfYear(wxDateTime::Monday_First));
}

void twAppHelpers::GetSpaceFormat(wxString& text, int& index, const wxDateTime&) {
  Replace(text, index, 1, " ");
}

wxString twAppHelpers::GetFinderDateTimeString(const wxDateTime& when) {
  return kor::GetFinderDateTimeString(when);
}
