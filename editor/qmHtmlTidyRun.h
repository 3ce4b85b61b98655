// The pieces of an HTML Tidy run that need no window: the yes/no options with their check-box
// texts, bits and switches, and the argument vector built from the options.
#pragma once
#include <wx/string.h>

#include <cstdint>
#include <vector>

#include "FileUtilities.h"

// One yes/no option: its bit in "HtmlTidyOptions", the text of its check box and its switch
// (empty for "Write-back", which only decides where the tidied text goes).
struct qmHtmlTidySwitch {
  uint32_t bit;
  const char* label;
  const char* option;
};
constexpr int qmHtmlTidySwitchCount = 30;
// In bit order, 0 to 29.
extern const qmHtmlTidySwitch qmHtmlTidySwitches[qmHtmlTidySwitchCount];
// The bit of "Write-back".
constexpr uint32_t qmHtmlTidyWriteBack = 1u << 28;

// The words of the "Doctype:" choice, by index; passed untranslated.
constexpr int qmHtmlTidyDocTypeCount = 5;
extern const char* const qmHtmlTidyDocTypes[qmHtmlTidyDocTypeCount];

// What a run is built from: the option flags (bit i set when option i is on) and the texts and
// choice of the options dialog, or a configuration file that replaces them all.
struct qmHtmlTidyChoice {
  uint32_t flags = 0;
  wxString wrap, altText, emptyTags, inlineTags, blockTags, preTags;
  int docType = 0;
  wxString configFile;
};

// What the run takes from the document and its view.
struct qmHtmlTidyTarget {
  int eol = qmEOL_LF;             // the document's line-terminator type
  long long tabSize = -1;         // "--tab-size" when not negative
  long long indentSpaces = -1;    // "--indent-spaces" when not negative
  wxString reportPath, inputPath;
};

// The arguments after the program. Every text is one argument of its own, as it stands: no shell
// reads it, so a blank, a quote or a leading "-" in a path or a setting stays part of it (a tag
// list keeps its blanks, which HTML Tidy reads as separators).
std::vector<wxString> qmHtmlTidyArguments(const qmHtmlTidyChoice& choice, const qmHtmlTidyTarget& target);

// The wrap margin's number as C's atoi reads it: leading blanks and a sign allowed, no leading
// digits counting as 0.
long qmHtmlTidyWrapNumber(const wxString& text);
