// The two-pane remote browser: creation, the remote pane and the transfers between the panes.
// The local pane is in NetBrowserLocal.cpp.
#include "NetBrowserDialog.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dirctrl.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/treectrl.h>

#include "Account.h"
#include "NetListHelpers.h"
#include "NetManager.h"
#include "NetManagerGuiWindows.h"
#include "NetRemotePane.h"
#include "NetThread.h"
#include "NetTypes.h"
#include "korHelpers.h"

using kor::korCommandEvent;

namespace {

// The notice of a finished upload that the manager passes on.
constexpr int kNetIdBrowserUploadNotice = 13017;

}  // namespace

std::set<int32_t> NetBrowserDialogEventIds() { return {11999, 13999}; }

wxIMPLEMENT_DYNAMIC_CLASS(NetBrowserDialog, korDialog);

typedef void (wxEvtHandler::*NetBrowserEventFunction)(korCommandEvent&);
#define EVT_BROWSER_ACCOUNT_EVENT(id, func) \
  wx__DECLARE_EVT1(korEVT_NET_ACCOUNT_EVENT, id, wxEVENT_HANDLER_CAST(NetBrowserEventFunction, func))
#define EVT_BROWSER_PROTOCOL_EVENT(id, func) \
  wx__DECLARE_EVT1(korEVT_NET_PROTOCOL_EVENT, id, wxEVENT_HANDLER_CAST(NetBrowserEventFunction, func))

