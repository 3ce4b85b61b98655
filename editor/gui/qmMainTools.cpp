// The main window's user and project tools: running one, the list of running processes and its
// pane, the end of a process and the kill command.
#include <signal.h>

#include <wx/aui/framemanager.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/process.h>
#include <wx/textdlg.h>
#include <wx/weakref.h>

#include "commandid.h"
#include "korChildProcess.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDeferredControls.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "qmUserTools.h"
#include "qmView.h"

namespace {

int outputToolViewCounter = 1;

// Posts the end of a tool's program to the window as the toolkit's end-of-process event.
void WatchToolEnd(qmMain& main, long pid) {
  wxWeakRef<qmMain> window(&main);
  kor::ChildWatch::Start(static_cast<pid_t>(pid), [window, pid](int exitCode) {
    if (!window) return;
    wxProcessEvent ended(wxID_ANY, static_cast<int>(pid), exitCode);
    window->GetEventHandler()->ProcessEvent(ended);
  });
}

}  // namespace

void qmMain::OnUserTool(wxCommandEvent& event) { ExecuteTool(0, event.GetId()); }

void qmMain::OnPrjTool(wxCommandEvent& event) { ExecuteTool(1, event.GetId()); }

const std::vector<ToolData>& qmMain::GetUserTools() {
  if (userTools_) return *userTools_;
  if (!userToolsRead_) {
    readUserTools_ = qmReadUserTools(*qmConfig::Instance());
    userToolsRead_ = true;
  }
  return readUserTools_;
}

void qmMain::ReloadUserTools() {
  userToolsRead_ = false;
  CreateToolsMenu();
}

qmToolContext qmMain::ToolContext() {
  qmToolContext context;
  if (qmView* view = DocCmdCurrentView()) {
    if (auto* doc = static_cast<qmDocument*>(view->GetDocument())) context.activeFile = doc->GetFilename();
    context.hasView = true;
    context.selection = view->GetSelText();
    context.line = view->GetLineNumberOnPane(view->GetActivePaneId());
    context.column = view->GetColumnNumberOnPane(view->GetActivePaneId());
  }
  if (IsProjectOpen()) context.projectFile = projectName_;
  return context;
}

