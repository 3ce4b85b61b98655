// Default toolbars and the toolbar file upgrade.
#include "ToolbarManagerCore.h"

#include "ToolbarCfgFile.h"
#include "commandid.h"
#include "twDefaultToolbars.h"

CToolbarManagerCore::CToolbarManagerCore(const wxString& configPath,
                                         const twToolbarCommands& commands)
    : m_strConfigPath(configPath), m_Commands(commands) {}

void CToolbarManagerCore::AddDefaultToolbar(CToolbarMap& map, int index) {
  const twDefaultToolbar& def = GetDefaultToolbars()[index];
  CToolbar toolbar;
  toolbar.m_bHidden = def.hidden;
  toolbar.m_strName = def.name;
  toolbar.m_strGUID = def.guid;
  for (int i = 0; i < def.count; ++i) {
    if (wxString(def.entries[i]) == kSeparatorName) {
      toolbar.m_Items.push_back(CToolbarItem::Separator());
      continue;
    }
    wxString text;
    if (!m_Commands.Lookup(def.entries[i], text)) continue;
    CToolbarItem item;
    item.m_Command = StringToCommandObject(text);
    item.Initialize();
    toolbar.m_Items.push_back(item);
  }
  AddToolbarToMap(map, toolbar);
}

void CToolbarManagerCore::GenerateDefaultToolbars(CToolbarMap& map) {
  GenerateDefaultMainToolbar(map);
  GenerateDefaultMergeToolbar(map);
  GenerateDefaultDisplayToolbar(map);
}

void CToolbarManagerCore::GenerateDefaultMainToolbar(CToolbarMap& map) {
  map.clear();
  AddDefaultToolbar(map, 0);
}

void CToolbarManagerCore::GenerateDefaultMergeToolbar(CToolbarMap& map) { AddDefaultToolbar(map, 1); }

void CToolbarManagerCore::GenerateDefaultDisplayToolbar(CToolbarMap& map) {
  AddDefaultToolbar(map, 2);
}

void CToolbarManagerCore::UpgradeToolbarData_From_PrevVersions() {
  CToolbarMap map;
  CToolbarCfgFile(m_strConfigPath, m_Commands).LoadToolbarsFromFile_v2Format(map);
  if (map.empty()) {
    GenerateDefaultToolbars(map);
    SaveToolbars(map);
    return;
  }
  for (int i = 0; i < kDefaultToolbarCount; ++i) {
    const twDefaultToolbar& def = GetDefaultToolbars()[i];
    auto it = CToolbar::FindTBDataItem(map, def.name);
    if (it != map.end()) it->second.m_strGUID = def.guid;
  }
  DoToolbarUpgrade(map);
}

void CToolbarManagerCore::DoToolbarUpgrade(CToolbarMap& map) {
  CToolbarMap defaults;
  GenerateDefaultToolbars(defaults);
  // A default toolbar whose name the map holds already stays as the user left it.
  for (const auto& entry : defaults)
    if (CToolbar::FindTBDataItem(map, entry.second.m_strName) == map.end())
      AddToolbarToMap(map, entry.second);
  for (auto& entry : map) RemoveObsoleteItems(entry.second);
  SaveToolbars(map);
}

void CToolbarManagerCore::RemoveObsoleteItems(CToolbar& toolbar) {
  const CmdIDToCmdDataMap commands = GetCommandIdToDataMap();
  std::vector<CToolbarItem> kept;
  for (const CToolbarItem& item : toolbar.m_Items)
    if (commands.count(item.m_nCommandId)) kept.push_back(item);
  toolbar.m_Items.swap(kept);
}

void CToolbarManagerCore::MergeMissingTBarItems(CToolbar source, CToolbar& target) {
  unsigned int counter = 0;
  for (const CToolbarItem& item : source.m_Items)
    if (target.FindItem(item) == -1) target.AddItem(item, counter++);
}

bool CToolbarManagerCore::SaveToolbars(CToolbarMap& map) {
  return CToolbarCfgFile(m_strConfigPath, m_Commands).SaveToolbarsToFile(map);
}
