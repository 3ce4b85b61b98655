// Folding and indent detection: which lines open foldable blocks in C, HTML and VBScript,
// strings, comments and ignore strings, comment folding, the tag count of XML lines, long
// lines, and the fold question of a gutter point.
#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>
#include <functional>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "TextCtrlLinesFakes.h"
#include "qmFoldStringScope.h"
#include "qmLineCode.h"

using namespace textctrl_test;

namespace {

struct FoldCtrl : LinesCtrl {
  FoldCtrl(const std::wstring& text, long long lang) : LinesCtrl({4}, lang) {
    fileType = lang;
    editor.showFolding = true;
    Set(text);
    Show(20);
  }
  // The display lines that open foldable blocks.
  std::vector<long long> Foldable() const {
    std::vector<long long> out;
    for (long long k = 0; k < lineCount; ++k)
      if (IsLineFoldable(k)) out.push_back(k);
    return out;
  }
};

// The fold question of one line of a language, scanned alone.
bool FoldOpensBlock(long long lang, const std::wstring& line, bool xhtml = false) {
  std::wstring copy = line;
  LS ls;
  ls.language = static_cast<int>(lang);
  long long pos = 0;
  return qmTextCtrlCore::FindOpenIndentInLine(&copy[0], static_cast<long long>(copy.size()), pos, ls, lang, xhtml,
                                              {4});
}

}  // namespace

TEST(Folding, BlocksOfC) {
  ScopedWordFiles words;
  struct Case {
    const wchar_t* text;
    bool showLastLine;
    std::vector<long long> foldable;
  } cases[] = {
      {L"{\na\nb\n}\n", true, {0}},            // two lines inside: foldable
      {L"{ x }\na\nb\n", true, {}},            // closed on its own line
      {L"{ x } {\na\nb\n}\n", true, {0}},      // a further "{" after the closed block
      {L"{\n}\n", true, {}},                   // a block of two lines keeps its last line...
      {L"{\n}\n", false, {0}},                 // ...unless the last line may hide
      {L"s = \"{\";\na\nb\n}\n", true, {}},    // in a string
      {L"// {\na\nb\n}\n", true, {}},          // in a comment
      {L"f() {\n  {\n  x\n  }\n}\n", true, {0, 1}},
      {L"{\na\nb\n", true, {0}},               // never closed in the segment: still open past the next line
  };
  for (const Case& t : cases) {
    qmTextCtrlCore::cfgShowLastLine = t.showLastLine;
    FoldCtrl ctrl(t.text, kC);
    EXPECT_EQ(ctrl.Foldable(), t.foldable) << wxString(t.text) << " show last line " << t.showLastLine;
  }
  qmTextCtrlCore::cfgShowLastLine = true;
}

TEST(Folding, BlockEndFoundOnlyInTheSegment) {
  ScopedWordFiles words;
  FoldCtrl ctrl(L"{\na\n{ b }\n}\nc\n", kC);
  long long openPos = -1, closePos = -1;
  ASSERT_TRUE(ctrl.FindOpenIndent(0, openPos));
  EXPECT_EQ(openPos, 0);
  EXPECT_TRUE(ctrl.FindCloseIndent(openPos, closePos, false));
  EXPECT_EQ(closePos, 10);
  FoldCtrl open(L"{\na\n{ b\n", kC);
  ASSERT_TRUE(open.FindOpenIndent(0, openPos));
  EXPECT_FALSE(open.FindCloseIndent(openPos, closePos, false));
  EXPECT_EQ(closePos, -1);
}

// The fold marks of XML: every element spanning lines, and no element closed on its own line,
// whatever quotes the elements' text holds.
TEST(Folding, XmlElementsWithQuotesInTheirText) {
  ScopedWordFiles words;
  struct Case {
    const wchar_t* text;
    std::vector<long long> foldable;
  } cases[] = {
      {L"<r>\n<c>say \"hi</c>\n<d/>\n<e/>\n</r>\n", {0}},          // closed on its own line
      {L"<r>\n<c>\"</c> <d>\n<e/>\n</d>\n</r>\n", {0, 1}},          // an element opened after the text
      {L"<r a=\"x/>\">\n<c/>\n</r>\n", {0}},                          // "/>" inside a value
      {L"<r>\n<!-- \" --><c>\n<e/>\n</c>\n</r>\n", {0, 1}},          // a quote inside a comment
      {L"<r>\n<c a=\"1\">x</c>\n<d/>\n</r>\n", {0}},                 // a value in a tag
      {L"<r>\n<c>\n</c><d/><c>\n<e/>\n</c>\n</r>\n", {0, 2}},          // opened after one closed
      {L"<r>\n<c>\n</c><c>\n<e/>\n</c>\n</r>\n", {0, 2}},              // ... with nothing between
  };
  for (const Case& t : cases) {
    FoldCtrl ctrl(t.text, kXml);
    EXPECT_EQ(ctrl.Foldable(), t.foldable) << wxString(t.text);
  }
}

TEST(Folding, IgnoreAndCommentFoldStrings) {
  ScopedWordFiles words;
  FakeLanguage& c = words.store.langs[kC];
  c.ignoreFolds = {L"#pragma"};
  EXPECT_FALSE(FoldOpensBlock(kC, L"x { #pragma"));
  EXPECT_TRUE(FoldOpensBlock(kC, L"x {"));
  // Comment folding: "/*" opens a block only inside a comment.
  c.openCommentFolds = {L"/*"};
  c.closeCommentFolds = {L"*/"};
  FoldCtrl comment(L"/* a\nb\nc */\nx = \"/*\";\ny\nz\n", kC);
  EXPECT_EQ(comment.Foldable(), (std::vector<long long>{0}));
  // A comment that opens and closes on one line inside a block leaves the block's fold alone.
  struct Case {
    const wchar_t* text;
    std::vector<long long> foldable;
  } cases[] = {
      {L"f() {\n /* c */\n a;\n}\n", {0}},
      {L"f() {\n a; /* { */\n a;\n}\n", {0}},
      {L"f() {\n /* a */ /* b */ x;\n if (y) {\n  z;\n }\n}\n", {0, 2}},
      {L"f() {\n /* c\n */\n a;\n}\n", {0}},
      {L"f() {\n /* c\n d\n */\n a;\n}\n", {0, 1}},
      {L"f() {\n s = \"/*\";\n a;\n}\n", {0}},
  };
  for (const Case& t : cases) {
    FoldCtrl ctrl(t.text, kC);
    EXPECT_EQ(ctrl.Foldable(), t.foldable) << wxString(t.text);
  }
}

