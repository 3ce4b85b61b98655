// Where the XML manager's nodes stand in a document's text, found with the document's own file
// search from the parser's line, and the edits that write a new name, text or comment back:
// exactly those bytes change.
#include <gtest/gtest.h>

#include <libxml/tree.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "QmTest.h"
#include "qmFile.h"
#include "qmXmlCache.h"
#include "qmXmlNodeText.h"

namespace {

wxString XnWide(const std::string& s) { return wxString::FromUTF8(s); }
// The buffer utf8_str() returns is temporary, so the bytes are copied into a string of their own
// before it goes.
std::string XnUtf8(const wxString& s) { return std::string(s.utf8_str()); }

// A UTF-8 document in a file: the searches run in the file as the view's do, lines and ranges
// come from its bytes, and every edit rewrites the file.
class XnFileText : public qmXmlTextSource {
 public:
  // The path must be set before Store(), which writes and opens the file under it. The caller can
  // parse that path as soon as the object exists.
  explicit XnFileText(std::string content) : bytes(std::move(content)) {
    path = qmtest::MakeTempDir("xmlnodes") + "/doc.xml";
    Store();
  }
  // The search reads file_, not bytes, so the two must hold the same content. Store() sees to that
  // after each change.
  long long FindDown(long long start, const wxString& text) override {
    return qmXmlFindInFile(file_, qmENCODING_UTF8, start, text, true);
  }
  long long FindUp(long long start, const wxString& text) override {
    return qmXmlFindInFile(file_, qmENCODING_UTF8, start, text, false);
  }
  // The line comes back without its CR and LF, while Bounds() counts them as part of the line.
  // Only lines that exist raise linesRead, so the counter shows how many lines a location had to
  // read.
  wxString LineText(long long line) override {
    long long s = 0, e = 0;
    if (!Bounds(line, s, e)) return wxString();
    std::string text = bytes.substr(size_t(s), size_t(e - s));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    ++linesRead;
    return XnWide(text);
  }
  // The end is the start of the next line, so the selection includes the line break. A line
  // outside the document leaves the caret where it was.
  bool SelectLine(long long line, long long& start, long long& end) override {
    if (!Bounds(line, start, end)) return false;
    caret = start;
    return true;
  }
  // An empty or reversed range gives an empty string. Both ends must fall between whole UTF-8
  // characters, because FromUTF8 gives an empty string for a sequence cut in two.
  wxString RangeText(long long start, long long end) override {
    if (start < 0 || end <= start) return wxString();
    return XnWide(bytes.substr(size_t(start), size_t(end - start)));
  }
  // Positions are byte offsets, so the step is the text's length in UTF-8 and not its number of
  // characters: past "\xC3\xA4", one letter, the position grows by 2.
  long long After(long long position, const wxString& text) override {
    return position + (long long)std::string(text.utf8_str()).size();
  }
  void PlaceCaret(long long position) override { caret = position; }
  // Positions behind the range shift by the difference in length, so a caller with several edits
  // must allow for that or work from the back. Storing again renews the line table and the file
  // that the next search reads.
  bool Replace(long long start, long long end, const wxString& text) override {
    bytes.replace(size_t(start), size_t(end - start), XnUtf8(text));
    ++edits;
    Store();
    return true;
  }

  std::string bytes;
  std::string path;
  long long caret = -1;
  // Counts Replace() calls only; the first Store() in the constructor does not raise it.
  int edits = 0;
  int linesRead = 0;

