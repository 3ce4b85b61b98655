// The walk of one line of text through the spelling service, shared by the interactive check
// and the marking of misspelled words: the line is checked chunk by chunk between punctuation
// characters, so that a word with an apostrophe or a hyphen is two pieces of text.
#pragma once

#include <functional>

class qmSpellService;

// A misspelled word at line position `position` with `length` characters, in a chunk that ends
// at a punctuation character when `cut` is 1. Returns the line position where the scan goes on,
// or a negative value to stop it.
using qmSpellWordFound = std::function<long long(long long position, long long length, long long cut)>;
// Whether a reported word is to be left alone.
using qmSpellWordIgnored = std::function<bool(const wchar_t* word, long long length)>;

// Walks line[0, length) in the service's context `tag`; an ignored word is passed over, every
// other misspelled word goes to `found`. False when `found` stopped the scan.
bool qmSpellScanLine(qmSpellService& service, int tag, const wchar_t* line, long long length,
                     const qmSpellWordIgnored& ignored, const qmSpellWordFound& found);

// The longest piece of a line the checks take at once: a longer line is checked in parts of
// this many characters.
constexpr long long kSpellLinePart = 19999;
