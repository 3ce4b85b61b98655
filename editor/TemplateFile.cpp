// The template store's two forms, the factory that picks one and the store's location.
#include "TemplateFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/strconv.h>

#include "SimpleLogger.h"
#include "qmConfig.h"
#include "qmXmlFile.h"

TemplateFile* TemplateFile::templateInstance = nullptr;

namespace {

const wchar_t kTemplateIdMarker[] = L"Template ID:";
const wchar_t kTemplateEndIdMarker[] = L":EndID";
const wchar_t kTemplateNameMarker[] = L"QMTMPNAME~:";
const wchar_t kTemplateEndMarker[] = L":~End Template~:";
constexpr size_t kTemplateNameField = 20;

TemplateFile::Prompt& TemplatePromptSlot() {
  static TemplateFile::Prompt prompt;
  return prompt;
}

// The character that stands for the id in a marked record: the id's own code.
bool TemplateDatIdChar(int id, wxString& out) {
  if (id < 0 || id > 0x10FFFF || (id >= 0xD800 && id <= 0xDFFF)) return false;
  out = wxString(wxUniChar(static_cast<unsigned>(id)));
  return true;
}

// One marked record, the name cut or padded to its field.
wxString TemplateDatRecord(const TemplateData& t, const wxString& idChar) {
  wxString name = t.GetName().Left(kTemplateNameField);
  if (name.length() < kTemplateNameField) name.append(kTemplateNameField - name.length(), L' ');
  return wxString(kTemplateIdMarker) + idChar + kTemplateEndIdMarker + kTemplateNameMarker + idChar + name + t.GetData() + kTemplateEndMarker;
}

}  // namespace

void TemplateFile::SetPrompt(Prompt prompt) { TemplatePromptSlot() = std::move(prompt); }

bool TemplateFile::Ask(const wxString& text, bool offerRetry) {
  if (TemplatePromptSlot()) return TemplatePromptSlot()(text, offerRetry);
  SimpleLogger(__FILE__, __LINE__)("%s", static_cast<const char*>(text.utf8_str()));
  return false;
}

wxString TemplateFile::TemplatePath() {
  qmConfig* config = qmConfig::Instance();
  wxString folder = config->templateDirectory;
  if (folder.empty()) folder = config->ConfigPath(false);
  return folder + wxFileName::GetPathSeparator() + "QMTMPLTE.DAT";
}

bool TemplateFile::DatCanHold(const std::vector<TemplateData*>& list) {
  for (const TemplateData* t : list) {
    wxString idChar;
    if (!t || !TemplateDatIdChar(t->GetId(), idChar)) return false;
    // The end marker may stand only at the end of its record.
    const wxString record = TemplateDatRecord(*t, idChar);
    if (record.find(kTemplateEndMarker) != record.length() - wxStrlen(kTemplateEndMarker)) return false;
  }
  return true;
}

bool TemplateFile::XmlCanHold(const std::vector<TemplateData*>& list) {
  for (const TemplateData* t : list)
    if (!t || !qmIsXmlText(t->GetName()) || !qmIsXmlText(t->GetData())) return false;
  return true;
}

wxString qmDecodeTemplateBytes(const std::string& bytes) {
  auto starts = [&bytes](const char* mark, size_t n) { return bytes.size() >= n && bytes.compare(0, n, mark, n) == 0; };
  auto decode = [&bytes](const wxMBConv& conv, size_t skip) {
    return wxString(bytes.data() + skip, conv, bytes.size() - skip);
  };
  if (starts("\xEF\xBB\xBF", 3)) return decode(wxConvUTF8, 3);
  if (starts("\xFF\xFE\0\0", 4)) return decode(wxMBConvUTF32LE(), 4);
  if (starts("\0\0\xFE\xFF", 4)) return decode(wxMBConvUTF32BE(), 4);
  if (starts("\xFF\xFE", 2)) return decode(wxMBConvUTF16LE(), 2);
  if (starts("\xFE\xFF", 2)) return decode(wxMBConvUTF16BE(), 2);
  if (bytes.empty()) return wxString();
  wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
  if (text.empty()) text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
  return text;
}

bool qmTemplateBytesAreXml(const std::string& bytes) {
  xmlDoc* doc = qmParseXmlBytes(bytes);
  if (!doc) return false;
  xmlFreeDoc(doc);
  return true;
}

TemplateFile* TemplateFile::GetInstance(bool forceXML) {
  if (templateInstance) return templateInstance;
  const wxString path = TemplatePath();
  if (forceXML) return templateInstance = new TemplateXMLFile(path);
  if (!wxFileName::FileExists(path)) return nullptr;
  std::string bytes;
  if (qmReadFileBytes(path, bytes) && qmTemplateBytesAreXml(bytes)) {
    auto* store = new TemplateXMLFile(path);
    store->ParseTemplates();
    return templateInstance = store;
  }
  // A file that begins as XML and does not parse is a broken XML store, not a marked one.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && bytes[first] == '<') {
    Ask(wxString::Format(_("The template file %s is not a well-formed XML file; its templates were not read."), path),
        false);
    return nullptr;
  }
  auto* store = new TemplateBinFile(path);
  templateInstance = store;
  if (!store->ParseTemplates()) {
    templateInstance = nullptr;
    delete store;
    return nullptr;
  }
  return store;
}