// clang-format off
wxBEGIN_EVENT_TABLE(NetBrowserDialog, korDialog)
  EVT_INIT_DIALOG(NetBrowserDialog::OnInitDialog)
  EVT_CLOSE(NetBrowserDialog::OnCloseWindow)
  EVT_WINDOW_DESTROY(NetBrowserDialog::OnDestroy)
  EVT_SIZE(NetBrowserDialog::OnSize)
  EVT_BUTTON(ID_BUTTON_ACCOUNTS, NetBrowserDialog::OnButtonAccountsClick)
  EVT_CHOICE(ID_COMBOBOX_ACCOUNTS, NetBrowserDialog::OnComboboxAccountsSelected)
  EVT_BUTTON(ID_BUTTON_CONNECT_DISCONNECT, NetBrowserDialog::OnButtonConnectDisconnectClick)
  EVT_BUTTON(ID_BITMAPBUTTON_LOCAL_HOME, NetBrowserDialog::OnBitmapbuttonLocalHomeClick)
  EVT_BUTTON(ID_BITMAPBUTTON_LOCAL_PARENT, NetBrowserDialog::OnBitmapbuttonLocalParentClick)
  EVT_BUTTON(ID_BITMAPBUTTON_LOCAL_REFRESH, NetBrowserDialog::OnBitmapbuttonLocalRefreshClick)
  EVT_COMBOBOX(ID_COMBOBOX_LOCAL_DIRECTORY, NetBrowserDialog::OnComboboxLocalDirectorySelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_LOCAL_DIRECTORY, NetBrowserDialog::OnComboboxLocalDirectoryEnter)
  EVT_BUTTON(ID_BITMAPBUTTON_LOCAL_BROWSE, NetBrowserDialog::OnBitmapbuttonLocalBrowseClick)
  EVT_COMBOBOX(ID_COMBOBOX_LOCAL_FILTER, NetBrowserDialog::OnComboboxLocalFilterSelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_LOCAL_FILTER, NetBrowserDialog::OnComboboxLocalFilterEnter)
  EVT_LIST_ITEM_ACTIVATED(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesItemActivated)
  EVT_LIST_ITEM_RIGHT_CLICK(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesRightClick)
  EVT_LIST_END_LABEL_EDIT(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesEndLabelEdit)
  EVT_LIST_BEGIN_DRAG(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesBeginDrag)
  EVT_LIST_BEGIN_RDRAG(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesBeginRDrag)
  EVT_LIST_BEGIN_LABEL_EDIT(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesBeginLabelEdit)
  EVT_LIST_DELETE_ITEM(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesDeleteItem)
  EVT_LIST_DELETE_ALL_ITEMS(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesDeleteAllItems)
  EVT_LIST_COL_CLICK(ID_LISTCTRL_LOCAL_FILES, NetBrowserDialog::OnListctrlLocalFilesColLeftClick)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_ASCII, NetBrowserDialog::OnRadiobuttonAsciiSelected)
  EVT_RADIOBUTTON(ID_RADIOBUTTON_BINARY, NetBrowserDialog::OnRadiobuttonBinarySelected)
  EVT_BUTTON(ID_BITMAPBUTTON_DOWNLOAD, NetBrowserDialog::OnBitmapbuttonDownloadClick)
  EVT_BUTTON(ID_BITMAPBUTTON_UPLOAD, NetBrowserDialog::OnBitmapbuttonUploadClick)
  EVT_BUTTON(ID_BITMAPBUTTON_REMOTE_HOME, NetBrowserDialog::OnBitmapbuttonRemoteHomeClick)
  EVT_BUTTON(ID_BITMAPBUTTON_REMOTE_PARENT, NetBrowserDialog::OnBitmapbuttonRemoteParentClick)
  EVT_BUTTON(ID_BITMAPBUTTON_REMOTE_REFRESH, NetBrowserDialog::OnBitmapbuttonRemoteRefreshClick)
  EVT_COMBOBOX(ID_COMBOBOX_REMOTE_DIRECTORY, NetBrowserDialog::OnComboboxRemoteDirectorySelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_REMOTE_DIRECTORY, NetBrowserDialog::OnComboboxRemoteDirectoryEnter)
  EVT_BUTTON(ID_BITMAPBUTTON_REMOTE_GO, NetBrowserDialog::OnBitmapbuttonRemoteGoClick)
  EVT_COMBOBOX(ID_COMBOBOX_REMOTE_FILTER, NetBrowserDialog::OnComboboxRemoteFilterSelected)
  EVT_TEXT_ENTER(ID_COMBOBOX_REMOTE_FILTER, NetBrowserDialog::OnComboboxRemoteFilterEnter)
  EVT_LIST_BEGIN_DRAG(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesBeginDrag)
  EVT_LIST_BEGIN_RDRAG(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesBeginRDrag)
  EVT_LIST_ITEM_ACTIVATED(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesItemActivated)
  EVT_LIST_BEGIN_LABEL_EDIT(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesBeginLabelEdit)
  EVT_LIST_END_LABEL_EDIT(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesEndLabelEdit)
  EVT_LIST_DELETE_ITEM(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesDeleteItem)
  EVT_LIST_DELETE_ALL_ITEMS(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesDeleteAllItems)
  EVT_LIST_ITEM_RIGHT_CLICK(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesRightClick)
  EVT_LIST_COL_CLICK(ID_LISTCTRL_REMOTE_FILES, NetBrowserDialog::OnListctrlRemoteFilesColLeftClick)
  EVT_BUTTON(ID_BTN_COLLAPSE_TREE, NetBrowserDialog::OnBtnCollapseTreeClick)
  EVT_CHECKBOX(ID_CHECKBOX_HIDE_DIRECTORIES, NetBrowserDialog::OnCheckboxHideDirectoriesClick)
  EVT_BUTTON(ID_BUTTON_ABORT_CLOSE, NetBrowserDialog::OnButtonAbortCloseClick)
  EVT_MENU(ID_MENU_REMOTE_DOWNLOAD, NetBrowserDialog::OnRemoteDownload)
  EVT_MENU(ID_MENU_MAKE_REMOTE_DIRECTORY, NetBrowserDialog::OnMakeRemoteDirectory)
  EVT_MENU(ID_MENU_CREATE_REMOTE_FILE, NetBrowserDialog::OnCreateRemoteFile)
  EVT_MENU(ID_MENU_REMOTE_DELETE, NetBrowserDialog::OnRemoteDelete)
  EVT_MENU(ID_MENU_REMOTE_RENAME, NetBrowserDialog::OnRemoteRename)
  EVT_MENU(ID_MENU_REMOTE_UPLOAD, NetBrowserDialog::OnRemoteUpload)
  EVT_MENU(ID_MENU_MAKE_LOCAL_DIRECTORY, NetBrowserDialog::OnMakeLocalDirectory)
  EVT_MENU(ID_MENU_CREATE_LOCAL_FILE, NetBrowserDialog::OnCreateLocalFile)
  EVT_MENU(ID_MENU_LOCAL_DELETE, NetBrowserDialog::OnLocalDelete)
  EVT_MENU(ID_MENU_LOCAL_RENAME, NetBrowserDialog::OnLocalRename)
  EVT_BROWSER_ACCOUNT_EVENT(wxID_ANY, NetBrowserDialog::OnAccountEvent)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdConnect, NetBrowserDialog::OnConnectResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdClose, NetBrowserDialog::OnCloseResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdStatus, NetBrowserDialog::OnDefaultResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdManagerFileDownload, NetBrowserDialog::OnDefaultResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdManagerFileUpload, NetBrowserDialog::OnDefaultResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFolderDownload, NetBrowserDialog::OnFolderDownloadResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFolderUpload, NetBrowserDialog::OnFolderUploadResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFileDownload, NetBrowserDialog::OnFileDownloadResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFileUpload, NetBrowserDialog::OnFileUploadResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFileDelete, NetBrowserDialog::OnFileDeleteResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFileCreate, NetBrowserDialog::OnFileCreateResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFolderCreate, NetBrowserDialog::OnFolderCreateResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdFolderDelete, NetBrowserDialog::OnFolderDeleteResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdRename, NetBrowserDialog::OnRenameResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdBatchDelete, NetBrowserDialog::OnBatchDeleteResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdList, NetBrowserDialog::OnListResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdProgress, NetBrowserDialog::OnProgressResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdTransferBegin, NetBrowserDialog::OnProgressResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdTransferEnd, NetBrowserDialog::OnProgressResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdLinkOpen, NetBrowserDialog::OnLinkOpenResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdBatchDownload, NetBrowserDialog::OnBatchDownloadResponse)
  EVT_BROWSER_PROTOCOL_EVENT(kor::NetIdBatchUpload, NetBrowserDialog::OnBatchUploadResponse)
