// The question before the menu customisation dialog brings back the built-in menus: whether to
// restore them and whether to delete the menus the user added. OK hands both answers to the
// menu customisation dialog, which does the restoring.
#pragma once
#include "qmDialog.h"

class MenubarCfg;
class wxCheckBox;

class ResDefMenubars : public qmDialog {
 public:
  ResDefMenubars() = default;
  ResDefMenubars(wxWindow* parent, MenubarCfg* cfg, int id, const wxString& caption,
                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

  void CreateControls();
  wxCheckBox* GetResDefaultsBox() const { return resDefaultsBox; }
  wxCheckBox* GetRemoveUserMenusBox() const { return removeUserMenusBox; }

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

 private:
  wxCheckBox* resDefaultsBox = nullptr;
  wxCheckBox* removeUserMenusBox = nullptr;
  MenubarCfg* menubarCfg = nullptr;

  wxDECLARE_DYNAMIC_CLASS(ResDefMenubars);
  wxDECLARE_EVENT_TABLE();
};