 private:
  // Closes the file before rewriting it, then opens it anew so that searches see the new bytes. It
  // returns void because ASSERT_TRUE needs that, and a constructor or a bool method could not hold
  // the assertion itself.
  void Store() {
    file_.Close();
    qmtest::WriteFile(path, bytes);
    starts_.assign(1, 0);
    for (size_t i = 0; i < bytes.size(); ++i)
      if (bytes[i] == '\n') starts_.push_back((long long)i + 1);
    ASSERT_TRUE(file_.Open(XnWide(path).wc_str(), wxFile::read));
    file_.SetEncoding(qmENCODING_UTF8);
  }
  bool Bounds(long long line, long long& s, long long& e) {
    if (line < 0 || line >= (long long)starts_.size() || (line > 0 && starts_[size_t(line)] >= (long long)bytes.size()))
      return false;
    s = starts_[size_t(line)];
    e = line + 1 < (long long)starts_.size() ? starts_[size_t(line) + 1] : (long long)bytes.size();
    return true;
  }
  qmFile file_;
  std::vector<long long> starts_;
};

// The tree's selected item: the node's earlier siblings on its line, as the tree shows them
// (blank texts have no item).
class XnSelection : public qmXmlSelectedItem {
 public:
  explicit XnSelection(xmlNodePtr n) : node(n) {}
  // Without a node the answer is false and count stays untouched.
  bool EarlierTagsOnLine(long long line, const wxString& tag, int& count) override {
    if (!node) return false;
    count = qmXmlEarlierTagsOnLine(node, line, tag);
    return true;
  }
  xmlNodePtr node;
};

// Parses the file on disk, so the document must be stored first. The tree is not renewed by later
// edits: its nodes and line numbers describe the file as it was when parsed.
struct XnParse {
  qmXmlCache cache;
  explicit XnParse(const std::string& path) {
    wxString message;
    bool stopped = false;
    ok = qmXmlReloadCache(cache, XnWide(path), message, stopped, nullptr, nullptr);
    error = XnUtf8(message);
  }
  bool ok = false;
  std::string error;
};

// Visits a node before its children and reads next after the visit, so the visitor must not unlink
// or free the node.
void XnWalk(xmlNodePtr node, const std::function<void(xmlNodePtr)>& visit) {
  for (; node; node = node->next) {
    visit(node);
    // The children of an entity reference are the entity's declaration, not part of the content at
    // this place, so the walk does not enter them.
    if (node->type != XML_ENTITY_REF_NODE) XnWalk(node->children, visit);
  }
}

// The index-th node (0-based, document order) of a kind and name; a comment is named by its text.
xmlNodePtr XnFindNode(xmlDocPtr doc, int kind, const std::string& name, int index) {
  xmlNodePtr found = nullptr;
  XnWalk(doc->children, [&](xmlNodePtr n) {
    // The walk cannot be stopped from inside, so once a node is found the remaining visits return
    // here.
    if (found || int(n->type) != kind) return;
    // libxml2 gives every comment node the same name, so its content has to tell comments apart.
    const xmlChar* own = kind == XML_COMMENT_NODE ? n->content : n->name;
    // The index drops only when the name matched, because && stops before it otherwise. For index
    // 1 the first match lowers it to 0 and the second is taken.
    if (own && name == reinterpret_cast<const char*>(own) && index-- == 0) found = n;
  });
  return found;
}

std::string XnNameOf(xmlNodePtr node) {
  return reinterpret_cast<const char*>(node->type == XML_COMMENT_NODE ? node->content : node->name);
}

// The label position starts at -2 because -1 is a real answer, "not in the element"; a -2
// afterwards means the search never set it.
struct XnLocated {
  bool ok = false;
  long long start = -1, end = -1, labelPos = -2;
};

// The attribute argument has two uses. With attributeFlag it names the attribute whose range is
// wanted; without it, it is a text to look for in the element, whose place goes to labelPos.
// Without passNode the kind goes in as 0.
XnLocated XnLocate(XnFileText& text, xmlNodePtr node, bool passNode, const std::string& attribute = std::string(),
               bool attributeFlag = false) {
  XnSelection selection(node);
  qmXmlNodeText nodes(text, &selection);
  XnLocated r;
  // libxml2 counts lines from 1 and notes an element's line after reading its start tag, so a tag
  // spread over three lines carries the number of the last one.
  r.ok = nodes.FindStartEndPosOfNode(r.labelPos, XnWide(XnNameOf(node)), xmlGetLineNo(node), r.start, r.end,
                                     passNode ? int(node->type) : 0, XnWide(attribute), attributeFlag);
  return r;
}

// The kind is libxml2's node type as a number: 1 element, 7 processing instruction, 8 comment.
// Index counts nodes of one name, occurrence counts equal strings in the file, and they can
// differ: the inner element of "<a><a>x</a></a>" has index 1 but occurrence 0.
struct XnNodeCase {
  const char* what;
  std::string xml;
  int kind;
  std::string name;
  int index;
  std::string expected;  // the node's text; empty when the location fails
  int occurrence = 0;    // which occurrence of that text it is
};

}  // namespace

