// Where the code of one line lies: whether a position is outside comments and strings, and
// the last such position, from the syntax state at the line start. The brace and fold
// scanners share these; they keep no state and take no lock.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cwctype>
#include <iterator>
#include <string>
#include <vector>

#include "qmTextCtrlCore.h"
#include "qmWordFileStore.h"

namespace qmLineCode {

// The state a scanner starts a line from: the line-comment marks never carry into a line,
// open strings only in languages with multi-line strings.
inline void StartOfLine(LS& ls) {
  const qmWordFileStore& store = qmWordFiles();
  ls.flags &= ~(qmSyntax::kLineComment | qmSyntax::kLineContinued);
  if (!store.MultiLineStringEnabled(ls.language)) ls.flags &= ~qmSyntax::kStringBits;
}

// True when text[at] lies outside comments and strings: the state after text[0 .. at) read
// from `start` (whose switches are the line's).
inline bool IsCode(const wchar_t* text, long long at, const LS& start, const std::vector<long long>& tabStops) {
  qmCommentStruct cs;
  qmWordFiles().PreLoadCommentStruct(start.language, cs);
  LS ls = start;
  long long flags = ls.flags;
  const long long B = qmTextCtrlCore::IsBlockCommentOnSyntax(text, cs, at, &flags, nullptr, ls, tabStops);
  return B == 0 && (flags & (qmSyntax::kLineComment | qmSyntax::kString1 | qmSyntax::kString2)) == 0;
}

// The last position of text[0 .. length) outside comments and strings, -1 when there is none.
inline long long LastCode(const wchar_t* text, long long length, const LS& start,
                          const std::vector<long long>& tabStops) {
  const qmWordFileStore& store = qmWordFiles();
  qmCommentStruct cs;
  store.PreLoadCommentStruct(start.language, cs);
  cs.commentDepth = start.commentDepth;
  cs.altCommentDepth = start.altCommentDepth;
  long long flags = start.flags, last = -1, lastCode = -1;
  long long B = start.blockComment, lang = start.language;
  auto piece = [&](long long from, long long to) {
    if (to <= from) return;
    B = qmTextCtrlCore::IsBlockCommentOn(text + from, &cs, to - from, B, &flags, &lastCode, lang, tabStops);
    if (lastCode >= 0) last = from + std::min(lastCode, to - from - 1);
  };
  if (!start.hasSwitches) {
    piece(0, length);
    return last;
  }
  piece(0, std::min<long long>(start.switches[0].position, length));
  for (int k = 0; k < qmSyntax::kMaxSwitches; ++k) {
    const long long p = start.switches[k].position;
    if (p == qmSyntax::kSwitchEnd || p >= length) break;
    const long long next = start.switches[k].language;
    if (lang != -1) {
      if (next != lang) store.PreLoadCommentStruct(next, cs);
      lang = next;
    }
    const long long end =
        k < qmSyntax::kMaxSwitches - 1 ? std::min<long long>(start.switches[k + 1].position, length) : length;
    piece(p, end);
  }
  return last;
}

// Advances `ls` over a line as CheckLineSyntax does, the nesting depths going on with it.
inline void AdvanceLine(const wchar_t* text, LS& ls, long long length, const std::vector<long long>& tabStops,
                        long long fileType) {
  qmCommentStruct depths;
  qmWordFiles().PreLoadCommentStruct(ls.language, depths);
  qmTextCtrlCore::CheckLineSyntax(text, ls, length, &depths, tabStops, fileType);
  ls.commentDepth = static_cast<int>(depths.commentDepth);
  ls.altCommentDepth = static_cast<int>(depths.altCommentDepth);
}

// The line's switches found by CheckLineSyntax, put into its start state.
inline void TakeSwitches(LS& start, const LS& scanned) {
  start.hasSwitches = scanned.hasSwitches;
  std::copy(std::begin(scanned.switches), std::end(scanned.switches), std::begin(start.switches));
}

// ASCII other than capitals is its own lower case in every locale: only the rest is looked up.
inline void LowerInPlace(wchar_t* s, long long n) {
  for (long long i = 0; i < n; ++i)
    if (s[i] >= 0x80 || s[i] < 0 || (s[i] >= L'A' && s[i] <= L'Z')) s[i] = static_cast<wchar_t>(std::towlower(s[i]));
}

}  // namespace qmLineCode
