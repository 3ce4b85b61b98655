// The dialogs of the commands that treat the text as a table: Convert To Fixed Columns with its
// Scan button, Convert to Character Delimited Text, and Sum Selected Text, which sums the
// current view's selection itself.
#pragma once

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

constexpr long kColumnTableDialogStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

class dlgColumnConvertToFixed : public qmDialog {
 public:
  dlgColumnConvertToFixed(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                          const wxSize& size = wxSize(400, 300), long style = kColumnTableDialogStyle);

  wxCheckBox* firstLineOnly = nullptr;
  wxCheckBox* keepDelimiter = nullptr;
  wxCheckBox* ignoreQuote = nullptr;
  wxCheckBox* ignoreDoubleQuote = nullptr;
  wxStaticText* separatorCharText = nullptr;
  wxTextCtrl* separatorChar = nullptr;
  wxStaticText* widthText = nullptr;
  wxTextCtrl* fieldWidths = nullptr;
  wxButton* scan = nullptr;
  wxButton* apply = nullptr;

  // Puts the widths the current view's scan proposes (or its message) into fieldWidths.
  void OnScan(wxCommandEvent& event);

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnApplyClick(wxCommandEvent& event);
};

class dlgColumnConvertToCharDelimited : public qmDialog {
 public:
  dlgColumnConvertToCharDelimited(wxWindow* parent, int id, const wxString& title,
                                  const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                                  long style = kColumnTableDialogStyle);

  wxStaticText* charText = nullptr;
  wxTextCtrl* separatorChar = nullptr;
  wxStaticText* widthText = nullptr;
  wxTextCtrl* widths = nullptr;

 private:
  void OnApplyClick(wxCommandEvent& event);
};

class dlgColumnSumSelText : public qmDialog {
 public:
  // Opens with the total of the current view's selection computed with the field's ",".
  dlgColumnSumSelText(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxSize(400, 300), long style = kColumnTableDialogStyle);

  wxStaticText* totalText = nullptr;
  wxTextCtrl* total = nullptr;
  wxButton* sum = nullptr;
  wxStaticText* ignoreCharText = nullptr;
  wxTextCtrl* ignoreChar = nullptr;

  // The total of the current view's selection with the field's ignore character.
  void OnSumSelText(wxCommandEvent& event);

 private:
  void OnCloseClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
};

// The first character of a dialog field, NUL when it is empty.
wchar_t qmColumnFieldChar(const wxString& text);
// The separator text trimmed of blanks at both ends, unless that leaves nothing.
wxString qmColumnTrimmedSeparator(const wxString& text);
