// The search of a text control's own segment text: a find request's plain text or legacy
// expression matched character by character over wide text, with the request's case,
// whole-word and direction options, a column filter and counting limits. The control runs it
// on its segment so that a find sees the edits not yet written to the file.
//
// Characters that stand for a zero byte or for an undecodable byte match no character of a find
// text, as the file scanner finds none there. Case folding (without "match case") lowers A-Z and
// the Latin-1 capitals except the multiplication sign.
#pragma once

#include <cstdint>

class FINDSTRUCT;

namespace qmSegmentScan {

// Forward scan of text[0, available). `before` is the character before text[0] (0 at the start
// of the data): a leading "^" matches at 0 only at the start, after a line feed, or after a CR
// that text[0] is no line feed for (as at every other index). Index 0 always counts as a word
// start. `limit` (-1 none): matches must end within the first `limit`
// characters. `countLimit` (-1 none): stop after that many matches. Columns (-1 none): only
// characters whose column after them lies in (columnFrom, columnTo] can match. First-only mode
// (firstOnly, or both limits -1) returns the first match's index, else the number of matches;
// -1 for none. The request's matchLength receives the match's length.
long long ScanDown(const wchar_t* text, long long available, long long limit, long long countLimit, wchar_t before,
                   long long columnFrom, long long columnTo, int tabWidth, bool firstOnly, FINDSTRUCT& request);

// Backward scan for the nearest match lying in [lowerLimit, start] (start: the last index a
// match may cover). Returns its start index (first-only) or the number of matches, -1 for none.
long long ScanUp(const wchar_t* text, long long start, long long lowerLimit, wchar_t before, bool firstOnly,
                 FINDSTRUCT& request);

// The backward search for expressions: the last of the successive forward matches from index 0
// that lie in [0, start].
long long ScanUpExp(const wchar_t* text, long long start, long long lowerLimit, wchar_t before, bool firstOnly,
                    FINDSTRUCT& request);

// The next match after index `first` (upward: the previous one before it, not below `end`), not
// beyond `end` downward. Sets the request's wide-character bit. True with the match's indices.
bool FindNext(const wchar_t* text, long long length, long long first, long long end, FINDSTRUCT* request,
              long long& matchStart, long long& matchEnd);

}  // namespace qmSegmentScan
