// The comment and string scanner, the line driver and the language stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "QmTest.h"
#include "TextCtrlFakes.h"
#include "qmCommentScan.h"

using namespace textctrl_test;

namespace {

const std::vector<long long> kLineTabs{4};

struct ScanResult {
  long long block;
  long long flags;
  long long depth;
  long long altDepth;
  long long lastCode;
};

ScanResult Scan(const qmWordFileStore& store, long long lang, const std::wstring& text, long long state = 0,
                long long flags = 0, long long depth = 0) {
  qmCommentStruct cs;
  store.PreLoadCommentStruct(lang, cs);
  cs.commentDepth = depth;
  long long last = -2;
  const long long b = qmTextCtrlCore::IsBlockCommentOn(text.c_str(), &cs, static_cast<long long>(text.size()), state,
                                                       &flags, &last, lang, kLineTabs);
  return {b, flags, cs.commentDepth, cs.altCommentDepth, last};
}

struct ScanCase {
  const char* name;
  long long lang;
  bool nest;
  std::wstring text;
  long long state, flagsIn;
  long long block, flags, depth;
};

const std::vector<ScanCase>& ScanCases() {
  static const std::vector<ScanCase> cases = {
      {"slash star slash opens", kC, false, L"a /*/ b", 0, 0, 1, 0, 0},
      {"and a later closer closes it", kC, false, L"a /*/ b */ c", 0, 0, 0, 0, 0},
      {"nesting off: the first closer ends, depth stays raised", kC, false, L"/* /* */ x", 0, 0, 0, 0, 1},
      {"nesting on: one closer is not enough", kC, true, L"/* /* */ x", 0, 0, 1, 0, 0},
      {"nesting on: as many closers as openers", kC, true, L"/* /* */ x */ y", 0, 0, 0, 0, 0},
      {"stray closer lowers the depth", kC, false, L"x */ y", 0, 0, 0, 0, -1},
      {"after a stray closer a nested comment ends at its first closer", kC, true, L"x */ /* /* */ y", 0, 0, 0, 0, 0},
      {"continued comment closes", kC, false, L"still */ code", 1, 0, 0, 0, 0},
      {"opener inside a string is text", kC, false, L"s = \"/*\";", 0, 0, 0, 0, 0},
      {"line comment", kC, false, L"int x; // note", 0, 0, 0, 1, 0},
      {"opener inside a line comment is text", kC, false, L"// a /* b", 0, 0, 0, 1, 0},
      {"open string", kC, false, L"s = \"abc", 0, 0, 0, 4, 0},
      {"escaped quote does not close", kC, false, L"s = \"a\\\"b", 0, 0, 0, 4, 0},
      {"doubled escape leaves the quote unescaped", kC, false, L"s = \"a\\\\\" x", 0, 0, 0, 0, 0},
      {"second quote character inside the first is text", kC, false, L"s = \"it's", 0, 0, 0, 4, 0},
      {"string of the second quote character", kC, false, L"c = 'x", 0, 0, 0, 8, 0},
      {"continued string closes", kC, false, L"abc\" + x", 0, 4, 0, 0, 0},
      {"CR LF ends a line comment and its strings", kC, false, L"// it's\r\nx", 0, 0, 0, 0, 0},
      {"python triple quote stays open over single quotes", kPython, false, L"x = \"\"\"a \"b\" c", 0, 0, 0, 0x14, 0},
      {"python triple of the second quote", kPython, false, L"x = '''it's", 0, 0, 0, 0x18, 0},
      {"python triple closes", kPython, false, L"x = \"\"\"a\"\"\" + y", 0, 0, 0, 0, 0},
      {"python continued triple closes", kPython, false, L"end\"\"\" # c", 0, 0x14, 0, 1, 0},
      {"python empty string is not triple", kPython, false, L"x = \"\" + y", 0, 0, 0, 0, 0},
      {"hash inside a python string", kPython, false, L"x = '#' # c", 0, 0, 0, 1, 0},
      {"vb continued line comment", kVb, false, L"x = 1 ' note _", 0, 0, 0, 3, 0},
      {"vb continued line comment with trailing blanks", kVb, false, L"' note _  ", 0, 0, 0, 3, 0},
      {"vb underscore not last", kVb, false, L"' note _ x", 0, 0, 0, 1, 0},
      {"the alternate line comment", kPhp, false, L"$x = 1; # note", 0, 0, 0, 1, 0},
      {"the alternate line comment inside a string is text", kPhp, false, L"$s = \"#\"; x", 0, 0, 0, 0, 0},
  };
  return cases;
}

}  // namespace

TEST(LineSyntax, CommentAndStringScanTable) {
  for (const ScanCase& c : ScanCases()) {
    ScopedWordFiles fake;
    fake.store.langs[c.lang].nest = c.nest;
    const ScanResult r = Scan(fake.store, c.lang, c.text, c.state, c.flagsIn);
    EXPECT_EQ(r.block, c.block) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
    EXPECT_EQ(r.depth, c.depth) << c.name;
  }
}

// The same table over the languages as the language table reads them from a word file.
TEST(LineSyntax, CommentAndStringScanTableOverALoadedWordFile) {
  for (const ScanCase& c : ScanCases()) {
    ScopedLoadedWordFiles loaded(c.nest && c.lang == kC);
    ASSERT_EQ(qmWordFiles().NumLanguages(), kCount);
    ASSERT_EQ(qmWordFiles().NestComments(c.lang), c.nest);
    const ScanResult r = Scan(qmWordFiles(), c.lang, c.text, c.state, c.flagsIn);
    EXPECT_EQ(r.block, c.block) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
    EXPECT_EQ(r.depth, c.depth) << c.name;
  }
}

