// The main window's application commands (quick open, Preferences, the help pages, the welcome
// page, a new file of a chosen encoding, pointing the places tree and the open-file dialog at the
// current file) and the clipboard and dialog-closed requests other windows queue to it.
#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "SimpleLogger.h"
#include "AuiMDIChildFrame.h"
#include "korCommandEvent.h"
#include "qmCompareLaunch.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventRecords.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmView.h"

#define QM_APPCMD_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

constexpr int kQuickOpenDialogId = 10923;
constexpr int kPreferencesDialogId = 10010;
constexpr int kNewCustomFileDialogId = 10121;
constexpr int kPreferencesApplied = 10000;
constexpr int kPreferencesDone = 10001;
const wxString kAppCmdWelcomeDocClass = "qmWelcomePageDoc";

// The current view when it is an editor view with an editor document.
qmView* AppCmdEditorView(qmDocManager* manager) {
  auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
  return view && dynamic_cast<qmDocument*>(view->GetDocument()) ? view : nullptr;
}

}  // namespace

void qmMain::OpenHelpAddress(const wxString& address) {
  if (addressOpener_)
    addressOpener_(address);
  else
    wxLaunchDefaultBrowser(address);
}

wxString qmMain::QuickOpenStartFolder() {
  qmConfig* config = qmConfig::Instance();
  qmQuickOpenPlaces places;
  places.directoryUsage = config->directoryUsage;
  if (places.directoryUsage == 2) places.workingFolder = wxGetCwd();
  if (places.directoryUsage == 1) {
    places.currentFile = GetCurrentViewPath(true);
    places.currentFileExists = !places.currentFile.empty() && wxFileName::FileExists(places.currentFile);
  }
  places.lastQuickOpen = quickOpenLastPath_;
  places.projectOpen = IsProjectOpen();
  if (places.projectOpen) places.projectFolder = project_->GetProjectDirectory(nullptr);
  return qmQuickOpenStartFolder(places);
}

void qmMain::OnQuickOpen(wxCommandEvent& event) {
  (void)event;
  const wxString folder = QuickOpenStartFolder();
  if (!appParts_) {
    QM_APPCMD_LOG << "No quick open dialog is available." << std::endl;
    return;
  }
  qmDialogPlacement placement = qmCommandDialogPlacement(kQuickOpenDialogId, _("Quick open"));
  // A fixed frame: the dialog takes the size of its fields.
  placement.style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;
  appParts_->ShowQuickOpen(this, placement, folder, qmConfig::Instance()->checkOpenSubDir);
}

void qmMain::OnPreferences(wxCommandEvent& event) {
  (void)event;
  if (!preferencesDialog_) {
    if (!appParts_) {
      QM_APPCMD_LOG << "No Preferences dialog is available." << std::endl;
      return;
    }
    qmDialogPlacement placement;
    placement.id = kPreferencesDialogId;
    placement.title = _("Preferences");
    placement.style = wxRESIZE_BORDER | wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
    preferencesDialog_ = appParts_->MakePreferences(this, placement);
    if (!preferencesDialog_) return;
    preferencesDialog_->LoadOnInit();
  }
  preferencesDialog_->SetMacroFileObj();
  preferencesDialog_->ShowAndRaise();
}

void qmMain::OnPreferencesAction(wxCommandEvent& event) {
  if (!preferencesDialog_) return;
  if (event.GetId() == kPreferencesApplied) {
    if (!preferencesDialog_->HasAppliedSettings()) return;
    CreateMenuBar();
    qmConfig* config = qmConfig::Instance();
    autoSaveTimer_.Stop();
    if (config->enableAutoSave) autoSaveTimer_.Start(std::max(1, config->autoSaveTime) * 60000, wxTIMER_CONTINUOUS);
    Refresh();
  } else if (event.GetId() == kPreferencesDone) {
    preferencesDialog_.reset();
    if (qmView* view = AppCmdEditorView(GetDocManager()))
      if (view->GetChildFrame()) view->GetChildFrame()->SetFocus();
  }
}

