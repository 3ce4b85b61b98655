// The choice of one remote account among several that match one server: a message naming the
// server, the accounts' names, OK and Cancel. The caller reads back the chosen account's id.
#pragma once
#include <list>
#include <utility>

#include "twDialog.h"

class wxStaticText;
class wxListCtrl;
class wxListEvent;
class wxButton;

enum : int {
  ID_SELECTFTPACCOUNT_OK = 10323,
  ID_SELECTFTPACCOUNT_CANCEL = 10324,
  ID_SELECTFTPACCOUNT_LIST = 10330,
};

class SelectFTPaccountDlg : public twDialog {
 public:
  // Pairs of (account id, account name).
  typedef std::list<std::pair<wxString, wxString>> AccountList;

  SelectFTPaccountDlg() { Init(); }
  SelectFTPaccountDlg(wxWindow* parent, const wxString& server, wxWindowID id, const wxString& caption,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

  void Init();
  bool Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
              long style);
  void CreateControls();
  // Replaces the rows and the stored pairs; a pair with an empty id or name is kept but not shown.
  void SetFTPAccounts(const AccountList& accounts);
  // The id of the chosen account; empty when none was chosen.
  wxString GetSelectedAccount() const { return m_strSelected; }

  void OnAccountsLstSelected(wxListEvent& event);
  void OnOkBtnClick(wxCommandEvent& event);
  void OnCancelBtnClick(wxCommandEvent& event);

  wxStaticText* GetMessageText() const { return m_pMessage; }
  wxListCtrl* GetAccountsList() const { return m_pList; }
  wxButton* GetOkButton() const { return m_pOk; }

  static bool ShowToolTips() { return true; }
  wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

 private:
  wxStaticText* m_pMessage = nullptr;
  wxListCtrl* m_pList = nullptr;
  wxButton* m_pOk = nullptr;
  wxButton* m_pCancel = nullptr;
  AccountList m_accounts;
  wxString m_strSelected;
  wxString m_strServer;

  wxDECLARE_DYNAMIC_CLASS(SelectFTPaccountDlg);
  wxDECLARE_EVENT_TABLE();
};