// In XML and HTML a quote opens a string only inside a tag (an attribute value); the line
// carries whether it ends inside a tag, so that a tag over several lines keeps its values.
// Other languages take quotes as ever, '<' and '>' or not.
TEST(LineSyntax, MarkupQuotesOpenStringsOnlyInsideTags) {
  ScopedWordFiles fake;
  for (const long long lang : {kXml, kHtml}) fake.store.langs[lang].cs.quote2 = L'\'';
  SetString(fake.store.langs[kXml].cs.blockOnAlt, fake.store.langs[kXml].cs.blockOnAltLength, L"<![CDATA[");
  SetString(fake.store.langs[kXml].cs.blockOffAlt, fake.store.langs[kXml].cs.blockOffAltLength, L"]]>");
  using qmSyntax::kInTag;
  using qmSyntax::kString1;
  using qmSyntax::kString2;
  const struct {
    const char* name;
    long long lang;
    std::wstring text;
    long long flagsIn;
    long long block, flags;
  } cases[] = {
      {"an apostrophe in element text", kXml, L"<c l=\"ca\">ROM d'Atari</c>", 0, 0, 0},
      {"a quotation mark in element text", kXml, L"<c>say \"hi", 0, 0, 0},
      {"a value left open", kXml, L"<a x='1", 0, 0, kString2 | kInTag},
      {"a '>' inside a value ends no tag", kXml, L"<a x=\">\" y='", 0, 0, kString2 | kInTag},
      {"a tag left open", kXml, L"<g a=\"1\"", 0, 0, kInTag},
      {"the tag goes on in the next line", kXml, L" b='x'>it's", kInTag, 0, 0},
      {"a value of a tag from the line before", kXml, L" b='x", kInTag, 0, kString2 | kInTag},
      {"element text from the line before", kXml, L"it's <a>", 0, 0, 0},
      {"an apostrophe in a comment", kXml, L"<!-- it's", 0, 1, 0},
      {"a tag after a comment", kXml, L"<!-- it's --><a b='", 0, 0, kString2 | kInTag},
      {"a comment is no tag", kXml, L"<!-- x --> it's", 0, 0, 0},
      {"a comment ends a tag it stands in", kXml, L"<a <!-- c --> 'x", 0, 0, 0},
      {"a CDATA section is no tag", kXml, L"<![CDATA[ x ]]> it's", 0, 0, 0},
      {"the XML declaration", kXml, L"<?xml version=\"1.0?>", 0, 0, kString1 | kInTag},
      {"the XML declaration in single quotes", kXml, L"<?xml version='1.0", 0, 0, kString2 | kInTag},
      {"a stylesheet instruction", kXml, L"<?xml-stylesheet href='a", 0, 0, kString2 | kInTag},
      {"an apostrophe in a processing instruction", kXml, L"<?pi it's ?>", 0, 0, 0},
      {"a processing instruction left open", kXml, L"<?pi it's", 0, 0, 0},
      {"a quotation mark in a processing instruction", kXml, L"<?php echo \"x; ?>", 0, 0, 0},
      {"a target only beginning like xml", kXml, L"<?xm it's", 0, 0, 0},
      {"a '<?' at the end of the line", kXml, L"it's <?", 0, 0, 0},
      {"a tag after a processing instruction", kXml, L"<?pi it's ?><a b='", 0, 0, kString2 | kInTag},
      // A document type's internal subset: each declaration in it is a tag with its own rule.
      {"a declaration's value in a document type", kXml, L"<!DOCTYPE r [ <!ENTITY a 'x", 0, 0, kString2 | kInTag},
      {"a processing instruction in a document type", kXml, L"<!DOCTYPE r [ <?pi it's ?>", 0, 0, 0},
      {"a processing instruction in the declarations begun above", kXml, L"<?pi it's ?>", kInTag, 0, 0},
      {"a declaration after a processing instruction", kXml, L" <?pi it's ?> <!ENTITY a 'x", kInTag, 0,
       kString2 | kInTag},
      {"the end of a document type's declarations", kXml, L"<!ENTITY a 'x'> ]>it's", kInTag, 0, 0},
      {"HTML element text", kHtml, L"<p>don't</p>", 0, 0, 0},
      {"a '<' before a blank is text", kXml, L"a < b 'x", 0, 0, 0},
      {"a '<' in quotes of the text", kHtml, L"if \"<\" is used, 'x", 0, 0, 0},
      {"a '<' before a digit is text", kHtml, L"1 <2 'x", 0, 0, 0},
      {"an end tag", kHtml, L"x</a b='", 0, 0, kString2 | kInTag},
      {"an HTML value", kHtml, L"<b c='x", 0, 0, kString2 | kInTag},
      {"C quotes after a '>'", kC, L"if (a > b) s = 'x", 0, 0, kString2},
      {"C quotes after a '<'", kC, L"if (a < b) s = \"x", 0, 0, kString1},
  };
  for (const auto& c : cases) {
    const ScanResult r = Scan(fake.store, c.lang, c.text, 0, c.flagsIn);
    EXPECT_EQ(r.block, c.block) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
  }
}

TEST(LineSyntax, LiteralStrings) {
  ScopedWordFiles fake;
  fake.store.langs[kC].cs.literalPrefix = L'@';
  const struct {
    std::wstring text;
    long long flags;
  } cases[] = {
      {L"s = @\"abc", 0x24},
      {L"s = @  \"abc", 0x24},           // white space between prefix and quote
      {L"s = @\"a\"\"b", 0x24},          // a doubled quote stays inside
      {L"s = @\"a\\\" x", 0},            // the escape character has no effect
      {L"s = @\"a\" + \"b\\\"", 4},      // a later ordinary string escapes again
      {L"s = @'abc", 8},                 // no literal bit for the second quote character
      {L"s = @x \"abc", 4},              // the prefix is cleared by code between
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(fake.store, kC, c.text).flags, c.flags) << std::string(c.text.begin(), c.text.end());
}

// Runs of ordinary text between the characters that matter, beyond ASCII too, and a quote
// character beyond ASCII (which makes every such character one that matters).
TEST(LineSyntax, RunsOfTextAndCharactersBeyondAscii) {
  const struct {
    const char* name;
    long long lang;
    wchar_t quote;  // replaces the language's first quote character when not 0
    std::wstring text;
    long long block, flags, lastCode;
  } cases[] = {
      {"text beyond ASCII before a comment", kC, 0, L"\u00e9t\u00e9 /* \u00fc", 1, 0, 3},
      {"a comment after a long run", kC, 0, L"abcdefghijklmnopqrstuvwxyz // x", 0, 1, 26},
      {"blanks end the code", kC, 0, L"x;    ", 0, 0, 5},
      {"a string in a quote beyond ASCII", kC, L'\u00ab', L"s = \u00ab\u00e9 x", 0, 4, 3},
      {"and closed by it", kC, L'\u00ab', L"s = \u00ab\u00e9\u00ab x", 0, 0, 8},
      {"an ASCII quote is text then", kC, L'\u00ab', L"s = \"a", 0, 0, 5},
      {"vb continued comment over text beyond ASCII", kVb, 0, L"' \u00e9t\u00e9 _ \t", 0, 3, -1},
      {"vb underscore in code followed by text", kVb, 0, L"a_b \u00e9", 0, 0, 4},
  };
  for (const auto& c : cases) {
    ScopedWordFiles fake;
    if (c.quote) fake.store.langs[c.lang].cs.quote1 = c.quote;
    const ScanResult r = Scan(fake.store, c.lang, c.text);
    EXPECT_EQ(r.block, c.block) << c.name;
    EXPECT_EQ(r.flags, c.flags) << c.name;
    EXPECT_EQ(r.lastCode, c.lastCode) << c.name;
  }
}

