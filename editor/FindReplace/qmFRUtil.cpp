// Output line templates and the escapes of find and replace texts.
#include "qmFRUtil.h"

#include <charconv>
#include <utility>

#include <wx/intl.h>

#include "GlobalMessages.h"
#include "qmConfig.h"

std::shared_ptr<const qmFindTexts> qmFindTexts::Translated() {
  auto t = std::make_shared<qmFindTexts>();
  t->searching = wxGetTranslation("Searching...");
  t->fileStatus = wxGetTranslation(IDS_FIF_STATUS);
  t->searchCanceled = wxGetTranslation("Search canceled.");
  t->readError = wxGetTranslation("Error reading file '");
  t->cannotWrite = wxGetTranslation("Could not open file for write: ");
  t->fileError = wxGetTranslation("File Error");
  t->notReplaced = wxGetTranslation(
      "Not replaced: the file holds bytes that are not text in its encoding, which a Perl replace would change: ");
  t->copyNotWritten = wxGetTranslation("Its UTF-8 copy for the Perl search could not be written in %s: %s");
  t->searchTime = wxGetTranslation(IDS_TOTAL_SEARCH_TIME);
  t->itemsReplaced = wxGetTranslation(IDS_RIF_ITEMS);
  t->replacedFiles = wxGetTranslation(IDS_RIF_FILES);
  t->replaceTitle = wxGetTranslation(IDS_RIF_TITLE);
  t->functionGroup = wxGetTranslation("Function");
  t->populating = wxGetTranslation("Populating Function List: ");
  t->invalidRegex = wxGetTranslation(IDS_INVALID_REGEX);
  t->matchComplexity = wxGetTranslation(IDS_REGEX_MATCH_COMPLEXITY);
  t->bufferFull = wxGetTranslation(IDS_BUFFERFULL);
  t->fileNotWritten = wxGetTranslation("The file could not be written.");
  t->regexNotRun = wxGetTranslation("The regular expression could not be run.");
  return t;
}

bool qmFindTexts::operator==(const qmFindTexts& o) const {
  return searching == o.searching && fileStatus == o.fileStatus && searchCanceled == o.searchCanceled &&
         readError == o.readError && cannotWrite == o.cannotWrite && notReplaced == o.notReplaced && copyNotWritten == o.copyNotWritten &&
         fileError == o.fileError &&
         searchTime == o.searchTime && itemsReplaced == o.itemsReplaced && replacedFiles == o.replacedFiles &&
         replaceTitle == o.replaceTitle && functionGroup == o.functionGroup && populating == o.populating &&
         invalidRegex == o.invalidRegex && matchComplexity == o.matchComplexity && bufferFull == o.bufferFull &&
         fileNotWritten == o.fileNotWritten && regexNotRun == o.regexNotRun;
}

FindOut GetFindOut(int variant) {
  FindOut f;
  if (variant == FIND_OUTPUT_NONMATCHING_FILES) {
    f.header = f.found = f.summary = f.totalSum = true;
    f.headerText = wxGetTranslation(IDS_FIND_NONMATCHINGFILES_HEADER);
    f.foundText = wxGetTranslation(IDS_FIND_NONMATCHINGFILES_FOUND);
    f.totalSumText = wxGetTranslation(IDS_FIND_NONMATCHINGFILES_FINALSUMMARY);
    return f;
  }
  if (variant == FIND_OUTPUT_NONMATCHING_LINES) {
    f.header = f.found = f.summary = f.totalSum = true;
    f.headerText = wxGetTranslation(IDS_FIND_NONMATCHINGLINES_HEADER);
    f.foundText = wxGetTranslation(IDS_FIND_NONMATCHINGLINES_FOUND);
    f.summaryText = wxGetTranslation(IDS_FIND_NONMATCHINGLINES_FILESUMMARY);
    f.totalSumText = wxGetTranslation(IDS_FIND_NONMATCHINGLINES_FINALSUMMARY);
    return f;
  }
  const qmConfig* c = qmConfig::Instance();
  if (!c) return f;
  f.header = c->findOutHeader;
  f.headerText = c->findOutHeaderString;
  f.headerText.Replace("\\n", "\n");
  f.found = c->findOutFound;
  f.foundText = c->findOutFoundString;
  f.summary = c->findOutSummary;
  f.summaryText = c->findOutSummaryString;
  f.totalSum = c->findOutTotalSum;
  f.totalSumText = c->findOutTotalSumString;
  return f;
}

namespace {

void FindOutAppendPath(wxString& out, const wxString& path, wxUniChar form) {
  // The whole path, the form of nearly every found line, needs no search for its last slash.
  if (form != 'n' && form != 'p') {
    out += path;
    return;
  }
  const int slash = path.Find('/', true);
  if (form == 'n') {
    out += slash == wxNOT_FOUND ? path : path.Mid(slash + 1);
  } else if (form == 'p') {
    if (slash == 0)
      out += "/";
    else if (slash != wxNOT_FOUND)
      out += path.Left(slash);
  }
}

// Appends the decimal form of `value`, as the string's own number output writes it, without
// a formatted print for each found line.
void FindOutAppendNumber(wxString& out, int64_t value) {
  char digits[24];
  const std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
  wchar_t wide[24];
  const size_t n = size_t(r.ptr - digits);
  for (size_t k = 0; k < n; ++k) wide[k] = wchar_t(digits[k]);
  out.append(wide, n);
}

}  // namespace

