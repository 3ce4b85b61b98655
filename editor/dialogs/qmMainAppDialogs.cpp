// The main window's compare launch, quick open, new-custom-file and Preferences dialogs.
#include "qmMainAppDialogs.h"

#include <wx/checkbox.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

#include "configuration.h"
#include "dlgCmpFiles.h"
#include "dlgCustomNewFile.h"
#include "dlgQuickOpenFiles.h"

namespace {

// The window's hold on a compare dialog: letting go takes the dialog off the screen.
class qmCompareDialogHold : public qmCompareLaunchDialog {
 public:
  explicit qmCompareDialogHold(dlgCmpFiles* dialog) : dialog_(dialog) {}
  ~qmCompareDialogHold() override {
    if (dialog_) dialog_->Destroy();
  }
  void SetPaths(const wxString& first, const wxString& second, const wxString& third) override {
    if (!dialog_) return;
    if (!first.empty()) dialog_->m_firstPath = first;
    if (!second.empty()) dialog_->m_secondPath = second;
    if (!third.empty()) dialog_->m_thirdPath = third;
  }
  void SetFiles(bool files) override {
    if (dialog_) dialog_->m_fileMode = files;
  }
  void LoadSaveSetting() override {
    if (dialog_) dialog_->LoadSaveSetting();
  }
  void ShowModeless() override {
    if (!dialog_) return;
    dialog_->Show();
    dialog_->Raise();
  }

 private:
  wxWeakRef<dlgCmpFiles> dialog_;
};

}  // namespace

std::unique_ptr<qmCompareLaunchDialog> qmMainAppDialogs::MakeCompareDialog(wxWindow* parent, int kind,
                                                                            const qmDialogPlacement& placement) {
  auto* dialog = new dlgCmpFiles(parent, kind, placement.id, placement.title, placement.pos, placement.size,
                                 placement.style);
  return std::make_unique<qmCompareDialogHold>(dialog);
}

void qmMainAppDialogs::ShowQuickOpen(wxWindow* parent, const qmDialogPlacement& placement, const wxString& folder,
                                     bool subfolders) {
  dlgQuickOpenFiles dialog(parent, placement.id, placement.title, placement.pos, placement.size, placement.style);
  dialog.m_path->ChangeValue(folder);
  dialog.m_subfolders->SetValue(subfolders);
  dialog.ShowModal();
}

bool qmMainAppDialogs::AskNewCustomFile(wxWindow* parent, const qmDialogPlacement& placement,
                                        qmFileEncoding& encoding, qmFileEOL& eol) {
  dlgCustomNewFile dialog(parent, placement.id, placement.title, placement.pos, placement.size, placement.style);
  if (dialog.ShowModal() != wxID_OK) return false;
  encoding = dialog.m_newFileEncoding;
  eol = dialog.m_newFileEol;
  return true;
}

std::unique_ptr<qmPreferencesDialog> qmMainAppDialogs::MakePreferences(wxWindow* parent,
                                                                       const qmDialogPlacement& placement) {
  return qmMakePreferencesDialog(parent, placement);
}

qmMainAppParts& qmApplicationDialogs() {
  static qmMainAppDialogs dialogs;
  return dialogs;
}
