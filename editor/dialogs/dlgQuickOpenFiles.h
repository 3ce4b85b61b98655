// The quick open dialog: a file name, relative path or wildcard pattern, the folder it is taken
// in (set by the opener, read-only here) and whether matches are sought in every subfolder. The
// main window searches and opens; the dialog only hands the input on.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "qmDialog.h"

class wxButton;
class wxCheckBox;
class wxTextCtrl;

class dlgQuickOpenFiles : public qmDialog {
 public:
  dlgQuickOpenFiles() { Init(); }
  dlgQuickOpenFiles(wxWindow* parent, wxWindowID id = 10923, const wxString& caption = wxGetTranslation("Quick open"),
                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void OnButtonQuickBrowseClick(wxCommandEvent& event);
  void OnButtonQuickOpenClick(wxCommandEvent& event);
  void OnButtonCloseClick(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  wxTextCtrl* m_fileName = nullptr;
  wxTextCtrl* m_path = nullptr;
  wxCheckBox* m_subfolders = nullptr;
  wxButton* m_close = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgQuickOpenFiles);
  wxDECLARE_EVENT_TABLE();
};
