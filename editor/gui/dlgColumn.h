// The dialogs of the column commands: the column count of Cut Columns and Delete Columns, the
// text of Insert/Fill Columns and the series of Insert Number; and the prompts through which the
// view asks for them (tests answer those).
#pragma once

#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDialog.h"

// A prompt, a count field (at most 6 characters, "0" at first) and a note; `cut` picks the words
// of Cut Columns, else those of Delete Columns.
class dlgColumnCount : public qmDialog {
 public:
  dlgColumnCount(wxWindow* parent, int id, const wxString& title, bool cut, const wxPoint& position = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize,
                 long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxStaticText* prompt = nullptr;
  wxTextCtrl* count = nullptr;
  wxStaticText* enterZeroText = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
};

class dlgColumnCut : public dlgColumnCount {
 public:
  dlgColumnCut(wxWindow* parent, int id, const wxString& title) : dlgColumnCount(parent, id, title, true) {}
};

class dlgColumnDelete : public dlgColumnCount {
 public:
  dlgColumnDelete(wxWindow* parent, int id, const wxString& title) : dlgColumnCount(parent, id, title, false) {}
};

class dlgColumnInsertFill : public qmDialog {
 public:
  dlgColumnInsertFill(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxStaticText* ColInsertFillText = nullptr;
  wxTextCtrl* insText = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
};

class dlgColumnInsertNumber : public qmDialog {
 public:
  dlgColumnInsertNumber(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize,
                        long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  wxStaticText* insNumText = nullptr;
  wxStaticText* firstNumText = nullptr;
  wxTextCtrl* startingNum = nullptr;
  wxStaticText* incrText = nullptr;
  wxTextCtrl* increment = nullptr;
  wxCheckBox* leadingZeros = nullptr;
  wxRadioBox* decHex = nullptr;
};

// The values of the Insert Number dialog as typed.
struct qmColumnNumberAnswer {
  wxString first = "1";
  wxString increment = "1";
  bool leadingZeros = true;
  bool decimal = true;
};

// The values of the Convert To Fixed Columns dialog.
struct qmColumnFixedAnswer {
  wxString separator;
  wxString widths;
  bool firstLineOnly = false;
  bool keepDelimiter = true;
  bool ignoreQuote = true;
  bool ignoreDoubleQuote = true;
};

// What the column commands ask the user. The default shows the dialogs; tests set their own.
// Each answer is false on Cancel.
class qmColumnPrompts {
 public:
  virtual ~qmColumnPrompts() = default;
  // The count text of Cut Columns (`cut`) or Delete Columns.
  virtual bool AskCount(wxWindow* parent, bool cut, wxString& count);
  // The fill text (preset with the last one).
  virtual bool AskFill(wxWindow* parent, wxString& text);
  // The series (the two choices preset with the last ones).
  virtual bool AskNumbers(wxWindow* parent, qmColumnNumberAnswer& answer);
  // Convert To Fixed Columns (preset with the last values); true when it ended with Apply.
  virtual bool AskToFixedColumns(wxWindow* parent, qmColumnFixedAnswer& answer);
  // Convert to Character Delimited Text: the separator and the widths (preset with the last
  // ones); true when it ended with Apply.
  virtual bool AskFromFixedColumns(wxWindow* parent, wxString& separator, wxString& widths);
  // Sum Selected Text, shown with `ignore` in its field, however it is closed; `ignore` then
  // holds the field's text.
  virtual void AskSum(wxWindow* parent, wxString& ignore);

  static qmColumnPrompts& Current();
  // Null puts the dialogs back.
  static void Set(qmColumnPrompts* prompts);
};

// A count or number as the column dialogs read it: leading blanks and a sign, then the digits of
// `base` up to the first other character; 0 without a digit or when it does not fit.
long long qmColumnDialogNumber(const wxString& text, int base);
