// The toolbar records and the toolbar text format (see ToolbarStruct.h).
#include "ToolbarStruct.h"

#include <wx/intl.h>

#include "commandid.h"

#include <cwctype>

namespace {

bool ToolbarTextBlank(wxChar c) { return c != 0 && std::iswspace(static_cast<wint_t>(c)); }

const wxChar* ToolbarTextSkipBlanks(const wxChar* p) {
  while (ToolbarTextBlank(*p)) ++p;
  return p;
}

// The run of characters from p up to the next white space or the end.
wxString ToolbarTextWord(const wxChar*& p) {
  const wxChar* start = p;
  while (*p && !ToolbarTextBlank(*p)) ++p;
  return wxString(start, static_cast<size_t>(p - start));
}

// Calls `line` for each non-empty line: a line ends at LF, at CR, at CR LF or at the end.
template <typename F>
void ToolbarTextEachLine(const wxString& text, F line) {
  const wxChar* p = text.wc_str();
  const wxChar* end = p + text.length();
  while (p < end) {
    const wxChar* start = p;
    while (p < end && *p != '\n' && *p != '\r') ++p;
    if (p > start) line(wxString(start, static_cast<size_t>(p - start)));
    if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n') ++p;
    if (p < end) ++p;
  }
}

ToolbarCfgFile::Factory& ToolbarCfgFactory() {
  static ToolbarCfgFile::Factory factory;
  return factory;
}

}  // namespace

int ToolStruct::FromShortStr(const wxString& letters) {
  if (letters == L"B") return Button;
  if (letters == L"C" || letters == L"WC") return Combo;
  if (letters == L"T") return Check;
  if (letters == L"S") return Separator;
  if (letters == L"R") return Radio;
  return Button;
}

wxString ToolStruct::ToShortStr(int type) {
  switch (type) {
    case Combo: return "C";
    case Check: return "T";
    case Separator: return "S";
    case Radio: return "R";
    default: return "B";
  }
}

wxString ToolStruct::ToLongStr(int type) {
  switch (type) {
    case Combo: return "Combo";
    case Check: return "Check";
    case Separator: return "Sep";
    case Radio: return "Radio";
    default: return "Button";
  }
}

int ToolStruct::FromLongStr(const wxString& word) {
  if (word == L"Check") return Check;
  if (word == L"Combo") return Combo;
  if (word == L"Sep") return Separator;
  if (word == L"Radio") return Radio;
  return Button;
}

ToolbarCommandMap qmToolbarCommands() {
  // The command names are made at start-up, after the translations; a reader that runs before
  // that (or without it) makes them here.
  if (GetCommandIdLookupTable()->empty()) InitCommandStrings();
  ToolbarCommandMap commands;
  for (const qmCommandIdTable& command : *GetCommandIdLookupTable())
    commands[command.idName] = std::make_pair(command.name, command.GetBestDescription());
  return commands;
}

bool wxReadToolLine(const wchar_t* line, wxString& name, wxChar& kind, bool& end, wxString& idName) {
  if (!line || !*line) return false;
  name.clear();
  const wxChar* p = ToolbarTextSkipBlanks(line);
  // A line of white space only holds nothing: it is not a tool (nor a closing line).
  if (!*p) return false;
  end = *p == '}';
  if (end) ++p;
  if (wxStrchr(p, wxT('{'))) {
    name = ToolbarTextWord(p);
    name.Replace("_", " ");
    return true;
  }
  if (!*p) return true;  // a lone "}"
  kind = *p++;
  if (kind == 'W') {
    // A combo box: its kind letter follows, then its width.
    kind = *p;
    if (*p) {
      ++p;
      p = ToolbarTextSkipBlanks(p);
      ToolbarTextWord(p);
    }
  }
  idName.clear();
  if (!*p || kind == 'S') return true;
  ++p;
  p = ToolbarTextSkipBlanks(p);
  idName = ToolbarTextWord(p);
  return true;
}

void qmReadToolbarText(const wxString& text, const ToolbarCommandMap& commands, ToolBarMap& toolbars) {
  if (text.empty()) return;
  ToolBarMap read;
  std::unique_ptr<ToolBarAttr> current;
  wxString currentName;
  ToolbarTextEachLine(text, [&](const wxString& line) {
    wxString name, idName;
    wxChar kind = 0;
    bool end = false;
    if (!wxReadToolLine(line.wc_str(), name, kind, end, idName)) return;
    if (!name.empty()) {
      current = std::make_unique<ToolBarAttr>();
      currentName = name;
      return;
    }
    if (end) {
      if (current) read[currentName] = std::move(current);
      return;
    }
    if (!current) return;  // no toolbar to go to
    ToolStruct tool;
    tool.idName = idName;
    const auto found = commands.find(idName);
    if (found != commands.end()) {
      tool.label = found->second.first;
      tool.description = found->second.second;
    }
    tool.type = ToolStruct::FromShortStr(wxString(kind, 1));
    if (tool.type == ToolStruct::Separator) {
      tool.idName = "ID_SEPARATOR";
      tool.label = wxGetTranslation("Separator");
    }
    current->AddTool(tool);
  });
  toolbars = std::move(read);
}

wxArrayString qmToolbarNames(const ToolBarMap& toolbars) {
  wxArrayString names;
  for (const auto& entry : toolbars) names.push_back(entry.first);
  names.Sort();
  return names;
}

std::unique_ptr<ToolbarCfgFile> ToolbarCfgFile::GetInstance(const wxString& path, bool forceXML) {
  const Factory& factory = ToolbarCfgFactory();
  return factory ? factory(path, forceXML) : nullptr;
}

bool ToolbarCfgFile::HasFactory() { return static_cast<bool>(ToolbarCfgFactory()); }

ToolbarCfgFile::Factory ToolbarCfgFile::SetFactory(Factory factory) {
  Factory old = std::move(ToolbarCfgFactory());
  ToolbarCfgFactory() = std::move(factory);
  return old;
}

void qmSetToolbarRecords(ToolBarMap& toolbars, const wxArrayString& names, const std::vector<ToolBarAttr*>& records) {
  toolbars.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    auto record = std::make_unique<ToolBarAttr>();
    if (i < records.size() && records[i]) {
      record->SetTB(records[i]->GetTB());
      record->SetUserTB(records[i]->GetUserTB());
    }
    toolbars[names[i]] = std::move(record);
  }
}
