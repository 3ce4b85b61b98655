// The embedded-language search of the line driver: script and style elements, PHP, ASP and
// XML blocks turned into switches and language-stack moves.
#include <gtest/gtest.h>

#include <string>

#include "TextCtrlFakes.h"

using namespace textctrl_test;

namespace {

// Runs the line driver over single lines and checks the state it leaves behind. An LS goes in with
// the language, stack and flags the line begins in, and the same object comes back with the line's
// switches and the state for the next line, so a test either rebuilds it or deliberately carries
// it on. A switch names a language and the offset where it takes over, and an entry at kSwitchEnd
// closes the list. Each scan runs while a ScopedWordFiles is alive, whose store holds the fake
// language settings. The last test bypasses Check and feeds hand-made switches to the
// block-comment scan.
const std::vector<long long> kTabs{4};

// Without a top the document language alone is open at depth 0. With one, the line begins inside
// an embedded language at depth 1, with the base left at stack[0] for the end tag to return to.
LS StartIn(long long base, long long top = -1) {
  LS ls;
  ls.language = static_cast<int>(top < 0 ? base : top);
  ls.stack[0] = static_cast<int>(base);
  if (top >= 0) {
    ls.depth = 1;
    ls.stack[1] = static_cast<int>(top);
  }
  return ls;
}

// The result is no test for recorded switches: a line can return false and still have an entry in
// ls.switches, as the empty script element shows.
bool Check(const std::wstring& line, LS& ls, long long fileType = kHtml) {
  return qmTextCtrlCore::CheckLineSyntax(line.c_str(), ls, static_cast<long long>(line.size()), nullptr, kTabs,
                                         fileType);
}

}  // namespace

TEST(EmbeddedLanguages, ScriptStartTagOpensTheScriptLanguage) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_TRUE(Check(L"<script>var x = 1;", ls));
  EXPECT_EQ(ls.switches[0].language, kJs);
  // "<script>" fills offsets 0 to 7, so the script begins at 8, just past the '>'.
  EXPECT_EQ(ls.switches[0].position, 8);
  EXPECT_EQ(ls.switches[1].position, qmSyntax::kSwitchEnd);
  EXPECT_EQ(ls.language, kJs);
  EXPECT_EQ(ls.depth, 1);
  EXPECT_EQ(ls.stack[1], kJs);
}

// A line that begins inside a tag (the end of a start tag from the line before) switches as
// any other: being inside a tag is no comment and no string.
TEST(EmbeddedLanguages, ALineBegunInsideATagSwitches) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  ls.flags = qmSyntax::kInTag;
  EXPECT_TRUE(Check(L" class=\"x\"><script>var x = 1;", ls));
  EXPECT_EQ(ls.switches[0].language, kJs);
  // The rest of the earlier tag takes 11 characters and "<script>" 8 more, which gives 19.
  EXPECT_EQ(ls.switches[0].position, 19);
  EXPECT_EQ(ls.language, kJs);
}

TEST(EmbeddedLanguages, ScriptElementOpenedAndClosedInOneLine) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  const std::wstring line = L"<p><script>x = 1;</script> y";
  EXPECT_TRUE(Check(line, ls));
  EXPECT_EQ(ls.switches[0].language, kJs);
  EXPECT_EQ(ls.switches[0].position, 11);
  EXPECT_EQ(ls.switches[1].language, kHtml);
  // The end tag already belongs to HTML: the script text "x = 1;" covers 11 to 16, and the switch
  // back sits on the '<' at 17.
  EXPECT_EQ(ls.switches[1].position, 17);
  EXPECT_EQ(ls.switches[2].position, qmSyntax::kSwitchEnd);
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.depth, 0);
}

// With no script text between the tags, both switches would fall on offset 8. One entry is left
// there, and the line ends in HTML at depth 0.
TEST(EmbeddedLanguages, StartTagDirectlyFollowedByItsEndTag) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<script></script>", ls));
  EXPECT_EQ(ls.switches[0].position, 8);
  EXPECT_EQ(ls.switches[1].position, qmSyntax::kSwitchEnd);
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.depth, 0);
}

