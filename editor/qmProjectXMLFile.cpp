// The XML project file: reading, the search over the tree of entries, typed values, sections,
// tools and writing. Folder and file operations are in qmProjectXMLFolders.cpp.
#include "qmProjectXMLFile.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <wx/filefn.h>
#include <iterator>

#include "SimpleLogger.h"
#include "ToolData.h"
#include "korSafeFile.h"
#include "qmConfig.h"
#include "qmProjectPaths.h"
#include "qmRemoteFileText.h"
#include "wxIni.h"

namespace {

const xmlChar* XmlChars(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

wxString FromXml(const xmlChar* text) { return text ? wxString::FromUTF8(reinterpret_cast<const char*>(text)) : wxString(); }

wxString ElementText(xmlNode* node) {
  xmlChar* content = xmlNodeGetContent(node);
  const wxString text = FromXml(content);
  if (content) xmlFree(content);
  return text;
}

wxString FirstAttribute(xmlNode* node) {
  if (!node->properties || !node->properties->children) return wxString();
  return ElementText(reinterpret_cast<xmlNode*>(node->properties));
}

bool NameIs(const xmlNode* node, const char* name) {
  return node->name && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

bool IsRemote(const wxString& path) { return path.Find("ftp://") != wxNOT_FOUND; }

// A document type declaration with entities is refused: no project file declares any, and
// expanding them is how hostile files blow up or read other files.
struct ProjectParse {
  bool refused = false;
};

void RefuseEntityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
  auto* ctxt = static_cast<xmlParserCtxtPtr>(context);
  if (ctxt && ctxt->_private) static_cast<ProjectParse*>(ctxt->_private)->refused = true;
  xmlStopParser(ctxt);
}

xmlParserInputPtr RefuseProjectEntity(void*, const xmlChar*, const xmlChar*) { return nullptr; }

void QuietProjectError(void*, xmlErrorPtr) {}

xmlDoc* ParseProjectBytes(const std::string& bytes, bool& refused) {
  xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
  if (!ctxt) return nullptr;
  ProjectParse state;
  ctxt->_private = &state;
  ctxt->sax->entityDecl = RefuseEntityDeclaration;
  ctxt->sax->resolveEntity = RefuseProjectEntity;
  ctxt->sax->externalSubset = nullptr;
  ctxt->sax->serror = QuietProjectError;
  ctxt->sax->error = nullptr;
  ctxt->sax->warning = nullptr;
  xmlDoc* doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOWARNING | XML_PARSE_NOERROR);
  if (doc && (!ctxt->wellFormed || state.refused)) {
    xmlFreeDoc(doc);
    doc = nullptr;
  }
  refused = state.refused;
  ctxt->_private = nullptr;
  xmlFreeParserCtxt(ctxt);
  return doc;
}

bool ReadProjectBytes(const wxString& path, std::string& bytes) {
  std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Whether XML 1.0 can hold every character of the text.
bool IsXmlText(const wxString& text) {
  for (wxUniChar ch : text) {
    const unsigned c = ch.GetValue();
    const bool ok = c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
                    (c >= 0x10000 && c <= 0x10FFFF);
    if (!ok) return false;
  }
  return true;
}

bool IsXmlName(const wxString& name) {
  if (name.empty() || !IsXmlText(name)) return false;
  return xmlValidateName(XmlChars(name.utf8_str().data()), 0) == 0;
}

void LogRefusal(const wxString& file, const char* what, const wxString& name) {
  SimpleLogger(__FILE__, __LINE__)("project file %s: %s \"%s\" cannot be stored in XML; nothing changed",
                                   static_cast<const char*>(file.utf8_str()), what,
                                   static_cast<const char*>(name.utf8_str()));
}

xmlNode* AddTextChild(xmlNode* parent, const char* name, const wxString& text) {
  return xmlNewTextChild(parent, nullptr, XmlChars(name), XmlChars(text.utf8_str().data()));
}

int KindOfTopElement(const xmlNode* node) {
  if (NameIs(node, "Folder")) return qmProjectXMLFile::kFolder;
  if (NameIs(node, "Files") || NameIs(node, "Open_Files")) return qmProjectXMLFile::kFileList;
  if (NameIs(node, "Tools")) return qmProjectXMLFile::kTool;
  return qmProjectXMLFile::kPlain;
}

bool IsFolderKind(int kind) { return kind == qmProjectXMLFile::kFolder || kind == qmProjectXMLFile::kExpand; }

}  // namespace

qmProjectXMLFile::qmProjectXMLFile(qmProjectOwner* owner) : owner_(owner) { PrepKeyRef(); }

void qmProjectXMLFile::PrepKeyRef() {
  static const wchar_t* const pairs[][2] = {
      {L"Project ID", L"Project_ID"},
      {L"Project Information", L"Project_Information"},
      {L"Open Files", L"Open_Files"},
      {L"Active File Index", L"Active_File_Index"},
      {L"Project Start", L"Project_Start"},
      {L"Working Time", L"Working_Time"},
      {L"Project Directory", L"Project_Directory"},
      {L"Group Filter", L"Group_Filter"},
      {L"Project Wordfile", L"Word_File"},
      {L"Project Tagfile", L"Tag_File"},
      {L"Def Out Path", L"Def_Out_Path"},
      {L"Use Relative Directory", L"Use_Relative_Dir"},
      {L"Relative to Project File", L"Relative_to_Project_File"},
      {L"Create Tagfile", L"Create_Tagfile"},
      {L"Include Sub Directories", L"Include_Sub_Dir"},
      {L"CTags Support", L"CTags_Support"},
      {L"FTP Linked Folders", L"FTP_Linked_Folders"},
      {L"Relative File Path", L"Relative_File_Path"},
      {L"Active Settings", L"Active_Settings"},
      {L"Active File", L"Active_File"},
      {L"Display Mode", L"Display_Mode"},
      {L"Filter Dot Files", L"Filter_Dot_Files"},
      {L"Open Pos", L"Open_Pos"},
      {L"Open Lines", L"Open_Lines"},
  };
  for (const auto& pair : pairs) names_[pair[0]] = pair[1];
}

void qmProjectXMLFile::GetEquiXMLNames(wxString& section, wxString& key) const {
  auto s = names_.find(section);
  if (s != names_.end()) section = s->second;
  auto k = names_.find(key);
  if (k != names_.end()) key = k->second;
}

wxString qmProjectXMLFile::DtdName(const wxString& path) {
  wxString name = path.AfterLast('/');
  name = name.length() > 3 ? name.Left(name.length() - 3) : wxString();
  return name + "dtd";
}

wxString qmProjectXMLFile::GetFullPath(const wchar_t* path) const {
  const wxString text = path ? wxString(path) : wxString();
  if (IsRemote(text)) return text;
  const int slash = openedPath_.Find('/', true);
  const wxString dir = slash == wxNOT_FOUND ? wxString() : openedPath_.Left(static_cast<size_t>(slash) + 1);
  if (IsRemote(openedPath_)) {
    if (!text.StartsWith("/") || text.Find('|') != wxNOT_FOUND) return wxDoFtpPath(dir.wc_str(), text.wc_str());
    return text;
  }
  if (qmNamesRemoteFile(text)) return text;
  return wxGetFullPath(text.wc_str(), dir.empty() ? nullptr : dir.wc_str());
}

wxString qmProjectXMLFile::OwnerFullPath(const wchar_t* path) const {
  return owner_ ? owner_->GetFullPath(path) : GetFullPath(path);
}

// ---- Opening and reading ----

bool qmProjectXMLFile::Open(const wchar_t* path, bool, bool create) {
  if (!path || !*path) return false;
  const wxString target(path);
  if (create) {
    top_ = XMLFileMap();
    if (!SaveTo(target)) return false;
    openedPath_ = target;
    // The sample DTD goes beside a new file, never over the user's own.
    const wxString sample = qmConfig::Instance()->ConfigPath(true) + "sample.dtd";
    const wxString dtd = target.BeforeLast('/') + "/" + DtdName(target);
    if (target.Find('/') != wxNOT_FOUND && wxFileExists(sample) && !wxFileExists(dtd)) {
      std::string bytes;
      if (ReadProjectBytes(sample, bytes) && !kor::WriteFileReplacing(dtd, bytes))
        SimpleLogger(__FILE__, __LINE__)("cannot copy %s to %s: %s", static_cast<const char*>(sample.utf8_str()),
                                         static_cast<const char*>(dtd.utf8_str()), std::strerror(errno));
    }
    ParseXML(target);
    return true;
  }
  std::string bytes;
  if (!ReadProjectBytes(target, bytes)) return false;
  bool refused = false;
  xmlDoc* doc = ParseProjectBytes(bytes, refused);
  if (!doc) {
    if (refused)
      SimpleLogger(__FILE__, __LINE__)("project file %s declares entities; not opened",
                                       static_cast<const char*>(target.utf8_str()));
    return false;
  }
  xmlFreeDoc(doc);
  openedPath_ = target;
  ParseXML(target);
  RememberTreeAsStored(target);
  return true;
}

bool qmProjectXMLFile::ParseXML(const wxString& path) {
  top_ = XMLFileMap();
  std::string bytes;
  if (!ReadProjectBytes(path, bytes)) return true;
  bool refused = false;
  xmlDoc* doc = ParseProjectBytes(bytes, refused);
  if (!doc) return true;
  if (xmlNode* root = xmlDocGetRootElement(doc)) {
    for (xmlNode* node = root->children; node; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      auto entry = std::make_unique<XMLStruct>();
      entry->kind = KindOfTopElement(node);
      AddChildNodes(node->children, entry.get());
      const wxString name = node->properties ? FirstAttribute(node) : FromXml(node->name);
      top_.Set(name, std::move(entry));
    }
  }
  xmlFreeDoc(doc);
  return true;
}

void qmProjectXMLFile::AddChildNodes(_xmlNode* first, XMLStruct* entry) {
  auto values = [entry]() -> XMLSectionMap& {
    if (!entry->values) entry->values = std::make_unique<XMLSectionMap>();
    return *entry->values;
  };
  for (xmlNode* node = first; node; node = node->next) {
    if (node->type != XML_ELEMENT_NODE) continue;
    if (NameIs(node, "File")) {
      const wxString stored = ElementText(node);
      values().Set(GetFullPath(stored.wc_str()), stored);
      if (entry->kind == kPlain) entry->kind = kFileList;
    } else if (NameIs(node, "Folder") || NameIs(node, "Tool")) {
      auto child = std::make_unique<XMLStruct>();
      child->kind = NameIs(node, "Folder") ? kFolder : kTool;
      AddChildNodes(node->children, child.get());
      if (!entry->children) entry->children = std::make_unique<XMLFileMap>();
      entry->children->Set(FirstAttribute(node), std::move(child));
    } else if (NameIs(node, "Expand")) {
      entry->kind = kExpand;
      values().Set("Folder", ElementText(node));
    } else if (NameIs(node, "OF")) {
      entry->kind = kNamedValues;
      values().Set(FirstAttribute(node), ElementText(node));
    } else {
      values().Set(FromXml(node->name), ElementText(node));
    }
  }
}

// ---- Writing ----

void qmProjectXMLFile::FlushEMapChild(XMLStruct* entry, _xmlNode* element) {
  if (!entry->values) return;
  for (const auto& value : *entry->values) {
    switch (entry->kind) {
      case kFolder:
      case kFileList:
        AddTextChild(element, "File", value.second);
        break;
      case kExpand:
        AddTextChild(element, "Expand", value.second);
        break;
      case kNamedValues: {
        xmlNode* of = AddTextChild(element, "OF", value.second);
        xmlNewProp(of, XmlChars("Name"), XmlChars(value.first.utf8_str().data()));
        break;
      }
      default:
        AddTextChild(element, value.first.utf8_str().data(), value.second);
        break;
    }
  }
}

void qmProjectXMLFile::FlushFMapChild(XMLStruct* entry, _xmlNode* element) {
  if (!entry->children) return;
  for (const auto& child : *entry->children) {
    const XMLStruct* c = child.second.get();
    xmlNode* node = nullptr;
    if (IsFolderKind(c->kind)) {
      node = xmlNewChild(element, nullptr, XmlChars("Folder"), nullptr);
      xmlNewProp(node, XmlChars("Name"), XmlChars(child.first.utf8_str().data()));
    } else if (c->kind == kTool) {
      node = xmlNewChild(element, nullptr, XmlChars("Tool"), nullptr);
      xmlNewProp(node, XmlChars("id"), XmlChars(child.first.utf8_str().data()));
    } else {
      node = xmlNewChild(element, nullptr, XmlChars(child.first.utf8_str().data()), nullptr);
    }
    FlushEMapChild(child.second.get(), node);
    FlushFMapChild(child.second.get(), node);
  }
}

bool qmProjectXMLFile::Flush() {
  const wxString target = !projectFile_.empty() ? projectFile_ : !userFile_.empty() ? userFile_ : openedPath_;
  return !target.empty() && SaveTo(target);
}

std::string qmProjectXMLFile::Serialize(const wxString& target) {
  xmlDoc* doc = xmlNewDoc(XmlChars("1.0"));
  xmlNode* root = xmlNewNode(nullptr, XmlChars("PRJ"));
  xmlDocSetRootElement(doc, root);
  xmlCreateIntSubset(doc, XmlChars("PRJ"), nullptr, XmlChars(DtdName(target).utf8_str().data()));
  for (const auto& entry : top_) {
    const XMLStruct* e = entry.second.get();
    xmlNode* node = nullptr;
    if (IsFolderKind(e->kind)) {
      node = xmlNewChild(root, nullptr, XmlChars("Folder"), nullptr);
      xmlNewProp(node, XmlChars("Name"), XmlChars(entry.first.utf8_str().data()));
    } else {
      node = xmlNewChild(root, nullptr, XmlChars(entry.first.utf8_str().data()), nullptr);
    }
    FlushEMapChild(entry.second.get(), node);
    FlushFMapChild(entry.second.get(), node);
  }
  xmlChar* buffer = nullptr;
  int size = 0;
  xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "ASCII", 1);
  xmlFreeDoc(doc);
  std::string bytes;
  if (buffer && size > 0) bytes.assign(reinterpret_cast<const char*>(buffer), static_cast<size_t>(size));
  if (buffer) xmlFree(buffer);
  return bytes;
}

