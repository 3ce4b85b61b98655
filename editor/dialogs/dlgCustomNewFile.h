// The "Create New File" dialog of File > New custom: the encoding and the line terminator of a
// new untitled document, each picked from a read-only list preset from the user's defaults.
#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/intl.h>

#include "EncodingLookup.h"
#include "FileUtilities.h"
#include "qmDialog.h"

class wxComboBox;

class dlgCustomNewFile : public qmDialog {
 public:
  dlgCustomNewFile() { Init(); }
  dlgCustomNewFile(wxWindow* parent, wxWindowID id = 10121,
                   const wxString& caption = wxGetTranslation("Create New File"),
                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                   long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
  ~dlgCustomNewFile() override = default;

  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void Init();
  // The two labelled lists and the OK/Cancel row; the lists filled and preset from the settings.
  void CreateControls();

  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name) { (void)name; return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { (void)name; return wxNullIcon; }

  wxComboBox* m_encodingList = nullptr;
  wxComboBox* m_eolList = nullptr;
  // The choices, set by OK (read only after wxID_OK).
  qmFileEncoding m_newFileEncoding = qmENCODING_AUTODETECT;
  qmFileEOL m_newFileEol = qmEOL_LF;

 private:
  wxDECLARE_DYNAMIC_CLASS(dlgCustomNewFile);
  wxDECLARE_EVENT_TABLE();
};