TEST(LineSyntax, OneCharacterAlternateComments) {
  ScopedWordFiles fake;
  qmCommentStruct& cs = fake.store.langs[kC].cs;
  SetString(cs.blockOnAlt, cs.blockOnAltLength, L"{");
  SetString(cs.blockOffAlt, cs.blockOffAltLength, L"}");
  EXPECT_EQ(Scan(fake.store, kC, L"a {} b").block, 0);
  EXPECT_EQ(Scan(fake.store, kC, L"a { b").block, -1);
  EXPECT_EQ(Scan(fake.store, kC, L"b } c", -1).block, 0);
  // Without a closer a comment never stays open beyond the text.
  cs.blockOffAltLength = 0;
  EXPECT_EQ(Scan(fake.store, kC, L"a { b").block, 0);
}

TEST(LineSyntax, LastCodePositionAndInvalidLanguage) {
  ScopedWordFiles fake;
  EXPECT_EQ(Scan(fake.store, kC, L"int x; // c").lastCode, 6);
  EXPECT_EQ(Scan(fake.store, kC, L"/* all").lastCode, -1);
  EXPECT_EQ(Scan(fake.store, kC, L"/* all */").lastCode, 8);  // the closer's last character
  EXPECT_EQ(Scan(fake.store, kC, L"/* c */ x").lastCode, 8);
  qmCommentStruct cs;
  long long flags = 5, last = 0;
  EXPECT_EQ(qmTextCtrlCore::IsBlockCommentOn(L"/* x", &cs, 4, 1, &flags, &last, -1, kLineTabs), 0);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(last, 4);
  EXPECT_EQ(qmTextCtrlCore::IsBlockCommentOn(L"/* x", &cs, 4, 0, nullptr, nullptr, fake.store.NumLanguages(), kLineTabs), 0);
}

TEST(LineSyntax, MaxColumnsEndLineCommentsAndStrings) {
  ScopedWordFiles fake;
  const long long saved = qmTextCtrlCore::cfgMaxColumns;
  qmTextCtrlCore::cfgMaxColumns = 4097;
  const std::wstring pad4096(4096, L' '), pad4097(4097, L' ');
  EXPECT_EQ(Scan(fake.store, kC, pad4096.substr(1) + L"//").flags, 1);  // up to index 4,096 a comment lives
  EXPECT_EQ(Scan(fake.store, kC, pad4096 + L"//").flags, 0);              // index 4,097 ends it
  EXPECT_EQ(Scan(fake.store, kC, pad4097 + L"// x").flags, 0);
  EXPECT_EQ(Scan(fake.store, kC, pad4097 + L"\"abc").flags, 0);
  EXPECT_EQ(Scan(fake.store, kC, L"// x" + pad4097 + L"y").flags, 0);  // the comment ends there
  EXPECT_EQ(Scan(fake.store, kC, pad4097 + L"/* x").block, 1);
  EXPECT_EQ(Scan(fake.store, kC, L"/*" + pad4097 + L"*/").block, 0);
  qmTextCtrlCore::cfgMaxColumns = saved;
}

TEST(LineSyntax, LineCommentColumnsAndPrecedingCharacters) {
  ScopedWordFiles fake;
  qmCommentStruct& cs = fake.store.langs[kFortran].cs;
  cs.validColumns[0] = 1;  // only in column 1
  cs.validColumns[1] = 1;
  EXPECT_EQ(Scan(fake.store, kFortran, L"! c").flags, 1);
  EXPECT_EQ(Scan(fake.store, kFortran, L" ! c").flags, 0);
  cs.validColumns[0] = cs.validColumns[1] = 0;
  for (bool& b : cs.precedingChars) b = false;
  cs.precedingChars[0] = true;  // at column 0 the previous character is 0
  cs.precedingChars[' '] = true;
  EXPECT_EQ(Scan(fake.store, kFortran, L"x ! c").flags, 1);
  EXPECT_EQ(Scan(fake.store, kFortran, L"x! c").flags, 0);
  EXPECT_EQ(Scan(fake.store, kFortran, L"! c").flags, 1);
}

TEST(LineSyntax, ValidColumnAndTabCells) {
  const int first[10] = {1, 1};
  const int none[10] = {};
  const int ranges[10] = {5, 6, 10, 20};
  EXPECT_TRUE(ValidColumn(0, first));
  EXPECT_FALSE(ValidColumn(1, first));
  EXPECT_TRUE(ValidColumn(12345, none));
  EXPECT_TRUE(ValidColumn(4, ranges));
  EXPECT_TRUE(ValidColumn(19, ranges));
  EXPECT_FALSE(ValidColumn(20, ranges));
  EXPECT_FALSE(ValidColumn(7, ranges));
  const std::vector<long long> stops{2, 4, 8};
  const long long cases[][2] = {{0, 2}, {1, 1}, {3, 3}, {6, 8}, {13, 1}, {14, 8}, {15, 7}, {22, 8}};
  for (const auto& c : cases) EXPECT_EQ(qmTabCells(c[0], stops), c[1]) << c[0];
  EXPECT_EQ(qmTabCells(3, {4}), 1);
  EXPECT_EQ(qmTabCells(3, {2, 8}), 7);
  EXPECT_EQ(qmTabCells(12, {2, 8}), 6);
}

TEST(LineSyntax, TabsMoveTheColumnOfLineComments) {
  ScopedWordFiles fake;
  qmCommentStruct& cs = fake.store.langs[kFortran].cs;
  cs.validColumns[0] = 5;  // one-based column 5: zero-based 4
  cs.validColumns[1] = 5;
  EXPECT_EQ(Scan(fake.store, kFortran, L"\t! c").flags, 1);   // tab to column 4 with stops of 4
  EXPECT_EQ(Scan(fake.store, kFortran, L"x\t! c").flags, 1);
  EXPECT_EQ(Scan(fake.store, kFortran, L"\tx! c").flags, 0);
}

