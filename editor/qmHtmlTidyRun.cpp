// The HTML Tidy options and the argument vector of a run.
#include "qmHtmlTidyRun.h"

#include <climits>

const qmHtmlTidySwitch qmHtmlTidySwitches[qmHtmlTidySwitchCount] = {
    {1u << 0, "Tidy-mark", "--tidy-mark"},
    {1u << 1, "Markup", "--markup"},
    {1u << 2, "Wrap-attributes", "--wrap-attributes"},
    {1u << 3, "Wrap-script-literals", "--wrap-script-literals"},
    {1u << 4, "Wrap-asp", "--wrap-asp"},
    {1u << 5, "Wrap-jste", "--wrap-jste"},
    {1u << 6, "Wrap-php", "--wrap-php"},
    {1u << 7, "Literal-attributes", "--literal-attributes"},
    {1u << 8, "Indent", "--indent"},
    {1u << 9, "Indent-attributes", "--indent-attributes"},
    {1u << 10, "Hide-endtags", "--hide-endtags"},
    {1u << 11, "Output-xhtml", "--output-xhtml"},
    {1u << 12, "Numeric-entities", "--numeric-entities"},
    {1u << 13, "Quote-marks", "--quote-marks"},
    {1u << 14, "Quote-nbsp", "--quote-nbsp"},
    {1u << 15, "Quote-ampersand", "--quote-ampersand"},
    {1u << 16, "Uppercase-tags", "--uppercase-tags"},
    {1u << 17, "Uppercase-attributes", "--uppercase-attributes"},
    {1u << 18, "Fix-backslash", "--fix-backslash"},
    {1u << 19, "Break-before-br", "--break-before-br"},
    {1u << 20, "Clean", "--clean"},
    {1u << 21, "Logical-emphasis", "--logical-emphasis"},
    {1u << 22, "Drop-empty-paras", "--drop-empty-paras"},
    {1u << 23, "Drop-font-tags", "--drop-font-tags"},
    {1u << 24, "Enclose-text", "--enclose-text"},
    {1u << 25, "Enclose-block-text", "--enclose-block-text"},
    {1u << 26, "Fix-bad-comments", "--fix-bad-comments"},
    // The XML declaration switch, whatever the box says.
    {1u << 27, "Add-xml-space", "--add-xml-decl"},
    {qmHtmlTidyWriteBack, "Write-back", ""},
    {1u << 29, "Show-warnings", "--show-warnings"},
};

const char* const qmHtmlTidyDocTypes[qmHtmlTidyDocTypeCount] = {"auto", "omit", "strict", "transitional", "user"};

long qmHtmlTidyWrapNumber(const wxString& text) {
  size_t i = 0;
  while (i < text.length() && wxString(" \t\n\v\f\r").Find(text[i]) != wxNOT_FOUND) ++i;
  bool negative = false;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.length() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value > LONG_MAX / 10 - 9 ? LONG_MAX : value * 10 + (text[i].GetValue() - '0');
  return negative ? -value : value;
}

std::vector<wxString> qmHtmlTidyArguments(const qmHtmlTidyChoice& choice, const qmHtmlTidyTarget& target) {
  std::vector<wxString> args;
  const auto add = [&args](const wxString& option, const wxString& value) {
    args.push_back(option);
    args.push_back(value);
  };
  const auto yesNo = [&](const qmHtmlTidySwitch& row) { add(row.option, (choice.flags & row.bit) ? "true" : "false"); };
  if (!choice.configFile.empty()) {
    add("-config", choice.configFile);
  } else {
    yesNo(qmHtmlTidySwitches[0]);
    yesNo(qmHtmlTidySwitches[1]);
    add("--wrap", qmHtmlTidyWrapNumber(choice.wrap) < 1 ? wxString("0") : choice.wrap);
    for (int i = 2; i < qmHtmlTidySwitchCount; ++i)
      if (qmHtmlTidySwitches[i].bit != qmHtmlTidyWriteBack) yesNo(qmHtmlTidySwitches[i]);
    if (!choice.altText.empty()) add("--alt-text", choice.altText);
    if (choice.docType >= 0 && choice.docType < qmHtmlTidyDocTypeCount)
      add("--doctype", qmHtmlTidyDocTypes[choice.docType]);
    if (!choice.emptyTags.empty()) add("--new-empty-tags", choice.emptyTags);
    if (!choice.inlineTags.empty()) add("--new-inline-tags", choice.inlineTags);
    if (!choice.blockTags.empty()) add("--new-blocklevel-tags", choice.blockTags);
    if (!choice.preTags.empty()) add("--new-pre-tags", choice.preTags);
    switch (target.eol) {
      case qmEOL_CRLF:
        add("--newline", "CRLF");
        break;
      case qmEOL_LF:
        add("--newline", "LF");
        break;
      case qmEOL_CR:
        add("--newline", "CR");
        break;
      default:
        break;
    }
    if (target.tabSize >= 0) add("--tab-size", wxString::Format("%lld", target.tabSize));
    if (target.indentSpaces >= 0) add("--indent-spaces", wxString::Format("%lld", target.indentSpaces));
  }
  add("-f", target.reportPath);
  add("-m", target.inputPath);
  return args;
}
