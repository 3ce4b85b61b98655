// The network manager's windows on a display.
#include "NetManagerGuiWindows.h"

#include <gio/gio.h>
#include <gtk/gtk.h>

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>

#include "ControlsObjectFactory.h"
#include "NetAccountManager.h"
#include "NetBrowserDialog.h"
#include "NetFileDialog.h"
#include "NetPasswordPrompt.h"
#include "korDirCtrl.h"

namespace kor {

namespace {

constexpr int kNetGuiTreeAccountManager = 10008;
constexpr int kNetGuiIconSize = 16;
constexpr int kNetGuiAccountManagerId = 10002;
constexpr int kNetGuiAccountManagerButton = 10068;
constexpr int kNetGuiQueueDialogId = 10076;
constexpr int kNetGuiTreeId = 14000;
// Expand buttons, lines at the root, several selected nodes, editable labels, a hidden root,
// and the toolkit's 0x2.
constexpr long kNetGuiTreeStyle = 0x0A2B;
// Position of the plain file picture in the list GetImageList builds, among its first ten;
// GetImageId falls back on it.
constexpr int kNetGuiPlainFileImage = 7;

// A copy of a GdkPixbuf's pixels (8-bit RGB, with or without alpha).
wxBitmap NetGuiPixbufBitmap(GdkPixbuf* pixbuf) {
  const int width = gdk_pixbuf_get_width(pixbuf);
  const int height = gdk_pixbuf_get_height(pixbuf);
  const int channels = gdk_pixbuf_get_n_channels(pixbuf);
  const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
  // The loop below reads three or four bytes per pixel, so any other layout is turned away with a
  // null bitmap instead of being misread.
  if (width <= 0 || height <= 0 || gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
      gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB || channels < (alpha ? 4 : 3))
    return wxBitmap();
  const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
  // Rows can be padded: five RGB pixels fill 15 bytes, yet the next row may start at 16. Rows are
  // therefore found by stride, not by width times channels.
  const int stride = gdk_pixbuf_get_rowstride(pixbuf);
  // The false skips clearing the pixels, which is fine because the loop writes every one of them.
  wxImage image(width, height, false);
  if (alpha) image.InitAlpha();
  for (int y = 0; y < height; ++y) {
    const guchar* row = pixels + static_cast<size_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const guchar* pixel = row + static_cast<size_t>(x) * channels;
      image.SetRGB(x, y, pixel[0], pixel[1], pixel[2]);
      if (alpha) image.SetAlpha(x, y, pixel[3]);
    }
  }
  return wxBitmap(image);
}

// The desktop's 16-pixel icon for files with the extension: the icon theme's picture of the
// content type that shared-mime-info gives a file so named. A null bitmap when the type is
// unknown (any name would get the generic file's picture) or the theme has no picture for it.
wxBitmap NetGuiExtensionIcon(const wxString& extension) {
  if (extension.empty()) return wxBitmap();
  gboolean uncertain = FALSE;
  // Only the made-up name counts, such as "file.txt" for "txt"; no content is passed. The returned
  // string is owned here and freed at the end.
  gchar* type = g_content_type_guess(("file." + extension).utf8_str().data(), nullptr, 0, &uncertain);
  if (!type) return wxBitmap();
  wxBitmap bitmap;
  // The default theme belongs to GTK and is not released here, unlike the icon, the icon info and
  // the pixbuf, each of which is unreferenced once if it was obtained.
  GtkIconTheme* theme = gtk_icon_theme_get_default();
  if (!g_content_type_is_unknown(type) && theme) {
    GIcon* icon = g_content_type_get_icon(type);
    GtkIconInfo* info =
        icon ? gtk_icon_theme_lookup_by_gicon(theme, icon, kNetGuiIconSize, GTK_ICON_LOOKUP_FORCE_SIZE) : nullptr;
    GdkPixbuf* pixbuf = info ? gtk_icon_info_load_icon(info, nullptr) : nullptr;
    if (pixbuf) {
      bitmap = NetGuiPixbufBitmap(pixbuf);
      g_object_unref(pixbuf);
    }
    if (info) g_object_unref(info);
    if (icon) g_object_unref(icon);
  }
  g_free(type);
  return bitmap;
}

wxBitmap NetGuiArt(const wxArtID& id) {
  return wxArtProvider::GetBitmap(id, wxART_CMN_DIALOG, wxSize(kNetGuiIconSize, kNetGuiIconSize));
}

// A slot's picture scaled to the list's size, else the stand-in.
wxBitmap NetGuiSlotOr(const NET_MANAGER_PARAMS& params, int slot, const wxBitmap& standIn) {
  wxBitmap bitmap = GetNetImage(params, slot);
  if (!bitmap.IsOk()) bitmap = standIn;
  if (!bitmap.IsOk()) bitmap = wxBitmap(kNetGuiIconSize, kNetGuiIconSize);
  if (bitmap.GetWidth() != kNetGuiIconSize || bitmap.GetHeight() != kNetGuiIconSize) {
    wxImage image = bitmap.ConvertToImage();
    bitmap = wxBitmap(image.Rescale(kNetGuiIconSize, kNetGuiIconSize, wxIMAGE_QUALITY_HIGH));
  }
  return bitmap;
}

}  // namespace

