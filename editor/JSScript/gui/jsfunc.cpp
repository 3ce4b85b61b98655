#include "jsfunc.h"

#include "CommonFuncs.h"
#include "EvtData.h"
#include "canceljs.h"
#include "cancelmac.h"
#include "jsThread.h"
#include "jsrequests.h"
#include "qmMain.h"

wxIMPLEMENT_DYNAMIC_CLASS(JSFunc, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(JSFunc, wxDialog)
  EVT_BUTTON(jsThread::kNextScript, JSFunc::OnNextScript)
  EVT_BUTTON(CancelMAC::kNextMacro, JSFunc::OnNextMacro)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::ClearOutputWin, JSFunc::OnClearOutputWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::CopyOutputWin, JSFunc::OnCopyOutputWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::ShowHideOutputWin, JSFunc::OnShowHideOutputWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::ShowOutputInOutputWin, JSFunc::OnShowOutputInOutputWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::ShowStatusInOutputWin, JSFunc::OnShowStatusInOutputWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::GetShowOutputInOPWin, JSFunc::OnGetShowOutputInOPWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::GetShowStatusInOPWin, JSFunc::OnGetShowStatusInOPWin)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::OutputWindowIsVisible, JSFunc::OutputWindowIsVisible)
  EVT_CUSTOM(wxEVT_MENU, jsRequest::WritetoOutputWin, JSFunc::OnWritetoOutputWin)
wxEND_EVENT_TABLE()
// clang-format on

JSFunc::JSFunc() {
  // Until a script sets it, the status switch is the main window's.
  if (qmMain* main = qmWin()) showStatus = main->GetShowScriptStatus();
}

EvtData* JSFunc::Record(wxEvent& event) {
  auto* queued = dynamic_cast<kor::korCommandEvent*>(&event);
  return queued ? static_cast<EvtData*>(queued->GetClientData()) : nullptr;
}

void JSFunc::OnNextScript(wxCommandEvent& event) {
  if (cancelScriptDialog)
    cancelScriptDialog->OnNextScript(event);
  else
    delete static_cast<JSErr*>(event.GetClientData());
}

void JSFunc::OnNextMacro(wxCommandEvent& event) {
  if (cancelMacroDialog) cancelMacroDialog->OnNextMacro(event);
}

void JSFunc::OnClearOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  if (main) main->ClearOutputWindow();
  r->number = main ? 1 : 0;
  r->Signal();
}

void JSFunc::OnCopyOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  if (main) main->OnOutputWinCopy();
  r->number = main ? 1 : 0;
  r->Signal();
}

void JSFunc::OnShowHideOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  if (qmMain* main = qmWin()) main->ShowOutputWin(r->result);
  r->number = 1;
  r->Signal();
}

void JSFunc::OnShowOutputInOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  showOutput = r->result;
  r->Signal();
}

void JSFunc::OnShowStatusInOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  showStatus = r->result;
  if (qmMain* main = qmWin()) main->ShowStatusInOPWin(showStatus);
  r->Signal();
}

void JSFunc::OnGetShowOutputInOPWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  r->result = showOutput;
  r->Signal();
}

void JSFunc::OnGetShowStatusInOPWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  r->result = showStatus;
  r->Signal();
}

void JSFunc::OutputWindowIsVisible(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  bool visible = true;
  CommonFuncs funcs;
  funcs.OutputWindowIsVisible(visible);
  r->result = visible;
  r->Signal();
}

void JSFunc::OnWritetoOutputWin(wxEvent& event) {
  EvtData* r = Record(event);
  if (!r) return;
  qmMain* main = qmWin();
  const bool write = main && !r->textC.empty() && showOutput;
  if (write) main->WriteToOutput(r->textC);
  r->number = write ? 1 : 0;
  r->Signal();
}
