// The account manager: the dialog in which the user lists, adds, removes and edits the remote
// accounts. It edits a private working copy of the account list and hands the whole copy to its
// event handler (the network manager) in one account event on Apply, or on OK after a change;
// Cancel, Escape and the close box drop what was not applied.
#pragma once

#include <memory>

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "AccountList.h"
#include "korDialog.h"

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxChoicebook;
class wxListBox;
class wxNotebook;
class wxPanel;
class wxRadioButton;
class wxSlider;
class wxStaticText;
class wxTextCtrl;

// Posted (id 0) to the account manager's parent window at every close request.
wxDECLARE_EVENT(ACCOUNT_MANAGER_CLOSING, wxCommandEvent);

class NetAccountManager : public korDialog {
 public:
  NetAccountManager();
  NetAccountManager(wxEvtHandler* handler, const kor::AccountList& accounts, wxWindow* parent, wxWindowID id,
                    const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  ~NetAccountManager() override;

  bool Create(wxEvtHandler* handler, const kor::AccountList& accounts, wxWindow* parent, wxWindowID id,
              const wxString& caption, const wxPoint& pos, const wxSize& size, long style);
  void Init();
  void CreateControls();

  void SetSelectedAccount(const wxString& accountId) { RequestedAccountId = accountId; }
  // Replaces the working copy; the list box follows at the next initialisation or Apply.
  void SetAccountList(const kor::AccountList& accounts);
  void GetAccountList(kor::AccountList& accounts);
  void SetBitmap(int which, wxBitmap bitmap) {}

  wxBitmap GetBitmapResource(const wxString& name) { return wxNullBitmap; }
  wxIcon GetIconResource(const wxString& name) { return wxNullIcon; }
  static bool ShowToolTips() { return true; }

  // Saves the shown account, then shows the one at `index` when it was selected.
  void HandleSelection(int index, bool selected);
  void SelectRequestedAccount();
  int NewAccount();
  void NewAccount(int& index, wxString& accountId);
  // The notebook or the hint, and the protocol's sub-pages.
  void EnablePanels();
  // The SSH key controls by the authentication choice.
  void EnableControls();
  // True enables Apply while the dialog tracks changes; false disables it.
  void Modify(bool changed);
  wxString GetAccountIdFromListIndex(int index);
  int GetListIndexFromAccountId(const wxString& accountId);
  void LoadFromAccountToDialog(const wxString& accountId);
  void SaveFromDialogToAccount(const wxString& accountId);
  // Sends the working copy to the event handler and refills the list.
  void ApplySettings();
  void LoadAccountsToListBox();

  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnListboxAccountsSelected(wxCommandEvent& event);
  void OnButtonAddaccountClick(wxCommandEvent& event);
  void OnButtonRemoveaccountClick(wxCommandEvent& event);
  void OnChoiceProtocolSelected(wxCommandEvent& event);
  void OnChoiceServerTypeSelected(wxCommandEvent& event);
  void OnRadiobuttonSshPasswordOnlySelected(wxCommandEvent& event);
  void OnRadiobuttonPublicKeyOnlySelected(wxCommandEvent& event);
  void OnRadiobuttonPasswordOrPublicKeySelected(wxCommandEvent& event);
  void OnRadiobuttonOpensshSelected(wxCommandEvent& event);
  void OnRadiobuttonPuttySelected(wxCommandEvent& event);
  void OnButtonPrivateKeyBrowseClick(wxCommandEvent& event);
  void OnButtonPublicKeyPathClick(wxCommandEvent& event);
  void OnButtonCertificateBrowseClick(wxCommandEvent& event);
  void OnButtonLocalPathBrowseClick(wxCommandEvent& event);
  void OnChoiceProxyTypeSelected(wxCommandEvent& event);
  void OnOkClick(wxCommandEvent& event);
  void OnCancelClick(wxCommandEvent& event);
  void OnApplyClick(wxCommandEvent& event);
  void OnHelpClick(wxCommandEvent& event);
  void OnModifySetting(wxCommandEvent& event);

  wxBoxSizer* SizerMain;
  wxListBox* ListboxAccounts;
  wxButton* ButtonAddaccount;
  wxButton* ButtonRemoveaccount;
  wxNotebook* NotebookSettings;
  wxPanel* PanelGeneral;
  wxTextCtrl* TextctrlAccountName;
  wxChoice* ChoiceProtocol;
  wxTextCtrl* TextctrlServerHostname;
  wxTextCtrl* TextctrlPort;
  wxTextCtrl* TextctrlUsername;
  wxTextCtrl* TextctrlPassword;
  wxCheckBox* CheckboxSavePassword;
  wxCheckBox* CheckboxNoPassword;
  wxCheckBox* CheckboxCachePassword;
  wxPanel* PanelProtocol;
  wxChoice* ChoiceServerType;
  wxChoicebook* ChoicebookProtocol;
  wxPanel* PanelConnection;
  wxRadioButton* RadiobuttonAscii;
  wxRadioButton* RadiobuttonBinary;
  wxCheckBox* CheckboxMdtmSize;
  wxCheckBox* CheckboxPassive;
  wxCheckBox* CheckboxIgnoreServerIp;
  wxTextCtrl* TextctrlConnectionLimit;
  wxRadioButton* RadiobuttonCwdSingle;
  wxRadioButton* RadiobuttonCwdMultiple;
  wxPanel* PanelParsing;
  wxRadioButton* RadiobuttonRemoteList;
  wxRadioButton* RadiobuttonLocalRegex;
  wxTextCtrl* TextctrlListFilter;
  wxTextCtrl* TextctrlLeadingChar;
  wxTextCtrl* TextctrlSeparator;
  wxTextCtrl* TextctrlNameIndex;
  wxTextCtrl* TextctrlSizeIndex;
  wxTextCtrl* TextctrlDateIndex;
  wxPanel* PanelSsh;
  wxRadioButton* RadiobuttonSshPasswordOnly;
  wxRadioButton* RadiobuttonPublicKeyOnly;
  wxRadioButton* RadiobuttonPasswordOrPublicKey;
  wxRadioButton* RadiobuttonOpenssh;
  wxRadioButton* RadiobuttonPutty;
  wxCheckBox* CheckboxKeyRequiresPassword;
  wxStaticText* StatictextPrivateKeyPath;
  wxTextCtrl* TextctrlPrivateKeyPath;
  wxButton* ButtonPrivateKeyBrowse;
  wxStaticText* StatictextPublicKeyPath;
  wxTextCtrl* TextctrlPublicKeyPath;
  wxButton* ButtonPublicKeyPath;
  wxCheckBox* CheckboxEnableCompression;
  wxSlider* SliderCompressionLevel;
  wxPanel* PanelSsl;
  wxRadioButton* RadiobuttonSslPasswordOnly;
  wxRadioButton* RadiobuttonSslCertificateOnly;
  wxRadioButton* RadiobuttonPasswordAndCertificate;
  wxCheckBox* CheckboxCertificatePassphrase;
  wxTextCtrl* TextctrlCertificatePath;
  wxPanel* PanelAdvanced;
  wxTextCtrl* TextctrlSessionName;
  wxTextCtrl* TextctrlSendAfterLogin;
  wxTextCtrl* TextctrlUserAccount;
  wxTextCtrl* TextctrlInitialDirectory;
  wxTextCtrl* TextctrlInitialLocalDirectory;
  wxButton* ButtonLocalPathBrowse;
  wxPanel* PanelProxy;
  wxCheckBox* CheckboxUseProxy;
  wxTextCtrl* TextctrlProxyServer;
  wxTextCtrl* TextctrlProxyPort;
  wxTextCtrl* TextctrlProxyUser;
  wxTextCtrl* TextctrlProxyPassword;
  wxChoice* ChoiceProxyType;
  wxButton* ButtonOk;
  wxButton* ButtonCancel;
  wxButton* ButtonApply;

  bool Initialised;
  bool TrackChanges;
  wxEvtHandler* AccountEventHandler;
  std::unique_ptr<kor::AccountList> WorkingAccountList;
  wxString CurrentAccountId;
  wxString RequestedAccountId;

  wxStaticText* StatictextNoAccounts;

 private:
  // Lets a button's click go on to the toolkit's ending of the dialog only while the dialog has
  // not already been ended by the close request the handler made.
  void SkipWhileOpen(wxCommandEvent& event);

  wxDECLARE_DYNAMIC_CLASS(NetAccountManager);
  wxDECLARE_EVENT_TABLE();
};
