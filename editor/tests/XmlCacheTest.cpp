// The XML manager's parse of a working file, its error list, node texts and labels, and which
// files count as XML.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <libxml/tree.h>

#include <algorithm>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmXmlCache.h"

namespace {
wxString C(const std::string& s) { return wxString::FromUTF8(s); }
std::string U(const wxString& s) { return std::string(s.utf8_str()); }

class RecordingGauge : public qmXmlGauge {
 public:
  bool IsGaugeShown() const override { return true; }
  void SetRange(int r) override { range = r; }
  void SetValue(int v) override { values.push_back(v); }
  int range = 0;
  std::vector<int> values;
};

// A gauge that asks the parse to stop at its first move.
class StoppingGauge : public qmXmlGauge {
 public:
  explicit StoppingGauge(bool& stop) : stop_(stop) {}
  bool IsGaugeShown() const override { return false; }
  void SetRange(int) override {}
  void SetValue(int v) override {
    if (v > 0) stop_ = true;
  }

 private:
  bool& stop_;
};

struct Parsed {
  qmXmlCache cache;
  wxString message;
  bool stopped = false;
  bool ok = false;
};

void Parse(Parsed& p, const std::string& path, qmXmlGauge* gauge = nullptr, const bool* stop = nullptr) {
  p.ok = qmXmlReloadCache(p.cache, C(path), p.message, p.stopped, gauge, stop);
}

xmlNodePtr FirstElement(xmlNodePtr node, const char* name) {
  for (xmlNodePtr n = node; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE && std::string(reinterpret_cast<const char*>(n->name)) == name) return n;
  return nullptr;
}
}  // namespace

TEST(XmlCache, RealFileParsesWithLinesAndProgress) {
  const std::string dir = qmtest::MakeTempDir("xmlreal");
  const std::string path = dir + "/freedesktop.org.xml";
  qmtest::Run({"cp", "/usr/share/mime/packages/freedesktop.org.xml", path});
  RecordingGauge gauge;
  Parsed p;
  Parse(p, path, &gauge);
  ASSERT_TRUE(p.ok) << U(p.message);
  EXPECT_FALSE(p.stopped);
  xmlNodePtr root = xmlDocGetRootElement(p.cache.parsed);
  ASSERT_TRUE(root);
  EXPECT_EQ(U(xmlGetNodeText(nullptr, root)), "mime-info");
  // The first mime-type's line is the line of its start tag in the file.
  xmlNodePtr first = FirstElement(root->children, "mime-type");
  ASSERT_TRUE(first);
  const std::string text = qmtest::ReadFile(path);
  const size_t at = text.find("<mime-type ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(xmlGetLineNo(first), 1 + static_cast<long>(std::count(text.begin(), text.begin() + at, '\n')));
  EXPECT_EQ(gauge.range, 100);
  ASSERT_GE(gauge.values.size(), 3u);
  EXPECT_TRUE(std::find(gauge.values.begin(), gauge.values.end(), 100) != gauge.values.end());
  EXPECT_EQ(gauge.values.back(), 0);  // the close resets it
}

TEST(XmlCache, FailuresAreReportedWithTheirLine) {
  const std::string dir = qmtest::MakeTempDir("xmlbad");
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // the error list's labels; "*" matches any text
    std::vector<int> icons;
  } rows[] = {
      {"mismatch.xml", "<a>\n  <b>\n  </c>\n</a>\n",
       {"--- Parsing error ---", "*", "*Line:3 Column:*"}, {13, 0, 14}},
      // A declaration without a root element is the parser's error; a missing file has no message.
      {"noroot.xml", "<?xml version=\"1.0\"?>\n", {"--- Parsing error ---", "*", "*Line:2 Column:*"}, {13, 0, 14}},
      {"missing.xml", "", {"Error in parsing file"}, {-1}},
      // Invalid UTF-8 is an encoding error on its line.
      // The parser's message may run over two lines: the third line of the list is then its second.
      {"badutf8.xml", "<a>\n\xff\xfe</a>\n",
       {"--- Parsing error ---", "Input is not proper UTF-8*", "Bytes: 0xFF 0xFE*", "*Line:2 Column:*"}, {13, 0, 14, 0}},
      {"nul.xml", std::string("<a>x\0y</a>\n", 11), {"--- Parsing error ---", "*", "*Line:1 Column:*"}, {13, 0, 14}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir + "/" + row.name;
    if (!row.bytes.empty()) qmtest::WriteFile(path, row.bytes);
    Parsed p;
    Parse(p, path);
    EXPECT_FALSE(p.ok);
    EXPECT_FALSE(p.stopped);
    EXPECT_EQ(p.cache.parsed, nullptr);
    const std::vector<qmXmlErrorLine> lines = qmXmlErrorLines(p.message);
    ASSERT_EQ(lines.size(), row.lines.size()) << U(p.message);
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_TRUE(wxString(lines[i].label).Matches(C(row.lines[i]))) << U(lines[i].label);
      EXPECT_EQ(lines[i].icon, row.icons[i]);
    }
    if (row.lines.size() >= 3) {
      long line = 0, column = 0;
      ASSERT_TRUE(qmXmlErrorPosition(lines.back().label, line, column));
      EXPECT_EQ(line, row.lines.back()[6] - '0');
      EXPECT_GT(column, 0);
    }
  }
  long line = 0, column = 0;
  EXPECT_TRUE(qmXmlErrorPosition("*Line:12 Column:5", line, column));
  EXPECT_EQ(line, 12);
  EXPECT_EQ(column, 5);
  EXPECT_FALSE(qmXmlErrorPosition("Opening and ending tag mismatch", line, column));
}

