// The password of an archive: one masked field with OK and Cancel. OK is enabled only while a
// password is held; the caller reads the password after OK.
#pragma once
#include "twDialog.h"

class wxStaticText;
class wxTextCtrl;
class wxButton;

enum : int {
  ID_PASSWORDREQUIRED = 10302,
  ID_PASSWORDREQUIRED_TEXT = 10305,
  ID_PASSWORDREQUIRED_OK = 10361,
  ID_PASSWORDREQUIRED_CANCEL = 10362,
};

class Passwordrequired : public twDialog {
 public:
  Passwordrequired() { Init(); }
  // repack: the title asks for the password to pack the archive again.
  Passwordrequired(const wxString& password, bool repack, wxWindow* parent, wxWindowID id = ID_PASSWORDREQUIRED,
                   const wxString& caption = _("Password required"), const wxPoint& pos = wxDefaultPosition,
                   const wxSize& size = wxDefaultSize, long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  // OK enabled exactly while the password is not empty.
  void UpdateOKBtnState();

  void OnInitDialog(wxInitDialogEvent& event);
  void OnPasswordTextChange(wxCommandEvent& event);
  void OnBtnOkClick(wxCommandEvent& event);
  void OnBtnCancelClick(wxCommandEvent& event);
  void OnTextKeyUp(wxKeyEvent& event);
  void OnStaticMotion(wxMouseEvent& event) { ArrowCursor(event); }
  void OnTextMotion(wxMouseEvent& event) { ArrowCursor(event); }
  void OnBtnOKMotion(wxMouseEvent& event) { ArrowCursor(event); }
  void OnBtnCancelMotion(wxMouseEvent& event) { ArrowCursor(event); }
  void OnDestroy(wxWindowDestroyEvent& event) { event.Skip(); }

  wxTextCtrl* GetPasswordField() const { return m_pText; }
  wxButton* GetOkButton() const { return m_pOk; }
  wxStaticText* GetPasswordLabel() const { return m_pLabel; }
  wxButton* GetCancelButton() const { return m_pCancel; }

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

  // The initial password until the field is edited, then the field's text.
  wxString m_strPassword;
  bool m_bRepack = false;

 private:
  void ArrowCursor(wxMouseEvent& event);

  wxStaticText* m_pLabel = nullptr;
  wxTextCtrl* m_pText = nullptr;
  wxButton* m_pOk = nullptr;
  wxButton* m_pCancel = nullptr;

  wxDECLARE_DYNAMIC_CLASS(Passwordrequired);
  wxDECLARE_EVENT_TABLE();
};