// A null bitmap empties the slot, and a slot number out of range is ignored. The cast in
// GetNetImage depends on slots holding wxBitmap objects, which is what is stored here.
void SetNetImage(NET_MANAGER_PARAMS& params, int slot, const wxBitmap& bitmap) {
  if (slot < 0 || slot >= NetImageSlots::kCount) return;
  params.images.slots[slot] = bitmap.IsOk() ? std::make_shared<const wxBitmap>(bitmap) : nullptr;
}

// Out of range and empty look the same to the caller: a null bitmap, to be tested with IsOk.
wxBitmap GetNetImage(const NET_MANAGER_PARAMS& params, int slot) {
  if (slot < 0 || slot >= NetImageSlots::kCount || !params.images.slots[slot]) return wxBitmap();
  return *static_cast<const wxBitmap*>(params.images.slots[slot].get());
}

// Ties the windows and the manager together. The windows keep a raw pointer to the manager, which
// TransferQueueControl uses later without being handed one, so the manager has to outlive that
// use.
NetManagerGuiWindows* NetManagerGuiWindows::Install(NetManager& manager) {
  auto* windows = new NetManagerGuiWindows;
  windows->owner = &manager;
  manager.SetWindows(windows);
  // The lambda runs long after this method has returned, so it captures a pointer by value and not
  // the reference parameter.
  NetManager* target = &manager;
  manager.Bind(
      wxEVT_MENU, [target](wxCommandEvent& event) { target->OnShowAccountManager(event.GetString()); },
      kNetGuiTreeAccountManager);
  return windows;
}

