// The account manager dialog: its controls, the working copy of the accounts and the account
// event that hands the copy on.
#include "NetAccountManager.h"

#include <initializer_list>
#include <map>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/choicebk.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/gbsizer.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "NetPath.h"
#include "NetTypes.h"
#include "event.h"
#include "korHelpers.h"

// Edits network accounts on a private working list and hands that list to a handler when the user
// applies it. Selecting an entry in the list box first writes the controls back to the account
// shown before, then loads the chosen one, so the controls belong to CurrentAccountId. The Apply
// button doubles as the changed flag: Modify sets it, and OK saves only while it is enabled.
// Initialised and TrackChanges keep the program's own filling of the fields from counting as an
// edit. Create must run before any handler, since the handlers use its controls and list.
wxDEFINE_EVENT(ACCOUNT_MANAGER_CLOSING, wxCommandEvent);

namespace {

// The values count up from 10200, so the last one is 10214. Only controls that need a handler of
// their own, or a shared one for their kind, have an id here; the plain fields use wxID_ANY and
// are caught by the general entries of the event table.
enum {
  ID_NETACCOUNTMANAGER_LISTBOX = 10200,
  ID_NETACCOUNTMANAGER_ADD,
  ID_NETACCOUNTMANAGER_REMOVE,
  ID_NETACCOUNTMANAGER_PROTOCOL,
  ID_NETACCOUNTMANAGER_SERVER_TYPE,
  ID_NETACCOUNTMANAGER_SSH_PASSWORD_ONLY,
  ID_NETACCOUNTMANAGER_SSH_PUBLIC_KEY_ONLY,
  ID_NETACCOUNTMANAGER_SSH_PASSWORD_OR_KEY,
  ID_NETACCOUNTMANAGER_OPENSSH,
  ID_NETACCOUNTMANAGER_PUTTY,
  ID_NETACCOUNTMANAGER_PRIVATE_KEY_BROWSE,
  ID_NETACCOUNTMANAGER_PUBLIC_KEY_BROWSE,
  ID_NETACCOUNTMANAGER_CERTIFICATE_BROWSE,
  ID_NETACCOUNTMANAGER_LOCAL_PATH_BROWSE,
  ID_NETACCOUNTMANAGER_PROXY_TYPE,
};

// These texts are more than labels: FromString turns them into a protocol, SaveFromDialogToAccount
// compares them literally, and they are stored under "Protocol". They are therefore added without
// translation, and a changed text must be changed in those comparisons too.
const char* const kProtocolItems[] = {"FTP", "SFTP", "FTPS - Control Only", "FTPS - Control + Data",
                                      "FTPS - Implicit"};
// The chosen text is stored as it stands under "Server Type" and passed to FromString when the
// user picks it, so these items stay untranslated as well.
const char* const kServerTypeItems[] = {"AIX", "AS400", "Auto", "BS2000", "File Name Only", "HP3000 MPE",
                                        "HP3000/VeSoft Security", "MVS", "OpenVMS", "OS9000", "Stratus VOS",
                                        "Tandem Guardian", "Tandem OSS", "UNIX", "VShell", "MLSD"};
// The order is that of the radio buttons: password, key, both. The SSL page uses the same three
// names, so a certificate alone is stored as "AuthenticationTypePublicKey".
const char* const kAuthenticationNames[] = {"AuthenticationTypePassword", "AuthenticationTypePublicKey",
                                            "AuthenticationTypePasswordPublicKey"};

// An absent key gives an empty string, the same as a key stored empty. The lookup uses find
// because operator[] would insert the key and cannot be called on a const map.
wxString AccountValue(const kor::AccountMap& account, const char* key) {
  auto found = account.find(key);
  return found == account.end() ? wxString() : found->second;
}

// The counterpart of CheckedUnlessFalse and CheckedOnlyIfTrue, which compare with exactly these
// lower-case words.
wxString TrueFalse(bool value) { return value ? "true" : "false"; }

// A label above its field: the label without a bottom border, the field expanding.
void AddLabelAbove(wxWindow* parent, wxSizer* sizer, const wxString& label, wxWindow* field) {
  sizer->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  sizer->Add(field, 0, wxEXPAND | wxALL, 5);
}

// A browse button "...", 30 pixels wide where the platform can draw its text in that width;
// wider (as narrow as its text allows) where the button's own padding would hide the text.
wxButton* BrowseButton(wxWindow* parent, wxWindowID id) {
  auto* button = new wxButton(parent, id, "...", wxDefaultPosition, wxSize(30, -1), wxBU_EXACTFIT);
  const wxSize best = button->GetBestSize();
  // With a best width of 42 the minimum becomes 42; with 24 the button keeps the 30 it was made
  // with. The height of -1 leaves that side to the default.
  if (best.x > 30) button->SetMinSize(wxSize(best.x, -1));
  return button;
}

// A field with its browse button to its right.
wxBoxSizer* BrowseRow(wxTextCtrl* field, wxButton* button) {
  // The field has proportion 1 and the button 0, so extra width goes to the path and the button
  // keeps its size.
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(field, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  row->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  return row;
}

// A two-column grid of labels aligned right and their fields.
wxFlexGridSizer* FieldGrid() {
  auto* grid = new wxFlexGridSizer(0, 2, 0, 0);
  // Column 0 holds the labels, so spare width goes there and, with the labels aligned right, they
  // stay next to their fields.
  grid->AddGrowableCol(0);
  return grid;
}

// Adds exactly two cells, label and field. The grid has two columns and fills them in the order of
// the calls, so an extra item added in between would shift the rows after it.
void AddGridRow(wxWindow* parent, wxFlexGridSizer* grid, const wxString& label, wxWindow* field) {
  grid->Add(new wxStaticText(parent, wxID_STATIC, label), 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(field, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

// The page's vertical sizer is set here, and the caller fetches it with GetSizer to fill the page.
// The book is the parent, as the pages are later added to it.
wxPanel* SubPagePanel(wxWindow* book) {
  auto* panel = new wxPanel(book, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_STATIC);
  panel->SetSizer(new wxBoxSizer(wxVERTICAL));
  return panel;
}

// Checks the box unless the stored text is exactly "false".
bool CheckedUnlessFalse(const wxString& text) { return text != "false"; }
// An absent setting leaves the box unchecked here, while CheckedUnlessFalse checks it. The choice
// between the two is therefore the default of the setting: passive mode is on for an account
// without the key, the proxy is off.
bool CheckedOnlyIfTrue(const wxString& text) { return text == "true"; }

// Sets the first item equal to the text apart from case, so a stored "sftp" finds "SFTP". Without
// a match the selection stays as it was.
void SelectItemIgnoringCase(wxChoice* choice, const wxString& text) {
  for (unsigned i = 0; i < choice->GetCount(); ++i) {
    if (choice->GetString(i).IsSameAs(text, false)) {
      choice->SetSelection(static_cast<int>(i));
      return;
    }
  }
}

// Leaves the field alone when the account has no value, so a field such as the connection limit is
// not blanked by a missing key.
void SetIfNotEmpty(wxTextCtrl* field, const wxString& text) {
  if (!text.empty()) field->SetValue(text);
}

// Compares with the three stored names, case included. Setting one button clears the others of its
// group; an empty or unknown text sets none of them.
void LoadAuthentication(const wxString& text, wxRadioButton* first, wxRadioButton* second, wxRadioButton* third) {
  if (text == kAuthenticationNames[0]) first->SetValue(true);
  if (text == kAuthenticationNames[1]) second->SetValue(true);
  if (text == kAuthenticationNames[2]) third->SetValue(true);
}

// The third button needs no argument: when neither of the first two is set, the name for both
// methods is the result.
wxString SavedAuthentication(wxRadioButton* first, wxRadioButton* second) {
  if (first->GetValue()) return kAuthenticationNames[0];
  if (second->GetValue()) return kAuthenticationNames[1];
  return kAuthenticationNames[2];
}

}  // namespace

// In the table below, entries for a single id stand before the wxID_ANY entries, and wx searches
// it in order. The handlers of the choices and radio buttons call Skip, so the search goes on to
// OnModifySetting and the change is noted. A handler that drops the Skip would leave the Apply
// button disabled after its change.
wxIMPLEMENT_DYNAMIC_CLASS(NetAccountManager, korDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(NetAccountManager, korDialog)
  EVT_INIT_DIALOG(NetAccountManager::OnInitDialog)
  EVT_CLOSE(NetAccountManager::OnCloseWindow)
  EVT_LISTBOX(ID_NETACCOUNTMANAGER_LISTBOX, NetAccountManager::OnListboxAccountsSelected)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_ADD, NetAccountManager::OnButtonAddaccountClick)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_REMOVE, NetAccountManager::OnButtonRemoveaccountClick)
  EVT_CHOICE(ID_NETACCOUNTMANAGER_PROTOCOL, NetAccountManager::OnChoiceProtocolSelected)
  EVT_CHOICE(ID_NETACCOUNTMANAGER_SERVER_TYPE, NetAccountManager::OnChoiceServerTypeSelected)
  EVT_RADIOBUTTON(ID_NETACCOUNTMANAGER_SSH_PASSWORD_ONLY, NetAccountManager::OnRadiobuttonSshPasswordOnlySelected)
  EVT_RADIOBUTTON(ID_NETACCOUNTMANAGER_SSH_PUBLIC_KEY_ONLY, NetAccountManager::OnRadiobuttonPublicKeyOnlySelected)
  EVT_RADIOBUTTON(ID_NETACCOUNTMANAGER_SSH_PASSWORD_OR_KEY, NetAccountManager::OnRadiobuttonPasswordOrPublicKeySelected)
  EVT_RADIOBUTTON(ID_NETACCOUNTMANAGER_OPENSSH, NetAccountManager::OnRadiobuttonOpensshSelected)
  EVT_RADIOBUTTON(ID_NETACCOUNTMANAGER_PUTTY, NetAccountManager::OnRadiobuttonPuttySelected)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_PRIVATE_KEY_BROWSE, NetAccountManager::OnButtonPrivateKeyBrowseClick)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_PUBLIC_KEY_BROWSE, NetAccountManager::OnButtonPublicKeyPathClick)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_CERTIFICATE_BROWSE, NetAccountManager::OnButtonCertificateBrowseClick)
  EVT_BUTTON(ID_NETACCOUNTMANAGER_LOCAL_PATH_BROWSE, NetAccountManager::OnButtonLocalPathBrowseClick)
  EVT_CHOICE(ID_NETACCOUNTMANAGER_PROXY_TYPE, NetAccountManager::OnChoiceProxyTypeSelected)
  EVT_BUTTON(wxID_OK, NetAccountManager::OnOkClick)
  EVT_BUTTON(wxID_CANCEL, NetAccountManager::OnCancelClick)
  EVT_BUTTON(wxID_APPLY, NetAccountManager::OnApplyClick)
  EVT_BUTTON(wxID_HELP, NetAccountManager::OnHelpClick)
  EVT_CHECKBOX(wxID_ANY, NetAccountManager::OnModifySetting)
  EVT_RADIOBUTTON(wxID_ANY, NetAccountManager::OnModifySetting)
  EVT_CHOICE(wxID_ANY, NetAccountManager::OnModifySetting)
  EVT_SLIDER(wxID_ANY, NetAccountManager::OnModifySetting)
  EVT_TEXT(wxID_ANY, NetAccountManager::OnModifySetting)