wxString qmMain::PrepareToolCommand(const wxString& command) {
  qmToolContext context = ToolContext();
  context.modify = [this, command](wxString& edited) {
    edited = command;
    if (toolPrompt_) return toolPrompt_(edited);
    wxTextEntryDialog dialog(nullptr, _("Command Line"), _("Modify Command"), command, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return false;
    edited = dialog.GetValue();
    return true;
  };
  return qmPrepareToolCommand(command, context);
}

void qmMain::ExecuteToolByName(const wxString& name) {
  const std::vector<ToolData>& tools = GetUserTools();
  for (size_t i = 0; i < tools.size(); ++i)
    if (tools[i].GetToolName() == name) {
      ExecuteTool(0, ID_TOOLUSER1 + static_cast<int>(i));
      return;
    }
  const std::vector<ToolData>& projectTools = GetProjectTools();
  for (size_t i = 0; i < projectTools.size(); ++i)
    if (projectTools[i].GetToolName() == name) {
      ExecuteTool(1, ID_PROJTOOLUSER1 + static_cast<int>(i));
      return;
    }
}

int qmMain::ExecuteTool(int type, int id) {
  qmDocument* doc = DocCmdCurrentDocument();
  const std::vector<ToolData>& tools = type == 1 ? GetProjectTools() : GetUserTools();
  const int index = type == 1 ? id - ID_PROJTOOLUSER1 : id - ID_TOOLUSER1;
  if (index < 0 || static_cast<size_t>(index) >= tools.size()) return 0;
  const ToolData tool = tools[static_cast<size_t>(index)];

  qmToolContext context = ToolContext();
  context.modify = [this, &tool](wxString& edited) {
    edited = tool.GetCmdLine();
    if (toolPrompt_) return toolPrompt_(edited);
    wxTextEntryDialog dialog(nullptr, _("Command Line"), _("Modify Command"), edited, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return false;
    edited = dialog.GetValue();
    return true;
  };
  const std::vector<wxString> argv = qmToolArguments(tool.GetCmdLine(), context);
  if (doc) {
    if (tool.GetSaveFiles() == 0) doc->Save();
    else if (tool.GetSaveFiles() == 1) SaveAll();
  }
  // The context again: saving may have named the active file.
  const wxString directory = qmToolDirectory(tool, ToolContext());
  if (argv.empty()) return 0;

  auto process = std::make_unique<qmToolProcess>(tool);
  if (doc) process->documentPath = doc->GetFilename();
  process->runId = kor::GenerateUUID();
  ClearOutputWindow();
  const long pid = LaunchToolProcess(argv, process.get(), tool.GetShowConsole(), directory);
  if (pid <= 0) return 0;
  process->SetPid(pid);
  AddProcessToProcessList(std::move(process));
  WatchToolEnd(*this, pid);
  return 0;
}

qmView* qmMain::GetToolOutputView(bool newFile) {
  if (!newFile)
    if (qmView* view = DocCmdCurrentView()) return view;
  qmView* result = nullptr;
  const wxString name = wxString::Format(_("Command Output %d"), outputToolViewCounter);
  if (qmDocManager* manager = GetDocManager()) {
    auto* made = dynamic_cast<qmDocument*>(manager->CreateDocument(name, qmDocManager::kNew | qmDocManager::kNewNamed));
    if (made && made->GetFirstView()) result = dynamic_cast<qmView*>(made->GetFirstView());
  }
  ++outputToolViewCounter;
  return result;
}

// ---- the process list ----

void qmMain::AddProcessToProcessList(std::unique_ptr<qmExternalProcess> process) {
  if (!process) return;
  if (processListPane_) processListPane_->AddRow(process->GetPid());
  processList_.push_back(std::move(process));
}

qmExternalProcess* qmMain::FindProcessInProcessList(long pid) {
  for (const auto& process : processList_)
    if (process->GetPid() == pid) return process.get();
  return nullptr;
}

void qmMain::RemoveProcessFromProcessList(long pid) {
  if (processListPane_) processListPane_->RemoveRow(pid);
  for (auto it = processList_.begin(); it != processList_.end(); ++it)
    if ((*it)->GetPid() == pid) {
      std::unique_ptr<qmExternalProcess> gone = std::move(*it);
      processList_.erase(it);
      return;
    }
}

void qmMain::OnProcessTerminate(wxProcessEvent& event) {
  qmExternalProcess* process = FindProcessInProcessList(event.GetPid());
  if (!process) return;
  process->PostAction(this, event.GetExitCode());
  process->Cleanup();
  RemoveProcessFromProcessList(event.GetPid());
}

void qmMain::OnKillProcess(wxCommandEvent&) {
  if (!processListPane_) return;
  // Only a process of the list is ended: a row's text never names another process. Each run
  // leads its own process group, so what it started ends with it.
  for (long pid : processListPane_->SelectedPids()) {
    bool listed = FindProcessInProcessList(pid) != nullptr;
    for (const qmExternalProcessEntry& row : externalProcesses_) listed = listed || row.pid == pid;
    if (!listed || pid <= 1) continue;
    if (::kill(static_cast<pid_t>(-pid), SIGKILL) != 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
  }
}

void qmMain::OnViewProcessList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_PROCESS_LIST_ID);
  ActivateCurrentView();
}

// The list is made when the pane is first shown or asked for, with the processes then running;
// until then the processes come and go from the lists of processes alone.
wxWindow* qmMain::CreateProcessListWindow() {
  return new qmDeferredPane(this, [this](wxWindow* parent) {
    processListPane_ = new qmProcessListPane(parent, *this);
    for (const auto& process : processList_) processListPane_->AddRow(process->GetPid());
    for (const qmExternalProcessEntry& row : externalProcesses_) processListPane_->AddRow(row.pid);
    return processListPane_;
  });
}

// ---- the tools' menu items ----

bool qmMain::AddToolsToMenuModel() {
  MenuStructList& menus = GetMenubars();
  const std::vector<ToolData>& userTools = GetUserTools();
  const std::vector<ToolData>& projectTools = GetProjectTools();
  for (MenuStruct& top : menus) {
    std::vector<MenuStruct>& entries = top.children;
    bool toolsMenu = false;
    for (size_t i = 0; i < entries.size();) {
      if (entries[i].name == "ID_CFGTOOLS") toolsMenu = true;
      const bool user = entries[i].name.Matches("ID_TOOLUSER*");
      if (!user && !entries[i].name.Matches("ID_PROJTOOLUSER*")) {
        ++i;
        continue;
      }
      toolsMenu = true;
      entries.erase(entries.begin() + static_cast<long>(i));
      if (user && i >= 2 && entries[i - 1].style == wxGetTranslation("Sep")) {
        entries.erase(entries.begin() + static_cast<long>(i - 1));
        --i;
      }
    }
    if (!toolsMenu) continue;
    auto add = [&entries](const wxString& label, const wxString& name, const wxString& style, wxChar kind) {
      MenuStruct entry;
      entry.label = label, entry.name = name, entry.style = style, entry.kind = kind;
      entry.position = static_cast<int>(entries.size());
      entries.push_back(entry);
    };
    if (!userTools.empty()) add("Separator", "ID_SEPARATOR", "Sep", 'S');
    for (size_t n = 0; n < userTools.size(); ++n)
      add(userTools[n].GetToolName(), wxString::Format("ID_TOOLUSER%zu", n + 1), "Item", 'M');
    for (size_t n = 0; n < projectTools.size(); ++n)
      add(projectTools[n].GetToolName(), wxString::Format("ID_PROJTOOLUSER%zu", n + 1), "Item", 'M');
    return true;
  }
  return false;
}

void qmMain::CreateToolsMenu() {
  if (AddToolsToMenuModel() && GetMenuBar()) CreateMenuBar();
}