TEST(Folding, HtmlElementsWithoutEnd) {
  ScopedWordFiles words;
  struct Case {
    const wchar_t* line;
    bool opens;
  } cases[] = {
      {L"<br>", false},       {L"<img src=\"a\">", false}, {L"<input type=x>", false},
      {L"<col span=2>", false}, {L"<colgroup>", true},     {L"<frameset>", true},
      {L"<frame src=a>", false}, {L"<div>", true},          {L"<BASEFONT>", false},
      {L"<2>", false},        {L"<p>text</p>", false},     {L"<ul><li>", true},
  };
  for (const Case& t : cases) EXPECT_EQ(FoldOpensBlock(kHtml, t.line), t.opens) << wxString(t.line);
  // A quote in an element's text is text: the end tags after it on the line still close.
  const struct {
    const wchar_t* text;
    std::vector<long long> foldable;
  } texts[] = {
      {L"<div>\n<p>say \"hi</p>\n<p>x</p>\n<p>y</p>\n</div>\n", {0}},
      {L"<div>\n<p>a \" b</p><ul>\n<li>x</li>\n</ul>\n</div>\n", {0, 1}},
      {L"<div a=\"</div>\">\n<p>x</p>\n</div>\n", {0}},
  };
  for (const auto& t : texts) {
    FoldCtrl ctrl(t.text, kHtml);
    EXPECT_EQ(ctrl.Foldable(), t.foldable) << wxString(t.text);
  }
  // XML and XSL (and HTML read as XHTML): declarations, instructions and comments open nothing.
  const struct {
    long long type;
    const wchar_t* at;
    bool xhtml, ignored;
  } ignores[] = {
      {qmSyntax::XML_LANG, L"<?xml", false, true},  {qmSyntax::XSL_LANG, L"<?xml", false, true},
      {qmSyntax::XSL_LANG, L"<!--", false, true},   {qmSyntax::XSL_LANG, L"<!DOCTYPE", false, true},
      {qmSyntax::XSL_LANG, L"<xsl:if", false, false}, {qmSyntax::HTML_LANG, L"<!DOCTYPE", true, true},
      {qmSyntax::HTML_LANG, L"<br", true, false},   {qmSyntax::C_LANG, L"<?", false, false},
  };
  for (const auto& t : ignores)
    EXPECT_EQ(qmTextCtrlCore::IgnoreOpenIndent(t.type, t.at, t.xhtml), t.ignored) << t.type << " " << wxString(t.at);
}

TEST(Folding, OneLineIfInVBScript) {
  ScopedWordFiles words;
  struct Case {
    const wchar_t* line;
    bool opens;
  } cases[] = {
      {L"If x Then y", false},
      {L"If x Then", true},
      {L"if x then   ", true},
      {L"For i = 1 To 3", true},
      {L"If x Then y ' comment", false},
  };
  for (const Case& t : cases) EXPECT_EQ(FoldOpensBlock(kVbScript, t.line), t.opens) << wxString(t.line);
  EXPECT_TRUE(qmTextCtrlCore::IgnoreOpenIndent(qmSyntax::VBSCRIPT_LANG, L"If x Then y", false));
  EXPECT_FALSE(qmTextCtrlCore::IgnoreOpenIndent(qmSyntax::C_LANG, L"If x Then y", false));
}

TEST(Folding, TagCountOfXmlLines) {
  ScopedWordFiles words;
  struct Case {
    const wchar_t* line;
    bool counted;
    long long balance;
  } cases[] = {
      {L"<a><b/></a>", false, 0},
      {L"<a>", true, 1},
      {L"</a>", true, -1},
      {L"<?xml version=\"1.0\"?>", false, 0},
      {L"<!-- <a> -->", false, 0},
      {L"<a x=\"<b>\"><c>", true, 2},
      {L"", false, 0},
  };
  for (const Case& t : cases) {
    long long balance = 0, pos = 0;
    bool opened = false, closed = false;
    LS ls;
    ls.language = kXml;
    EXPECT_EQ(qmTextCtrlCore::CheckIndentInXMLLine(t.line, balance, pos, &opened, &closed, ls, nullptr, false, {4}),
              t.counted)
        << wxString(t.line);
    if (t.counted) {
      EXPECT_EQ(balance, t.balance) << wxString(t.line);
      EXPECT_EQ(opened, t.balance > 0);
      EXPECT_EQ(closed, t.balance < 0);
    }
  }
  // The control's indent count of an XML document takes the tags when the language has no
  // unindent strings.
  FoldCtrl xml(L"<a>\n", kXml);
  LS ls = xml.lineData.Syntax(0);
  long long pos = 0;
  bool opened = false, closed = false;
  EXPECT_EQ(xml.FindUnmatchedIndentInLine(L"<a>", pos, opened, closed, ls, false), 1);
  EXPECT_TRUE(opened);
}

