// XML helpers of the theme files (see ThemeXml.h).
#include "ThemeXml.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstring>

namespace korThemes {
namespace {

// Structured error handler of one parser context: the context's _private field points at
// the list that collects the messages of that document.
void CollectError(void* userData, xmlErrorPtr error) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
  if (!ctxt || !ctxt->_private || !error) return;
  auto* errors = static_cast<std::vector<std::string>*>(ctxt->_private);
  std::string message = error->message ? error->message : "XML error";
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  errors->push_back("line " + std::to_string(error->line) + ": " + message);
}

// Refuses every external entity and subset: theme text never pulls in other files.
xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

std::string ReplaceCurlyQuotes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xE2 &&
        static_cast<unsigned char>(text[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(text[i + 2]) == 0x9C ||
         static_cast<unsigned char>(text[i + 2]) == 0x9D)) {
      out.push_back('"');
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

xmlDoc* Str2Xml(const std::string& text, std::vector<std::string>* errors) {
  const std::string clean = ReplaceCurlyQuotes(text);
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) {
    if (errors) errors->push_back("cannot create an XML parser");
    return nullptr;
  }
  std::vector<std::string> local;
  ctxt->_private = errors ? errors : &local;
  // Route this context's messages to the collector instead of the process-wide handlers.
  ctxt->sax->serror = CollectError;
  ctxt->sax->error = nullptr;
  ctxt->sax->warning = nullptr;
  ctxt->sax->resolveEntity = RefuseEntity;
  ctxt->sax->externalSubset = nullptr;
  ctxt->vctxt.error = nullptr;
  ctxt->vctxt.warning = nullptr;
  // Theme text is UTF-8 by contract (files are converted when read), whatever the
  // declaration inside it says.
  xmlDoc* doc = xmlCtxtReadMemory(ctxt, clean.data(), static_cast<int>(clean.size()), nullptr,
                                  "UTF-8", XML_PARSE_NONET | XML_PARSE_NOWARNING);
  if (doc && !ctxt->wellFormed) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  if (!doc && errors && errors->empty()) errors->push_back("the text is not well-formed XML");
  ctxt->_private = nullptr;
  xmlFreeParserCtxt(ctxt);
  return doc;
}

std::string Xml2Str(xmlDoc* doc) {
  if (!doc) return std::string();
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 1);
  std::string out;
  if (buffer && size > 0) out.assign(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  if (buffer) xmlFree(buffer);
  return out;
}

std::string GetXMLContentString(xmlNode* node) {
  if (!node) return std::string();
  xmlChar* content = xmlNodeGetContent(node);
  if (!content) return std::string();
  std::string out(reinterpret_cast<const char*>(content));
  xmlFree(content);
  return out;
}

bool IsElement(const xmlNode* node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && node->name &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool AttrIs(const xmlAttr* attribute, const char* name) {
  return attribute->name && std::strcmp(reinterpret_cast<const char*>(attribute->name), name) == 0;
}

void SetAttribute(xmlNode* element, const char* name, const std::string& value) {
  xmlNewProp(element, BAD_CAST name, BAD_CAST value.c_str());
}

}  // namespace korThemes