void qmProjectXMLFile::RememberTreeAsStored(const wxString& target) {
  storedPath_ = target;
  stored_ = Serialize(target);
}

bool qmProjectXMLFile::SaveTo(const wxString& target) {
  std::string bytes = Serialize(target);
  // A tree unchanged since it was read from this file, or last written to it, leaves the file
  // alone: the user's own layout and the file's time stay as they are.
  if (!bytes.empty() && target == storedPath_ && bytes == stored_) return true;
  bool ok = !bytes.empty();
  if (ok) ok = kor::WriteFileReplacing(target, bytes.data(), bytes.size());
  const int error = errno;
  if (!ok)
    SimpleLogger(__FILE__, __LINE__)("cannot write project file %s: %s; the file on disk is unchanged",
                                     static_cast<const char*>(target.utf8_str()), std::strerror(error));
  if (ok) {
    storedPath_ = target;
    stored_ = std::move(bytes);
  }
  return ok;
}

// ---- The search ----

namespace {

// Splits the next folder level off `rest`: a directory path (a "/" before the first "-") is
// one level whole.
wxString SplitFolderLevel(wxString& rest) {
  const int dash = rest.Find('-');
  const int slash = rest.Find('/');
  wxString level;
  if (dash == wxNOT_FOUND || (slash != wxNOT_FOUND && slash < dash)) {
    level = rest;
    rest.clear();
  } else {
    level = rest.Left(static_cast<size_t>(dash));
    rest = rest.Mid(static_cast<size_t>(dash) + 1);
  }
  level.Trim(true);
  rest.Trim(false);
  return level;
}

// A folder name with its one trailing separator dropped ("dir/-" names the folder "dir/").
wxString DropTrailingLevelSeparator(const wxString& name) {
  wxString out = name;
  out.Trim(true);
  if (out.EndsWith("-")) {
    out.RemoveLast();
    out.Trim(true);
  }
  return out;
}

}  // namespace

