// The colouring scan and the line-state scanner agree about comments: over the C headers of
// the system, the last character of a line is painted as a comment exactly when the line ends
// inside a block or line comment, or with the closer of one.
#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <cwchar>
#include <sstream>
#include <string>

#include "QmTest.h"
#include "TextCtrlFakes.h"

using namespace textctrl_test;

TEST(PainterAndScanner, AgreeAboutCommentsInSystemHeaders) {
  for (const bool nest : {false, true}) {
    ScopedWordFiles fake;
    fake.store.langs[kC].nest = nest;
    struct Ctrl : qmTextCtrlCore {
      Ctrl() {
        editor.SetMeasurer(&measurer);
        tabStops = {8};
        fileType = kC;
      }
      FixedMeasurer measurer{8, 16};
    } ctrl;

    wxArrayString files;
    wxDir::GetAllFiles("/usr/include", &files, "*.h", wxDIR_FILES);
    files.Sort();
    ASSERT_GT(files.size(), 50u) << "the C library headers are a build dependency";
    int lines = 0, differences = 0;
    for (const wxString& name : files) {
      const std::string bytes = qmtest::ReadFile(name.ToStdString());
      std::wstring text(bytes.begin(), bytes.end());  // each byte a character: no decoding involved
      for (auto& c : text) c = static_cast<unsigned char>(c);
      PaintText pt;
      pt.ls.language = kC;
      pt.ls.stack[0] = kC;
      size_t at = 0;
      while (at < text.size()) {
        const size_t end = std::min(text.find(L'\n', at), text.size());
        std::wstring line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == L'\r') line.pop_back();
        const LS start = pt.ls;
        pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
        pt.count = 0;
        qmTextCtrlCore::ReAllocScreenDataCheck(0, 8, pt);
        std::fill(pt.data.begin(), pt.data.begin() + 8, 0);
        pt.data[4] = mlEnd;
        ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
        if (line.empty()) continue;
        ++lines;
        const auto painted = PaintedChars(pt);
        ASSERT_FALSE(painted.empty()) << name;
        const bool paintedComment = ((painted.back().fg >> 8) & 0xFF) == 0x21;
        const bool endsInComment = pt.ls.blockComment != 0 || (pt.ls.flags & qmSyntax::kLineComment) ||
                                   (line.size() >= 2 && line.compare(line.size() - 2, 2, L"*/") == 0 &&
                                    (start.blockComment != 0 || line.find(L"/*") != std::wstring::npos));
        if (paintedComment != endsInComment && ++differences <= 10)
          ADD_FAILURE() << name << ": painted " << (paintedComment ? "comment" : "code")
                        << " at the end of: " << wxString(line).ToStdString();
      }
    }
    EXPECT_GT(lines, 10000);
    EXPECT_EQ(differences, 0) << "of " << lines << " lines, nesting " << nest;
  }
}

