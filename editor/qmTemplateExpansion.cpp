/*
 * Expands the tags of a template in place by a series of replacements over the whole text.
 * qmExpandTemplateText first handles the fixed date and time tags, then the path and selection
 * tags whose sources are given, and last the user formats, which ExpandTemplatePairs cuts out and
 * hands to the time or date interpreter. Since each step scans the whole text, it also sees what
 * earlier steps have put in, so the order of the steps affects the result.
 */
#include "qmTemplateExpansion.h"

#include <cwchar>

#include "qmCaseConversion.h"

namespace {

// One `wcsftime` conversion of `now`, in the process's locale.
wxString TemplateStrftime(const wchar_t* format, const std::tm& now) {
  wchar_t out[256];
  // The count is 0 when the result is empty or does not fit, and the buffer's content is then not
  // to be relied on. Building the string from the count gives an empty text in that case.
  const size_t n = std::wcsftime(out, sizeof out / sizeof out[0], format, &now);
  return wxString(out, n);
}

wxString TemplatePlain(int value) { return wxString::Format("%d", value); }

// The editor's own upper case, the same on every machine whatever the locale.
wxString TemplateUpper(const wxString& text) {
  wxString out;
  out.reserve(text.length());
  for (wxUniChar c : text) out += wxUniChar(CharToUpper(static_cast<wchar_t>(c.GetValue())));
  return out;
}

bool IsTemplateQuote(wxUniChar c) { return c == '\'' || c == '"'; }

// The document path cut into its folder, its file name without extension and its extension.
struct TemplatePathParts {
  wxString folder, name, extension;
};

TemplatePathParts SplitTemplatePath(const wxString& path) {
  TemplatePathParts parts;
  const size_t slash = path.find_last_of(L'/');
  wxString file = path;
  if (slash != wxString::npos) {
    parts.folder = path.substr(0, slash);
    file = path.substr(slash + 1);
  }
  // The dot is looked for in the file name alone, so one in a folder's name does not count.
  // "/a.b/notes.tar.gz" gives "/a.b", "notes.tar" and "gz"; ".profile" begins with its one dot and
  // is all name, without extension.
  const size_t dot = file.find_last_of(L'.');
  if (dot == wxString::npos || dot == 0) {
    parts.name = file;
  } else {
    parts.name = file.substr(0, dot);
    parts.extension = file.substr(dot + 1);
  }
  return parts;
}

// Replaces every pair `start` format `end` by the format's expansion, the first pair first,
// until a start tag has no end tag after it.
void ExpandTemplatePairs(wxString& text, const wxString& start, const wxString& end,
                 wxString (*interpret)(const wxString&, const std::tm&), const std::function<std::tm()>& clock) {
  for (;;) {
    // Each pass searches from the start again, because the replacement before it may have moved
    // every later position.
    const size_t open = text.find(start);
    if (open == wxString::npos) return;
    const size_t formatAt = open + start.length();
    const size_t close = text.find(end, formatAt);
    if (close == wxString::npos) return;
    const wxString format = text.substr(formatAt, close - formatAt);
    // All copies of this same pair are replaced at once, so equal formats show the same reading of
    // the clock.
    text.Replace(start + format + end, interpret(format, clock()), true);
  }
}

}  // namespace

std::tm qmTemplateLocalNow() {
  const std::time_t seconds = std::time(nullptr);
  std::tm local{};
  // localtime_r fills the struct given to it, not the static one that localtime shares between
  // callers.
  localtime_r(&seconds, &local);
  return local;
}

wxString qmTemplateTimeText(const wxString& format, const std::tm& now) {
  wxString out;
  const size_t n = format.length();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar c = format[i];
    // A doubled letter asks for the padded form and uses up both characters. "mmm" at minute 5 is
    // read as "mm" and "m" and gives "055".
    const bool pair = i + 1 < n && format[i + 1] == c;
    switch (static_cast<wchar_t>(c.GetValue())) {
      case L'H':
        out += TemplateStrftime(pair ? L"%H" : L"%k", now);
        break;
      case L'h':
        // Hours 0 and 12 both have the remainder 0 and are shown as 12; hour 13 gives 1.
        out += pair ? TemplateStrftime(L"%I", now) : TemplatePlain(now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12);
        break;
      case L'm':
        out += pair ? TemplateStrftime(L"%M", now) : TemplatePlain(now.tm_min);
        break;
      case L's':
        out += pair ? TemplateStrftime(L"%S", now) : TemplatePlain(now.tm_sec);
        break;
      case L't': {
        const wxString designator = TemplateStrftime(L"%p", now);
        out += pair ? designator : designator.Left(1);
        break;
      }
      default:
        if (!IsTemplateQuote(c)) out += c;
        // Skips the step over a pair below, so a doubled ordinary character such as "::" is
        // written twice.
        continue;
    }
    if (pair) ++i;
  }
  return out;
}