// A VBScript type falls back to ASP and then to VB as the preferred types are hidden. A type that
// is not recognised gives JavaScript. No line closes its element, so the chosen language is still
// the current one at the end.
TEST(EmbeddedLanguages, TypeAttributeChoosesTheLanguage) {
  const struct {
    const wchar_t* line;
    std::set<long long> hidden;
    long long language;
  } cases[] = {
      {L"<script type=\"text/vbscript\">", {}, kVbScript},
      {L"<script type=\"text/vbscript\">", {qmSyntax::VBSCRIPT_LANG}, kAsp},
      {L"<script type=\"text/vbscript\">", {qmSyntax::VBSCRIPT_LANG, qmSyntax::ASP_LANG}, kVb},
      {L"<script LANGUAGE=\"VBScript\">", {}, kVbScript},
      {L"<script type=\"text/x-python-and-more-vbscript\">", {}, kJs},  // value over 18 characters
      {L"<script type=\"text/css\">", {}, kCss},
      {L"<script type=\"application/php\">", {}, kPhp},
      {L"<script type=\"text/other\">", {}, kJs},
  };
  for (const auto& c : cases) {
    ScopedWordFiles fake;
    fake.store.hiddenTypes = c.hidden;
    LS ls = StartIn(kHtml);
    EXPECT_TRUE(Check(c.line, ls)) << std::wstring(c.line).size();
    EXPECT_EQ(ls.language, c.language) << std::string(c.line, c.line + wcslen(c.line));
  }
}

TEST(EmbeddedLanguages, SelfClosingScriptWithoutTypeOpensNothing) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<script src=\"a.js\"/> text", ls));
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.depth, 0);
}

TEST(EmbeddedLanguages, TagsInsideStringsAndCommentsAreIgnored) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<!-- <script> --> text", ls));
  EXPECT_EQ(ls.language, kHtml);
  ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<a title=\"<script>\"> text", ls));
  EXPECT_EQ(ls.language, kHtml);

  // An end marker inside a string or a block comment of the script does not end it.
  ls = StartIn(kHtml, kJs);
  const std::wstring line = L"var s = \"</script>\"; /* </script> */ </script>";
  EXPECT_TRUE(Check(line, ls));
  // The search from the right finds the third "</", at offset 37; the two before it are in the
  // string and in the comment.
  EXPECT_EQ(ls.switches[0].position, static_cast<int>(line.rfind(L"</")));
  EXPECT_EQ(ls.switches[0].language, kHtml);
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.depth, 0);
}

TEST(EmbeddedLanguages, PhpLineCommentHidesEndTagsButNotTheCloser) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml, kPhp);
  const std::wstring line = L"x(); // see </script> ?> <b>";
  EXPECT_TRUE(Check(line, ls));
  // A PHP closer belongs to PHP, so HTML resumes after it: "?>" is at 22 and the switch at 24. A
  // script end tag switches before its '<' instead.
  EXPECT_EQ(ls.switches[0].position, static_cast<int>(line.find(L"?>") + 2));
  EXPECT_EQ(ls.switches[0].language, kHtml);
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.depth, 0);
}

TEST(EmbeddedLanguages, ServerBlocksAndXmlDeclarations) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_TRUE(Check(L"a <% x = 1 %> b <?php y(); ?> c", ls));
  EXPECT_EQ(ls.switches[0].language, kAsp);
  // A server block owns both its marks: ASP starts on the "<%" at 2 and HTML resumes at 13, past
  // the "%>" at 11.
  EXPECT_EQ(ls.switches[0].position, 2);
  EXPECT_EQ(ls.switches[1].language, kHtml);
  EXPECT_EQ(ls.switches[1].position, 13);
  EXPECT_EQ(ls.switches[2].language, kPhp);
  EXPECT_EQ(ls.switches[2].position, 16);
  EXPECT_EQ(ls.switches[3].language, kHtml);
  EXPECT_EQ(ls.switches[3].position, 29);
  EXPECT_EQ(ls.language, kHtml);

  ls = StartIn(kHtml);
  EXPECT_TRUE(Check(L"<?xml version=\"1.0\"", ls));
  EXPECT_EQ(ls.switches[0].language, kXml);
  EXPECT_EQ(ls.switches[0].position, 4);
}

