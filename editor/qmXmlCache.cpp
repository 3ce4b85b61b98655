#include "qmXmlCache.h"

#include "qmXmlFile.h"

#include <wx/datetime.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>

#include <sys/stat.h>

#include <cstring>

// The value an invalid wxDateTime holds.
const long long qmXmlInvalidTime = wxINT64_MIN;
const wchar_t* const qmXmlFileExts = L".xml;.xul;.xsd;.xsl;.xslt;.wsdl;xhtml;";
const wchar_t* const qmXmlAttrValElement = L"*1";

qmXmlCache::~qmXmlCache() {
  if (parsed) xmlFreeDoc(parsed);
}

long long qmXmlFileTime(const wxString& path) {
  struct stat st;
  const wxCharBuffer name = path.fn_str();
  if (!name.data() || ::stat(name.data(), &st) != 0) return qmXmlInvalidTime;
  // To the millisecond: an edit written in the same second as the last parse is still newer.
  return static_cast<long long>(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
}

bool qmXmlParseExtPath(const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  const wxString ext = wxFileName(path).GetExt().Lower();
  wxStringTokenizer entries(qmXmlFileExts, ";");
  while (entries.HasMoreTokens()) {
    wxString entry = entries.GetNextToken();
    if (entry.StartsWith(".")) entry.Remove(0, 1);
    if (!entry.empty() && entry == ext) return true;
  }
  return false;
}

bool qmXmlIsXmlLanguage(const wxString& languageName) { return languageName == "XML" || languageName == "XSL"; }

int xmlInputRead(void* context, char* buffer, int length) {
  auto* in = static_cast<XmlInputContext*>(context);
  if (!in || !in->file || in->stopped) return -1;
  const size_t count = length > 0 ? std::fread(buffer, 1, static_cast<size_t>(length), in->file) : 0;
  if (count == 0 && std::ferror(in->file)) return -1;
  in->read += static_cast<long long>(count);
  if (count != 0 && in->gauge && in->total > 0) {
    const int percent = static_cast<int>(static_cast<double>(in->read) / static_cast<double>(in->total) * 100.0);
    if (percent != in->lastPercent) {
      in->lastPercent = percent;
      in->gauge->SetValue(percent);
    }
  }
  if (in->stopRequest && *in->stopRequest) {
    in->stopped = true;
    std::fclose(in->file);
    in->file = nullptr;
  }
  return static_cast<int>(count);
}

int xmlInputClose(void* context) {
  auto* in = static_cast<XmlInputContext*>(context);
  if (!in) return -1;
  if (in->file) {
    std::fclose(in->file);
    in->file = nullptr;
  }
  if (in->gauge) in->gauge->SetValue(0);
  return 0;
}

wxString qmXmlText(const xmlChar* bytes) {
  if (!bytes || !*bytes) return wxString();
  const char* text = reinterpret_cast<const char*>(bytes);
  // The parser's strings are UTF-8; the C library's conversion is used, and UTF-8 where that
  // conversion cannot take them (a C locale meeting non-ASCII text).
  wxString out(text, wxConvLibc);
  if (out.empty()) out = wxString::FromUTF8(text);
  return out;
}

namespace {
bool KindHasName(int kind) { return kind >= 1 && kind <= 16 && kind != 10 && kind != 12; }
}  // namespace

wxString xmlGetNodeText(qmXmlCache*, xmlNodePtr node) {
  if (!node) return wxString();
  const int kind = node->type;
  if (kind == qmXML_TEXT) {
    const xmlChar* p = node->content;
    if (!p) return wxString();
    while (*p && *p <= 32) ++p;
    return qmXmlText(p);
  }
  if (kind == qmXML_CDATA || kind == qmXML_COMMENT) return qmXmlText(node->content);
  if (KindHasName(kind)) return qmXmlText(node->name);
  return wxString();
}

bool qmXmlKindHasAttributes(int kind) {
  switch (kind) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 11: return true;
    default: return false;
  }
}

wxString qmXmlNodeLabel(xmlNodePtr node, bool topLevel) {
  wxString label = xmlGetNodeText(nullptr, node);
  label.Replace("\n", wxString(wxUniChar(0x2610)));
  if (topLevel || !node || node->type != XML_ELEMENT_NODE || !node->properties) return label;
  const wxString choice(qmXmlAttrValElement);
  xmlAttrPtr chosen = nullptr;
  if (choice.StartsWith("*")) {
    long position = 0;
    if (!choice.Mid(1, 1).ToLong(&position) || position < 2) position = 1;
    chosen = node->properties;
    for (long i = 1; chosen && i < position; ++i) chosen = chosen->next;
  } else {
    const wxCharBuffer name = choice.utf8_str();
    for (xmlAttrPtr a = node->properties; a; a = a->next)
      if (a->name && std::strcmp(reinterpret_cast<const char*>(a->name), name.data()) == 0) {
        chosen = a;
        break;
      }
  }
  if (chosen && chosen->children && chosen->children->content && *chosen->children->content)
    label << "[" << qmXmlText(chosen->children->content) << "]";
  return label;
}

int qmXmlNodeIcon(int kind) {
  switch (kind) {
    case 1: return 2;
    case 2: return 4;
    case 3: return 6;
    case 4: return 9;
    case 5: case 6: return 11;
    case 7: return 8;
    case 8: return 7;
    case 11: return 10;
    case 14: return 1;
    case 15: return 3;
    case 16: return 5;
    case 18: return 0;
    default: return 15;
  }
}

