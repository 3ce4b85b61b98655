// The pieces of an xmllint run that need no window: the option bits with their check-box texts
// and switches, the argument vector built from them, and the indentation text.
#pragma once
#include <wx/string.h>

#include <cstdint>
#include <vector>

// One option of the run: its bit in the stored bit set, the text of its check box and its
// switch. The rows are in the order the switches go on the command line.
struct qmXmlLintSwitch {
  uint32_t bit;
  const char* label;
  const char* option;
};
constexpr int qmXmlLintSwitchCount = 27;
extern const qmXmlLintSwitch qmXmlLintSwitches[qmXmlLintSwitchCount];

// The bits whose switch takes a path.
constexpr uint32_t qmXmlLintDtd = 0x100;
constexpr uint32_t qmXmlLintIndentBit = 0x10000;
constexpr uint32_t qmXmlLintCatalogs = 0x40000;
constexpr uint32_t qmXmlLintRelaxNg = 0x2000000;
constexpr uint32_t qmXmlLintSchema = 0x4000000;
constexpr uint32_t qmXmlLintOutput = 0x10000000;

// What the options dialog gives a run: the checked bits and the six texts.
struct qmXmlLintChoice {
  uint32_t options = 0;
  wxString dtd, indent, catalog, relaxNg, schema, output;
};

// The arguments after the program, in table order, the input file last. A path option adds its
// switch and its path only when its path is not empty and, except for the DTD, which its field
// alone decides, when its box is checked. Each path is one argument of its own: no shell reads
// it, so quotes or blanks in it stay part of the name.
std::vector<wxString> qmXmlLintArguments(const qmXmlLintChoice& choice, const wxString& input);

// The text for XMLLINT_INDENT: a number (an optional sign and digits) gives that many blanks
// (none for 0 or less), a text of blanks only is itself, anything else is empty.
wxString qmXmlLintIndent(const wxString& field);