bool TemplateBinFile::ParseTemplates() {
  std::string bytes;
  while (!qmReadFileBytes(path, bytes)) {
    if (!Ask(_("Error Reading Template File") + path + _(". \n Retry?"), true)) return false;
  }
  wxString rest = qmDecodeTemplateBytes(bytes);
  const size_t idLength = wxStrlen(kTemplateIdMarker), nameLength = wxStrlen(kTemplateNameMarker), endLength = wxStrlen(kTemplateEndMarker);
  int skipped = 0;
  for (size_t end = rest.find(kTemplateEndMarker); end != wxString::npos; end = rest.find(kTemplateEndMarker)) {
    const wxString record = rest.Left(end);
    rest = rest.Mid(end + endLength);
    const size_t idAt = record.find(kTemplateIdMarker);
    const size_t nameAt = record.find(kTemplateNameMarker);
    if (idAt == wxString::npos || idAt + idLength >= record.length() || nameAt == wxString::npos) {
      ++skipped;
      continue;
    }
    auto* t = new TemplateData;
    t->SetId(static_cast<int>(record[idAt + idLength].GetValue()));
    const size_t nameStart = nameAt + nameLength;
    wxString name = record.Mid(nameStart, kTemplateNameField + 1);
    if (!name.empty() && name[0].GetValue() <= 49) name[0] = L' ';
    t->SetName(name);
    t->SetData(record.length() > nameStart + kTemplateNameField + 1 ? record.Mid(nameStart + kTemplateNameField + 1) : wxString());
    templates.push_back(t);
  }
  if (skipped)
    Ask(wxString::Format(_("The template file %s holds %d damaged template records; they were left out."), path,
                         skipped),
        false);
  return true;
}

void TemplateBinFile::FlushTemplates() {
  // A template the marked form would not give back as it is goes in the XML form, which the
  // store reads as well.
  if (!DatCanHold(templates)) {
    if (XmlCanHold(templates)) {
      TemplateXMLFile xml(path);
      xml.SetTemplates(templates);
      xml.FlushTemplates();
    } else {
      Ask(wxString::Format(_("The templates could not be written to %s: a template holds characters that neither "
                             "template file form can keep."),
                           path),
          false);
    }
    return;
  }
  wxString text;
  for (const TemplateData* t : templates) {
    wxString idChar;
    TemplateDatIdChar(t->GetId(), idChar);
    text += TemplateDatRecord(*t, idChar);
  }
  const wxScopedCharBuffer utf8 = text.utf8_str();
  const std::string bytes(utf8.data(), utf8.length());
  while (!qmWriteFileBytes(path, bytes)) {
    if (!Ask(_("Error Opening File: ") + path + _("Retry?"), true)) return;
  }
}

bool TemplateXMLFile::ParseTemplates() {
  xmlDoc* doc = qmParseXmlFile(path);
  if (!doc) return false;
  int id = 0;
  for (xmlNode* node = qmXmlNextElement(xmlDocGetRootElement(doc)->children); node; node = qmXmlNextElement(node->next)) {
    if (xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>("ID"))) {
      long number = 0;
      if (wxString::FromUTF8(reinterpret_cast<const char*>(value)).ToLong(&number)) id = static_cast<int>(number);
      xmlFree(value);
    }
    auto* t = new TemplateData;
    t->SetId(id);
    xmlNode* name = qmXmlNextElement(node->children);
    t->SetName(qmXmlNodeText(name));
    t->SetData(qmXmlNodeText(name ? qmXmlNextElement(name->next) : nullptr));
    templates.push_back(t);
  }
  xmlFreeDoc(doc);
  return true;
}

void TemplateXMLFile::FlushTemplates() {
  if (!XmlCanHold(templates)) {
    Ask(wxString::Format(_("The templates could not be written to %s: a template holds characters that an XML "
                           "file cannot keep."),
                         path.empty() ? TemplatePath() : path),
        false);
    return;
  }
  xmlDoc* doc = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
  xmlNode* root = xmlNewNode(nullptr, reinterpret_cast<const xmlChar*>("TEMPLATES"));
  xmlDocSetRootElement(doc, root);
  for (const TemplateData* t : templates) {
    xmlNode* node = xmlNewChild(root, nullptr, reinterpret_cast<const xmlChar*>("Template"), nullptr);
    xmlNewProp(node, reinterpret_cast<const xmlChar*>("ID"),
               reinterpret_cast<const xmlChar*>(std::to_string(t->GetId()).c_str()));
    xmlNewTextChild(node, nullptr, reinterpret_cast<const xmlChar*>("Name"),
                    reinterpret_cast<const xmlChar*>(t->GetName().utf8_str().data()));
    xmlNewTextChild(node, nullptr, reinterpret_cast<const xmlChar*>("Data"),
                    reinterpret_cast<const xmlChar*>(t->GetData().utf8_str().data()));
  }
  const wxString target = path.empty() ? TemplatePath() : path;
  xmlSaveFormatFileEnc(static_cast<const char*>(target.fn_str()), doc, "ASCII", 1);
  xmlFreeDoc(doc);
}