bool qmProjectXMLFile::FindEMapChild(XMLStruct* entry, FindStruct* record) {
  XMLSectionMap& values = *entry->values;
  if (wxString* value = values.Find(record->key)) {
    if (record->op == opRead) {
      record->value = *value;
    } else if (record->op == opDelete) {
      values.Erase(record->key);
    } else if (record->kind != kFolder) {
      *value = record->value;
    }
    return true;
  }
  if (record->op != opWrite) return false;
  values.Set(record->key, record->value);
  return true;
}

bool qmProjectXMLFile::FindFMapChild(XMLStruct* entry, FindStruct* record) {
  // Values first, then a child of the same name, and so on down.
  for (XMLStruct* e = entry; e;) {
    if (e->values && FindEMapChild(e, record)) return true;
    XMLStruct* next = nullptr;
    if (e->children) {
      if (auto* child = e->children->Find(record->name)) {
        record->parent = e;
        record->map = e->children.get();
        next = child->get();
        record->entry = next;
      }
    }
    e = next;
  }
  return false;
}

bool qmProjectXMLFile::FindNode(FindStruct* record) {
  record->entry = record->parent = nullptr;
  record->map = nullptr;
  if (IsFolderKind(record->kind) && !record->name.empty()) {
    wxString rest = DropTrailingLevelSeparator(record->name);
    wxString level = SplitFolderLevel(rest);
    auto* found = top_.Find(level);
    if (!found) return false;
    XMLStruct* e = found->get();
    record->entry = e;
    record->map = &top_;
    record->foundName = level;
    for (;;) {
      if (rest.empty() && record->key.empty()) return true;
      if (!rest.empty()) {
        if (!e->children) return false;
        level = SplitFolderLevel(rest);
        auto* child = e->children->Find(level);
        if (!child) return false;
        record->parent = e;
        record->map = e->children.get();
        record->foundName = level;
        e = child->get();
        record->entry = e;
        continue;
      }
      return e->values && FindEMapChild(e, record);
    }
  }
  auto* found = top_.Find(record->name);
  if (!found) return false;
  record->entry = found->get();
  record->map = &top_;
  record->foundName = record->name;
  if (record->key.empty() && record->op == opRead) return true;
  return FindFMapChild(record->entry, record);
}

