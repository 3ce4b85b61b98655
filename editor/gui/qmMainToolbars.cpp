// The main window's toolbars: the toolbar map read from the user's toolbar file or the built-in
// toolbars, a docked pane per toolbar, the tools with their command pictures, the icon size and
// label style, and the writing back of the file.
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/image.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "SimpleLogger.h"
#include "ToolData.h"
#include "commandid.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDefaultToolbars.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmRes.h"
#include "qmfunc.h"

namespace {

qmMain::ToolbarDialog& MainToolbarDialog() {
  static qmMain::ToolbarDialog dialog;
  return dialog;
}

// Label of the toolbars of the user's and the open project's tools.
bool MainToolbarIsToolsName(const wxString& name) {
  return name.CmpNoCase(wxGetTranslation("User Tools")) == 0 || name.CmpNoCase(wxGetTranslation("Project Tools")) == 0;
}

// A tool's own picture file, when it names one that loads.
bool MainToolbarLoadPicture(const ToolData& tool, wxBitmap& picture) {
  wxString path = tool.GetToolbarBMPPath();
  path.Trim(true).Trim(false);
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  wxImage image;
  if (!image.LoadFile(path)) return false;
  picture = wxBitmap(image);
  return picture.IsOk();
}

// Tool n of a tool list; null outside it.
const ToolData* MainToolbarToolAt(const std::vector<ToolData>* tools, int n) {
  return tools && n >= 0 && static_cast<size_t>(n) < tools->size() ? &(*tools)[static_cast<size_t>(n)] : nullptr;
}

// A toolbar other than the main one, whose tools are made when its pane is first shown or the
// toolbar is asked for: a start shows few of them.
class MainToolbarLate : public korThemes::korAuiToolBar {
 public:
  using korThemes::korAuiToolBar::korAuiToolBar;
  bool toolsMade = false;
};

// The picture at `index` of the list, or `blank` past its end.
wxBitmap ToolbarListPicture(korImageList* list, int index, const wxBitmap& blank) {
  if (!list || index >= list->GetImageCount()) return blank;
  return list->GetAlphaBitmap(index);
}

}  // namespace

void qmMain::SetToolbarDialog(ToolbarDialog dialog) { MainToolbarDialog() = std::move(dialog); }

void qmMain::LoadToolbars() {
  qmConfig* config = qmConfig::Instance();
  toolbarCfgName_ = config->lastToolbarConfig;
  const wxString dir = config->ConfigPath(true);
  const wxString named = dir + toolbarCfgName_ + ".tb1";
  toolbarPath_ = !toolbarCfgName_.empty() && wxFileName::FileExists(named) ? named : dir + "Qmx.tb0";
  if (!ParseToolBars(toolbarPath_)) wxLoadToolBar(qmDefaultToolbarText);
}

bool qmMain::ParseToolBars(const wxString& path) {
  toolbarUnread_ = false;
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  toolbarCfgFile_ = ToolbarCfgFile::GetInstance(path, false);
  if (!toolbarCfgFile_) {
    // Without a reader (a build that has none) no file is read at all; else the file is not a
    // toolbar file this program reads. It is kept: the next write moves it aside first.
    if (ToolbarCfgFile::HasFactory()) {
      toolbarUnread_ = true;
      ReportUnreadToolbarFile(path);
    }
    return false;
  }
  const wxArrayString names = toolbarCfgFile_->GetToolBarNames();
  const std::vector<ToolBarAttr*> records = toolbarCfgFile_->GetToolBarAttr(names);
  ToolBarMap read;
  for (size_t i = 0; i < names.size(); ++i) {
    auto record = std::make_unique<ToolBarAttr>();
    if (i < records.size() && records[i]) record->SetUserTB(records[i]->GetUserTB());
    int index = 0;
    for (ToolStruct* tool : toolbarCfgFile_->GetToolBarItems(names[i]))
      if (tool) record->SetTool(index++, *tool);
    read[names[i]] = std::move(record);
  }
  toolBarMap_ = std::move(read);
  return !toolBarMap_.empty();
}

void qmMain::wxLoadToolBar(const wxString& text) {
  toolbarCommandMap_ = qmToolbarCommands();
  qmReadToolbarText(text, toolbarCommandMap_, toolBarMap_);
}

