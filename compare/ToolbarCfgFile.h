// ToolConfig.xml: reads it into a toolbar map (current layout with toolbar identifiers, or the
// v2 layout of earlier releases) and writes a map back in the current layout.
#pragma once
#include <string>

#include <libxml/tree.h>
#include <wx/string.h>

#include "ToolbarData.h"

class CToolbarCfgFile {
 public:
  // commands: the toolbar command table that entries are looked up in.
  CToolbarCfgFile(const wxString& path, const twToolbarCommands& commands);
  ~CToolbarCfgFile() = default;

  void CheckFileIsAccesible();
  bool IsAccessible() const { return m_bAccessible; }
  // The leading number of the root's "version" (0 when absent or not a number).
  bool GetToolbarVersionInFile(unsigned int& version);
  bool LoadToolbarsFromFile(CToolbarMap& map);
  bool LoadToolbarsFromFile_v2Format(CToolbarMap& map);
  // Writes the map through a replacement file; false when the file is not accessible or the
  // write failed (the old file then stays as it was).
  bool SaveToolbarsToFile(CToolbarMap map);
  // The written text of a map.
  static std::string ToolbarsText(const CToolbarMap& map);
  // The leading decimal number of a version text ("14.0.0.05" gives 14, "abc" 0).
  static unsigned int VersionNumber(const wxString& text);

  void CreateToolBarMap(xmlDocPtr doc, xmlNodePtr node, CToolbarMap& map);
  void CreateToolBarMap_v2Format(xmlDocPtr doc, xmlNodePtr node, CToolbarMap& map);

 private:
  // Parses the file and checks its root; shows the reader's message on failure.
  xmlDocPtr OpenDocument();
  bool Load(CToolbarMap& map, bool withIds);
  void Walk(xmlNodePtr node, CToolbarMap& map, bool withIds);

  bool m_bAccessible = false;
  wxString m_strPath;
  const twToolbarCommands& m_Commands;
};