TEST(LineSyntax, LanguageStack) {
  ScopedWordFiles fake;
  LS ls;
  ls.language = kHtml;
  ls.stack[0] = kHtml;
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPush(kJs, 0, 3, ls), kJs);
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPush(kCss, 1, 5, ls), kCss);
  EXPECT_EQ(ls.depth, 2);
  // Popping a language between the base and the top removes it; the top stays in effect.
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPop(kJs, 2, 9, ls), kCss);
  EXPECT_EQ(ls.depth, 1);
  EXPECT_EQ(ls.stack[1], kCss);
  EXPECT_EQ(ls.switches[2].position, 9);
  EXPECT_EQ(ls.switches[2].language, kCss);
  // A language not on the stack drops the top.
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPop(kPhp, 3, 10, ls), kHtml);
  EXPECT_EQ(ls.depth, 0);
  // Nothing is popped at depth 0.
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPop(kHtml, 4, 11, ls), kHtml);
  EXPECT_EQ(ls.depth, 0);
  // An invalid language stands for the language in effect.
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPush(-1, 5, 12, ls), kHtml);
  EXPECT_EQ(ls.switches[5].language, kHtml);
  EXPECT_EQ(ls.depth, 1);

  LS deep;
  deep.stack[0] = kHtml;
  for (int i = 0; i < 7; ++i) qmTextCtrlCore::LineSyntaxPush(i % 2 ? kJs : kCss, i % 8, i, deep);
  EXPECT_EQ(deep.depth, 7);
  const LS before = deep;
  // At depth 7 a push raises it to 8 and returns entry 7; its switch names the pushed language.
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPush(kPhp, 7, 20, deep), deep.stack[7]);
  EXPECT_EQ(deep.depth, 8);
  EXPECT_EQ(deep.switches[7].language, kPhp);
  EXPECT_EQ(qmTextCtrlCore::LineSyntaxPop(kPhp, 0, 21, deep), before.stack[7]);
  EXPECT_EQ(deep.depth, 7);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(deep.stack[i], before.stack[i]);
}

TEST(LineSyntax, CheckLineSyntaxCarriesStateFromLineToLine) {
  ScopedWordFiles fake;
  const std::wstring lines[] = {L"int a; /* one", L"two", L"three */ int b; \"s", L"x"};
  LS ls;
  ls.language = kC;
  ls.stack[0] = kC;
  const int blocks[] = {1, 1, 0, 0};
  const int flags[] = {0, 0, 4, 0};
  for (int i = 0; i < 4; ++i) {
    qmCommentStruct cs;
    fake.store.PreLoadCommentStruct(ls.language, cs);
    EXPECT_FALSE(qmTextCtrlCore::CheckLineSyntax(lines[i].c_str(), ls, static_cast<long long>(lines[i].size()), &cs,
                                                 kLineTabs, kC));
    EXPECT_EQ(ls.blockComment, blocks[i]) << i;
    EXPECT_EQ(ls.flags, flags[i]) << i;
    EXPECT_EQ(ls.language, kC);
    ls.commentDepth = static_cast<int>(cs.commentDepth);
    ls.altCommentDepth = static_cast<int>(cs.altCommentDepth);
    if (i == 2) ls.flags = 0;  // the view drops open strings of languages without multi-line strings
  }
  // A document language that is not a syntax language leaves the state alone.
  LS other = ls;
  other.blockComment = 1;
  other.switches[0].position = 3;
  EXPECT_FALSE(qmTextCtrlCore::CheckLineSyntax(L"*/", other, 2, nullptr, kLineTabs, -1));
  EXPECT_EQ(other.blockComment, 1);
  EXPECT_EQ(other.switches[0].position, qmSyntax::kSwitchEnd);
}

TEST(LineSyntax, CheckBlockCommentUsesTheControlsTabStops) {
  ScopedWordFiles fake;
  qmTextCtrlCore ctrl;
  ctrl.tabStops = {4};
  long long flags = 0, last = 0;
  EXPECT_TRUE(ctrl.CheckBlockComment(L"x /* y", 6, false, &flags, &last, kC));
  EXPECT_FALSE(ctrl.CheckBlockComment(L"y */ x", 6, true, &flags, &last, kC));
  EXPECT_EQ(last, 5);
  flags = 7;
  EXPECT_FALSE(ctrl.CheckBlockComment(L"/*", 2, false, &flags, &last, 99));
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(last, 2);
}

TEST(LineSyntax, CheckLineSyntaxMLPreparesThePaintState) {
  ScopedWordFiles fake;
  qmTextCtrlCore ctrl;
  ctrl.fileType = kC;
  PaintText pt;
  pt.ls.language = kC;
  pt.ls.flags = 0x1 | 0x2 | 0x4;  // C has no multi-line strings: everything is cleared
  pt.ls.blockComment = 0;
  ctrl.CheckLineSyntaxML(L"x /* y", 6, pt);
  EXPECT_EQ(pt.stringFlags, 0u);
  EXPECT_EQ(pt.commentState, 0);
  EXPECT_EQ(pt.syntaxType, kC);
  EXPECT_EQ(pt.ls.blockComment, 1);

  ctrl.fileType = kPython;
  pt.ls = LS();
  pt.ls.language = kPython;
  pt.ls.flags = 0x14 | 0x1;  // a triple string survives; the line-comment mark does not
  ctrl.CheckLineSyntaxML(L"abc", 3, pt);
  EXPECT_EQ(pt.stringFlags, 0x14u);
  EXPECT_EQ(pt.ls.flags, 0x14);
}

