// The toolbars of the user's and the open project's tools: one button per tool, rebuilt with
// every change of either list while the other panes keep their places.
#include <wx/aui/auibar.h>
#include <wx/intl.h>

#include <memory>
#include <utility>
#include <vector>

#include "ToolData.h"
#include "ToolbarStruct.h"
#include "qmMain.h"

namespace {

wxString UserToolsName() { return wxGetTranslation("User Tools"); }
wxString ProjectToolsName() { return wxGetTranslation("Project Tools"); }

std::vector<wxString> ToolsToolbarNames(const std::vector<ToolData>& tools) {
  std::vector<wxString> names;
  for (const ToolData& tool : tools) names.push_back(tool.GetToolName());
  return names;
}

}  // namespace

void qmMain::InitUserTools() {
  // The tools are read again from the settings; their toolbar is made with the others.
  userToolsRead_ = false;
  AddToolsToolbarEntry(UserToolsName(), ToolsToolbarNames(GetUserTools()));
}

bool qmMain::AddToolsToolbarEntry(const wxString& name, const std::vector<wxString>& names) {
  const bool user = name.CmpNoCase(UserToolsName()) == 0;
  const std::vector<ToolData>& tools = user ? GetUserTools() : GetProjectTools();
  if (tools.empty()) return false;
  std::unique_ptr<ToolBarAttr>& record = toolBarMap_[name];
  if (!record)
    record = std::make_unique<ToolBarAttr>();
  else
    record->GetTools().clear();
  for (size_t n = 1; n <= tools.size(); ++n) {
    ToolStruct tool;
    tool.label = n - 1 < names.size() ? names[n - 1] : tools[n - 1].GetToolName();
    tool.idName = wxString::Format(user ? "ID_TOOLUSER%zu" : "ID_PROJTOOLUSER%zu", n);
    tool.type = ToolStruct::Button;
    record->SetTool(static_cast<int>(n - 1), tool);
  }
  return true;
}

void qmMain::CreateToolsTB(const wxString& name, const std::vector<wxString>& names) {
  if (!AddToolsToolbarEntry(name, names)) return;
  UpdateToolBars();
  CreateMenuBar();
}

void qmMain::DeleteToolsTB(const wxString& name) {
  RemoveToolsPane(name);
  toolBarMap_.erase(name);
}

void qmMain::RemoveToolsPane(const wxString& name) {
  wxAuiPaneInfo& pane = aui_.GetPane(name);
  if (!pane.IsOk() || !pane.window) return;
  wxWindow* window = pane.window;
  if (auto* bar = wxDynamicCast(window, wxAuiToolBar)) bar->ClearTools();
  aui_.DetachPane(window);
  const auto found = toolBarMap_.find(name);
  if (found != toolBarMap_.end() && found->second && found->second->GetTB() == window) found->second->SetTB(nullptr);
  window->Destroy();
}

void qmMain::CreateProjTB() {
  const wxString project = ProjectToolsName();
  std::vector<std::pair<wxString, wxString>> places;
  for (const wxString& name : GetToolBarNames()) {
    if (name == project) continue;
    wxAuiPaneInfo& pane = aui_.GetPane(name);
    if (pane.IsOk()) places.emplace_back(name, aui_.SavePaneInfo(pane));
  }
  CreateToolsTB(project, ToolsToolbarNames(GetProjectTools()));
  CreateToolsMenu();
  for (const auto& place : places) {
    wxAuiPaneInfo& pane = aui_.GetPane(place.first);
    if (!pane.IsOk()) continue;
    aui_.LoadPaneInfo(place.second, pane);
    if (pane.window) {
      pane.BestSize(pane.window->GetClientSize());
      pane.FloatingSize(wxDefaultSize);
    }
  }
  wxAuiPaneInfo& pane = aui_.GetPane(project);
  if (pane.IsOk() && pane.window) pane.Show();
  aui_.Update();
}

void qmMain::DeleteProjectTools() {
  const wxString layout = aui_.SavePerspective();
  windowProjectTools_.clear();
  DeleteToolsTB(ProjectToolsName());
  CreateToolsMenu();
  aui_.LoadPerspective(layout, true);
}

void qmMain::ReplaceUserToolsToolbar() {
  const wxString layout = aui_.SavePerspective();
  DeleteToolsTB(UserToolsName());
  if (GetUserTools().empty())
    RemoveToolsPane(UserToolsName());
  else
    CreateToolsTB(UserToolsName(), ToolsToolbarNames(GetUserTools()));
  CreateToolsMenu();
  aui_.LoadPerspective(layout, true);
}

void qmMain::ReplaceProjectToolsToolbar() {
  const wxString layout = aui_.SavePerspective();
  DeleteToolsTB(ProjectToolsName());
  if (GetProjectTools().empty())
    RemoveToolsPane(ProjectToolsName());
  else
    CreateToolsTB(ProjectToolsName(), ToolsToolbarNames(GetProjectTools()));
  CreateToolsMenu();
  aui_.LoadPerspective(layout, true);
  wxAuiPaneInfo& pane = aui_.GetPane(ProjectToolsName());
  if (pane.IsOk() && pane.window) {
    pane.Show();
    aui_.Update();
  }
}
