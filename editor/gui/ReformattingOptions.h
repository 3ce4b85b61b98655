// The options of the reformat-paragraph command: where a rewrapped paragraph's left margin comes
// from, a hanging indent, the right margin and the alignment, kept in the group
// "ReformattingOptions" of the settings. "Re&format" saves them and asks the caller to reformat
// the paragraph at once.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

class ReformattingOptions : public qmDialog {
 public:
  ReformattingOptions() { Init(); }
  ReformattingOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                      const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  ~ReformattingOptions() override = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();

  void loadSettings();
  void SaveSettings();
  // Checks the three fields; on the first failure shows why, puts the focus into the field and
  // returns false.
  bool Validation();

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  void OnChkBoxHangingIndent(wxCommandEvent& event);
  void OnRbLeftMargin(wxCommandEvent& event);
  void OnRbSpecifyMargin(wxCommandEvent& event);
  void OnRbLeft(wxCommandEvent& event);
  void OnRbCenter(wxCommandEvent& event);
  void OnRbRight(wxCommandEvent& event);
  void OnRbFill(wxCommandEvent& event);
  void OnOk(wxCommandEvent& event);
  void OnReformat(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);

  wxCheckBox* m_chkBoxHangingIndent;
  wxButton* m_btnReformat;
  wxRadioButton* m_rbLeftMargin;
  wxRadioButton* m_rbSpecifyMargin;
  wxTextCtrl* m_txtMargin;
  wxTextCtrl* m_txtHangingIndent;
  wxTextCtrl* m_txtRightMargin;
  wxRadioButton* m_rbLeft;
  wxRadioButton* m_rbCenter;
  wxRadioButton* m_rbRight;
  wxRadioButton* m_rbFill;
  // Set when "Re&format" passed: the caller reformats the paragraph.
  bool m_reformat;

 private:
  // The three alignments other than `kept` cleared.
  void ClearAlignmentsBut(wxRadioButton* kept);
  // Fails the check: the message, the focus into the field, false.
  bool Refuse(const wxString& message, wxTextCtrl* field);

  wxDECLARE_DYNAMIC_CLASS(ReformattingOptions);
  wxDECLARE_EVENT_TABLE();
};