// Comment and string definitions whose clean stops differ (nested comments, one-character and
// CDATA-like alternate comments, literal strings, Python's triple quotes), the characters that
// matter to them, and texts of those characters: ten written, 400 generated of up to 47 each.
namespace {
struct CleanStopSetup {
  const char* name;
  long long lang;
  std::function<void(FakeLanguage&)> change;
};

const std::vector<CleanStopSetup>& CleanStopSetups() {
  static const std::vector<CleanStopSetup> setups = {
      {"C", kC, [](FakeLanguage&) {}},
      {"C nesting, literal prefix", kC,
       [](FakeLanguage& l) {
         l.nest = true;
         l.cs.literalPrefix = L'@';
       }},
      {"C with one-character alternate comments", kC,
       [](FakeLanguage& l) {
         SetString(l.cs.blockOnAlt, l.cs.blockOnAltLength, L"{");
         SetString(l.cs.blockOffAlt, l.cs.blockOffAltLength, L"}");
       }},
      {"Python", kPython, [](FakeLanguage&) {}},
      {"XML", kXml, [](FakeLanguage&) {}},
      {"XML with CDATA", kXml,
       [](FakeLanguage& l) {
         SetString(l.cs.blockOnAlt, l.cs.blockOnAltLength, L"<![CDATA[");
         SetString(l.cs.blockOffAlt, l.cs.blockOffAltLength, L"]]>");
         l.cs.quote2 = L'\'';
       }},
      {"a quote that is '<', a closer of one character", kXml,
       [](FakeLanguage& l) {
         l.cs.quote2 = L'<';
         SetString(l.cs.blockOff, l.cs.blockOffLength, L">");
       }},
      {"VB", kVb, [](FakeLanguage&) {}},
  };
  return setups;
}

const std::wstring kCleanStopAlphabet = L"/*\"'\\<!-[]>{}@#_ a\tC";

std::vector<std::wstring> CleanStopTexts() {
  const std::wstring& alphabet = kCleanStopAlphabet;
  std::vector<std::wstring> texts = {
      L"a /* b */ c", L"/*/ x */", L"s = \"/*\" + '\\'' // c", L"<a x=\"<b>\"><!-- <c> --><d/>",
      L"<![CDATA[ <x> ]]><y>", L"\"\"\"a\"\"\" <b> '''c", L"@\"a\"\"b\" <c>", L"{ a } <b> { c",
      L"a _\t' c <d>", L"--> ]]> */ <e>"};
  std::mt19937 random(7);
  for (int n = 0; n < 400; ++n) {
    std::wstring t(random() % 48, L' ');
    for (wchar_t& c : t) c = alphabet[random() % alphabet.size()];
    texts.push_back(t);
  }
  return texts;
}

// each(setup, defs) for every setup above, its language changed in `fake` while it runs and its
// definitions loaded, at the configured "Max Columns" and at a short one.
void ForEachCleanStopSetup(ScopedWordFiles& fake,
                           const std::function<void(const CleanStopSetup&, const qmCommentStruct&)>& each) {
  const long long savedColumns = qmTextCtrlCore::cfgMaxColumns;
  for (long long maxColumns : {savedColumns, 13LL}) {
    qmTextCtrlCore::cfgMaxColumns = maxColumns;
    for (const CleanStopSetup& setup : CleanStopSetups()) {
      FakeLanguage saved = fake.store.langs[setup.lang];
      setup.change(fake.store.langs[setup.lang]);
      qmCommentStruct defs;
      fake.store.PreLoadCommentStruct(setup.lang, defs);
      each(setup, defs);
      fake.store.langs[setup.lang] = saved;
    }
  }
  qmTextCtrlCore::cfgMaxColumns = savedColumns;
}
}  // namespace

// A scan kept between stops and going on from each stop that StopsCleanlyBefore allows gives,
// at every stop and at the end, what a scan from the line start up to there gives. Over the
// definitions above, start states inside comments and strings, and a short "Max Columns".
TEST(LineSyntax, AScanGoingOnFromCleanStopsEqualsAScanUpToEachStop) {
  ScopedWordFiles fake;
  const std::vector<CleanStopSetup>& setups = CleanStopSetups();
  const std::wstring& alphabet = kCleanStopAlphabet;
  const std::vector<std::wstring> texts = CleanStopTexts();
  const long long savedColumns = qmTextCtrlCore::cfgMaxColumns;
  long long stopsCompared = 0;
  for (long long maxColumns : {savedColumns, 13LL}) {
    qmTextCtrlCore::cfgMaxColumns = maxColumns;
    for (const CleanStopSetup& setup : setups) {
      FakeLanguage saved = fake.store.langs[setup.lang];
      setup.change(fake.store.langs[setup.lang]);
      qmCommentStruct defs;
      fake.store.PreLoadCommentStruct(setup.lang, defs);
      for (const std::wstring& text : texts)
        for (long long state : {0LL, 1LL, -1LL})
          for (long long flagsIn : {0LL, static_cast<long long>(qmSyntax::kString1),
                                    static_cast<long long>(qmSyntax::kInTag)})
            for (wchar_t stop : alphabet) {
              qmCommentStruct cs = defs;
              qmCommentScan scan(&cs, state, flagsIn, setup.lang, kLineTabs);
              if (!scan.StopsCleanlyBefore(stop)) continue;
              const long long length = static_cast<long long>(text.size());
              long long from = 0;
              auto compare = [&](long long to) {
                scan.Run(text.c_str(), from, to);
                from = to;
                qmCommentStruct alone = defs;
                long long flags = flagsIn, last = -2;
                const long long block =
                    qmTextCtrlCore::IsBlockCommentOn(text.c_str(), &alone, to, state, &flags, &last, setup.lang, kLineTabs);
                const std::string where = std::string(setup.name) + " stop " + std::to_string(int(stop)) + " at " +
                                          std::to_string(to) + " of " + std::string(text.begin(), text.end());
                EXPECT_EQ(scan.Block(), block) << where;
                EXPECT_EQ(scan.Flags(), flags) << where;
                EXPECT_EQ(cs.commentDepth, alone.commentDepth) << where;
                EXPECT_EQ(cs.altCommentDepth, alone.altCommentDepth) << where;
                if (to == length) {
                  EXPECT_EQ(scan.LastCode(), last) << where;
                }
                ++stopsCompared;
              };
              for (long long at = 0; at < length; ++at)
                if (text[at] == stop) compare(at);
              compare(length);
            }
      fake.store.langs[setup.lang] = saved;
    }
  }
  qmTextCtrlCore::cfgMaxColumns = savedColumns;
  EXPECT_GT(stopsCompared, 100000);

  // Where a stop is not clean, going on from it would be wrong: "/*" cut before its '*', a
  // doubled literal quote '<' cut between its halves, a stray closer '>' of one character that
  // takes the next character with it.
  struct Unclean {
    const char* name;
    long long lang;
    std::function<void(FakeLanguage&)> change;
    std::wstring text;
    long long cut;
  };
  const std::vector<Unclean> unclean = {
      {"comment opener", kC, [](FakeLanguage&) {}, L"a /* b", 3},
      {"literal quote", kC,
       [](FakeLanguage& l) {
         l.cs.quote1 = L'<';
         l.cs.literalPrefix = L'@';
       },
       L"@<a<<b", 4},
      {"closer of one character", kXml, [](FakeLanguage& l) { SetString(l.cs.blockOff, l.cs.blockOffLength, L">"); },
       L"a><!--", 2},
  };
  for (const Unclean& u : unclean) {
    FakeLanguage saved = fake.store.langs[u.lang];
    u.change(fake.store.langs[u.lang]);
    qmCommentStruct defs;
    fake.store.PreLoadCommentStruct(u.lang, defs);
    qmCommentStruct cs = defs;
    qmCommentScan scan(&cs, 0, 0, u.lang, kLineTabs);
    EXPECT_FALSE(scan.StopsCleanlyBefore(u.text[static_cast<size_t>(u.cut)])) << u.name;
    const long long length = static_cast<long long>(u.text.size());
    scan.Run(u.text.c_str(), 0, u.cut);
    scan.Run(u.text.c_str(), u.cut, length);
    qmCommentStruct alone = defs;
    long long flags = 0;
    const long long block =
        qmTextCtrlCore::IsBlockCommentOn(u.text.c_str(), &alone, length, 0, &flags, nullptr, u.lang, kLineTabs);
    EXPECT_TRUE(scan.Block() != block || scan.Flags() != flags) << u.name;
    fake.store.langs[u.lang] = saved;
  }
}