wxString qmTemplateDateText(const wxString& format, const std::tm& now) {
  // The forms of each letter, longest first, with the conversion each gives.
  struct Form {
    const wchar_t* token;
    const wchar_t* conversion;  // null: the plain number below
  };
  // The first match is taken, so the longer forms must stand before the shorter: with "MM" ahead,
  // "MMMM" would give the month's number twice, not its name.
  static const Form kForms[] = {
      {L"yyyy", L"%Y"}, {L"yy", L"%y"}, {L"y", nullptr},  {L"MMMM", L"%B"}, {L"MMM", L"%b"}, {L"MM", L"%m"},
      {L"M", nullptr},  {L"dddd", L"%A"}, {L"ddd", L"%a"}, {L"dd", L"%d"},  {L"d", L"%e"},
  };
  wxString out;
  const size_t n = format.length();
  for (size_t i = 0; i < n;) {
    const wxUniChar c = format[i];
    const Form* taken = nullptr;
    for (const Form& form : kForms) {
      const size_t len = std::wcslen(form.token);
      // Near the end of the format compare sees just the characters left, so a longer form does
      // not match there.
      if (form.token[0] == static_cast<wchar_t>(c.GetValue()) && format.compare(i, len, form.token) == 0) {
        taken = &form;
        break;
      }
    }
    if (!taken) {
      if (!IsTemplateQuote(c)) out += c;
      ++i;
      continue;
    }
    // tm_year counts from 1900 and tm_mon from 0: for March 2005 "y" gives 105 % 100 = 5 and "M"
    // gives 3.
    if (taken->conversion)
      out += TemplateStrftime(taken->conversion, now);
    else
      out += TemplatePlain(taken->token[0] == L'y' ? now.tm_year % 100 : now.tm_mon + 1);
    i += std::wcslen(taken->token);
  }
  return out;
}

void qmExpandTemplateText(wxString& text, const qmTemplateSources& sources) {
  // One reading serves all the fixed tags, so they cannot disagree when a second or a day passes
  // in between.
  const std::tm now = sources.clock();
  text.Replace("[DATE_DMY]", TemplateStrftime(L"%d/%m/%y", now), true);
  text.Replace("[DATE_MDY]", TemplateStrftime(L"%m/%d/%y", now), true);
  text.Replace("[DATE_TEXT]", TemplateStrftime(L"%A, %B %d, %Y", now), true);
  text.Replace("[TIME]", TemplateStrftime(L"%T", now), true);
  if (sources.filePath) {
    const wxString& path = *sources.filePath;
    const TemplatePathParts parts = SplitTemplatePath(path);
    text.Replace("[FULL_FILE_NAME]", path, true);
    text.Replace("[FILE_PATH]", parts.folder, true);
    text.Replace("[FILE_NAME]", parts.name, true);
    text.Replace("[FILE_EXTENSION]", "." + parts.extension, true);
    text.Replace("[FILE_EXTENSION_NP]", parts.extension, true);
  }
  if (sources.selection) {
    text.Replace("[$REPLACE$]", TemplateUpper(*sources.selection), true);
    text.Replace("[$replace$]", *sources.selection, true);
  }
  // A path or selection tag inside a user format is already replaced here, and the text it gave is
  // read as part of the format.
  ExpandTemplatePairs(text, "[TIME_USER]", "[TIME_USER_END]", qmTemplateTimeText, sources.clock);
  ExpandTemplatePairs(text, "[TIME_USER_SYS]", "[TIME_USER_SYS_END]", qmTemplateTimeText, sources.clock);
  ExpandTemplatePairs(text, "[DATE_USER]", "[DATE_USER_END]", qmTemplateDateText, sources.clock);
}
