// The remote Open and Save As dialog: the user picks an account, connects, walks the remote
// folders and chooses remote files to open, or a folder and a name to upload a local file
// under. The dialog never talks to a server itself: every action is one command queued on the
// account's worker thread (named by the dialog's own identifier as requester), and every answer
// comes back as a protocol event that the network manager routes to it. Downloads for opening
// and finished uploads are reported back to the manager (13014, 13015), which passes them on to
// the program's main window.
#pragma once

#include <list>
#include <set>

#include <wx/bitmap.h>
#include <wx/icon.h>

#include "NetRemotePaneDialog.h"

class wxBitmapButton;
class wxRadioButton;
class wxTextCtrl;

class NetFileDialog : public NetRemotePaneDialog {
 public:
  enum {
    ID_NETFILEDIALOG = 10001,
    ID_BUTTON_ACCOUNTS = 10057,
    ID_CHOICE_ACCOUNTS = 10058,
    ID_BUTTON_CONNECT = 10059,
    ID_BITMAPBUTTON_HOME = 10060,
    ID_BITMAPBUTTON_PARENTDIRECTORY = 10061,
    ID_BITMAPBUTTON_REFRESH = 10062,
    ID_COMBOBOX_CURRENTDIRECTORY = 10063,
    ID_BITMAPBUTTON_GO = 10064,
    ID_COMBOBOX_FILTER = 10065,
    ID_LISTCTRL_DIRECTORY = 10066,
    ID_CHECKBOX_HIDEDIRECTORIES = 10067,
    ID_CHECKBOX_SORTLISTING = 10069,
    ID_RADIOBUTTON_ASCII = 10033,
    ID_RADIOBUTTON_BINARY = 10034,
    ID_TEXTCTRL_FILE = 10070,
    ID_BUTTON_OPEN = 10071,
    ID_GAUGE = 10072,
    ID_CHECKBOX_CLOSE = 10073,
    ID_BUTTON_RETRIEVE_URL1 = 10086,
    ID_BUTTON_RETRIEVE_URL2 = 10087,
    ID_BUTTON_RETRIEVE_URL3 = 10103,
    ID_STATUSBAR_DIALOG = 10101,
    ID_MENU_MAKE_DIRECTORY = 10002,
    ID_MENU_CREATE_FILE = 10003,
    ID_MENU_DELETE = 10004,
    ID_MENU_RENAME = 10005
  };

  NetFileDialog();
  NetFileDialog(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
                const wxSize& size, long style);
  ~NetFileDialog() override;

  bool Create(kor::NetManager* manager, wxWindow* parent, int id, const wxString& caption, const wxPoint& pos,
              const wxSize& size, long style);
  void Init();
  void CreateControls();

  // The two modes; each takes the caller's request record.
  void SetOpenParams(const kor::NET_SHOW_FILEDLG_PARAMS& params);
  void SetSaveAsParams(const wxString& localFile, const wxString& remotePath, const wxString& fileName,
                       const wxString& accountId, const kor::NET_SHOW_FILEDLG_PARAMS& params);
  // Selects an account and puts a folder into the remote folder box; nothing is listed.
  void SetPathOpenContainingFolder(wxString accountId, wxString folder);
  // The bitmap of the home, parent-folder, refresh or Go button; other ids are ignored.
  void SetBitmap(int id, wxBitmap bitmap);
  // Ends the dialog's use: the thread's commands aborted and its connection closed, then the
  // dialog hidden (or its modal run ended).
  void OnClose() override;

  // The remote pane (accounts, connection, navigation, listing, sorting and filter) is the
  // base's; the parent folder is listed by OnRemoteDirectoryUp.
  using NetRemotePaneDialog::OnRemoteListDirectory;
  void OnRemoteListDirectory(kor::FileItem item);
  // The filter box applied, only while the account has a worker thread.
  void ProcessRemoteFilter();

  // ---- open and save ----
  void OnRemoteFileOpen(unsigned char button);
  void OnRemoteFileSave();
  void OnRemoteLinkOpen(kor::FileItem item);

  // What the network manager reads and sets (with the base's).
  bool GetCloseAfterTransfer() const { return closeAfterTransfer; }
  void SetCloseAfterTransfer(bool close);
  bool GetHideDirectories() const { return hideDirectories; }
  void SetHideDirectories(bool hide);
  const wxString& GetResultAccountId() const { return resultAccountId; }
  const wxString& GetResultURL() const { return resultURL; }
  bool IsSaveMode() const { return saveMode; }
  const std::list<kor::FileItem>& GetListing() const { return remoteListing; }

  // The controls, in the order of the layout.
  wxButton* ButtonAccounts = nullptr;
  wxChoice* ChoiceAccounts = nullptr;
  wxButton* ButtonConnect = nullptr;
  wxBitmapButton* BitmapbuttonHome = nullptr;
  wxBitmapButton* BitmapbuttonParentdirectory = nullptr;
  wxBitmapButton* BitmapbuttonRefresh = nullptr;
  wxComboBox* ComboboxCurrentdirectory = nullptr;
  wxBitmapButton* BitmapbuttonGo = nullptr;
  wxComboBox* ComboboxFilter = nullptr;
  wxListCtrl* ListctrlDirectory = nullptr;
  wxCheckBox* CheckboxHidedirectories = nullptr;
  wxCheckBox* CheckboxSortListing = nullptr;
  wxRadioButton* RadiobuttonAscii = nullptr;
  wxRadioButton* RadiobuttonBinary = nullptr;
  wxTextCtrl* TextctrlFile = nullptr;
  wxButton* ButtonOpen = nullptr;
  wxGauge* Gauge = nullptr;
  wxButton* ButtonRetrieveURL1 = nullptr;
  wxButton* ButtonRetrieveURL2 = nullptr;
  wxButton* ButtonRetrieveURL3 = nullptr;
  wxCheckBox* CheckboxClose = nullptr;
  wxButton* ButtonClose = nullptr;
  wxStatusBar* StatusbarDialog = nullptr;

