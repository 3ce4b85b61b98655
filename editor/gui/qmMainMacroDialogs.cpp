// The main window's macro dialogs and its macro list pane: the macro editor and the macro
// management dialog work on the window's macro store, after which the pane, the macro hot keys
// and the menus are brought up to date; the two start-up dialogs write their settings; the
// pane lists the store's macros, plays one on a double click and offers its commands on a right
// click. At start-up the macro file of the settings is loaded and its start-up macro played.
#include <wx/listctrl.h>
#include <wx/menu.h>

#include "EditCreateMacro.h"
#include "MacroLoadOS.h"
#include "MacroModify.h"
#include "korListCtrl.h"
#include "macro.h"
#include "qmConfig.h"
#include "qmKey.h"
#include "qmMacroFile.h"
#include "qmDeferredControls.h"
#include "qmMain.h"
#include "qmMainCommands.h"
#include "qmMainLayout.h"
#include "qmRes.h"

namespace {

constexpr int kMacroListWindowId = 20494;
constexpr int kMenuModifyMacro = 7500;
constexpr int kMenuPlayMacroOnce = 7501;
constexpr int kMenuPlayMacroMany = 7502;
const long kMacroDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

}  // namespace

// The list is made when the pane is first shown or asked for, with the macros of that time.
wxWindow* qmMain::CreateMacroListWindow() {
  return new qmDeferredPane(this, [this](wxWindow* parent) {
    macroListCtrl_ = new korThemes::korListCtrl(3, parent, kMacroListWindowId, wxDefaultPosition, wxDefaultSize,
                                                wxBORDER_NONE | wxLC_ICON);
    macroListCtrl_->SetSingleStyle(wxLC_LIST);
    // A double click plays the macro under it once. The list's rows take the mouse in a window of
    // their own, which tells the list of a double click on a row as the row's activation.
    macroListCtrl_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
      event.Skip();
      const int row = SelectedMacroRow();
      if (row >= 0) PlayMacroAt(row, true);
    });
    UpdateMacroList();
    return macroListCtrl_;
  });
}

wxListCtrl* qmMain::GetMacroListCtrl() {
  if (!macroListCtrl_) GetPaneWindow(IDS_MACRO_LIST_ID);
  return macroListCtrl_;
}

void qmMain::UpdateMacroList() {
  if (!macroListCtrl_) return;
  macroListCtrl_->DeleteAllItems();
  qmMacroFile* store = GetMacroFile();
  if (!store) return;
  const wxArrayString names = store->GetMacroList();
  const std::vector<Macro*> data = store->GetMacroData();
  for (size_t i = 0; i < names.size(); ++i) {
    const long row = macroListCtrl_->InsertItem(long(i), names[i]);
    macroListCtrl_->SetItemPtrData(row, wxUIntPtr(i < data.size() ? data[i] : nullptr));
  }
}

int qmMain::SelectedMacroRow() const {
  if (!macroListCtrl_) return -1;
  return int(macroListCtrl_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

int qmDefaultCommandServices::SelectedMacro() { return main ? main->SelectedMacroRow() : -1; }

void qmDefaultCommandServices::PlayMacroOnce(int index) {
  if (main) main->PlayMacroAt(index);
}

void qmMain::OnViewMacroList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_MACRO_LIST_ID);
  ActivateCurrentView();
}

void qmMain::OnMacroRightClick(wxListEvent&) {
  if (!macroListCtrl_) return;
  wxMenu menu;
  const bool any = macroListCtrl_->GetItemCount() > 0;
  qmResImgLists::SetMIBFromCmd(menu.Append(kMenuModifyMacro, wxGetTranslation("Modify Macro")), kMenuModifyMacro);
  menu.AppendSeparator();
  wxMenuItem* once = menu.Append(kMenuPlayMacroOnce, wxGetTranslation("Play Macro Once"));
  qmResImgLists::SetMIBFromCmd(once, kMenuPlayMacroOnce);
  wxMenuItem* many = menu.Append(kMenuPlayMacroMany, wxGetTranslation("Play Macro Multiple Times"));
  qmResImgLists::SetMIBFromCmd(many, kMenuPlayMacroMany);
  once->Enable(any);
  many->Enable(any);
  DocCmdShowPopup(this, menu, DocCmdPopupPoint());
}

