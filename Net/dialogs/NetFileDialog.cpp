// The remote Open and Save As dialog.
#include "NetFileDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "NetListHelpers.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "NetPath.h"
#include "NetRemotePane.h"
#include "NetThread.h"
#include "NetTypes.h"
#include "korHelpers.h"
#include "protocol_util.h"

using kor::korCommandEvent;

namespace {

// The report of a choice made in selection mode.
constexpr int kNetIdFileDialogChoice = 13024;

using kor::AsAccountFTP;

// Compares what follows the last dot, ignoring case, so "src.tar.GZ" is tested as "GZ" and matches
// "gz". A name without a dot is compared whole, which means a file called just "zip" also counts
// as an archive, while "notes." leaves an empty extension and matches nothing.
bool IsArchiveName(const wxString& name) {
  static const char* const kArchives[] = {"zip", "rar", "jar", "tar", "gz", "bz2", "tgz", "tbz", "tb2"};
  const int dot = name.Find('.', true);
  const wxString ext = dot == wxNOT_FOUND ? name : name.Mid(dot + 1);
  for (const char* archive : kArchives) {
    if (ext.IsSameAs(archive, false)) return true;
  }
  return false;
}

}  // namespace

std::set<int32_t> NetFileDialogEventIds() { return {11999, 13999}; }

// Dynamic creation goes through the default constructor, so an object can exist that has run Init
// but not Create. Its control pointers must not be used until Create has built the controls.
wxIMPLEMENT_DYNAMIC_CLASS(NetFileDialog, korDialog);

// The member function type that the two macros below cast their handlers to. A handler with
// another parameter type then fails to compile instead of being called with the wrong event class.
typedef void (wxEvtHandler::*NetFileDialogEventFunction)(korCommandEvent&);
// Both macros match on event type plus id. The account entry in the table uses wxID_ANY and so
// takes account events of any id, while the protocol entries split one event type by id, one row
// for each kind of answer.
#define EVT_KOR_NET_ACCOUNT_EVENT(id, func) \
  wx__DECLARE_EVT1(korEVT_NET_ACCOUNT_EVENT, id, wxEVENT_HANDLER_CAST(NetFileDialogEventFunction, func))
#define EVT_KOR_NET_PROTOCOL_EVENT(id, func) \
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, id, wxEVENT_HANDLER_CAST(NetFileDialogEventFunction, func))

// clang-format off
wxBEGIN_EVENT_TABLE(NetFileDialog, korDialog)
  EVT_INIT_DIALOG(NetFileDialog::OnInitDialog)
  EVT_CLOSE(NetFileDialog::OnCloseWindow)
  EVT_SIZE(NetFileDialog::OnSize)
  EVT_BUTTON(ID_BUTTON_ACCOUNTS, NetFileDialog::OnButtonAccountsClick)
  EVT_CHOICE(ID_CHOICE_ACCOUNTS, NetFileDialog::OnChoiceAccountsSelected)
  EVT_BUTTON(ID_BUTTON_CONNECT, NetFileDialog::OnButtonConnectClick)
  EVT_BUTTON(ID_BITMAPBUTTON_HOME, NetFileDialog::OnBitmapbuttonHomeClick)
  EVT_BUTTON(ID_BITMAPBUTTON_PARENTDIRECTORY, NetFileDialog::OnBitmapbuttonParentdirectoryClick)
  EVT_BUTTON(ID_BITMAPBUTTON_REFRESH, NetFileDialog::OnBitmapbuttonRefreshClick)
  EVT_COMBOBOX(ID_COMBOBOX_CURRENTDIRECTORY, NetFileDialog::OnComboboxCurrentdirectorySelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_CURRENTDIRECTORY, NetFileDialog::OnComboboxCurrentdirectoryEnter)
  EVT_BUTTON(ID_BITMAPBUTTON_GO, NetFileDialog::OnBitmapbuttonGoClick)
  EVT_COMBOBOX(ID_COMBOBOX_FILTER, NetFileDialog::OnComboboxFilterSelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_FILTER, NetFileDialog::OnComboboxFilterEnter)
  EVT_LIST_ITEM_SELECTED(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectorySelected)
  EVT_LIST_ITEM_DESELECTED(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryDeselected)
  EVT_LIST_ITEM_ACTIVATED(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryItemActivated)
  EVT_LIST_COL_CLICK(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryColLeftClick)
  EVT_LIST_BEGIN_LABEL_EDIT(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryBeginLabelEdit)
  EVT_LIST_END_LABEL_EDIT(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryEndLabelEdit)
  EVT_LIST_DELETE_ITEM(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryDeleteItem)
  EVT_LIST_DELETE_ALL_ITEMS(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryDeleteAllItems)
  EVT_LIST_ITEM_RIGHT_CLICK(ID_LISTCTRL_DIRECTORY, NetFileDialog::OnListctrlDirectoryRightClick)
  EVT_MENU(ID_MENU_MAKE_DIRECTORY, NetFileDialog::OnMakeRemoteDirectory)
  EVT_MENU(ID_MENU_CREATE_FILE, NetFileDialog::OnCreateRemoteFile)
  EVT_MENU(ID_MENU_DELETE, NetFileDialog::OnRemoteDelete)
  EVT_MENU(ID_MENU_RENAME, NetFileDialog::OnRemoteRename)
  EVT_CHECKBOX(ID_CHECKBOX_HIDEDIRECTORIES, NetFileDialog::OnCheckboxHidedirectoriesClick)
  EVT_CHECKBOX(ID_CHECKBOX_SORTLISTING, NetFileDialog::OnCheckboxSortListingClick)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_ASCII, NetFileDialog::OnRadiobuttonAsciiSelected)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_BINARY, NetFileDialog::OnRadiobuttonBinarySelected)
  EVT_TEXT(ID_TEXTCTRL_FILE, NetFileDialog::OnTextctrlFileTextUpdated)
  EVT_TEXT_ENTER(ID_TEXTCTRL_FILE, NetFileDialog::OnTextctrlFileEnter)
  EVT_BUTTON(ID_BUTTON_OPEN, NetFileDialog::OnButtonOpenClick)
  EVT_CHECKBOX(ID_CHECKBOX_CLOSE, NetFileDialog::OnCheckboxCloseClick)
  EVT_BUTTON(wxID_CLOSE, NetFileDialog::OnCloseClick)
  EVT_BUTTON(ID_BUTTON_RETRIEVE_URL1, NetFileDialog::OnRetrieveURL1)
  EVT_BUTTON(ID_BUTTON_RETRIEVE_URL2, NetFileDialog::OnRetrieveURL2)
  EVT_BUTTON(ID_BUTTON_RETRIEVE_URL3, NetFileDialog::OnRetrieveURL3)
  EVT_KOR_NET_ACCOUNT_EVENT(wxID_ANY, NetFileDialog::OnAccountEvent)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdConnect, NetFileDialog::OnConnectResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdClose, NetFileDialog::OnCloseResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdStatus, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFolderDownload, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFolderUpload, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdManagerFileDownload, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdManagerFileUpload, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdBatchUpload, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdManagerFileRemoteCRC, NetFileDialog::OnDefaultResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFileDownload, NetFileDialog::OnFileDownloadResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFileUpload, NetFileDialog::OnFileUploadResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdList, NetFileDialog::OnListResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFileDelete, NetFileDialog::OnFileDeleteResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFileCreate, NetFileDialog::OnFileCreateResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFolderCreate, NetFileDialog::OnFolderCreateResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFolderDelete, NetFileDialog::OnFolderDeleteResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdRename, NetFileDialog::OnRenameResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdBatchDelete, NetFileDialog::OnBatchDeleteResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdProgress, NetFileDialog::OnProgressResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdTransferBegin, NetFileDialog::OnProgressResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdTransferEnd, NetFileDialog::OnProgressResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdLinkOpen, NetFileDialog::OnLinkOpenResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdBatchDownload, NetFileDialog::OnBatchDownloadResponse)
  EVT_KOR_NET_PROTOCOL_EVENT(kor::NetIdFileRemoteCRC, NetFileDialog::OnRemoteCRCResponse)