wxEND_EVENT_TABLE()
// clang-format on

NetBrowserDialog::NetBrowserDialog() { Init(); }

NetBrowserDialog::NetBrowserDialog(kor::NetManager* netManager, wxWindow* parent, int id, const wxString& caption,
                                   const wxPoint& pos, const wxSize& size, long style) {
  Init();
  Create(netManager, parent, id, caption, pos, size, style);
}

NetBrowserDialog::~NetBrowserDialog() = default;

void NetBrowserDialog::Init() {
  InitPane();
  pointingTree = false;
}

bool NetBrowserDialog::Create(kor::NetManager* netManager, wxWindow* parent, int id, const wxString& caption,
                              const wxPoint& pos, const wxSize& size, long style) {
  CreatePaneDialog(netManager, parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  if (wxTreeCtrl* tree = GenericdirctrlLocal->GetTreeCtrl()) {
    tree->Bind(wxEVT_TREE_ITEM_ACTIVATED, &NetBrowserDialog::OnItemActivatedTree, this);
    tree->Bind(wxEVT_TREE_SEL_CHANGED, &NetBrowserDialog::OnItemActivatedTree, this);
  }
  if (manager) {
    if (wxImageList* images = manager->GetImageList()) {
      ListctrlRemoteFiles->SetImageList(images, wxIMAGE_LIST_SMALL);
      ListctrlLocalFiles->SetImageList(images, wxIMAGE_LIST_SMALL);
    }
  }
  return true;
}

void NetBrowserDialog::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  const long bitmapStyle = wxBU_AUTODRAW;
  auto bitmapButton = [this, bitmapStyle](int id) {
    return new wxBitmapButton(this, id, wxNullBitmap, wxDefaultPosition, wxDefaultSize, bitmapStyle);
  };

  // The account row.
  auto* accountsRow = new wxFlexGridSizer(1, 3, 0, 0);
  accountsRow->AddGrowableRow(0);
  accountsRow->AddGrowableCol(1);
  top->Add(accountsRow, 0, wxEXPAND | wxALL, 0);
  ButtonAccounts = new wxButton(this, ID_BUTTON_ACCOUNTS, _("Accounts"));
  accountsRow->Add(ButtonAccounts, 0, wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  ComboboxAccounts = new wxChoice(this, ID_COMBOBOX_ACCOUNTS);
  accountsRow->Add(ComboboxAccounts, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP, 5);
  ButtonConnectDisconnect = new wxButton(this, ID_BUTTON_CONNECT_DISCONNECT, _("Connect"));
  accountsRow->Add(ButtonConnectDisconnect, 0,
                   wxALIGN_CENTER_HORIZONTAL | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

  // The panes row: local column, transfer column, remote column.
  auto* panes = new wxBoxSizer(wxHORIZONTAL);
  top->Add(panes, 1, wxEXPAND | wxALL, 0);

  auto* localColumn = new wxBoxSizer(wxVERTICAL);
  panes->Add(localColumn, 1, wxEXPAND | wxALL, 0);
  auto* localBar = new wxBoxSizer(wxHORIZONTAL);
  localColumn->Add(localBar, 0, wxEXPAND | wxALL, 0);
  const int barFlags = wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP;
  BitmapbuttonLocalHome = bitmapButton(ID_BITMAPBUTTON_LOCAL_HOME);
  localBar->Add(BitmapbuttonLocalHome, 0, barFlags, 5);
  BitmapbuttonLocalParent = bitmapButton(ID_BITMAPBUTTON_LOCAL_PARENT);
  localBar->Add(BitmapbuttonLocalParent, 0, barFlags, 5);
  BitmapbuttonLocalRefresh = bitmapButton(ID_BITMAPBUTTON_LOCAL_REFRESH);
  localBar->Add(BitmapbuttonLocalRefresh, 0, barFlags, 5);
  ComboboxLocalDirectory = new wxComboBox(this, ID_COMBOBOX_LOCAL_DIRECTORY, wxString(), wxDefaultPosition,
                                          wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  localBar->Add(ComboboxLocalDirectory, 1, barFlags, 5);
  BitmapbuttonLocalBrowse = bitmapButton(ID_BITMAPBUTTON_LOCAL_BROWSE);
  BitmapbuttonLocalBrowse->Show(false);
  BitmapbuttonLocalBrowse->Enable(false);
  localBar->Add(BitmapbuttonLocalBrowse, 0, barFlags, 5);
  ComboboxLocalFilter = new wxComboBox(this, ID_COMBOBOX_LOCAL_FILTER, wxString(), wxDefaultPosition,
                                       wxSize(90, -1), 0, nullptr, wxCB_DROPDOWN);
  ComboboxLocalFilter->Show(false);
  ComboboxLocalFilter->Enable(false);
  localBar->Add(ComboboxLocalFilter, 0, barFlags, 5);
  auto* localLists = new wxBoxSizer(wxHORIZONTAL);
  localColumn->Add(localLists, 1, wxEXPAND | wxBOTTOM, 5);
  GenericdirctrlLocal = new wxGenericDirCtrl(this, ID_GENERICDIRCTRL_LOCAL, wxString(), wxDefaultPosition,
                                             wxSize(100, 100),
                                             wxDIRCTRL_DIR_ONLY | wxDIRCTRL_EDIT_LABELS | wxBORDER_SIMPLE, wxString(),
                                             0);
  localLists->Add(GenericdirctrlLocal, 2, wxEXPAND | wxLEFT | wxTOP, 5);
  ListctrlLocalFiles = new wxListCtrl(this, ID_LISTCTRL_LOCAL_FILES, wxDefaultPosition, wxSize(200, 350),
                                      wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_SIMPLE);
  localLists->Add(ListctrlLocalFiles, 3, wxEXPAND | wxLEFT | wxTOP, 5);

  auto* transferColumn = new wxBoxSizer(wxHORIZONTAL);
  panes->Add(transferColumn, 0, wxEXPAND | wxALL, 5);
  transferColumn->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                      wxEXPAND | wxTOP | wxBOTTOM, 5);
  auto* transferButtons = new wxBoxSizer(wxVERTICAL);
  transferColumn->Add(transferButtons, 0, wxEXPAND | wxALL, 0);
  auto hiddenText = [this](const wxString& label) {
    auto* text = new wxStaticText(this, wxID_STATIC, label);
    text->Show(false);
    text->Enable(false);
    return text;
  };
  transferButtons->Add(hiddenText(_("A")), 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);
  RadiobuttonAscii = new wxRadioButton(this, ID_RADIOBUTTON_ASCII, wxString());
  RadiobuttonAscii->SetValue(false);
  RadiobuttonAscii->Show(false);
  RadiobuttonAscii->Enable(false);
  transferButtons->Add(RadiobuttonAscii, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 3);
  transferButtons->Add(hiddenText(_("B")), 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxTOP, 5);
  RadiobuttonBinary = new wxRadioButton(this, ID_RADIOBUTTON_BINARY, wxString());
  RadiobuttonBinary->SetValue(true);
  RadiobuttonBinary->Show(false);
  RadiobuttonBinary->Enable(false);
  transferButtons->Add(RadiobuttonBinary, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxTOP | wxBOTTOM, 3);
  transferButtons->Add(5, 5, 1, 0, 0);
  BitmapbuttonDownload = bitmapButton(ID_BITMAPBUTTON_DOWNLOAD);
  transferButtons->Add(BitmapbuttonDownload, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);
  BitmapbuttonUpload = bitmapButton(ID_BITMAPBUTTON_UPLOAD);
  transferButtons->Add(BitmapbuttonUpload, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP | wxBOTTOM, 5);
  transferButtons->Add(5, 5, 1, 0, 0);
  transferColumn->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_VERTICAL), 0,
                      wxEXPAND | wxTOP | wxBOTTOM, 5);

  auto* remoteColumn = new wxBoxSizer(wxVERTICAL);
  panes->Add(remoteColumn, 1, wxEXPAND | wxALL, 0);
  auto* remoteBar = new wxBoxSizer(wxHORIZONTAL);
  remoteColumn->Add(remoteBar, 0, wxEXPAND | wxALL, 0);
  BitmapbuttonRemoteHome = bitmapButton(ID_BITMAPBUTTON_REMOTE_HOME);
  remoteBar->Add(BitmapbuttonRemoteHome, 0, barFlags, 5);
  BitmapbuttonRemoteParent = bitmapButton(ID_BITMAPBUTTON_REMOTE_PARENT);
  remoteBar->Add(BitmapbuttonRemoteParent, 0, barFlags, 5);
  BitmapbuttonRemoteRefresh = bitmapButton(ID_BITMAPBUTTON_REMOTE_REFRESH);
  remoteBar->Add(BitmapbuttonRemoteRefresh, 0, barFlags, 5);
  ComboboxRemoteDirectory = new wxComboBox(this, ID_COMBOBOX_REMOTE_DIRECTORY, wxString(), wxDefaultPosition,
                                           wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  remoteBar->Add(ComboboxRemoteDirectory, 1, barFlags, 5);
  BitmapbuttonRemoteGo = bitmapButton(ID_BITMAPBUTTON_REMOTE_GO);
  remoteBar->Add(BitmapbuttonRemoteGo, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
  ComboboxRemoteFilter = new wxComboBox(this, ID_COMBOBOX_REMOTE_FILTER, wxString(), wxDefaultPosition,
                                        wxSize(90, -1), 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
  remoteBar->Add(ComboboxRemoteFilter, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT | wxTOP, 5);
  auto* remoteListRow = new wxBoxSizer(wxHORIZONTAL);
  remoteColumn->Add(remoteListRow, 1, wxEXPAND | wxBOTTOM, 5);
  ListctrlRemoteFiles = new wxListCtrl(this, ID_LISTCTRL_REMOTE_FILES, wxDefaultPosition, wxSize(200, 350),
                                       wxLC_REPORT | wxLC_EDIT_LABELS | wxBORDER_SIMPLE);
  remoteListRow->Add(ListctrlRemoteFiles, 1, wxEXPAND | wxRIGHT | wxTOP, 5);

  // The options row.
  auto* options = new wxBoxSizer(wxHORIZONTAL);
  top->Add(options, 0, wxEXPAND | wxALL, 0);
  BtnCollapseTree = bitmapButton(ID_BTN_COLLAPSE_TREE);
  options->Add(BtnCollapseTree, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  options->Add(5, 5, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  CheckboxHideDirectories = new wxCheckBox(this, ID_CHECKBOX_HIDE_DIRECTORIES, _("Hide Directories"),
                                           wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT);
  CheckboxHideDirectories->SetValue(false);
  options->Add(CheckboxHideDirectories, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);
  CheckboxSortListing = new wxCheckBox(this, ID_CHECKBOX_SORT_LISTING, _("Sort Listing"), wxDefaultPosition,
                                       wxDefaultSize, wxALIGN_RIGHT);
  CheckboxSortListing->SetValue(false);
  CheckboxSortListing->Show(false);
  CheckboxSortListing->Enable(false);
  options->Add(CheckboxSortListing, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT | wxTOP, 5);

  // The progress row.
  auto* progress = new wxBoxSizer(wxHORIZONTAL);
  top->Add(progress, 0, wxEXPAND | wxALL, 0);
  GaugeProgress = new wxGauge(this, ID_GAUGE_PROGRESS, 100, wxDefaultPosition, wxDefaultSize, wxGA_HORIZONTAL);
  GaugeProgress->SetValue(1);
  progress->Add(GaugeProgress, 1, wxALIGN_CENTER_VERTICAL | wxLEFT | wxTOP | wxBOTTOM, 5);
  ButtonAbortClose = new wxButton(this, ID_BUTTON_ABORT_CLOSE, _("Close"));
  progress->Add(ButtonAbortClose, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  StatusbarDialog = new wxStatusBar(this, ID_STATUSBAR_DIALOG, wxSTB_SIZEGRIP | wxBORDER_NONE);
  StatusbarDialog->SetFieldsCount(1);
  const int widths[] = {-1};
  StatusbarDialog->SetStatusWidths(1, widths);
  top->Add(StatusbarDialog, 0, wxEXPAND | wxALL, 5);

  PaneControls controls;
  controls.accounts = ComboboxAccounts;
  controls.connect = ButtonConnectDisconnect;
  controls.folder = ComboboxRemoteDirectory;
  controls.filter = ComboboxRemoteFilter;
  controls.list = ListctrlRemoteFiles;
  controls.hideFolders = CheckboxHideDirectories;
  controls.gauge = GaugeProgress;
  controls.abortClose = ButtonAbortClose;
  controls.status = StatusbarDialog;
  SetPaneControls(controls);
}

// ---- initialisation, pictures, the tree toggle and closing ----

void NetBrowserDialog::OnInitDialog(wxInitDialogEvent& event) {
  kor::MakeFileListColumns(ListctrlRemoteFiles);
  kor::MakeFileListColumns(ListctrlLocalFiles);
  LoadAccountsToComboBox();
  SelectInitialAccount();
  currentLocalDirectory = wxGetHomeDir();
  if (!currentAccountId.empty()) {
    if (auto* ftp = kor::AsAccountFTP(account)) {
      const wxString root = ftp->GetInitialLocalDirectory();
      if (!root.empty() && wxDirExists(root)) currentLocalDirectory = root;
    }
  }
  PointTreeAt(currentLocalDirectory);
  UpdateLocalFileList();
  Fit();
  Layout();
  GaugeProgress->SetValue(0);
  EnableControls();
  initialised = true;
  event.Skip();
}

void NetBrowserDialog::OnSize(wxSizeEvent& event) {
  if (initialised) {
    kor::SetFileListColumnWidths(ListctrlRemoteFiles);
    kor::SetFileListColumnWidths(ListctrlLocalFiles);
  }
  event.Skip();
}

void NetBrowserDialog::SetBitmap(int id, wxBitmap bitmap, bool alternate) {
  if (id == ID_BTN_COLLAPSE_TREE) {
    (alternate ? treeHiddenBitmap : treeShownBitmap) = bitmap;
    return;
  }
  std::vector<wxBitmapButton*> buttons;
  switch (id) {
    case ID_BITMAPBUTTON_LOCAL_PARENT: buttons = {BitmapbuttonLocalParent}; break;
    case ID_BITMAPBUTTON_LOCAL_REFRESH: buttons = {BitmapbuttonLocalRefresh}; break;
    case ID_BITMAPBUTTON_LOCAL_BROWSE: buttons = {BitmapbuttonLocalBrowse}; break;
    case ID_BITMAPBUTTON_DOWNLOAD: buttons = {BitmapbuttonDownload}; break;
    case ID_BITMAPBUTTON_UPLOAD: buttons = {BitmapbuttonUpload}; break;
    case ID_BITMAPBUTTON_REMOTE_HOME: buttons = {BitmapbuttonLocalHome, BitmapbuttonRemoteHome}; break;
    case ID_BITMAPBUTTON_REMOTE_PARENT: buttons = {BitmapbuttonRemoteParent}; break;
    case ID_BITMAPBUTTON_REMOTE_REFRESH: buttons = {BitmapbuttonRemoteRefresh}; break;
    case ID_BITMAPBUTTON_REMOTE_GO: buttons = {BitmapbuttonRemoteGo}; break;
    default: return;
  }
  for (wxBitmapButton* button : buttons) {
    button->SetBitmapLabel(bitmap);
    button->InvalidateBestSize();
  }
  Layout();
}

void NetBrowserDialog::ShowFolderTree(bool show) {
  BtnCollapseTree->SetBitmapLabel(show ? treeShownBitmap : treeHiddenBitmap);
  BtnCollapseTree->InvalidateBestSize();
  GenericdirctrlLocal->Show(show);
  Layout();
}

bool NetBrowserDialog::IsFolderTreeShown() const { return GenericdirctrlLocal->IsShown(); }

void NetBrowserDialog::OnBtnCollapseTreeClick(wxCommandEvent& event) {
  const wxSize minimum = GetMinSize();
  SetMinSize(GetSize());
  const bool show = !GenericdirctrlLocal->IsShown();
  GenericdirctrlLocal->Show(show);
  BtnCollapseTree->SetBitmapLabel(show ? treeShownBitmap : treeHiddenBitmap);
  if (GetSizer()) GetSizer()->Layout();
  Fit();
  Layout();
  SetMinSize(minimum);
  event.Skip();
}

bool NetBrowserDialog::GetHideDirectories() const { return CheckboxHideDirectories->GetValue(); }

void NetBrowserDialog::SetHideDirectories(bool hide) { CheckboxHideDirectories->SetValue(hide); }

void NetBrowserDialog::OnClose() {
  EndConnection();
  Show(false);
}

void NetBrowserDialog::OnButtonAbortCloseClick(wxCommandEvent& event) { AbortOrClose(event); }

void NetBrowserDialog::OnCloseWindow(wxCloseEvent& event) {
  // Without a worker there is nothing to abort: the window closes (hides) as asked.
  if (!GetThread() || AskAbort()) {
    OnClose();
  } else if (event.CanVeto()) {
    event.Veto();
    return;
  }
  event.Skip();
}

void NetBrowserDialog::OnDestroy(wxWindowDestroyEvent& event) {
  if (event.GetWindow() == this && GenericdirctrlLocal) {
    if (wxTreeCtrl* tree = GenericdirctrlLocal->GetTreeCtrl()) {
      tree->Unbind(wxEVT_TREE_ITEM_ACTIVATED, &NetBrowserDialog::OnItemActivatedTree, this);
      tree->Unbind(wxEVT_TREE_SEL_CHANGED, &NetBrowserDialog::OnItemActivatedTree, this);
    }
  }
  event.Skip();
}

void NetBrowserDialog::OnRadiobuttonAsciiSelected(wxCommandEvent& event) { event.Skip(); }
void NetBrowserDialog::OnRadiobuttonBinarySelected(wxCommandEvent& event) { event.Skip(); }

// ---- accounts, connection and navigation ----

void NetBrowserDialog::AccountBoxesLoaded(kor::AccountFTP* ftp) {
  if (ftp && !currentAccountId.empty()) {
    const wxString root = ftp->GetInitialLocalDirectory();
    if (!root.empty() && wxDirExists(root)) SetCurrentLocalDirectory(root);
  }
}

void NetBrowserDialog::OnComboboxAccountsSelected(wxCommandEvent& event) {
  SelectChosenAccount();
  event.Skip();
}

void NetBrowserDialog::OnButtonAccountsClick(wxCommandEvent& event) {
  ShowAccountManager();
  event.Skip();
}

void NetBrowserDialog::OnButtonConnectDisconnectClick(wxCommandEvent& event) {
  SetStatusText0(wxString());
  if (kor::NetThreadFileBased* thread = GetThread()) {
    if (connected) {
      // Behind whatever is queued already.
      thread->CloseStart(dialogId, kor::GenerateUUID());
    } else {
      CloseToAbort();
      OnRemoteListDirectory();
    }
  }
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonRemoteHomeClick(wxCommandEvent& event) {
  ListHomeDirectory();
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonRemoteParentClick(wxCommandEvent& event) {
  OnRemoteDirectoryUp();
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonRemoteRefreshClick(wxCommandEvent& event) {
  if (GetThread()) {
    CloseToAbort();
    OnRemoteListDirectory();
  }
  event.Skip();
}

void NetBrowserDialog::OnComboboxRemoteDirectorySelected(wxCommandEvent& event) { event.Skip(); }

void NetBrowserDialog::TypedPath() {
  RememberTypedPath();
  OnRemoteListDirectory();
}

void NetBrowserDialog::OnComboboxRemoteDirectoryEnter(wxCommandEvent& event) {
  TypedPath();
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonRemoteGoClick(wxCommandEvent& event) {
  TypedPath();
  event.Skip();
}

void NetBrowserDialog::OnAccountEvent(korCommandEvent& event) { HandleAccountEvent(event); }

void NetBrowserDialog::OnConnectResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  connected = data->success;
  EnableControls();
}

void NetBrowserDialog::OnCloseResponse(korCommandEvent& event) {
  AbortToClose();
  if (!dynamic_cast<kor::NetEventData*>(event.GetClientObject())) return;
  connected = false;
  EnableControls();
}

void NetBrowserDialog::OnDefaultResponse(korCommandEvent& event) {
  // The record goes with the event.
  (void)event;
}

// ---- listing, sorting and filter ----

void NetBrowserDialog::OnListResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (data->success) TakeListing(*data);
  SetStatusText0(data->message);
}

void NetBrowserDialog::OnListctrlRemoteFilesColLeftClick(wxListEvent& event) { SortByColumn(event); }

void NetBrowserDialog::OnCheckboxHideDirectoriesClick(wxCommandEvent& event) {
  UpdateRemoteFileList();
  event.Skip();
}

void NetBrowserDialog::OnComboboxRemoteFilterSelected(wxCommandEvent& event) {
  ProcessRemoteFilter();
  event.Skip();
}

void NetBrowserDialog::OnComboboxRemoteFilterEnter(wxCommandEvent&) { ProcessRemoteFilter(); }

// ---- remote file operations ----

void NetBrowserDialog::OnListctrlRemoteFilesBeginDrag(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlRemoteFilesBeginRDrag(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlRemoteFilesBeginLabelEdit(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlRemoteFilesDeleteItem(wxListEvent& event) { event.Skip(); }
void NetBrowserDialog::OnListctrlRemoteFilesDeleteAllItems(wxListEvent& event) { event.Skip(); }

void NetBrowserDialog::OnListctrlRemoteFilesRightClick(wxListEvent& event) {
  const int selected = ListctrlRemoteFiles->GetSelectedItemCount();
  wxMenu menu;
  if (selected > 0) {
    menu.Append(ID_MENU_REMOTE_DOWNLOAD, _("&Download"));
    menu.AppendSeparator();
  }
  menu.Append(ID_MENU_MAKE_REMOTE_DIRECTORY, _("&Make Directory"));
  menu.Append(ID_MENU_CREATE_REMOTE_FILE, _("&Create New File"));
  if (selected > 0) {
    menu.AppendSeparator();
    menu.Append(ID_MENU_REMOTE_DELETE, _("D&elete"));
    if (selected == 1) menu.Append(ID_MENU_REMOTE_RENAME, _("&Rename"));
  }
  PopupMenu(&menu);
  event.Skip();
}

void NetBrowserDialog::OnMakeRemoteDirectory(wxCommandEvent&) { AddPlaceholder(true); }

void NetBrowserDialog::OnCreateRemoteFile(wxCommandEvent&) { AddPlaceholder(false); }

void NetBrowserDialog::OnListctrlRemoteFilesEndLabelEdit(wxListEvent& event) {
  if (TakeNameEdit(event)) event.Skip();
}

void NetBrowserDialog::OnRemoteRename(wxCommandEvent&) { RenameSelected(); }

void NetBrowserDialog::OnRemoteDelete(wxCommandEvent&) { DeleteSelected(); }

void NetBrowserDialog::OnFileDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetBrowserDialog::OnFileCreateResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetBrowserDialog::OnFolderCreateResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetBrowserDialog::OnFolderDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetBrowserDialog::OnRenameResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }
void NetBrowserDialog::OnBatchDeleteResponse(korCommandEvent& event) { HandleOperationResponse(event, true); }

void NetBrowserDialog::OnProgressResponse(korCommandEvent& event) {
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  kor::ShowTransferProgress(event.GetId(), *data, data->command == kor::NetCmdFileUpload,
                            data->command == kor::NetCmdFileDownload, GaugeProgress, StatusbarDialog);
}

// ---- transfers ----

void NetBrowserDialog::OnBitmapbuttonDownloadClick(wxCommandEvent& event) {
  OnRemoteDownload(event);
  event.Skip();
}

void NetBrowserDialog::OnBitmapbuttonUploadClick(wxCommandEvent& event) {
  OnRemoteUpload(event);
  event.Skip();
}

void NetBrowserDialog::OnRemoteUpload(wxCommandEvent&) {
  kor::FileItemList items;
  kor::GetSelectedFileItems(ListctrlLocalFiles, items);
  if (items.empty()) return;
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return;
  CloseToAbort();
  thread->BatchUploadStart(currentRemoteDirectory, currentLocalDirectory, items, dialogId, kor::GenerateUUID(),
                           kor::NET_USER_DATA_DEFAULT());
}

void NetBrowserDialog::OnRemoteDownload(wxCommandEvent&) {
  kor::FileItemList items;
  kor::GetSelectedFileItems(ListctrlRemoteFiles, items);
  if (items.empty()) return;
  kor::NetThreadFileBased* thread = GetThread();
  if (!thread) return;
  CloseToAbort();
  thread->BatchDownloadStart(currentRemoteDirectory, currentLocalDirectory, items, true, dialogId,
                             kor::GenerateUUID(), kor::NET_USER_DATA_DEFAULT());
}

void NetBrowserDialog::OnListctrlRemoteFilesItemActivated(wxListEvent& event) {
  const long row = event.GetIndex();
  if (row != -1) {
    auto* entry = reinterpret_cast<kor::FileItem*>(ListctrlRemoteFiles->GetItemData(row));
    kor::NetThreadFileBased* thread = entry ? GetThread() : nullptr;
    if (thread && (entry->type == kor::FileItemTypeDirectory || entry->type == kor::FileItemTypeLink ||
                   entry->type == kor::FileItemTypeLinkDirectory)) {
      const kor::FileItem item = *entry;
      CloseToAbort();
      thread->ListStart(item.remoteDir, item.name, GetCurrentFilter(), dialogId, kor::GenerateUUID(), false, 0, -1,
                        kor::NET_USER_DATA_DEFAULT());
    }
  }
  event.Skip();
}

void NetBrowserDialog::HandleFileTransferResponse(korCommandEvent& event, int reportId) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  if (data->success && manager) {
    auto* report = new kor::NetEventData(*data);
    report->requesterId = dialogId;
    report->success = true;
    korCommandEvent notice(korEVT_NET_PROTOCOL_EVENT, reportId);
    notice.SetClientObject(report);
    manager->AddPendingEvent(notice);
  }
  GaugeProgress->SetValue(0);
  SetStatusText0(data->message);
}

void NetBrowserDialog::OnFileDownloadResponse(korCommandEvent& event) {
  HandleFileTransferResponse(event, kor::NetIdManagerFileDownload);
}

void NetBrowserDialog::OnFileUploadResponse(korCommandEvent& event) { HandleFileTransferResponse(event, kNetIdBrowserUploadNotice); }

void NetBrowserDialog::OnFolderDownloadResponse(korCommandEvent&) { AbortToClose(); }

void NetBrowserDialog::OnFolderUploadResponse(korCommandEvent&) { AbortToClose(); }

void NetBrowserDialog::OnLinkOpenResponse(korCommandEvent& event) {
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data || !data->success) return;
  if (data->itemType == kor::FileItemTypeLinkFile) {
    OnFileDownloadResponse(event);
  } else if (data->itemType == kor::FileItemTypeLinkDirectory) {
    OnListResponse(event);
  }
}

namespace {

// The names of the entries a batch left undone, joined for the status bar; empty when all were.
wxString UndoneEntries(const kor::NetEventData& data) {
  wxString names;
  for (const kor::FileItem& item : data.items) {
    if (item.done) continue;
    if (!names.empty()) names += ", ";
    names += item.name;
  }
  return names;
}

}  // namespace

void NetBrowserDialog::OnBatchDownloadResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  UpdateLocalFileList();
  // A download that failed, whole or in part, says so: the end of its last file's progress
  // would read as complete.
  const wxString undone = UndoneEntries(*data);
  if (!data->success || !undone.empty()) {
    GaugeProgress->SetValue(0);
    SetStatusText0(undone.empty() ? data->message : wxString::Format(_("Not downloaded: %s"), undone));
  }
}

void NetBrowserDialog::OnBatchUploadResponse(korCommandEvent& event) {
  AbortToClose();
  auto* data = dynamic_cast<kor::NetEventData*>(event.GetClientObject());
  if (!data) return;
  // An upload that left entries undone says which, and the message stays (a new listing would
  // replace it); the remote list is refreshed by hand.
  const wxString undone = UndoneEntries(*data);
  if (data->success && undone.empty()) OnRemoteListDirectory();
  GaugeProgress->SetValue(0);
  SetStatusText0(undone.empty() ? data->message : wxString::Format(_("Not uploaded: %s"), undone));
}