// The tag count as a scan from the line start up to each '<' and '>' gives it: a tag ends at its
// first '>' outside comments and strings.
bool TagCountByAScanPerTag(const wchar_t* line, long long& balance, const LS& ls, const std::vector<long long>& tabs) {
  const long long len = static_cast<long long>(std::wcslen(line));
  const long long n = qmLineCode::LastCode(line, len, ls, tabs) + 1;
  long long sum = 0;
  for (long long i = 0; i < n; ++i) {
    if (line[i] != L'<' || !qmLineCode::IsCode(line, i, ls, tabs)) continue;
    const wchar_t next = i + 1 < n ? line[i + 1] : 0;
    if (next == L'!' || next == L'?') continue;
    if (next == L'/') {
      --sum;
      continue;
    }
    long long end = i + 1;
    while (end < n && (line[end] != L'>' || !qmLineCode::IsCode(line, end, ls, tabs))) ++end;
    if (end < n && end > i + 1 && line[end - 1] == L'/') continue;
    ++sum;
  }
  if (sum == 0) return false;
  balance = sum;
  return true;
}

// XML lines that reach the edges of the tag count: comments, CDATA, strings holding tags,
// nested and self-closing tags, open strings, lines longer than "Max Columns", generated lines.
std::vector<std::wstring> XmlEdgeLines() {
  std::vector<std::wstring> lines = {
      L"<a><b/></a>", L"<a>", L"</a>", L"<?xml version=\"1.0\"?><r>", L"<!-- <a> --><b>", L"<a x=\"<b>\"><c>",
      L"<![CDATA[ <x> ]]><y>", L"<a><!-- <b> <c> --></a></d>", L"--> <a> ]]> <b>", L"<a x='<b>'><c/>",
      L"<p>Some <b>bold</b> text.</p>", L"<a\t/>", L"< a>", L"<>", L"<a/ >", L"<", L"a < b > c", L"",
      L"<a x='/>'>", L"<a x=\"/>\"><b y='>'/>", L"<a x='>'/></c>", L"<a <!-- x --> />", L"<a x=\"1/>"};
  std::wstring longLine;
  for (int k = 0; k < 700; ++k) longLine += k % 7 == 0 ? L"<!-- c --><x>" : L"<e a=\"1\"/>";
  lines.push_back(longLine);
  lines.push_back(std::wstring(4100, L' ') + L"<a><b>");
  const std::wstring alphabet = L"<<>/!?-[]\"' aCDAT";
  std::mt19937 random(3);
  for (int n = 0; n < 300; ++n) {
    std::wstring t(random() % 40, L' ');
    for (wchar_t& c : t) c = alphabet[random() % alphabet.size()];
    lines.push_back(t);
  }
  return lines;
}

// The tag count from one scan of the line equals the count from a scan per '<': comments,
// CDATA, strings holding tags, nested and self-closing tags, lines that start inside a comment,
// CDATA or a string, lines longer than "Max Columns", generated lines, and definitions where a
// scan cannot go on before a '<' (a '<' quote) or that have nothing of XML (C).

// The tag count of XML lines whose element text or comments hold apostrophes and quotation
// marks: quotes delimit attribute values only, inside a tag, also one begun in the line before.
TEST(Folding, TagCountOfXmlLinesWithQuotesInTheirText) {
  ScopedWordFiles words;
  words.store.langs[kXml].cs.quote2 = L'\'';
  struct Case {
    const wchar_t* line;
    int flagsIn;
    bool counted;
    long long balance;
  } cases[] = {
      {L"<c l=\"ca\">ROM d'Atari</c>", 0, false, 0},
      {L"<a>it's</a></b>", 0, true, -1},
      {L"<c>say \"hi</c><d>", 0, true, 1},
      {L"<?pi it's ?><e>", 0, true, 1},
      {L"<a x='1'>don't", 0, true, 1},
      {L"<!-- it's --><a>", 0, true, 1},
      {L" b='x'>it's</g>", qmSyntax::kInTag, true, -1},  // the end of a start tag begun above
      // A '>' or "/>" inside an attribute value neither ends its tag nor closes its element.
      {L"<a x='/>'>", 0, true, 1},
      {L"<a x=\"/>\" y='>'>", 0, true, 1},
      {L"<a x='>'/>", 0, false, 0},
      {L"<a x='>'/><b>", 0, true, 1},
      {L"<r><a x=\"a>b\"/></r><c>", 0, true, 1},
      {L"<a x=\"it's/>\">", 0, true, 1},
      {L"<a x='1/>", 0, true, 1},  // a value that goes on into the next line
      {L"<!DOCTYPE r [ <!ENTITY a \"b/>\"> ]><r>", 0, true, 1},
      // A processing instruction among a document type's declarations holds text, no value.
      {L"<!DOCTYPE r [ <?pi it's ?> ]><r>", 0, true, 1},
      {L"<?pi it's ?> ]><r>", qmSyntax::kInTag, true, 1},
  };
  for (const Case& t : cases) {
    long long balance = 0, pos = 0;
    bool opened = false, closed = false;
    LS ls;
    ls.language = kXml;
    ls.flags = t.flagsIn;
    EXPECT_EQ(qmTextCtrlCore::CheckIndentInXMLLine(t.line, balance, pos, &opened, &closed, ls, nullptr, false, {4}),
              t.counted)
        << wxString(t.line);
    if (t.counted) EXPECT_EQ(balance, t.balance) << wxString(t.line);
  }
}