TEST(XmlNodeText, NodeRangesOfTheXmlForms) {
  // The nested cases need closing tags paired by depth, and the CDATA and comment cases need
  // markup inside them left out of that count. In "<a><![CDATA[</a>]]></a>" the first "</a>" is
  // text and the second ends the element.
  const std::vector<XnNodeCase> cases = {
      {"self-closing tag on its own line", "<r>\n  <a/>\n</r>\n", 1, "a", 0, "<a/>"},
      {"self-closing tag with a blank", "<r>\n  <a  />\n</r>\n", 1, "a", 0, "<a  />"},
      {"element with a short text", "<r><a>hi</a></r>\n", 1, "a", 0, "<a>hi</a>"},
      {"same name nested, outer", "<r><a><a>x</a></a></r>\n", 1, "a", 0, "<a><a>x</a></a>"},
      {"same name nested, inner", "<r><a><a>x</a></a></r>\n", 1, "a", 1, "<a>x</a>"},
      {"three levels of one name", "<a><a><a>x</a></a></a>\n", 1, "a", 0, "<a><a><a>x</a></a></a>"},
      {"same name nested beside siblings", "<a><a/><a>y</a><a><a>z</a></a></a>\n", 1, "a", 0,
       "<a><a/><a>y</a><a><a>z</a></a></a>"},
      {"second of two self-closing on a line", "<r><b/><b/></r>\n", 1, "b", 1, "<b/>", 1},
      {"after a sibling of another name", "<r><x/><b/><b/></r>\n", 1, "b", 1, "<b/>", 1},
      {"after a same-name tag in a sibling", "<r><c><b/></c><b/></r>\n", 1, "b", 1, "<b/>", 1},
      {"start tag over three lines", "<r>\n<a x=\"1\"\n   y=\"2\"\n   z=\"3\">t</a>\n</r>\n", 1, "a", 0,
       "<a x=\"1\"\n   y=\"2\"\n   z=\"3\">t</a>"},
      {"self-closing tag over two lines", "<r>\n<a x=\"1\"\n   y=\"2\"/>\n</r>\n", 1, "a", 0, "<a x=\"1\"\n   y=\"2\"/>"},
      {"comment holding a >", "<r><!-- a > b --></r>\n", 8, " a > b ", 0, "<!-- a > b -->"},
      {"comment over lines", "<r>\n<!-- one\n two -->\n</r>\n", 8, " one\n two ", 0, "<!-- one\n two -->"},
      {"processing instruction", "<r><?pi data?></r>\n", 7, "pi", 0, "<?pi data?>"},
      {"CDATA that looks like tags", "<r><a><![CDATA[<a></a>]]></a></r>\n", 1, "a", 0, "<a><![CDATA[<a></a>]]></a>"},
      {"CDATA holding a closing tag", "<r><a><![CDATA[</a>]]></a></r>\n", 1, "a", 0, "<a><![CDATA[</a>]]></a>"},
      {"CDATA holding a start tag", "<r><a><![CDATA[<a>]]></a></r>\n", 1, "a", 0, "<a><![CDATA[<a>]]></a>"},
      {"comment that looks like tags", "<r><a><!-- <a> --></a></r>\n", 1, "a", 0, "<a><!-- <a> --></a>"},
      {"name that begins another's", "<r><item><items>x</items></item></r>\n", 1, "item", 0,
       "<item><items>x</items></item>"},
      {"name that begins a sibling's on one line", "<r><item/><items>t</items></r>\n", 1, "items", 0,
       "<items>t</items>"},
      {"closing tag with a blank", "<r><a>x</a ></r>\n", 1, "a", 0, "<a>x</a >"},
      {"UTF-8 names and text", "<r><\xC3\xA4 n=\"\xC3\xB6\">\xC3\xBC\xC3\xBC</\xC3\xA4></r>\n", 1, "\xC3\xA4", 0,
       "<\xC3\xA4 n=\"\xC3\xB6\">\xC3\xBC\xC3\xBC</\xC3\xA4>"},
      {"CR LF lines", "<r>\r\n  <a>x</a>\r\n  <a>y</a>\r\n</r>\r\n", 1, "a", 1, "<a>y</a>"},
  };
  for (const XnNodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    XnFileText text(c.xml);
    XnParse parse(text.path);
    ASSERT_TRUE(parse.ok) << parse.error;
    xmlNodePtr node = XnFindNode(parse.cache.parsed, c.kind, c.name, c.index);
    ASSERT_NE(node, nullptr);
    const XnLocated r = XnLocate(text, node, true);
    ASSERT_EQ(r.ok, !c.expected.empty());
    EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), c.expected);
    // The node starts at the occurrence the tree item stands for.
    size_t at = text.bytes.find(c.expected);
    // Searching from at + 1 finds the next equal text: in "<r><b/><b/></r>" the first "<b/>" is at
    // 3 and the search from 4 gives 7. Comparing the bytes alone could not tell these two apart.
    for (int i = 0; i < c.occurrence; ++i) at = text.bytes.find(c.expected, at + 1);
    EXPECT_EQ(r.start, (long long)at);
  }
}

