// The colouring scan and the line-state scanner agree about comments: over the C headers and
// the HTML documents of the system, the last character of a line is painted as a comment
// exactly when the scanner ends the line inside a comment or with the closer of one. And
// random lines of the scanners' special characters end and paint every character once.
#include <gtest/gtest.h>
#include <wx/dir.h>

#include <algorithm>
#include <memory>
#include <cwchar>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

// Each byte a character: no decoding involved.
std::wstring ReadBytes(const std::string& path) {
  const std::string bytes = qmtest::ReadFile(path);
  std::wstring text;
  text.reserve(bytes.size());
  for (const char c : bytes) text += static_cast<wchar_t>(static_cast<unsigned char>(c));
  return text;
}

struct Agreement {
  int lines = 0;
  int switching = 0;
  int differences = 0;
};

// Paints the text line by line and compares the painted end of each line with the state.
void CompareLines(const qmWordFileStore& store, const TestCtrl& ctrl, const std::string& name, const std::wstring& text,
                  Agreement& result) {
  PaintText pt = StartState(ctrl);
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = std::min(text.find(L'\n', at), text.size());
    std::wstring line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    const LS start = pt.ls;
    const auto painted = PaintOneLine(ctrl, line, pt);
    if (line.empty()) continue;
    ++result.lines;
    result.switching += pt.ls.hasSwitches;
    ASSERT_FALSE(painted.empty()) << name;
    const bool paintedComment = ((painted.back().fg >> 8) & 0xFF) == 0x21;
    // The line ends with the closer of the language in effect, having opened or continued a comment.
    qmCommentStruct endDefs;
    store.PreLoadCommentStruct(pt.ls.language, endDefs);
    const size_t n = static_cast<size_t>(endDefs.blockOffLength);
    const bool closed = n > 0 && line.size() >= n && line.compare(line.size() - n, n, endDefs.blockOff) == 0 &&
                        (start.blockComment != 0 || line.find(endDefs.blockOn) != std::wstring::npos);
    const bool endsInComment = pt.ls.blockComment != 0 || (pt.ls.flags & qmSyntax::kLineComment) || closed;
    if (paintedComment != endsInComment && ++result.differences <= 10)
      ADD_FAILURE() << name << ": painted " << (paintedComment ? "comment" : "code")
                    << " at the end of: " << wxString(line).ToStdString();
  }
}

void HeadersAgree(bool loadedWordFile) {
  wxArrayString files;
  wxDir::GetAllFiles("/usr/include", &files, "*.h", wxDIR_FILES);
  files.Sort();
  ASSERT_GT(files.size(), 50u) << "the C library headers are a build dependency";
  for (const bool nest : {false, true}) {
    ScopedWordFiles fake;
    fake.store.langs[kC].nest = nest;
    std::unique_ptr<ScopedLoadedWordFiles> loaded;
    if (loadedWordFile) loaded.reset(new ScopedLoadedWordFiles(nest));
    const TestCtrl ctrl(kC, {8});
    Agreement result;
    for (const wxString& name : files)
      CompareLines(qmWordFiles(), ctrl, name.ToStdString(), ReadBytes(name.ToStdString()), result);
    EXPECT_GT(result.lines, 10000);
    EXPECT_EQ(result.differences, 0) << "of " << result.lines << " lines, nesting " << nest;
  }
}

void HtmlAgrees(bool loadedWordFile) {
  ScopedWordFiles fake;
  std::unique_ptr<ScopedLoadedWordFiles> loaded;
  if (loadedWordFile) loaded.reset(new ScopedLoadedWordFiles());
  const TestCtrl ctrl(kHtml, {8});
  const qmtest::RunResult list =
      qmtest::Shell("ls /usr/share/doc/*/*.html /usr/share/doc/*/*/*.html 2>/dev/null | head -300");
  std::istringstream names(list.out);
  std::string name;
  int files = 0;
  Agreement result;
  while (std::getline(names, name)) {
    ++files;
    CompareLines(qmWordFiles(), ctrl, name, ReadBytes(name), result);
  }
  EXPECT_GT(files, 0);
  EXPECT_GT(result.switching, 0);  // script and style elements were met
  EXPECT_EQ(result.differences, 0) << "of " << result.lines << " lines, " << result.switching << " with switches";
}

}  // namespace

TEST(PainterAndScanner, AgreeAboutCommentsInSystemHeaders) { HeadersAgree(false); }
TEST(PainterAndScanner, AgreeAboutCommentsInHtmlDocuments) { HtmlAgrees(false); }
// The same over the languages as the language table reads them from a word file.
TEST(PainterAndScanner, AgreeAboutCommentsInSystemHeadersOverALoadedWordFile) { HeadersAgree(true); }
TEST(PainterAndScanner, AgreeAboutCommentsInHtmlDocumentsOverALoadedWordFile) { HtmlAgrees(true); }

