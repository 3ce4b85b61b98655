// The clipboard history's options: which parts of an entry's heading are drawn, whether
// tooltips appear and in which order the entries run. OK writes them to the settings.
#pragma once
#include <wx/bitmap.h>
#include <wx/checkbox.h>
#include <wx/icon.h>
#include <wx/radiobut.h>

#include "qmDialog.h"

class ClipHistOpt : public qmDialog {
 public:
  enum { ID_SHOW_FILE = 10757, ID_SHOW_SIZE = 10758, ID_SHOW_TOOLTIPS = 10759, ID_ASCENDING = 10760, ID_DESCENDING = 10761 };

  ClipHistOpt() { Init(); }
  ClipHistOpt(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  ~ClipHistOpt() override = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position, const wxSize& size,
              long style);
  void Init();
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxCheckBox* showFileCheck = nullptr;
  wxCheckBox* showSizeCheck = nullptr;
  wxCheckBox* showTooltipsCheck = nullptr;
  wxRadioButton* ascendingRadio = nullptr;
  wxRadioButton* descendingRadio = nullptr;

 private:
  wxDECLARE_DYNAMIC_CLASS(ClipHistOpt);
  wxDECLARE_EVENT_TABLE();
};