void qmMain::CreateToolBars() {
  const qmConfig* config = qmConfig::Instance();
  int k = 0;
  for (auto& entry : toolBarMap_) {
    const wxString& name = entry.first;
    if (name.CmpNoCase(mainToolBarName) == 0) {
      CreateMainToolBar(config->toolbarIconTextState);
      continue;
    }
    auto* window = new MainToolbarLate(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    if (ToolBarAttr* record = entry.second.get()) record->SetTB(window);
    aui_.AddPane(window, ToolbarPaneInfo(name, k));
    ++k;
  }
  aui_.Update();
}

korThemes::korAuiToolBar* qmMain::MakeToolBarTools(wxWindow* window) {
  auto* late = dynamic_cast<MainToolbarLate*>(window);
  if (!late || late->toolsMade) return wxDynamicCast(window, korThemes::korAuiToolBar);
  late->toolsMade = true;
  for (auto& entry : toolBarMap_)
    if (entry.second && entry.second->GetTB() == late) {
      CreateTools(late, entry.second.get(), true);
      break;
    }
  late->Realize();
  // The pane takes the size of the toolbar with its tools, as one made with them is added; the
  // tools take their states at once, not at the next idle time.
  wxAuiPaneInfo& pane = aui_.GetPane(late);
  if (pane.IsOk()) pane.BestSize(late->GetClientSize());
  late->UpdateWindowUI(wxUPDATE_UI_FROMIDLE);
  return late;
}

korThemes::korAuiToolBar* qmMain::GetToolBar(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  return pane.IsOk() ? MakeToolBarTools(pane.window) : nullptr;
}

wxAuiPaneInfo qmMain::ToolbarPaneInfo(const wxString& name, int k) {
  wxAuiPaneInfo pane;
  if (name == mainToolBarName) {
    SetFixedToolBarProperties(pane, true);
    return pane.Name(mainToolBarName);
  }
  SetFixedToolBarProperties(pane, false);
  pane.Name(name).Caption(name).Bottom();
  return pane.Row(MainToolbarIsToolsName(name) ? static_cast<int>(toolBarMap_.size()) + 1 : 2 * k).Position(2 * k + 1);
}

void qmMain::CreateMainToolBar(int state) {
  const auto found = toolBarMap_.find(mainToolBarName);
  if (found == toolBarMap_.end() || !found->second) return;
  ToolBarAttr* record = found->second.get();
  wxAuiPaneInfo& old = aui_.GetPane(mainToolBarName);
  if (old.IsOk() && old.window) {
    wxWindow* window = old.window;
    aui_.DetachPane(window);
    window->Destroy();
    record->SetTB(nullptr);
  }
  auto* window = new korThemes::korAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              state == 1 ? 0 : wxAUI_TB_TEXT);
  window->SetName(mainToolBarName);
  CreateTools(window, record, state != 2);
  record->SetTB(window);
  window->Realize();
  aui_.AddPane(window, ToolbarPaneInfo(mainToolBarName, 0));
}

void qmMain::SetFixedToolBarProperties(wxAuiPaneInfo& pane, bool fixed) {
  pane.ToolbarPane();
  pane.Resizable(fixed).DockFixed(true);
  pane.LeftDockable(!fixed).RightDockable(!fixed).BottomDockable(!fixed).TopDockable(true);
  pane.Floatable(!fixed).Gripper(!fixed).CloseButton(!fixed).Movable(!fixed);
  pane.PaneBorder(false).DestroyOnClose(false).Hide();
  if (fixed) pane.Top().Dock().MinSize(wxDefaultSize);
}

