// The xmllint options and the argument vector of a run.
#include "qmXmlLintRun.h"

#include <algorithm>

const qmXmlLintSwitch qmXmlLintSwitches[qmXmlLintSwitchCount] = {
    {0x1, "Output any parsable portions of an invalid document", "--recover"},
    {0x2, "Substitute entity values for entity references", "--noent"},
    {0x4, "Substitute CDATA section by equivalent text nodes", "--nocdata"},
    {0x8, "Remove redundant namespace declarations", "--nsclean"},
    {0x10, "Output results as an HTML  file", "--htmlout"},
    {0x20, "Do not output HTML doc wrapper", "--nowrap"},
    {0x40, "Determine if the document is a valid instance of the included DTD", "--valid"},
    {0x80, "Validate after parsing is completed", "--postvalid"},
    {qmXmlLintDtd, "Use following DTD for validation:", "--dtdvalid"},
    {0x400, "Output information about the time it takes xmllint to perform the steps", "--timing"},
    {0x800, "Test for valid insertions", "--insert"},
    {0x1000, "Use the HTML parser", "--html"},
    {0x2000, "XML output", "--xmlout"},
    {0x4000, "Do not emit warnings from the parser and/or validator", "--nowarning"},
    {0x8000, "Drop ignorable blank spaces", "--noblanks"},
    {qmXmlLintIndentBit, "Indentation for output reformat and reindent:", "--format"},
    {qmXmlLintCatalogs, "Use the catalogs from:", "--catalogs"},
    {0x80000, "Do XInclude processing", "--xinclude"},
    {0x100000, "No XInclude start/end nodes", "--noxincludenode"},
    {0x200000, "Fetch external DTD", "--loaddtd"},
    {0x400000, "Inherited attributes", "--dtdattr"},
    {0x800000, "Remove DTD from output", "--dropdtd"},
    {0x1000000, "Turn on node registration", "--chkregister"},
    {qmXmlLintRelaxNg, "Use RelaxNG schema for validation:", "--relaxng"},
    {qmXmlLintSchema, "Use a W3C XML schema for validation:", "--schema"},
    {0x8000000, "Use the W3C XML Canonicalisation (C14N) to serialize the result", "--c14n"},
    {qmXmlLintOutput, "Output to File", "--output"},
};

namespace {

// The path a path option takes; null for the other options.
const wxString* XmlLintPathOf(const qmXmlLintChoice& choice, uint32_t bit) {
  switch (bit) {
    case qmXmlLintDtd:
      return &choice.dtd;
    case qmXmlLintRelaxNg:
      return &choice.relaxNg;
    case qmXmlLintSchema:
      return &choice.schema;
    case qmXmlLintOutput:
      return &choice.output;
    default:
      return nullptr;
  }
}

}  // namespace

std::vector<wxString> qmXmlLintArguments(const qmXmlLintChoice& choice, const wxString& input) {
  std::vector<wxString> arguments;
  for (const qmXmlLintSwitch& row : qmXmlLintSwitches) {
    const wxString* path = XmlLintPathOf(choice, row.bit);
    // A DTD named in its field validates whatever its box shows; every other option needs its box.
    if (!(choice.options & row.bit) && row.bit != qmXmlLintDtd) continue;
    if (path && path->empty()) continue;
    arguments.push_back(row.option);
    if (path) arguments.push_back(*path);
  }
  arguments.push_back(input);
  return arguments;
}

wxString qmXmlLintIndent(const wxString& field) {
  if (field.empty()) return wxString();
  size_t digits = (field[0] == '-' || field[0] == '+') ? 1 : 0;
  const bool number = digits < field.length() && field.find_first_not_of("0123456789", digits) == wxString::npos;
  if (number) {
    const bool negative = field[0] == '-';
    // More blanks than any indentation needs are not asked for; a huge number stops there.
    long count = 0;
    for (size_t i = digits; i < field.length() && count <= 100; ++i) count = count * 10 + (field[i] - '0');
    if (negative || count <= 0) return wxString();
    return wxString(' ', size_t(std::min(count, 100L)));
  }
  if (field.find_first_not_of(' ') == wxString::npos) return field;
  return wxString();
}
