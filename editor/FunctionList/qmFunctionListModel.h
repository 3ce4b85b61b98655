// The function list pane's results without the window: sorting, line shifts, single function
// reports and the language runs of a mixed-language document.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/string.h>

#include "qmFindTypes.h"
#include "qmFunctionListThread.h"

// Sort modes of the pane ("Sort Functions").
enum : int { qmFUNCLIST_UNSORTED = 0, qmFUNCLIST_ATOZ = 1, qmFUNCLIST_ZTOA = 2 };

// True when a's function name sorts before b's, compared in lower case.
bool fgr_atoz(const FUNCTION_GROUP_RESULT& a, const FUNCTION_GROUP_RESULT& b);

// The order of the top level of `results` in a sort mode, as indices into it: unsorted as
// given; A to Z stable, so names equal but for case keep their order; Z to A that list
// reversed. Nested results keep their order. A caller copies each result once, to where it is
// kept.
std::vector<size_t> qmFunctionListOrder(const std::vector<FUNCTION_GROUP_RESULT>& results, int mode);

// The mode after a click on a sort tool (`mode` A to Z or Z to A): that mode, or unsorted when
// it was already on.
int qmFunctionListToggledMode(int current, int mode);

// An edit at `firstLine` added `delta` lines (removed, when negative): every top-level result
// from that line on moves with it. Nested lines count from their parent and stay.
void qmFunctionListShiftLines(std::vector<FUNCTION_GROUP_RESULT>& results, long long firstLine, long long delta);
// The same for one result.
void qmFunctionListShiftResult(FUNCTION_GROUP_RESULT& result, long long firstLine, long long delta);

// The text of a function report with every line break taken out; `removed` counts them.
wxString qmFunctionListStripBreaks(const wxString& text, int& removed);

// Inserts a single reported function into results kept in line order: dropped when a result
// of the same file, line and second line stands at its place, or when `excluded` says so.
// True when it was inserted.
bool qmFunctionListInsertReport(std::vector<FUNCTION_GROUP_RESULT>& results, const FUNCTION_GROUP_RESULT& report,
                                const std::function<bool()>& excluded);

// The lines of the active pane of a view, as the language runs are read from them.
class qmFunctionListLineSource {
 public:
  virtual ~qmFunctionListLineSource() = default;
  virtual wxString DocumentPath() = 0;
  virtual long long LineCount() = 0;
  // The language in effect at the start of a line, -1 none.
  virtual int LineLanguage(long long line) = 0;
  // Where a line starts in the segment.
  virtual long long LineStart(long long line) = 0;
};

// The runs of one language each of a document in `language`. Lines are read only when `lines`
// is given, the language is a mixed-language one and there are at least 2 lines; else one
// default run of the whole file.
void qmFunctionListSegments(qmFunctionListLineSource* lines, bool mixedLanguage, int language,
                            std::vector<FUNCTIONLIST_MULTISYNTYPE>& list);
