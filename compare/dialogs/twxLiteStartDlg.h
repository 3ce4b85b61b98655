// The note shown over the main window at a start that had to create the configuration files:
// what this light edition is for, a link to the maker's site and Close.
#pragma once
#include <wx/dialog.h>

enum : int {
  ID_TWXLITESTARTDLG = 15000,
  ID_TWXLITESTARTDLG_BITMAP = 15001,
  ID_TWXLITESTARTDLG_TEXT = 15002,
  ID_TWXLITESTARTDLG_LINK = 15003,
  ID_TWXLITESTARTDLG_CLOSE = 15004,
};

class twxLiteStartDlg : public wxDialog {
 public:
  static constexpr long kStyle = wxRAISED_BORDER | wxTAB_TRAVERSAL;

  twxLiteStartDlg() = default;
  twxLiteStartDlg(wxWindow* parent, const wxString& message, wxWindowID id = ID_TWXLITESTARTDLG,
                  const wxString& caption = _("Twinlens Lite"), const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxSize(400, 300), long style = kStyle);

  bool Create(wxWindow* parent, const wxString& message, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void CreateControls(const wxString& message);
  void OnBtnCloseClick(wxCommandEvent& event);

  // The start message of this edition.
  static wxString StartMessage();

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  wxDECLARE_DYNAMIC_CLASS(twxLiteStartDlg);
  wxDECLARE_EVENT_TABLE();
};