void qmProjectXMLFile::AddFolder(FindStruct* record) {
  wxString rest = DropTrailingLevelSeparator(record->name);
  XMLStruct* current = nullptr;
  XMLFileMap* map = &top_;
  do {
    const wxString level = SplitFolderLevel(rest);
    if (current) {
      if (!current->children) current->children = std::make_unique<XMLFileMap>();
      map = current->children.get();
    }
    auto* found = map->Find(level);
    if (!found) {
      auto entry = std::make_unique<XMLStruct>();
      entry->kind = record->kind;
      found = &map->Set(level, std::move(entry));
    }
    record->parent = current;
    record->map = map;
    record->foundName = level;
    current = found->get();
  } while (!rest.empty());
  record->entry = current;
}

void qmProjectXMLFile::AddSectionXML(FindStruct* record) {
  if (IsFolderKind(record->kind)) {
    AddFolder(record);
    return;
  }
  auto entry = std::make_unique<XMLStruct>();
  entry->kind = record->kind;
  if (!record->key.empty()) entry->values = std::make_unique<XMLSectionMap>();
  record->entry = top_.Set(record->name, std::move(entry)).get();
  record->map = &top_;
  record->parent = nullptr;
  record->foundName = record->name;
}

qmProjectXMLFile::XMLStruct* qmProjectXMLFile::FindFolder(const wxString& name, FindStruct* record) {
  FindStruct local;
  FindStruct* r = record ? record : &local;
  r->name = name;
  r->key.clear();
  r->op = opRead;
  r->kind = kFolder;
  return FindNode(r) ? r->entry : nullptr;
}

