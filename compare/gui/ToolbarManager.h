// The compare program's toolbars: one docked toolbar window per toolbar of ToolConfig.xml in
// the main window's docking manager, their shown state, dock positions, image size, and the
// toggled images of check commands.
#pragma once
#include <map>

#include <wx/aui/auibar.h>
#include <wx/aui/framemanager.h>
#include <wx/string.h>

#include "ToolbarManagerCore.h"
#include "wxResImgLists.h"

namespace kor {
class AuiManager;
}

// What the toolbar manager needs of the main window.
class twToolbarHost {
 public:
  virtual ~twToolbarHost() = default;
  // Parent of every toolbar window.
  virtual wxWindow* GetToolbarParent() = 0;
  // The window of the Main toolbar after each build.
  virtual void SetMainAuiToolBar(wxAuiToolBar* bar) = 0;
  // The View menu's toolbar entries follow a change of the toolbars.
  virtual void UpdateToolbarMenu() = 0;
};

// Creates the window of one toolbar: the themed toolbar.
wxAuiToolBar* twCreateToolbarWindow(wxWindow* parent, long style);

typedef int TBDisplayMode;  // 1 large images; any other value small images

struct TOOLBAR_POSITION {
  int32_t dock_direction = 0;
  int32_t dock_layer = 0;
  int32_t dock_row = 0;
  int32_t dock_pos = 0;
};
typedef std::map<wxString, TOOLBAR_POSITION> TOOLBAR_POSITIONS;


class CToolbarManager : public CToolbarManagerCore {
 public:
  explicit CToolbarManager(const twToolbarCommands& commands);
  ~CToolbarManager() override;

  // Set by the owner before LoadToolbars.
  void SetConfigPath(const wxString& path) { m_strConfigPath = path; }
  void SetDockingManager(kor::AuiManager* manager) { m_pAuiManager = manager; }
  void SetMainWindow(twToolbarHost* host) { m_pMainFrame = host; }
  void SetDisplayMode(TBDisplayMode mode) { m_nDisplayMode = mode; }
  TBDisplayMode GetDisplayMode() const { return m_nDisplayMode; }
  bool DefaultsGenerated() const { return m_bDefaultsGenerated; }

  bool LoadToolbars();
  void CreateToolbars();
  wxAuiToolBar* CreateToolbar(CToolbar& toolbar);
  void AddToolbarItem(wxAuiToolBar& bar, const CToolbarItem& item, wxBitmap bitmap,
                      wxBitmap disabledBitmap);
  bool DisplayToolbars();
  // Writes the toolbar map; false (and logged) when the file could not be written.
  bool SaveToolbars();
  bool SaveToolbars(CToolbarMap& map) override;
  bool SaveToolbarChangesAndReload(CToolbarMap map);
  bool RefreshAllToolbars();
  bool DeleteAllGUIToolbars();
  void ClearToolbarLists();
  void ClearToggledCommandsMap();

  void SetMainToolbarPaneInfo(wxAuiPaneInfo& pane);
  void SetMergeToolbarPaneInfo(wxAuiPaneInfo& pane);
  void SetDisplayToolbarPaneInfo(wxAuiPaneInfo& pane);
  void FixToolbarProperties();
  void SaveToolbarPositions(TOOLBAR_POSITIONS& out);
  void RestoreToolbarPositions(TOOLBAR_POSITIONS in);
  void AdjustToolbarsPos(bool flag);
  // The position changes of AdjustToolbarsPos, without the layout; true when a pane moved.
  bool CloseRowGaps();
  // A pane never laid out (width 0) goes after the shown toolbars of its row number.
  void PlaceNeverLaidOutPane(wxAuiPaneInfo& pane);
  void SetToolbarsBestSize();

  bool ShowAllToolbars(bool show);
  bool ShowToolbar(const wxString& name, bool show);
  bool ToggleHideShowToolbar(const wxString& name);
  void SetToolBarState(wxString name, bool hidden);

  bool ChangeDisplayImageSize(ImageSizeType size, bool flag);
  void SetToggledBitmap(int commandId, bool on);

  void GetToolbarNames(wxArrayString& names);
  wxAuiToolBar* GetwxToolbarObj(const wxString& name);
  CToolbar* FindToolbarByGUID(const wxString& guid);

  // Square tool image size of the display mode at the current scale.
  int ToolImageSize() const;
  // The image size a toolbar window was built with (0 for a window not built here).
  int GetToolImageSize(wxAuiToolBar* bar) const;
  CToolbarMap& GetToolbarMap() { return m_ToolbarMap; }
  const std::map<int, wxAuiToolBar*>& GetToolbarWindows() const { return m_ToolbarWindows; }
  // Whether a command is added as a check tool.
  static bool IsCheckCommand(int commandId);

 private:
  wxBitmap ToolImage(int imageNumber, ImageListIconState state) const;

  TBDisplayMode m_nDisplayMode = 0;
  std::map<int, wxAuiToolBar*> m_ToolbarWindows;
  CToolbarMap m_ToolbarMap;
  kor::AuiManager* m_pAuiManager = nullptr;
  twToolbarHost* m_pMainFrame = nullptr;
  bool m_bDefaultsGenerated = false;
  std::map<int, int*> m_ToggledCommands;
  // Tool image size of each window (the toolkit's toolbar does not keep the size it is given).
  std::map<wxAuiToolBar*, int> m_ImageSizes;
};