void qmMain::OnMacroEdit(wxCommandEvent&) {
  qmMacroFile* had = GetMacroFile();
  qmMacroFile* store = had;
  {
    EditCreateMacro dialog(this, 10857, wxGetTranslation("Edit/Create Macro"), wxDefaultPosition, wxSize(400, 300),
                           kMacroDialogStyle | wxRESIZE_BORDER);
    dialog.SetMacroFileObj(had);
    dialog.InitLists();
    dialog.ShowModal();
    store = dialog.GetMacFileInstance();
  }
  if (!had && store) AdoptMacroFile(store);
  UpdateMacroList();
  // The key map is written with the macros' hot keys and read back, so that they take effect in
  // the window's keys and menus.
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  const qmConfig* config = qmConfig::Instance();
  if (table && config) {
    const wxString folder = config->ConfigPath(true);
    if (SaveKeyTable(table, config->keyMapMode, folder)) LoadKeyTable(table, false, config->keyMapMode, folder);
  }
  InitAcceleratorTable();
  CreateMenuBar();
  ActivateCurrentView();
}

void qmMain::OnMacroModify(wxCommandEvent&) {
  qmMacroFile* store = GetMacroFile();
  if (!store) return;
  MacroModify dialog(this, 10868, wxGetTranslation("Macro Modify"), wxDefaultPosition, wxSize(400, 300),
                     kMacroDialogStyle);
  dialog.SetMacroFileObj(store);
  dialog.PrepareMacroList(0);
  if (dialog.ShowModal() == wxID_OK) {
    SetMacroNotSaved(true);
    const std::vector<int> deletions = dialog.GetDelMacList();
    for (auto it = deletions.rbegin(); it != deletions.rend(); ++it) DeleteMacro(*it);
    store->SetMacroHotKeys(dialog.GetMacroHotKeys());
    store->SetMacroChords(dialog.GetMacroChords());
    store->SetMacroFlags(dialog.GetMacroFlags());
    store->LoadHotKeys(wxKeyTab::ApplicationTable());
    UpdateMacroList();
    InitAcceleratorTable();
    CreateMenuBar();
  }
  ActivateCurrentView();
}

void qmMain::DeleteMacro(int index) {
  qmMacroFile* store = GetMacroFile();
  if (!store) return;
  std::vector<Macro*> data = store->GetMacroData();
  if (index < 0 || size_t(index) >= data.size()) return;
  data.erase(data.begin() + index);
  wxArrayString names = store->GetMacroList();
  if (size_t(index) < names.size()) names.RemoveAt(size_t(index));
  store->RemoveHotKey(wxKeyTab::ApplicationTable(), index);
  store->EraseMacroFlag(uint32_t(index));
  store->SetMacroList(names);
  // The store destroys the macro that is no longer in its list.
  store->SetMacroData(data);
}

void qmMain::OnCfgMacLoadOpenSave(wxCommandEvent&) {
  {
    MacroLoadOS dialog(this, 10513, wxGetTranslation("Specify Macro File to Load on Startup"), wxDefaultPosition,
                       wxSize(400, 300), kMacroDialogStyle);
    dialog.ShowModal();
  }
  ActivateCurrentView();
}

void qmMain::OnCfgMacAutoLoadOS(wxCommandEvent&) {
  {
    RunMacroOnOpen dialog(this, 10520, wxGetTranslation("Specify Macro to run on load/save"), wxDefaultPosition,
                          wxSize(400, 300), kMacroDialogStyle);
    dialog.ShowModal();
  }
  ActivateCurrentView();
}

void qmMain::AutoLoadPlayMacro() {
  if (GetMacroFile()) return;
  const qmConfig* config = qmConfig::Instance();
  if (!config || config->macroAutoLoadFile.empty()) return;
  qmMacroFile* store = qmMacroFile::GetInstance(0, true, nullptr, false, wxString());
  if (!store) return;
  AdoptMacroFile(store);
  if (!store->MacroLoad(config->macroAutoLoadFile, false, false, false)) return;
  const wxArrayString names = store->GetMacroList();
  const int index = names.Index(config->macroAutoLoadName, true);
  if (index != wxNOT_FOUND)
    for (int i = 0; i < config->macroAutoLoadNum; ++i) PlayMacroAt(index);
  store->LoadHotKeys(wxKeyTab::ApplicationTable());
  UpdateMacroList();
  InitAcceleratorTable();
}