// ---- Typed values ----

namespace {
int WriteKindOf(const wxString& section) {
  if (section.Find('-') != wxNOT_FOUND) return qmProjectXMLFile::kFolder;
  if (section == "Files" || section == "Open_Files") return qmProjectXMLFile::kFileList;
  if (section == "Group_Filter" || section == "Open_Pos" || section == "Open_Lines") return qmProjectXMLFile::kNamedValues;
  return qmProjectXMLFile::kPlain;
}
int ReadKindOf(const wxString& section) {
  return section.Find('-') != wxNOT_FOUND ? qmProjectXMLFile::kFolder : qmProjectXMLFile::kPlain;
}
}  // namespace

bool qmProjectXMLFile::Write(const wxString& section, const wxString& key, const wxString& value, int kind) {
  const wxString file = !projectFile_.empty() ? projectFile_ : !userFile_.empty() ? userFile_ : openedPath_;
  if (!IsXmlText(value)) {
    LogRefusal(file, "the value of", key);
    return false;
  }
  FindStruct record;
  record.name = section;
  record.kind = kind;
  record.op = opRead;
  XMLStruct* entry = FindNode(&record) ? record.entry : nullptr;
  // A section read back without values (an empty "Group_Filter") takes the kind of its values.
  int entryKind = entry ? entry->kind : kind;
  if (entry && entryKind == kPlain && !entry->values && (kind == kFileList || kind == kNamedValues)) entryKind = kind;
  // Element names must be XML names; folder names, file keys and named-value keys are
  // attributes or not written at all, and only need characters XML can hold.
  const bool sectionIsElement = !entry && !IsFolderKind(kind);
  if (sectionIsElement ? !IsXmlName(section) : !IsXmlText(section)) {
    LogRefusal(file, "the section", section);
    return false;
  }
  const bool keyIsElement = entryKind == kPlain || entryKind == kTool;
  if (keyIsElement ? !IsXmlName(key) : !IsXmlText(key)) {
    LogRefusal(file, "the key", key);
    return false;
  }
  if (!entry) {
    record.key = key;
    AddSectionXML(&record);
    entry = record.entry;
  }
  entry->kind = entryKind;
  if (!entry->values) entry->values = std::make_unique<XMLSectionMap>();
  record.key = key;
  record.value = value;
  record.op = opWrite;
  record.kind = kind;
  return FindEMapChild(entry, &record);
}