TEST(XmlNodeText, AttributeTextAndPlainSearches) {
  XnFileText text("<r>\n  <a id=\"name\" name=\"b\" title='t' z=\"q\">body</a>\n  <c k='v'/>\n  <d xname=\"1\" name = \"2\"/>\n</r>\n");
  XnParse parse(text.path);
  ASSERT_TRUE(parse.ok);
  xmlNodePtr a = XnFindNode(parse.cache.parsed, 1, "a", 0);
  // An attribute: from its name to its value's closing quote.
  XnLocated r = XnLocate(text, a, false, "name", true);
  ASSERT_TRUE(r.ok) << xmlGetLineNo(a);
  EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), "name=\"b\"");
  // A value in single quotes, and a name that another attribute's value holds.
  r = XnLocate(text, a, false, "title", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), "title='t'");
  // A name that ends another attribute's name.
  xmlNodePtr d = XnFindNode(parse.cache.parsed, 1, "d", 0);
  r = XnLocate(text, d, false, "name", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), "name = \"2\"");
  xmlNodePtr c = XnFindNode(parse.cache.parsed, 1, "c", 0);
  r = XnLocate(text, c, false, "k", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), "k='v'");
  // Without the attribute the element is located, and the label position is where the given
  // text stands in it.
  r = XnLocate(text, c, false, "absent", true);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(text.bytes.substr(size_t(r.start), size_t(r.end - r.start)), "<c k='v'/>");
  r = XnLocate(text, a, false, "body", false);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.labelPos, (long long)text.bytes.find("body"));
  r = XnLocate(text, a, false, "absent", false);
  // A missing label does not spoil the location: r still holds the range of the element, and the
  // calls below use it.
  EXPECT_EQ(r.labelPos, -1);

  XnSelection selection(a);
  qmXmlNodeText nodes(text, &selection);
  long long s = 0, e = 0;
  ASSERT_TRUE(nodes.FindNodeTextStartEndPosition("a", r.start, r.end, s, e));
  EXPECT_EQ(text.bytes.substr(size_t(s), size_t(e - s)), "body");
  // Here the range covers the attribute's name alone, unlike the location with attributeFlag,
  // which runs on through the value.
  ASSERT_TRUE(nodes.FindNodeAttribStartEndPosition("ID", r.start, r.end, s, e)) << "case is ignored";
  EXPECT_EQ(text.bytes.substr(size_t(s), size_t(e - s)), "id");
  EXPECT_FALSE(nodes.FindNodeAttribStartEndPosition("nothing", r.start, r.end, s, e));
  // The 7 is a marker: the refused searches, one from a negative position and one for an empty
  // name, must leave it as it is.
  long long p = 7;
  EXPECT_FALSE(nodes.FindNodePosition(-1, "a", p));
  EXPECT_FALSE(nodes.FindNodePosition(0, "", p));
  EXPECT_EQ(p, 7);
  // Nested tags of one name in a text, as the skipping of nested elements reads them.
  EXPECT_TRUE(qmXmlNodeText::SearchForValidEndNodePosition("<a><b><a>", "<a"));
  // A self-closing tag opens no level, and below, "<ab>" merely begins with the same letters. The
  // last check shows that the first tag alone does not count; a second one must follow it.
  EXPECT_FALSE(qmXmlNodeText::SearchForValidEndNodePosition("<a><b><a/>", "<a"));
  EXPECT_FALSE(qmXmlNodeText::SearchForValidEndNodePosition("<a><b><ab>", "<a"));
  EXPECT_FALSE(qmXmlNodeText::SearchForValidEndNodePosition("<a>", "<a"));
}

