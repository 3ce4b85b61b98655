// The main window as the meeting point of find and replace: the repeat commands, every find or
// replace request (qmEVT_FINDREPLACE) handed to its driver, the one run in files at a time,
// and the documents a replace in files changed on disk.
#include <wx/stattext.h>

#include "EvtData.h"
#include "dlgFindandReplace.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMainWork.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

// The editor's own Find and Replace dialog, when it exists.
class MainFindEditorDialog : public qmFindStatusLabel {
 public:
  bool IsShown() override {
    dlgFindandReplace* dialog = dlgFindandReplace::Existing();
    return dialog && dialog->IsShown();
  }
  void SetStatus(const wxString& text) override {
    dlgFindandReplace* dialog = dlgFindandReplace::Existing();
    if (dialog && dialog->messageLine) dialog->messageLine->SetLabel(text);
  }
  void InFilesStopped() override {
    if (dlgFindandReplace* dialog = dlgFindandReplace::Existing()) dialog->FIFRIFStopped();
  }
};

qmView* MainFindCurrentView(qmMain& main) {
  qmDocManager* manager = main.GetDocManager();
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

}  // namespace

qmMain::WorkState::~WorkState() {
  // The window goes: a run in files still going is stopped, and its thread joined, before the
  // host it reports through goes.
  if (threadedFindReplace) {
    threadedFindReplace->Abort();
    threadedFindReplace->Wait(wxTHREAD_WAIT_BLOCK);
    threadedFindReplace.reset();
  }
  findReplace.reset();
}

void qmMain::WorkStateDeleter::operator()(WorkState* state) const { delete state; }

qmMain::WorkState& qmMain::Work() {
  if (!work_) {
    work_.reset(new WorkState);
    work_->editorFindDialog = std::make_unique<MainFindEditorDialog>();
  }
  return *work_;
}

void qmMain::SetFindDriverFactory(FindDriverFactory factory) {
  WorkState& work = Work();
  work.findFactory = std::move(factory);
  work.findReplace.reset();
}

qmFindReplace* qmMain::GetFindReplace() {
  WorkState& work = Work();
  if (!work.findReplace) {
    if (work.findFactory) {
      work.findReplace = work.findFactory(*this, false);
    } else {
      if (!work.findHost)
        work.findHost = std::make_unique<qmFindHostWindow>(this, [this]() -> qmFindView* {
          return MainFindCurrentView(*this);
        });
      work.findReplace = std::make_unique<qmFindReplace>(this, work.findHost.get());
    }
  }
  return work.findReplace.get();
}

qmFindReplace* qmMain::GetThreadedFindReplace() const { return work_ ? work_->threadedFindReplace.get() : nullptr; }

qmFindStatusLabel& qmMain::FindDialogLink() {
  return findStatusLabel_ ? *findStatusLabel_ : *Work().editorFindDialog;
}

// ---- the repeat commands ----

namespace {

// Hands a find request of the repeat commands to the main window's own handler, at once.
void MainFindRepeat(qmMain& main, qmFRCommand command, bool extend) {
  EvtData record(nullptr, nullptr);
  record.kind = FR_FIND;
  record.command = command;
  record.state = FR_STATE_SELECTION;
  record.extend = extend;
  kor::korCommandEvent event(qmEVT_FINDREPLACE, main.GetId());
  event.SetEventObject(&main);
  event.SetClientData(&record);
  main.GetEventHandler()->ProcessEvent(event);
  main.ActivateCurrentView();
}

}  // namespace

void qmMain::OnFindNext(wxCommandEvent&) { MainFindRepeat(*this, FR_CMD_FIND_NEXT, false); }
void qmMain::OnFindPrev(wxCommandEvent&) { MainFindRepeat(*this, FR_CMD_FIND_PREVIOUS, false); }
void qmMain::OnFindNextSelect(wxCommandEvent&) { MainFindRepeat(*this, FR_CMD_FIND_NEXT, true); }
void qmMain::OnFindPrevSelect(wxCommandEvent&) { MainFindRepeat(*this, FR_CMD_FIND_PREVIOUS, true); }

std::unique_ptr<qmFindReplace> qmMain::MakeFilesFindDriver(wxEvtHandler* parent) {
  WorkState& work = Work();
  GetFindReplace();  // makes the host
  auto driver = std::make_unique<qmThreadedFindReplace>(parent, work.findHost.get());
  driver->PackOutputLines(true);
  return driver;
}

// ---- requests ----

void qmMain::OnFindReplaceCmd(kor::korCommandEvent& event) {
  auto* record = static_cast<EvtData*>(event.GetClientData());
  if (!record) return;
  const auto type = static_cast<qmFRType>(record->kind);
  const auto command = static_cast<qmFRCommand>(record->command);
  const int state = static_cast<int>(record->state);
  if (type == FR_FIND_IN_FILES || type == FR_REPLACE_IN_FILES) {
    WorkState& work = Work();
    if (work.threadedFindReplace) {
      // A run is going on: this request is its Stop.
      work.threadedFindReplace->Abort();
    } else {
      // Replace in files reads the files from disk: unsaved edits are written first. The run
      // starts whatever the saves did.
      if (type == FR_REPLACE_IN_FILES) SaveAll();
      if (work.findFactory) {
        work.threadedFindReplace = work.findFactory(*this, true);
      } else {
        GetFindReplace();  // makes the host
        work.threadedFindReplace = std::make_unique<qmThreadedFindReplace>(this, work.findHost.get());
      }
      qmFindReplace* run = work.threadedFindReplace.get();
      // Its found lines reach the output page packed: OnFindReplaceOutput routes them.
      if (run) run->PackOutputLines(true);
      const bool started = run && run->DoFindReplaceCommand(type, command, state, false, &record->openFiles, nullptr);
      // A run without a thread (run at once, or a thread that could not start) sends no end:
      // it is over now, and the next request must start anew rather than stop it.
      if (run && (!started || (state & ~FR_STATE_KEEP) == FR_STATE_INLINE)) {
        work.threadedFindReplace.reset();
        ReleaseOutputForRun();
        FindDialogLink().InFilesStopped();
        // The dialog says why nothing happens.
        if (!started) FindDialogLink().SetStatus(wxGetTranslation("The search could not be started."));
      }
    }
  } else if (qmFindReplace* driver = GetFindReplace()) {
    driver->DoFindReplaceCommand(type, command, state, record->extend, &record->openFiles, nullptr);
  }
  if (qmView* view = MainFindCurrentView(*this))
    if (qmTextCtrl* control = view->GetTextCtrl()) control->SetFocus();
}

void qmMain::OnReplaceInFilesNotification(kor::korCommandEvent& event) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return;
  const wxString path = event.GetString();
  for (wxDocument* doc : manager->GetDocumentsVector()) {
    auto* editorDoc = dynamic_cast<qmDocument*>(doc);
    if (!editorDoc || editorDoc->GetFilename() != path) continue;
    for (wxView* view : editorDoc->GetViewsVector())
      if (auto* editorView = dynamic_cast<qmView*>(view)) editorView->HandleFileHasChanged(true);
  }
}