wxString qmProjectXMLFile::GetString(const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.key = k;
  record.kind = ReadKindOf(s);
  if (FindNode(&record)) return record.value;
  return def ? wxString(def) : wxString();
}

bool qmProjectXMLFile::WriteString(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  return Write(s, k, value ? value : L"", WriteKindOf(s));
}

long long qmProjectXMLFile::GetInt(const wchar_t* section, const wchar_t* key, long long def) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.key = k;
  if (!FindNode(&record) || record.value.empty()) return def;
  return wxSection::TextToInt(record.value);
}

bool qmProjectXMLFile::WriteInt(const wchar_t* section, const wchar_t* key, long long value) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  return Write(s, k, wxString::Format("%lld", value), s == "Open_Lines" ? kNamedValues : kPlain);
}

bool qmProjectXMLFile::GetBool(const wchar_t* section, const wchar_t* key, bool def) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  FindStruct record;
  if (s == "Folders") {
    record.name = k;
    record.key = "Folder";
    record.kind = kFolder;
  } else {
    record.name = s;
    record.key = k;
  }
  if (!FindNode(&record) || record.value.empty()) return def;
  return wxSection::TextToBool(record.value);
}

bool qmProjectXMLFile::WriteBool(const wchar_t* section, const wchar_t* key, bool value) {
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  const wxString text = value ? "1" : "0";
  if (s != "Folders") return Write(s, k, text, kPlain);
  // A folder's shown-expanded flag, kept as the value "Folder" of the folder's own entry.
  if (k.empty() || !IsXmlText(k)) {
    LogRefusal(!userFile_.empty() ? userFile_ : openedPath_, "the folder", k);
    return false;
  }
  FindStruct record;
  record.name = k;
  record.kind = kExpand;
  if (!FindNode(&record)) AddFolder(&record);
  XMLStruct* entry = record.entry;
  entry->kind = kExpand;
  if (!entry->values) entry->values = std::make_unique<XMLSectionMap>();
  entry->values->Set("Folder", text);
  return true;
}

