// The HTML Tidy argument vector built from the options, and the shared steps of the outside
// tools' runs: the input copy, the run with its output captured, and a result file decoded block
// by block.
#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/strconv.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "QmTest.h"
#include "qmConfig.h"
#include "qmHtmlTidyRun.h"
#include "qmToolRun.h"

namespace {

std::vector<std::string> Strings(const std::vector<wxString>& in) {
  std::vector<std::string> out;
  for (const wxString& s : in) out.push_back(s.utf8_string());
  return out;
}

std::vector<std::string> TidyArgs(const qmHtmlTidyChoice& choice, int eol = qmEOL_LF, long long tab = 4,
                                  long long indent = 8) {
  qmHtmlTidyTarget target;
  target.eol = eol;
  target.tabSize = tab;
  target.indentSpaces = indent;
  target.reportPath = "/t/QMxTidyErrorAb12";
  target.inputPath = "/t/my page'1.html";
  return Strings(qmHtmlTidyArguments(choice, target));
}

// The value that follows `option`, or "(absent)".
std::string ValueOf(const std::vector<std::string>& args, const std::string& option) {
  for (size_t i = 0; i + 1 < args.size(); ++i)
    if (args[i] == option) return args[i + 1];
  return "(absent)";
}

int Count(const std::vector<std::string>& args, const std::string& option) {
  int n = 0;
  for (const std::string& a : args) n += a == option ? 1 : 0;
  return n;
}

const std::vector<std::string> kAllFalse = {
    "--tidy-mark", "false", "--markup", "false", "--wrap", "0",
    "--wrap-attributes", "false", "--wrap-script-literals", "false", "--wrap-asp", "false",
    "--wrap-jste", "false", "--wrap-php", "false", "--literal-attributes", "false",
    "--indent", "false", "--indent-attributes", "false", "--hide-endtags", "false",
    "--output-xhtml", "false", "--numeric-entities", "false", "--quote-marks", "false",
    "--quote-nbsp", "false", "--quote-ampersand", "false", "--uppercase-tags", "false",
    "--uppercase-attributes", "false", "--fix-backslash", "false", "--break-before-br", "false",
    "--clean", "false", "--logical-emphasis", "false", "--drop-empty-paras", "false",
    "--drop-font-tags", "false", "--enclose-text", "false", "--enclose-block-text", "false",
    "--fix-bad-comments", "false", "--add-xml-decl", "false", "--show-warnings", "false",
    "--doctype", "auto", "--newline", "LF", "--tab-size", "4", "--indent-spaces", "8",
    "-f", "/t/QMxTidyErrorAb12", "-m", "/t/my page'1.html"};

// Every CR LF, CR and LF as one LF, as a view's insert makes them the document's terminators.
std::wstring Terminators(const std::wstring& text) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    out += text[i] == L'\r' ? L'\n' : text[i];
  }
  return out;
}

}  // namespace

TEST(HtmlTidyRun, NoOptionGivesEverySwitchFalseInItsOrder) {
  EXPECT_EQ(TidyArgs(qmHtmlTidyChoice()), kAllFalse);
  // "Write-back" passes nothing: it only decides where the text goes.
  qmHtmlTidyChoice writeBack;
  writeBack.flags = qmHtmlTidyWriteBack | (1u << 30) | (1u << 31);
  EXPECT_EQ(TidyArgs(writeBack), kAllFalse);
}

