/*
 * Turns the toolbar map read from the configuration file into docked toolbar windows and keeps the
 * two in step. LoadToolbars fills the map, CreateToolbars builds a window and a pane for each
 * entry, and DisplayToolbars applies the hidden flags and runs the layout. Map entry, window and
 * pane are matched by the toolbar's name, while its GUID decides whether it is treated as Main,
 * Merge or Display. A change of the map or the image size destroys the windows and builds them
 * again, with dock positions carried across by name. The configuration path, main window and
 * docking manager have to be set before loading and building.
 */
#include "ToolbarManager.h"

#include <algorithm>
#include <cstdlib>

#include <wx/artprov.h>
#include <wx/log.h>

#include "AuiManager.h"
#include "ToolbarCfgFile.h"
#include "korContainers.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twDefaultToolbars.h"

namespace {

const int kGenericCommandImage = 30775;  // ID_GENERIC_COMMAND_IMAGE

// The index is the position in the default toolbar table: 0 Main, 1 Merge, 2 Display. Roles hang
// on this order, so reordering the table would swap the docking rules.
wxString StandardGUID(int index) { return GetDefaultToolbars()[index].guid; }
bool IsMain(const CToolbar& t) { return t.m_strGUID == StandardGUID(0); }
bool IsMerge(const CToolbar& t) { return t.m_strGUID == StandardGUID(1); }
bool IsDisplay(const CToolbar& t) { return t.m_strGUID == StandardGUID(2); }

// From a scale factor of 150 upward, ToolImageSize doubles its sizes and ChangeDisplayImageSize
// uses a higher threshold.
bool IsLargeScale() { return twAppHelpers::GetScaleFactor() >= 150; }

}  // namespace