bool qmProjectXMLFile::GetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) {
  if (!data || size == 0) return false;
  wxString s = section ? section : L"", k = key ? key : L"";
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.key = k;
  record.kind = ReadKindOf(s);
  const wxString text = FindNode(&record) ? record.value : wxString();
  return DecodeRecord(text, data, size);
}

bool qmProjectXMLFile::SetStruct(const wchar_t* section, const wchar_t* key, void* data, unsigned size) {
  if (!data || size == 0) return false;
  return WriteString(section, key, EncodeRecord(data, size).wc_str());
}

bool qmProjectXMLFile::DelKey(const wchar_t* section, const wchar_t* key) {
  wxString s = section ? section : L"", k = key ? key : L"";
  // Folder names and file paths are not in the map, so translating leaves them as they are,
  // and project-vocabulary sections ("Project Information") find their entries.
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.key = k;
  record.op = opDelete;
  record.kind = ReadKindOf(s);
  if (k.empty()) return false;
  return FindNode(&record);
}

// ---- Sections ----

qmProjectXMLFile::XMLSectionMap* qmProjectXMLFile::SectionValues(const wchar_t* section) {
  wxString s = section ? section : L"", k;
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.kind = ReadKindOf(s);
  return FindNode(&record) ? record.entry->values.get() : nullptr;
}

int qmProjectXMLFile::GetSectionKeys(const wchar_t* section, wxArrayString& keys) {
  XMLSectionMap* values = SectionValues(section);
  if (!values) return 0;
  for (const auto& value : *values) keys.Add(value.first);
  return static_cast<int>(values->size());
}

int qmProjectXMLFile::GetSectionKeys(const wchar_t* section) {
  XMLSectionMap* values = SectionValues(section);
  return values ? static_cast<int>(values->size()) : -1;
}

int qmProjectXMLFile::GetSectionValues(const wchar_t* section, wxArrayString& values) {
  XMLSectionMap* found = SectionValues(section);
  if (!found) return 0;
  for (const auto& value : *found) values.Add(value.second);
  return static_cast<int>(found->size());
}

void qmProjectXMLFile::AddSection(const wchar_t* section) {
  wxString s = section ? section : L"", k;
  GetEquiXMLNames(s, k);
  FindStruct record;
  record.name = s;
  record.kind = WriteKindOf(s);
  if (FindNode(&record)) return;
  if (IsFolderKind(record.kind) ? !IsXmlText(s) : !IsXmlName(s)) {
    LogRefusal(openedPath_, "the section", s);
    return;
  }
  AddSectionXML(&record);
}

bool qmProjectXMLFile::DelSection(const wchar_t* section) {
  wxString s = section ? section : L"", k;
  GetEquiXMLNames(s, k);
  return top_.Erase(s);
}

