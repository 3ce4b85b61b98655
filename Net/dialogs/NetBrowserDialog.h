// The two-pane remote browser: a local pane (a folder tree and a list of one local folder) on
// the left, a remote pane (a list of one folder of the chosen account) on the right, and between
// them Download and Upload. Like the remote file dialog it never talks to a server itself: each
// action is one command queued on the account's worker thread under the dialog's identifier,
// and the answers come back as protocol events that the network manager routes to it. The
// manager makes one browser, keeps it hidden between uses and shows it on request.
#pragma once

#include <list>
#include <set>

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "NetRemotePaneDialog.h"

class wxBitmapButton;
class wxGenericDirCtrl;
class wxRadioButton;
class wxTreeEvent;

class NetBrowserDialog : public NetRemotePaneDialog {
 public:
  enum {
    ID_NETBROWSERDIALOG = 10000,
    ID_BUTTON_ACCOUNTS = 10057,
    ID_COMBOBOX_ACCOUNTS = 10077,
    ID_BUTTON_CONNECT_DISCONNECT = 10078,
    ID_BITMAPBUTTON_LOCAL_HOME = 10075,
    ID_BITMAPBUTTON_LOCAL_PARENT = 10079,
    ID_BITMAPBUTTON_LOCAL_REFRESH = 10080,
    ID_COMBOBOX_LOCAL_DIRECTORY = 10081,
    ID_BITMAPBUTTON_LOCAL_BROWSE = 10082,
    ID_COMBOBOX_LOCAL_FILTER = 10083,
    ID_GENERICDIRCTRL_LOCAL = 10084,
    ID_LISTCTRL_LOCAL_FILES = 10085,
    ID_RADIOBUTTON_ASCII = 10033,
    ID_RADIOBUTTON_BINARY = 10034,
    ID_BITMAPBUTTON_DOWNLOAD = 10088,
    ID_BITMAPBUTTON_UPLOAD = 10089,
    ID_BITMAPBUTTON_REMOTE_HOME = 10091,
    ID_BITMAPBUTTON_REMOTE_PARENT = 10092,
    ID_BITMAPBUTTON_REMOTE_REFRESH = 10093,
    ID_COMBOBOX_REMOTE_DIRECTORY = 10094,
    ID_BITMAPBUTTON_REMOTE_GO = 10095,
    ID_COMBOBOX_REMOTE_FILTER = 10096,
    ID_LISTCTRL_REMOTE_FILES = 10090,
    ID_BTN_COLLAPSE_TREE = 10100,
    ID_CHECKBOX_HIDE_DIRECTORIES = 10097,
    ID_CHECKBOX_SORT_LISTING = 10069,
    ID_GAUGE_PROGRESS = 10098,
    ID_BUTTON_ABORT_CLOSE = 10099,
    ID_STATUSBAR_DIALOG = 10102,
    ID_MENU_REMOTE_DOWNLOAD = 10000,
    ID_MENU_MAKE_REMOTE_DIRECTORY = 10002,
    ID_MENU_CREATE_REMOTE_FILE = 10003,
    ID_MENU_REMOTE_DELETE = 10004,
    ID_MENU_REMOTE_RENAME = 10005,
    ID_MENU_REMOTE_UPLOAD = 10011,
    ID_MENU_MAKE_LOCAL_DIRECTORY = 10014,
    ID_MENU_CREATE_LOCAL_FILE = 10015,
    ID_MENU_LOCAL_DELETE = 10016,
    ID_MENU_LOCAL_RENAME = 10017
  };

  NetBrowserDialog();
  NetBrowserDialog(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                   const wxSize& size, long style);
  ~NetBrowserDialog() override;