TEST(XmlCache, LargeFileKeepsLinesAboveSixtyFiveThousand) {
  const std::string dir = qmtest::MakeTempDir("xmlbig");
  const std::string path = dir + "/big.xml";
  std::string bytes = "<?xml version=\"1.0\"?>\r\n<list>\r\n";
  const int items = 150000;
  for (int i = 0; i < items; ++i) bytes += "  <item id=\"" + std::to_string(i) + "\">v</item>\r\n";
  bytes += "</list>\r\n";
  qmtest::WriteFile(path, bytes);
  Parsed p;
  Parse(p, path);
  ASSERT_TRUE(p.ok) << U(p.message);
  xmlNodePtr last = nullptr;
  for (xmlNodePtr n = xmlDocGetRootElement(p.cache.parsed)->children; n; n = n->next)
    if (n->type == XML_ELEMENT_NODE) last = n;
  ASSERT_TRUE(last);
  EXPECT_EQ(xmlGetLineNo(last), 2 + items);
  EXPECT_EQ(U(qmXmlNodeLabel(last, false)), "item[" + std::to_string(items - 1) + "]");
}

TEST(XmlCache, StopRequestEndsTheParseWithoutResult) {
  const std::string dir = qmtest::MakeTempDir("xmlstop");
  const std::string path = dir + "/big.xml";
  std::string bytes = "<list>\n";
  for (int i = 0; i < 100000; ++i) bytes += "<i/>\n";
  bytes += "</list>\n";
  qmtest::WriteFile(path, bytes);
  bool stop = false;
  StoppingGauge gauge(stop);
  Parsed p;
  Parse(p, path, &gauge, &stop);
  EXPECT_FALSE(p.ok);
  EXPECT_TRUE(p.stopped);
  EXPECT_EQ(p.cache.parsed, nullptr);
  // A reparse into a cache that held a result frees it and keeps the new one.
  stop = false;
  Parse(p, path, nullptr, &stop);
  EXPECT_TRUE(p.ok);
  EXPECT_FALSE(p.stopped);
}

