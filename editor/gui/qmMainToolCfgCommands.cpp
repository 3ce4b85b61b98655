// The main window's tool configuration commands: the tool configuration dialog over the user
// tools or the project tools, and the window taking the list the dialog hands back (its
// toolbar and menu items follow).
#include <wx/intl.h>

#include "dlgTlCfg.h"
#include "qmConfig.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmUserTools.h"

namespace {

void ShowToolConfiguration(qmMain& main, int type) {
  dlgTlCfg dialog(&main, 10549, _("Tool Configuration"), wxDefaultPosition, wxSize(600, 600),
                  wxDEFAULT_DIALOG_STYLE);
  dialog.SetToolType(type);
  dialog.SetTitle(type == 1 ? _("Project Tool Configuration") : _("Tool Configuration"));
  dialog.ShowModal();
}

std::vector<const ToolData*> ToolPointers(const std::vector<ToolData>& tools) {
  std::vector<const ToolData*> pointers;
  for (const ToolData& tool : tools) pointers.push_back(&tool);
  return pointers;
}

std::vector<ToolData> ToolValues(const std::vector<ToolData*>& tools) {
  std::vector<ToolData> values;
  for (const ToolData* tool : tools)
    if (tool) values.push_back(*tool);
  return values;
}

}  // namespace

void qmMain::OnUserToolCfg(wxCommandEvent&) { ShowToolConfiguration(*this, 0); }

void qmMain::OnProjectToolCfg(wxCommandEvent&) { ShowToolConfiguration(*this, 1); }

std::vector<const ToolData*> qmMain::GetUserToolDataVec() { return ToolPointers(GetUserTools()); }

std::vector<const ToolData*> qmMain::GetPrjToolDataVec() { return ToolPointers(GetProjectTools()); }

void qmMain::SetUserToolDataVec(std::vector<ToolData*> tools) {
  readUserTools_ = ToolValues(tools);
  userToolsRead_ = true;
  // From now on the window's own list names the tools, whatever list was given before.
  SetToolLists(nullptr, projectTools_);
  qmWriteUserTools(*qmConfig::Instance(), readUserTools_);
  ReplaceUserToolsToolbar();
}

void qmMain::SetPrjToolDataVec(std::vector<ToolData*> tools) {
  windowProjectTools_ = ToolValues(tools);
  if (IsProjectOpen()) {
    std::vector<ToolData*> records;
    for (ToolData& tool : windowProjectTools_) records.push_back(&tool);
    project_->SetPrjTools(records);
  }
  ReplaceProjectToolsToolbar();
}