wxAuiToolBar* twCreateToolbarWindow(wxWindow* parent, long style) {
  return new korThemes::korAuiToolBar(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
}

CToolbarManager::CToolbarManager(const twToolbarCommands& commands)
    : CToolbarManagerCore(wxString(), commands) {}

// The windows are taken down while both pointers are still set, since DeleteAllGUIToolbars does
// nothing without them. The main window and docking manager must therefore outlive this object.
CToolbarManager::~CToolbarManager() {
  DeleteAllGUIToolbars();
  m_pMainFrame = nullptr;
  m_pAuiManager = nullptr;
  ClearToggledCommandsMap();
}

bool CToolbarManager::IsCheckCommand(int id) {
  static const int kCheck[] = {30032, 30033, 30034, 30036, 30037, 30038, 30039, 30042, 30043, 30110,
                               30135, 30136, 30144, 30145, 30146, 30147, 30161, 30179, 30180, 30181,
                               30184, 30185, 30186, 30187, 30191, 30210, 30211, 30213};
  return std::find(std::begin(kCheck), std::end(kCheck), id) != std::end(kCheck);
}

// Gives 16 or 32 pixels at normal scale and 32 or 64 at large scale, the second of each pair for
// display mode 1.
int CToolbarManager::ToolImageSize() const {
  const bool large = m_nDisplayMode == 1;
  if (IsLargeScale()) return large ? 64 : 32;
  return large ? 32 : 16;
}

wxBitmap CToolbarManager::ToolImage(int imageNumber, ImageListIconState state) const {
  switch (ToolImageSize()) {
    case 16: return twBmpProvider::GetBmp16(imageNumber, state);
    case 32: return twBmpProvider::GetBmp32(imageNumber, state);
    default: return twBmpProvider::GetBmp64(imageNumber, state);
  }
}

bool CToolbarManager::LoadToolbars() {
  CToolbarCfgFile file(m_strConfigPath, m_Commands);
  unsigned int version = 0;
  // Only a version that can be read and is below 16 discards the stored toolbars. If no version
  // can be read, the file is still loaded in the other branch.
  if (file.GetToolbarVersionInFile(version) && version < 16) {
    twAppHelpers::EmptyConfFile("ToolConfig.xml", true);
    twConfig::Instance()->toolbarMode_ = 0;
    GenerateDefaultToolbars(m_ToolbarMap);
    CToolbarCfgFile writer(m_strConfigPath, m_Commands);
    if (!writer.SaveToolbarsToFile(m_ToolbarMap))
      wxLogWarning("Could not write the toolbar file %s", m_strConfigPath);
    m_bDefaultsGenerated = true;
  } else {
    m_ToolbarMap.clear();
    file.LoadToolbarsFromFile(m_ToolbarMap);
  }
  // A load that yields no toolbars at all falls back to the default set and writes it out.
  if (m_ToolbarMap.empty()) {
    GenerateDefaultToolbars(m_ToolbarMap);
    SaveToolbars();
    m_bDefaultsGenerated = true;
  }
  return true;
}

void CToolbarManager::CreateToolbars() {
  if (!m_pMainFrame || !m_pAuiManager) return;
  // This drops the pointers only. On a rebuild the old windows must already have been destroyed
  // through DeleteAllGUIToolbars, or they would stay docked with nothing here tracking them.
  m_ToolbarWindows.clear();
  for (const auto& entry : m_ToolbarMap) {
    // CreateToolbar takes a non-const reference, so it gets a copy and the map entry can't be
    // altered by it.
    CToolbar copy = entry.second;
    wxAuiToolBar* bar = CreateToolbar(copy);
    // The host is told on every build because a rebuild destroys the Main window it knew before.
    if (IsMain(copy)) m_pMainFrame->SetMainAuiToolBar(bar);
  }
  m_pAuiManager->Update();
  SaveToolbars();
}

wxAuiToolBar* CToolbarManager::CreateToolbar(CToolbar& toolbar) {
  wxImage blankImage(1, 1);
  blankImage.SetRGB(0, 0, 0, 0, 0);
  // InitAlpha adds the alpha channel that SetAlpha then sets to 0, giving one fully transparent
  // pixel. It stands in for the pictures when only text is shown.
  blankImage.InitAlpha();
  blankImage.SetAlpha(0, 0, 0);
  const wxBitmap blank(blankImage);

  long style = 0;
  bool images = true;
  if (IsMain(toolbar)) {
    // State 2 shows text only, 3 shows text with images, and any other value images only. Toolbars
    // other than Main keep their images whatever the state.
    const int state = twConfig::Instance()->mainToolbarState_;
    if (state == 2) {
      style = wxAUI_TB_TEXT;
      images = false;
    } else if (state == 3) {
      style = wxAUI_TB_TEXT;
    }
  }
  wxAuiToolBar* bar = twCreateToolbarWindow(m_pMainFrame->GetToolbarParent(), style);
  bar->SetName(toolbar.m_strName);
  const int side = ToolImageSize();
  bar->SetToolBitmapSize(wxSize(side, side));
  m_ImageSizes[bar] = side;
  for (const CToolbarItem& item : toolbar.m_Items) {
    if (item.m_bSeparator) {
      bar->AddSeparator();
    } else {
      // The image number is stored as text. Empty or non-numeric text converts to 0, which selects
      // the generic picture.
      int number = std::atoi(item.m_Command.bitmap.utf8_str());
      if (number == 0) number = kGenericCommandImage;
      wxBitmap normal = ToolImage(number, ILIS_NORMAL);
      wxBitmap disabled = ToolImage(number, ILIS_DISABLED);
      // Each look is replaced separately, so a command lacking just its disabled picture keeps its
      // own normal one.
      if (!normal.IsOk() || !disabled.IsOk()) {
        const wxBitmap missing = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_OTHER);
        if (!normal.IsOk()) normal = missing;
        if (!disabled.IsOk()) disabled = missing;
      }
      if (!images) normal = disabled = blank;
      AddToolbarItem(*bar, item, normal, disabled);
    }
    bar->Realize();
  }
  // The key is the count before insertion, so windows are numbered 0, 1, 2 in build order. This
  // holds because the map is only ever cleared as a whole.
  m_ToolbarWindows[static_cast<int>(m_ToolbarWindows.size())] = bar;

  wxAuiPaneInfo pane;
  if (IsMain(toolbar)) {
    // The minimum size is read from the bar, so the pane can be described only after the tools
    // have been added and realized.
    pane.Name(toolbar.m_strName).MinSize(bar->GetSize()).Direction(wxAUI_DOCK_TOP);
    SetMainToolbarPaneInfo(pane);
  } else if (IsMerge(toolbar)) {
    pane.Name(toolbar.m_strName).Caption(toolbar.m_strName).Direction(wxAUI_DOCK_BOTTOM);
    SetMergeToolbarPaneInfo(pane);
  } else if (IsDisplay(toolbar)) {
    pane.Name(toolbar.m_strName).Caption(toolbar.m_strName).Direction(wxAUI_DOCK_BOTTOM);
    SetDisplayToolbarPaneInfo(pane);
  }
  // Adding a pane does not lay it out; CreateToolbars runs one Update after the last toolbar.
  m_pAuiManager->AddPane(bar, pane);
  return bar;
}