wxEND_EVENT_TABLE()
// clang-format on

NetFileDialog::NetFileDialog() { Init(); }

// Init has to come before Create, because it puts the state flags at their starting values and
// building the window can already raise events.
NetFileDialog::NetFileDialog(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(manager, parent, id, caption, pos, size, style);
}

NetFileDialog::~NetFileDialog() = default;

// Resets the flags that steer the file name field. typedName means the field holds the user's own
// text rather than a selection, restoreName asks the next listing to put rememberedName back,
// enterPressed marks an Enter already used by a combo box, and selectingFromTypedName marks a
// selection made by code while the user types.
void NetFileDialog::Init() {
  InitPane();
  typedName = false;
  saveMode = false;
  restoreName = false;
  enterPressed = false;
  selectingFromTypedName = false;
}

// Builds the window first, then its children, then fits the size. The order matters: the controls
// need an existing parent, and SetSizeHints can compute a minimum size only once the sizer is
// filled. The result is true in all cases.
bool NetFileDialog::Create(kor::NetManager* netManager, wxWindow* parent, int id, const wxString& caption,
                           const wxPoint& pos, const wxSize& size, long style) {
  CreatePaneDialog(netManager, parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  if (manager) {
    // SetImageList, unlike AssignImageList, leaves ownership with the caller, so the list control
    // will not delete the manager's images. They have to stay alive as long as this control shows
    // them.
    if (wxImageList* images = manager->GetImageList()) ListctrlDirectory->SetImageList(images, wxIMAGE_LIST_SMALL);
  }
  return true;
}

// Creates the controls as children of the dialog, so wxWidgets destroys them with it and the raw
// pointers need no delete. The rows are added from top to bottom, and creation order also sets the
// tab order.
void NetFileDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  auto* accountsRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(accountsRow, 0, wxGROW, 0);
  ButtonAccounts = new wxButton(this, ID_BUTTON_ACCOUNTS, _("Accounts"));
  accountsRow->Add(ButtonAccounts, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  ChoiceAccounts = new wxChoice(this, ID_CHOICE_ACCOUNTS);
  accountsRow->Add(ChoiceAccounts, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  ButtonConnect = new wxButton(this, ID_BUTTON_CONNECT, _("Connect"));
  accountsRow->Add(ButtonConnect, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

  // One row of six cells: home, parent, refresh, folder box, go, filter. Columns count from 0, so
  // growable column 3 is the folder box; adding a button in front of it means changing that index.
  auto* navigation = new wxFlexGridSizer(1, 6, 0, 0);
  navigation->AddGrowableRow(0);
  navigation->AddGrowableCol(3);
  top->Add(navigation, 0, wxGROW, 0);
  const long bitmapStyle = wxBU_AUTODRAW;
  // The bitmap buttons start empty, and SetBitmap gives them their pictures later.
  BitmapbuttonHome = new wxBitmapButton(this, ID_BITMAPBUTTON_HOME, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                        bitmapStyle);
  navigation->Add(BitmapbuttonHome, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  BitmapbuttonParentdirectory = new wxBitmapButton(this, ID_BITMAPBUTTON_PARENTDIRECTORY, wxNullBitmap,
                                                   wxDefaultPosition, wxDefaultSize, bitmapStyle);
  navigation->Add(BitmapbuttonParentdirectory, 0,
                  wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  BitmapbuttonRefresh = new wxBitmapButton(this, ID_BITMAPBUTTON_REFRESH, wxNullBitmap, wxDefaultPosition,
                                           wxDefaultSize, bitmapStyle);
  navigation->Add(BitmapbuttonRefresh, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  // wxTE_PROCESS_ENTER is what makes the box send the text-enter event that the event table maps
  // to OnComboboxCurrentdirectoryEnter. The filter box and the file name field need it for the
  // same reason.
  ComboboxCurrentdirectory = new wxComboBox(this, ID_COMBOBOX_CURRENTDIRECTORY, wxString(), wxDefaultPosition,
                                            wxSize(200, -1), 0, nullptr,
                                            wxCB_DROPDOWN | wxTE_PROCESS_ENTER | wxWANTS_CHARS);
  navigation->Add(ComboboxCurrentdirectory, 1, wxGROW | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  BitmapbuttonGo = new wxBitmapButton(this, ID_BITMAPBUTTON_GO, wxNullBitmap, wxDefaultPosition, wxDefaultSize,
                                      bitmapStyle);
  navigation->Add(BitmapbuttonGo, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP,
                  5);
  ComboboxFilter = new wxComboBox(this, ID_COMBOBOX_FILTER, wxString(), wxDefaultPosition, wxSize(100, -1), 0,
                                  nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  navigation->Add(ComboboxFilter, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, 5);

  // The list starts with multiple selection; option 0x10 in the two Set...Params methods switches
  // it to single selection. wxLC_EDIT_LABELS allows a name to be edited in its row, which rename
  // and the new-item commands depend on.
  ListctrlDirectory = new wxListCtrl(this, ID_LISTCTRL_DIRECTORY, wxDefaultPosition, wxSize(500, 250),
                                     wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_THEME);
  top->Add(ListctrlDirectory, 1, wxGROW | wxALL, 5);

  auto* optionsRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(optionsRow, 0, wxGROW, 0);
  CheckboxHidedirectories = new wxCheckBox(this, ID_CHECKBOX_HIDEDIRECTORIES, _("Hide folders"));
  CheckboxHidedirectories->SetValue(false);
  optionsRow->Add(CheckboxHidedirectories, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
  CheckboxSortListing = new wxCheckBox(this, ID_CHECKBOX_SORTLISTING, _("Sort Listing"));
  CheckboxSortListing->SetValue(false);
  // The sort box and both transfer type buttons are created but kept hidden, and their handlers
  // just pass the event on.
  CheckboxSortListing->Show(false);
  optionsRow->Add(CheckboxSortListing, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
  optionsRow->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  RadiobuttonAscii = new wxRadioButton(this, ID_RADIOBUTTON_ASCII, _("ASCII"));
  RadiobuttonAscii->SetValue(false);
  RadiobuttonAscii->Show(false);
  RadiobuttonAscii->Enable(false);
  optionsRow->Add(RadiobuttonAscii, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
  RadiobuttonBinary = new wxRadioButton(this, ID_RADIOBUTTON_BINARY, _("Binary"));
  RadiobuttonBinary->SetValue(true);
  RadiobuttonBinary->Show(false);
  RadiobuttonBinary->Enable(false);
  optionsRow->Add(RadiobuttonBinary, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

  auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(fileRow, 0, wxGROW, 0);
  TextctrlFile = new wxTextCtrl(this, ID_TEXTCTRL_FILE, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
  fileRow->Add(TextctrlFile, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  ButtonOpen = new wxButton(this, ID_BUTTON_OPEN, _("Open"));
  fileRow->Add(ButtonOpen, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

  Gauge = new wxGauge(this, ID_GAUGE, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
  // The range is 0 to 100. This first value is replaced by 0 in OnInitDialog.
  Gauge->SetValue(1);
  top->Add(Gauge, 0, wxGROW | wxLEFT | wxRIGHT | wxTOP, 5);

  auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(choiceRow, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  ButtonRetrieveURL1 = new wxButton(this, ID_BUTTON_RETRIEVE_URL1, _("Open First"));
  choiceRow->Add(ButtonRetrieveURL1, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ButtonRetrieveURL2 = new wxButton(this, ID_BUTTON_RETRIEVE_URL2, _("Open Second"));
  choiceRow->Add(ButtonRetrieveURL2, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ButtonRetrieveURL3 = new wxButton(this, ID_BUTTON_RETRIEVE_URL3, _("Open Third"));
  choiceRow->Add(ButtonRetrieveURL3, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* closeRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(closeRow, 0, wxGROW, 0);
  CheckboxClose = new wxCheckBox(this, ID_CHECKBOX_CLOSE, _("Close after transfer"));
  CheckboxClose->SetValue(false);
  closeRow->Add(CheckboxClose, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  ButtonClose = new wxButton(this, wxID_CLOSE, _("Close"));
  closeRow->Add(ButtonClose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  StatusbarDialog = new wxStatusBar(this, ID_STATUSBAR_DIALOG, wxSTB_SIZEGRIP | wxNO_BORDER);
  StatusbarDialog->SetFieldsCount(1);
  top->Add(StatusbarDialog, 0, wxGROW | wxALL, 5);

  // Hands the shared controls to the base pane, which works on the same objects through these
  // pointers, so this has to follow their creation. The file name field and the open and choice
  // buttons are not among them; this class looks after those itself.
  PaneControls controls;
  controls.accounts = ChoiceAccounts;
  controls.connect = ButtonConnect;
  controls.folder = ComboboxCurrentdirectory;
  controls.filter = ComboboxFilter;
  controls.list = ListctrlDirectory;
  controls.hideFolders = CheckboxHidedirectories;
  controls.gauge = Gauge;
  // One button serves for both closing and aborting, so its label follows the state of the work.
  controls.abortClose = ButtonClose;
  controls.status = StatusbarDialog;
  SetPaneControls(controls);
}

// ---- modes ----

void NetFileDialog::SetOpenParams(const kor::NET_SHOW_FILEDLG_PARAMS& params) {
  // Call this after Create, since it writes straight to the controls. It copies the flags and
  // labels and clears the result of an earlier use, so that an old URL cannot be taken for a new
  // choice. OnInitDialog later sets the title and the open button's label again.
  SetTitle(_("FTP Open"));
  saveMode = false;
  userData = params.userData;
  optionFlags = params.optionFlags;
  buttonFlags = params.buttonFlags;
  openLabel = params.openLabel;
  firstLabel = params.firstLabel;
  secondLabel = params.secondLabel;
  thirdLabel = params.thirdLabel;
  resultAccountId.clear();
  resultURL.clear();
  // All four buttons start hidden and disabled, so the flag tests below need only turn things on
  // and nothing remains from an earlier call.
  for (wxButton* button : {ButtonOpen, ButtonRetrieveURL1, ButtonRetrieveURL2, ButtonRetrieveURL3}) {
    button->Enable(false);
    button->Show(false);
  }
  if (optionFlags & 0x10) ListctrlDirectory->SetSingleStyle(wxLC_SINGLE_SEL, true);
  // Option 0x08 ticks the box and locks it. The open, download and upload code asks the check box
  // itself, so the user cannot stop the dialog from closing after success.
  if (optionFlags & 0x08) {
    CheckboxClose->SetValue(true);
    CheckboxClose->Enable(false);
  }
  if (optionFlags & 0x20) {
    Gauge->Enable(false);
    Gauge->Show(false);
  }
  // Either bit turns opening into choosing. In the selection handler 0x02 makes plain files
  // choosable, and 0x04 makes folders and archives choosable.
  selectionMode = (optionFlags & 0x02) || (optionFlags & 0x04);
  // Bit 0x01 shows the open button under the caller's label, and bit 0x02 enables it. Without 0x02
  // it is visible but disabled.
  if (buttonFlags & 0x01) {
    ButtonOpen->SetLabel(openLabel);
    ButtonOpen->Show(true);
    if (buttonFlags & 0x02) ButtonOpen->Enable(true);
  }
  // The mask 0xFC covers three pairs of bits, one pair for each choice button.
  if (buttonFlags & 0xFC) {
    wxButton* const buttons[] = {ButtonRetrieveURL1, ButtonRetrieveURL2, ButtonRetrieveURL3};
    const wxString labels[] = {firstLabel, secondLabel, thirdLabel};
    for (int i = 0; i < 3; ++i) {
      // In each pair the lower bit shows the button and the next one enables it: 0x04 and 0x08 for
      // the first, 0x10 and 0x20 for the second, 0x40 and 0x80 for the third. With buttonFlags
      // 0x1C the first button is shown and enabled, the second is shown but disabled, and the
      // third stays hidden.
      const uint32_t show = 0x04u << (2 * i);
      if (!(buttonFlags & show)) continue;
      buttons[i]->SetLabel(labels[i]);
      buttons[i]->Show(true);
      if (buttonFlags & (show << 1)) buttons[i]->Enable(true);
    }
    // When files alone may be chosen, the buttons wait until a file is selected or a name typed.
    // With 0x04 set they can stay enabled, because an empty selection is already a valid answer:
    // the current folder.
    if ((optionFlags & 0x06) == 0x02) {
      for (wxButton* button : buttons) button->Enable(false);
    }
    // The choice buttons replace the open button, even if bit 0x01 has just shown it.
    ButtonOpen->Enable(false);
    ButtonOpen->Show(false);
  }
  // No button flags at all means the plain Open button. This branch also brings back the gauge if
  // option 0x20 has hidden it above.
  if (buttonFlags == 0) {
    ButtonOpen->Enable(true);
    ButtonOpen->SetLabel(_("Open"));
    ButtonOpen->Show(true);
    Gauge->Enable(true);
    Gauge->Show(true);
  }
  Layout();
}

// Stores the local file and the proposed remote target; OnInitDialog puts the proposal into the
// controls once the accounts are loaded. Like SetOpenParams it needs the controls from Create.
// Selection mode is switched off here because the same dialog object may have been used for
// choosing before.
void NetFileDialog::SetSaveAsParams(const wxString& file, const wxString& path, const wxString& fileName,
                                    const wxString& accountId, const kor::NET_SHOW_FILEDLG_PARAMS& params) {
  SetTitle(_("FTP Save As"));
  localFile = file;
  remotePath = path;
  proposedName = fileName;
  proposedAccountId = accountId;
  saveMode = true;
  selectionMode = false;
  optionFlags = params.optionFlags;
  buttonFlags = params.buttonFlags;
  resultAccountId.clear();
  resultURL.clear();
  Gauge->Enable(true);
  Gauge->Show(true);
  userData = params.userData;
  if (optionFlags & 0x10) ListctrlDirectory->SetSingleStyle(wxLC_SINGLE_SEL, true);
  ButtonRetrieveURL1->Enable(false);
  wxButton* const buttons[] = {ButtonRetrieveURL1, ButtonRetrieveURL2, ButtonRetrieveURL3};
  // Without any choice bits there is a single Save button, and the three others are put away.
  if (!(buttonFlags & 0xFC)) {
    ButtonRetrieveURL1->Show(false);
    for (wxButton* button : {ButtonRetrieveURL2, ButtonRetrieveURL3}) {
      button->Enable(false);
      button->Show(false);
    }
    ButtonOpen->Enable(true);
    ButtonOpen->SetLabel(_("Save"));
    ButtonOpen->Show(true);
  } else {
    // Here all three buttons are shown under fixed labels, whatever the show bits say. The bit
    // pairs only decide which are enabled: 0x0C enables the first alone, and an enable bit without
    // its show bit is skipped by the loop below.
    ButtonRetrieveURL1->SetLabel(_("Save First"));
    ButtonRetrieveURL1->Show(true);
    ButtonRetrieveURL2->Enable(false);
    ButtonRetrieveURL2->Show(true);
    ButtonRetrieveURL2->SetLabel(_("Save Second"));
    ButtonRetrieveURL3->Enable(false);
    ButtonRetrieveURL3->Show(true);
    ButtonRetrieveURL3->SetLabel(_("Save Third"));
    for (int i = 0; i < 3; ++i) {
      const uint32_t show = 0x04u << (2 * i);
      if (!(buttonFlags & show)) continue;
      buttons[i]->Show(true);
      if (buttonFlags & (show << 1)) buttons[i]->Enable(true);
    }
    ButtonOpen->Enable(false);
    ButtonOpen->Show(false);
  }
  Layout();
}

void NetFileDialog::SetColumnWidths() { kor::SetFileListColumnWidths(ListctrlDirectory); }

// Brings the dialog to a fresh state each time it is initialised: empty the controls, load the
// accounts, choose one, then apply the save proposal if there is one. The accounts must be loaded
// before one can be selected.
void NetFileDialog::OnInitDialog(wxInitDialogEvent& event) {
  TextctrlFile->SetFocus();
  SetDefaultItem(ButtonOpen);
  ComboboxCurrentdirectory->Clear();
  // ChangeValue sends no text event, unlike SetValue. For the file name field this matters: text
  // set by code does not reach OnTextctrlFileTextUpdated and so is not mistaken for typing.
  ComboboxCurrentdirectory->ChangeValue(wxString());
  ComboboxFilter->Clear();
  ComboboxFilter->ChangeValue(wxString());
  SetStatusText0(wxString());
  TextctrlFile->ChangeValue(wxString());
  // ClearAll removes the columns along with the rows, which is why MakeFileListColumns has to
  // follow further down.
  ListctrlDirectory->ClearAll();
  Gauge->SetValue(0);
  LoadAccountsToComboBox();
  SelectInitialAccount();
  kor::MakeFileListColumns(ListctrlDirectory);
  EnableControls();
  if (saveMode) {
    SetTitle(_("FTP Save As"));
    ButtonOpen->SetLabel((buttonFlags & 0x01) ? openLabel : _("Save"));
    if (!proposedAccountId.empty()) {
      // The account returned by the list is owned here and freed at the end of this block, so the
      // ftp pointer taken from it must not be kept.
      std::unique_ptr<kor::Account> proposed(accountList ? accountList->GetAccount(proposedAccountId) : nullptr);
      // An unknown account, or one that is not FTP, leaves the initial account and folder in
      // place. The proposed name is still filled in below.
      if (auto* ftp = AsAccountFTP(proposed.get())) {
        const int index = GetAccountIndexFromAccountId(proposedAccountId);
        if (index != -1) ChoiceAccounts->SetSelection(index);
        HandleAccountSelection(proposedAccountId);
        if (!remotePath.empty()) {
          wxString folder, name;
          bool whole = false;
          // The server type is needed because path syntax differs between servers. Just the folder
          // part is used; the file name comes from proposedName.
          kor::SplitFTPPath(remotePath, ftp->GetServerType(), folder, name, whole);
          // Comes after the account selection so that the proposed folder is the last value
          // written to the box.
          ComboboxCurrentdirectory->ChangeValue(folder);
        }
      }
    }
    // The proposal does not set typedName. OnRemoteFileSave still uses it as long as no row is
    // selected, because an empty selection also makes it read the field.
    SetFileText(proposedName);
  } else {
    SetTitle(_("FTP Open"));
    ButtonOpen->SetLabel((buttonFlags & 0x01) ? openLabel : _("Open"));
  }
  TextctrlFile->SetFocus();
  // Set last, as OnSize may touch the columns from now on.
  initialised = true;
  event.Skip();
}

// Size events can arrive while the window is still being created, before the list has columns;
// initialised keeps them away until OnInitDialog is through.
void NetFileDialog::OnSize(wxSizeEvent& event) {
  if (initialised) SetColumnWidths();
  event.Skip();
}

// An id that is not in the choice leaves the shown entry alone but is still passed to
// HandleAccountSelection. The folder is written last so that it is what the box ends up showing.
void NetFileDialog::SetPathOpenContainingFolder(wxString accountId, wxString folder) {
  const int index = GetAccountIndexFromAccountId(accountId);
  if (index != -1) ChoiceAccounts->SetSelection(index);
  HandleAccountSelection(accountId);
  ComboboxCurrentdirectory->ChangeValue(folder);
}

// Ids other than the four navigation buttons are ignored, and an invalid bitmap leaves the old
// picture in place.
void NetFileDialog::SetBitmap(int id, wxBitmap bitmap) {
  wxBitmapButton* button = nullptr;
  switch (id) {
    case ID_BITMAPBUTTON_HOME: button = BitmapbuttonHome; break;
    case ID_BITMAPBUTTON_PARENTDIRECTORY: button = BitmapbuttonParentdirectory; break;
    case ID_BITMAPBUTTON_REFRESH: button = BitmapbuttonRefresh; break;
    case ID_BITMAPBUTTON_GO: button = BitmapbuttonGo; break;
    default: return;
  }
  if (button && bitmap.IsOk()) {
    button->SetBitmapLabel(bitmap);
    // The cached best size belongs to the former, possibly empty, bitmap. Without dropping it
    // Layout would keep the button at the old size.
    button->InvalidateBestSize();
    Layout();
  }
}

// Setting a check box from code raises no click event, so the field and the box both have to be
// written here to stay in step.
void NetFileDialog::SetCloseAfterTransfer(bool close) {
  closeAfterTransfer = close;
  CheckboxClose->SetValue(close);
}

// Does not rebuild the list, unlike a click on the box, so rows already shown stay until the next
// update.
void NetFileDialog::SetHideDirectories(bool hide) {
  hideDirectories = hide;
  CheckboxHidedirectories->SetValue(hide);
}

// The connection is ended first. A modal dialog then has to leave its own event loop through
// EndModal, while a modeless one is merely hidden and can be shown again. The return code is 0 for
// a choice and a cancel alike; a modal choice is left in resultAccountId and resultURL.
void NetFileDialog::OnClose() {
  EndConnection();
  if (IsModal()) {
    EndModal(0);
  } else {
    Show(false);
  }
}

void NetFileDialog::OnCloseClick(wxCommandEvent& event) {
  TextctrlFile->SetFocus();
  AbortOrClose(event);
}

// Refusing the abort keeps the dialog open if the close may be vetoed. A forced close goes on to
// the default handling whatever the answer was.
void NetFileDialog::OnCloseWindow(wxCloseEvent& event) {
  // Without a worker there is nothing to abort: the window closes as asked.
  if (!GetThread() || AskAbort()) {
    OnClose();
  } else if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

void NetFileDialog::OnCheckboxCloseClick(wxCommandEvent& event) {
  closeAfterTransfer = CheckboxClose->GetValue();
  event.Skip();
}

void NetFileDialog::OnRadiobuttonAsciiSelected(wxCommandEvent& event) { event.Skip(); }
void NetFileDialog::OnRadiobuttonBinarySelected(wxCommandEvent& event) { event.Skip(); }

// ---- accounts, connection and navigation ----

void NetFileDialog::OnChoiceAccountsSelected(wxCommandEvent&) { SelectChosenAccount(); }

void NetFileDialog::OnButtonAccountsClick(wxCommandEvent& event) {
  ShowAccountManager();
  event.Skip();
}

// The button toggles the connection. There is no separate connect command here: when not
// connected, a request for a listing is sent, and the connect answer sets the connected flag.
void NetFileDialog::OnButtonConnectClick(wxCommandEvent& event) {
  SetStatusText0(wxString());
  kor::NetThreadFileBased* thread = GetThread();
  if (thread) {
    if (connected) {
      if (AskAbort()) {
        // Pending work is called off before the close is requested, so the close does not have to
        // wait behind it. The connected flag stays true until OnCloseResponse arrives.
        AbortToClose();
        thread->AbortAll();
        thread->CloseStart(dialogId, kor::GenerateUUID());
      }
    } else {
      OnRemoteListDirectory();
    }
  }
  event.Skip();
}

void NetFileDialog::OnBitmapbuttonHomeClick(wxCommandEvent& event) {
  ListHomeDirectory();
  event.Skip();
}

void NetFileDialog::OnBitmapbuttonParentdirectoryClick(wxCommandEvent& event) {
  OnRemoteDirectoryUp();
  event.Skip();
}

void NetFileDialog::OnBitmapbuttonRefreshClick(wxCommandEvent& event) {
  OnRemoteListDirectory();
  event.Skip();
}

// Picking a folder from the drop-down does not go there yet; Enter or the Go button does, through
// TypedPath.
void NetFileDialog::OnComboboxCurrentdirectorySelected(wxCommandEvent& event) { event.Skip(); }

void NetFileDialog::TypedPath(bool enter) {
  // Without a worker thread the typed folder is not kept.
  if (GetThread()) RememberTypedPath();
  OnRemoteListDirectory();
  // Tells OnButtonOpenClick that this Enter has been used for navigation. Open is the default
  // button, and the same key press could otherwise set off an open or a save as well.
  if (enter) enterPressed = true;
}

void NetFileDialog::OnComboboxCurrentdirectoryEnter(wxCommandEvent&) { TypedPath(true); }

void NetFileDialog::OnBitmapbuttonGoClick(wxCommandEvent& event) {
  TypedPath(false);
  event.Skip();
}

void NetFileDialog::OnAccountEvent(korCommandEvent& event) { HandleAccountEvent(event); }

// The button is put back before the record is checked, so it recovers even when the event carries
// no usable record.
void NetFileDialog::OnConnectResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (data->success) {
    connected = true;
  } else {
    // A failed connection empties the rows and remoteListing together, so that the list never
    // shows entries the dialog no longer holds.
    ListctrlDirectory->DeleteAllItems();
    remoteListing.clear();
    connected = false;
  }
  EnableControls();
}

// Any answer with a record counts as disconnected; its success flag is not looked at.
void NetFileDialog::OnCloseResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  connected = false;
  ListctrlDirectory->DeleteAllItems();
  remoteListing.clear();
  EnableControls();
}

// These answers change nothing in the dialog. As the event is not skipped, it also goes no
// further.
void NetFileDialog::OnDefaultResponse(korCommandEvent& event) {
  // The record goes with the event.
  (void)event;
}

// ---- listing, sorting and filter ----

void NetFileDialog::OnRemoteListDirectory(kor::FileItem item) {
  // Enters the folder given by the item's remoteDir and name. Links are sent here too in save
  // mode.
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return;
  // Turns the close button into an abort button for as long as the request runs; the response
  // handler reverses it with AbortToClose. A new command that calls this needs a response handler
  // that does the same.
  CloseToAbort();
  thread->ListStart(item.remoteDir, item.name, GetCurrentFilter(), dialogId, kor::GenerateUUID(), false, 0, -1,
                    kor::NET_USER_DATA_DEFAULT());
}

// Decides what happens to the file name when the folder changes. In open mode the name is cleared
// on success and failure alike, since it belonged to the old rows. In save mode it is the user's
// target and stays.
void NetFileDialog::TakeListResponse(kor::NetEventData* data) {
  if (data->success) {
    TakeListing(*data);
    if (saveMode) {
      // Undoes the overwriting done by selecting a link. If the field held report.txt and the link
      // docs was selected, the field became "docs" in quotes; once the listing of docs arrives,
      // report.txt returns.
      if (restoreName) SetFileText(rememberedName);
    } else {
      SetFileText(wxString());
    }
  } else if (!saveMode) {
    SetFileText(wxString());
  }
  SetStatusText0(data->message);
  // Cleared on failure as well, so a remembered name is used for one listing at most.
  restoreName = false;
}

void NetFileDialog::OnListResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) {
    // Without a record the request is over too, and the remembered name must not turn up in some
    // later listing.
    restoreName = false;
    return;
  }
  TakeListResponse(data);
}

void NetFileDialog::OnListctrlDirectoryColLeftClick(wxListEvent& event) { SortByColumn(event); }

void NetFileDialog::OnCheckboxHidedirectoriesClick(wxCommandEvent& event) {
  hideDirectories = CheckboxHidedirectories->GetValue();
  UpdateRemoteFileList();
  event.Skip();
}

void NetFileDialog::OnCheckboxSortListingClick(wxCommandEvent& event) { event.Skip(); }

// Adds a check to the base version: without a worker thread the filter is not processed.
void NetFileDialog::ProcessRemoteFilter() {
  if (!GetThread()) return;
  NetRemotePaneDialog::ProcessRemoteFilter();
}

void NetFileDialog::OnComboboxFilterSelected(wxCommandEvent& event) {
  ProcessRemoteFilter();
  event.Skip();
}

void NetFileDialog::OnComboboxFilterEnter(wxCommandEvent&) {
  ProcessRemoteFilter();
  // Same purpose as in TypedPath: keeps Enter in the filter box from also acting as a click on
  // Open.
  enterPressed = true;
}

// ---- selection, typing, open and save ----

void NetFileDialog::SetFileText(const wxString& text) { TextctrlFile->ChangeValue(text); }

// Touches just the buttons whose enable bit was set by the caller, so one meant to stay disabled
// is not woken up by a selection. With buttonFlags 0 nothing changes and the plain Open or Save
// button stays enabled.
void NetFileDialog::EnableChoiceButtons(bool enable) {
  if (buttonFlags & 0x08) ButtonRetrieveURL1->Enable(enable);
  if (buttonFlags & 0x20) ButtonRetrieveURL2->Enable(enable);
  if (buttonFlags & 0x80) ButtonRetrieveURL3->Enable(enable);
  if (buttonFlags & 0x02) ButtonOpen->Enable(enable);
}

// Rebuilds the field from the whole selection, not from the row in the event, because several rows
// may be selected.
void NetFileDialog::OnListctrlDirectorySelected(wxListEvent& event) {
  kor::FileItemList items;
  kor::GetSelectedFileItems(ListctrlDirectory, items);
  if (items.empty()) {
    event.Skip();
    return;
  }
  wxString text;
  int count = 0;
  // Names are quoted and separated by spaces, so that names containing spaces can be told apart:
  // a.txt and my b.txt give "a.txt" "my b.txt". While the user types, the bare name is used
  // instead, as quotes would appear in the middle of the typing.
  auto addName = [&](const wxString& name) {
    if (selectingFromTypedName) {
      text = name;
    } else {
      if (count > 0) text += " ";
      text += "\"" + name + "\"";
    }
    ++count;
  };
  for (const kor::FileItem& item : items) {
    if (item.type == kor::FileItemTypeDirectory) {
      // Folder names enter the field just when folders may be chosen. Otherwise a selected folder
      // leaves the text as it is.
      if (optionFlags & 0x04) addName(item.name);
    } else {
      // Selecting a link is about to replace the target name, and activating it may lead into a
      // folder, so the name is kept for TakeListResponse to restore.
      if (saveMode && item.type == kor::FileItemTypeLink) {
        restoreName = true;
        rememberedName = TextctrlFile->GetValue();
      }
      // A save has one target, so the first name is enough.
      if (count > 0 && saveMode) break;
      addName(item.name);
    }
    // Folders need 0x04, and so do archives unless 0x02 already admits them as plain files. Links
    // are not choosable directly and disable the buttons.
    if (optionFlags & 0x06) {
      bool choosable = false;
      if (optionFlags & 0x04) {
        choosable = item.type == kor::FileItemTypeDirectory ||
                    (item.type == kor::FileItemTypeFile && IsArchiveName(item.name));
      }
      if ((optionFlags & 0x02) && item.type == kor::FileItemTypeFile) choosable = true;
      EnableChoiceButtons(choosable);
    }
  }
  // In open mode a click on a row always takes over from typed text. In save mode it does so only
  // if it supplied a name: after a click on a folder, typedName keeps its value and a typed target
  // stays in force.
  if (!saveMode) typedName = false;
  if (!text.empty()) {
    typedName = false;
    SetFileText(text);
  }
  event.Skip();
}

void NetFileDialog::OnListctrlDirectoryDeselected(wxListEvent& event) {
  kor::FileItemList items;
  kor::GetSelectedFileItems(ListctrlDirectory, items);
  if (items.empty()) {
    // Text the user typed survives losing the last selected row, and so does a save target; a name
    // that came from the selection goes with it.
    if (!saveMode && !typedName) SetFileText(wxString());
    event.Skip();
    return;
  }
  wxString text;
  int count = 0;
  for (const kor::FileItem& item : items) {
    if (item.type == kor::FileItemTypeDirectory) continue;
    // As on selection, a save takes the first name and no more.
    if (count > 0 && saveMode) break;
    if (count > 0) text += " ";
    text += "\"" + item.name + "\"";
    ++count;
  }
  if (!saveMode) typedName = false;
  if (!text.empty()) {
    typedName = false;
    SetFileText(text);
  }
  event.Skip();
}

void NetFileDialog::OnTextctrlFileTextUpdated(wxCommandEvent& event) {
  // Set before the selection is cleared below. Clearing raises deselect events, and
  // OnListctrlDirectoryDeselected would otherwise empty the field in open mode while the user is
  // typing.
  typedName = true;
  const wxString text = TextctrlFile->GetValue();
  long match = -1;
  if (!text.empty()) {
    for (long row = 0; row < ListctrlDirectory->GetItemCount(); ++row) {
      // The whole name must match, ignoring case; a beginning is not enough. Typing "read" selects
      // nothing in a list with README, while "readme" selects it.
      if (ListctrlDirectory->GetItemText(row).IsSameAs(text, false)) {
        match = row;
        break;
      }
    }
  }
  kor::ClearSelections(ListctrlDirectory);
  if (match != -1) {
    // Selecting the row runs OnListctrlDirectorySelected, which writes the row's own spelling into
    // the field without quotes and clears typedName. The flag must cover exactly this call, so
    // that later clicks are quoted again.
    selectingFromTypedName = true;
    ListctrlDirectory->SetItemState(match, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    selectingFromTypedName = false;
    ListctrlDirectory->EnsureVisible(match);
    // Writing the field moved the cursor to the start, and the next character typed would land in
    // front of the name.
    TextctrlFile->SetInsertionPointEnd();
  } else {
    bool enable = !text.empty();
    // With files alone choosable, these three texts name folders and cannot be an answer.
    if ((optionFlags & 0x02) && !(optionFlags & 0x04) && (text == "." || text == ".." || text == "/")) {
      enable = false;
    }
    EnableChoiceButtons(enable);
  }
  event.Skip();
}

void NetFileDialog::OnTextctrlFileEnter(wxCommandEvent& event) { event.Skip(); }

void NetFileDialog::OnListctrlDirectoryItemActivated(wxListEvent& event) {
  const long row = event.GetIndex();
  if (row != -1) {
    auto* entry = reinterpret_cast<kor::FileItem*>(ListctrlDirectory->GetItemData(row));
    if (entry) {
      // The row carries a pointer to its item. A copy is taken so that the calls below do not
      // depend on the row staying in the list.
      const kor::FileItem item = *entry;
      if (saveMode) {
        if (item.type == kor::FileItemTypeFile) {
          // The save and open calls take no item; they read the name field and the selection
          // themselves. An existing file therefore still gets the question about replacing it.
          OnRemoteFileSave();
        } else {
          // In save mode a link is treated like a folder to enter.
          OnRemoteListDirectory(item);
        }
      } else if (item.type == kor::FileItemTypeFile) {
        // In selection mode a double click on a file does nothing; the choice is made with the
        // buttons.
        if (!selectionMode) OnRemoteFileOpen(0);
      } else if (item.type == kor::FileItemTypeLink) {
        OnRemoteLinkOpen(item);
      } else if (item.type == kor::FileItemTypeDirectory) {
        OnRemoteListDirectory(item);
      }
    }
  }
  event.Skip();
}

void NetFileDialog::OnButtonOpenClick(wxCommandEvent& event) {
  // Does nothing if no open or choice button is enabled, which covers a click that reaches this
  // handler without the button itself being usable.
  if (!ButtonOpen->IsEnabled() && !ButtonRetrieveURL1->IsEnabled() && !ButtonRetrieveURL2->IsEnabled() &&
      !ButtonRetrieveURL3->IsEnabled()) {
    return;
  }
  if (enterPressed) {
    enterPressed = false;
    // The focus may sit on an inner window of a combo box, so the parents are walked up to the
    // dialog. If either combo box is found on the way, the Enter was meant for it and the click is
    // dropped. The flag is used once, so the next click works normally.
    for (wxWindow* focus = wxWindow::FindFocus(); focus; focus = focus->GetParent()) {
      if (focus == ComboboxCurrentdirectory || focus == ComboboxFilter) return;
      if (focus == this) break;
    }
  }
  if (!GetThread()) {
    event.Skip();
    return;
  }
  // The open or save below runs even so, because a selected folder need not have its name in the
  // field.
  if (TextctrlFile->GetValue().empty()) OnRemoteListDirectory();
  if (saveMode) {
    OnRemoteFileSave();
  } else {
    OnRemoteFileOpen(0);
  }
  event.Skip();
}

// In open mode the numbers 1 to 3 tell the receiver of the report which button was pressed; the
// plain open button passes 0. In save mode the three buttons do the same thing.
void NetFileDialog::OnRetrieveURL1(wxCommandEvent&) {
  if (saveMode) {
    OnRemoteFileSave();
  } else {
    OnRemoteFileOpen(1);
  }
}

void NetFileDialog::OnRetrieveURL2(wxCommandEvent&) {
  if (saveMode) {
    OnRemoteFileSave();
  } else {
    OnRemoteFileOpen(2);
  }
}

void NetFileDialog::OnRetrieveURL3(wxCommandEvent&) {
  if (saveMode) {
    OnRemoteFileSave();
  } else {
    OnRemoteFileOpen(3);
  }
}

// The event is queued, not handled at once, so the receiver runs after the current handler has
// returned. Callers pass a record of their own, not the one they received.
void NetFileDialog::PostReport(int id, kor::NetEventData* data) {
  korCommandEvent report(korEVT_NET_PROTOCOL_EVENT, id);
  report.SetClientObject(data);
  if (manager) {
    manager->AddPendingEvent(report);
  }
}

// Works out the items from typed text or the selection and then goes one of four ways: report a
// choice in selection mode, enter a single folder, resolve a link or typed name, or download the
// files. Folders are never downloaded here.
void NetFileDialog::OnRemoteFileOpen(unsigned char button) {
  // Leftovers of an earlier download would keep HandleDownloadResponse from seeing an empty list,
  // and the dialog from closing.
  pendingDownloads.clear();
  auto* ftp = AsAccountFTP(GetAccount());
  const kor::ServerType serverType = ftp ? ftp->GetServerType() : kor::ServerTypeAuto;
  kor::FileItemList items;
  const wxString text = TextctrlFile->GetValue();
  if (typedName && !text.empty()) {
    // Going up is a navigation command, not a file to open, and is therefore caught before
    // parsing.
    if (text == ".." || text == "../") {
      OnRemoteDirectoryUp();
      return;
    }
    kor::ParseFTPFileList(serverType, currentAccountId, currentRemoteDirectory, text, ListctrlDirectory, items);
  } else {
    kor::GetSelectedFileItems(ListctrlDirectory, items);
  }
  if (selectionMode) {
    kor::FileItem choice;
    if (items.empty()) {
      // Text is there but gave no item, so there is nothing to choose. With an empty field the
      // current folder itself becomes the choice.
      if (!text.empty()) return;
      choice.type = kor::FileItemTypeDirectory;
      choice.accountId = ftp ? ftp->GetAccountId() : currentAccountId;
      choice.remoteDir = currentRemoteDirectory;
    } else if (items.size() == 1) {
      choice = items.front();
      // A dot also stands for the current folder. The name is cleared so that the path built below
      // is the folder's own and does not end in a dot.
      if (choice.name == ".") {
        choice.name.clear();
        choice.type = kor::FileItemTypeDirectory;
        choice.remoteDir = currentRemoteDirectory;
      }
    }
    if (items.size() <= 1) {
      const bool isFolder = kor::IsTypeDir(choice.type);
      const wxString path = kor::BuildPathFromParts(serverType, choice.remoteDir, choice.name, isFolder);
      const wxString url =
          ftp ? kor::BuildEscapedURL(ftp, ftp->GetHostName(), ftp->GetPort(), path, isFolder) : wxString();
      // A modal caller picks up the two result members after the dialog ends; a modeless dialog
      // has no one waiting, so its choice is sent to the manager as a report.
      if (IsModal()) {
        resultAccountId = currentAccountId;
        resultURL = url;
      } else {
        auto* report = new kor::NetEventData;
        report->requesterId = dialogId;
        report->success = true;
        report->serverDir = choice.remoteDir;
        report->name = choice.name;
        report->itemType = choice.type;
        report->accountId = currentAccountId;
        report->items.push_back(choice);
        report->remotePath = path;
        report->url = url;
        // Button 0 leaves the caller's option bits untouched.
        if (button != 0) userData.optionBits = button;
        report->userData = userData;
        PostReport(kNetIdFileDialogChoice, report);
      }
    }
    if (CheckboxClose->GetValue()) OnClose();
    return;
  }
  // A folder on its own is opened, but next to files it is dropped: src alone lists src, while src
  // together with a.txt downloads a.txt.
  if (items.size() == 1 && kor::IsTypeDir(items.front().type)) {
    OnRemoteListDirectory(items.front());
    return;
  }
  // A typed name that matches no row could be a file or a folder, so it is resolved like a link.
  // OnLinkOpenResponse then learns from the answer which one it was.
  if (items.size() == 1 && (items.front().type == kor::FileItemTypeLink || typedName)) {
    OnRemoteLinkOpen(items.front());
    return;
  }
  items.remove_if([](const kor::FileItem& item) { return kor::IsTypeDir(item.type); });
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread || items.empty()) return;
  CloseToAbort();
  if (items.size() >= 2) {
    pendingDownloads.assign(items.begin(), items.end());
    for (kor::FileItem& item : pendingDownloads) {
      // The id is stored in pendingDownloads through the reference before the command is issued,
      // because the response is matched by it. A single download is not entered in the list, so
      // its answer finds the list empty and may close the dialog straight away.
      item.operationId = kor::GenerateUUID();
      thread->FileDownloadStart(item.remoteDir, item.name, wxString(), dialogId, item.operationId,
                                kor::NET_USER_DATA_DEFAULT());
    }
  } else {
    const kor::FileItem& item = items.front();
    thread->FileDownloadStart(item.remoteDir, item.name, wxString(), dialogId, kor::GenerateUUID(),
                              kor::NET_USER_DATA_DEFAULT());
  }
}

void NetFileDialog::OnRemoteLinkOpen(kor::FileItem item) {
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return;
  CloseToAbort();
  // selectionMode goes along with the request, and OnLinkOpenResponse looks at it again to decide
  // whether a file answer is handled as a download.
  thread->LinkOpenStart(item.remoteDir, item.name, wxString(), selectionMode, dialogId, kor::GenerateUUID());
}

// Determines one target, asks before replacing a listed file, then uploads localFile. If no target
// comes out, nothing happens.
void NetFileDialog::OnRemoteFileSave() {
  auto* ftp = AsAccountFTP(GetAccount());
  const kor::ServerType serverType = ftp ? ftp->GetServerType() : kor::ServerTypeAuto;
  kor::FileItemList selected;
  kor::GetSelectedFileItems(ListctrlDirectory, selected);
  const wxString text = TextctrlFile->GetValue();
  // Before a connection there is no listed folder to rely on, so the text of the folder box is
  // used.
  const wxString folder = connected ? currentRemoteDirectory : ComboboxCurrentdirectory->GetValue();
  kor::FileItemList items;
  // The text is also read when nothing is selected, which is how an untouched proposed name is
  // saved.
  if (typedName || selected.empty()) {
    kor::ParseFTPFileList(serverType, currentAccountId, folder, text, ListctrlDirectory, items);
  } else {
    for (kor::FileItem& item : selected) {
      if (kor::IsTypeDir(item.type)) continue;
      // The file goes to the folder worked out above, whatever directory the row's item carries.
      item.remoteDir = folder;
      items.push_back(item);
    }
  }
  if (items.empty()) return;
  const kor::FileItem target = items.front();
  const long row = kor::FindItemByName(ListctrlDirectory, target.name);
  if (row != -1) {
    auto* shown = reinterpret_cast<kor::FileItem*>(ListctrlDirectory->GetItemData(row));
    // A row of the same name counts as a conflict only if it belongs to that folder. Any answer
    // other than Yes cancels the save and leaves the dialog open.
    if (shown && shown->remoteDir == folder) {
      const wxString message =
          wxString::Format("The file, %s, already exists on the server.\nDo you want to replace it?", target.name);
      if (wxMessageBox(message, _("File Already Exists"), wxYES_NO, this) != wxYES) return;
    }
  }
  if (kor::NetThreadFileBased* thread = GetThread()) {
    CloseToAbort();
    thread->FileUploadStart(kor::BuildPathFromParts(serverType, target.remoteDir, target.name, false), localFile,
                            dialogId, kor::GenerateUUID(), kor::NET_USER_DATA_DEFAULT());
  }
}

// ---- transfer responses ----

void NetFileDialog::HandleDownloadResponse(korCommandEvent& event, int reportId) {
  // Shared by downloads, checksum answers and links that turn out to be files; reportId selects
  // the event the manager receives.
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  // The entry is removed on failure too, so a failed file does not block the others. With three
  // downloads the first two answers leave the list non-empty, and the third can close the dialog
  // if it succeeded.
  for (auto it = pendingDownloads.begin(); it != pendingDownloads.end(); ++it) {
    if (it->operationId == data->operationId) {
      pendingDownloads.erase(it);
      break;
    }
  }
  if (data->success) {
    // The received record goes with its event, so the manager needs a copy of its own. The copy
    // carries this dialog's id as requester.
    auto* report = new kor::NetEventData(*data);
    report->requesterId = dialogId;
    report->success = true;
    PostReport(reportId, report);
    kor::NetThreadFileBased* thread = GetThread();
    // Closing ends the connection, so it has to wait until no download is pending and the worker's
    // queue is empty.
    if (pendingDownloads.empty() && CheckboxClose->GetValue() && thread && thread->GetCommandQueueLength() == 0) {
      OnClose();
    }
  }
  // Still valid after OnClose, which hides the dialog or ends its modal loop but does not destroy
  // the controls.
  Gauge->SetValue(0);
  SetStatusText0(data->message);
}

void NetFileDialog::OnFileDownloadResponse(korCommandEvent& event) {
  HandleDownloadResponse(event, kor::NetIdManagerFileDownload);
}

void NetFileDialog::OnRemoteCRCResponse(korCommandEvent& event) {
  HandleDownloadResponse(event, kor::NetIdManagerFileRemoteCRC);
}

void NetFileDialog::OnFileUploadResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (data->success) {
    auto* report = new kor::NetEventData(*data);
    report->requesterId = dialogId;
    report->success = true;
    report->savedAs = true;
    auto* ftp = AsAccountFTP(GetAccount());
    report->url =
        ftp ? kor::BuildEscapedURL(ftp, ftp->GetHostName(), ftp->GetPort(), data->remotePath, false) : wxString();
    // The upload was started with default user data, so the caller's own data is put in here.
    report->userData = userData;
    PostReport(kor::NetIdManagerFileUpload, report);
    kor::NetThreadFileBased* thread = GetThread();
    // The dialog closes only when the queue is empty and the box is ticked. In the other cases the
    // folder is listed again so that the new file appears.
    if (!thread || thread->GetCommandQueueLength() != 0) {
      OnRemoteListDirectory();
    } else if (CheckboxClose->GetValue()) {
      OnClose();
    } else {
      OnRemoteListDirectory();
    }
  }
  Gauge->SetValue(0);
  SetStatusText0(data->message);
}

// Each branch restores the button itself or through the handler it calls, so there is no common
// AbortToClose at the top.
void NetFileDialog::OnLinkOpenResponse(korCommandEvent& event) {
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (!data->success) {
    AbortToClose();
    return;
  }
  if (data->itemType == kor::FileItemTypeLinkFile) {
    // In selection mode a link to a file is not reported as a download; the answer just updates
    // the status.
    if (selectionMode) {
      AbortToClose();
      Gauge->SetValue(0);
      SetStatusText0(data->message);
    } else {
      HandleDownloadResponse(event, kor::NetIdManagerFileDownload);
    }
  } else if (data->itemType == kor::FileItemTypeLinkDirectory) {
    // For a folder the answer carries the listing, so it takes the same path as a normal list
    // response.
    OnListResponse(event);
  } else {
    AbortToClose();
  }
}

void NetFileDialog::OnBatchDownloadResponse(korCommandEvent& event) { (void)event; }

// The gauge and the status bar follow a transfer: begin, counts, end.
void NetFileDialog::OnProgressResponse(korCommandEvent& event) {
  // The close button is left alone here, as the transfer's own answer puts it back.
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  kor::ShowTransferProgress(event.GetId(), *data, saveMode, !saveMode, Gauge, StatusbarDialog);
}

// ---- file operations ----

void NetFileDialog::OnListctrlDirectoryBeginLabelEdit(wxListEvent& event) { event.Skip(); }
void NetFileDialog::OnListctrlDirectoryDeleteItem(wxListEvent& event) { event.Skip(); }
void NetFileDialog::OnListctrlDirectoryDeleteAllItems(wxListEvent& event) { event.Skip(); }

void NetFileDialog::OnListctrlDirectoryRightClick(wxListEvent& event) {
  const int selected = ListctrlDirectory->GetSelectedItemCount();
  wxMenu menu;
  menu.Append(ID_MENU_MAKE_DIRECTORY, _("&Make Directory"));
  menu.Append(ID_MENU_CREATE_FILE, _("&Create New File"));
  // Creating is possible without a selection, deleting needs at least one row, and renaming
  // exactly one.
  if (selected > 0) {
    menu.AppendSeparator();
    menu.Append(ID_MENU_DELETE, _("D&elete"));
    if (selected == 1) menu.Append(ID_MENU_RENAME, _("&Rename"));
  }
  PopupMenu(&menu);
  event.Skip();
}

// True asks for a folder and false for a file. An edit of the new row's label ends in
// OnListctrlDirectoryEndLabelEdit.
void NetFileDialog::OnMakeRemoteDirectory(wxCommandEvent&) { AddPlaceholder(true); }

void NetFileDialog::OnCreateRemoteFile(wxCommandEvent&) { AddPlaceholder(false); }

void NetFileDialog::OnListctrlDirectoryEndLabelEdit(wxListEvent& event) {
  // The event is passed on only if TakeNameEdit returns true.
  if (TakeNameEdit(event)) event.Skip();
}

void NetFileDialog::OnRemoteRename(wxCommandEvent&) { RenameSelected(); }

void NetFileDialog::OnRemoteDelete(wxCommandEvent&) { DeleteSelected(); }

// The second argument, true here and in the next four handlers, has the abort button turned back
// into the close button.
void NetFileDialog::OnFileDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetFileDialog::OnFileCreateResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetFileDialog::OnFolderCreateResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetFileDialog::OnFolderDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetFileDialog::OnRenameResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
// A delete never turned the button into "Abort": its answer leaves it alone.
void NetFileDialog::OnBatchDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, false); }