TEST(PainterAndScanner, AgreeAboutCommentsInHtmlDocuments) {
  ScopedWordFiles fake;
  struct Ctrl : qmTextCtrlCore {
    Ctrl() {
      editor.SetMeasurer(&measurer);
      tabStops = {8};
      fileType = kHtml;
    }
    FixedMeasurer measurer{8, 16};
  } ctrl;
  const qmtest::RunResult list =
      qmtest::Shell("ls /usr/share/doc/*/*.html /usr/share/doc/*/*/*.html 2>/dev/null | head -300");
  std::istringstream names(list.out);
  std::string name;
  int files = 0, lines = 0, switching = 0, differences = 0;
  while (std::getline(names, name)) {
    const std::string bytes = qmtest::ReadFile(name);
    std::wstring text(bytes.begin(), bytes.end());
    for (auto& c : text) c = static_cast<unsigned char>(c);
    ++files;
    PaintText pt;
    pt.ls.language = kHtml;
    pt.ls.stack[0] = kHtml;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = std::min(text.find(L'\n', at), text.size());
      std::wstring line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      const LS start = pt.ls;
      pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
      pt.count = 0;
      qmTextCtrlCore::ReAllocScreenDataCheck(0, 8, pt);
      std::fill(pt.data.begin(), pt.data.begin() + 8, 0);
      pt.data[4] = mlEnd;
      ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
      if (line.empty()) continue;
      ++lines;
      switching += pt.ls.hasSwitches;
      const auto painted = PaintedChars(pt);
      ASSERT_FALSE(painted.empty()) << name;
      const bool paintedComment = ((painted.back().fg >> 8) & 0xFF) == 0x21;
      auto endsWith = [&](const wchar_t* s) {
        const size_t n = wcslen(s);
        return line.size() >= n && line.compare(line.size() - n, n, s) == 0;
      };
      // Or it ends with the closer of the language in effect, having opened or continued a comment.
      qmCommentStruct endDefs;
      fake.store.PreLoadCommentStruct(pt.ls.language, endDefs);
      const bool closed = endDefs.blockOffLength > 0 && endsWith(endDefs.blockOff) &&
                          (start.blockComment != 0 || line.find(endDefs.blockOn) != std::wstring::npos);
      const bool endsInComment = pt.ls.blockComment != 0 || (pt.ls.flags & qmSyntax::kLineComment) || closed;
      if (paintedComment != endsInComment && ++differences <= 10)
        ADD_FAILURE() << name << ": painted " << (paintedComment ? "comment" : "code")
                      << " at the end of: " << wxString(line).ToStdString();
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(switching, 0);  // script and style elements were met
  EXPECT_EQ(differences, 0) << "of " << lines << " lines, " << switching << " with switches";
}

// Random lines made of the characters that matter to the scanners, in every language of the
// fake store: every scan ends, every character is painted once, and the state stays in range.
TEST(PainterAndScanner, RandomLinesInEveryLanguage) {
  ScopedWordFiles fake;
  fake.store.langs[kC].cs.literalPrefix = L'@';
  fake.store.langs[kJs].nest = true;
  SetString(fake.store.langs[kCss].cs.blockOnAlt, fake.store.langs[kCss].cs.blockOnAltLength, L"{");
  SetString(fake.store.langs[kCss].cs.blockOffAlt, fake.store.langs[kCss].cs.blockOffAltLength, L"}");
  static const wchar_t* const kPieces[] = {
      L"<",      L">",       L"/",        L"*",         L"-",       L"!",
      L"\"",     L"'",       L"#",        L"%",         L"?",       L"\\",
      L" ",      L"@",       L"_",        L"x",         L"1",       L"{",
      L"}",      L"|",       L"<script>", L"</script>", L"<style>", L"</style>",
      L"<?php",  L"?>",      L"<%",       L"%>",        L"<!--",    L"-->",
      L"/*",     L"*/",      L"//",       L"\"\"\"",    L"'''",     L"<script type=\"text/vbscript\">",
      L"<html>", L"</html>", L"<?xml",    L"<script/>", L"\xDC85",  L"\xDC00",
      L"\f"};
  unsigned seed = 12345;
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7FFF;
  };
  for (long long fileType = 0; fileType < kCount; ++fileType) {
    struct Ctrl : qmTextCtrlCore {
      explicit Ctrl(long long lang) {
        editor.SetMeasurer(&measurer);
        tabStops = {4};
        fileType = lang;
      }
      FixedMeasurer measurer{8, 16};
    } ctrl(fileType);
    PaintText pt;
    pt.ls.language = static_cast<int>(fileType);
    pt.ls.stack[0] = static_cast<int>(fileType);
    for (int n = 0; n < 400; ++n) {
      std::wstring line;
      const int parts = static_cast<int>(next() % 40);
      for (int k = 0; k < parts; ++k) line += kPieces[next() % (sizeof kPieces / sizeof *kPieces)];
      pt.ResetLine(ctrl.textColour, ctrl.backgroundColour);
      pt.count = 0;
      qmTextCtrlCore::ReAllocScreenDataCheck(0, 8, pt);
      std::fill(pt.data.begin(), pt.data.begin() + 8, 0);
      pt.data[4] = mlEnd;
      ctrl.LineToML(line.c_str(), static_cast<long long>(line.size()), pt, ctrl.editor);
      const auto painted = PaintedChars(pt);
      ASSERT_EQ(painted.size(), line.size()) << "language " << fileType << " line " << n;
      for (const auto& c : painted) ASSERT_FALSE(c.c >= 0xD800 && c.c <= 0xDFFF);
      ASSERT_GE(pt.ls.depth, 0);
      ASSERT_TRUE(pt.ls.blockComment >= -1 && pt.ls.blockComment <= 1);
      ASSERT_TRUE(pt.ls.language >= -1 && pt.ls.language < kCount);
      ASSERT_EQ(pt.charsDone, static_cast<int>(line.size()));
    }
  }
}
