// The pieces of an Artistic Style run that need no window: the choices of the options dialog,
// the argument vector built from them, and the line terminator the input copy must end in.
#pragma once
#include <wx/string.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FileUtilities.h"

// The indentation boxes in bit order (bit n for box n), each with its label and its switch.
struct qmAstyleSwitch {
  const char* label;
  const char* option;
};
constexpr int qmAstyleIndentCount = 10;
extern const qmAstyleSwitch qmAstyleIndentSwitches[qmAstyleIndentCount];

// What the options dialog gives a run, as its controls hold it. A combo's index is -1 when
// nothing is selected; the break-blocks combo counts by its text.
struct qmAstyleChoice {
  uint32_t indentation = 0;
  wxString minIndent, maxIndent;
  int brackets = -1;
  bool breakBlocks = false;
  wxString breakBlocksText;
  bool breakElseIf = false;
  int padding = -1;
  bool keepOneLineStatements = false;
  bool keepOneLineBlocks = false;
  int style = 0;
  int mode = 0;
};

// The arguments after the program, in command-line order, the input file last. Each is one
// argument of its own: no shell reads them, so blanks or quotes in the file's name stay data.
std::vector<wxString> qmAstyleArguments(const qmAstyleChoice& choice, const wxString& input);

// A text read as C's atoi reads it: leading blanks and a sign, then digits; 0 without digits.
int qmAstyleReadInt(const wxString& text);

// The bytes to append to a copy whose last byte is `last` (the copy holds at least one byte)
// so that it ends in the document's line terminator: CR LF (CRLF) or LF (LF) when the last
// byte is not LF, CR (CR) when it is not CR; nothing otherwise.
std::string qmAstyleMissingTerminator(char last, qmFileEOL eol);
