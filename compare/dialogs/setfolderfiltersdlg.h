// A small dialog that asks for one file-name filter.
#pragma once
#include <wx/bitmap.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/textctrl.h>

class CSetFolderFiltersDlg : public wxDialog {
 public:
  CSetFolderFiltersDlg();
  CSetFolderFiltersDlg(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style);
  // The same, with the field showing `filter` (the filter text stays empty until "OK").
  CSetFolderFiltersDlg(wxWindow* parent, const wxString& filter, int id, const wxString& caption, const wxPoint& pos,
                       const wxSize& size, long style);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();
  void OnOkClick(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // Set by "OK" only.
  wxString m_strFilter;
  wxTextCtrl* m_filterText = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(CSetFolderFiltersDlg);
  wxDECLARE_EVENT_TABLE();
};