TEST(Folding, TagCountOfXmlLinesFromOneScanEqualsAScanPerTag) {
  ScopedWordFiles words;
  const std::vector<std::wstring> lines = XmlEdgeLines();
  struct Setup {
    const char* name;
    long long lang;
    std::function<void(FakeLanguage&)> change;
  };
  const std::vector<Setup> setups = {
      {"XML", kXml, [](FakeLanguage&) {}},
      {"XML with CDATA and two quotes", kXml,
       [](FakeLanguage& l) {
         SetString(l.cs.blockOnAlt, l.cs.blockOnAltLength, L"<![CDATA[");
         SetString(l.cs.blockOffAlt, l.cs.blockOffAltLength, L"]]>");
         l.cs.quote2 = L'\'';
       }},
      {"a '<' quote", kXml, [](FakeLanguage& l) { l.cs.quote2 = L'<'; }},
      {"C", kC, [](FakeLanguage&) {}},
  };
  long long counted = 0;
  for (const Setup& setup : setups) {
    const FakeLanguage saved = words.store.langs[setup.lang];
    setup.change(words.store.langs[setup.lang]);
    for (const std::wstring& line : lines)
      for (int blockComment : {0, 1, -1})
        for (int flags : {0, static_cast<int>(qmSyntax::kString1), static_cast<int>(qmSyntax::kString2)}) {
          LS ls;
          ls.language = static_cast<int>(setup.lang);
          ls.blockComment = blockComment;
          ls.flags = flags;
          long long want = 0, got = 0, pos = 0;
          const bool plain = TagCountByAScanPerTag(line.c_str(), want, ls, {4});
          bool opened = false, closed = false;
          LS scanned = ls;
          EXPECT_EQ(qmTextCtrlCore::CheckIndentInXMLLine(line.c_str(), got, pos, &opened, &closed, scanned, nullptr,
                                                         false, {4}),
                    plain)
              << setup.name << ": " << wxString(line);
          if (plain) {
            EXPECT_EQ(got, want) << setup.name << ": " << wxString(line);
            ++counted;
          }
        }
    words.store.langs[setup.lang] = saved;
  }
  EXPECT_GT(counted, 1000);
}

// Re-indenting an XML line by its tags gives the tag count and leaves the state that the line's
// syntax scan leaves, from starts inside comments, CDATA and strings, with CDATA defined or not.
TEST(Folding, XmlReIndentOfALineLeavesTheStateOfTheLineScan) {
  ScopedWordFiles words;
  const std::vector<std::wstring> lines = XmlEdgeLines();
  const std::vector<long long> tabs{4};
  for (bool cdata : {false, true}) {
    if (cdata) {
      qmCommentStruct& cs = words.store.langs[kXml].cs;
      SetString(cs.blockOnAlt, cs.blockOnAltLength, L"<![CDATA[");
      SetString(cs.blockOffAlt, cs.blockOffAltLength, L"]]>");
      cs.quote2 = L'\'';
    }
    for (const std::wstring& line : lines)
      for (int blockComment : {0, 1, -1})
        for (int flags : {0, static_cast<int>(qmSyntax::kString1), static_cast<int>(qmSyntax::kString2)})
          for (int depth : {0, 2}) {
            LS ls;
            ls.language = kXml;
            ls.blockComment = blockComment;
            ls.flags = flags;
            ls.commentDepth = depth;
            const long long len = static_cast<long long>(line.size());
            LS want = ls;
            qmLineCode::StartOfLine(want);
            LS start = want;
            qmLineCode::AdvanceLine(line.c_str(), want, len, tabs, kXml);
            qmLineCode::TakeSwitches(start, want);
            long long wantBalance = -1, wantPos = 0;
            bool wantOpened = false, wantClosed = false;
            const bool wantResult = qmTextCtrlCore::CheckIndentInXMLLine(line.c_str(), wantBalance, wantPos, &wantOpened,
                                                                         &wantClosed, start, nullptr, true, tabs);
            std::wstring copy = line;
            LS got = ls;
            long long balance = -1, pos = 0;
            bool opened = false, closed = false;
            const bool result = qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], len, balance, pos, &opened, &closed,
                                                                           true, got, true, kXml, false, tabs);
            const std::string where = wxString(line).utf8_string() + " from " + std::to_string(blockComment) + "/" +
                                      std::to_string(flags) + "/" + std::to_string(depth);
            EXPECT_EQ(result, wantResult) << where;
            EXPECT_EQ(balance, wantBalance) << where;
            EXPECT_EQ(opened, wantOpened) << where;
            EXPECT_EQ(closed, wantClosed) << where;
            EXPECT_EQ(got.blockComment, want.blockComment) << where;
            EXPECT_EQ(got.flags, want.flags) << where;
            EXPECT_EQ(got.commentDepth, want.commentDepth) << where;
            EXPECT_EQ(got.altCommentDepth, want.altCommentDepth) << where;
            EXPECT_EQ(got.hasSwitches, want.hasSwitches) << where;
            EXPECT_EQ(got.language, want.language) << where;
          }
  }
}

// Whether a line can hold a fold string, with and without a qmFoldStringScope, agrees with a
// plain search for each string: a string at every offset of lines of every length around the
// sixteen-character steps, after a character that begins another string or the same one, among
// characters beyond ASCII; languages with strings of one and two characters, an ignore string,
// and one whose strings hold a letter (never decidable).
TEST(Folding, LineWithoutStringsAgreesWithAPlainSearch) {
  ScopedWordFiles words;
  const std::vector<std::function<void(FakeLanguage&)>> kinds = {
      [](FakeLanguage&) {},
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*"};
        l.closeCommentFolds = {L"*/"};
      },
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*"};
        l.closeCommentFolds = {L"*/"};
        l.ignoreFolds = {L"##"};
      },
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"Rem"};
        l.closeCommentFolds = {L"*/"};
      },
  };
  const std::vector<std::wstring> pieces = {L"", L"{", L"}", L"/*", L"*/", L"**/", L"//*", L"/ *", L"#",
                                            L"#define", L"##define", L"*", L"/", L"\u00e9\u4e2d"};
  long long asked = 0;
  for (size_t kind = 0; kind < kinds.size(); ++kind) {
    words.store.langs[kC] = FakeWordFiles().langs[kC];
    kinds[kind](words.store.langs[kC]);
    const FakeLanguage& l = words.store.langs[kC];
    std::vector<std::wstring> all = l.openFolds;
    for (const auto* list : {&l.closeFolds, &l.openCommentFolds, &l.closeCommentFolds, &l.ignoreFolds})
      all.insert(all.end(), list->begin(), list->end());
    const bool decidable = kind != 3;
    for (bool kept : {false, true}) {
      std::unique_ptr<qmFoldStringScope> scope;
      if (kept) scope = std::make_unique<qmFoldStringScope>();
      for (const std::wstring& piece : pieces)
        for (wchar_t pad : {L'a', L'\u00fc'})
          for (size_t length = piece.size(); length <= 40; ++length)
            for (size_t at = 0; at + piece.size() <= length; ++at) {
              std::wstring line(length, pad);
              line.replace(at, piece.size(), piece);
              bool none = decidable;
              for (const std::wstring& s : all) none = none && line.find(s) == std::wstring::npos;
              ASSERT_EQ(qmFoldLineWithoutStrings(line.data(), static_cast<long long>(line.size()), kC), none)
                  << "kind " << kind << " kept " << kept << " length " << length << " at " << at;
              ++asked;
            }
    }
  }
  EXPECT_GT(asked, 10000);
}

