// The colouring of Python sources against Python's own tokenizer: over the top-level modules
// of the installed standard library, exactly the characters the tokenizer puts in comments
// get the "Comments" colour, and exactly those of its strings (from the opening quote on)
// get the "Strings" colour.
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <string>

#include <wx/string.h>

#include "QmTest.h"
#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

// The first difference between the tokenizer's classes and the painted groups, or "".
std::string Compare(const std::wstring& text, const std::string& classes, const std::vector<PaintedChar>& painted) {
  if (painted.size() != text.size() || classes.size() != text.size())
    return "painted " + std::to_string(painted.size()) + " of " + std::to_string(text.size()) + " characters";
  long long line = 1, column = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\n') {
      ++line;
      column = 0;
      continue;
    }
    const long long group = static_cast<long long>((painted[i].fg >> 8) & 0xFF) - 0x20;
    const char expected = classes[i];
    const bool ok = expected == 'c' ? group == 1 : expected == 's' ? group == 3 : (group != 1 && group != 3);
    if (!ok) {
      const size_t lineStart = text.rfind(L'\n', i) == std::wstring::npos ? 0 : text.rfind(L'\n', i) + 1;
      const size_t lineEnd = std::min(text.find(L'\n', i), text.size());
      return "line " + std::to_string(line) + " column " + std::to_string(column) + ": tokenizer '" + expected +
             "', painted group " + std::to_string(group) + " in: " +
             wxString(text.substr(lineStart, lineEnd - lineStart)).ToStdString(wxConvUTF8);
    }
    ++column;
  }
  return "";
}

}  // namespace

TEST(PythonTokenize, CommentsAndStringsAsPythonsTokenizerSeesThem) {
  const qmtest::RunResult run = RunTokenizeClasses("");
  ASSERT_EQ(run.exitCode, 0) << run.err;

  ScopedWordFiles fake;
  TestCtrl ctrl(kPython, {8});
  std::istringstream in(run.out);
  std::string path, classes;
  int files = 0, failures = 0;
  while (std::getline(in, path) && std::getline(in, classes)) {
    const std::string bytes = qmtest::ReadFile(path);
    const std::wstring text = wxString::FromUTF8(bytes.data(), bytes.size()).ToStdWstring();
    if (text.empty()) continue;
    PaintText pt = StartState(ctrl);
    ASSERT_TRUE(ctrl.TextToML(pt, text.c_str(), static_cast<long long>(text.size()), ctrl.editor)) << path;
    const std::string difference = Compare(text, classes, PaintedChars(pt));
    ++files;
    if (!difference.empty()) {
      ++failures;
      ADD_FAILURE() << path << ": " << difference;
    }
  }
  EXPECT_GE(files, 100);
  EXPECT_EQ(failures, 0) << "of " << files << " files";
}
