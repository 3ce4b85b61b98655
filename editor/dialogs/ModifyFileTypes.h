// The list of file types as the Preferences dialog edits it: add, replace and delete extension
// lists in a private copy, which the caller takes back after "&OK".
#pragma once
#include "FileTypes.h"
#include "qmDialog.h"

class wxListBox;
class wxTextCtrl;

class ModifyFileTypes : public qmDialog {
 public:
  ModifyFileTypes() { Init(); }
  ModifyFileTypes(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300),
                  long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~ModifyFileTypes() override = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void CreateControls();
  // The list box again, from the working list.
  void FillList();
  bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // The working copy; the list box shows its extension lists in its order.
  qmFileTypeProvider m_provider;
  wxTextCtrl* m_extensions = nullptr;
  wxListBox* m_list = nullptr;

 private:
  void Init();
  // The field's text without white space at both ends; empty when it cannot name a type.
  wxString EnteredExtensions() const;
  void OnAdd(wxCommandEvent& event);
  void OnSelect(wxCommandEvent& event);
  void OnReplace(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(ModifyFileTypes);
  wxDECLARE_EVENT_TABLE();
};
