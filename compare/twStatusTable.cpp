// The status-bar table of text sessions and the block summary.
#include "twStatusTable.h"

#include <wx/intl.h>

#include "twxResult.h"

namespace {

// Icon numbers: 2-way Cannot Open 1, Different 2, Match 3, Nothing 4; 3-way 7 + 4 × first +
// second. Code 18 (Nothing with Cannot Open) shows Nothing twice, as code 48.
constexpr twStatusRow kRows[] = {
    {0, twSTATE_DIFFERENT, twSTATE_DIFFERENT, 2, 12},
    {1, twSTATE_CANNOT_OPEN, twSTATE_DIFFERENT, 1, 8},
    {2, twSTATE_DIFFERENT, twSTATE_CANNOT_OPEN, 2, 11},
    {3, twSTATE_CANNOT_OPEN, twSTATE_CANNOT_OPEN, 1, 7},
    {4, twSTATE_MATCH, twSTATE_DIFFERENT, 3, 16},
    {6, twSTATE_MATCH, twSTATE_CANNOT_OPEN, 3, 15},
    {8, twSTATE_DIFFERENT, twSTATE_MATCH, 2, 13},
    {9, twSTATE_CANNOT_OPEN, twSTATE_MATCH, 1, 9},
    {12, twSTATE_MATCH, twSTATE_MATCH, 3, 17},
    {16, twSTATE_NOTHING, twSTATE_DIFFERENT, 4, 20},
    {18, twSTATE_NOTHING, twSTATE_NOTHING, 4, 22},
    {24, twSTATE_NOTHING, twSTATE_MATCH, 4, 21},
    {32, twSTATE_DIFFERENT, twSTATE_NOTHING, 2, 14},
    {33, twSTATE_CANNOT_OPEN, twSTATE_NOTHING, 1, 10},
    {36, twSTATE_MATCH, twSTATE_NOTHING, 3, 18},
    {48, twSTATE_NOTHING, twSTATE_NOTHING, 4, 22},
};
// Stands in for codes without a row, such as 5, with the same states and icons as code 0.
constexpr twStatusRow kAnyOther = {-1, twSTATE_DIFFERENT, twSTATE_DIFFERENT, 2, 12};

struct IconName {
  int number;
  const char* name;
};
// The numbers have gaps: 7 to 11 and 15, the three-way icons with Cannot Open, have no entry, so a
// lookup by them finds nothing.
constexpr IconName kIconNames[] = {
    {0, "Nothing"},       {1, "CanNotOpen2Way"}, {2, "Diff"},          {3, "Match"},
    {4, "Nothing"},       {5, "Progress2Way"},   {12, "DiffDiff"},     {13, "DiffMatch"},
    {14, "DiffNothing"},  {16, "MatchDiff"},     {17, "MatchMatch"},   {18, "MatchNothing"},
    {20, "NothingDiff"},  {21, "NothingMatch"},  {22, "NothingNothing"}, {23, "Progress3Way"},
};

}  // namespace

const twStatusRow* twStatusRows(int* count) {
  if (count) *count = static_cast<int>(sizeof kRows / sizeof kRows[0]);
  return kRows;
}

const twStatusRow& twStatusRowOf(int code) {
  // The codes are not consecutive, so a row is found by its code and never by its index.
  for (const twStatusRow& r : kRows)
    if (r.code == code) return r;
  return kAnyOther;
}

wxString twStatusStateText(int state, bool interrupted) {
  switch (state) {
    case twSTATE_CANNOT_OPEN: return _("Cannot Open");
    case twSTATE_MATCH: return _("Match");
    // An interruption changes only the wording of Nothing; the other states read the same either
    // way.
    case twSTATE_NOTHING: return interrupted ? _("Comparison interrupted") : _("Nothing");
    default: return _("Different");
  }
}

int twStatusResult(int code, bool threeWay, bool interrupted, wxString* text) {
  // Code 4 gives "Match" and icon 3 for two files, but "Match / Different" and icon 16 for three.
  // The interruption affects the text, not the icon.
  const twStatusRow& r = twStatusRowOf(code);
  if (text) {
    *text = twStatusStateText(r.first, interrupted);
    if (threeWay) *text += " / " + twStatusStateText(r.second, interrupted);
  }
  return threeWay ? r.icon3 : r.icon2;
}

const char* twStatusIconName(int number) {
  for (const IconName& n : kIconNames)
    if (n.number == number) return n.name;
  // Callers must be ready for null: code 1 in a three-way session yields icon 8, which has no
  // name.
  return nullptr;
}

twBlockCounts twCountBlocks(twxResult* list) {
  twBlockCounts c;
  if (!list) return c;
  // The list ends at a null pointer or at an entry whose letter is zero, whichever comes first.
  for (change_info* e = list->GetList(0); e && e->letter; e = e->next) {
    if (e->IsIgnored()) {
      // An ignored entry adds lines to one side only, the first for 'f' and the second for any
      // other letter, and is left out of the block count.
      if (e->letter == 'f') c.ignoredA += e->last0 - e->first0 + 1;
      else c.ignoredB += e->last1 - e->first1 + 1;
      continue;
    }
    ++c.blocks;
    // Line ranges include both ends, and 'c' counts on both sides. A 'c' entry covering 5 to 7 on
    // the first side and 5 to 5 on the second adds one block, 3 to linesA and 1 to linesB.
    if (e->letter == 'a' || e->letter == 'c') c.linesB += e->last1 - e->first1 + 1;
    if (e->letter == 'd' || e->letter == 'c') c.linesA += e->last0 - e->first0 + 1;
  }
  return c;
}

wxString twBlockSummary(int pair, int64_t blocks, int64_t linesA, int64_t linesB) {
  // A negative count means unknown and prints as N/A, while zero prints as 0. The cast matches the
  // argument to %lld whatever type int64_t is on the platform.
  auto number = [](int64_t n) { return n < 0 ? wxString(_("N/A")) : wxString::Format("%lld", static_cast<long long>(n)); };
  // Any pair other than 2 is labelled as 1 - 2.
  wxString text = pair == 2 ? _("Pair [ 2 - 3 ] -  ") : _("Pair [ 1 - 2 ] - ");
  text += number(blocks) + _(" Block(s) diff   ") + number(linesA) + " : " + number(linesB) + _(" Line(s) diff");
  return text;
}
