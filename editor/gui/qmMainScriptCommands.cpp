// The main window's script commands: a list of script files runs under the script run dialog,
// with status lines around it in the output window; Run Active Script runs the active
// document's file as saved on disk.
#include "canceljs.h"
#include "jserr.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"

void qmMain::RunScripts(const wxArrayString& paths) {
  if (paths.empty()) return;
  ClearOutputWindow();
  const qmConfig* config = qmConfig::Instance();
  auto statusOn = [&] { return GetShowScriptStatus() && (!config || config->scriptShowStatus); };
  if (statusOn()) {
    wxString list;
    for (const wxString& path : paths) list += path + " ";
    WriteToOutput((paths.size() > 1 ? _("Running scripts: ") : _("Running script: ")) + list);
    WriteToOutput(wxString('=', 111));
  }
  JSErr err;
  auto* dialog = new CancelJS(this, &err, CancelJS::kDialogId, _("Cancel Operation"), wxDefaultPosition,
                              wxSize(420, 300), wxCAPTION | wxCLOSE_BOX);
  dialog->SetScriptList(paths);
  dialog->ShowModal();
  if (statusOn()) {
    if (err.error) {
      if (err.abort)
        WriteToOutput(_("Operation terminated by the user."));
      else
        WriteToOutput(wxString::Format(_("An error occurred on line : %ld"), long(err.lineNo)));
      WriteToOutput(_("Script failed."));
    } else {
      WriteToOutput(_("Script Succeeded."));
    }
  }
  dialog->Destroy();
}

void qmMain::OnPlayActiveScript(wxCommandEvent&) {
  wxDocument* doc = GetDocManager() ? GetDocManager()->GetCurrentDocument() : nullptr;
  if (doc) {
    auto* document = dynamic_cast<qmDocument*>(doc);
    const bool neverSaved = document ? document->IsNew() : doc->GetFilename().empty();
    if (neverSaved) {
      const wxString name = doc->GetFilename().empty() ? doc->GetUserReadableName() : doc->GetFilename();
      WriteToOutput(name + _(" contains an invalid path."));
    } else {
      wxArrayString paths;
      paths.Add(doc->GetFilename());
      RunScripts(paths);
    }
  }
  ActivateCurrentView();
}

void qmMain::SetScriptStatus(bool running) {
  if (closed_) return;
  if (running != scriptRunning_) TellPlaybackView(running, scriptView_);
  scriptRunning_ = running;
}