// The states of a line kept by qmLineScanStates, asked before every position in a random order
// after the whole line (as the fold scan asks), equal a scan from the line start up to each
// position: block state, flags, nesting depths and last code. Over the definitions above, with
// no marks, marks on the characters that matter and marks on every character, start states in
// comments, strings and nested comments, lines longer than the kept states' spacing, a line
// begun again from its own state, the same position asked twice in a row, positions asked in
// order from a fresh line (the states found as the questions come), and a short "Max Columns".
TEST(LineSyntax, LineStatesAskedInAnyOrderEqualAScanUpToEachPosition) {
  ScopedWordFiles fake;
  std::vector<std::wstring> texts = CleanStopTexts();
  std::mt19937 random(11);
  for (int n = 0; n < 10; ++n) {  // up to about 400 characters: many kept states a line
    std::wstring t;
    const int pieces = 2 + static_cast<int>(random() % 14);
    for (int k = 0; k < pieces; ++k) t += texts[random() % texts.size()] + L" x ";
    texts.push_back(t);
  }
  // Two lines of one length and start state one after the other: the second is scanned afresh.
  texts.push_back(std::wstring(300, L'a') + L"/*" + std::wstring(200, L'b') + L"*/{");
  texts.push_back(std::wstring(300, L'a') + L"//" + std::wstring(200, L'b') + L"*/{");
  // Comment marks and quotes across the kept states' spacing, where a state must not be kept.
  for (size_t at : {62u, 63u, 64u})
    texts.push_back(std::wstring(at, L'a') + L"/*" + std::wstring(62, L'b') + L"*/\"" + std::wstring(61, L'c') +
                    L"\"\"//x");
  qmSyntaxPlainChars none, some, every;
  none.ExcludeAll();
  some.ExcludeAll();
  for (wchar_t c : {L'{', L'}', L'<', L'/', L'*', L'\''}) some.Include(c);
  long long compared = 0;
  ForEachCleanStopSetup(fake, [&](const CleanStopSetup& setup, const qmCommentStruct& defs) {
    for (const qmSyntaxPlainChars* marks : {&none, &some, &every}) {
      qmCommentStruct running = defs;
      qmLineScanStates states(running, setup.lang, kLineTabs, *marks);  // one for all the lines
      for (const std::wstring& text : texts)
        // The second 3 goes on with the states kept. Then, each from a fresh line, the
        // positions in order and every seventh in order: the states are kept as the questions
        // come, not all at the first.
        for (int start : {0, 1, 2, 3, 3, 0, 10, 11, 13, 20, 22, 23}) {
          LS ls;
          ls.language = static_cast<int>(setup.lang);
          ls.blockComment = start % 10 == 1 ? 1 : start % 10 == 2 ? -1 : 0;
          ls.flags = start % 10 == 3 ? qmSyntax::kString1 : 0;
          ls.commentDepth = start % 10 == 1 ? 2 : 0;
          const long long length = static_cast<long long>(text.size());
          if (start >= 10) states.Start(L"\x1", 1, ls, kLineTabs);
          states.Start(text.c_str(), length, ls, kLineTabs);
          std::vector<long long> order(static_cast<size_t>(length) + 1);
          for (size_t k = 0; k < order.size(); ++k) order[k] = static_cast<long long>(k);
          if (start < 10) {
            std::shuffle(order.begin(), order.end(), random);
            order.insert(order.begin(), length);
          } else if (start >= 20) {
            std::vector<long long> some;
            for (long long at : order)
              if (at % 7 == 3 || at == length) some.push_back(at);
            order = some;
          }
          // Every third position asked twice in a row: the second answer is the kept one.
          for (size_t k = order.size(); k-- > 0;)
            if (order[k] % 3 == 0) order.insert(order.begin() + static_cast<std::ptrdiff_t>(k), order[k]);
          for (const long long at : order) {
            running.commentDepth = running.altCommentDepth = 99;  // as another scan leaves them
            const qmCommentScan& scan = states.To(at);
            qmCommentStruct alone = defs;
            alone.commentDepth = ls.commentDepth;
            long long flags = ls.flags, last = -2;
            const long long block = qmTextCtrlCore::IsBlockCommentOn(text.c_str(), &alone, at, ls.blockComment, &flags,
                                                                     &last, setup.lang, kLineTabs);
            const std::string where = std::string(setup.name) + " start " + std::to_string(start) + " at " +
                                      std::to_string(at) + " of " + std::string(text.begin(), text.end());
            ASSERT_EQ(scan.Block(), block) << where;
            ASSERT_EQ(scan.Flags(), flags) << where;
            ASSERT_EQ(scan.LastCode(), last) << where;
            ASSERT_EQ(states.Depth(), alone.commentDepth) << where;
            ASSERT_EQ(states.AltDepth(), alone.altCommentDepth) << where;
            // The definitions' running depths are those of the answer.
            ASSERT_EQ(running.commentDepth, alone.commentDepth) << where;
            ASSERT_EQ(running.altCommentDepth, alone.altCommentDepth) << where;
            ++compared;
          }
        }
    }
  });
  EXPECT_GT(compared, 1000000);
}

// One run that visits marks without stopping tells, before each mark, whether the state of a
// scan from the line start up to there is code, and ends as a scan of the whole line. Marks on
// the characters that matter and on every character (each taken where it is a clean stop), so
// that runs of plain characters begin at marks; start states in comments and strings, and a
// short "Max Columns".
namespace {
struct MarkVisits {
  static constexpr bool kPauses = true, kVisits = true;
  const qmSyntaxPlainChars& marks;
  const qmSyntaxPlainChars& passable;
  qmSyntaxPlainRun& room;
  std::vector<std::pair<long long, bool>>& seen;
  bool At(const wchar_t* text, long long i) const { return marks.Has(text[i]); }
  const qmSyntaxPlainChars& Passable() const { return passable; }
  long long Limit(long long, long long plainEnd) const { return plainEnd; }
  const qmSyntaxPlainRun& Runs(const qmSyntaxPlainChars& set) const { return qmSyntaxPlainRunOf(room, set); }
  void Visit(long long i, bool code) const { seen.push_back({i, code}); }
};
}  // namespace

