// The large-file prompt: how working copies of large files are handled from now on.
#pragma once

#include <wx/radiobut.h>
#include <wx/stattext.h>

#include "qmDialog.h"

// Declares a qmDialog with a prompt text and three radio buttons, each choice having its own
// command handler. One constructor also takes a text that the plain one has no parameter for. The
// control pointers start null, so they can be used only once the controls exist.
class dlgTemporaryFileHandling : public qmDialog {
 public:
  // Run-time creation by class name, which the dynamic class macro below provides, needs this
  // constructor without arguments.
  dlgTemporaryFileHandling();
  dlgTemporaryFileHandling(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style);
  dlgTemporaryFileHandling(wxString sizeText, wxWindow* parent, int id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style);
  ~dlgTemporaryFileHandling() override;

  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  void CreateControls();

  void OnInitDialog(wxInitDialogEvent& event);
  void OnDisableOnceSelected(wxCommandEvent& event);
  void OnDisableSelected(wxCommandEvent& event);
  void OnDoNothingSelected(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  // The name is ignored: each call gives the null bitmap.
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  wxStaticText* m_prompt = nullptr;
  wxRadioButton* m_disableOnce = nullptr;
  wxRadioButton* m_disableTempFiles = nullptr;
  wxRadioButton* m_doNothing = nullptr;
  bool m_disableUntilExit = false;
  wxString m_sizeText;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgTemporaryFileHandling);
  wxDECLARE_EVENT_TABLE();
};
