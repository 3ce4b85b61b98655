// The find request record: defaults, deep copies, the 8-bit caches, hex texts; and the
// regular-expression wrapper.
#include <gtest/gtest.h>

#include "EvtData.h"
#include "newfind.h"
#include "qmFindTypes.h"

namespace {

TEST(FindRequest, Defaults) {
  FINDSTRUCT r;
  EXPECT_EQ(r.endColumn, -1);
  EXPECT_EQ(r.lineTerminator, 1);
  EXPECT_TRUE(r.allowPerlEngine);
  EXPECT_EQ(r.encoding, qmENCODING_UTF8);
  EXPECT_EQ(r.replaceBufferUnits, -1);
  EXPECT_TRUE(r.findText.empty());
  EXPECT_TRUE(r.replaceText.empty());
  EXPECT_EQ(r.findExp, nullptr);
  EXPECT_EQ(r.flags, 0u);
  EvtData record(nullptr, nullptr);
  EXPECT_EQ(record.request.endColumn, -1);
  EXPECT_TRUE(record.openFiles.empty());
}

TEST(FindRequest, CopiesExpressionsDeeplyAndLeavesListedFieldsOut) {
  FINDSTRUCT* source = new FINDSTRUCT;
  source->AllocateExpressions();
  source->findExp[3].type = 5;
  source->findExp[3].members.assign(1024, 7);
  source->replExp[1].type = RPL_TEXT;
  source->replExp[1].text[0] = 'x';
  source->linesCounter = 9;
  source->lineNumber = 11;
  source->replacementsBefore = 4;
  source->openFiles.push_back({"a", "b"});
  source->occurrencesCounter = 3;
  source->group.name = "G";
  FUNCTION_GROUP_RESULT child;
  child.name = "inner";
  FUNCTION_GROUP_RESULT top;
  top.children.push_back(child);
  source->groupResults.push_back(top);

  FINDSTRUCT copy(*source);
  FINDSTRUCT assigned;
  assigned.linesCounter = 77;
  assigned.AllocateExpressions();
  assigned = *source;
  for (FINDSTRUCT* r : {&copy, &assigned}) {
    ASSERT_NE(r->findExp, source->findExp);
    EXPECT_EQ(r->findExpCount, 2000u);
    EXPECT_EQ(r->replExpCount, 60u);
    EXPECT_EQ(r->findExp[3].members.size(), 1024u);
    EXPECT_EQ(r->replExp[1].text[0], uint32_t('x'));
    EXPECT_EQ(r->occurrencesCounter, 3u);
    EXPECT_EQ(r->group.name, "G");
    ASSERT_EQ(r->groupResults.size(), 1u);
    EXPECT_EQ(r->groupResults[0].children[0].name, "inner");
    EXPECT_EQ(r->lineNumber, 0);
    EXPECT_EQ(r->replacementsBefore, 0);
    EXPECT_TRUE(r->openFiles.empty());
  }
  EXPECT_EQ(copy.linesCounter, 0u);
  EXPECT_EQ(assigned.linesCounter, 77u);  // not carried over: keeps its own value
  delete source;
  // The copies own their arrays: still readable after the source is gone.
  EXPECT_EQ(copy.findExp[3].members[10], 7);
  copy = copy;
  EXPECT_EQ(copy.findExp[3].type, 5);
}

// The path and group name of a result are shared by its copies, yet each copy is a value of its
// own: setting, swapping or emptying one leaves the others as they were, nested results too.
TEST(FindRequest, ResultCopiesShareTheirTextsAndKeepTheirOwnValues) {
  FUNCTION_GROUP_RESULT top;
  top.groupName = "Function";
  top.path = "/src/a.c";
  FUNCTION_GROUP_RESULT child = top;
  child.name = "inner";
  top.children.push_back(child);
  const FUNCTION_GROUP_RESULT copy = top;
  EXPECT_EQ(&copy.path.str(), &top.path.str());
  EXPECT_EQ(&copy.children[0].groupName.str(), &top.groupName.str());

  FUNCTION_GROUP_RESULT changed = copy;
  changed.path = "/src/b.c";
  changed.children[0].groupName = "Methods";
  EXPECT_EQ(copy.path, "/src/a.c");
  EXPECT_EQ(changed.path, "/src/b.c");
  EXPECT_EQ(copy.children[0].groupName, "Function");
  EXPECT_EQ(changed.children[0].groupName, "Methods");
  changed.Swap(top);
  EXPECT_EQ(top.path, "/src/b.c");
  EXPECT_EQ(changed.path, "/src/a.c");
  top.path = wxString();
  EXPECT_TRUE(top.path.empty());
  EXPECT_EQ(top.path, "");
  EXPECT_EQ(copy.path, "/src/a.c");
  const FUNCTION_GROUP_RESULT none;
  EXPECT_TRUE(none.path.empty());
  EXPECT_TRUE(none.groupName.str().empty());
}

TEST(FindRequest, CachedEightBitTexts) {
  FINDSTRUCT r;
  r.SetFindString(L"caf\u00e9");
  EXPECT_EQ(r.GetMBFindString(), "caf\xc3\xa9");
  EXPECT_EQ(r.mbFindSource, L"caf\u00e9");
  // Another encoding converts afresh without touching the cache.
  const qmFileEncoding latin1 = GetEncodingIdFromConverter("ISO-8859-1");
  ASSERT_NE(latin1, qmENCODING_NONE);
  EXPECT_EQ(r.GetMBFindString(latin1), "caf\xe9");
  EXPECT_EQ(r.mbFindEncoding, qmENCODING_UTF8);
  EXPECT_EQ(r.mbFind, "caf\xc3\xa9");
  // A planted cache shows it is used while text and encoding stay the same.
  r.mbFind = "cached";
  EXPECT_EQ(r.GetMBFindString(), "cached");
  r.SetFindString(L"x\u00e9");
  EXPECT_EQ(r.GetMBFindString(), "x\xc3\xa9");
  r.SetEncoding(latin1);
  EXPECT_EQ(r.GetMBFindString(), "x\xe9");

  // A copy of a request with a cache converts right after its encoding changes.
  FINDSTRUCT copy(r);
  copy.SetEncoding(qmENCODING_UTF8);
  EXPECT_EQ(copy.GetMBFindString(), "x\xc3\xa9");
  // Assignment invalidates the destination's cache.
  FINDSTRUCT other;
  other.SetFindString(L"x\u00e9");
  other.SetEncoding(latin1);
  other.GetMBFindString();
  other.mbFind = "stale";
  other = r;
  EXPECT_EQ(other.GetMBFindString(), "x\xe9");

  r.SetReplaceString(std::wstring(L"\u00fc"));
  EXPECT_EQ(r.GetMBReplaceString(), "\xfc");
  EXPECT_EQ(r.GetMBReplaceString(qmENCODING_UTF8), "\xc3\xbc");
}

TEST(FindRequest, HexTexts) {
  const struct {
    const wchar_t* text;
    qmFileEncoding encoding;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {L"41 42", qmENCODING_UTF8, {0x41, 0x04, 0x20}},
      {L"4142", qmENCODING_UTF8, {0x41, 0x42}},
      {L"abc", qmENCODING_UTF8, {0xAB, 0xC0}},
      {L"", qmENCODING_UTF8, {}},
      {L"f", qmENCODING_UTF8, {0xF0}},
      {L"0aFf", qmENCODING_UTF16LE, {0x0A, 0xFF}},
      {L"zz10", qmENCODING_UTF8, {0x00, 0x10}},
  };
  for (const auto& c : cases) {
    FINDSTRUCT r;
    r.SetEncoding(c.encoding);
    r.SetFindString(c.text);
    r.SetReplaceString(c.text);
    EXPECT_EQ(r.GetHexFindString(), c.bytes) << wxString(c.text);
    EXPECT_EQ(r.GetHexReplaceString(), c.bytes) << wxString(c.text);
  }
}

TEST(NewFind, CollectsMatchesAndWalksThem) {
  CNewFind<wchar_t> f;
  ASSERT_TRUE(f.setFindStr(L"#include\\s+\"([^\"]+)\""));
  const std::wstring text = L"#include \"a.js\"\nx\n#include  \"b.js\"\n";
  ASSERT_TRUE(f.findAll(text));
  CNewFind<wchar_t>::results_type m;
  ASSERT_TRUE(f.getFirstMatch(m));
  EXPECT_EQ(m.str(1), L"a.js");
  ASSERT_TRUE(f.getNextMatch(m));
  EXPECT_EQ(m.str(1), L"b.js");
  EXPECT_FALSE(f.getNextMatch(m));
  EXPECT_FALSE(f.getNextMatch(m));
  EXPECT_FALSE(f.getNextMatch(m));
  EXPECT_EQ(f.getLastError(), 0);
  // Matches accumulate across searches.
  ASSERT_TRUE(f.find(text.begin(), text.end()));
  ASSERT_TRUE(f.getFirstMatch(m));
  int n = 1;
  while (f.getNextMatch(m)) ++n;
  EXPECT_EQ(n, 3);

  CNewFind<char> narrow;
  ASSERT_TRUE(narrow.setFindStr("b+"));
  EXPECT_FALSE(narrow.findAll("aaa"));
  CNewFind<char>::results_type r;
  EXPECT_FALSE(narrow.getFirstMatch(r));
}

TEST(NewFind, ErrorsBecomeCodes) {
  CNewFind<char> f;
  EXPECT_FALSE(f.setFindStr("a(b"));
  EXPECT_EQ(f.getLastError(), -200);
  const std::string text = "ab";
  EXPECT_FALSE(f.findAll(text));
  EXPECT_EQ(f.getLastError(), -1);
  EXPECT_FALSE(f.find(text.begin(), text.end()));
  EXPECT_FALSE(f.initRegExp());
  // A search that exhausts the library's limits reports an error, not a crash.
  CNewFind<char> heavy;
  ASSERT_TRUE(heavy.setFindStr("(a*)*b"));
  const std::string many(5000, 'a');
  EXPECT_FALSE(heavy.find(many.begin(), many.end()));
  EXPECT_TRUE(heavy.getLastError() == -202 || heavy.getLastError() == -201 || heavy.getLastError() == 0);
}

}  // namespace
