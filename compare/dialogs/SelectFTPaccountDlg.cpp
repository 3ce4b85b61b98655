// The remote account chooser.
#include "SelectFTPaccountDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Lets the user pick one account from a list and turns the picked name back into the account's id.
// SetFTPAccounts fills the rows and keeps the pairs, so it has to run after Create has made the
// list. OK looks the selected row's text up in those pairs and stores the id, which the caller
// reads after the modal loop.
wxIMPLEMENT_DYNAMIC_CLASS(SelectFTPaccountDlg, twDialog);

wxBEGIN_EVENT_TABLE(SelectFTPaccountDlg, twDialog)
  EVT_LIST_ITEM_SELECTED(ID_SELECTFTPACCOUNT_LIST, SelectFTPaccountDlg::OnAccountsLstSelected)
  EVT_BUTTON(ID_SELECTFTPACCOUNT_OK, SelectFTPaccountDlg::OnOkBtnClick)
  EVT_BUTTON(ID_SELECTFTPACCOUNT_CANCEL, SelectFTPaccountDlg::OnCancelBtnClick)
wxEND_EVENT_TABLE()

SelectFTPaccountDlg::SelectFTPaccountDlg(wxWindow* parent, const wxString& server, wxWindowID id,
                                         const wxString& caption, const wxPoint& pos, const wxSize& size,
                                         long style) {
  // Init clears the server name, so it is stored afterwards, yet before Create, because the
  // message text is built from it.
  Init();
  m_strServer = server;
  Create(parent, id, caption, pos, size, style);
}

void SelectFTPaccountDlg::Init() {
  m_pMessage = nullptr;
  m_pList = nullptr;
  m_pOk = nullptr;
  m_pCancel = nullptr;
  m_strSelected.clear();
  m_strServer.clear();
}

bool SelectFTPaccountDlg::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  twCreateDialogWindow(this, parent, id, caption, pos, size, style, [this] { CreateControls(); });
  return true;
}

void SelectFTPaccountDlg::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* column = new wxBoxSizer(wxVERTICAL);
  top->Add(column, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_pMessage = new wxStaticText(
      this, wxID_STATIC,
      _("There are several FTP accounts which match the specified server:\n%URL%\nPlease select desired account:"));
  column->Add(m_pMessage, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  m_pList = new wxListCtrl(this, ID_SELECTFTPACCOUNT_LIST, wxDefaultPosition, wxSize(100, 100), wxLC_REPORT);
  column->Add(m_pList, 0, wxEXPAND | wxALL, 5);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 0);
  m_pOk = new wxButton(this, ID_SELECTFTPACCOUNT_OK, _("&OK"));
  buttons->Add(m_pOk, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_pCancel = new wxButton(this, ID_SELECTFTPACCOUNT_CANCEL, _("&Cancel"));
  buttons->Add(m_pCancel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  if (m_pMessage && !m_strServer.empty()) {
    // Plain text both ways: an '&' in the server name shows as itself.
    wxString text = m_pMessage->GetLabelText();
    text.Replace("%URL%", m_strServer);
    m_pMessage->SetLabelText(text);
  }
  m_pList->InsertColumn(0, _("Account Name"), wxLIST_FORMAT_LEFT, wxLIST_AUTOSIZE);
  // Nothing is selected yet; OnAccountsLstSelected turns the button on.
  m_pOk->Enable(false);
}

void SelectFTPaccountDlg::SetFTPAccounts(const AccountList& accounts) {
  if (!m_pList) return;
  m_pList->DeleteAllItems();
  m_accounts.clear();
  int width = m_pList->GetTextExtent(_("Account Name")).GetWidth();
  long row = 0;
  for (const auto& pair : accounts) {
    // The insertion is tested last, so a pair with an empty part adds no row, and the row number
    // advances after a successful insertion. With three pairs of which the second has no name, the
    // first and third become rows 0 and 1.
    if (!pair.first.empty() && !pair.second.empty() && m_pList->InsertItem(row, pair.second) >= 0) {
      width = std::max(width, m_pList->GetTextExtent(pair.second).GetWidth());
      ++row;
    }
    m_accounts.push_back(pair);
  }
  // The column fills the list or fits its widest text plus 20 pixels, whichever is larger: in a
  // list 100 wide, a name of 150 pixels gives 170.
  m_pList->SetColumnWidth(0, std::max(m_pList->GetSize().GetWidth(), width + 20));
}

void SelectFTPaccountDlg::OnAccountsLstSelected(wxListEvent& event) {
  event.Skip();
  if (m_pOk && m_pList) m_pOk->Enable(m_pList->GetSelectedItemCount() > 0);
}

void SelectFTPaccountDlg::OnOkBtnClick(wxCommandEvent& event) {
  event.Skip();
  // Cleared first, so an earlier choice cannot outlive a press of OK that finds no account.
  m_strSelected.clear();
  if (!m_pList) {
    EndModal(wxID_OK);
    return;
  }
  // Searching from -1 gives the topmost selected row, or -1 for none. That can happen with OK
  // enabled, since the event table handles selecting a row but not deselecting it; the dialog then
  // stays open.
  const long row = m_pList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) {
    wxMessageBox(_("Please select FTP account."), _("TwinlensX Lite"), wxOK | wxICON_INFORMATION);
    if (m_pOk) m_pOk->Enable(false);
    return;
  }
  const wxString name = m_pList->GetItemText(row);
  if (!name.empty()) {
    // The lookup goes by name because hidden pairs make row numbers and positions in m_accounts
    // differ.
    for (const auto& pair : m_accounts) {
      if (!pair.first.empty() && !pair.second.empty() && pair.second == name) {
        m_strSelected = pair.first;
        break;
      }
    }
  }
  EndModal(wxID_OK);
}

void SelectFTPaccountDlg::OnCancelBtnClick(wxCommandEvent& event) {
  event.Skip();
  EndModal(wxID_CANCEL);
}