namespace {

// Parses the working file through the input callbacks (the gauge follows the reading, the stop
// request is read at every read); null when no document came of it. The parser context may
// call back into `in` until it is freed: `in` must outlive it.
xmlDocPtr XmlParseWorkingFile(xmlParserCtxtPtr ctxt, XmlInputContext& in, const wxString& workingFile,
                              qmXmlGauge* gauge, const bool* stopRequest, int options, bool& stopped) {
  stopped = false;
  const wxCharBuffer name = workingFile.fn_str();
  FILE* file = name.data() ? std::fopen(name.data(), "rb") : nullptr;
  if (!file) return nullptr;
  in.file = file;
  struct stat st;
  in.total = ::fstat(fileno(file), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
  in.gauge = gauge;
  in.stopRequest = stopRequest;
  if (gauge && gauge->IsGaugeShown()) {
    gauge->SetRange(100);
    gauge->SetValue(0);
  }
  const wxCharBuffer url = workingFile.mb_str(wxConvLibc);
  xmlDocPtr doc = xmlCtxtReadIO(ctxt, xmlInputRead, xmlInputClose, &in, url.data(), nullptr, options);
  // The parser closes its input, except where it could not start reading it.
  if (in.file) xmlInputClose(&in);
  stopped = in.stopped;
  return doc;
}

}  // namespace

bool qmXmlReloadCache(qmXmlCache& cache, const wxString& workingFile, wxString& message, bool& stopped,
                      qmXmlGauge* gauge, const bool* stopRequest) {
  if (cache.parsed) {
    xmlFreeDoc(cache.parsed);
    cache.parsed = nullptr;
  }
  message.clear();
  stopped = false;
  xmlLineNumbersDefault(1);
  XmlInputContext in;
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return false;
  xmlDocPtr doc = XmlParseWorkingFile(ctxt, in, workingFile, gauge, stopRequest,
                                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES, stopped);
  bool ok = false;
  if (doc) {
    if (xmlDocGetRootElement(doc)) {
      cache.parsed = doc;
      ok = true;
    } else {
      xmlFreeDoc(doc);
    }
  } else if (ctxt->errNo != 0) {
    message = _("--- Parsing error ---\n");
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    if (error) {
      if (error->message) message << qmXmlText(reinterpret_cast<const xmlChar*>(error->message));
      if (error->line != 0)
        message << _("\n*Line:") << wxString::Format("%d", error->line) << _(" Column:")
                << wxString::Format("%d", error->int2);
    }
  }
  xmlFreeParserCtxt(ctxt);
  return ok;
}

bool qmXmlFormatFile(const wxString& workingFile, std::string& formatted, wxString& encoding, wxString& message,
                     qmXmlGauge* gauge, const bool* stopRequest) {
  formatted.clear();
  encoding.clear();
  message.clear();
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return false;
  bool refused = false;
  qmXmlRefuseEntities(ctxt, &refused);
  bool stopped = false;
  XmlInputContext in;
  // Blank text between elements goes, so that the dump indents afresh; for this parse only.
  xmlDocPtr doc = XmlParseWorkingFile(ctxt, in, workingFile, gauge, stopRequest,
                                      XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES |
                                          XML_PARSE_NONET | XML_PARSE_NOBLANKS,
                                      stopped);
  bool ok = false;
  if (doc && !refused && !stopped && ctxt->wellFormed && xmlDocGetRootElement(doc)) {
    xmlChar* dump = nullptr;
    int size = 0;
    // In the declared encoding; a document that declares none is written, and read, as UTF-8.
    const char* declared = reinterpret_cast<const char*>(doc->encoding);
    xmlDocDumpFormatMemoryEnc(doc, &dump, &size, declared, 1);
    if (dump && size > 0) {
      formatted.assign(reinterpret_cast<const char*>(dump), static_cast<size_t>(size));
      encoding = declared ? wxString::FromUTF8(declared) : wxString("UTF-8");
      ok = true;
    }
    if (dump) xmlFree(dump);
  }
  if (doc) xmlFreeDoc(doc);
  if (refused) {
    message = _("The document declares entities: it is not formatted.");
  } else if (!ok) {
    const xmlError* error = xmlCtxtGetLastError(ctxt);
    if (error && error->message) message = qmXmlText(reinterpret_cast<const xmlChar*>(error->message));
    message.Trim(true);
  }
  xmlFreeParserCtxt(ctxt);
  return ok;
}

std::vector<qmXmlErrorLine> qmXmlErrorLines(const wxString& message) {
  std::vector<qmXmlErrorLine> lines;
  wxString text = message;
  text.Trim(true);
  if (text.empty()) {
    lines.push_back({_("Error in parsing file"), -1});
    return lines;
  }
  wxStringTokenizer pieces(text, "\n", wxTOKEN_STRTOK);
  while (pieces.HasMoreTokens()) {
    const size_t index = lines.size();
    lines.push_back({pieces.GetNextToken(), index == 0 ? 13 : index == 2 ? 14 : 0});
  }
  return lines;
}

bool qmXmlErrorPosition(const wxString& label, long& line, long& column) {
  const wxString lineKey = _("Line:");
  const wxString columnKey = _(" Column:");
  const int at = label.Find(lineKey);
  const int col = label.Find(columnKey);
  if (at == wxNOT_FOUND || col == wxNOT_FOUND) return false;
  const size_t from = static_cast<size_t>(at) + lineKey.length();
  if (static_cast<size_t>(col) < from) return false;
  wxString lineText = label.Mid(from, static_cast<size_t>(col) - from);
  wxString columnText = label.Mid(static_cast<size_t>(col) + columnKey.length());
  lineText.Trim(true).Trim(false);
  columnText.Trim(true).Trim(false);
  return lineText.ToLong(&line) && columnText.ToLong(&column);
}
