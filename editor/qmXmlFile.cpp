// The shared reading and writing of the configuration folder's XML files.
#include "qmXmlFile.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <fstream>
#include <iterator>

#include "korSafeFile.h"

namespace {

void XmlFileRefuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  *static_cast<bool*>(ctxt->_private) = true;
  xmlStopParser(ctxt);
}

xmlParserInputPtr XmlFileRefuseExternal(void*, const xmlChar*, const xmlChar*) { return nullptr; }

void XmlFileQuietError(void*, xmlErrorPtr) {}

bool XmlFileIsXmlChar(unsigned c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

}  // namespace

bool qmReadFileBytes(const wxString& path, std::string& bytes) {
  std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool qmWriteFileBytes(const wxString& path, const std::string& bytes) {
  // The new bytes go to a file beside the old one, which they replace only once written whole:
  // a full disk or a failed write leaves the old file as it was.
  return kor::WriteFileReplacing(path, bytes);
}

void qmXmlRefuseEntities(xmlParserCtxtPtr ctxt, bool* refused) {
  ctxt->_private = refused;
  ctxt->sax->entityDecl = XmlFileRefuseEntity;
  ctxt->sax->resolveEntity = XmlFileRefuseExternal;
  ctxt->sax->externalSubset = nullptr;
  ctxt->sax->serror = XmlFileQuietError;
  ctxt->sax->error = nullptr;
  ctxt->sax->warning = nullptr;
}

xmlDoc* qmParseXmlBytes(const std::string& bytes) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  bool refused = false;
  qmXmlRefuseEntities(ctxt, &refused);
  xmlDoc* doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  if (doc && (!ctxt->wellFormed || refused || !xmlDocGetRootElement(doc))) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  ctxt->_private = nullptr;
  xmlFreeParserCtxt(ctxt);
  return doc;
}

xmlDoc* qmParseXmlFile(const wxString& path) {
  std::string bytes;
  return qmReadFileBytes(path, bytes) ? qmParseXmlBytes(bytes) : nullptr;
}

wxString qmXmlNodeText(xmlNode* node) {
  if (!node) return wxString();
  xmlChar* content = xmlNodeGetContent(node);
  wxString text = content ? wxString::FromUTF8(reinterpret_cast<const char*>(content)) : wxString();
  if (content) xmlFree(content);
  return text;
}

wxString qmXmlAttribute(xmlNode* node, const char* name) {
  if (!node) return wxString();
  xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  wxString text = value ? wxString::FromUTF8(reinterpret_cast<const char*>(value)) : wxString();
  if (value) xmlFree(value);
  return text;
}

xmlNode* qmXmlNextElement(xmlNode* node) {
  while (node && node->type != XML_ELEMENT_NODE) node = node->next;
  return node;
}

bool qmIsXmlText(const wxString& text) {
  for (wxUniChar ch : text)
    if (!XmlFileIsXmlChar(ch.GetValue())) return false;
  return true;
}

bool qmSaveXmlDocument(xmlDoc* doc, const wxString& path) {
  if (!doc) return false;
  return xmlSaveFormatFileEnc(static_cast<const char*>(path.fn_str()), doc, "ASCII", 1) >= 0;
}

bool qmWriteXmlDocument(xmlDoc* doc, const wxString& path) {
  if (!doc) return false;
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "ASCII", 1);
  if (!buffer) return false;
  const std::string bytes(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  xmlFree(buffer);
  return qmWriteFileBytes(path, bytes);
}
