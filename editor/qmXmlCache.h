// The XML manager's windowless side: which files count as XML, the parse of a document's
// working file through input callbacks that drive a progress gauge and honour a stop request,
// the parse result kept per document, the node texts and labels the tree shows, and the
// error list shown when a parse fails.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <libxml/tree.h>

#include <cstdio>
#include <string>
#include <vector>

class qmDocument;

// Node kinds as the parser numbers them (libxml2's node types).
enum {
  qmXML_ELEMENT = 1,
  qmXML_ATTRIBUTE = 2,
  qmXML_TEXT = 3,
  qmXML_CDATA = 4,
  qmXML_ENTITY_REF = 5,
  qmXML_ENTITY = 6,
  qmXML_PI = 7,
  qmXML_COMMENT = 8,
};

// The progress gauge of a parse, as the input callbacks reach it.
class qmXmlGauge {
 public:
  virtual ~qmXmlGauge() = default;
  virtual bool IsGaugeShown() const = 0;
  virtual void SetRange(int range) = 0;
  // Sets the value and repaints the gauge at once.
  virtual void SetValue(int value) = 0;
};

// The parse of one document: owns its parsed document.
class qmXmlCache {
 public:
  ~qmXmlCache();
  // Modification time of the working file at the last parse (seconds x 1000), or
  // qmXmlInvalidTime.
  long long time = 0;
  qmDocument* document = nullptr;
  xmlDocPtr parsed = nullptr;
  bool requestFlag = false;
  // Nodes whose tree items are expanded (nodes of `parsed`).
  std::vector<xmlNodePtr> expandedNodes;
  // Paths of the expanded items recorded before a re-parse.
  wxArrayString expandedPaths;
};

// The toolkit's invalid date-time value.
extern const long long qmXmlInvalidTime;
// The file's modification time in milliseconds, qmXmlInvalidTime when unreadable.
long long qmXmlFileTime(const wxString& path);

// The extensions that count as XML, separated by ";" (a leading "." is not part of one).
extern const wchar_t* const qmXmlFileExts;
// The attribute whose value follows an element's name in its label: "*N" the N-th (the first
// when N is missing or below 2), anything else the attribute of that name.
extern const wchar_t* const qmXmlAttrValElement;

// True when the path is not empty, the file exists and its extension, lowercased, is listed.
bool qmXmlParseExtPath(const wxString& path);
// True for the language names that count as XML ("XML", "XSL").
bool qmXmlIsXmlLanguage(const wxString& languageName);

// The context of the input callbacks.
struct XmlInputContext {
  FILE* file = nullptr;
  long long total = 0;
  long long read = 0;
  qmXmlGauge* gauge = nullptr;
  int lastPercent = 0;
  bool stopped = false;
  // The stop request read at every read; may be null.
  const bool* stopRequest = nullptr;
};
int xmlInputRead(void* context, char* buffer, int length);
int xmlInputClose(void* context);

// Parses `workingFile` into the cache (its former parse is freed first). False when the file
// cannot be read, is not well formed or has no root element; `message` then holds the parser's
// error with its line and column (empty when the parser gave none), and `stopped` tells whether
// the stop request ended the parse.
bool qmXmlReloadCache(qmXmlCache& cache, const wxString& workingFile, wxString& message, bool& stopped,
                      qmXmlGauge* gauge, const bool* stopRequest);

// Parses `workingFile` as qmXmlReloadCache does, refusing documents that declare entities and
// fetching nothing, and gives it back indented in its declared encoding (`encoding`; UTF-8 for a
// document that declares none) with "\n" line ends. False when it cannot be read, is not well
// formed, has no root element or declares entities; `message` then holds the parser's error
// (empty when it gave none).
bool qmXmlFormatFile(const wxString& workingFile, std::string& formatted, wxString& encoding, wxString& message,
                     qmXmlGauge* gauge, const bool* stopRequest);

// Text of a parser string (UTF-8 bytes).
wxString qmXmlText(const xmlChar* bytes);
// The node's text: a text node's content after its leading blanks and control characters; the
// whole content of a CDATA section or a comment; the name (without prefix) of other kinds 1 to 16
// except 10 and 12; empty otherwise.
wxString xmlGetNodeText(qmXmlCache* cache, xmlNodePtr node);
// The label of a node's tree item: its text with each line feed shown as U+2610, and for an
// element with attributes below the top level the chosen attribute's value in brackets.
wxString qmXmlNodeLabel(xmlNodePtr node, bool topLevel);
// The tree icon of a node kind (index into the pane's image list).
int qmXmlNodeIcon(int kind);
// True for the kinds whose attributes the tree and the grid show.
bool qmXmlKindHasAttributes(int kind);

// One line of the error list: its label and its icon (-1 for none).
struct qmXmlErrorLine {
  wxString label;
  int icon = -1;
};
std::vector<qmXmlErrorLine> qmXmlErrorLines(const wxString& message);
// Reads the line and column of an error-list line holding "Line:" and " Column:".
bool qmXmlErrorPosition(const wxString& label, long& line, long& column);