// The matcher while a qmFoldStringScope lives (the kept string lists, the kept line scan and
// its kept answers) gives what it gives without one (the lists read and a scan from the line
// start for each question), asked in the order the file scans ask: a search from a block's
// state, the line's first open, the search on from it, and the same line again. C and XML lines
// with comments, strings and characters holding the open and close strings, lines begun inside a
// block comment or a string, CR LF ends, characters beyond ASCII, a long line, in fold and in
// indent mode, searching and matching.
TEST(Folding, KeptScansAnswerAsAScanPerQuestion) {
  ScopedWordFiles words;
  const std::vector<long long> tabs{4};
  const std::vector<std::wstring> cLines = {
      L"if (a) {", L"}", L"} else {", L"x = 1;", L"  s = \"{\"; t = '}'; {", L"/* { */ }", L"/* open {", L"still } */ {",
      L"// { line comment", L"a { b { c } d } e {", L"\u00e9\u4e2d { \u00fc } \u00df {", L"if (x) {\r", L"}\r",
      L"\"unterminated { string", L"{{{{", L"}}}}", L"#define M(a) { a }", L"", L"x", L"{",
      std::wstring(300, L'a') + L" { /* } */ " + std::wstring(200, L'b') + L" } {",
      // Blanks and tabs mixed, quotes and comment marks inside strings, escapes, code units that
      // are no characters, the other brace kinds.
      L" \t \t{\t } \t{", L"s = \"/* {\"; { // }", L"c = '\\'' { '\\\\' }", L"t = \"a\\\"{\" } {",
      L"{ /* x */ } /* { */ {", L"*/ } {", L"x\xd800{\xdfff}\xffff{", std::wstring(1, wchar_t(0x10ffff)) + L"}{",
      L"( [ { ) ] }", L"f(a) (b", L") }\r", L"a | b | {", L"{ (a) } ( { b", L"x { REM { y } (", L"} */ ( {",
      L"/** a { **/ } {", L"x //* { */ } {"};
  const std::vector<std::wstring> xmlLines = {
      L"<a>", L"</a>", L"<a><b/></a>", L"<!-- <c> -->", L"<x y=\"<z>\">", L"<![CDATA[ <d> ]]>", L"<e>\r",
      L"text \u00e9 <f>", L"<g", L">", L"<h/><i>"};
  // The C language as the test store has it, with comment fold strings as the built-in word file
  // has them, with several indent strings of one character, and with one that both opens and
  // closes or one that is a letter (the plain search then).
  const std::vector<std::function<void(FakeLanguage&)>> cKinds = {
      [](FakeLanguage&) {},
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*"};
        l.closeCommentFolds = {L"*/"};
      },
      [](FakeLanguage& l) {
        l.indents = {L"{", L"(", L"["};
        l.unindents = {L"}", L")", L"]"};
      },
      [](FakeLanguage& l) {
        l.indents = {L"{", L"|"};
        l.unindents = {L"}", L"|"};
      },
      [](FakeLanguage& l) {
        l.indents = {L"{", L"b"};
        l.unindents = {L"}"};
      },
      // Fold strings of one character with comment-fold strings: two openers (a pass reports
      // the end of the first opener's first occurrence, not of the first occurrence), a
      // comment-fold string with letters in a case-blind language, an ignore string.
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*"};
        l.closeCommentFolds = {L"*/"};
        l.openFolds = {L"(", L"{"};
        l.closeFolds = {L"}", L")"};
      },
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*", L"Rem"};
        l.closeCommentFolds = {L"*/"};
        l.caseSensitive = false;
      },
      [](FakeLanguage& l) {
        l.openCommentFolds = {L"/*"};
        l.closeCommentFolds = {L"*/"};
        l.ignoreFolds = {L"#define"};
      },
  };
  long long compared = 0;
  for (size_t variant = 0; variant <= cKinds.size(); ++variant) {
    const long long lang = variant < cKinds.size() ? kC : kXml;
    if (variant < cKinds.size()) {
      words.store.langs[kC] = FakeWordFiles().langs[kC];
      cKinds[variant](words.store.langs[kC]);
    }
    const std::vector<std::wstring>& lines = lang == kC ? cLines : xmlLines;
    for (bool indentMode : {false, true})
      for (long long initial : {-1LL, 0LL, 1LL, 3LL, 1LL << 40}) {
        if (!indentMode && initial == -1) continue;
        // One run over the lines with each start state, as a file scan makes them.
        struct Answer {
          bool result, opened, closed;
          long long balance, pos, closes;
          LS after;
        };
        auto ask = [&](std::wstring line, LS ls, long long balance, long long pos, Answer& a) {
          a.opened = a.closed = false;
          a.closes = -1;
          a.result = qmTextCtrlCore::MatchOpenCloseIndentInLine(&line[0], static_cast<long long>(line.size()), balance,
                                                                pos, &a.opened, &a.closed, indentMode, ls, indentMode,
                                                                lang, false, tabs, &a.closes);
          a.balance = balance;
          a.pos = pos;
          a.after = ls;
        };
        auto run = [&](bool kept) {
          std::unique_ptr<qmFoldStringScope> scope;
          if (kept) scope = std::make_unique<qmFoldStringScope>();
          std::vector<Answer> answers;
          for (int blockComment : {0, 1})
            for (int flags : {0, static_cast<int>(qmSyntax::kString1)})
              for (const std::wstring& line : lines)
                for (int again = 0; again < 2; ++again) {
                  LS ls;
                  ls.language = static_cast<int>(lang);
                  ls.blockComment = blockComment;
                  ls.flags = flags;
                  Answer a{};
                  ask(line, ls, initial, 0, a);
                  answers.push_back(a);
                  if (indentMode) continue;
                  LS open = ls;
                  std::wstring copy = line;
                  long long at = 0;
                  const bool opens = !copy.empty() && qmTextCtrlCore::FindOpenIndentInLine(
                                                          &copy[0], static_cast<long long>(copy.size()), at, open,
                                                          lang, false, tabs);
                  a = Answer{};
                  a.result = opens;
                  a.pos = at;
                  a.after = open;
                  answers.push_back(a);
                  if (opens) {
                    ask(line, ls, 1, at + 1, a);
                    answers.push_back(a);
                  }
                }
          return answers;
        };
        const std::vector<Answer> plain = run(false), kept = run(true);
        ASSERT_EQ(plain.size(), kept.size());
        for (size_t k = 0; k < plain.size(); ++k) {
          const std::string where = std::to_string(lang) + " variant " + std::to_string(variant) + " indent " +
                                    std::to_string(indentMode) + " from " +
                                    std::to_string(initial) + " question " + std::to_string(k);
          EXPECT_EQ(kept[k].result, plain[k].result) << where;
          EXPECT_EQ(kept[k].opened, plain[k].opened) << where;
          EXPECT_EQ(kept[k].closed, plain[k].closed) << where;
          EXPECT_EQ(kept[k].balance, plain[k].balance) << where;
          EXPECT_EQ(kept[k].pos, plain[k].pos) << where;
          EXPECT_EQ(kept[k].closes, plain[k].closes) << where;
          EXPECT_TRUE(kept[k].after == plain[k].after) << where;
          ++compared;
        }
      }
  }
  EXPECT_GT(compared, 5000);
}

