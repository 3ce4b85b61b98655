// The Artistic Style options and the argument vector of a run.
#include "qmAstyleRun.h"

#include <wx/intl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

const qmAstyleSwitch qmAstyleIndentSwitches[qmAstyleIndentCount] = {
    {"class", "-C"},
    {"switch", "-S"},
    {"case", "-K"},
    {"brackets", "--style=whitesmith"},
    {"blocks", "--style=gnu"},
    {"label", "-L"},
    {"namespace", "-N"},
    {"preprocessor", "-w"},
    {"tabs->spaces", "-t"},
    {"fill empty string", "-E"},
};

namespace {

// The switch of entry `index` of a table, or null outside it.
template <size_t N>
const char* AstyleEntry(const char* const (&table)[N], int index) {
  return index >= 0 && size_t(index) < N ? table[index] : nullptr;
}

}  // namespace

std::vector<wxString> qmAstyleArguments(const qmAstyleChoice& choice, const wxString& input) {
  static const char* const brackets[] = {"--style=java", "--style=allman", "-y", "--style=linux"};
  static const char* const padding[] = {"-p", "-P", "-D", "-d"};
  // Entry 0 of the style and mode combos is the empty one, which passes nothing.
  static const char* const styles[] = {nullptr, "--style=ansi", "--style=kr", "--style=linux", "--style=gnu",
                                       "--style=java"};
  static const char* const modes[] = {nullptr, "--mode=c", "--mode=cs", "--mode=java"};
  std::vector<wxString> arguments;
  const auto add = [&](const char* option) {
    if (option) arguments.push_back(option);
  };
  for (int bit = 0; bit < qmAstyleIndentCount; ++bit)
    if (choice.indentation & (1u << bit)) add(qmAstyleIndentSwitches[bit].option);
  if (!choice.minIndent.empty()) arguments.push_back("-m" + choice.minIndent);
  if (!choice.maxIndent.empty()) arguments.push_back("-M" + choice.maxIndent);
  add(AstyleEntry(brackets, choice.brackets));
  if (choice.breakBlocks) add("-f");
  if (choice.breakBlocksText == wxGetTranslation("all")) add("-F");
  if (choice.breakElseIf) add("-e");
  add(AstyleEntry(padding, choice.padding));
  if (choice.keepOneLineStatements) add("-o");
  if (choice.keepOneLineBlocks) add("-O");
  add(AstyleEntry(styles, choice.style));
  add(AstyleEntry(modes, choice.mode));
  arguments.push_back(input);
  return arguments;
}

int qmAstyleReadInt(const wxString& text) {
  // As atoi, but a number beyond an int's range stops at its end instead of wrapping.
  const long value = std::strtol(text.utf8_str().data(), nullptr, 10);
  return int(std::max<long>(std::min<long>(value, INT_MAX), INT_MIN));
}

std::string qmAstyleMissingTerminator(char last, qmFileEOL eol) {
  switch (eol) {
    case qmEOL_CRLF:
      return last == '\n' ? std::string() : std::string("\r\n");
    case qmEOL_LF:
      return last == '\n' ? std::string() : std::string("\n");
    case qmEOL_CR:
      return last == '\r' ? std::string() : std::string("\r");
    default:
      return std::string();
  }
}