TEST(LineSyntax, AScanVisitingMarksTellsTheStateBeforeEachAndEndsAsAScanOfTheLine) {
  ScopedWordFiles fake;
  const std::vector<std::wstring> texts = CleanStopTexts();
  qmSyntaxPlainChars some, every;
  some.ExcludeAll();
  for (wchar_t c : {L'{', L'}', L'<', L'a', L' ', L'\t'}) some.Include(c);
  long long visits = 0;
  ForEachCleanStopSetup(fake, [&](const CleanStopSetup& setup, const qmCommentStruct& defs) {
    qmCommentStruct prepared = defs;
    const qmSyntaxPlainChars clean = qmCommentScan(&prepared, 0, 0, setup.lang, kLineTabs).CleanStops();
    for (const qmSyntaxPlainChars* chosen : {&some, &every}) {
      qmSyntaxPlainChars marks = *chosen, passable;
      marks.Intersect(clean);
      for (wchar_t c = 0; c < 128; ++c)
        if (marks.Has(c)) passable.Exclude(c);
      if (marks.Has(wchar_t(0x100))) passable.Exclude(wchar_t(0x100));
      qmSyntaxPlainRun room;
      for (const std::wstring& text : texts)
        for (long long state : {0LL, 1LL, -1LL})
          for (long long flagsIn : {0LL, static_cast<long long>(qmSyntax::kString1)}) {
            const long long length = static_cast<long long>(text.size());
            qmCommentStruct cs = defs;
            qmCommentScan scan(&cs, state, flagsIn, setup.lang, kLineTabs);
            std::vector<std::pair<long long, bool>> seen;
            scan.RunPausing(text.c_str(), 0, length, MarkVisits{marks, passable, room, seen});
            const std::string where = std::string(setup.name) + " from " + std::to_string(state) + "/" +
                                      std::to_string(flagsIn) + " of " + std::string(text.begin(), text.end());
            std::vector<std::pair<long long, bool>> expected;
            for (long long at = 1; at < length; ++at) {
              if (!marks.Has(text[static_cast<size_t>(at)])) continue;
              qmCommentStruct alone = defs;
              long long flags = flagsIn;
              const long long block = qmTextCtrlCore::IsBlockCommentOn(text.c_str(), &alone, at, state, &flags, nullptr,
                                                                       setup.lang, kLineTabs);
              const long long open = qmSyntax::kLineComment | qmSyntax::kString1 | qmSyntax::kString2;
              expected.push_back({at, block == 0 && (flags & open) == 0});
            }
            ASSERT_EQ(seen, expected) << where;
            visits += static_cast<long long>(seen.size());
            qmCommentStruct alone = defs;
            long long flags = flagsIn, last = -2;
            const long long block = qmTextCtrlCore::IsBlockCommentOn(text.c_str(), &alone, length, state, &flags, &last,
                                                                     setup.lang, kLineTabs);
            ASSERT_EQ(scan.Block(), block) << where;
            ASSERT_EQ(scan.Flags(), flags) << where;
            ASSERT_EQ(scan.LastCode(), last) << where;
            ASSERT_EQ(cs.commentDepth, alone.commentDepth) << where;
            ASSERT_EQ(cs.altCommentDepth, alone.altCommentDepth) << where;
          }
    }
  });
  EXPECT_GT(visits, 100000);
}

TEST(LineSyntax, PlainCharacterSetsMatchASetOfTheCharactersTakenOut) {
  // Both halves of the ASCII table and their edges, and characters beyond it, taken out and put
  // back in turn: every answer is that of a plain set.
  const wchar_t chars[] = {0, 1, L'\t', L'"', L'/', 62, 63, 64, 65, L'\\', L'{', 126, 127, 128, 0xE9, 0x4E2D, 0x1F600};
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    qmSyntaxPlainChars set;
    std::set<wchar_t> out;  // ASCII characters taken out
    bool wide = true;
    for (int step = 0; step < 12; ++step) {
      const wchar_t c = chars[random() % (sizeof chars / sizeof chars[0])];
      const bool include = random() % 3 == 0;
      if (include)
        set.Include(c);
      else
        set.Exclude(c);
      if (c >= 128)
        wide = include;
      else if (include)
        out.erase(c);
      else
        out.insert(c);
    }
    for (wchar_t c = 0; c < 300; ++c) ASSERT_EQ(set.Has(c), c < 128 ? out.count(c) == 0 : wide) << round << " " << int(c);
    ASSERT_EQ(set.Has(0x4E2D), wide) << round;
  }
}

TEST(LineSyntax, PlainRunEndsWhereACharacterByCharacterReadEnds) {
  // The run's end, sixteen characters a step, against the set read one character at a time:
  // sets of a comment language, with characters beyond ASCII left out, with 0 put back in, with
  // every character left out and with more left out than the steps take; texts of the packing's
  // edges (below 0, 127/128, 255/256, 32767/32768, beyond 16 bits) in long plain runs with one
  // stop at every place of a step, and random mixes, from every start and to several ends.
  std::vector<std::pair<std::string, qmSyntaxPlainChars>> sets;
  qmSyntaxPlainChars c;
  for (wchar_t x : {wchar_t(0), L'\r', L'\t', L'/', L'*', L'"', L'\'', L'\\'}) c.Exclude(x);
  sets.emplace_back("comment language", c);
  qmSyntaxPlainChars narrow = c;
  narrow.Exclude(0xE9);
  sets.emplace_back("nothing beyond ASCII", narrow);
  qmSyntaxPlainChars zero = narrow;
  zero.Include(0);
  sets.emplace_back("0 in, nothing beyond ASCII", zero);
  qmSyntaxPlainChars zeroWide = c;
  zeroWide.Include(0);
  sets.emplace_back("0 in", zeroWide);
  qmSyntaxPlainChars none;
  none.ExcludeAll();
  sets.emplace_back("none", none);
  sets.emplace_back("every", qmSyntaxPlainChars());
  qmSyntaxPlainChars many = c;
  for (wchar_t x = L'A'; x < L'A' + 20; ++x) many.Exclude(x);
  sets.emplace_back("more than the steps take", many);
  qmSyntaxPlainChars mostStepped = qmSyntaxPlainChars();
  for (wchar_t x = L'A'; x < L'A' + qmSyntaxPlainRun::kMost - 1; ++x) mostStepped.Exclude(x);  // with 0: kMost stops
  sets.emplace_back("as many as the steps take", mostStepped);

  const std::vector<std::wstring> texts =
      qmtest::WideEdgeTexts({0, -1, static_cast<wchar_t>(INT32_MIN), 1, L'\t', L'\r', L'/', L'*', L'\\', L'a', L' ',
                             L'A', L'Z', 126, 127, 128, 0xE9, 255, 256, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x1F600,
                             0x10FFFF, 0x7FFFFFFF},
                            L'x', 23, 300, 4);
  long long compared = 0;
  for (const auto& [name, set] : sets) {
    const qmSyntaxPlainRun run(set);
    compared += qmtest::ForEachStretch(texts, [&](const std::wstring& t, long long from, long long to) {
      if (::testing::Test::HasFailure()) return;  // the first difference is enough
      long long plainEnd = from;
      while (plainEnd < to && set.Has(t[static_cast<size_t>(plainEnd)])) ++plainEnd;
      ASSERT_EQ(run.End(t.data(), from, to), plainEnd) << name << " from " << from << " to " << to;
    });
  }
  EXPECT_GT(compared, 500000);
}

