// A small dialog that asks for a block of lines to ignore: the text its first line begins with
// and the text its last line begins with.
#pragma once
#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/textctrl.h>

#include "twDialog.h"

class dlgMoreIgnoreOptions : public twDialog {
 public:
  dlgMoreIgnoreOptions();
  dlgMoreIgnoreOptions(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                       long style);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();
  void SetFromLine(wxString text);
  void SetToLine(wxString text);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxTextCtrl* m_fromLineText = nullptr;
  wxTextCtrl* m_toLineText = nullptr;
  // Set by "&OK" only; the caller reads them after an OK result.
  wxString m_strFromLine;
  wxString m_strToLine;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgMoreIgnoreOptions);
  wxDECLARE_EVENT_TABLE();
};
