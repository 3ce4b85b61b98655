// Start-up checks of the user directory, commands.xml and MenuConfig.xml.
#include "twStartupFiles.h"

#include <cstdio>
#include <string>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <wx/dir.h>
#include <wx/filefn.h>

#include "korConfigStore.h"
#include "korSafeFile.h"
#include "twAppHelpers.h"
#include "twConfig.h"
#include "twxCommandsXMLWriter.h"
#include "utils.h"

namespace {

// Keeps a copy of the file as "<path>.bak" (replacing an older copy), unless it holds nothing
// but `unlessBytes` (when given: the default bytes that replace it).
void KeepCopy(const wxString& path, const std::string* unlessBytes = nullptr) {
  std::string bytes;
  if (kor::ReadWholeFile(path, bytes) && (!unlessBytes || bytes != *unlessBytes))
    kor::WriteFileReplacing(path + ".bak", bytes);
}

// True when the user directory holds nothing but configuration files that the settings object
// created at this start. The settings object keeps its files in that directory, so a new user's
// directory is never quite empty by the time this is asked.
bool HoldsOnlyNewConfigFiles(const twConfig& config) {
  wxDir dir(GetTwxUserDirectoryPath());
  if (!dir.IsOpened()) return false;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
       more = dir.GetNext(&name)) {
    const wxString path = GetTwxUserDirectoryPath() + "/" + name;
    const bool created = (config.mainFileCreated_ && path == twConfig::MainFilePath()) ||
                         (config.volatileFileCreated_ && path == twConfig::VolatileFilePath());
    if (!created) return false;
  }
  return true;
}

}  // namespace

bool ReadXMLRootVersion(const wxString& path, wxString& version) {
  version.clear();
  if (!wxFileExists(path)) return false;
  xmlDocPtr doc = xmlReadFile(path.fn_str(), nullptr, kTwXmlReadOptions);
  xmlNodePtr root = doc ? xmlDocGetRootElement(doc) : nullptr;
  if (!root) {
    if (doc) xmlFreeDoc(doc);
    // Kept aside rather than deleted: it may hold the user's work.
    std::rename(path.fn_str(), (path + ".bak").fn_str());
    return false;
  }
  if (xmlChar* value = xmlGetProp(root, reinterpret_cast<const xmlChar*>("version"))) {
    version = wxString::FromUTF8(reinterpret_cast<const char*>(value));
    xmlFree(value);
  }
  xmlFreeDoc(doc);
  return true;
}

bool CheckXMLStatus(wxString path) {
  wxString version;
  return ReadXMLRootVersion(path, version) && version == twAppHelpers::GetAppVersion();
}

bool CheckMenuConfigXMLStatus(const wxString& path) {
  wxString version;
  return ReadXMLRootVersion(path, version) &&
         (version == twAppHelpers::GetAppVersion() || version == kMenuConfigDefaultVersion);
}

bool CheckForPrerequisites(twConfig& config, bool& firstRun) {
  if (IsExistsTwxUserDirectory()) {
    firstRun = config.newConfigFile_ && (twxUserDirectoryIsEmpty() || HoldsOnlyNewConfigFiles(config));
  } else {
    firstRun = true;
    if (!CreateTwxUserDirectory()) return false;
  }
  const int menuVersion = config.menuVersion_;
  const int commandsVersion = config.commandsVersion_;

  const wxString commands = GetCommandsXmlPath();
  if (!CheckXMLStatus(commands) || commandsVersion != kCommandsXmlGeneration) {
    if (wxFileExists(commands)) KeepCopy(commands);
    twxCommandsXMLWriter writer;
    config.commandsVersion_ = kCommandsXmlGeneration;
  }
  const wxString menu = GetMenuConfigXmlPath();
  if (!CheckMenuConfigXMLStatus(menu) || menuVersion != kMenuXmlGeneration) {
    if (wxFileExists(menu)) {
      const std::string defaults = MenuConfigXmlDefaultBytes();
      KeepCopy(menu, &defaults);
    }
    WriteMenuConfigXml();
    config.menuVersion_ = kMenuXmlGeneration;
  }
  return true;
}
