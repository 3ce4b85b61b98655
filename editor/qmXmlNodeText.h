// Where the XML manager's nodes stand in a document's text, found with plain text searches (the
// parser only tells a node's name and line), and the edits that write a node's new name, text,
// attribute or comment back. The text is reached through qmXmlTextSource: the editor view in the
// program, a file in the tests.
#pragma once
#include <wx/string.h>

#include <cstdint>

#include <libxml/tree.h>

class qmFile;
enum qmFileEncoding : int32_t;

// The document text as the node search reads and edits it. Positions are the document's file
// positions.
class qmXmlTextSource {
 public:
  virtual ~qmXmlTextSource() = default;
  // The first match of `text` at or after `start`, case ignored; -1 when there is none.
  virtual long long FindDown(long long start, const wxString& text) = 0;
  // The nearest match that starts before `start`, case ignored; -1 when there is none.
  virtual long long FindUp(long long start, const wxString& text) = 0;
  // The text of a 0-based line without its terminator; empty past the last line.
  virtual wxString LineText(long long line) = 0;
  // Puts the caret at the start of a 0-based line and selects the line through its terminator;
  // false when there is no such line.
  virtual bool SelectLine(long long line, long long& start, long long& end) = 0;
  virtual wxString RangeText(long long start, long long end) = 0;
  // The position after `text` standing at `position`.
  virtual long long After(long long position, const wxString& text) = 0;
  virtual void PlaceCaret(long long position) = 0;
  // Replaces start..end by the text as one edit; false when refused.
  virtual bool Replace(long long start, long long end, const wxString& text) = 0;
};

// The XML manager's selected tree item as the node search needs it.
class qmXmlSelectedItem {
 public:
  virtual ~qmXmlSelectedItem() = default;
  // False without a selected item; else how many of the tags that begin with `tag` on `line`
  // (1-based) stand before the item's own (qmXmlEarlierTagsOnLine).
  virtual bool EarlierTagsOnLine(long long line, const wxString& tag, int& count) = 0;
};

// The nodes before `node` in document order (siblings, their descendants and ancestors) that the
// parser read on `line` and whose start tag ("<" and the qualified name, "<!--", "<?" and the
// name) begins with `tag`, case ignored as the text search ignores it.
int qmXmlEarlierTagsOnLine(xmlNodePtr node, long long line, const wxString& tag);

// A plain search that ignores case in a document's working file; -1 when there is no match.
long long qmXmlFindInFile(qmFile& file, qmFileEncoding encoding, long long start, const wxString& text, bool down);

// Turns the line-break stand-in of the manager's edit fields (U+2610) into line feeds.
wxString qmXmlEditedText(const wxString& text);

class qmXmlNodeText {
 public:
  qmXmlNodeText(qmXmlTextSource& source, qmXmlSelectedItem* selection) : text_(source), selection_(selection) {}

  bool FindNodePosition(long long start, const wxString& text, long long& position);
  bool SearchClosingPosSingleTag(long long start, long long& end, bool anyTag);
  bool SearchClosingPosAttributeNode(long long start, long long& end);
  // Whether `text` holds `startTag` at an index of 1 or more whose tag is closed, inside the
  // text, by a ">" that does not follow "/".
  static bool SearchForValidEndNodePosition(const wxString& text, const wxString& startTag);
  // The start tags of that name in `text` from index `from` on that are not self-closing, outside
  // CDATA sections and comments; `section` carries whether the text begins and ends inside one
  // (0 none, 1 CDATA, 2 comment).
  static int CountNestedStartTags(const wxString& text, const wxString& startTag, size_t from, int& section);
  bool GetNodeStartPosition(const wxString& tag, long long start, long long line, long long& position);
  bool CheckStartLineOfMultipleNode(const wxString& tag, long long& line, long long& selStart, long long& selEnd,
                                    long long& lineStart);
  // `nodeType`: the parser's kind of the node, 0 when no node is given.
  bool FindStartEndPosOfNode(long long& attributePos, const wxString& name, long long line, long long& start,
                             long long& end, int nodeType, const wxString& attribute, bool attributeFlag);
  bool FindNodeTextStartEndPosition(const wxString& name, long long nodeStart, long long nodeEnd, long long& start,
                                    long long& end);
  bool FindNodeAttribStartEndPosition(const wxString& attribute, long long nodeStart, long long nodeEnd,
                                      long long& start, long long& end);
  // The attribute's name inside the start tag `tag` at `nodeStart`: a match that follows a blank
  // and is followed by "=" (blanks between); -1 when there is none before the tag's end.
  long long FindAttributeName(long long nodeStart, const wxString& tag, const wxString& attribute);
  bool XmlReplaceNodeElementText(long long nodeStart, long long nodeEnd, const wxString& oldText,
                                 const wxString& newText, bool rename);
  bool XmlReplaceNodeText(long long start, long long end, const wxString& oldText, const wxString& newText,
                          bool flag);
  bool XmlReplaceNodeAttribute(long long start, long long end, const wxString& oldText, const wxString& newText,
                               bool flag);
  bool XmlReplaceComments(long long start, long long end, const wxString& oldText, const wxString& newText);

 private:
  long long Step(long long position, const char* markup) { return text_.After(position, wxString(markup)); }
  // Whether the character at `position` ends a tag's name (a blank, ">" or "/").
  bool NameEndsAt(long long position);


  qmXmlTextSource& text_;
  qmXmlSelectedItem* selection_;
};