void qmMain::CreateTools(korThemes::korAuiToolBar* window, ToolBarAttr* record, bool withBitmaps) {
  if (!window || !record) return;
  const wxBitmap blank(16, 16);
  wxImage clear(1, 1);
  clear.InitAlpha();
  clear.SetAlpha(0, 0, 0);
  const wxBitmap transparent(clear);
  const wxString name = window->GetName();
  korImageList* normalList = withBitmaps ? GetImageList(0, name) : nullptr;
  korImageList* disabledList = withBitmaps ? GetImageList(1, name) : nullptr;

  for (const auto& slot : record->GetTools()) {
    const ToolStruct& tool = *slot.second;
    wxString shortHelp = tool.description;
    shortHelp.Replace("&", "");
    wxString label = tool.label;
    switch (tool.type) {
      case ToolStruct::Button:
      case ToolStruct::Check: {
        const int id = wxStrToId(tool.idName);
        const int index = wxCmd2ImgList(id);
        if (index < 0) break;
        wxBitmap normal = transparent, disabled = transparent;
        if (withBitmaps) {
          normal = ToolbarListPicture(normalList, index, blank);
          disabled = ToolbarListPicture(disabledList, index, blank);
        }
        // The buttons of the user's and the project's tools: a user tool's name, and a tool's
        // own picture when its file loads.
        const ToolData* own = nullptr;
        if (tool.type == ToolStruct::Button && tool.idName.StartsWith("ID_TOOLUSER")) {
          own = MainToolbarToolAt(&GetUserTools(), id - ID_TOOLUSER1);
          if (own) label = shortHelp = own->GetToolName();
        } else if (tool.type == ToolStruct::Button && tool.idName.StartsWith("ID_PROJTOOLUSER")) {
          own = MainToolbarToolAt(projectTools_ ? projectTools_ : &GetProjectTools(), id - ID_PROJTOOLUSER1);
        }
        if (own && withBitmaps) MainToolbarLoadPicture(*own, normal);
        window->AddTool(id, label, normal, disabled, tool.type == ToolStruct::Check ? wxITEM_CHECK : wxITEM_NORMAL,
                        shortHelp, wxEmptyString, nullptr);
        break;
      }
      case ToolStruct::Combo:
        break;
      case ToolStruct::Separator:
        window->AddSeparator();
        break;
      case ToolStruct::Radio:
        window->AddTool(wxStrToId(tool.idName), label, blank, blank, wxITEM_RADIO, shortHelp, wxEmptyString, nullptr);
        break;
    }
  }
}

int qmMain::ToolbarSizeType(bool mainToolbar) {
  const qmConfig* config = qmConfig::Instance();
  const bool large = mainToolbar ? config->largeIconsMainToolbar : config->largeIconsOtherToolbars;
  return large ? qmResImgLists::GetLargeImageSize() : qmResImgLists::GetSmallImageSize();
}

korImageList* qmMain::GetImageList(int state, const wxString& toolbarName) {
  return qmResImgLists::GetImageList(state, ToolbarSizeType(toolbarName.CmpNoCase(mainToolBarName) == 0));
}

korThemes::korAuiToolBar* qmMain::GetMainToolBar() {
  wxAuiPaneInfo& pane = aui_.GetPane(mainToolBarName);
  return pane.IsOk() ? wxDynamicCast(pane.window, korThemes::korAuiToolBar) : nullptr;
}

void qmMain::DestroyToolBars() {
  for (auto& entry : toolBarMap_) {
    // A toolbar without a record has a pane all the same.
    wxAuiPaneInfo& pane = aui_.GetPane(entry.first);
    wxWindow* window = pane.IsOk() ? pane.window : nullptr;
    if (!window && entry.second) window = entry.second->GetTB();
    if (window) {
      aui_.DetachPane(window);
      window->Destroy();
    }
    if (entry.second) entry.second->SetTB(nullptr);
  }
}

void qmMain::DeleteToolBars() { toolBarMap_.clear(); }

void qmMain::UpdateToolBars() {
  aui_.Update();
  DestroyToolBars();
  CreateToolBars();
  aui_.Update();
  Refresh();
  Layout();
  if (wxWindow* client = GetClientWindow()) {
    client->Refresh();
    client->Layout();
  }
  aui_.Update();
}

