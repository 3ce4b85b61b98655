// The toolbar manager's work on toolbar maps: the three default toolbars and the upgrade of a
// configuration file of an earlier release. No windows; the toolbar manager derives from it.
#pragma once
#include <wx/string.h>

#include "ToolbarData.h"

class CToolbarManagerCore {
 public:
  // configPath: ToolConfig.xml; commands: the toolbar command table (kept by reference).
  CToolbarManagerCore(const wxString& configPath, const twToolbarCommands& commands);
  virtual ~CToolbarManagerCore() = default;

  void GenerateDefaultToolbars(CToolbarMap& map);
  void GenerateDefaultMainToolbar(CToolbarMap& map);  // empties the map first
  void GenerateDefaultMergeToolbar(CToolbarMap& map);
  void GenerateDefaultDisplayToolbar(CToolbarMap& map);
  // Rewrites the v2-format file at the configuration path in the current format.
  void UpgradeToolbarData_From_PrevVersions();
  // Adds the default toolbars the map lacks, removes obsolete entries and writes the map.
  void DoToolbarUpgrade(CToolbarMap& map);
  // Keeps only the entries whose command id is in the command table (separators go too).
  void RemoveObsoleteItems(CToolbar& toolbar);
  // Puts the source's entries that the target lacks at the target's front, in source order.
  void MergeMissingTBarItems(CToolbar source, CToolbar& target);
  // Writes a map to the configuration file.
  virtual bool SaveToolbars(CToolbarMap& map);

  const wxString& GetConfigPath() const { return m_strConfigPath; }

 protected:
  // Builds default toolbar `index` (0 Main, 1 Merge, 2 Display) into the map.
  void AddDefaultToolbar(CToolbarMap& map, int index);

  wxString m_strConfigPath;
  const twToolbarCommands& m_Commands;
};
