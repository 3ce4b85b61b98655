// What the XML files of the configuration folder share: reading a file's bytes, parsing them
// without entities or network access, walking elements, and writing a document.
#pragma once
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <wx/string.h>

// The whole file; false when it cannot be read.
bool qmReadFileBytes(const wxString& path, std::string& bytes);
// Replaces the file by `bytes`; false when it cannot be written.
bool qmWriteFileBytes(const wxString& path, const std::string& bytes);
// The file read and parsed by qmParseXmlBytes; null when it cannot be read or is no such XML.
// The caller frees the document.
xmlDoc* qmParseXmlFile(const wxString& path);
// A well-formed document with a root element, or null. Documents that declare entities are
// refused before anything expands; nothing is fetched and nothing is printed. The caller frees it.
xmlDoc* qmParseXmlBytes(const std::string& bytes);
// Makes a parser context refuse documents that declare entities (the parse stops at the first
// declaration and `*refused` is set; it must outlive the parse), fetch no external entity or
// subset, and print nothing.
void qmXmlRefuseEntities(xmlParserCtxtPtr ctxt, bool* refused);
// The text content of a node (UTF-8 decoded); empty for null.
wxString qmXmlNodeText(xmlNode* node);
// An attribute's value; empty when the node has none of that name.
wxString qmXmlAttribute(xmlNode* node, const char* name);
// `node` or the first element after it among its siblings; null when there is none.
xmlNode* qmXmlNextElement(xmlNode* node);
// Whether every character of the text may stand in an XML document.
bool qmIsXmlText(const wxString& text);
// The document in the "ASCII" encoding (other characters as character references), indented,
// written to `path`; false when it could not be written.
bool qmSaveXmlDocument(xmlDoc* doc, const wxString& path);
// The same, the document built whole in memory first so that a document that cannot be put
// out leaves the file as it was; false when nothing or not all was written.
bool qmWriteXmlDocument(xmlDoc* doc, const wxString& path);