bool qmProjectXMLFile::RenameSection(const wchar_t* oldName, const wchar_t* newName) {
  const wxString from = oldName ? oldName : L"", to = newName ? newName : L"";
  auto* found = top_.Find(from);
  if (!found || from == to) return found != nullptr;
  if (top_.Find(to)) return false;  // the existing section is not replaced
  const int kind = (*found)->kind;
  if (IsFolderKind(kind) ? !IsXmlText(to) : !IsXmlName(to)) {
    LogRefusal(openedPath_, "the section", to);
    return false;
  }
  std::unique_ptr<XMLStruct> entry = std::move(*found);
  top_.Erase(from);
  top_.Set(to, std::move(entry));
  return true;
}

// ---- Tools ----

void qmProjectXMLFile::AddTools(ToolData* tool, XMLStruct* entry) {
  for (const auto& value : *entry->values) {
    const wxString& key = value.first;
    const wxString& text = value.second;
    if (key == "Name") tool->SetToolName(text);
    else if (key == "Cmd") tool->SetCmdLine(text);
    else if (key == "Dir") tool->SetWrkDirectory(text);
    else if (key == "BMPPath") tool->SetToolbarBMPPath(text);
    else if (key == "SaveFiles") tool->SetSaveFiles(static_cast<int>(wxSection::TextToInt(text)));
    else if (key == "Capture") tool->SetCapture(static_cast<int>(wxSection::TextToInt(text)));
    else if (key == "Replace") tool->SetReplaceSelText(static_cast<int>(wxSection::TextToInt(text)));
    else if (key == "CaptureOP") tool->SetCaptureOP(wxSection::TextToInt(text) == 1);
    else if (key == "ShowConsole") tool->SetShowConsole(wxSection::TextToInt(text) == 1);
  }
}

void qmProjectXMLFile::SetToolAttr(ToolData* tool, XMLStruct* entry) {
  XMLSectionMap& values = *entry->values;
  values.Set("Name", tool->GetToolName());
  values.Set("Cmd", tool->GetCmdLine());
  values.Set("Dir", tool->GetWrkDirectory());
  values.Set("BMPPath", tool->GetToolbarBMPPath());
  values.Set("SaveFiles", wxString::Format("%d", tool->GetSaveFiles()));
  values.Set("Capture", wxString::Format("%d", tool->GetCapture()));
  values.Set("CaptureOP", wxString::Format("%d", tool->GetCaptureOP() ? 1 : 0));
  values.Set("ShowConsole", wxString::Format("%d", tool->GetShowConsole() ? 1 : 0));
  values.Set("Replace", wxString::Format("%d", tool->GetReplaceSelText()));
}

bool qmProjectXMLFile::GetTools(std::vector<ToolData*>& tools) {
  for (auto& entry : top_) {
    XMLStruct* e = entry.second.get();
    if (e->kind != kTool || !e->children) continue;
    for (auto& child : *e->children) {
      if (!child.second->values) continue;
      auto* tool = new ToolData();
      AddTools(tool, child.second.get());
      tools.push_back(tool);
    }
    return true;
  }
  return false;
}

void qmProjectXMLFile::SetTools(std::vector<ToolData*>& tools) {
  for (ToolData* tool : tools) {
    for (const wxString& text : {tool->GetToolName(), tool->GetCmdLine(), tool->GetWrkDirectory(), tool->GetToolbarBMPPath()}) {
      if (!IsXmlText(text)) {
        LogRefusal(openedPath_, "the tool", tool->GetToolName());
        return;
      }
    }
  }
  XMLStruct* section = nullptr;
  for (auto& entry : top_)
    if (entry.second->kind == kTool) {
      section = entry.second.get();
      break;
    }
  if (!section) {
    auto entry = std::make_unique<XMLStruct>();
    entry->kind = kTool;
    section = top_.Set("Tools", std::move(entry)).get();
  }
  section->children = std::make_unique<XMLFileMap>();
  for (size_t i = 0; i < tools.size(); ++i) {
    auto child = std::make_unique<XMLStruct>();
    child->kind = kTool;
    child->values = std::make_unique<XMLSectionMap>();
    SetToolAttr(tools[i], child.get());
    section->children->Set(wxString::Format("%d", static_cast<int>(i)), std::move(child));
  }
}