TEST(LineSyntax, PlainCharactersKeptWithTheDefinitionsFollowEveryChangeOfThem) {
  // One set of definitions is filled for each language in turn, and each character the set is
  // built from is changed on it in turn, as a caller that keeps its definitions across lines
  // does: the kept set is always the one built afresh, and a line scanned with the kept
  // definitions gets the state that fresh definitions give it.
  ScopedWordFiles fake;
  const std::wstring line = L"a \"b/*\" c /* d é 中 ' e' _ @\"f\" // g\t\\h # i {- j -} ( k )";
  auto sameSet = [](const qmSyntaxPlainChars& a, const qmSyntaxPlainChars& b) {
    for (wchar_t c = 0; c < 300; ++c)
      if (a.Has(c) != b.Has(c)) return false;
    return a.Has(0x4E2D) == b.Has(0x4E2D) && a.Has(0x1F600) == b.Has(0x1F600);
  };
  using Field = std::function<wchar_t&(qmCommentStruct&)>;
  const std::vector<Field> fields = {
      [](qmCommentStruct& cs) -> wchar_t& { return cs.lineComment[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.lineCommentAlt[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.quote1; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.quote2; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.blockOn[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.blockOff[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.blockOnAlt[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.blockOffAlt[0]; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.escapeChar; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.continuationChar; },
      [](qmCommentStruct& cs) -> wchar_t& { return cs.literalPrefix; },
  };
  const wchar_t values[] = {L'a', L'@', L'{', 0, 0xE9};
  qmCommentStruct kept;
  int checked = 0;
  for (long long lang = 0; lang < kCount; ++lang) {
    for (size_t f = 0; f <= fields.size(); ++f) {
      for (const wchar_t value : values) {
        // The fake's fill copies a whole struct; the word files' own fill leaves the kept set.
        const qmCommentStruct::PlainMemo memo = kept.plainMemo;
        fake.store.PreLoadCommentStruct(lang, kept);
        kept.plainMemo = memo;
        if (f < fields.size()) fields[f](kept) = value;
        const std::string where = std::to_string(lang) + " field " + std::to_string(f) + " value " +
                                  std::to_string(static_cast<int>(value));
        ASSERT_TRUE(sameSet(qmCommentScan::PlainChars(kept), qmCommentScan::PlainCharsBuilt(kept))) << where;
        ASSERT_TRUE(sameSet(qmCommentScan::PlainChars(kept), qmCommentScan::PlainCharsBuilt(kept))) << where;
        qmCommentStruct fresh;
        qmCommentStruct::PlainMemo none;
        fresh = kept;
        fresh.plainMemo = none;
        for (const long long state : {0LL, 1LL}) {
          long long keptFlags = 0, freshFlags = 0, keptLast = -2, freshLast = -2;
          kept.commentDepth = fresh.commentDepth = 0;
          const long long n = static_cast<long long>(line.size());
          const long long a =
              qmTextCtrlCore::IsBlockCommentOn(line.c_str(), &kept, n, state, &keptFlags, &keptLast, lang, kLineTabs);
          const long long b =
              qmTextCtrlCore::IsBlockCommentOn(line.c_str(), &fresh, n, state, &freshFlags, &freshLast, lang, kLineTabs);
          ASSERT_EQ(a, b) << where;
          ASSERT_EQ(keptFlags, freshFlags) << where;
          ASSERT_EQ(keptLast, freshLast) << where;
          ASSERT_EQ(kept.commentDepth, fresh.commentDepth) << where;
          ++checked;
        }
      }
    }
  }
  EXPECT_EQ(checked, 2 * static_cast<int>(kCount) * static_cast<int>(fields.size() + 1) * 5);
}

TEST(LineSyntax, CommentStringTestsInPlaceAnswerAsTheLibraryComparison) {
  // Each comment string at each position of lines that hold it whole, cut short, broken at each
  // character, followed by a 0 or by the line end, and strings whose counted length runs past
  // their own 0.
  struct Case {
    const wchar_t* text;
    long long length;  // of text, a 0 in it counted
  };
  const Case lines[] = {
      {L"<!-- a --> <![CDATA[ x ]]>", 26}, {L"<!-", 3},        {L"<!<!--<!-x", 10}, {L"-->", 3},
      {L"--->]]]>", 8},                     {L"/* a */ // b", 12}, {L"/\0*", 3},        {L"<!\0--", 5},
      {L"", 0},                             {L"**/", 3},        {L"REM rem Rem", 11}, {L"\xD800\xDC00<!--", 6}};
  const wchar_t* const strings[] = {L"<!--", L"-->", L"<![CDATA[", L"]]>", L"/*", L"*/", L"//", L"<", L"rem", L"\xDC00<"};
  long long compared = 0;
  for (const Case& line : lines)
    for (const wchar_t* const& s : strings)
      for (long long len = 1; len <= static_cast<long long>(std::wcslen(s)) + 2; ++len)
        for (long long end = 0; end <= line.length; ++end)
          for (long long i = 0; i <= end; ++i) {
            const bool plain = len > 0 && i + len <= end && line.text[i] == s[0] &&
                               qmStrnicmp(line.text + i, s, static_cast<size_t>(len)) == 0;
            EXPECT_EQ(qmMatchAt(line.text, end, i, s, len), plain)
                << "line " << (&line - lines) << " string " << (&s - strings) << " len " << len << " end " << end
                << " at " << i;
            ++compared;
          }
  EXPECT_GT(compared, 10000);
  EXPECT_FALSE(qmMatchAt(L"<!--", 4, 0, L"<!--", 0));
}