TEST(XmlNodeText, TextRangeKeepsBlanksAndFollowingElements) {
  XnFileText text("<r>\n  <a>\n    first\n    <b/>\n    second\n  </a>\n</r>\n");
  XnParse parse(text.path);
  ASSERT_TRUE(parse.ok);
  xmlNodePtr a = XnFindNode(parse.cache.parsed, 1, "a", 0);
  const XnLocated r = XnLocate(text, a, false);
  ASSERT_TRUE(r.ok);
  XnSelection selection(a);
  qmXmlNodeText nodes(text, &selection);
  long long s = 0, e = 0;
  ASSERT_TRUE(nodes.FindNodeTextStartEndPosition("a", r.start, r.end, s, e));
  // The range starts at the first character that is not blank and ends at the next tag, so the
  // line break and four blanks before <b/> belong to it, and "second" does not.
  EXPECT_EQ(text.bytes.substr(size_t(s), size_t(e - s)), "first\n    ");
}

struct XnEditCase {
  const char* what;
  std::string xml;
  int kind;  // the node located
  std::string name;
  int index;
  // Returns whether the call answered as the case expects, so a case that expects false negates
  // it. XmlReplaceComments gives false in both comment cases, though one rewrites the comment; the
  // bytes compared afterwards tell them apart.
  std::function<bool(qmXmlNodeText&, long long, long long)> edit;
  std::string expected;
};

TEST(XmlNodeText, EditsChangeExactlyTheirBytes) {
  // The last argument of XmlReplaceNodeElementText chooses between renaming the tags (true) and
  // replacing the text (false). A rename keeps the attributes but writes the closing tag anew, so
  // "</old >" becomes "</newer>" without its blank.
  const std::vector<XnEditCase> cases = {
      {"rename with a closing tag", "<r>\n  <old a=\"1\">x</old ></r>\n", 1, "old", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return n.XmlReplaceNodeElementText(s, e, "old", "newer", true); },
       "<r>\n  <newer a=\"1\">x</newer></r>\n"},
      {"rename of a self-closing element", "<r><old/><old/></r>\n", 1, "old", 1,
       [](qmXmlNodeText& n, long long s, long long e) { return n.XmlReplaceNodeElementText(s, e, "old", "n", true); },
       "<r><old/><n/></r>\n"},
      {"rename of the outer of two nested", "<a><a>x</a></a>\n", 1, "a", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return n.XmlReplaceNodeElementText(s, e, "a", "b", true); },
       "<b><a>x</a></b>\n"},
      {"rename of UTF-8 names", "<r><\xC3\xA4\xC3\xA4>x</\xC3\xA4\xC3\xA4></r>\n", 1, "\xC3\xA4\xC3\xA4", 0,
       [](qmXmlNodeText& n, long long s, long long e) {
         // The name goes through XnWide because a plain char literal would be converted by the
         // current locale, not as UTF-8.
         return n.XmlReplaceNodeElementText(s, e, XnWide("\xC3\xA4\xC3\xA4"), "b", true);
       },
       "<r><b>x</b></r>\n"},
      {"text of an element", "<r><a>old</a></r>\n", 1, "a", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return n.XmlReplaceNodeElementText(s, e, "old", "new", false); },
       "<r><a>new</a></r>\n"},
      {"range with a line-break stand-in", "<r><a>old</a></r>\n", 1, "a", 0,
       [](qmXmlNodeText& n, long long s, long long) {
         // "<a>" takes 3 bytes, so s + 3 to s + 6 is exactly "old". The literal is split before
         // "b" because b is a hex digit and would otherwise be read into the \x90 escape.
         return n.XmlReplaceNodeText(s + 3, s + 6, "old", XnWide("a\xE2\x98\x90" "b"), false);
       },
       "<r><a>a\nb</a></r>\n"},
      {"comment", "<r><!-- a > b --></r>\n", 8, " a > b ", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return !n.XmlReplaceComments(s, e, " a > b ", "x"); },
       "<r><!--x--></r>\n"},
      {"empty new text", "<r><a>old</a></r>\n", 1, "a", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return !n.XmlReplaceNodeElementText(s, e, "a", "", true); },
       "<r><a>old</a></r>\n"},
      {"empty old comment", "<r><!--c--></r>\n", 8, "c", 0,
       [](qmXmlNodeText& n, long long s, long long e) { return !n.XmlReplaceComments(s, e, "", "x"); },
       "<r><!--c--></r>\n"},
  };
  for (const XnEditCase& c : cases) {
    SCOPED_TRACE(c.what);
    XnFileText text(c.xml);
    XnParse parse(text.path);
    ASSERT_TRUE(parse.ok);
    xmlNodePtr node = XnFindNode(parse.cache.parsed, c.kind, c.name, c.index);
    ASSERT_NE(node, nullptr);
    const XnLocated r = XnLocate(text, node, true);
    ASSERT_TRUE(r.ok);
    XnSelection selection(node);
    qmXmlNodeText nodes(text, &selection);
    EXPECT_TRUE(c.edit(nodes, r.start, r.end));
    // The whole document is compared, so a stray change anywhere fails; for a refused edit the
    // expected text is the input itself.
    EXPECT_EQ(text.bytes, c.expected);
  }
}

