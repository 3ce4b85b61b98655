// The notice that a file or folder of a compare cannot be opened, with "Do not show this
// message again"; OK stores the inverse of the tick in the setting that decides whether the
// notice is shown. Kind 3 is a confirmation with a caller's first line and OK and Cancel.
#pragma once
#include <wx/dialog.h>

class wxStaticText;
class wxCheckBox;
class wxButton;

enum : int { ID_TWXFILEERROR_DONT_SHOW = 10080 };

class twxFileErrorDialog : public wxDialog {
 public:
  static constexpr long kStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL;

  twxFileErrorDialog();
  twxFileErrorDialog(wxWindow* parent, wxWindowID id, int kind, const wxString& caption = _("TwinlensX Error!"),
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                     long style = kStyle);
  twxFileErrorDialog(wxWindow* parent, const wxString& fileName, wxWindowID id, int kind, const wxString& caption,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                     long style = kStyle);
  twxFileErrorDialog(wxWindow* parent, wxWindowID id, int kind, const wxString& firstLine, const wxString& caption,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(500, 300),
                     long style = kStyle);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  void SetFileName(const wxString& name);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  // The first line shown for a kind (kind 3 shows `firstLine`).
  static wxString FirstLineFor(int kind, const wxString& firstLine);

 private:
  void OnOK(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxStaticText* m_fileName;
  wxCheckBox* m_doNotShow;
  wxButton* m_ok;
  wxButton* m_cancel;
  int m_kind = 1;
  wxString m_firstLine;
  wxString m_fileNameText;

  wxDECLARE_DYNAMIC_CLASS(twxFileErrorDialog);
  wxDECLARE_EVENT_TABLE();
};