TEST(EmbeddedLanguages, BlockCommentStateRunsPieceByPiece) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_TRUE(Check(L"<script>x(); /* open", ls));
  EXPECT_EQ(ls.blockComment, 1);
  EXPECT_EQ(ls.language, kJs);
  // The next line starts in the script's comment and closes it before the end tag.
  ls.commentDepth = 0;
  EXPECT_TRUE(Check(L"close */ y();</script><!-- c", ls));
  EXPECT_EQ(ls.language, kHtml);
  EXPECT_EQ(ls.blockComment, 1);  // the HTML comment after the switch
}

TEST(EmbeddedLanguages, NoSearchForShortLinesOrOtherDocuments) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<", ls));
  EXPECT_EQ(ls.language, kHtml);
  ls = StartIn(kC);
  EXPECT_FALSE(Check(L"<script>x", ls, kC));
  EXPECT_EQ(ls.language, kC);
  EXPECT_EQ(ls.depth, 0);
}

// Six elements offer twelve switches, but the list holds eight. These are four complete pairs, so
// the entry at index 7 is a return to HTML.
TEST(EmbeddedLanguages, AtMostEightSwitches) {
  ScopedWordFiles fake;
  std::wstring line;
  for (int i = 0; i < 6; ++i) line += L"<script>x;</script>";
  LS ls = StartIn(kHtml);
  EXPECT_TRUE(Check(line, ls));
  for (int k = 0; k < 8; ++k) EXPECT_NE(ls.switches[k].position, qmSyntax::kSwitchEnd) << k;
  EXPECT_EQ(ls.switches[7].language, kHtml);
  EXPECT_EQ(ls.language, kHtml);
}

TEST(EmbeddedLanguages, StyleAndHtmlElements) {
  ScopedWordFiles fake;
  LS ls = StartIn(kHtml);
  EXPECT_TRUE(Check(L"<style>p { }</style> x", ls));
  EXPECT_EQ(ls.switches[0].language, kCss);
  EXPECT_EQ(ls.switches[0].position, 7);
  EXPECT_EQ(ls.switches[1].language, kHtml);
  EXPECT_EQ(ls.switches[1].position, 12);
  EXPECT_EQ(ls.language, kHtml);

  // The end of the html element returns to HTML after its '>', whatever is open inside.
  ls = StartIn(kHtml, kJs);
  EXPECT_TRUE(Check(L"x(); </html> y", ls));
  // Unlike a script end tag, "</html>" switches behind its '>': it covers 5 to 11, so HTML starts
  // at 12.
  EXPECT_EQ(ls.switches[0].position, 12);
  EXPECT_EQ(ls.switches[0].language, kHtml);
  EXPECT_EQ(ls.depth, 0);

  // An html start tag in an HTML document pushes HTML itself: no switch of language.
  ls = StartIn(kHtml);
  EXPECT_FALSE(Check(L"<html><body>", ls));
  // The stack grows although no language changes, so depth can't be worked out from the switches.
  EXPECT_EQ(ls.depth, 1);
  EXPECT_EQ(ls.language, kHtml);
}

TEST(EmbeddedLanguages, PiecesOfAnUnknownStartLanguageStayUnscanned) {
  ScopedWordFiles fake;
  LS ls;
  ls.language = -1;
  ls.hasSwitches = true;
  ls.switches[0] = {kJs, 2};
  ls.switches[1] = {kJs, qmSyntax::kSwitchEnd};
  qmCommentStruct cs;
  long long flags = 0;
  const std::vector<long long> tabs{4};
  EXPECT_EQ(qmTextCtrlCore::IsBlockCommentOnSyntax(L"a /* \"b", cs, 7, &flags, nullptr, ls, tabs), 0);
  EXPECT_EQ(flags, 0);
  // From a known language the pieces are scanned in the switches' languages.
  ls.language = kHtml;
  // The caller supplies the comment definitions of the starting language, so cs is filled for HTML
  // before the second scan.
  fake.store.PreLoadCommentStruct(kHtml, cs);
  EXPECT_EQ(qmTextCtrlCore::IsBlockCommentOnSyntax(L"a /* \"b", cs, 7, &flags, nullptr, ls, tabs), 1);
}
