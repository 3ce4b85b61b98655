// The xmllint argument vector built from the option bits and texts, and the indentation text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "qmXmlLintRun.h"

namespace {

std::vector<std::string> Args(const qmXmlLintChoice& choice) {
  std::vector<std::string> out;
  for (const wxString& a : qmXmlLintArguments(choice, "/tmp/in put.xml")) out.push_back(a.utf8_string());
  return out;
}

}  // namespace

TEST(XmlLintRun, EveryBitHasOneSwitchAndTheUnusedBitsNone) {
  std::set<uint32_t> bits;
  for (const qmXmlLintSwitch& row : qmXmlLintSwitches) {
    EXPECT_EQ(row.bit & (row.bit - 1), 0u) << row.option;  // one bit each
    bits.insert(row.bit);
  }
  EXPECT_EQ(bits.size(), size_t(qmXmlLintSwitchCount));
  EXPECT_EQ(bits.count(0x200), 0u);
  EXPECT_EQ(bits.count(0x20000), 0u);
  EXPECT_LE(*bits.rbegin(), 0x10000000u);
}

TEST(XmlLintRun, SwitchesFollowTheTableOrderAndPathOptionsNeedTheirPath) {
  const struct {
    uint32_t options;
    const char* dtd;
    const char* schema;
    const char* output;
    std::vector<std::string> expected;  // without the input, which always comes last
  } cases[] = {
      {0, "", "", "", {}},
      // Bits set from high to low still come out in table order.
      {0x8000000 | 0x10000 | 0x40 | 0x1, "", "", "", {"--recover", "--valid", "--format", "--c14n"}},
      {0x40000 | 0x8000, "", "", "", {"--noblanks", "--catalogs"}},
      // A path option: its switch and its path as two arguments, quotes and blanks kept.
      {qmXmlLintDtd, "/d/it's a.dtd", "", "", {"--dtdvalid", "/d/it's a.dtd"}},
      {qmXmlLintSchema | qmXmlLintOutput, "", "/s/x.xsd", "/o/$(out).xml",
       {"--schema", "/s/x.xsd", "--output", "/o/$(out).xml"}},
      // Checked but empty: nothing.
      {qmXmlLintDtd | qmXmlLintRelaxNg | qmXmlLintOutput, "", "", "", {}},
      // Filled but not checked: nothing, except the DTD, which its field alone decides, in its
      // place between --postvalid and --timing.
      {0x2, "", "/s/x.xsd", "/o/x.xml", {"--noent"}},
      {0x400 | 0x80 | 0x2, "/d/x.dtd", "/s/x.xsd", "/o/x.xml",
       {"--noent", "--postvalid", "--dtdvalid", "/d/x.dtd", "--timing"}},
      {qmXmlLintDtd | 0x2, "/d/x.dtd", "", "", {"--noent", "--dtdvalid", "/d/x.dtd"}},
      // Unused bits add nothing.
      {0x200 | 0x20000 | 0x20000000 | 0x80000000u, "", "", "", {}},
  };
  for (const auto& c : cases) {
    qmXmlLintChoice choice;
    choice.options = c.options;
    choice.dtd = wxString::FromUTF8(c.dtd);
    choice.schema = c.schema;
    choice.output = c.output;
    choice.relaxNg = "";
    std::vector<std::string> expected = c.expected;
    expected.push_back("/tmp/in put.xml");
    EXPECT_EQ(Args(choice), expected) << std::hex << c.options;
  }
  qmXmlLintChoice all;
  all.options = 0xFFFFFFFFu;
  all.dtd = "d", all.relaxNg = "r", all.schema = "s", all.output = "o";
  const std::vector<std::string> every = Args(all);
  ASSERT_EQ(every.size(), size_t(qmXmlLintSwitchCount) + 4 + 1);
  EXPECT_EQ(every.front(), "--recover");
  EXPECT_EQ(std::vector<std::string>(every.end() - 4, every.end()),
            (std::vector<std::string>{"--c14n", "--output", "o", "/tmp/in put.xml"}));
}

TEST(XmlLintRun, IndentationIsANumberOfBlanksOrTheBlanksThemselves) {
  const struct {
    const char* field;
    const char* indent;
  } cases[] = {
      {"4", "    "}, {"+2", "  "},  {"0", ""},   {"-3", ""},     {"   ", "   "}, {"", ""},
      {"a", ""},     {"4a", ""},   {" 4", ""},  {"-", ""},      {"\t", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(qmXmlLintIndent(c.field), c.indent) << '"' << c.field << '"';
  // A number beyond any indentation stops at the longest one xmllint takes.
  EXPECT_EQ(qmXmlLintIndent("99999999999999999999").length(), 100u);
}