// The item's text serves as both label and short help, and the command's description as long help.
// The tool kind is fixed here from IsCheckCommand.
void CToolbarManager::AddToolbarItem(wxAuiToolBar& bar, const CToolbarItem& item, wxBitmap bitmap,
                                     wxBitmap disabledBitmap) {
  bar.AddTool(item.m_nCommandId, item.m_strText, bitmap, disabledBitmap,
              IsCheckCommand(item.m_nCommandId) ? wxITEM_CHECK : wxITEM_NORMAL, item.m_strText,
              item.m_Command.description, nullptr);
}

// Copies the hidden flags of the map to the panes, then lays out once. A window whose name has no
// map entry ends the call with false before that layout.
bool CToolbarManager::DisplayToolbars() {
  if (!m_pMainFrame || !m_pAuiManager) return false;
  for (const auto& entry : m_ToolbarWindows) {
    const wxString name = entry.second->GetName();
    auto it = CToolbar::FindTBDataItem(m_ToolbarMap, name);
    if (it == m_ToolbarMap.end()) return false;
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
    // GetPane answers an unknown name with a shared invalid pane, so the result must be tested
    // before it is changed.
    if (pane.IsOk() && pane.window) pane.Show(!it->second.m_bHidden);
  }
  m_pAuiManager->Update();
  return true;
}

bool CToolbarManager::SaveToolbars() { return SaveToolbars(m_ToolbarMap); }

bool CToolbarManager::SaveToolbars(CToolbarMap& map) {
  CToolbarCfgFile file(m_strConfigPath, m_Commands);
  const bool ok = file.SaveToolbarsToFile(map);
  if (!ok) wxLogWarning("Could not write the toolbar file %s", m_strConfigPath);
  return ok;
}

// The map is taken by value on purpose: ClearToolbarLists empties m_ToolbarMap, and a reference to
// that same map, as GetToolbarMap returns, would be emptied with it.
bool CToolbarManager::SaveToolbarChangesAndReload(CToolbarMap map) {
  if (!m_pAuiManager) return false;
  TOOLBAR_POSITIONS positions;
  // Positions have to be read before the windows go, because they live in the panes.
  SaveToolbarPositions(positions);
  if (!DeleteAllGUIToolbars()) return false;
  ClearToolbarLists();
  m_ToolbarMap = map;
  SaveToolbars();
  CreateToolbars();
  // The new panes exist only after CreateToolbars, and the restored values take effect in the
  // layout that DisplayToolbars runs next.
  RestoreToolbarPositions(positions);
  DisplayToolbars();
  return true;
}

// Rebuilds from the present map without carrying dock positions over, unlike
// SaveToolbarChangesAndReload.
bool CToolbarManager::RefreshAllToolbars() {
  if (!DeleteAllGUIToolbars()) return false;
  CreateToolbars();
  DisplayToolbars();
  return true;
}

bool CToolbarManager::DeleteAllGUIToolbars() {
  if (!m_pMainFrame || !m_pAuiManager) return false;
  for (const auto& entry : m_ToolbarWindows) {
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(entry.second);
    if (pane.IsOk()) {
      pane.Hide();
      // Detaching removes the manager's entry, so the pane reference must not be used after this
      // line. The window is destroyed only once the manager has let go of it.
      m_pAuiManager->DetachPane(entry.second);
      entry.second->Destroy();
    }
  }
  m_ToolbarWindows.clear();
  // The sizes are keyed by window pointer and must go with the windows; a later window could
  // otherwise get the same address and match an old entry.
  m_ImageSizes.clear();
  return true;
}

// Forgets the records without destroying a window, so it belongs after DeleteAllGUIToolbars.
void CToolbarManager::ClearToolbarLists() {
  m_ToolbarWindows.clear();
  m_ImageSizes.clear();
  m_ToolbarMap.clear();
}