TEST(XmlCache, NodeTextsLabelsAndIcons) {
  const std::string dir = qmtest::MakeTempDir("xmllabels");
  const std::string path = dir + "/t.xml";
  qmtest::WriteFile(path,
                    "<?pi data?><r xmlns:n=\"u\" a=\"1\" b=\"2\">  hello\nworld<n:item id=\"5\" name=\"x\"/>"
                    "<item name=\"  sp\"/><!-- c\nd --><![CDATA[ raw ]]><e/></r>");
  Parsed p;
  Parse(p, path);
  ASSERT_TRUE(p.ok) << U(p.message);
  xmlNodePtr root = xmlDocGetRootElement(p.cache.parsed);
  const wxString box(wxUniChar(0x2610));
  std::vector<std::pair<std::string, int>> got;
  for (xmlNodePtr n = root->children; n; n = n->next)
    got.emplace_back(U(qmXmlNodeLabel(n, false)), qmXmlNodeIcon(n->type));
  const std::vector<std::pair<std::string, int>> expected = {
      {U("hello" + box + "world"), 6}, {"item[5]", 2}, {"item[  sp]", 2},
      {U(" c" + box + "d "), 7},       {" raw ", 9},   {"e", 2}};
  EXPECT_EQ(got, expected);
  // Top-level items show no attribute value; a processing instruction is named.
  EXPECT_EQ(U(qmXmlNodeLabel(root, true)), "r");
  EXPECT_EQ(U(qmXmlNodeLabel(root, false)), "r[1]");
  ASSERT_TRUE(p.cache.parsed->children);
  EXPECT_EQ(p.cache.parsed->children->type, XML_PI_NODE);
  EXPECT_EQ(U(xmlGetNodeText(nullptr, p.cache.parsed->children)), "pi");
  EXPECT_EQ(qmXmlNodeIcon(XML_PI_NODE), 8);
  EXPECT_EQ(qmXmlNodeIcon(XML_DOCUMENT_NODE), 15);
  EXPECT_EQ(qmXmlNodeIcon(XML_ATTRIBUTE_NODE), 4);
  // A text node of blanks only has no text (the tree shows no item for it).
  xmlNodePtr blank = xmlNewText(reinterpret_cast<const xmlChar*>(" \n\t "));
  EXPECT_TRUE(xmlGetNodeText(nullptr, blank).empty());
  xmlFreeNode(blank);
}

TEST(XmlCache, WhichFilesCountAsXml) {
  const std::string dir = qmtest::MakeTempDir("xmlext");
  const struct {
    const char* name;
    bool xml;
  } rows[] = {{"a.xml", true},    {"a.XML", true},    {"s.xsd", true},   {"s.xslt", true}, {"w.wsdl", true},
              {"p.xhtml", true},  {"u.xul", true},    {"notes", false},  {"page.html", false},
              {"a.xml.bak", false}, {"x.txt", false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    qmtest::WriteFile(dir + "/" + row.name, "<a/>");
    EXPECT_EQ(qmXmlParseExtPath(C(dir + "/" + row.name)), row.xml);
  }
  EXPECT_FALSE(qmXmlParseExtPath(C(dir + "/gone.xml")));
  EXPECT_FALSE(qmXmlParseExtPath(""));
  EXPECT_TRUE(qmXmlIsXmlLanguage("XML"));
  EXPECT_TRUE(qmXmlIsXmlLanguage("XSL"));
  EXPECT_FALSE(qmXmlIsXmlLanguage("xml"));
  EXPECT_FALSE(qmXmlIsXmlLanguage("HTML"));
  EXPECT_EQ(qmXmlFileTime(C(dir + "/gone.xml")), qmXmlInvalidTime);
  EXPECT_NE(qmXmlFileTime(C(dir + "/a.xml")), qmXmlInvalidTime);
  // Counted to the millisecond: two writes within one second have different times, so a tree
  // parsed after the first is seen to be older than the second.
  const struct timespec first[2] = {{1700000000, 250000000}, {1700000000, 250000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/a.xml").c_str(), first, 0), 0);
  EXPECT_EQ(qmXmlFileTime(C(dir + "/a.xml")), 1700000000250LL);
  const struct timespec second[2] = {{1700000000, 900000000}, {1700000000, 900000000}};
  ASSERT_EQ(utimensat(AT_FDCWD, (dir + "/a.xml").c_str(), second, 0), 0);
  EXPECT_EQ(qmXmlFileTime(C(dir + "/a.xml")), 1700000000900LL);
}
