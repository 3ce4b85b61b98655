// Parses test arguments as the compare program parses its command line.
#pragma once
#include <string>
#include <vector>

#include <wx/cmdline.h>

#include "twxCmdLineProcessor.h"

namespace twtest {

// The arguments after the program name; the parser's result (0 when accepted, and then the
// processor holds what it found).
inline int ParseCommandLine(const std::vector<std::string>& args, twxCmdLineProcessor& processor) {
  std::vector<std::wstring> words{L"twinlenslite"};
  for (const std::string& a : args) words.push_back(wxString::FromUTF8(a).ToStdWstring());
  std::vector<wchar_t*> argv;
  for (std::wstring& w : words) argv.push_back(&w[0]);
  argv.push_back(nullptr);
  wxCmdLineParser parser;
  parser.SetCmdLine(static_cast<int>(words.size()), argv.data());
  twAddCmdLineOptions(parser);
  const int result = parser.Parse(false);
  if (result == 0) processor.ParseToken(parser);
  return result;
}

}  // namespace twtest