void CToolbarManager::ClearToggledCommandsMap() {
  // The map owns its integers, which SetToggledBitmap allocates.
  for (auto& entry : m_ToggledCommands) delete entry.second;
  m_ToggledCommands.clear();
}

// Holds the Main toolbar to the top edge: it has no caption or close button, can't float and can't
// be dragged to another side.
void CToolbarManager::SetMainToolbarPaneInfo(wxAuiPaneInfo& pane) {
  pane.Dock().CloseButton(false).CaptionVisible(false).LeftDockable(false).RightDockable(false)
      .BottomDockable(false).TopDockable(true).DestroyOnClose(true).DockFixed(true).Floatable(false);
}

void CToolbarManager::SetMergeToolbarPaneInfo(wxAuiPaneInfo& pane) {
  // ToolbarPane resets the pane to toolbar defaults, which allow floating, so Floatable(false) has
  // to come after it.
  pane.ToolbarPane().Dock().LeftDockable(true).RightDockable(true).TopDockable(true)
      .BottomDockable(true).Floatable(false);
}

void CToolbarManager::SetDisplayToolbarPaneInfo(wxAuiPaneInfo& pane) { SetMergeToolbarPaneInfo(pane); }

// Reapplies the docking rules to the standard toolbars that have a pane. No layout is run here.
void CToolbarManager::FixToolbarProperties() {
  if (!m_pAuiManager) return;
  for (int i = 0; i < 3; ++i) {
    CToolbar* toolbar = FindToolbarByGUID(StandardGUID(i));
    if (!toolbar) continue;
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(toolbar->m_strName);
    if (!pane.IsOk()) continue;
    if (i == 0) SetMainToolbarPaneInfo(pane);
    else if (i == 1) SetMergeToolbarPaneInfo(pane);
    else SetDisplayToolbarPaneInfo(pane);
  }
}

void CToolbarManager::SaveToolbarPositions(TOOLBAR_POSITIONS& out) {
  if (!m_pAuiManager) return;
  for (const auto& entry : m_ToolbarWindows) {
    const wxString name = entry.second->GetName();
    const wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
    // Hidden toolbars leave no entry, so RestoreToolbarPositions keeps them where the rebuild put
    // them.
    if (!pane.IsOk() || !pane.window || !pane.IsShown()) continue;
    TOOLBAR_POSITION& p = out[name];
    p.dock_direction = pane.dock_direction;
    p.dock_layer = pane.dock_layer;
    p.dock_row = pane.dock_row;
    p.dock_pos = pane.dock_pos;
  }
}

// Writes only the four dock fields and runs no layout; the callers here follow it with
// DisplayToolbars.
void CToolbarManager::RestoreToolbarPositions(TOOLBAR_POSITIONS in) {
  if (!m_pAuiManager) return;
  for (const auto& entry : m_ToolbarWindows) {
    const wxString name = entry.second->GetName();
    const auto it = in.find(name);
    if (it == in.end()) continue;
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
    if (!pane.IsOk() || !pane.window) continue;
    pane.dock_direction = it->second.dock_direction;
    pane.dock_layer = it->second.dock_layer;
    pane.dock_row = it->second.dock_row;
    pane.dock_pos = it->second.dock_pos;
  }
}

void CToolbarManager::AdjustToolbarsPos(bool) {
  // A true result also proves that the docking manager is set, since CloseRowGaps returns false
  // without one.
  if (CloseRowGaps()) m_pAuiManager->Update();
}

