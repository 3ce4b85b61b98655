// Shared script functions: look-ups by document name and the output window.
#include "CommonFuncs.h"

namespace {
// Null until SetHost runs, and shared by every CommonFuncs object. Without a host, look-ups give
// null, the clipboard text is empty and the output commands reach no window.
CommonFuncsHost* g_host = nullptr;
}  // namespace

void CommonFuncs::SetHost(CommonFuncsHost* host) { g_host = host; }

qmDocument* CommonFuncs::GetDocumentByDocName(wxString name) {
  if (!g_host) return nullptr;
  for (qmDocument* document : g_host->GetEditorDocuments())
    if (g_host->GetDocumentPath(document) == name) return document;
  return nullptr;
}

qmView* CommonFuncs::GetViewByDocName(wxString name) {
  qmDocument* document = GetDocumentByDocName(std::move(name));
  // A document can only have come from a host, so g_host needs no second test here.
  return document ? g_host->GetFirstQMView(document) : nullptr;
}

bool CommonFuncs::OutputWindowIsVisible(bool& visible) const {
  // Without a host the window counts as visible. The answer is in `visible`; the return value is
  // true either way.
  visible = !(g_host && g_host->IsOutputPaneHidden());
  return true;
}

void CommonFuncs::OutputWindowShowStatus(bool show) {
  // Stored before the host test, so GetShowStatus reports the value even without a host.
  showStatus = show;
  if (g_host) g_host->SetScriptShowStatus(show);
}

void CommonFuncs::OutputWindowClear() const {
  if (g_host) g_host->ClearOutputWindow();
}

void CommonFuncs::OutputWindowCopy() const {
  if (g_host) g_host->OnOutputWinCopy();
}

void CommonFuncs::OutputWindowShowWindow(bool show) {
  if (g_host) g_host->ShowOutputWin(show);
}

wxString CommonFuncs::OnGetClipboardData() {
  wxString text;
  if (g_host) g_host->GetClipboardData(text);
  return text;
}
