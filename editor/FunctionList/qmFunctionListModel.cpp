// The function list pane's results without the window (see qmFunctionListModel.h).
#include "qmFunctionListModel.h"

#include <algorithm>
#include <limits>

bool fgr_atoz(const FUNCTION_GROUP_RESULT& a, const FUNCTION_GROUP_RESULT& b) {
  return a.name.Lower().compare(b.name.Lower()) < 0;
}

// Element k of the returned vector is the index of the result shown at place k. For the names "b",
// "A", "a", A to Z gives 1, 2, 0 and Z to A gives 0, 2, 1.
std::vector<size_t> qmFunctionListOrder(const std::vector<FUNCTION_GROUP_RESULT>& results, int mode) {
  std::vector<size_t> order(results.size());
  // Any mode other than the two sorted ones returns this identity order.
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (mode == qmFUNCLIST_ATOZ || mode == qmFUNCLIST_ZTOA) {
    // Lower-case each name once, not at every comparison: lists run to tens of thousands.
    std::vector<std::pair<wxString, size_t>> keys;
    keys.reserve(results.size());
    for (size_t i = 0; i < results.size(); ++i) keys.emplace_back(results[i].name.Lower(), i);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::pair<wxString, size_t>& a, const std::pair<wxString, size_t>& b) {
                       return a.first.compare(b.first) < 0;
                     });
    if (mode == qmFUNCLIST_ZTOA) std::reverse(keys.begin(), keys.end());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].second;
  }
  return order;
}

int qmFunctionListToggledMode(int current, int mode) { return current == mode ? qmFUNCLIST_UNSORTED : mode; }

void qmFunctionListShiftResult(FUNCTION_GROUP_RESULT& result, long long firstLine, long long delta) {
  if (result.firstLine < firstLine) return;
  result.firstLine += delta;
  result.lastLine += delta;
}

void qmFunctionListShiftLines(std::vector<FUNCTION_GROUP_RESULT>& results, long long firstLine, long long delta) {
  for (FUNCTION_GROUP_RESULT& result : results) qmFunctionListShiftResult(result, firstLine, delta);
}

wxString qmFunctionListStripBreaks(const wxString& text, int& removed) {
  wxString name = text;
  removed = 0;
  // The pair goes first so that it counts as one break: "a\r\nb\n" becomes "ab" with `removed` 2,
  // where taking "\n" first would make it 3.
  for (const wchar_t* brk : {L"\r\n", L"\n", L"\r"}) removed += name.Replace(brk, wxEmptyString, true);
  return name;
}

bool qmFunctionListInsertReport(std::vector<FUNCTION_GROUP_RESULT>& results, const FUNCTION_GROUP_RESULT& report,
                                const std::function<bool()>& excluded) {
  // The search relies on `results` being sorted by the same comparison; the repeat test below
  // looks only at the place found.
  auto at = std::lower_bound(results.begin(), results.end(), report, fgr_line_compare);
  if (at != results.end() && at->path == report.path && at->firstLine == report.firstLine &&
      at->lastLine == report.lastLine)
    return false;
  // Asked only once the report is known not to be a repeat; an empty function excludes nothing.
  if (excluded && excluded()) return false;
  results.insert(at, report);
  return true;
}

void qmFunctionListSegments(qmFunctionListLineSource* lines, bool mixedLanguage, int language,
                            std::vector<FUNCTIONLIST_MULTISYNTYPE>& list) {
  // The tests run left to right, so a null `lines` is never called; a count of 0 leads to the
  // default run below.
  const long long count = lines && mixedLanguage && language != -1 ? lines->LineCount() : 0;
  if (count >= 2) {
    const wxString path = lines->DocumentPath();
    int runLanguage = language;
    long long line = 0;  // the first line to compare with the run's language
    for (;;) {
      while (line < count && lines->LineLanguage(line) == runLanguage) ++line;
      FUNCTIONLIST_MULTISYNTYPE run;
      run.documentPath = path;
      run.fileLanguage = language;
      run.language = runLanguage;
      run.lineCount = count;
      if (line >= count) {
        run.nextLanguage = runLanguage;
        run.nextLine = count;
        run.endPosition = std::numeric_limits<long long>::max();
        list.push_back(run);
        break;
      }
      const int next = lines->LineLanguage(line);
      run.nextLanguage = next;
      run.nextLine = line + 1;
      run.endPosition = lines->LineStart(line);
      list.push_back(run);
      // The line that ended the run opens the next one.
      runLanguage = next;
      ++line;
    }
  }
  // Runs are appended, so a list that came in filled gets no default run.
  if (list.empty()) {
    FUNCTIONLIST_MULTISYNTYPE whole;
    whole.fileLanguage = whole.language = language;
    whole.nextLanguage = -1;
    whole.lineCount = -1;
    whole.nextLine = 0;
    whole.endPosition = 0;
    list.push_back(whole);
  }
}