bool CToolbarManager::CloseRowGaps() {
  if (!m_pAuiManager) return false;
  bool changed = false;
  for (const auto& a : m_ToolbarWindows) {
    // This is a copy, changed below and written back in one step through SafeSet, which leaves the
    // target's window alone.
    wxAuiPaneInfo paneA = m_pAuiManager->GetPane(a.second);
    if (!paneA.IsOk() || !paneA.window || !paneA.IsShown()) continue;
    // Stays -1 when no other shown toolbar has the same row number, and the pane is then left in
    // place.
    int edge = -1;
    for (const auto& b : m_ToolbarWindows) {
      if (b.second == a.second) continue;
      const wxAuiPaneInfo& paneB = m_pAuiManager->GetPane(b.second);
      if (!paneB.IsOk() || !paneB.window || !paneB.IsShown() || paneB.window == paneA.window) continue;
      if (paneB.dock_row != paneA.dock_row) continue;
      const int right = paneB.rect.x + paneB.rect.width;
      // Keeps the smallest right edge found. With one neighbour at x 0 and width 200, a toolbar at
      // x 260 moves to 200, while one already at 200 stays.
      if (edge < 0 || right < edge) edge = right;
    }
    if (edge < 0 || edge >= paneA.rect.x) continue;
    wxAuiPaneInfo& target = m_pAuiManager->GetPane(a.second->GetName());
    if (!target.IsOk() || !target.window) continue;
    paneA.rect.x = edge;
    paneA.dock_pos = edge;
    // The moved rectangle is stored too, so later turns of the outer loop measure against the new
    // place before any layout has run.
    target.SafeSet(paneA);
    changed = true;
  }
  return changed;
}

void CToolbarManager::SetToolbarsBestSize() {
  if (!m_pAuiManager) return;
  for (const auto& entry : m_ToolbarWindows) {
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(entry.second->GetName());
    if (pane.IsOk()) pane.BestSize(entry.second->GetSize());
  }
}

// Sets the hidden flag and the pane together for each window. The flags change in memory only;
// nothing is written to the file here.
bool CToolbarManager::ShowAllToolbars(bool show) {
  if (!m_pMainFrame || !m_pAuiManager) return false;
  for (const auto& entry : m_ToolbarWindows) {
    const wxString name = entry.second->GetName();
    auto it = CToolbar::FindTBDataItem(m_ToolbarMap, name);
    if (it == m_ToolbarMap.end()) return false;
    it->second.m_bHidden = !show;
    wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
    if (pane.IsOk() && pane.window) pane.Show(show);
    m_pAuiManager->Update();
  }
  return true;
}

bool CToolbarManager::ShowToolbar(const wxString& name, bool show) {
  if (name.empty() || !m_pAuiManager) return false;
  auto it = CToolbar::FindTBDataItem(m_ToolbarMap, name);
  if (it == m_ToolbarMap.end()) return false;
  // The flag is set before the pane is looked up, so the map keeps the wanted state even when
  // there is no pane and false is returned.
  it->second.m_bHidden = !show;
  wxAuiPaneInfo& pane = m_pAuiManager->GetPane(name);
  if (!pane.IsOk() || !pane.window) return false;
  // This must come before Update, which gives the pane a width and so ends its never-laid-out
  // state.
  PlaceNeverLaidOutPane(pane);
  pane.Show(show);
  m_pAuiManager->Update();
  return true;
}

void CToolbarManager::PlaceNeverLaidOutPane(wxAuiPaneInfo& pane) {
  if (pane.rect.width == 0) {
    // Never laid out: place it after the shown toolbars of its row.
    int sum = 0;
    bool any = false;
    for (const auto& entry : m_ToolbarWindows) {
      const wxAuiPaneInfo& other = m_pAuiManager->GetPane(entry.second);
      if (!other.IsOk() || !other.window || other.window == pane.window || !other.IsShown()) continue;
      if (other.dock_row != pane.dock_row) continue;
      sum += other.rect.width;
      any = true;
    }
    // With shown toolbars of 200 and 120 pixels in the row, the pane gets position 320. With none,
    // it keeps the position it had.
    if (any) pane.dock_pos = sum;
  }
}

bool CToolbarManager::ToggleHideShowToolbar(const wxString& name) {
  if (name.empty()) return false;
  auto it = CToolbar::FindTBDataItem(m_ToolbarMap, name);
  if (it == m_ToolbarMap.end()) return false;
  // The current hidden flag is passed as the new shown state: a hidden toolbar is shown and a
  // shown one hidden.
  return ShowToolbar(name, it->second.m_bHidden);
}

// Changes the map only; the pane follows at the next DisplayToolbars.
void CToolbarManager::SetToolBarState(wxString name, bool hidden) {
  for (auto& entry : m_ToolbarMap)
    if (entry.second.m_strName == name) entry.second.m_bHidden = hidden;
}