// A host key question is answered with "yes" or an empty string, and closing the box counts as no.
// Other requests go to the password prompt, which is told it is a passphrase if either the flag or
// the kind says so.
wxString NetManagerGuiWindows::Ask(wxWindow* parent, const PasswordEventData& request) {
  if (request.kind == PasswordRequestHostKey) {
    // No is the default button, so pressing Enter by habit does not accept an unknown key.
    wxMessageDialog dialog(parent, request.question + "\n\n" + _("Do you trust this host key?"), _("Unknown Host Key"),
                           wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
    return dialog.ShowModal() == wxID_YES ? wxString("yes") : wxString();
  }
  return PasswordOrPassphrasePrompt(parent, request.isPassphrase || request.kind == PasswordRequestPassphrase);
}

// The result is wxYES, wxNO or wxCANCEL, as wxMessageBox returns them, not the wxID_ values that
// ShowModal gives.
int NetManagerGuiWindows::AskAccountStoreChange(const wxString& message, const wxString& caption) {
  return wxMessageBox(message, caption, wxYES_NO | wxCANCEL | wxICON_QUESTION, nullptr);
}

// One window is made on first use and reused while shown modeless; the account list is handed over
// again on each call, so a kept window does not show an old one. A modal showing ends by
// destroying the window, and the next call makes a new one.
bool NetManagerGuiWindows::ShowAccountManager(NetManager& manager, wxWindow* parent, const wxString& accountId,
                                              bool modal) {
  if (!accountManager) {
    accountManager = new NetAccountManager(&manager, manager.GetAccountList(), parent, kNetGuiAccountManagerId,
                                           _("Account Manager"), wxDefaultPosition, wxDefaultSize,
                                           wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    // Unlike the pictures of the other dialogs, slot 5 is passed as it is, neither scaled nor
    // replaced, so an empty slot hands over a null bitmap.
    accountManager->SetBitmap(kNetGuiAccountManagerButton, GetNetImage(manager.GetParams(), 5));
  }
  if (!accountId.empty()) accountManager->SetSelectedAccount(accountId);
  accountManager->SetAccountList(manager.GetAccountList());
  if (modal) {
    accountManager->ShowModal();
    accountManager->Destroy();
    accountManager = nullptr;
  } else {
    accountManager->Show();
    accountManager->Raise();
  }
  return true;
}

// Makes the dialog on first use, restores its saved settings, then applies the request on every
// call. The two result strings are written only in the modal case; a modeless showing returns true
// at once and leaves them as they were.
bool NetManagerGuiWindows::ShowFileDialog(NetManager& manager, wxWindow* parent,
                                          const NET_SHOW_FILEDLG_PARAMS& request, bool saveAs,
                                          const wxString& localFile, const wxString& remotePath,
                                          const wxString& fileName, const wxString& accountId,
                                          wxString& resultAccountId, wxString& resultURL) {
  if (!fileDialog) {
    const NET_MANAGER_PARAMS params = manager.GetParams();
    fileDialog = new NetFileDialog(&manager, parent, NetFileDialog::ID_NETFILEDIALOG, _("File Dialog"),
                                   wxDefaultPosition, wxDefaultSize,
                                   wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    const std::pair<int, int> buttons[] = {{NetFileDialog::ID_BITMAPBUTTON_HOME, 0},
                                           {NetFileDialog::ID_BITMAPBUTTON_PARENTDIRECTORY, 1},
                                           {NetFileDialog::ID_BITMAPBUTTON_REFRESH, 2},
                                           {NetFileDialog::ID_BITMAPBUTTON_GO, 4}};
    const wxArtID standIns[] = {wxART_GO_HOME, wxART_GO_UP, wxART_REDO, wxART_GO_FORWARD};
    // The two arrays run in parallel and must keep the same order: index 3 pairs the Go button and
    // slot 4 with wxART_GO_FORWARD.
    for (size_t i = 0; i < 4; ++i) {
      fileDialog->SetBitmap(buttons[i].first, NetGuiSlotOr(params, buttons[i].second, NetGuiArt(standIns[i])));
    }
    fileDialog->SetCloseAfterTransfer(params.dialogCloseAfterTransfer);
    fileDialog->SetSortType(params.dialogSortType);
    fileDialog->UpdateRemoteFileList();
    fileDialog->SetCurrentAccountId(params.dialogLastAccount);
    fileDialog->SetHideDirectories(params.dialogHideRemoteDirectories);
    // Updated a second time because the account and the hiding of directories have been set since
    // the first.
    fileDialog->UpdateRemoteFileList();
    // The same id and handler are used to unregister in FileDialogDestroyed; the two calls must
    // stay matched.
    manager.RegisterForEvents(fileDialog->GetDialogId(), fileDialog.get(), NetFileDialogEventIds());
  }
  if (saveAs) {
    fileDialog->SetSaveAsParams(localFile, remotePath, fileName, accountId, request);
  } else {
    fileDialog->SetOpenParams(request);
  }
  if (!saveAs && (request.optionFlags & 0x08)) {
    // Kept in a local because the manager is told of the end before Destroy, and the member may be
    // null by then. The results have to be read before that as well.
    NetFileDialog* dialog = fileDialog.get();
    dialog->ShowModal();
    resultAccountId = dialog->GetResultAccountId();
    resultURL = dialog->GetResultURL();
    manager.FileDialogDestroyed();
    dialog->Destroy();
    return true;
  }
  // Shown again only from hidden: a showing runs the dialog's initialisation, which empties the
  // list and the name box that a dialog already on screen keeps.
  if (!fileDialog->IsShown()) fileDialog->Show();
  fileDialog->Raise();
  // Acts as a press of the Connect button, but queued: it is handled when the event loop next
  // runs, after the dialog has been shown and raised. The queue takes its own copy, so the local
  // event may go out of scope.
  if (saveAs && (request.optionFlags & 0x40)) {
    wxCommandEvent connect(wxEVT_BUTTON, NetFileDialog::ID_BUTTON_CONNECT);
    connect.SetEventObject(fileDialog.get());
    fileDialog->GetEventHandler()->AddPendingEvent(connect);
  }
  return true;
}

// Copies the dialog's settings back into the params from which ShowFileDialog restores them, so it
// must run while the dialog still exists. It does not destroy the window; that is left to the
// caller. Without a dialog it does nothing, so a second call is harmless.
void NetManagerGuiWindows::FileDialogDestroyed(NetManager& manager, NET_MANAGER_PARAMS& params) {
  if (!fileDialog) return;
  params.dialogCloseAfterTransfer = fileDialog->GetCloseAfterTransfer();
  params.dialogHideRemoteDirectories = fileDialog->GetHideDirectories();
  params.dialogSortType = fileDialog->GetSortType();
  params.dialogLastAccount = fileDialog->GetCurrentAccountId();
  manager.UnregisterForEvents(fileDialog->GetDialogId(), fileDialog.get());
  fileDialog = nullptr;
}

// Refuses once ShutDownWindows has run. Otherwise the browser is made and set up on the first
// call, and later calls only show and raise it, keeping the state the user left.
bool NetManagerGuiWindows::ShowBrowser(NetManager& manager, wxWindow* parent) {
  if (closed) return false;
  if (!browser) {
    const NET_MANAGER_PARAMS params = manager.GetParams();
    browser = new NetBrowserDialog(&manager, parent, NetBrowserDialog::ID_NETBROWSERDIALOG, _("Browser"),
                                   wxDefaultPosition, wxSize(600, 300),
                                   wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    // Button, picture slot and the toolkit's stand-in for an empty slot.
    struct Picture {
      int button;
      int slot;
      wxArtID standIn;
    };
    // Slots are shared between buttons: slots 1 and 2 serve both the local and the remote side,
    // and slot 4 serves Upload and Go, so changing one slot alters two buttons.
    const Picture pictures[] = {{NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_PARENT, 1, wxART_GO_UP},
                                {NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_REFRESH, 2, wxART_REDO},
                                {NetBrowserDialog::ID_BITMAPBUTTON_LOCAL_BROWSE, 5, wxART_FOLDER_OPEN},
                                {NetBrowserDialog::ID_BITMAPBUTTON_DOWNLOAD, 3, wxART_GO_BACK},
                                {NetBrowserDialog::ID_BITMAPBUTTON_UPLOAD, 4, wxART_GO_FORWARD},
                                {NetBrowserDialog::ID_BITMAPBUTTON_REMOTE_HOME, 0, wxART_GO_HOME},
                                {NetBrowserDialog::ID_BITMAPBUTTON_REMOTE_PARENT, 1, wxART_GO_UP},
                                {NetBrowserDialog::ID_BITMAPBUTTON_REMOTE_REFRESH, 2, wxART_REDO},
                                {NetBrowserDialog::ID_BITMAPBUTTON_REMOTE_GO, 4, wxART_GO_FORWARD}};
    for (const Picture& picture : pictures) {
      browser->SetBitmap(picture.button, NetGuiSlotOr(params, picture.slot, NetGuiArt(picture.standIn)), false);
    }
    const wxBitmap treeShown = NetGuiSlotOr(params, 15, NetGuiArt(wxART_GO_DIR_UP));
    const wxBitmap treeHidden = NetGuiSlotOr(params, 16, NetGuiArt(wxART_FOLDER));
    // This button holds two pictures, told apart by the last argument; both are set here so that
    // either is ready when the tree is folded or unfolded.
    browser->SetBitmap(NetBrowserDialog::ID_BTN_COLLAPSE_TREE, treeShown, false);
    browser->SetBitmap(NetBrowserDialog::ID_BTN_COLLAPSE_TREE, treeHidden, true);
    browser->SetSortType(params.browserRemoteSortType);
    browser->UpdateRemoteFileList();
    browser->SetCurrentAccountId(params.browserLastAccount);
    browser->SetHideDirectories(params.browserHideRemoteDirectories);
    browser->UpdateRemoteFileList();
    manager.RegisterForEvents(browser->GetDialogId(), browser.get(), NetBrowserDialogEventIds());
    // The params store the opposite of what the dialog takes: collapsed here, shown there.
    // ShutDownWindows negates it again when saving.
    browser->ShowFolderTree(!params.collapseRemoteTree);
  }
  browser->Show();
  browser->Raise();
  return true;
}

// Finds a window by the dialog id under which it was registered for events. Null means that
// neither dialog is open under that id.
wxWindow* NetManagerGuiWindows::RequesterWindow(const wxString& requesterId) {
  if (fileDialog && fileDialog->GetDialogId() == requesterId) return fileDialog.get();
  if (browser && browser->GetDialogId() == requesterId) return browser.get();
  return nullptr;
}

// For the file dialog and the browser the order matters: settings are read and events unregistered
// while the window lives, the member is cleared, and only then is the window destroyed.
void NetManagerGuiWindows::ShutDownWindows(NetManager& manager, NET_MANAGER_PARAMS& params) {
  if (fileDialog) {
    // FileDialogDestroyed clears the member, so the pointer needed for Destroy is saved first.
    NetFileDialog* dialog = fileDialog.get();
    FileDialogDestroyed(manager, params);
    dialog->Destroy();
  }
  if (browser) {
    NetBrowserDialog* dialog = browser.get();
    params.browserRemoteSortType = dialog->GetSortType();
    params.browserHideRemoteDirectories = dialog->GetHideDirectories();
    params.browserLastAccount = dialog->GetCurrentAccountId();
    params.collapseRemoteTree = !dialog->IsFolderTreeShown();
    manager.UnregisterForEvents(dialog->GetDialogId(), dialog);
    browser = nullptr;
    dialog->Destroy();
  }
  if (accountManager) accountManager->Destroy();
  accountManager = nullptr;
  if (queueDialog) queueDialog->Destroy();
  queueDialog = nullptr;
  // The tree goes with its window; no event reaches it from here on.
  if (treeControl) manager.UnregisterForEvents(treeControl->GetTreeId(), treeControl->GetEventHandler());
  // The transfers still ending after this make no window.
  closed = true;
}

// The first call with a parent makes the control; later calls return that same one whatever parent
// they pass. With no parent, or after shutdown, the result is whatever exists, possibly null.
NetQueueControl* NetManagerGuiWindows::GetQueueControl(NetManager& manager, wxWindow* parent) {
  if (queueControl || !parent || closed) return queueControl.get();
  // The control keeps the factory for its rows: without the manager's, the plain one here.
  ControlsObjectFactory* factory = manager.GetControlsFactory();
  if (!factory) {
    // Made once and held as a member, since a control may go on using it after this call;
    // GetTreeControl shares it.
    if (!plainFactory) plainFactory = std::make_unique<ControlsObjectFactory>();
    factory = plainFactory.get();
  }
  queueControl = factory->CreateNetQueueControl(&manager, parent, wxID_ANY, wxDefaultPosition, wxSize(500, 300));
  return queueControl.get();
}

// The tree is made once, but the callback and the flags are replaced on every call, so a caller
// that only wants the pointer must still pass the values to be kept.
NetTreeControl* NetManagerGuiWindows::GetTreeControl(NetManager& manager, wxWindow* parent, unsigned int flags,
                                                     NetTreeMenuCallback menuCallback, void* menuCallbackData) {
  if (!treeControl && parent && !closed) {
    ControlsObjectFactory* factory = manager.GetControlsFactory();
    if (!factory) {
      if (!plainFactory) plainFactory = std::make_unique<ControlsObjectFactory>();
      factory = plainFactory.get();
    }
    treeControl = factory->CreateNetTreeControl(&manager, parent, kNetGuiTreeId, wxDefaultPosition, wxDefaultSize,
                                                kNetGuiTreeStyle);
    // A factory may return null, hence the test. ShutDownWindows unregisters with the same id and
    // handler.
    if (treeControl) manager.RegisterForEvents(treeControl->GetTreeId(), treeControl->GetEventHandler(), {11999, 13999});
  }
  if (!treeControl) return nullptr;
  treeControl->SetMenuCallback(menuCallback, menuCallbackData);
  treeControl->SetFlags(flags);
  return treeControl.get();
}

// Empty while there is no tree, so callers need no separate test for one.
wxString NetManagerGuiWindows::TreeRequesterId() { return treeControl ? treeControl->GetTreeId() : wxString(); }

wxEvtHandler* NetManagerGuiWindows::TransferQueueControl() {
  // A transfer before anybody asked for the queue: the window is made, hidden, to hold it, so
  // that the transfer has its row when the queue is shown.
  if (!queueControl && !queueDialog && owner) MakeQueueDialog(*owner, owner->GetParams().parentWindow);
  // Still null when no dialog could be made, as without a parent window or after shutdown.
  return queueControl.get();
}

// Does nothing if the dialog exists, so callers may call it freely. The dialog stays hidden until
// ShowQueueDialog shows it.
void NetManagerGuiWindows::MakeQueueDialog(NetManager& manager, wxWindow* parent) {
  if (queueDialog || !parent || closed) return;
  queueDialog = new NetRemoteQueueDialog(&manager, parent, kNetGuiQueueDialogId, _("Uploads/Downloads"),
                                         wxDefaultPosition, wxSize(500, 300),
                                         wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
}

bool NetManagerGuiWindows::ShowQueueDialog(NetManager& manager, wxWindow* parent) {
  MakeQueueDialog(manager, parent);
  // Tests the member and not the parent: a dialog made earlier is shown even when the parent
  // passed now is null.
  if (!queueDialog) return false;
  queueDialog->Show();
  queueDialog->Raise();
  return true;
}

void NetManagerGuiWindows::ShowTransferQueue(NetManager& manager) {
  ShowQueueDialog(manager, manager.GetParams().parentWindow);
}

// Built on the first call and kept, so slot pictures changed later have no effect on it. The list
// stays owned here. Image numbers are positions, so the order of the Add calls must not change: 0
// to 9 are the standard pictures, 10 to 12 slots 9 to 11, then 13 for slot 12, 14 for slot 1, 15
// for slot 14 and 16 for slot 13.
wxImageList* NetManagerGuiWindows::GetImageList(const NET_MANAGER_PARAMS& params) {
  if (imageList) return imageList.get();
  imageList.reset(new wxImageList(kNetGuiIconSize, kNetGuiIconSize, true, 1));
  // The shared file-icon table's standard pictures, in its order, without the table itself: its
  // first use reads the desktop's whole type database, a fifth of a start when the remote tree
  // is made with the window.
  std::unique_ptr<wxImageList> fileIcons(korThemes::CreateDirCtrlImageList());
  for (int i = 0; i < 10; ++i) {
    wxBitmap icon;
    if (fileIcons && i < fileIcons->GetImageCount()) icon = fileIcons->GetBitmap(i);
    // A missing picture still takes its place, or every number after it would shift down by one.
    if (!icon.IsOk()) icon = wxBitmap(kNetGuiIconSize, kNetGuiIconSize);
    imageList->Add(icon);
  }
  // Links and accounts have no pictures of their own here: toolkit art stands in.
  const wxBitmap link = NetGuiArt(wxART_GO_FORWARD);
  for (int slot : {9, 10, 11}) imageList->Add(NetGuiSlotOr(params, slot, link));
  imageList->Add(NetGuiSlotOr(params, 12, NetGuiArt(wxART_HARDDISK)));
  imageList->Add(NetGuiSlotOr(params, 1, NetGuiArt(wxART_GO_UP)));
  imageList->Add(NetGuiSlotOr(params, 14, NetGuiArt(wxART_GO_FORWARD)));
  imageList->Add(NetGuiSlotOr(params, 13, NetGuiArt(wxART_ERROR)));
  return imageList.get();
}

// The first picture found for an extension becomes image 17, right after the built-in ones, and
// the next 18. An extension without a picture gets 7, and that answer is remembered too, so the
// icon theme is asked once for each extension.
int NetManagerGuiWindows::GetImageId(const NET_MANAGER_PARAMS& params, const wxString& extension) {
  auto known = extensionImages.find(extension);
  if (known != extensionImages.end()) return known->second;
  // Fetched before anything is added, so that the fixed pictures already hold the numbers 0 to 16.
  wxImageList* list = GetImageList(params);
  int index = kNetGuiPlainFileImage;
  const wxBitmap picture = NetGuiExtensionIcon(extension);
  if (list && picture.IsOk()) index = list->Add(NetGuiSlotOr(params, -1, picture));
  extensionImages[extension] = index;
  return index;
}

}  // namespace kor
