// The open-sessions question of the Preferences dialog and the copying of the session defaults
// into a session.
#include "twxUpdateActiveSession.h"

#include <vector>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "TwinlensXFrame.h"
#include "stTMSIgnoreOptions.h"
#include "twAppFunctions.h"
#include "twConfig.h"
#include "twDialog.h"
#include "twMDIChildFrame.h"
#include "twSessionDetails.h"
#include "twSessionParts.h"

wxIMPLEMENT_DYNAMIC_CLASS(twxUpdateActiveSession, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(twxUpdateActiveSession, wxDialog)
  EVT_BUTTON(wxID_OK, twxUpdateActiveSession::OnOkClick)
wxEND_EVENT_TABLE()
// clang-format on

twxUpdateActiveSession::twxUpdateActiveSession(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                               const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool twxUpdateActiveSession::Create(wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                                    const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void twxUpdateActiveSession::Init() {
  m_active = nullptr;
  m_all = nullptr;
  m_decline = nullptr;
}

void twxUpdateActiveSession::CreateControls() {
  auto* column = new wxBoxSizer(wxVERTICAL);
  SetSizer(column);
  column->Add(new wxStaticText(this, wxID_STATIC,
                               _("You have changed default session settings.Would you like to apply these\nchanges "
                                 "to your active session(s)?")),
              0, wxALL, 10);
  m_active = new wxRadioButton(this, wxID_ANY, _("Yes, apply to a&ctive session"), wxDefaultPosition, wxDefaultSize,
                               wxRB_GROUP);
  m_active->SetValue(true);
  column->Add(m_active, 0, wxALL, 10);
  m_all = new wxRadioButton(this, wxID_ANY, _("Yes, apply to all o&pen sessions"));
  m_all->SetValue(false);
  column->Add(m_all, 0, wxALL, 10);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  column->Add(row, 0, 0, 0);
  m_decline = new wxRadioButton(this, wxID_ANY, wxString());
  m_decline->SetValue(false);
  row->Add(m_decline, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
  row->Add(new wxStaticText(this, wxID_STATIC,
                            _("&No, change default session properties only (will not affect any existing or\nactive "
                              "session)")),
           0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  column->Add(new wxButton(this, wxID_OK, _("&OK")), 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);

  int sessions = 0;
  if (TwinlensXFrame* frame = TwinlensXFrame::Existing()) {
    const std::vector<twMDIChildFrame*> tabs = frame->SessionTabs();
    for (auto it = tabs.rbegin(); it != tabs.rend() && sessions < 2; ++it)
      if (*it) ++sessions;
  }
  m_active->Enable(sessions >= 1);
  m_all->Enable(sessions >= 2);
  m_decline->SetValue(true);
}

void twxUpdateActiveSession::OnOkClick(wxCommandEvent& event) {
  TwinlensXFrame* frame = TwinlensXFrame::Existing();
  if (frame && m_active->GetValue()) {
    ApplyChanges(frame->GetActiveSessionTab());
  } else if (frame && m_all->GetValue()) {
    const std::vector<twMDIChildFrame*> tabs = frame->SessionTabs();
    for (auto it = tabs.rbegin(); it != tabs.rend(); ++it) ApplyChanges(*it);
  }
  event.Skip();
}

void twxUpdateActiveSession::ApplyChanges(twMDIChildFrame* session) {
  if (!session || !session->IsTSModes(0)) return;
  twSessionDetails* d = session->GetSessionDetails();
  if (!d) return;
  const twConfig* c = twConfig::Instance();
  d->m_bScaledMap = c->scrollableMap_ ? 0 : 1;
  d->m_bCharToCharLines = c->useCharacterToCharacterLineComparison_;
  d->m_bNoCharHighlight = c->disableCharacterHighlighting_;
  stTMSIgnoreOptions options;
  ReadIgnoreOptions(&options, true);
  stTMSIgnoreOptions changed = d->m_IgnoreOptions;
  if (CopyIgnoreOptions(changed, options)) {
    // The compare workers read the session's options while they run: a running compare is
    // stopped before they change, and Refresh runs it again with the new ones.
    if (twSessionRun* run = session->GetRun(); run && run->IsRunning()) session->StopAndJoinRun();
    d->m_IgnoreOptions = changed;
    session->SetGoButtonState(4, false);
  }
  d->m_bMarkEmptyLines = c->displayMarkEmptyLines_;
  d->m_bShowSpaces = c->showTabs_;
  d->m_nTabStop = c->tabStopValue_;
  d->m_bShowLineTerminators = c->showLineTerminators_;
}
