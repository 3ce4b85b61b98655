// XML helpers of the theme files: parsing a theme text into a libxml2 document, dumping a
// document back to text and reading the text of a node or attribute.
#pragma once
#include <libxml/tree.h>

#include <string>
#include <vector>

namespace korThemes {

// Parses UTF-8 theme text. Typographic double quotes (U+201C, U+201D) count as plain ones.
// Each call has its own parser context: no network, no external entities or DTDs, and the
// parser's messages go to `errors` (when given) instead of standard error. Returns null when
// the text is not well-formed XML. The caller frees the document with xmlFreeDoc.
xmlDoc* Str2Xml(const std::string& text, std::vector<std::string>* errors = nullptr);

// The document as formatted UTF-8 text with the XML declaration; empty when nothing came out.
std::string Xml2Str(xmlDoc* doc);

// The text content of a node (for an attribute node, its value); empty when there is none.
std::string GetXMLContentString(xmlNode* node);
inline std::string GetXMLContentString(xmlAttr* attribute) {
  return GetXMLContentString(reinterpret_cast<xmlNode*>(attribute));
}

// True when the node is an element with exactly this name.
bool IsElement(const xmlNode* node, const char* name);

// True when the attribute has exactly this name.
bool AttrIs(const xmlAttr* attribute, const char* name);

// Appends an attribute with a UTF-8 value (escaped when the document is written).
void SetAttribute(xmlNode* element, const char* name, const std::string& value);

}  // namespace korThemes