void qmMain::ResetToolbarPanes() {
  // The panes come back in the order, and with the pane info, that CreateToolBars gives them:
  // a pane per name in the map's order, the main one wherever the last name that reads as
  // "Main" stands. A window the layout has shown is realized again, so that it has the size a
  // new one would have; a pane that stayed hidden kept its window as CreateToolBars realized it
  // (hidden and never laid out), which a second Realize would only compute again.
  std::vector<std::pair<wxString, int>> order;
  const auto mainRecord = toolBarMap_.find(mainToolBarName);
  const bool hasMain = mainRecord != toolBarMap_.end() && mainRecord->second;
  int k = 0;
  for (const auto& entry : toolBarMap_) {
    if (entry.first.CmpNoCase(mainToolBarName) != 0) {
      order.emplace_back(entry.first, k++);
    } else if (hasMain) {
      order.erase(std::remove_if(order.begin(), order.end(), [](const auto& o) { return o.first == mainToolBarName; }),
                  order.end());
      order.emplace_back(mainToolBarName, 0);
    }
  }
  std::vector<wxWindow*> windows;
  std::vector<bool> laidOut;
  for (const auto& o : order) {
    wxAuiPaneInfo& pane = aui_.GetPane(o.first);
    windows.push_back(pane.IsOk() ? pane.window : nullptr);
    laidOut.push_back(windows.back() && (pane.IsShown() || windows.back()->IsShown()));
    if (windows.back()) aui_.DetachPane(windows.back());
  }
  for (size_t i = 0; i < order.size(); ++i) {
    if (!windows[i]) continue;
    if (auto* late = dynamic_cast<MainToolbarLate*>(windows[i]); late && !late->toolsMade) {
      if (laidOut[i]) MakeToolBarTools(late);
    } else if (auto* bar = wxDynamicCast(windows[i], wxAuiToolBar); bar && laidOut[i]) {
      bar->Realize();
    }
    aui_.AddPane(windows[i], ToolbarPaneInfo(order[i].first, order[i].second));
  }
  aui_.Update();
}

void qmMain::HandleToolbarIconSize() { RestoreToolbarPlaces(true); }

void qmMain::RestoreToolbarPlaces(bool newWindows) {
  std::map<wxString, wxAuiPaneInfo> shown, hidden;
  for (auto& entry : toolBarMap_) {
    if (!entry.second || !entry.second->GetTB()) continue;
    wxAuiPaneInfo& pane = aui_.GetPane(entry.first);
    if (!pane.IsOk()) continue;
    (pane.IsShown() ? shown : hidden)[pane.name] = pane;
  }
  if (newWindows)
    UpdateToolBars();
  else
    ResetToolbarPanes();
  for (const auto& kept : shown) {
    wxAuiPaneInfo& pane = aui_.GetPane(kept.first);
    if (!pane.IsOk() || !pane.window) continue;
    const wxAuiPaneInfo& was = kept.second;
    pane.Show().Direction(was.dock_direction).Layer(was.dock_layer).Row(was.dock_row).Position(was.dock_pos);
    pane.FloatingPosition(was.floating_pos);
    if (was.IsFloating()) pane.Float();
  }
  for (const auto& kept : hidden) {
    wxAuiPaneInfo& pane = aui_.GetPane(kept.first);
    if (!pane.IsOk()) continue;
    const wxAuiPaneInfo& was = kept.second;
    pane.Direction(was.dock_direction).Layer(was.dock_layer).Row(was.dock_row).Position(was.dock_pos);
  }
  aui_.Update();
}

void qmMain::OnLargeIcons(wxCommandEvent&) { SetToolbarIconsLarge(true); }
void qmMain::OnSmallIcons(wxCommandEvent&) { SetToolbarIconsLarge(false); }

void qmMain::SetToolbarIconsLarge(bool large) {
  qmConfig* config = qmConfig::Instance();
  // The one setting is held in two fields; both follow.
  config->largeIconsMainToolbar = large;
  config->largeIconsOtherToolbars = large;
  HandleToolbarIconSize();
}

std::vector<ToolBarAttr*> qmMain::GetToolBarAttr(const wxArrayString& names) {
  std::vector<ToolBarAttr*> records;
  for (const wxString& name : names) records.push_back(toolBarMap_[name].get());
  return records;
}

std::vector<ToolStruct*> qmMain::GetToolBarItems(const wxString& name) {
  std::vector<ToolStruct*> tools;
  if (ToolBarAttr* record = toolBarMap_[name].get())
    for (auto& slot : record->GetTools()) tools.push_back(slot.second.get());
  return tools;
}

void qmMain::SetToolBarNames(const wxArrayString& names, const std::vector<ToolBarAttr*>& records) {
  if (names.empty()) return;
  // The windows of the toolbars that are not among the names go with them: no later rebuild
  // finds them by name.
  for (auto& entry : toolBarMap_) {
    if (names.Index(entry.first) != wxNOT_FOUND) continue;
    wxAuiPaneInfo& pane = aui_.GetPane(entry.first);
    wxWindow* window = pane.IsOk() ? pane.window : nullptr;
    if (!window && entry.second) window = entry.second->GetTB();
    if (!window) continue;
    aui_.DetachPane(window);
    window->Destroy();
  }
  qmSetToolbarRecords(toolBarMap_, names, records);
  if (toolbarCfgFile_) toolbarCfgFile_->SetToolBarNames(names, records);
}