bool CToolbarManager::ChangeDisplayImageSize(ImageSizeType size, bool) {
  if (!m_pAuiManager) return false;
  // Size 2 means 32 pixels at either scale: mode 1 at normal scale, mode 0 at large scale. Size 3
  // at large scale gives mode 1 and 64 pixels. The mode must be set before the rebuild, since
  // CreateToolbar takes its image size from it.
  m_nDisplayMode = (IsLargeScale() ? size >= 3 : size >= 2) ? 1 : 0;
  twConfig::Instance()->toolbarMode_ = m_nDisplayMode;
  TOOLBAR_POSITIONS positions;
  SaveToolbarPositions(positions);
  if (!DeleteAllGUIToolbars()) return false;
  CreateToolbars();
  RestoreToolbarPositions(positions);
  DisplayToolbars();
  // Gaps are measured from pane rectangles, so this has to follow the layout done by
  // DisplayToolbars.
  AdjustToolbarsPos(false);
  if (m_pMainFrame) m_pMainFrame->UpdateToolbarMenu();
  return true;
}

void CToolbarManager::SetToggledBitmap(int commandId, bool on) {
  auto rec = m_ToggledCommands.find(commandId);
  const int state = on ? 1 : 0;
  // A repeated state returns early and loads no bitmap. The first call for a command has no record
  // and goes on, even when the state is off.
  if (rec != m_ToggledCommands.end() && *rec->second == state) return;
  if (rec == m_ToggledCommands.end()) rec = m_ToggledCommands.emplace(commandId, new int(0)).first;
  *rec->second = state;

  // These lists only decide which toolbar is tried first. A command in neither list, or one not
  // found on that toolbar, is searched for on all toolbar windows.
  static const int kMainIds[] = {30032, 30033, 30034, 30135, 30136, 30184, 30185, 30186};
  static const int kMergeIds[] = {30036, 30037, 30038, 30039, 30042, 30145, 30146, 30147, 30191};
  wxString preferred;
  if (std::find(std::begin(kMainIds), std::end(kMainIds), commandId) != std::end(kMainIds))
    preferred = "Main";
  else if (std::find(std::begin(kMergeIds), std::end(kMergeIds), commandId) != std::end(kMergeIds))
    preferred = "Merge";
  wxAuiToolBar* bar = GetwxToolbarObj(preferred);
  if (!bar || !bar->FindTool(commandId)) {
    bar = nullptr;
    for (const auto& entry : m_ToolbarWindows) {
      if (entry.second->FindTool(commandId)) {
        bar = entry.second;
        break;
      }
    }
  }
  if (!bar) return;
  const ImageListIconState look = on ? ILIS_TOGGLED : ILIS_NORMAL;
  wxBitmap bmp;
  // The size comes from when the bar was built, so the new picture matches its neighbours. An
  // unknown bar gives 0 and ends in the default case.
  switch (GetToolImageSize(bar)) {
    case 16: bmp = twBmpProvider::GetBmp16(commandId, look); break;
    case 24: bmp = twBmpProvider::GetBmp24(commandId, look); break;
    case 32: bmp = twBmpProvider::GetBmp32(commandId, look); break;
    case 48: bmp = twBmpProvider::GetBmp48(commandId, look); break;
    case 64: bmp = twBmpProvider::GetBmp64(commandId, look); break;
    default: return;
  }
  // When no picture exists for the look, the tool keeps the one it has.
  if (bmp.IsOk()) bar->SetToolBitmap(commandId, bmp);
}

int CToolbarManager::GetToolImageSize(wxAuiToolBar* bar) const {
  const auto it = m_ImageSizes.find(bar);
  return it == m_ImageSizes.end() ? 0 : it->second;
}

// Names are appended; what the array already holds stays.
void CToolbarManager::GetToolbarNames(wxArrayString& names) {
  for (const auto& entry : m_ToolbarMap) names.Add(entry.second.m_strName);
}

wxAuiToolBar* CToolbarManager::GetwxToolbarObj(const wxString& name) {
  if (name.empty()) return nullptr;
  for (const auto& entry : m_ToolbarWindows)
    if (entry.second->GetName() == name) return entry.second;
  return nullptr;
}

// The pointer leads into m_ToolbarMap, so it must not be kept once the map is cleared or replaced.
CToolbar* CToolbarManager::FindToolbarByGUID(const wxString& guid) {
  for (auto& entry : m_ToolbarMap)
    if (entry.second.m_strGUID == guid) return &entry.second;
  return nullptr;
}
