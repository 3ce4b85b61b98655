// The compare program's own modal message box: a message with an icon, one of four button sets
// and a "Do not show this message again" box. The modal result is the code of the button
// pressed; the creator reads doNotShowAgain afterwards.
#pragma once
#include <functional>

#include <wx/dialog.h>

class wxStaticBitmap;
class wxStaticText;
class wxCheckBox;
class wxButton;

// Button sets and result codes (the toolkit's message-box values, and the box's own three).
enum : int {
  kTwMsgYesNo = 10,
  kTwMsgYesNoCancel = 26,
  kTwMsgYesNoAll = 58,
  kTwMsgOk = 4,
  kTwAnswerYes = 2,
  kTwAnswerOk = 4,
  kTwAnswerNo = 8,
  kTwAnswerYesToAll = 12,
  kTwAnswerNoToAll = 13,
  kTwAnswerAbort = 14,
  kTwAnswerCancel = 16,
};

enum : int {
  ID_MESSAGEBOXEX = 10215,
  IDC_MESSAGE_STATIC = 10216,
  IDC_MESSAGE_ICON = 10217,
  IDC_OK_BTN = 10218,
  IDC_ABORT_BTN = 10219,
  IDC_YNYANAC_YES_TO_ALL = 10220,
  IDC_YNYANAC_NO_TO_ALL = 10221,
  IDC_YNYANAC_CANCEL = 10222,
  IDC_YNYANAC_NO = 10223,
  IDC_YNYANAC_YES = 10224,
  IDC_YNC_YES = 10225,
  IDC_YNC_NO = 10226,
  IDC_YNC_CANCEL = 10227,
  IDC_YESNO_YES = 10228,
  IDC_YESNO_NO = 10229,
  IDC_DN_SHOW_CHECK = 10230,
};

class CMessageBoxEx : public wxDialog {
 public:
  CMessageBoxEx();
  CMessageBoxEx(const wchar_t* message, int buttons, int iconKind, bool showAbort, wxWindow* parent,
                wxWindowID id = ID_MESSAGEBOXEX, const wxString& caption = wxEmptyString,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(631, 233),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id = ID_MESSAGEBOXEX, const wxString& caption = wxEmptyString,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(631, 233),
              long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  void CreateControls();
  void UpdateWindowHeight();
  static void UpdateItemRectOnDLG(wxWindow* window, const wxRect* dialogRect, int delta);

  // Lines the message takes in a label `available` pixels wide: each piece between line breaks
  // counts the ceiling of its width over the available width; at least 2.
  static int CountMessageLines(const wxString& message, double available,
                               const std::function<int(const wxString&)>& textWidth);

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString& name);
  wxIcon GetIconResource(const wxString& name);

  // The code of each button id (0 for an id that is not one of the twelve buttons).
  static int ResultOfButton(int id);

  // Each button ends the modal loop with its code.
  void Onm_btnOKClick(wxCommandEvent& event);
  void Onm_btnAbortClick(wxCommandEvent& event);
  void Onm_btnYesToAllClick(wxCommandEvent& event);
  void Onm_btnNotoAllClick(wxCommandEvent& event);
  void Onm_btnYNYANACCancelClick(wxCommandEvent& event);
  void Onm_btnYNYANACNoClick(wxCommandEvent& event);
  void Onm_btnYNYANANCYesClick(wxCommandEvent& event);
  void Onm_btnYNCYesClick(wxCommandEvent& event);
  void Onm_btnYNCNoClick(wxCommandEvent& event);
  void Onm_btnYNCCancelClick(wxCommandEvent& event);
  void Onm_btnYNYesClick(wxCommandEvent& event);
  void Onm_btnYESNONoClick(wxCommandEvent& event);
  // The check box's state becomes the do-not-show-again flag.
  void Onm_bDoNotShowAgainClick(wxCommandEvent& event);
  // The close box ends the modal loop as Abort does.
  void OnClose(wxCloseEvent& event);

  bool doNotShowAgain = false;

 private:
  void HideButton(int id);
  void ShowButton(int id);

  wxStaticBitmap* m_icon;
  wxStaticText* m_message;
  wxCheckBox* m_doNotShow;
  wxButton* m_buttons[12];
  wxString m_text;
  int m_buttonSet = 0;
  int m_iconKind = 0;
  bool m_showAbort = false;

  wxDECLARE_DYNAMIC_CLASS(CMessageBoxEx);
};
