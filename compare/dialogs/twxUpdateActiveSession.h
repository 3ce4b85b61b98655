// The question after changed session defaults: apply them to the active session, to every open
// session, or to new sessions only.
#pragma once
#include <wx/dialog.h>
#include <wx/radiobut.h>

class twMDIChildFrame;

class twxUpdateActiveSession : public wxDialog {
 public:
  twxUpdateActiveSession() { Init(); }
  twxUpdateActiveSession(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                         long style);
  bool Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();
  void OnOkClick(wxCommandEvent& event);
  // Copies the stored session defaults into one text session; other sessions stay as they are.
  static void ApplyChanges(twMDIChildFrame* session);

  wxRadioButton* GetActiveChoice() const { return m_active; }
  wxRadioButton* GetAllChoice() const { return m_all; }
  wxRadioButton* GetDeclineChoice() const { return m_decline; }

 private:
  wxRadioButton* m_active = nullptr;
  wxRadioButton* m_all = nullptr;
  wxRadioButton* m_decline = nullptr;

  wxDECLARE_DYNAMIC_CLASS(twxUpdateActiveSession);
  wxDECLARE_EVENT_TABLE();
};