// The re-indent's one-scan match (MatchIndentMarksInLine) answers as the plain match from balance
// -1 in indent mode does: the result, both flags, the balance and the state past the line, one
// line after another from every start state, over lines with nested comments, strings that hold
// comment marks and the indent strings, escapes, literal prefixes, line comments, blanks and tabs
// mixed, CR LF ends, code units that are no characters and a line past the column limit, and
// XML lines with tags in comments, strings and CDATA, with the indent strings right after the
// line's end (never read). It declines a letter among the strings, one string that both opens
// and closes, XML with closing indent strings, a type with language switches and Basic.
TEST(Folding, IndentMarksOfALineAnswerAsTheMatch) {
  ScopedWordFiles words;
  const std::vector<long long> tabs{4};
  const std::vector<std::wstring> lines = {
      L"if (a) {", L"}", L"} else {", L"x = 1;", L"  s = \"{\"; t = '}'; {", L"/* { */ }", L"/* open {",
      L"still } */ {", L"// { line comment", L"a { b { c } d } e {", L"\u00e9\u4e2d { \u00fc } \u00df {",
      L"if (x) {\r", L"}\r", L"\"unterminated { string", L"{{{{", L"}}}}", L"#define M(a) { a } \\", L"x",
      L"{", L" \t \t{\t } \t{", L"s = \"/* {\"; { // }", L"c = '\\'' { '\\\\' }", L"t = \"a\\\"{\" } {",
      L"{ /* x */ } /* { */ {", L"*/ } {", L"/* a /* b */ { */ } {", L"x\xd800{\xdfff}\xffff{",
      std::wstring(1, wchar_t(0x10ffff)) + L"}{", L"( [ { ) ] }", L"f(a) (b", L") }\r", L"R\"x{\" { R\"(})\"",
      L"\"\"\"{\"\"\" { ''' } '''", L"# { hash } {", L"! { bang } (", L"{\t", L"\t\t", L"'{' } \"}\" {",
      L"x /", L"{ *", L"} /", std::wstring(4100, L' ') + L"{ } {", std::wstring(4095, L'a') + L"{}{ /* {",
      // XML: tags in comments, strings and CDATA, tags across lines, a line holding a 0.
      L"<a>", L"</a>", L"<a><b/></a>", L"<!-- <c> -->", L"<x y=\"<z>\">", L"<![CDATA[ <d> ]]>", L"<e>\r",
      L"text \u00e9 <f>", L"<g", L"h=\"1\">", L"<h/><i>", L"<!-- open <j>", L"still --> <k>", L"<?xml v=\"1\"?>",
      L"<l\t/>  <m >", std::wstring(L"<n>\0<o>", 7), L"<p>\xd800</p>"};
  // The language as the test store has it, with the indent strings given (where any) and the
  // other changes of `more`.
  struct Kind {
    const char* name;
    long long lang;
    std::vector<std::wstring> indents, unindents;
    std::function<void(FakeLanguage&)> more;
    bool applies;
  };
  const std::vector<Kind> kinds = {
      {"C", kC, {}, {}, nullptr, true},
      {"C nested", kC, {}, {}, [](FakeLanguage& l) { l.nest = true; }, true},
      {"C with comment folds", kC, {}, {},
       [](FakeLanguage& l) {
         l.openCommentFolds = {L"/*"};
         l.closeCommentFolds = {L"*/"};
       },
       true},
      {"C three kinds, literal prefix, multi-line strings", kC, {L"{", L"(", L"["}, {L"}", L")", L"]"},
       [](FakeLanguage& l) {
         l.cs.literalPrefix = L'R';
         l.multiLineStrings = true;
       },
       true},
      {"Python", kPython, {L"{", L"["}, {L"}", L"]"}, nullptr, true},
      {"CSS", kCss, {L"{"}, {L"}"}, nullptr, true},
      {"Fortran", kFortran, {L"("}, {L")"}, nullptr, true},
      {"C with a letter", kC, {L"{", L"b"}, {L"}"}, nullptr, false},
      {"C both ways", kC, {L"{", L"|"}, {L"}", L"|"}, nullptr, false},
      {"XML", kXml, {}, {}, nullptr, true},
      {"XML with closing indent strings", kXml, {}, {L"</"}, nullptr, false},
      {"JavaScript", kJs, {}, {}, nullptr, false},
      {"VB", kVb, {L"("}, {L")"}, nullptr, false},
  };
  struct Answer {
    bool applies = false, result = false, indent = false, unindent = false;
    long long balance = 0;
    LS after;
  };
  long long compared = 0, fast = 0;
  for (const Kind& kind : kinds) {
    FakeLanguage& language = words.store.langs[static_cast<size_t>(kind.lang)];
    language = FakeWordFiles().langs[static_cast<size_t>(kind.lang)];
    if (!kind.indents.empty()) language.indents = kind.indents;
    if (!kind.unindents.empty()) language.unindents = kind.unindents;
    if (kind.more) kind.more(language);
    for (int block : {0, 1, -1})
      for (int flags : {0, int(qmSyntax::kString1), int(qmSyntax::kString2), int(qmSyntax::kLineComment),
                        int(qmSyntax::kString1 | qmSyntax::kTriple), int(qmSyntax::kString1 | qmSyntax::kLiteral)})
        for (int depth : {0, 2}) {
          LS start;
          start.language = static_cast<int>(kind.lang);
          start.blockComment = block;
          start.flags = flags;
          start.commentDepth = start.altCommentDepth = depth;
          // One run of the lines each way, the state carried from line to line.
          std::vector<Answer> plain, marks;
          LS ls = start;
          for (const std::wstring& line : lines) {
            Answer a;
            std::wstring copy = line;
            long long pos = 0;
            a.balance = -1;
            a.result = qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], static_cast<long long>(copy.size()),
                                                                  a.balance, pos, &a.indent, &a.unindent, true, ls,
                                                                  true, kind.lang, false, tabs);
            a.after = ls;
            plain.push_back(a);
          }
          {
            const qmFoldStringScope scope;
            ls = start;
            for (const std::wstring& line : lines) {
              Answer a;
              const std::wstring text = line + L"{\"}";  // past the line: never read
              a.balance = -1;
              LS before = ls;
              a.applies = qmTextCtrlCore::MatchIndentMarksInLine(text.data(), static_cast<long long>(line.size()),
                                                                 a.balance, a.indent, a.unindent, a.result, ls,
                                                                 kind.lang, tabs);
              if (!a.applies) {
                // Declined: nothing changed; the plain match answers.
                EXPECT_TRUE(ls == before) << kind.name;
                EXPECT_EQ(a.balance, -1) << kind.name;
                std::wstring copy = line;
                long long pos = 0;
                a.indent = a.unindent = false;
                a.result = qmTextCtrlCore::MatchOpenCloseIndentInLine(&copy[0], static_cast<long long>(copy.size()),
                                                                      a.balance, pos, &a.indent, &a.unindent, true,
                                                                      ls, true, kind.lang, false, tabs);
              }
              a.after = ls;
              marks.push_back(a);
            }
          }
          for (size_t k = 0; k < lines.size(); ++k) {
            const std::string where = std::string(kind.name) + " from " + std::to_string(block) + "/" +
                                      std::to_string(flags) + "/" + std::to_string(depth) + " line " +
                                      std::to_string(k);
            // The XML match reads a line up to its first 0: such a line is left to it.
            const bool zero = lines[k].find(L'\0') != std::wstring::npos;
            EXPECT_EQ(marks[k].applies, kind.applies && !(kind.lang == kXml && zero)) << where;
            EXPECT_EQ(marks[k].result, plain[k].result) << where;
            EXPECT_EQ(marks[k].indent, plain[k].indent) << where;
            EXPECT_EQ(marks[k].unindent, plain[k].unindent) << where;
            EXPECT_EQ(marks[k].balance, plain[k].balance) << where;
            EXPECT_TRUE(marks[k].after == plain[k].after) << where;
            ++compared;
            if (marks[k].applies) ++fast;
          }
        }
  }
  EXPECT_GT(fast, 10000);
  EXPECT_GT(compared, fast);
}