bool ExpandFindOut(const FindOut& f, int kind, const wxString* path, const wxString* findText,
                   const wxString* lineText, const int64_t* lineNumber, const int64_t* count,
                   const int64_t* fileCount, wxString& out) {
  out.clear();
  const wxString* tmpl = nullptr;
  switch (kind) {
    case FINDOUT_HEADER: tmpl = f.header ? &f.headerText : nullptr; break;
    case FINDOUT_FOUND: tmpl = f.found ? &f.foundText : nullptr; break;
    case FINDOUT_FILE_SUMMARY: tmpl = f.summary ? &f.summaryText : nullptr; break;
    case FINDOUT_FINAL_SUMMARY: tmpl = f.totalSum ? &f.totalSumText : nullptr; break;
    default: break;
  }
  if (!tmpl || tmpl->empty()) return false;

  const wxString& t = *tmpl;
  const size_t n = t.length();
  // Room for the template with one of each text: a found line's output is made without
  // growing its string step by step.
  out.reserve(n + (path ? path->length() : 0) + (findText ? findText->length() : 0) +
              (lineText ? lineText->length() : 0) + 32);
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar ch = t[i];
    // A trailing "$" has nothing to expand and is copied as it stands.
    if (ch != '$' || i + 1 >= n) {
      out += ch;
      continue;
    }
    const wxUniChar p = t[i + 1];
    if (p == 'F') {
      if (findText) out += *findText;
    } else if (p == 'P') {
      const wxUniChar form = i + 2 < n ? t[i + 2] : wxUniChar(0);
      if (form == 'n' || form == 'p') ++i;
      if (path) FindOutAppendPath(out, *path, form);
    } else if (p == 'S') {
      if (lineText) out += *lineText;
    } else if (p == 'L') {
      if (lineNumber) FindOutAppendNumber(out, *lineNumber);
    } else if (p == 'C') {
      if (count) FindOutAppendNumber(out, *count);
    } else if (p == 'N') {
      if (fileCount) FindOutAppendNumber(out, *fileCount);
    } else {
      out += ch;
      out += p;
    }
    ++i;
  }
  out.Trim(true).Trim(false);
  return !out.empty();
}

void SplitFindOutLines(wxString& text, std::vector<wxString>& lines) {
  size_t from = 0;
  for (;;) {
    const size_t lf = text.find('\n', from);
    if (lf == wxString::npos) {
      lines.emplace_back();
      if (from == 0) lines.back().swap(text);  // the toolkit's strings copy when moved
      else lines.back() = text.Mid(from);
      break;
    }
    lines.push_back(text.Mid(from, lf - from));
    from = lf + 1;
  }
}

std::unique_ptr<std::vector<wxString>> ExtOut(const FindOut& f, int kind, const wxString* path,
                                              const wxString* findText, const wxString* lineText,
                                              const int64_t* lineNumber, const int64_t* count,
                                              const int64_t* fileCount) {
  wxString out;
  if (!ExpandFindOut(f, kind, path, findText, lineText, lineNumber, count, fileCount, out)) return nullptr;
  auto lines = std::make_unique<std::vector<wxString>>();
  SplitFindOutLines(out, *lines);
  return lines;
}

std::unique_ptr<std::vector<wxString>> ExtOut(int kind, int variant, const wxString* path,
                                              const wxString* findText, const wxString* lineText,
                                              const int64_t* lineNumber, const int64_t* count,
                                              const int64_t* fileCount) {
  return ExtOut(GetFindOut(variant), kind, path, findText, lineText, lineNumber, count, fileCount);
}

void ConvertFindReplaceString(qmFindEscapeSource* source, wxString& text, wxUniChar escape,
                              bool keepDoubled) {
  wxString out;
  const size_t n = text.length();
  for (size_t i = 0; i < n; ++i) {
    const wxUniChar ch = text[i];
    if (ch != escape || i + 1 >= n) {
      out += ch;
      continue;
    }
    const wxUniChar next = text[i + 1];
    const wxUniChar lower = next.IsAscii() ? wxUniChar(wxTolower(next)) : next;
    if (next == escape) {
      out += escape;
      if (keepDoubled) out += escape;
    } else if (lower == 't') {
      out += '\t';
    } else if (lower == 'n') {
      out += '\n';
    } else if (lower == 'r') {
      out += '\r';
    } else if (lower == 'p') {
      out += "\r\n";
    } else if (lower == 'b') {
      out += source ? source->PageBreakChar() : wxUniChar(0x0c);
    } else if (lower == 'c') {
      const wxString clip = source ? source->ClipboardText() : wxString();
      if (int64_t(clip.length()) > kFindEscapeTextLimit)
        out += ' ';
      else
        out += clip;
    } else if (lower == 's' && source && source->HasView()) {
      if (source->SelectionSize() > kFindEscapeTextLimit) {
        text.clear();
        return;
      }
      out += source->SelectedText();
    } else {
      // Not an escape: the escape character stays and the next one is read as ordinary text.
      out += ch;
      continue;
    }
    ++i;
  }
  text = out;
}