wxEND_EVENT_TABLE()
// clang-format on

NetAccountManager::NetAccountManager() { Init(); }

NetAccountManager::NetAccountManager(wxEvtHandler* handler, const kor::AccountList& accounts, wxWindow* parent,
                                     wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                                     long style) {
  // Init has to come first: it clears the pointers and the handler, which Create then fills in.
  Init();
  Create(handler, accounts, parent, id, caption, pos, size, style);
}

NetAccountManager::~NetAccountManager() = default;

// Builds the dialog around its own copy of the accounts, so edits stay here until ApplySettings
// hands them on. The handler is only kept as a pointer: it must live as long as settings can be
// applied, and with a null handler no event is sent. The list box and fields are still empty at
// the end; OnInitDialog fills them when the dialog is shown. The result is true in any case.
bool NetAccountManager::Create(wxEvtHandler* handler, const kor::AccountList& accounts, wxWindow* parent,
                               wxWindowID id, const wxString& caption, const wxPoint& pos, const wxSize& size,
                               long style) {
  WorkingAccountList.reset(new kor::AccountList(accounts));
  AccountEventHandler = handler;
  // Stops command events at the dialog instead of letting them climb to the parent. This is why
  // OnCloseWindow and OnHelpClick address the parent's event handler themselves.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  korDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  // Takes the smallest size from the finished layout, so this must follow CreateControls.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

// Gives the members a defined state before any control exists. Modify relies on this: it tests
// ButtonApply for null, as a text event can come in while the controls are still being made.
void NetAccountManager::Init() {
  SizerMain = nullptr;
  ListboxAccounts = nullptr;
  ButtonAddaccount = ButtonRemoveaccount = nullptr;
  NotebookSettings = nullptr;
  PanelGeneral = PanelProtocol = PanelConnection = PanelParsing = PanelSsh = PanelSsl = PanelAdvanced = PanelProxy =
      nullptr;
  TextctrlAccountName = TextctrlServerHostname = TextctrlPort = TextctrlUsername = TextctrlPassword = nullptr;
  ChoiceProtocol = ChoiceServerType = ChoiceProxyType = nullptr;
  CheckboxSavePassword = CheckboxNoPassword = CheckboxCachePassword = nullptr;
  ChoicebookProtocol = nullptr;
  RadiobuttonAscii = RadiobuttonBinary = RadiobuttonCwdSingle = RadiobuttonCwdMultiple = nullptr;
  CheckboxMdtmSize = CheckboxPassive = CheckboxIgnoreServerIp = nullptr;
  TextctrlConnectionLimit = nullptr;
  RadiobuttonRemoteList = RadiobuttonLocalRegex = nullptr;
  TextctrlListFilter = TextctrlLeadingChar = TextctrlSeparator = nullptr;
  TextctrlNameIndex = TextctrlSizeIndex = TextctrlDateIndex = nullptr;
  RadiobuttonSshPasswordOnly = RadiobuttonPublicKeyOnly = RadiobuttonPasswordOrPublicKey = nullptr;
  RadiobuttonOpenssh = RadiobuttonPutty = nullptr;
  CheckboxKeyRequiresPassword = CheckboxEnableCompression = nullptr;
  StatictextPrivateKeyPath = StatictextPublicKeyPath = nullptr;
  TextctrlPrivateKeyPath = TextctrlPublicKeyPath = nullptr;
  ButtonPrivateKeyBrowse = ButtonPublicKeyPath = nullptr;
  SliderCompressionLevel = nullptr;
  RadiobuttonSslPasswordOnly = RadiobuttonSslCertificateOnly = RadiobuttonPasswordAndCertificate = nullptr;
  CheckboxCertificatePassphrase = nullptr;
  TextctrlCertificatePath = nullptr;
  TextctrlSessionName = TextctrlSendAfterLogin = TextctrlUserAccount = TextctrlInitialDirectory =
      TextctrlInitialLocalDirectory = nullptr;
  ButtonLocalPathBrowse = nullptr;
  CheckboxUseProxy = nullptr;
  TextctrlProxyServer = TextctrlProxyPort = TextctrlProxyUser = TextctrlProxyPassword = nullptr;
  ButtonOk = ButtonCancel = ButtonApply = nullptr;
  // Stays false until OnInitDialog has filled the dialog, so that Modify(true) has no effect
  // before then.
  Initialised = false;
  // Switched off for the length of a load or save, and otherwise on.
  TrackChanges = true;
  AccountEventHandler = nullptr;
  StatictextNoAccounts = nullptr;
}

// Creates the whole window tree and its defaults, but no account data. Controls inside a static
// box have that box as their parent, and the first radio button of a set carries wxRB_GROUP, which
// starts a new group: without it, choosing a CWD method could clear the transfer type. The
// defaults set here, such as port 21 or a limit of 4, show until an account is loaded.
void NetAccountManager::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  SizerMain = new wxBoxSizer(wxHORIZONTAL);
  top->Add(SizerMain, 1, wxEXPAND | wxALL, 5);

  // The left column: the accounts and their two buttons.
  auto* left = new wxBoxSizer(wxVERTICAL);
  SizerMain->Add(left, 1, wxEXPAND | wxALL, 5);
  // The list sorts itself, so the position of an entry is not known in advance. Code that adds one
  // must use the index Append returns, and the account id travels as client data of the entry.
  ListboxAccounts = new wxListBox(this, ID_NETACCOUNTMANAGER_LISTBOX, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                  wxLB_SINGLE | wxLB_SORT | wxLB_HSCROLL | wxBORDER_THEME);
  left->Add(ListboxAccounts, 1, wxEXPAND | wxALL, 5);
  ButtonAddaccount = new wxButton(this, ID_NETACCOUNTMANAGER_ADD, _("Add Account"));
  left->Add(ButtonAddaccount, 0, wxEXPAND | wxALL, 5);
  ButtonRemoveaccount = new wxButton(this, ID_NETACCOUNTMANAGER_REMOVE, _("Remove Account"));
  left->Add(ButtonRemoveaccount, 0, wxEXPAND | wxALL, 5);

  NotebookSettings = new wxNotebook(this, wxID_ANY);

  // General.
  PanelGeneral = new wxPanel(NotebookSettings, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* general = new wxBoxSizer(wxVERTICAL);
  PanelGeneral->SetSizer(general);
  TextctrlAccountName = new wxTextCtrl(PanelGeneral, wxID_ANY);
  AddLabelAbove(PanelGeneral, general, _("Account Name:"), TextctrlAccountName);
  ChoiceProtocol = new wxChoice(PanelGeneral, ID_NETACCOUNTMANAGER_PROTOCOL);
  AddLabelAbove(PanelGeneral, general, _("Protocol:"), ChoiceProtocol);
  auto* hostRow = new wxBoxSizer(wxHORIZONTAL);
  general->Add(hostRow, 0, wxEXPAND, 0);
  auto* hostPair = new wxBoxSizer(wxVERTICAL);
  // The host name takes the spare width, while the port with proportion 0 keeps its own.
  hostRow->Add(hostPair, 2, wxALIGN_CENTER_VERTICAL, 0);
  TextctrlServerHostname = new wxTextCtrl(PanelGeneral, wxID_ANY);
  AddLabelAbove(PanelGeneral, hostPair, _("Server Hostname:"), TextctrlServerHostname);
  auto* portPair = new wxBoxSizer(wxVERTICAL);
  hostRow->Add(portPair, 0, wxALIGN_CENTER_VERTICAL, 0);
  TextctrlPort = new wxTextCtrl(PanelGeneral, wxID_ANY, "21");
  AddLabelAbove(PanelGeneral, portPair, _("Port:"), TextctrlPort);
  TextctrlUsername = new wxTextCtrl(PanelGeneral, wxID_ANY);
  AddLabelAbove(PanelGeneral, general, _("Username:"), TextctrlUsername);
  TextctrlPassword = new wxTextCtrl(PanelGeneral, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                    wxTE_PASSWORD);
  AddLabelAbove(PanelGeneral, general, _("Password:"), TextctrlPassword);
  auto* checkRow = new wxBoxSizer(wxHORIZONTAL);
  general->Add(checkRow, 0, wxEXPAND | wxALL, 5);
  auto* checks = new wxGridBagSizer(0, 0);
  checkRow->Add(checks, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CheckboxSavePassword = new wxCheckBox(PanelGeneral, wxID_ANY, _("Save Password"));
  CheckboxSavePassword->SetValue(true);
  checks->Add(CheckboxSavePassword, wxGBPosition(0, 0), wxGBSpan(1, 1), wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CheckboxNoPassword = new wxCheckBox(PanelGeneral, wxID_ANY, _("No Password"));
  checks->Add(CheckboxNoPassword, wxGBPosition(0, 1), wxGBSpan(1, 1), wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CheckboxCachePassword = new wxCheckBox(PanelGeneral, wxID_ANY, _("Cache Password"));
  CheckboxCachePassword->SetValue(true);
  checks->Add(CheckboxCachePassword, wxGBPosition(1, 0), wxGBSpan(1, 2), wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL,
              5);
  checks->AddGrowableCol(0);
  checks->AddGrowableCol(1);
  NotebookSettings->AddPage(PanelGeneral, _("General"), false);

  // Protocol, with its choicebook of sub-pages.
  PanelProtocol = new wxPanel(NotebookSettings, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* protocol = new wxBoxSizer(wxVERTICAL);
  PanelProtocol->SetSizer(protocol);
  auto* serverGrid = new wxFlexGridSizer(0, 2, 0, 0);
  serverGrid->AddGrowableCol(1);
  protocol->Add(serverGrid, 0, wxEXPAND, 0);
  serverGrid->Add(new wxStaticText(PanelProtocol, wxID_STATIC, _("Server Type:")), 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ChoiceServerType = new wxChoice(PanelProtocol, ID_NETACCOUNTMANAGER_SERVER_TYPE);
  serverGrid->Add(ChoiceServerType, 0, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ChoicebookProtocol = new wxChoicebook(PanelProtocol, wxID_ANY);

  // Connection.
  PanelConnection = SubPagePanel(ChoicebookProtocol);
  wxSizer* connection = PanelConnection->GetSizer();
  auto* transferBox = new wxStaticBox(PanelConnection, wxID_ANY, _("Default Transfer Type"));
  auto* transfer = new wxStaticBoxSizer(transferBox, wxHORIZONTAL);
  connection->Add(transfer, 0, wxEXPAND | wxALL, 5);
  RadiobuttonAscii = new wxRadioButton(transferBox, wxID_ANY, _("ASCII (7-bit)"), wxDefaultPosition, wxDefaultSize,
                                       wxRB_GROUP);
  transfer->Add(RadiobuttonAscii, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  RadiobuttonBinary = new wxRadioButton(transferBox, wxID_ANY, _("Binary"));
  RadiobuttonBinary->SetValue(true);
  transfer->Add(RadiobuttonBinary, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CheckboxMdtmSize = new wxCheckBox(PanelConnection, wxID_ANY, _("Use MDTM and SIZE (Will decrease FTP performance)"));
  connection->Add(CheckboxMdtmSize, 0, wxEXPAND | wxALL, 5);
  CheckboxPassive = new wxCheckBox(PanelConnection, wxID_ANY, _("Passive Transfers"));
  // Matches the loading rule, under which an account without "Passive Mode" also counts as
  // passive.
  CheckboxPassive->SetValue(true);
  connection->Add(CheckboxPassive, 0, wxEXPAND | wxALL, 5);
  CheckboxIgnoreServerIp = new wxCheckBox(PanelConnection, wxID_ANY, _("Do not use IP address returned by server"));
  connection->Add(CheckboxIgnoreServerIp, 0, wxEXPAND | wxALL, 5);
  wxFlexGridSizer* limitGrid = FieldGrid();
  connection->Add(limitGrid, 0, wxEXPAND | wxALL, 5);
  TextctrlConnectionLimit = new wxTextCtrl(PanelConnection, wxID_ANY, "4");
  AddGridRow(PanelConnection, limitGrid, _("Connection Limit:"), TextctrlConnectionLimit);
  auto* cwdBox = new wxStaticBox(PanelConnection, wxID_ANY, _("CWD Method"));
  auto* cwd = new wxStaticBoxSizer(cwdBox, wxHORIZONTAL);
  connection->Add(cwd, 0, wxEXPAND | wxALL, 5);
  RadiobuttonCwdSingle = new wxRadioButton(cwdBox, wxID_ANY, _("Single"), wxDefaultPosition, wxDefaultSize,
                                           wxRB_GROUP);
  cwd->Add(RadiobuttonCwdSingle, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  RadiobuttonCwdMultiple = new wxRadioButton(cwdBox, wxID_ANY, _("Multiple"));
  RadiobuttonCwdMultiple->SetValue(true);
  cwd->Add(RadiobuttonCwdMultiple, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  // Here the five pages go in together, so the size hints set in Create take the SSH and SSL pages
  // into account even if the first account needs neither.
  ChoicebookProtocol->AddPage(PanelConnection, _("Connection"), false);

  // Parsing and Filtering.
  PanelParsing = SubPagePanel(ChoicebookProtocol);
  wxSizer* parsing = PanelParsing->GetSizer();
  auto* filterBox = new wxStaticBox(PanelParsing, wxID_ANY, _("Filtering"));
  auto* filtering = new wxStaticBoxSizer(filterBox, wxHORIZONTAL);
  parsing->Add(filtering, 0, wxEXPAND | wxALL, 5);
  auto* filterGrid = new wxFlexGridSizer(0, 2, 0, 0);
  filtering->Add(filterGrid, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* filterRadios = new wxBoxSizer(wxVERTICAL);
  filterGrid->Add(filterRadios, 0, wxEXPAND, 0);
  RadiobuttonRemoteList = new wxRadioButton(filterBox, wxID_ANY, _("Remote - Use LIST command"), wxDefaultPosition,
                                            wxDefaultSize, wxRB_GROUP);
  RadiobuttonRemoteList->SetValue(false);
  filterRadios->Add(RadiobuttonRemoteList, 0, wxEXPAND | wxALL, 5);
  RadiobuttonLocalRegex = new wxRadioButton(filterBox, wxID_ANY, _("Local - Perl regular expressions"));
  RadiobuttonLocalRegex->SetValue(false);
  filterRadios->Add(RadiobuttonLocalRegex, 0, wxEXPAND | wxALL, 5);
  auto* filterCell = new wxBoxSizer(wxVERTICAL);
  filterGrid->Add(filterCell, 0, wxEXPAND, 0);
  auto* filterRow = new wxBoxSizer(wxHORIZONTAL);
  filterCell->Add(filterRow, 0, wxEXPAND, 0);
  filterRow->Add(new wxStaticText(filterBox, wxID_STATIC, _("Default LIST Filter:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxALL, 5);
  TextctrlListFilter = new wxTextCtrl(filterBox, wxID_ANY);
  filterRow->Add(TextctrlListFilter, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  filterCell->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* parseBox = new wxStaticBox(PanelParsing, wxID_ANY, _("Parsing"));
  auto* parse = new wxStaticBoxSizer(parseBox, wxHORIZONTAL);
  parsing->Add(parse, 0, wxEXPAND | wxALL, 5);
  wxFlexGridSizer* charGrid = FieldGrid();
  parse->Add(charGrid, 0, wxEXPAND | wxALL, 5);
  // These two characters and the three indexes below are loaded with SetIfNotEmpty, so an account
  // without them does not blank the fields.
  TextctrlLeadingChar = new wxTextCtrl(parseBox, wxID_ANY, "/");
  AddGridRow(parseBox, charGrid, _("Leading Character:"), TextctrlLeadingChar);
  TextctrlSeparator = new wxTextCtrl(parseBox, wxID_ANY, "/");
  AddGridRow(parseBox, charGrid, _("Separator:"), TextctrlSeparator);
  wxFlexGridSizer* indexGrid = FieldGrid();
  parse->Add(indexGrid, 0, wxEXPAND | wxALL, 5);
  TextctrlNameIndex = new wxTextCtrl(parseBox, wxID_ANY, "-1");
  AddGridRow(parseBox, indexGrid, _("Name Index:"), TextctrlNameIndex);
  TextctrlSizeIndex = new wxTextCtrl(parseBox, wxID_ANY, "-1");
  AddGridRow(parseBox, indexGrid, _("Size Index:"), TextctrlSizeIndex);
  TextctrlDateIndex = new wxTextCtrl(parseBox, wxID_ANY, "-1");
  AddGridRow(parseBox, indexGrid, _("Date Index:"), TextctrlDateIndex);
  ChoicebookProtocol->AddPage(PanelParsing, _("Parsing and Filtering"), false);

  // SSH.
  PanelSsh = SubPagePanel(ChoicebookProtocol);
  wxSizer* ssh = PanelSsh->GetSizer();
  auto* sshBoxes = new wxBoxSizer(wxHORIZONTAL);
  ssh->Add(sshBoxes, 0, wxEXPAND, 0);
  auto* authBox = new wxStaticBox(PanelSsh, wxID_ANY, _("Authentication"));
  auto* auth = new wxStaticBoxSizer(authBox, wxVERTICAL);
  sshBoxes->Add(auth, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  RadiobuttonSshPasswordOnly = new wxRadioButton(authBox, ID_NETACCOUNTMANAGER_SSH_PASSWORD_ONLY, _("Password Only"),
                                                 wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
  RadiobuttonSshPasswordOnly->SetValue(true);
  auth->Add(RadiobuttonSshPasswordOnly, 0, wxALL, 5);
  RadiobuttonPublicKeyOnly = new wxRadioButton(authBox, ID_NETACCOUNTMANAGER_SSH_PUBLIC_KEY_ONLY,
                                               _("Public/Private Key Only"));
  auth->Add(RadiobuttonPublicKeyOnly, 0, wxALL, 5);
  // In a label a single ampersand marks the shortcut letter; the doubled one shows as one plain
  // ampersand.
  RadiobuttonPasswordOrPublicKey = new wxRadioButton(authBox, ID_NETACCOUNTMANAGER_SSH_PASSWORD_OR_KEY,
                                                     _("Password && Public/Private Key"));
  auth->Add(RadiobuttonPasswordOrPublicKey, 0, wxALL, 5);
  auto* formatBox = new wxStaticBox(PanelSsh, wxID_ANY, _("Key Format"));
  auto* format = new wxStaticBoxSizer(formatBox, wxVERTICAL);
  sshBoxes->Add(format, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  RadiobuttonOpenssh = new wxRadioButton(formatBox, ID_NETACCOUNTMANAGER_OPENSSH, _("OpenSSH"), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
  format->Add(RadiobuttonOpenssh, 0, wxEXPAND | wxALL, 5);
  RadiobuttonPutty = new wxRadioButton(formatBox, ID_NETACCOUNTMANAGER_PUTTY, _("Putty"));
  format->Add(RadiobuttonPutty, 0, wxEXPAND | wxALL, 5);
  CheckboxKeyRequiresPassword = new wxCheckBox(formatBox, wxID_ANY, _("Key Requires Password"));
  format->Add(CheckboxKeyRequiresPassword, 0, wxALL, 5);
  // This label and the next one are kept as members, unlike most labels, because EnableControls
  // greys them together with their fields.
  StatictextPrivateKeyPath = new wxStaticText(PanelSsh, wxID_STATIC, _("Private Key Path:"));
  ssh->Add(StatictextPrivateKeyPath, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  TextctrlPrivateKeyPath = new wxTextCtrl(PanelSsh, wxID_ANY);
  ButtonPrivateKeyBrowse = BrowseButton(PanelSsh, ID_NETACCOUNTMANAGER_PRIVATE_KEY_BROWSE);
  ssh->Add(BrowseRow(TextctrlPrivateKeyPath, ButtonPrivateKeyBrowse), 0, wxEXPAND, 0);
  StatictextPublicKeyPath = new wxStaticText(PanelSsh, wxID_STATIC, _("Public Key Path:"));
  ssh->Add(StatictextPublicKeyPath, 0, wxLEFT | wxRIGHT | wxTOP, 5);
  TextctrlPublicKeyPath = new wxTextCtrl(PanelSsh, wxID_ANY);
  ButtonPublicKeyPath = BrowseButton(PanelSsh, ID_NETACCOUNTMANAGER_PUBLIC_KEY_BROWSE);
  ssh->Add(BrowseRow(TextctrlPublicKeyPath, ButtonPublicKeyPath), 0, wxEXPAND, 0);
  CheckboxEnableCompression = new wxCheckBox(PanelSsh, wxID_ANY, _("Enable Compression"));
  ssh->Add(CheckboxEnableCompression, 0, wxALL, 5);
  ssh->Add(new wxStaticText(PanelSsh, wxID_STATIC, _("Compression Level:")), 0, wxALL, 5);
  // The range is 0 to 9 and starts at 0; the value is saved as a decimal text.
  SliderCompressionLevel = new wxSlider(PanelSsh, wxID_ANY, 0, 0, 9, wxDefaultPosition, wxDefaultSize,
                                        wxSL_HORIZONTAL | wxSL_AUTOTICKS | wxSL_LABELS);
  ssh->Add(SliderCompressionLevel, 0, wxEXPAND | wxALL, 5);
  ChoicebookProtocol->AddPage(PanelSsh, _("SSH"), false);

  // SSL.
  PanelSsl = SubPagePanel(ChoicebookProtocol);
  auto* sslBox = new wxStaticBox(PanelSsl, wxID_ANY, _("Authentication"));
  auto* ssl = new wxStaticBoxSizer(sslBox, wxVERTICAL);
  PanelSsl->GetSizer()->Add(ssl, 0, wxEXPAND | wxALL, 5);
  RadiobuttonSslPasswordOnly = new wxRadioButton(sslBox, wxID_ANY, _("Password Only"), wxDefaultPosition,
                                                 wxDefaultSize, wxRB_GROUP);
  RadiobuttonSslPasswordOnly->SetValue(true);
  ssl->Add(RadiobuttonSslPasswordOnly, 0, wxALL, 5);
  RadiobuttonSslCertificateOnly = new wxRadioButton(sslBox, wxID_ANY, _("SSL Certificate Only"));
  ssl->Add(RadiobuttonSslCertificateOnly, 0, wxALL, 5);
  RadiobuttonPasswordAndCertificate = new wxRadioButton(sslBox, wxID_ANY, _("Password && SSL Certificate"));
  ssl->Add(RadiobuttonPasswordAndCertificate, 0, wxALL, 5);
  CheckboxCertificatePassphrase = new wxCheckBox(sslBox, wxID_ANY, _("SSL Certificate Requires Passphrase"));
  ssl->Add(CheckboxCertificatePassphrase, 0, wxALL, 5);
  ssl->Add(new wxStaticText(sslBox, wxID_STATIC, _("SSL Certificate Path:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  TextctrlCertificatePath = new wxTextCtrl(sslBox, wxID_ANY);
  auto* certificateBrowse = BrowseButton(sslBox, ID_NETACCOUNTMANAGER_CERTIFICATE_BROWSE);
  ssl->Add(BrowseRow(TextctrlCertificatePath, certificateBrowse), 0, wxEXPAND, 0);
  ChoicebookProtocol->AddPage(PanelSsl, _("SSL"), false);

  // Advanced.
  PanelAdvanced = SubPagePanel(ChoicebookProtocol);
  auto* advanced = new wxBoxSizer(wxVERTICAL);
  PanelAdvanced->GetSizer()->Add(advanced, 0, wxEXPAND | wxALL, 5);
  TextctrlSessionName = new wxTextCtrl(PanelAdvanced, wxID_ANY);
  AddLabelAbove(PanelAdvanced, advanced, _("Session Name:"), TextctrlSessionName);
  TextctrlSendAfterLogin = new wxTextCtrl(PanelAdvanced, wxID_ANY);
  AddLabelAbove(PanelAdvanced, advanced, _("Send After Login:"), TextctrlSendAfterLogin);
  TextctrlUserAccount = new wxTextCtrl(PanelAdvanced, wxID_ANY);
  AddLabelAbove(PanelAdvanced, advanced, _("User Account:"), TextctrlUserAccount);
  TextctrlInitialDirectory = new wxTextCtrl(PanelAdvanced, wxID_ANY);
  AddLabelAbove(PanelAdvanced, advanced, _("Initial Directory:"), TextctrlInitialDirectory);
  advanced->Add(new wxStaticText(PanelAdvanced, wxID_STATIC, _("Initial Local Directory:")), 0,
                wxLEFT | wxRIGHT | wxTOP, 5);
  TextctrlInitialLocalDirectory = new wxTextCtrl(PanelAdvanced, wxID_ANY);
  ButtonLocalPathBrowse = BrowseButton(PanelAdvanced, ID_NETACCOUNTMANAGER_LOCAL_PATH_BROWSE);
  advanced->Add(BrowseRow(TextctrlInitialLocalDirectory, ButtonLocalPathBrowse), 0, wxEXPAND, 0);
  ChoicebookProtocol->AddPage(PanelAdvanced, _("Advanced"), false);

  protocol->Add(ChoicebookProtocol, 1, wxEXPAND | wxALL, 5);
  NotebookSettings->AddPage(PanelProtocol, _("Protocol"), false);

  // Proxy.
  PanelProxy = new wxPanel(NotebookSettings, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
  auto* proxy = new wxBoxSizer(wxVERTICAL);
  PanelProxy->SetSizer(proxy);
  CheckboxUseProxy = new wxCheckBox(PanelProxy, wxID_ANY, _("Use Proxy"));
  proxy->Add(CheckboxUseProxy, 0, wxALL, 5);
  // The box around the proxy fields has no title; the check box above it stands outside.
  auto* proxyBox = new wxStaticBox(PanelProxy, wxID_ANY, wxEmptyString);
  auto* proxyFields = new wxStaticBoxSizer(proxyBox, wxVERTICAL);
  proxy->Add(proxyFields, 0, wxEXPAND | wxALL, 5);
  TextctrlProxyServer = new wxTextCtrl(proxyBox, wxID_ANY);
  AddLabelAbove(proxyBox, proxyFields, _("Proxy Server:"), TextctrlProxyServer);
  TextctrlProxyPort = new wxTextCtrl(proxyBox, wxID_ANY);
  AddLabelAbove(proxyBox, proxyFields, _("Proxy Port:"), TextctrlProxyPort);
  TextctrlProxyUser = new wxTextCtrl(proxyBox, wxID_ANY);
  AddLabelAbove(proxyBox, proxyFields, _("Proxy User:"), TextctrlProxyUser);
  TextctrlProxyPassword = new wxTextCtrl(proxyBox, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                         wxTE_PASSWORD);
  AddLabelAbove(proxyBox, proxyFields, _("Proxy Password:"), TextctrlProxyPassword);
  ChoiceProxyType = new wxChoice(proxyBox, ID_NETACCOUNTMANAGER_PROXY_TYPE);
  // The order matters: the index of an item is cast to kor::ProxyType on saving and set from it on
  // loading. "HTTP", for example, has index 3. A new item in the middle, or a sorted choice, would
  // change the meaning of the selection.
  for (const char* item : {"SOCKS 4", "SOCKS 4A", "SOCKS 5", "HTTP", "Relay", "FTP USER", "FTP SITE", "FTP OPEN",
                           "Windows (Internet Explorer)"}) {
    // The items are translated, so their text cannot serve as the stored value. wxGetTranslation
    // is called directly because the text comes from a variable, not from a literal.
    ChoiceProxyType->Append(wxGetTranslation(item));
  }
  // Looks for the translated text, since that is what was appended above.
  ChoiceProxyType->SetStringSelection(_("HTTP"));
  AddLabelAbove(proxyBox, proxyFields, _("Proxy Type:"), ChoiceProxyType);
  NotebookSettings->AddPage(PanelProxy, _("Proxy"), false);

  // With proportion 3 against 1 for the left column, the notebook gets about three quarters of the
  // width. The hint in EnablePanels uses the same 3, so it fills the same place.
  SizerMain->Add(NotebookSettings, 3, wxEXPAND | wxALL, 5);

  auto* buttons = new wxStdDialogButtonSizer;
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
  ButtonOk = new wxButton(this, wxID_OK, _("&OK"));
  buttons->AddButton(ButtonOk);
  ButtonCancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  buttons->AddButton(ButtonCancel);
  ButtonApply = new wxButton(this, wxID_APPLY, _("&Apply"));
  // No edit has been made yet. OnOkClick reads this state, so an untouched dialog closes without
  // sending an event.
  ButtonApply->Enable(false);
  buttons->AddButton(ButtonApply);
  buttons->AddButton(new wxButton(this, wxID_HELP, _("&Help")));
  // Arranges the buttons in the platform's order, so it must follow the last AddButton.
  buttons->Realize();

  // Fills the choice before a selection is made, as SetStringSelection can only pick an item
  // already there.
  for (const char* item : kProtocolItems) ChoiceProtocol->Append(item);
  ChoiceProtocol->SetStringSelection("FTP");
  for (const char* item : kServerTypeItems) ChoiceServerType->Append(item);
  ChoiceServerType->SetStringSelection("Auto");

  // The hint is made without a place in any sizer. EnablePanels adds it to SizerMain when there
  // are no accounts and detaches it again later.
  StatictextNoAccounts = new wxStaticText(this, wxID_STATIC, _("Click Add Account to create a new account."),
                                          wxDefaultPosition, wxDefaultSize, wxALIGN_CENTRE_HORIZONTAL);
  StatictextNoAccounts->Show(false);
  StatictextNoAccounts->Enable(false);

  RadiobuttonOpenssh->SetValue(true);
  RadiobuttonPutty->SetValue(false);
}

// Replaces the contents of the working list, or creates the list if there is none. The list box is
// not refilled here; that happens in OnInitDialog and ApplySettings.
void NetAccountManager::SetAccountList(const kor::AccountList& accounts) {
  if (WorkingAccountList) {
    *WorkingAccountList = accounts;
  } else {
    WorkingAccountList.reset(new kor::AccountList(accounts));
  }
}

// Copies the working list out. Edits still in the controls are not part of it until a selection
// change or ApplySettings has saved them, and without a working list the argument stays unchanged.
void NetAccountManager::GetAccountList(kor::AccountList& accounts) {
  if (WorkingAccountList) accounts = *WorkingAccountList;
}

// Switches the Apply button, which is also the record of unsaved changes. False disables it at any
// time; true is ignored before the dialog is filled and while a load or save is running.
void NetAccountManager::Modify(bool changed) {
  if (!ButtonApply) return;
  if (!changed) {
    ButtonApply->Enable(false);
  } else if (Initialised && TrackChanges) {
    ButtonApply->Enable(true);
  }
}

// The list box keeps entries by name, and two accounts can share a name, so the id comes from the
// client data. An index out of range, wxNOT_FOUND included, or an entry without such data gives an
// empty id.
wxString NetAccountManager::GetAccountIdFromListIndex(int index) {
  if (index < 0 || index >= static_cast<int>(ListboxAccounts->GetCount())) return wxString();
  auto* data = dynamic_cast<kor::StringEventData*>(ListboxAccounts->GetClientObject(index));
  return data ? data->text : wxString();
}

// The reverse lookup, walking the entries from the top. It returns -1 for an id that is not
// listed, which SelectRequestedAccount takes as nothing to select.
int NetAccountManager::GetListIndexFromAccountId(const wxString& accountId) {
  for (int i = 0; i < static_cast<int>(ListboxAccounts->GetCount()); ++i) {
    auto* data = dynamic_cast<kor::StringEventData*>(ListboxAccounts->GetClientObject(i));
    if (data && data->text == accountId) return i;
  }
  return -1;
}

// Rebuilds the list from the working accounts. Clear also deletes the client data of the old
// entries and drops the selection, so the caller has to select again if an entry is to stay
// marked.
void NetAccountManager::LoadAccountsToListBox() {
  ListboxAccounts->Clear();
  std::map<wxString, wxString> names;
  WorkingAccountList->GetAccountNameMap(names);
  for (const auto& entry : names) {
    // An account without a name gets no entry, so the list can be shorter than the working list.
    if (entry.second.empty()) continue;
    ListboxAccounts->Append(entry.second, new kor::StringEventData(entry.first));
  }
}

// Selects the account asked for (and forgets the request), else the first one.
void NetAccountManager::SelectRequestedAccount() {
  int position = 0;
  if (!RequestedAccountId.empty()) {
    // An id that is not listed gives -1, and then no entry is selected, not even the first.
    position = GetListIndexFromAccountId(RequestedAccountId);
    RequestedAccountId.clear();
  }
  if (position >= 0 && ListboxAccounts->GetCount() > 0) {
    ListboxAccounts->SetSelection(position);
    // SetSelection does not send a list box event, so the loading that a click would start is
    // called here.
    HandleSelection(position, true);
  }
}

// Fills the dialog in a fixed order: the list, the selected account, then the pages.
void NetAccountManager::OnInitDialog(wxInitDialogEvent& event) {
  LoadAccountsToListBox();
  SelectRequestedAccount();
  // With no accounts SelectRequestedAccount does not reach HandleSelection, so this call is what
  // brings up the hint in place of the notebook.
  EnablePanels();
  // Set last, so the text events from filling the fields above do not enable Apply.
  Initialised = true;
  event.Skip();
}

void NetAccountManager::OnCloseWindow(wxCloseEvent& event) {
  // A dialog without a parent tells nobody. The event is queued, not processed at once, so the
  // parent gets it from the event loop after this handler has returned; AddPendingEvent copies it,
  // which lets the local object go.
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent closing(ACCOUNT_MANAGER_CLOSING, 0);
    parent->GetEventHandler()->AddPendingEvent(closing);
  }
  event.Skip();
}

// Changes the account the controls stand for. The order is vital: the controls still hold the old
// account's values, so they are saved under the old id before CurrentAccountId changes. Loading
// first would write the new account's values into the old record.
void NetAccountManager::HandleSelection(int index, bool selected) {
  if (!CurrentAccountId.empty()) SaveFromDialogToAccount(CurrentAccountId);
  if (selected) {
    // An entry without an id leaves CurrentAccountId empty, and nothing is loaded or later saved
    // for it.
    CurrentAccountId = GetAccountIdFromListIndex(index);
    if (!CurrentAccountId.empty()) LoadFromAccountToDialog(CurrentAccountId);
  } else {
    CurrentAccountId.clear();
  }
  // Comes after loading, because EnablePanels picks the pages from the protocol now shown in
  // ChoiceProtocol.
  EnablePanels();
}

void NetAccountManager::OnListboxAccountsSelected(wxCommandEvent& event) {
  HandleSelection(event.GetSelection(), event.IsSelection());
  event.Skip();
}

// For callers that need only the position of the new entry; the id is dropped.
int NetAccountManager::NewAccount() {
  int index = -1;
  wxString accountId;
  NewAccount(index, accountId);
  return index;
}

// Adds an account with a fresh id and a free name to both the list box and the working list, and
// returns its position and id. It does not select the account or enable Apply;
// OnButtonAddaccountClick does both.
void NetAccountManager::NewAccount(int& index, wxString& accountId) {
  kor::AccountMap account;
  accountId = kor::GenerateUUID();
  account["Account Id"] = accountId;
  wxString name;
  // Tries numbers from 1 until the name is free. With "New Account 1" and "New Account 2" in the
  // list, n reaches 3. An empty list takes 1 at once.
  for (int n = 1;; ++n) {
    name = _("New Account ") + wxString::Format("%d", n);
    if (ListboxAccounts->IsEmpty()) break;
    bool taken = false;
    for (unsigned i = 0; i < ListboxAccounts->GetCount() && !taken; ++i) {
      // The comparison ignores case, so "new account 1" also blocks the number 1. It looks at the
      // names in the list box, which show a renamed account under its old name until the next
      // reload.
      taken = ListboxAccounts->GetString(i).IsSameAs(name, false);
    }
    if (!taken) break;
  }
  account["Account Name"] = name;
  account["FTP LIST Filter"] = "-al";
  account["Account New"] = "true";
  account["Display Type"] = "1";
  // The list is sorted, so the new entry may land anywhere; the returned index is the only
  // reliable one. The list box takes ownership of the client data and deletes it with the entry.
  index = ListboxAccounts->Append(name, new kor::StringEventData(accountId));
  WorkingAccountList->Insert(account);
}

void NetAccountManager::OnButtonAddaccountClick(wxCommandEvent& event) {
  int index = -1;
  wxString accountId;
  // CurrentAccountId still names the previous account here, so HandleSelection below can save its
  // edits before it loads the new one.
  NewAccount(index, accountId);
  ListboxAccounts->SetSelection(index);
  HandleSelection(index, true);
  EnablePanels();
  // The load ran with TrackChanges off, so the new account has to be reported as a change by hand.
  Modify(true);
  event.Skip();
}

// Removes the selected account from the list box and the working list and moves on to a neighbour.
// Without a selection nothing changes.
void NetAccountManager::OnButtonRemoveaccountClick(wxCommandEvent& event) {
  const int selected = ListboxAccounts->GetSelection();
  if (selected != wxNOT_FOUND) {
    // Read before Delete, which destroys the entry together with the id stored in it.
    const wxString accountId = GetAccountIdFromListIndex(selected);
    ListboxAccounts->Delete(selected);
    // Must happen before HandleSelection, which would otherwise save the controls under the
    // removed id.
    CurrentAccountId.clear();
    WorkingAccountList->Remove(accountId);
    if (ListboxAccounts->GetCount() > 0) {
      // Goes to the entry above: removing position 2 selects 1. Removing position 0 selects 0
      // again, which is now the entry that followed.
      const int next = selected > 0 ? selected - 1 : 0;
      ListboxAccounts->SetSelection(next);
      HandleSelection(next, true);
    } else {
      // The last account is gone. Its id no longer finds a record, so loading it runs with an
      // empty map and clears the text fields of the old account's values.
      LoadFromAccountToDialog(accountId);
    }
    EnablePanels();
    Modify(true);
  }
  event.Skip();
}

// Shows either the notebook or the hint, and rebuilds the sub-pages for the chosen protocol. It
// depends on the working list and ChoiceProtocol alone, so it can be called again after any change
// to them. The rebuild returns the choicebook to its first page.
void NetAccountManager::EnablePanels() {
  if (WorkingAccountList->GetCount() == 0) {
    NotebookSettings->Show(false);
    StatictextNoAccounts->Show(true);
    StatictextNoAccounts->Enable(true);
    // A window may be in a sizer only once. The test keeps a second call with no accounts from
    // adding the hint again.
    if (!SizerMain->GetItem(StatictextNoAccounts)) SizerMain->Add(StatictextNoAccounts, 3, wxEXPAND | wxALL, 5);
    Layout();
  } else {
    StatictextNoAccounts->Show(false);
    StatictextNoAccounts->Enable(false);
    NotebookSettings->Show(true);
    // Detach takes the hint out of the layout but does not destroy it, so it can be added again
    // after the last account is removed.
    if (SizerMain->GetItem(StatictextNoAccounts)) SizerMain->Detach(StatictextNoAccounts);
    Layout();
    // Starts as FTP, and the text of the selected item sets the protocol. The loop below empties
    // the book with RemovePage, which, unlike DeletePage, keeps the panels alive to be added
    // again.
    kor::ProtocolType protocol = kor::ProtocolTypeFTP;
    kor::FromString(protocol, ChoiceProtocol->GetStringSelection());
    while (ChoicebookProtocol->GetPageCount() > 0) ChoicebookProtocol->RemovePage(0);
    const bool sftp = protocol == kor::ProtocolTypeSFTP;
    const bool ftps = protocol == kor::ProtocolTypeFTPSControlOnly || protocol == kor::ProtocolTypeFTPSControlData ||
                      protocol == kor::ProtocolTypeFTPSImplicit;
    // For SFTP the CWD method and the filter settings are greyed. Loading and saving fix the
    // filter type to local in that case.
    for (wxWindow* control : std::initializer_list<wxWindow*>{RadiobuttonCwdSingle, RadiobuttonCwdMultiple,
                                                              RadiobuttonLocalRegex, RadiobuttonRemoteList,
                                                              TextctrlListFilter}) {
      control->Enable(!sftp);
    }
    ChoicebookProtocol->AddPage(PanelConnection, _("Connection"), true);
    ChoicebookProtocol->AddPage(PanelParsing, _("Parsing and Filtering"), false);
    // At most one of these two pages is added: plain FTP gets three pages, SFTP four with SSH, and
    // the FTPS kinds four with SSL.
    if (sftp) ChoicebookProtocol->AddPage(PanelSsh, _("SSH"), false);
    if (ftps) ChoicebookProtocol->AddPage(PanelSsl, _("SSL"), false);
    ChoicebookProtocol->AddPage(PanelAdvanced, _("Advanced"), false);
    // A removed page remains a child window of the choicebook, so it is hidden to keep it from
    // showing over the current page.
    if (!sftp) PanelSsh->Hide();
    if (!ftps) PanelSsl->Hide();
    ChoicebookProtocol->SetSelection(0);
  }
  Update();
  Refresh();
}

// Greys the key fields unless the SSH authentication uses a key. It reads the radio buttons, so it
// must be called after they have been set, by a load or by a click.
void NetAccountManager::EnableControls() {
  RadiobuttonOpenssh->Enable(false);
  RadiobuttonPutty->Enable(false);
  // True for the key alone and for password with key; with the password alone the paths, their
  // labels and the browse buttons are disabled.
  const bool keys = RadiobuttonPublicKeyOnly->GetValue() || RadiobuttonPasswordOrPublicKey->GetValue();
  for (wxWindow* control : std::initializer_list<wxWindow*>{
           CheckboxKeyRequiresPassword, StatictextPrivateKeyPath, TextctrlPrivateKeyPath, ButtonPrivateKeyBrowse,
           StatictextPublicKeyPath, TextctrlPublicKeyPath, ButtonPublicKeyPath}) {
    control->Enable(keys);
  }
}

// Fills the controls from the working copy of one account. It changes neither CurrentAccountId nor
// the list, and an id without a record is treated as an account with no settings. The keys must
// match those in SaveFromDialogToAccount, or a setting would be lost on the way through the
// dialog.
void NetAccountManager::LoadFromAccountToDialog(const wxString& accountId) {
  if (accountId.empty()) {
    EnableControls();
    return;
  }
  kor::AccountMap account;
  // The pointer is tested because the id may have just been removed; account then stays an empty
  // map.
  if (const kor::AccountMap* found = WorkingAccountList->GetAccountDataPtr(accountId)) account = *found;
  // SetValue on a text field sends the same event as typing. Without this switch, merely selecting
  // an account would enable Apply.
  TrackChanges = false;
  auto value = [&account](const char* key) { return AccountValue(account, key); };

  TextctrlAccountName->SetValue(value("Account Name"));
  const wxString protocol = value("Protocol");
  // An account just created has no protocol yet and is shown as FTP.
  if (protocol.empty()) {
    ChoiceProtocol->SetStringSelection("FTP");
  } else {
    SelectItemIgnoringCase(ChoiceProtocol, protocol);
  }
  TextctrlServerHostname->SetValue(value("Server Address"));
  // Read after the protocol has been selected, since a missing port is filled in from that choice.
  // A stored port is shown unchanged, even if it is not the usual one for the protocol.
  const wxString port = value("Port");
  if (port.empty()) {
    // The protocol row 3 chose (its item texts are the protocol names).
    kor::ProtocolType type = kor::ProtocolTypeFTP;
    kor::FromString(type, ChoiceProtocol->GetStringSelection());
    TextctrlPort->SetValue(kor::GetProtocolPort(type));
  } else {
    TextctrlPort->SetValue(port);
  }
  TextctrlUsername->SetValue(value("User Name"));
  TextctrlPassword->SetValue(value("Password"));
  // Saving and caching the password are on unless the account says "false", whereas "No Password"
  // needs an explicit "true".
  CheckboxSavePassword->SetValue(CheckedUnlessFalse(value("Save Password")));
  CheckboxNoPassword->SetValue(CheckedOnlyIfTrue(value("No Password")));
  CheckboxCachePassword->SetValue(CheckedUnlessFalse(value("Cache Password")));
  const wxString serverType = value("Server Type");
  if (!serverType.empty()) SelectItemIgnoringCase(ChoiceServerType, serverType);
  // Only the exact ASCII name selects ASCII; an empty or different text means binary.
  if (value("Transfer Mode") == "TransferTypeASCII") {
    RadiobuttonAscii->SetValue(true);
  } else {
    RadiobuttonBinary->SetValue(true);
  }
  CheckboxPassive->SetValue(CheckedUnlessFalse(value("Passive Mode")));
  CheckboxIgnoreServerIp->SetValue(CheckedOnlyIfTrue(value("Override Passive")));
  CheckboxMdtmSize->SetValue(CheckedOnlyIfTrue(value("Use Extended FTP Commands")));
  SetIfNotEmpty(TextctrlConnectionLimit, value("Connection Limit"));
  // "1" stands for single; anything else, including a missing value, selects multiple.
  // SaveFromDialogToAccount writes "0" and "1" to match.
  if (value("CWD Method") == "1") {
    RadiobuttonCwdSingle->SetValue(true);
  } else {
    RadiobuttonCwdMultiple->SetValue(true);
  }
  // SFTP is local whatever the account holds. For other protocols a missing type selects the
  // remote filter. The choice must already show this account's protocol.
  if (ChoiceProtocol->GetStringSelection() == "SFTP" || value("Filter Type") == "FilterTypeLocal") {
    RadiobuttonLocalRegex->SetValue(true);
  } else {
    RadiobuttonRemoteList->SetValue(true);
  }
  TextctrlListFilter->SetValue(value("FTP LIST Filter"));
  SetIfNotEmpty(TextctrlLeadingChar, value("Leading Character"));
  SetIfNotEmpty(TextctrlSeparator, value("Separator Character"));
  SetIfNotEmpty(TextctrlNameIndex, value("Name Index"));
  SetIfNotEmpty(TextctrlSizeIndex, value("Size Index"));
  SetIfNotEmpty(TextctrlDateIndex, value("Date Index"));
  LoadAuthentication(value("SSH Authentication Type"), RadiobuttonSshPasswordOnly, RadiobuttonPublicKeyOnly,
                     RadiobuttonPasswordOrPublicKey);
  CheckboxKeyRequiresPassword->SetValue(CheckedOnlyIfTrue(value("SSH Key Requires Passphrase")));
  TextctrlPrivateKeyPath->SetValue(value("SSH Private Key Path"));
  TextctrlPublicKeyPath->SetValue(value("SSH Public Key Path"));
  CheckboxEnableCompression->SetValue(CheckedOnlyIfTrue(value("Use SSH Compression")));
  const wxString level = value("SSH Compression Level");
  // wxAtoi gives 0 for text that is not a number, which is the lower end of the slider.
  if (!level.empty()) SliderCompressionLevel->SetValue(wxAtoi(level));
  LoadAuthentication(value("SSL Authentication Type"), RadiobuttonSslPasswordOnly, RadiobuttonSslCertificateOnly,
                     RadiobuttonPasswordAndCertificate);
  CheckboxCertificatePassphrase->SetValue(CheckedOnlyIfTrue(value("SSL Certificate Requires Passphrase")));
  TextctrlCertificatePath->SetValue(value("SSL Certificate Path"));
  TextctrlSessionName->SetValue(value("Session Name"));
  TextctrlSendAfterLogin->SetValue(value("Send After Login"));
  TextctrlUserAccount->SetValue(value("User Account"));
  TextctrlInitialLocalDirectory->SetValue(value("Local Root"));
  TextctrlInitialDirectory->SetValue(value("Initial Directory"));
  CheckboxUseProxy->SetValue(CheckedOnlyIfTrue(value("Use Proxy")));
  TextctrlProxyServer->SetValue(value("Proxy Server Address"));
  TextctrlProxyPort->SetValue(value("Proxy Port"));
  TextctrlProxyUser->SetValue(value("Proxy User"));
  TextctrlProxyPassword->SetValue(value("Proxy Password"));
  const wxString proxyType = value("Proxy Type");
  if (!proxyType.empty()) {
    kor::ProxyType type = kor::ProxyTypeHTTP;
    // The enumerator is used as the item index, so it is set only if the name was recognised and
    // the value lies within the choice.
    if (kor::FromString(type, proxyType) && type >= 0 && type < static_cast<int>(ChoiceProxyType->GetCount())) {
      ChoiceProxyType->SetSelection(type);
    }
  }
  // Switched on only after the last field is set, so that the next event from the user counts
  // again.
  TrackChanges = true;
  // The SSH radio buttons now show this account, so the key fields can be enabled to match.
  EnableControls();
}

// Writes the controls into the working record of the given account; nothing leaves the dialog yet.
// The id must be that of the account the controls show, as the values are not checked against it.
// An empty id means no account is loaded, and the call does nothing.
void NetAccountManager::SaveFromDialogToAccount(const wxString& accountId) {
  if (accountId.empty()) return;
  TrackChanges = false;
  // Starts from the stored record, not an empty map, so keys with no control here, such as
  // "Display Type" and "Account New", survive the save.
  kor::AccountMap account = WorkingAccountList->GetAccountData(accountId);
  const wxString protocol = ChoiceProtocol->GetStringSelection();
  account["Account Id"] = accountId;
  account["Account Name"] = TextctrlAccountName->GetValue();
  account["Protocol"] = protocol;
  // The account type is derived from the protocol: the three FTPS items share one type, SFTP has
  // its own, and the rest is FTP. For example, "FTPS - Implicit" gives "AccountTypeFTPS", while
  // the exact protocol stays under "Protocol".
  if (protocol == "FTPS - Control Only" || protocol == "FTPS - Control + Data" || protocol == "FTPS - Implicit") {
    account["Account Type"] = "AccountTypeFTPS";
  } else if (protocol == "SFTP") {
    account["Account Type"] = "AccountTypeSFTP";
  } else {
    account["Account Type"] = "AccountTypeFTP";
  }
  account["Server Address"] = TextctrlServerHostname->GetValue();
  // The port is kept as typed, without a check for digits. An emptied field is stored empty, and
  // the next load then shows the protocol's default port.
  account["Port"] = TextctrlPort->GetValue();
  account["User Name"] = TextctrlUsername->GetValue();
  account["Password"] = TextctrlPassword->GetValue();
  account["Save Password"] = TrueFalse(CheckboxSavePassword->GetValue());
  account["No Password"] = TrueFalse(CheckboxNoPassword->GetValue());
  account["Cache Password"] = TrueFalse(CheckboxCachePassword->GetValue());
  account["Server Type"] = ChoiceServerType->GetStringSelection();
  account["Transfer Mode"] = RadiobuttonAscii->GetValue() ? "TransferTypeASCII" : "TransferTypeBinary";
  account["Passive Mode"] = TrueFalse(CheckboxPassive->GetValue());
  account["Override Passive"] = TrueFalse(CheckboxIgnoreServerIp->GetValue());
  account["Use Extended FTP Commands"] = TrueFalse(CheckboxMdtmSize->GetValue());
  account["Connection Limit"] = TextctrlConnectionLimit->GetValue();
  account["CWD Method"] = RadiobuttonCwdMultiple->GetValue() ? "0" : "1";
  // The same rule as in loading: under SFTP the filter radio buttons are disabled, so the type is
  // set here and not read from them.
  if (protocol == "SFTP") {
    account["Filter Type"] = "FilterTypeLocal";
  } else {
    account["Filter Type"] = RadiobuttonRemoteList->GetValue() ? "FilterTypeRemote" : "FilterTypeLocal";
  }
  account["FTP LIST Filter"] = TextctrlListFilter->GetValue();
  account["Leading Character"] = TextctrlLeadingChar->GetValue();
  account["Separator Character"] = TextctrlSeparator->GetValue();
  account["Name Index"] = TextctrlNameIndex->GetValue();
  account["Size Index"] = TextctrlSizeIndex->GetValue();
  account["Date Index"] = TextctrlDateIndex->GetValue();
  account["SSH Authentication Type"] = SavedAuthentication(RadiobuttonSshPasswordOnly, RadiobuttonPublicKeyOnly);
  account["SSH Key Requires Passphrase"] = TrueFalse(CheckboxKeyRequiresPassword->GetValue());
  account["SSH Private Key Path"] = TextctrlPrivateKeyPath->GetValue();
  account["SSH Public Key Path"] = TextctrlPublicKeyPath->GetValue();
  account["Use SSH Compression"] = TrueFalse(CheckboxEnableCompression->GetValue());
  // Stored as text like the other settings, for example "6"; loading turns it back with wxAtoi.
  account["SSH Compression Level"] = wxString::Format("%d", SliderCompressionLevel->GetValue());
  account["SSL Authentication Type"] = SavedAuthentication(RadiobuttonSslPasswordOnly, RadiobuttonSslCertificateOnly);
  account["SSL Certificate Requires Passphrase"] = TrueFalse(CheckboxCertificatePassphrase->GetValue());
  account["SSL Certificate Path"] = TextctrlCertificatePath->GetValue();
  account["Session Name"] = TextctrlSessionName->GetValue();
  account["Send After Login"] = TextctrlSendAfterLogin->GetValue();
  account["User Account"] = TextctrlUserAccount->GetValue();
  account["Local Root"] = TextctrlInitialLocalDirectory->GetValue();
  account["Initial Directory"] = TextctrlInitialDirectory->GetValue();
  account["Use Proxy"] = TrueFalse(CheckboxUseProxy->GetValue());
  account["Proxy Server Address"] = TextctrlProxyServer->GetValue();
  account["Proxy Port"] = TextctrlProxyPort->GetValue();
  account["Proxy User"] = TextctrlProxyUser->GetValue();
  account["Proxy Password"] = TextctrlProxyPassword->GetValue();
  // Stays empty when no item is selected, and loading then leaves the choice alone. Otherwise the
  // index becomes the enumerator, and its name is stored instead of the translated item text.
  wxString proxyType;
  const int proxy = ChoiceProxyType->GetSelection();
  if (proxy >= 0) kor::ToString(static_cast<kor::ProxyType>(proxy), proxyType);
  account["Proxy Type"] = proxyType;
  // Until here only the local copy was changed; this puts it back into the working list.
  WorkingAccountList->Update(account);
  TrackChanges = true;
}

// Saves the shown account and sends the whole list to the handler. It is used by both OK and
// Apply. Afterwards the list box has been rebuilt without a selection, while CurrentAccountId and
// the controls are unchanged.
void NetAccountManager::ApplySettings() {
  // Comes first, so the list handed on contains the edits still in the controls.
  SaveFromDialogToAccount(CurrentAccountId);
  // Made with new because SetClientObject passes it to the event. The handler is called
  // synchronously below, so the local event lives until the handler has returned.
  auto* data = new kor::AccountEventData(kor::AccountEventData::AccountListChanged);
  data->SetAccountList(*WorkingAccountList);
  kor::korCommandEvent event(korEVT_NET_ACCOUNT_EVENT, kor::AccountEventData::AccountListChanged);
  event.SetClientObject(data);
  // The event owns the record; the receiver reads it.
  if (AccountEventHandler) AccountEventHandler->ProcessEvent(event);
  // An account may have been renamed, and the list shows the new name only after this reload.
  LoadAccountsToListBox();
  // The working list has been handed on, so Apply is disabled until the next edit.
  Modify(false);
}

// Resets the port to the default of the new protocol, replacing a port typed by hand, and then
// swaps the SSH and SSL pages to fit.
void NetAccountManager::OnChoiceProtocolSelected(wxCommandEvent& event) {
  kor::ProtocolType protocol = kor::ProtocolTypeFTP;
  kor::FromString(protocol, event.GetString());
  TextctrlPort->SetValue(kor::GetProtocolPort(protocol));
  EnablePanels();
  event.Skip();
}

// For OpenVMS, Stratus VOS and Tandem Guardian the LIST filter is emptied, so the "-al" of a new
// account goes away, and the transfer type becomes ASCII. Other server types leave both as they
// are, and switching back does not restore the earlier values.
void NetAccountManager::OnChoiceServerTypeSelected(wxCommandEvent& event) {
  kor::ServerType type = kor::ServerTypeAuto;
  kor::FromString(type, event.GetString());
  if (type == kor::ServerTypeOpenVMS || type == kor::ServerTypeStratusVOS || type == kor::ServerTypeTandemGuardian) {
    TextctrlListFilter->SetValue(wxString());
    RadiobuttonAscii->SetValue(true);
  }
  event.Skip();
}

// By the time the event arrives the radio buttons have their new state, so EnableControls can read
// it directly. Skip then passes the click on to OnModifySetting.
void NetAccountManager::OnRadiobuttonSshPasswordOnlySelected(wxCommandEvent& event) {
  EnableControls();
  event.Skip();
}

void NetAccountManager::OnRadiobuttonPublicKeyOnlySelected(wxCommandEvent& event) {
  EnableControls();
  event.Skip();
}

void NetAccountManager::OnRadiobuttonPasswordOrPublicKeySelected(wxCommandEvent& event) {
  EnableControls();
  event.Skip();
}

// The key format affects no other control, so the click is only passed on to OnModifySetting.
void NetAccountManager::OnRadiobuttonOpensshSelected(wxCommandEvent& event) { event.Skip(); }

void NetAccountManager::OnRadiobuttonPuttySelected(wxCommandEvent& event) { event.Skip(); }

namespace {

// A cancelled selection returns an empty path and leaves the field as it was. A chosen path is set
// with SetValue, whose text event enables Apply; the click on the browse button itself does not,
// as the event table has no general entry for buttons.
void ChooseFileInto(wxTextCtrl* field, const wxString& title) {
  const wxString path = wxFileSelector(title, wxEmptyString, wxEmptyString, wxEmptyString, "*", wxFD_OPEN, nullptr);
  if (!path.empty()) field->SetValue(path);
}

}  // namespace

void NetAccountManager::OnButtonPrivateKeyBrowseClick(wxCommandEvent& event) {
  ChooseFileInto(TextctrlPrivateKeyPath, _("Choose private key file"));
  event.Skip();
}

void NetAccountManager::OnButtonPublicKeyPathClick(wxCommandEvent& event) {
  ChooseFileInto(TextctrlPublicKeyPath, _("Choose public key file"));
  event.Skip();
}

void NetAccountManager::OnButtonCertificateBrowseClick(wxCommandEvent& event) {
  ChooseFileInto(TextctrlCertificatePath, _("Choose SSL certificate file"));
  event.Skip();
}

// Works like ChooseFileInto, but with a folder selector: cancelling keeps the old path, and a new
// one counts as an edit through the text event.
void NetAccountManager::OnButtonLocalPathBrowseClick(wxCommandEvent& event) {
  const wxString path = wxDirSelector(_("Choose a folder"), wxEmptyString, wxDD_DEFAULT_STYLE, wxDefaultPosition,
                                      nullptr);
  if (!path.empty()) TextctrlInitialLocalDirectory->SetValue(path);
  event.Skip();
}

void NetAccountManager::OnChoiceProxyTypeSelected(wxCommandEvent& event) {
  EnableControls();
  event.Skip();
}

// Passes a button event on to the default handling only while the dialog is still open. After
// Close has ended it, the event stops here, so the default handling does not try to end the dialog
// a second time.
void NetAccountManager::SkipWhileOpen(wxCommandEvent& event) {
  if (IsModal() || IsShown()) event.Skip();
}

void NetAccountManager::OnOkClick(wxCommandEvent& event) {
  // Apply is enabled only if something was changed, so without edits the handler gets no event.
  // Saving must come before Close, while the working list is still intact.
  if (ButtonApply->IsEnabled()) ApplySettings();
  Close();
  SkipWhileOpen(event);
}

// Drops the edits: the id is cleared so that a later SaveFromDialogToAccount(CurrentAccountId)
// does nothing, and the working list is emptied. A caller who reads the list with GetAccountList
// afterwards gets the emptied one, not the accounts passed in.
void NetAccountManager::OnCancelClick(wxCommandEvent& event) {
  CurrentAccountId.clear();
  WorkingAccountList->Clear();
  Modify(false);
  Close();
  SkipWhileOpen(event);
}

void NetAccountManager::OnApplyClick(wxCommandEvent& event) {
  ApplySettings();
  // ApplySettings rebuilt the list box and thereby lost its selection. This selects the requested
  // account, or the first one if no request is waiting.
  SelectRequestedAccount();
  event.Skip();
}

// Passes the request to the parent as if its Help Contents menu item had been chosen. ProcessEvent
// runs the parent's handler before this one goes on; without a parent nothing is sent.
void NetAccountManager::OnHelpClick(wxCommandEvent& event) {
  if (wxWindow* parent = GetParent()) {
    wxCommandEvent help(wxEVT_MENU, wxID_HELP_CONTENTS);
    parent->GetEventHandler()->ProcessEvent(help);
  }
  event.Skip();
}

// The shared end point for check boxes, radio buttons, choices, the slider and text fields. Text
// events caused by loading an account arrive here too and are held back by the two flags.
void NetAccountManager::OnModifySetting(wxCommandEvent& event) {
  if (Initialised && TrackChanges) Modify(true);
  event.Skip();
}