// Random lines made of the characters that matter to the scanners, in every language of the
// fake store: every scan ends, every character is painted once, and the state stays in range.
// Over the system's MIME database and its HTML documents, quotes in element text open no
// strings: no line ends inside a string but one of an attribute value, the text of every one-line
// comment element of the database (translations such as "ROM d'Atari 2600") is painted as no
// string, and its language attribute's value is. The languages take both quotes, as the word
// files the editor ships do.
TEST(PainterAndScanner, QuotesInElementTextOfSystemMarkupAreNoStrings) {
  ScopedWordFiles fake;
  for (const long long lang : {kXml, kHtml}) {
    fake.store.langs[lang].cs.quote2 = L'\'';
    fake.store.langs[lang].multiLineStrings = true;
  }
  const std::string mime = "/usr/share/mime/packages/freedesktop.org.xml";
  const qmtest::RunResult html =
      qmtest::Shell("ls /usr/share/doc/*/*.html /usr/share/doc/*/*/*.html 2>/dev/null | head -300");
  std::vector<std::pair<std::string, long long>> files = {{mime, kXml}};
  std::istringstream names(html.out);
  for (std::string name; std::getline(names, name);) files.push_back({name, kHtml});
  ASSERT_GT(files.size(), 1u);
  int lines = 0, elements = 0, apostrophes = 0, openAtEnd = 0;
  for (const auto& [name, lang] : files) {
    const TestCtrl ctrl(lang, {8});
    PaintText pt = StartState(ctrl);
    const std::wstring text = ReadBytes(name);
    ASSERT_FALSE(text.empty()) << name;
    for (size_t at = 0; at < text.size();) {
      const size_t end = std::min(text.find(L'\n', at), text.size());
      std::wstring line = text.substr(at, end - at);
      at = end + 1;
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      const auto painted = PaintOneLine(ctrl, line, pt);
      ++lines;
      // Only an attribute value that the document breaks over lines (a few) goes on.
      if ((pt.ls.flags & (qmSyntax::kString1 | qmSyntax::kString2)) && ++openAtEnd <= 10) {
        const size_t value = line.rfind(L"=\"");
        EXPECT_TRUE(value != std::wstring::npos && line.find(L'"', value + 2) == std::wstring::npos)
            << name << ": a string open at the end of: " << wxString(line).ToStdString();
      }
      // <comment xml:lang="ll">text</comment> alone on its line.
      const size_t open = line.find(L"<comment xml:lang=\"");
      const size_t textStart = line.find(L"\">", open);
      const size_t close = line.find(L"</comment>");
      if (lang != kXml || open == std::wstring::npos || textStart == std::wstring::npos || close == std::wstring::npos ||
          close < textStart || painted.size() != line.size())
        continue;
      ++elements;
      apostrophes += line.find(L'\'', textStart) < close;
      auto isString = [&](size_t k) { return ((painted[k].fg >> 8) & 0xFF) == 0x23; };
      EXPECT_TRUE(isString(open + 18) && isString(textStart)) << wxString(line).ToStdString();
      for (size_t k = textStart + 2; k < close; ++k)
        if (isString(k)) {
          ADD_FAILURE() << "element text painted as a string: " << wxString(line).ToStdString();
          break;
        }
    }
  }
  EXPECT_GT(lines, 50000);
  EXPECT_GT(elements, 10000);
  EXPECT_GT(apostrophes, 50);  // the text the database's translations hold
  EXPECT_LE(openAtEnd, 10) << "of " << lines << " lines";
}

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
    const TestCtrl ctrl(fileType);
    PaintText pt = StartState(ctrl);
    for (int n = 0; n < 400; ++n) {
      std::wstring line;
      const int parts = static_cast<int>(next() % 40);
      for (int k = 0; k < parts; ++k) line += kPieces[next() % (sizeof kPieces / sizeof *kPieces)];
      const auto painted = PaintOneLine(ctrl, line, pt);
      ASSERT_EQ(painted.size(), line.size()) << "language " << fileType << " line " << n;
      for (const auto& c : painted) ASSERT_FALSE(c.c >= 0xD800 && c.c <= 0xDFFF);
      ASSERT_GE(pt.ls.depth, 0);
      ASSERT_TRUE(pt.ls.blockComment >= -1 && pt.ls.blockComment <= 1);
      ASSERT_TRUE(pt.ls.language >= -1 && pt.ls.language < kCount);
      ASSERT_EQ(pt.charsDone, static_cast<int>(line.size()));
    }
  }
}
