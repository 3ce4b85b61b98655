// The view's small document dialogs: the word count figures, the choice of where Convert to Hard
// Returns breaks, and the new name of the document's file.
#pragma once

#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmDialog.h"
#include "qmLineWrapTrim.h"

// The eight figures of a word count, the whole file and the selection side by side. It shows
// what it is given and counts nothing itself.
class dlgWrdCnt : public qmDialog {
 public:
  dlgWrdCnt() = default;
  dlgWrdCnt(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
            const wxSize& size = wxSize(400, 300),
            long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // Each count into its label, written with "%lld".
  void SetStats(const WORDCOUNTSTATS& stats);

  // Per row (words, lines, characters without white space, characters with it) the file's and
  // the selection's label.
  wxStaticText* values[4][2] = {};

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgWrdCnt);
};

// How to convert soft wrap into line terminators: at the window boundary or at a column. Apply
// ends it with wxID_APPLY.
class dlgConvertToReturn : public qmDialog {
 public:
  dlgConvertToReturn() = default;
  dlgConvertToReturn(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
                     const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxRadioButton* windowChoice = nullptr;
  wxRadioButton* columnChoice = nullptr;
  wxTextCtrl* columnField = nullptr;

  // The column the choice gives: 0 for the window boundary, else the field's leading digits
  // (none: 0), a negative number raised to 0.
  long long Column() const;

 private:
  void OnApply(wxCommandEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgConvertToReturn);
};

// The new name of the document's file. OK is refused, with a message, while a file of the typed
// name exists in the file's folder; it renames nothing itself.
class dlgRenameFile : public qmDialog {
 public:
  dlgRenameFile() = default;
  dlgRenameFile(wxWindow* parent, int id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  ~dlgRenameFile() override = default;
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& position = wxDefaultPosition,
              const wxSize& size = wxSize(400, 300), long style = wxDEFAULT_DIALOG_STYLE);
  void CreateControls();
  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxStaticText* m_currentNameLabel = nullptr;
  wxTextCtrl* m_newNameCtrl = nullptr;
  // The folder of the file, without a trailing separator.
  wxString m_renameDirectory;

 private:
  void OnOkClick(wxCommandEvent& event);
  wxDECLARE_DYNAMIC_CLASS(dlgRenameFile);
};