 private:
  void OnInitDialog(wxInitDialogEvent& event);
  void OnCloseWindow(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnButtonAccountsClick(wxCommandEvent& event);
  void OnChoiceAccountsSelected(wxCommandEvent& event);
  void OnButtonConnectClick(wxCommandEvent& event);
  void OnBitmapbuttonHomeClick(wxCommandEvent& event);
  void OnBitmapbuttonParentdirectoryClick(wxCommandEvent& event);
  void OnBitmapbuttonRefreshClick(wxCommandEvent& event);
  void OnComboboxCurrentdirectorySelected(wxCommandEvent& event);
  void OnComboboxCurrentdirectoryEnter(wxCommandEvent& event);
  void OnBitmapbuttonGoClick(wxCommandEvent& event);
  void OnComboboxFilterSelected(wxCommandEvent& event);
  void OnComboboxFilterEnter(wxCommandEvent& event);
  void OnListctrlDirectorySelected(wxListEvent& event);
  void OnListctrlDirectoryDeselected(wxListEvent& event);
  void OnListctrlDirectoryItemActivated(wxListEvent& event);
  void OnListctrlDirectoryColLeftClick(wxListEvent& event);
  void OnCheckboxHidedirectoriesClick(wxCommandEvent& event);
  void OnCheckboxSortListingClick(wxCommandEvent& event);
  void OnRadiobuttonAsciiSelected(wxCommandEvent& event);
  void OnRadiobuttonBinarySelected(wxCommandEvent& event);
  void OnTextctrlFileTextUpdated(wxCommandEvent& event);
  void OnTextctrlFileEnter(wxCommandEvent& event);
  void OnButtonOpenClick(wxCommandEvent& event);
  void OnCheckboxCloseClick(wxCommandEvent& event);
  void OnCloseClick(wxCommandEvent& event);
  void OnRetrieveURL1(wxCommandEvent& event);
  void OnRetrieveURL2(wxCommandEvent& event);
  void OnRetrieveURL3(wxCommandEvent& event);
  void OnAccountEvent(kor::korCommandEvent& event);
  void OnConnectResponse(kor::korCommandEvent& event);
  void OnCloseResponse(kor::korCommandEvent& event);
  void OnDefaultResponse(kor::korCommandEvent& event);
  void OnFileDownloadResponse(kor::korCommandEvent& event);
  void OnFileUploadResponse(kor::korCommandEvent& event);
  void OnListResponse(kor::korCommandEvent& event);
  void OnProgressResponse(kor::korCommandEvent& event);
  // File operations: the list's context menu, in-place naming and their answers.
  void OnListctrlDirectoryBeginLabelEdit(wxListEvent& event);
  void OnListctrlDirectoryEndLabelEdit(wxListEvent& event);
  void OnListctrlDirectoryDeleteItem(wxListEvent& event);
  void OnListctrlDirectoryDeleteAllItems(wxListEvent& event);
  void OnListctrlDirectoryRightClick(wxListEvent& event);
  void OnMakeRemoteDirectory(wxCommandEvent& event);
  void OnCreateRemoteFile(wxCommandEvent& event);
  void OnRemoteDelete(wxCommandEvent& event);
  void OnRemoteRename(wxCommandEvent& event);
  void OnFileDeleteResponse(kor::korCommandEvent& event);
  void OnFileCreateResponse(kor::korCommandEvent& event);
  void OnFolderCreateResponse(kor::korCommandEvent& event);
  void OnFolderDeleteResponse(kor::korCommandEvent& event);
  void OnRenameResponse(kor::korCommandEvent& event);
  void OnBatchDeleteResponse(kor::korCommandEvent& event);
  void OnLinkOpenResponse(kor::korCommandEvent& event);
  void OnBatchDownloadResponse(kor::korCommandEvent& event);
  void OnRemoteCRCResponse(kor::korCommandEvent& event);

  // Shared steps.
  void SetColumnWidths();
  void TypedPath(bool enter);
  void PostReport(int id, kor::NetEventData* data);
  // The download and checksum responses (13005, 13025) reported with `reportId`.
  void HandleDownloadResponse(kor::korCommandEvent& event, int reportId);
  // Enables the buttons whose enable bits are set, to match `enable`.
  void EnableChoiceButtons(bool enable);
  // The file name box's text set without a text event.
  void SetFileText(const wxString& text);
  // The listing of a successful list response taken into the list; shared by the link answer.
  void TakeListResponse(kor::NetEventData* data);

  bool typedName = false;
  wxString localFile;
  wxString remotePath;
  wxString proposedName;
  wxString proposedAccountId;
  bool saveMode = false;
  bool restoreName = false;
  wxString rememberedName;
  bool enterPressed = false;
  std::list<kor::FileItem> pendingDownloads;
  bool selectionMode = false;
  uint32_t optionFlags = 0;
  uint32_t buttonFlags = 0;
  wxString resultAccountId;
  wxString resultURL;
  bool closeAfterTransfer = false;
  bool hideDirectories = false;
  kor::NET_USER_DATA userData;
  wxString openLabel, firstLabel, secondLabel, thirdLabel;
  bool selectingFromTypedName = false;

  wxDECLARE_DYNAMIC_CLASS(NetFileDialog);
  wxDECLARE_EVENT_TABLE();
};

// The protocol event ids the dialog is registered for at the network manager.
std::set<int32_t> NetFileDialogEventIds();