void qmMain::SetToolBarItems(const wxString& name, const std::vector<ToolStruct*>& tools) {
  if (tools.empty() || name.empty()) return;
  std::unique_ptr<ToolBarAttr>& record = toolBarMap_[name];
  if (!record) record = std::make_unique<ToolBarAttr>();
  int index = 0;
  for (const ToolStruct* tool : tools)
    if (tool) record->SetTool(index++, *tool);
  if (toolbarCfgFile_) toolbarCfgFile_->SetToolBarItems(name, tools);
}

bool qmMain::FlushToolbarCfg() {
  if (!toolbarCfgFile_) {
    const wxArrayString names = GetToolBarNames();
    const std::vector<ToolBarAttr*> records = GetToolBarAttr(names);
    if (toolbarPath_.empty()) toolbarPath_ = qmConfig::Instance()->ConfigPath(true) + "Qmx.tb0";
    // The file that could not be read stays, under the name it was told by; it is never
    // written over.
    if (toolbarUnread_ && wxFileName::FileExists(toolbarPath_)) {
      if (!wxCopyFile(toolbarPath_, UnreadToolbarCopyPath(toolbarPath_), true)) return false;
      toolbarUnread_ = false;
    }
    toolbarCfgFile_ = ToolbarCfgFile::GetInstance(toolbarPath_, true);
    // No writer: the toolbars cannot be stored.
    if (!toolbarCfgFile_) return false;
    toolbarCfgFile_->SetToolBarNames(names, records);
    for (const wxString& name : names) toolbarCfgFile_->SetToolBarItems(name, GetToolBarItems(name));
  }
  return toolbarCfgFile_->FlushToolbarCfg();
}

wxString qmMain::UnreadToolbarCopyPath(const wxString& path) { return path + ".unread"; }

void qmMain::ReportUnreadToolbarFile(const wxString& path) {
  SimpleLogger(__FILE__, __LINE__, true) << "The toolbar file " << path
                                         << " could not be read; the built-in toolbars are used.";
  // Told once the window is on the screen: the toolbars are read while it is being made.
  // The editor's own box: at the start it is brought in front of the window, which the
  // toolkit's native box, made only inside its own modal loop, cannot be.
  CallAfter([this, path] {
    qmMessageBox(wxString::Format(_("The toolbar file %s could not be read. The built-in toolbars are used "
                                    "instead. When the toolbars are next stored, the file is kept as %s."),
                                  path, UnreadToolbarCopyPath(path)),
                 _("Toolbar Configuration"), wxOK | wxICON_WARNING, this);
  });
}

void qmMain::ReportUnwrittenToolbarFile() {
  wxMessageBox(wxString::Format(_("The toolbars could not be written to %s. The file is left as it was."),
                                toolbarPath_),
               _("Toolbar Configuration"), wxOK | wxICON_WARNING, this);
}

void qmMain::CustomizeToolbar(wxWindow* parent, const wxString& toolbarName) {
  if (const ToolbarDialog& dialog = MainToolbarDialog())
    dialog(parent, toolbarName, 10126, wxGetTranslation("Toolbar Customization -"), wxDefaultPosition,
           wxSize(580, 530), wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  aui_.Update();
  Refresh();
  // The Preferences dialog that opened it comes to the front again.
  if (parent && parent != this) parent->Raise();
}

void qmMain::RepositionTruncTB(const wxString& name) {
  const auto target = toolBarMap_.find(name);
  if (target == toolBarMap_.end() || !target->second || !target->second->GetTB()) return;
  wxAuiToolBar* b = target->second->GetTB();
  for (auto& entry : toolBarMap_) {
    if (!entry.second || !entry.second->GetTB() || entry.second->GetTB() == b) continue;
    wxAuiToolBar* a = entry.second->GetTB();
    const wxPoint aAt = a->GetScreenPosition();
    const wxPoint bAt = b->GetScreenPosition();
    const int aRight = aAt.x + a->GetClientSize().x;
    if (bAt.y == aAt.y && bAt.x > aRight) {
      wxAuiPaneInfo& pane = aui_.GetPane(b);
      if (!pane.IsOk()) continue;
      pane.Movable(true);
      pane.Position(a->GetPosition().x + a->GetClientSize().x);
    }
  }
}
