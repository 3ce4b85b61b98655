// The comment and string definitions of one language, as the line scanners and the painter
// read them. Filled by the word-file store; the two depth counters are the scanners' running
// state and are zeroed by every fill.
#pragma once
#include <cstddef>

#include "qmSyntaxPlainChars.h"

struct qmCommentStruct {
  static constexpr size_t kLineCommentMax = 5;   // characters of a line comment
  static constexpr size_t kBlockMax = 19;        // characters of a block-comment string

  long long commentDepth = 0;     // block comments
  long long altCommentDepth = 0;  // alternate block comments

  wchar_t escapeChar = 0;
  wchar_t literalPrefix = 0;      // character that makes the next string literal
  wchar_t continuationChar = 0;   // line-continuation character of the language type, or 0

  // Line comments, 0-terminated; each with the characters allowed before it (indexed by the
  // low 8 bits of the previous character) and five one-based column ranges (all 0: any).
  wchar_t lineComment[kLineCommentMax + 1] = {};
  wchar_t lineCommentAlt[kLineCommentMax + 1] = {};
  bool precedingChars[256];
  bool precedingCharsAlt[256];
  int validColumns[10] = {};
  int validColumnsAlt[10] = {};

  // Block comments; a length of 0 means the string is not defined.
  wchar_t blockOn[kBlockMax + 1] = {};
  wchar_t blockOff[kBlockMax + 1] = {};
  wchar_t blockOnAlt[kBlockMax + 1] = {};
  wchar_t blockOffAlt[kBlockMax + 1] = {};
  int blockOnLength = 0;
  int blockOffLength = 0;
  int blockOnAltLength = 0;
  int blockOffAltLength = 0;

  bool quotesEnabled = true;
  wchar_t quote1 = 0;
  wchar_t quote2 = 0;
  // Markup: a quote opens a string only inside a tag, from a '<' outside comments and strings
  // to its '>' (qmSyntax::QuotesInTagsOnly of the language type).
  bool quotesInTags = false;

  // The scanner's set of characters that start nothing of these definitions, with the
  // characters it was built from and the steps that pass runs of them: a scan of each display
  // line takes it from here while they stay the same, and builds it again once one of them has
  // changed.
  struct PlainMemo {
    static constexpr int kKeys = 12;
    bool known = false;
    wchar_t key[kKeys] = {};
    qmSyntaxPlainChars plain;
    qmSyntaxPlainRun runs;
  };
  PlainMemo plainMemo;

  qmCommentStruct() {
    for (bool& b : precedingChars) b = true;
    for (bool& b : precedingCharsAlt) b = true;
  }
};