// Lines the fold scans pass over are advanced with the comment definitions and scan kept while
// a qmFoldStringScope lives: the state past each equals the syntax scan's (qmLineCode::AdvanceLine),
// one line after another from every start state, for C, XML and a type with language switches.
TEST(Folding, KeptLineAdvanceEqualsTheLineSyntaxScan) {
  ScopedWordFiles words;
  const std::vector<long long> tabs{4};
  const std::vector<std::wstring> lines = {
      L"x = f(1);", L"/* open", L"still */ y;", L"\"string", L"'c' \\\" q", L"// comment", L"a /* b */ c /* d",
      L"<!-- x", L"--> <a>", L"\u00e9\u4e2d \u00fc", L"x\r", L"", L"\t\tz = 2;",
      std::wstring(300, L'a') + L" /* " + std::wstring(200, L'b') + L" */"};
  long long compared = 0;
  for (long long type : {static_cast<long long>(kC), static_cast<long long>(kXml), static_cast<long long>(kHtml)}) {
    const qmFoldStringScope scope;
    for (int blockComment : {0, 1, -1})
      for (int flags : {0, static_cast<int>(qmSyntax::kString1), static_cast<int>(qmSyntax::kString2)})
        for (int depth : {0, 2}) {
          LS kept;
          kept.language = static_cast<int>(type);
          kept.blockComment = blockComment;
          kept.flags = flags;
          kept.commentDepth = depth;
          LS plain = kept;
          for (const std::wstring& line : lines) {
            const long long length = static_cast<long long>(line.size());
            qmLineCode::StartOfLine(kept);
            qmLineCode::StartOfLine(plain);
            qmFoldAdvanceLine(line.c_str(), length, kept, tabs, type);
            qmLineCode::AdvanceLine(line.c_str(), plain, length, tabs, type);
            const std::string where = std::to_string(type) + " from " + std::to_string(blockComment) + "/" +
                                      std::to_string(flags) + "/" + std::to_string(depth) + " past " +
                                      wxString(line).utf8_string();
            ASSERT_TRUE(kept == plain) << where;
            ++compared;
          }
        }
  }
  EXPECT_GT(compared, 700);
}

