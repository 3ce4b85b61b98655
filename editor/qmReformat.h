// The reformat of paragraphs as a pure function: the lines of each paragraph of a text joined and
// wrapped again between a left and a right margin, aligned left, centred, right or filled out to
// both margins. Blank lines (empty or only spaces and tabs) separate paragraphs and stay as they
// are.
#pragma once

#include <vector>

struct PARAGRAPHSETTINGS;

// What the reformat needs besides the paragraph settings.
struct qmReformatRules {
  bool breakHyphens = true;        // "Reformat Break Hyphens": a line may end after a hyphen
  int eolType = 1;                 // the document's terminator: 0 CR LF, 1 LF, 2 CR
  std::vector<long long> tabStops;  // the view's tab-stop widths (empty: 8)
};

// Alignments of PARAGRAPHSETTINGS::alignment.
enum qmReformatAlignment : int { qmREFORMAT_LEFT = 0, qmREFORMAT_CENTRE = 1, qmREFORMAT_RIGHT = 2, qmREFORMAT_FILL = 3 };

// Reformats `count` characters of text into `out` (replaced). Every line end (LF, CR LF, CR CR
// LF, or a CR followed by anything else) becomes the document's terminator; NUL characters are
// dropped. Margins at or beyond the right margin are taken as one column less than it, so every
// line takes at least one character.
void qmReformatText(const wchar_t* text, long long count, const PARAGRAPHSETTINGS& settings,
                    const qmReformatRules& rules, std::vector<wchar_t>& out);

// The characters `out` is given room for at once by the reformat of `count` characters; a text
// whose lines grow by more than an eighth makes it grow further.
long long qmReformatRoom(long long count);

// Widens the gaps between the words of a line (after its first `indent` characters) by `extra`
// spaces in all, from the left in the fill rule's order.
void qmReformatFill(std::vector<wchar_t>& line, long long indent, long long extra);
