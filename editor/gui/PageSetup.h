// The page setup dialog: the header and footer of the printout and whether each and its
// separator line are printed, which time their date and time codes show, their font, the page
// margins and their unit, wrapping, line numbers, syntax colouring and the page break code.
// It edits the print settings in memory; the print layout reads them when it paginates.
#pragma once

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

class PageSetup : public qmDialog {
 public:
  PageSetup() { Init(); }
  PageSetup(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxSize(400, 300),
            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void Init();
  void CreateControls();
  void LoadSettings();
  void SaveSettings();

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // The leading decimal number of a field's text; 0 when it begins with none.
  static double LeadingNumber(const wxString& text);
  // A margin as the fields show it, "%3.2f".
  static wxString MarginText(double value);

  wxTextCtrl* m_header;
  wxCheckBox* m_disableHeader;
  wxCheckBox* m_disableHeaderSeparator;
  wxTextCtrl* m_footer;
  wxCheckBox* m_disableFooter;
  wxCheckBox* m_disableFooterSeparator;
  wxRadioButton* m_fileTime;
  wxRadioButton* m_systemTime;
  wxTextCtrl* m_leftMargin;
  wxTextCtrl* m_rightMargin;
  wxTextCtrl* m_topMargin;
  wxTextCtrl* m_bottomMargin;
  wxRadioButton* m_mm;
  wxRadioButton* m_inch;
  wxCheckBox* m_wrapText;
  wxCheckBox* m_lineNumbers;
  wxCheckBox* m_syntaxHighlight;
  wxCheckBox* m_twoPagesOnOne;
  wxTextCtrl* m_pageBreakCode;

 private:
  void OnButtonFontClick(wxCommandEvent& event);
  void OnButtonMMSelected(wxCommandEvent& event);
  void OnButtonInchSelected(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  // Each margin field's number times `factor`, written back.
  void ScaleMargins(double factor);

  wxDECLARE_DYNAMIC_CLASS(PageSetup);
  wxDECLARE_EVENT_TABLE();
};