TEST(Folding, IndentCountOfCLines) {
  ScopedWordFiles words;
  FoldCtrl ctrl(L"x\n", kC);
  struct Case {
    const wchar_t* line;
    long long count;
    bool opened, closed;
  } cases[] = {
      {L"if (a) {", 0, true, false},
      {L"}", -2, false, true},
      {L"} else {", -1, true, true},
      {L"x = 1;", -1, false, false},
  };
  for (const Case& t : cases) {
    LS ls = ctrl.lineData.Syntax(0);
    long long pos = 0;
    bool opened = false, closed = false;
    EXPECT_EQ(ctrl.FindUnmatchedIndentInLine(t.line, pos, opened, closed, ls, false), t.count) << wxString(t.line);
    EXPECT_EQ(opened, t.opened) << wxString(t.line);
    EXPECT_EQ(closed, t.closed) << wxString(t.line);
  }
}

TEST(Folding, LongLinesNeitherOpenNorClose) {
  ScopedWordFiles words;
  const std::wstring longLine = L"{" + std::wstring(4096, L'x');
  ASSERT_EQ(longLine.size(), 4097u);
  FoldCtrl ctrl(longLine + L"\na\nb\n}\n", kC);
  EXPECT_FALSE(ctrl.IsLineFoldable(0));
  const std::wstring fits = L"{" + std::wstring(4095, L'x');
  FoldCtrl ok(fits + L"\na\nb\n}\n", kC);
  EXPECT_TRUE(ok.IsLineFoldable(0));
  ok.editor.showFolding = false;
  EXPECT_FALSE(ok.IsLineFoldable(0));
}

TEST(Folding, GutterPointOnTheFoldingColumn) {
  ScopedWordFiles words;
  FoldCtrl ctrl(L"x\n{\na\nb\n}\n", kC);
  ctrl.editor.foldingWidth = 9;
  ctrl.editor.gutterWidth = 40;
  long long fileLine = 99, openPos = -1;
  const qmPaintRect onLine1{36, 16 + 3, 0, 0};
  EXPECT_TRUE(ctrl.FoldLinesPt(fileLine, openPos, &onLine1));
  EXPECT_EQ(fileLine, 1);
  EXPECT_EQ(openPos, 2);
  const qmPaintRect onLine0{36, 3, 0, 0};
  EXPECT_FALSE(ctrl.FoldLinesPt(fileLine, openPos, &onLine0));
  EXPECT_EQ(fileLine, 0);
  const qmPaintRect offColumn{10, 19, 0, 0};
  EXPECT_FALSE(ctrl.FoldLinesPt(fileLine, openPos, &offColumn));
  EXPECT_EQ(fileLine, -1);
  // Folded: the block's next line is hidden, so the line no longer offers to fold.
  ctrl.Hide(2, 3);
  EXPECT_FALSE(ctrl.FoldLinesPt(fileLine, openPos, &onLine1));
  EXPECT_EQ(fileLine, 1);
}

TEST(Folding, LineScannersTakeNoLock) {
  // The code-folding thread scans its own copies of lines while the GUI thread may hold the
  // text lock for a whole paint: the scanners must not wait for it.
  ScopedWordFiles words;
  FoldCtrl ctrl(L"x\n", kC);
  std::lock_guard<qmRecursiveLock> paint(qmLineTextData::criticalSection);
  auto scan = std::async(std::launch::async, [&ctrl] {
    int opened = 0;
    for (int i = 0; i < 200; ++i) {
      std::wstring line = L"if (a) { b(\"{\"); } else {";
      LS ls;
      ls.language = kC;
      long long pos = 0, depth = 1, index = 8;
      opened += qmTextCtrlCore::FindOpenIndentInLine(&line[0], static_cast<long long>(line.size()), pos, ls, kC,
                                                     false, {4});
      long long balance = 0;
      bool o = false, c = false;
      LS xml;
      xml.language = kXml;
      opened += qmTextCtrlCore::CheckIndentInXMLLine(L"<a><b>", balance, pos, &o, &c, xml, nullptr, false, {4});
      opened += qmTextCtrlCore::IgnoreOpenIndent(qmSyntax::HTML_LANG, L"<br>", false);
      ls = LS();
      ls.language = kC;
      opened += ctrl.MatchBraceInLine(&line[0], depth, index, L"{", L"}", ls, false);
    }
    return opened;
  });
  ASSERT_EQ(scan.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(scan.get(), 800);
}