TEST(HtmlTidyRun, EachOptionBitTurnsOnlyItsOwnSwitchTrue) {
  for (const qmHtmlTidySwitch& row : qmHtmlTidySwitches) {
    if (row.bit == qmHtmlTidyWriteBack) continue;
    qmHtmlTidyChoice choice;
    choice.flags = row.bit;
    const std::vector<std::string> args = TidyArgs(choice);
    std::vector<std::string> want = kAllFalse;
    for (size_t i = 0; i + 1 < want.size(); ++i)
      if (want[i] == row.option) want[i + 1] = "true";
    EXPECT_EQ(args, want) << row.label;
    EXPECT_EQ(Count(args, "true"), 1) << row.label;
  }
  // The table is in bit order and every bit 0 to 29 has its row.
  for (int i = 0; i < qmHtmlTidySwitchCount; ++i) EXPECT_EQ(qmHtmlTidySwitches[i].bit, 1u << i);
  EXPECT_STREQ(qmHtmlTidySwitches[27].option, "--add-xml-decl");
  EXPECT_STREQ(qmHtmlTidySwitches[27].label, "Add-xml-space");
}

TEST(HtmlTidyRun, TextsChoicesAndTheDocumentGiveTheirArguments) {
  const struct {
    const char* what;
    qmHtmlTidyChoice choice;
    int eol;
    long long tab, indent;
    std::vector<std::pair<std::string, std::string>> values;  // option, value ("(absent)": none)
  } cases[] = {
      {"wrap letters", {0, "abc"}, qmEOL_LF, 4, 8, {{"--wrap", "0"}}},
      {"wrap negative", {0, "  -5"}, qmEOL_LF, 4, 8, {{"--wrap", "0"}}},
      {"wrap 72", {0, "72"}, qmEOL_LF, 4, 8, {{"--wrap", "72"}}},
      {"wrap as typed", {0, " 72x"}, qmEOL_LF, 4, 8, {{"--wrap", " 72x"}}},
      {"alt text is one argument", {0, "", "a picture"}, qmEOL_LF, 4, 8, {{"--alt-text", "a picture"}}},
      {"tag lists", {0, "", "", "e1 e2", "i1", "b1,b2", "p1"}, qmEOL_CRLF, 2, 3,
       {{"--new-empty-tags", "e1 e2"}, {"--new-inline-tags", "i1"}, {"--new-blocklevel-tags", "b1,b2"},
        {"--new-pre-tags", "p1"}, {"--newline", "CRLF"}, {"--tab-size", "2"}, {"--indent-spaces", "3"},
        {"--alt-text", "(absent)"}}},
      {"CR, no tab settings", {}, qmEOL_CR, -1, -1,
       {{"--newline", "CR"}, {"--tab-size", "(absent)"}, {"--indent-spaces", "(absent)"}}},
      {"unknown terminator", {}, 7, 0, 0, {{"--newline", "(absent)"}, {"--tab-size", "0"}}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> args = TidyArgs(c.choice, c.eol, c.tab, c.indent);
    for (const auto& [option, value] : c.values) EXPECT_EQ(ValueOf(args, option), value) << c.what << " " << option;
  }
  // The tag lists come in the order empty, inline, block-level, pre, before the terminators.
  qmHtmlTidyChoice tags;
  tags.emptyTags = tags.inlineTags = tags.blockTags = tags.preTags = "x";
  const std::vector<std::string> args = TidyArgs(tags);
  const auto at = [&](const char* option) { return std::find(args.begin(), args.end(), option) - args.begin(); };
  EXPECT_LT(at("--doctype"), at("--new-empty-tags"));
  EXPECT_LT(at("--new-empty-tags"), at("--new-inline-tags"));
  EXPECT_LT(at("--new-inline-tags"), at("--new-blocklevel-tags"));
  EXPECT_LT(at("--new-blocklevel-tags"), at("--new-pre-tags"));
  EXPECT_LT(at("--new-pre-tags"), at("--newline"));

  const char* const words[] = {"auto", "omit", "strict", "transitional", "user"};
  for (int type = -1; type <= 7; ++type) {
    qmHtmlTidyChoice choice;
    choice.docType = type;
    EXPECT_EQ(ValueOf(TidyArgs(choice), "--doctype"), type >= 0 && type < 5 ? words[type] : "(absent)") << type;
  }
}

TEST(HtmlTidyRun, AConfigurationFileReplacesEveryOption) {
  qmHtmlTidyChoice choice;
  choice.flags = 0x3FFFFFFF;
  choice.wrap = "72";
  choice.altText = "alt";
  choice.emptyTags = "e";
  choice.configFile = "/home/u/my tidy 'conf'.txt";
  EXPECT_EQ(TidyArgs(choice, qmEOL_CRLF),
            (std::vector<std::string>{"-config", "/home/u/my tidy 'conf'.txt", "-f", "/t/QMxTidyErrorAb12", "-m",
                                      "/t/my page'1.html"}));
}

TEST(HtmlTidyRun, TheWrapNumberIsReadLikeAtoi) {
  const std::pair<const char*, long> cases[] = {{"", 0},     {"abc", 0},     {"72", 72},  {" \t 72x", 72},
                                                {"+3", 3},   {"-12", -12},   {"- 3", 0},  {"99999999999999999999", LONG_MAX}};
  for (const auto& [text, want] : cases) EXPECT_EQ(qmHtmlTidyWrapNumber(text), want) << text;
}

// ---- the shared steps ----

TEST(ToolRun, TheInputCopyHoldsTheWorkingFileBytesUnderTheDocumentsName) {
  const std::string dir = qmtest::MakeTempDir("toolcopy");
  const char* const sample = "/usr/share/common-licenses/GPL-3";
  if (!wxFileName::FileExists(sample)) GTEST_SKIP() << "no sample file";
  const std::string bytes = qmtest::ReadFile(sample);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  qmtest::WriteFile(dir + "/work", bytes);
  const wxString copy = qmToolInputCopy(wxString::FromUTF8(dir + "/work"), "/elsewhere/page.html");
  ASSERT_FALSE(copy.empty());
  EXPECT_TRUE(wxFileName(copy).GetFullName().StartsWith("page")) << copy;
  EXPECT_EQ(wxFileName(copy).GetPath(wxPATH_GET_SEPARATOR), qmConfig::Instance()->TempPath(true));
  EXPECT_EQ(qmtest::ReadFile(copy.utf8_string()), bytes);
  // Each run has a copy of its own; a working file that cannot be opened gives an empty one.
  const wxString second = qmToolInputCopy(wxString::FromUTF8(dir + "/missing"), "/elsewhere/page.html");
  ASSERT_FALSE(second.empty());
  EXPECT_NE(second, copy);
  EXPECT_TRUE(wxFileName::FileExists(second));
  EXPECT_EQ(qmtest::ReadFile(second.utf8_string()), "");
  EXPECT_EQ(qmtest::ReadFile(copy.utf8_string()), bytes);

  // As text in UTF-8, for a program that reads nothing else; bytes that are no text of the
  // encoding are copied as they are.
  qmtest::WriteFile(dir + "/latin1", std::string("caf\xE9 cr\xE8me\r\n") + bytes);
  const wxString text = qmToolInputCopy(wxString::FromUTF8(dir + "/latin1"), "menu.htm", &wxConvISO8859_1);
  EXPECT_EQ(qmtest::ReadFile(text.utf8_string()), "caf\xC3\xA9 cr\xC3\xA8me\r\n" + bytes);
  qmtest::WriteFile(dir + "/broken", "ok \xFF\xFE" + bytes);
  const wxString raw = qmToolInputCopy(wxString::FromUTF8(dir + "/broken"), "menu.htm", &wxConvUTF8);
  EXPECT_EQ(qmtest::ReadFile(raw.utf8_string()), "ok \xFF\xFE" + bytes);
}

TEST(ToolRun, ArgumentsArriveWholeAndOutputComesBackAsLines) {
  if (!qmtest::HaveProgram("sh")) GTEST_SKIP() << "no sh";
  std::vector<wxString> out, err;
  // The script is the test's own; the arguments after it are data that no shell splits.
  const int code = qmRunTool({"/bin/sh", "-c", "printf '%s\\n' \"$@\"; printf 'e1\\r\\ne2' >&2; exit 3", "sh",
                              "a b", "-x", "it's \"q\"", "$(no)", wxString::FromUTF8("\xC3\xA9t\xC3\xA9")},
                             &out, &err);
  EXPECT_EQ(code, 3);
  EXPECT_EQ(Strings(out), (std::vector<std::string>{"a b", "-x", "it's \"q\"", "$(no)", "\xC3\xA9t\xC3\xA9"}));
  EXPECT_EQ(Strings(err), (std::vector<std::string>{"e1", "e2"}));
  // A program that cannot be started is -1; one ended by a signal is not.
  EXPECT_EQ(qmRunTool({"/nonexistent/tidy", "-v"}), -1);
  EXPECT_NE(qmRunTool({"/bin/sh", "-c", "kill -9 $$"}), -1);
  EXPECT_EQ(qmToolProgram("no-such-tool-anywhere", "-v"), "");
}

TEST(ToolRun, DecodingInBlocksLosesNoCharacterAndNoLineBreak) {
  // Characters of 1 to 4 bytes and CR LF pairs so that every kind falls on a block boundary.
  std::string bytes = "\xEF\xBB\xBF";
  const char* const pieces[] = {"a", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\r\n", "\r", "\n"};
  for (int i = 0; bytes.size() < 5 * 4096; ++i) bytes += pieces[(i * 7 + i / 5) % 7];
  const std::wstring whole = wxString::FromUTF8(bytes.data() + 3, bytes.size() - 3).ToStdWstring();
  ASSERT_FALSE(whole.empty());
  for (size_t shift = 0; shift < 8; ++shift) {
    qmToolTextDecoder decoder(wxConvUTF8);
    std::wstring got, piece, normalized;
    // Blocks of 4,096 bytes, the first cut short so that the boundaries fall everywhere.
    size_t at = 0;
    bool first = true;
    while (at < bytes.size()) {
      const size_t n = std::min(first ? 4096 - shift : size_t(4096), bytes.size() - at);
      first = false;
      ASSERT_TRUE(decoder.Feed(bytes.data() + at, n, at + n == bytes.size(), piece)) << shift;
      // Each piece gets the document's terminators on its own: a CR LF must never be split.
      normalized += Terminators(piece);
      got += piece;
      at += n;
    }
    EXPECT_EQ(got, whole) << "shift " << shift;
    EXPECT_EQ(normalized, Terminators(whole)) << "shift " << shift;
  }
  // Bytes that are no UTF-8 are refused; Latin-1 takes every byte.
  qmToolTextDecoder utf8(wxConvUTF8);
  std::wstring text;
  EXPECT_FALSE(utf8.Feed("ab\xFF\xFE", 4, true, text));
  qmToolTextDecoder latin1(wxConvISO8859_1);
  EXPECT_TRUE(latin1.Feed("ab\xE9\r", 4, true, text));
  EXPECT_EQ(text, L"ab\u00E9\r");
  // A character cut off by the end of the file is no text either.
  qmToolTextDecoder cut(wxConvUTF8);
  EXPECT_TRUE(cut.Feed("x\xE2\x82", 3, false, text));
  EXPECT_EQ(text, L"x");
  EXPECT_FALSE(cut.Feed("", 0, true, text));

  const std::string dir = qmtest::MakeTempDir("tooldecode");
  qmtest::WriteFile(dir + "/good", bytes);
  qmtest::WriteFile(dir + "/bad", bytes + "\xC3");
  EXPECT_TRUE(qmToolFileDecodes(wxString::FromUTF8(dir + "/good"), wxConvUTF8));
  EXPECT_FALSE(qmToolFileDecodes(wxString::FromUTF8(dir + "/bad"), wxConvUTF8));
  EXPECT_FALSE(qmToolFileDecodes(wxString::FromUTF8(dir + "/missing"), wxConvUTF8));
}