// Real files: the MIME database's list as it is, with CR LF lines, and grown past 65,535 lines.
TEST(XmlNodeText, RealFileRenameTouchesOnlyTheTags) {
  const std::string original = qmtest::ReadFile("/usr/share/mime/packages/freedesktop.org.xml");
  ASSERT_FALSE(original.empty());
  std::string crlf;
  for (char ch : original) {
    if (ch == '\n') crlf += '\r';
    crlf += ch;
  }
  std::string tall = original;
  const size_t rootEnd = tall.rfind("</mime-info>");
  ASSERT_NE(rootEnd, std::string::npos);
  std::string filler;
  // libxml2 keeps an element's line in 16 bits, so 70,000 one-line elements put the target behind
  // them where that field no longer holds its line.
  for (int i = 0; i < 70000; ++i) filler += "  <mime-type type=\"x/filler-" + std::to_string(i) + "\"/>\n";
  filler += "  <mime-type type=\"x/last\">\n    <comment>last one</comment>\n  </mime-type>\n";
  tall.insert(rootEnd, filler);
  struct Variant {
    const char* what;
    std::string bytes;
    const char* type;
  };
  for (const Variant& v : {Variant{"as it is", original, "text/x-csrc"}, Variant{"CR LF", crlf, "text/x-csrc"},
                           Variant{"past line 65535", tall, "x/last"}}) {
    SCOPED_TRACE(v.what);
    XnFileText text(v.bytes);
    XnParse parse(text.path);
    ASSERT_TRUE(parse.ok) << parse.error;
    xmlNodePtr node = nullptr;
    XnWalk(parse.cache.parsed->children, [&](xmlNodePtr n) {
      const bool mimeType = n->type == XML_ELEMENT_NODE && XnNameOf(n) == "mime-type";
      // xmlGetProp returns a copy that the caller owns, hence the xmlFree on every visit; for
      // other nodes the pointer is null, which it accepts.
      xmlChar* type = mimeType ? xmlGetProp(n, BAD_CAST "type") : nullptr;
      if (type && std::string(reinterpret_cast<char*>(type)) == v.type && !node) node = n;
      xmlFree(type);
    });
    ASSERT_NE(node, nullptr);
    const XnLocated r = XnLocate(text, node, true);
    ASSERT_TRUE(r.ok);
    const std::string opening = std::string("<mime-type type=\"") + v.type + "\"";
    // Many elements share the name mime-type, so the type attribute proves that the right one was
    // located.
    ASSERT_EQ(text.bytes.compare(size_t(r.start), opening.size(), opening), 0);
    const std::string element = text.bytes.substr(size_t(r.start), size_t(r.end - r.start));
    ASSERT_EQ(element.substr(element.size() - 12), "</mime-type>");
    // Walking up read only the node's own line, however far down it is.
    EXPECT_LE(text.linesRead, 3);
    XnSelection selection(node);
    qmXmlNodeText nodes(text, &selection);
    ASSERT_TRUE(nodes.XmlReplaceNodeElementText(r.start, r.end, "mime-type", "mt", true));
    // One replacement for the closing tag and one for the opening tag.
    EXPECT_EQ(text.edits, 2);
    std::string expected = v.bytes;
    // The closing tag goes first because both offsets belong to the original bytes. Turning the 10
    // bytes of "<mime-type" into "<mt" first would move the end by 7.
    expected.replace(size_t(r.end) - 12, 12, "</mt>");
    expected.replace(size_t(r.start), 10, "<mt");
    // A plain comparison keeps a failure from printing two whole files.
    EXPECT_TRUE(text.bytes == expected) << "only the two tags changed";
  }
}