void qmMain::OnDialogAction(wxCommandEvent& event) {
  (void)event;
  auto* view = GetDocManager() ? dynamic_cast<qmView*>(GetDocManager()->GetCurrentView()) : nullptr;
  if (view && view->GetChildFrame()) view->GetChildFrame()->SetFocus();
}

void qmMain::OnHelpOnline(wxCommandEvent& event) {
  (void)event;
  OpenHelpAddress(QM_EDITOR_HELP_CATEGORY_URL);
}

void qmMain::OnHelpForums(wxCommandEvent& event) {
  (void)event;
  OpenHelpAddress(QM_EDITOR_FORUM_URL);
}

void qmMain::OnHandleHelp(wxCommandEvent& event) {
  (void)event;
  DisplayHelpTopic(wxString());
}

void qmMain::OnShowWelcomePage(wxCommandEvent& event) {
  (void)event;
  ShowWelcomePage(false);
}

wxDocument* qmMain::ShowWelcomePage(bool lastOpen) {
  qmDocManager* manager = GetDocManager();
  if (!manager) return nullptr;
  wxDocument* page = nullptr;
  for (wxDocument* doc : manager->GetDocumentsVector())
    if (doc->GetFilename() == welcomePageEntry || doc->GetTitle() == welcomePageEntry) {
      page = doc;
      if (!lastOpen) break;
    }
  if (!page) {
    wxDocTemplate* welcome = nullptr;
    for (wxDocTemplate* docTemplate : manager->GetTemplatesVector()) {
      wxClassInfo* info = docTemplate->GetDocClassInfo();
      if (info && kAppCmdWelcomeDocClass == info->GetClassName()) {
        welcome = docTemplate;
        break;
      }
    }
    if (!welcome) {
      QM_APPCMD_LOG << "There is no welcome page template." << std::endl;
      return nullptr;
    }
    page = welcome->CreateDocument(welcomePageEntry, wxDOC_SILENT);
    if (!page) return nullptr;
  }
  wxView* view = page->GetFirstView();
  if (!view) return page;
  wxWindow* frame = view->GetFrame();
  if (auto* editorView = dynamic_cast<qmView*>(view)) frame = editorView->GetChildFrame();
  if (auto* child = dynamic_cast<kor::AuiMDIChildFrame*>(frame)) child->Activate();
  // Already in front, or the first tab, the page comes with no change of tab to retitle.
  if (!dynamic_cast<qmView*>(view)) SetTitle(view);
  return page;
}

void qmMain::OnFileNewCustom(wxCommandEvent& event) {
  (void)event;
  HandleFileNewCustom();
}

bool qmMain::HandleFileNewCustom() {
  if (!appParts_) {
    QM_APPCMD_LOG << "No new-file dialog is available." << std::endl;
    return false;
  }
  qmFileEncoding encoding = qmENCODING_AUTODETECT;
  qmFileEOL eol = qmFileEOL(0);
  qmDialogPlacement placement = qmCommandDialogPlacement(kNewCustomFileDialogId, _("Create New File"));
  placement.style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL;
  if (!appParts_->AskNewCustomFile(this, placement, encoding, eol)) return false;
  qmDocManager* manager = GetDocManager();
  return manager && manager->NewDocument(wxString(), encoding, eol) != nullptr;
}

void qmMain::OnPlacesToThisFilePath(wxCommandEvent& event) {
  (void)event;
  qmView* view = AppCmdEditorView(GetDocManager());
  if (!view) return;
  if (appParts_)
    appParts_->ExpandPlacesPath(view->GetDocument()->GetFilename());
  else
    ExpandPlacesTree(view->GetDocument()->GetFilename());
}

void qmMain::OnOpenFilePathToThisFilePath(wxCommandEvent& event) {
  (void)event;
  qmView* view = AppCmdEditorView(GetDocManager());
  if (view) GetDocManager()->SetActiveFileOpenPath(view->GetDocument()->GetFilename());
}

void qmMain::OnClipboardEventFromOther(kor::korCommandEvent& event) {
  const CLIPBOARD_EVENT_DATA* record = qmEventRecord<CLIPBOARD_EVENT_DATA>(event);
  if (record && record->setClipboard) SetClipboardData(record->text, false);
}