  bool Create(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void Init();
  void CreateControls();

  // The picture of a button (10079-10095); for the tree toggle (10100) only kept, as the
  // tree-hidden picture with `alternate`, else as the tree-shown one. Other ids are ignored.
  void SetBitmap(int id, wxBitmap bitmap, bool alternate);
  // Shows or hides the local folder tree with the matching picture on the toggle button.
  void ShowFolderTree(bool show);
  bool IsFolderTreeShown() const;
  // Ends the dialog's use: the thread's commands aborted and its connection closed, then the
  // dialog hidden (it is kept for the next showing).
  void OnClose() override;

  // The remote pane (accounts, connection, navigation, listing, sorting and filter) is the
  // base's.

  // ---- the local pane ----
  // Refills the local listing and list from the current local folder.
  void UpdateLocalFileList();
  const wxString& GetCurrentLocalDirectory() const { return currentLocalDirectory; }
  // Moves the local pane to a folder (the tree follows) and refills it.
  void SetCurrentLocalDirectory(const wxString& folder);

  // What the network manager reads and sets (with the base's).
  bool GetHideDirectories() const;
  void SetHideDirectories(bool hide);
  const std::list<kor::FileItem>& GetRemoteListing() const { return remoteListing; }
  const std::list<kor::FileItem>& GetLocalListing() const { return localListing; }

  // The controls, in the order of the layout.
  wxButton* ButtonAccounts = nullptr;
  wxChoice* ComboboxAccounts = nullptr;
  wxButton* ButtonConnectDisconnect = nullptr;
  wxBitmapButton* BitmapbuttonLocalHome = nullptr;
  wxBitmapButton* BitmapbuttonLocalParent = nullptr;
  wxBitmapButton* BitmapbuttonLocalRefresh = nullptr;
  wxComboBox* ComboboxLocalDirectory = nullptr;
  wxBitmapButton* BitmapbuttonLocalBrowse = nullptr;
  wxComboBox* ComboboxLocalFilter = nullptr;
  wxGenericDirCtrl* GenericdirctrlLocal = nullptr;
  wxListCtrl* ListctrlLocalFiles = nullptr;
  wxRadioButton* RadiobuttonAscii = nullptr;
  wxRadioButton* RadiobuttonBinary = nullptr;
  wxBitmapButton* BitmapbuttonDownload = nullptr;
  wxBitmapButton* BitmapbuttonUpload = nullptr;
  wxBitmapButton* BitmapbuttonRemoteHome = nullptr;
  wxBitmapButton* BitmapbuttonRemoteParent = nullptr;
  wxBitmapButton* BitmapbuttonRemoteRefresh = nullptr;
  wxComboBox* ComboboxRemoteDirectory = nullptr;
  wxBitmapButton* BitmapbuttonRemoteGo = nullptr;
  wxComboBox* ComboboxRemoteFilter = nullptr;
  wxListCtrl* ListctrlRemoteFiles = nullptr;
  wxBitmapButton* BtnCollapseTree = nullptr;
  wxCheckBox* CheckboxHideDirectories = nullptr;
  wxCheckBox* CheckboxSortListing = nullptr;
  wxGauge* GaugeProgress = nullptr;
  wxButton* ButtonAbortClose = nullptr;
  wxStatusBar* StatusbarDialog = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnDestroy(wxWindowDestroyEvent& event);
  void OnSize(wxSizeEvent& event);
  // Remote pane.
  void OnButtonAccountsClick(wxCommandEvent& event);
  void OnComboboxAccountsSelected(wxCommandEvent& event);
  void OnButtonConnectDisconnectClick(wxCommandEvent& event);
  void OnBitmapbuttonRemoteHomeClick(wxCommandEvent& event);
  void OnBitmapbuttonRemoteParentClick(wxCommandEvent& event);
  void OnBitmapbuttonRemoteRefreshClick(wxCommandEvent& event);
  void OnComboboxRemoteDirectorySelected(wxCommandEvent& event);
  void OnComboboxRemoteDirectoryEnter(wxCommandEvent& event);
  void OnBitmapbuttonRemoteGoClick(wxCommandEvent& event);
  void OnComboboxRemoteFilterSelected(wxCommandEvent& event);
  void OnComboboxRemoteFilterEnter(wxCommandEvent& event);
  void OnListctrlRemoteFilesColLeftClick(wxListEvent& event);
  void OnCheckboxHideDirectoriesClick(wxCommandEvent& event);
  void OnListctrlRemoteFilesBeginDrag(wxListEvent& event);
  void OnListctrlRemoteFilesBeginRDrag(wxListEvent& event);
  void OnListctrlRemoteFilesItemActivated(wxListEvent& event);
  void OnListctrlRemoteFilesBeginLabelEdit(wxListEvent& event);
  void OnListctrlRemoteFilesEndLabelEdit(wxListEvent& event);
  void OnListctrlRemoteFilesDeleteItem(wxListEvent& event);
  void OnListctrlRemoteFilesDeleteAllItems(wxListEvent& event);
  void OnListctrlRemoteFilesRightClick(wxListEvent& event);
  void OnMakeRemoteDirectory(wxCommandEvent& event);
  void OnCreateRemoteFile(wxCommandEvent& event);
  void OnRemoteDelete(wxCommandEvent& event);
  void OnRemoteRename(wxCommandEvent& event);
  // Transfers.
  void OnBitmapbuttonDownloadClick(wxCommandEvent& event);
  void OnBitmapbuttonUploadClick(wxCommandEvent& event);
  void OnRemoteDownload(wxCommandEvent& event);
  void OnRemoteUpload(wxCommandEvent& event);
  void OnBtnCollapseTreeClick(wxCommandEvent& event);
  void OnButtonAbortCloseClick(wxCommandEvent& event);
  void OnRadiobuttonAsciiSelected(wxCommandEvent& event);
  void OnRadiobuttonBinarySelected(wxCommandEvent& event);
  // Local pane.
  void OnBitmapbuttonLocalHomeClick(wxCommandEvent& event);
  void OnBitmapbuttonLocalParentClick(wxCommandEvent& event);
  void OnBitmapbuttonLocalRefreshClick(wxCommandEvent& event);
  void OnComboboxLocalDirectorySelected(wxCommandEvent& event);
  void OnComboboxLocalDirectoryEnter(wxCommandEvent& event);
  void OnBitmapbuttonLocalBrowseClick(wxCommandEvent& event);
  void OnComboboxLocalFilterSelected(wxCommandEvent& event);
  void OnComboboxLocalFilterEnter(wxCommandEvent& event);
  void OnItemActivatedTree(wxTreeEvent& event);
  void OnListctrlLocalFilesItemActivated(wxListEvent& event);
  void OnListctrlLocalFilesRightClick(wxListEvent& event);
  void OnListctrlLocalFilesEndLabelEdit(wxListEvent& event);
  void OnListctrlLocalFilesBeginDrag(wxListEvent& event);
  void OnListctrlLocalFilesBeginRDrag(wxListEvent& event);
  void OnListctrlLocalFilesBeginLabelEdit(wxListEvent& event);
  void OnListctrlLocalFilesDeleteItem(wxListEvent& event);
  void OnListctrlLocalFilesDeleteAllItems(wxListEvent& event);
  void OnListctrlLocalFilesColLeftClick(wxListEvent& event);
  void OnMakeLocalDirectory(wxCommandEvent& event);
  void OnCreateLocalFile(wxCommandEvent& event);
  void OnLocalDelete(wxCommandEvent& event);
  void OnLocalRename(wxCommandEvent& event);
  // Answers.
  void OnAccountEvent(kor::korCommandEvent& event);
  void OnConnectResponse(kor::korCommandEvent& event);
  void OnCloseResponse(kor::korCommandEvent& event);
  void OnDefaultResponse(kor::korCommandEvent& event);
  void OnListResponse(kor::korCommandEvent& event);
  void OnProgressResponse(kor::korCommandEvent& event);
  void OnFileDeleteResponse(kor::korCommandEvent& event);
  void OnFileCreateResponse(kor::korCommandEvent& event);
  void OnFolderCreateResponse(kor::korCommandEvent& event);
  void OnFolderDeleteResponse(kor::korCommandEvent& event);
  void OnRenameResponse(kor::korCommandEvent& event);
  void OnBatchDeleteResponse(kor::korCommandEvent& event);
  void OnFolderDownloadResponse(kor::korCommandEvent& event);
  void OnFolderUploadResponse(kor::korCommandEvent& event);
  void OnFileDownloadResponse(kor::korCommandEvent& event);
  void OnFileUploadResponse(kor::korCommandEvent& event);
  void OnLinkOpenResponse(kor::korCommandEvent& event);
  void OnBatchDownloadResponse(kor::korCommandEvent& event);
  void OnBatchUploadResponse(kor::korCommandEvent& event);

  // Shared steps.
  void TypedPath();
  // The local pane follows an account with a local folder of its own.
  void AccountBoxesLoaded(kor::AccountFTP* ftp) override;
  // A file download or upload answer: a success reported to the manager with `reportId`.
  void HandleFileTransferResponse(kor::korCommandEvent& event, int reportId);
  // The folder tree pointed at a folder; its selection events are not taken meanwhile.
  void PointTreeAt(const wxString& folder);
  // The local folder box's text applied (an item chosen or Enter).
  void ApplyLocalDirectoryBox();

  std::list<kor::FileItem> localListing;
  wxString currentLocalDirectory;
  wxBitmap treeHiddenBitmap;
  wxBitmap treeShownBitmap;
  bool pointingTree = false;

  wxDECLARE_DYNAMIC_CLASS(NetBrowserDialog);
  wxDECLARE_EVENT_TABLE();
};

// The protocol and account event ids the browser is registered for at the network manager.
std::set<int32_t> NetBrowserDialogEventIds();
