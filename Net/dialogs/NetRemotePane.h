// The pieces of a remote pane that the remote file dialog and the browser share: the account
// choice, the folder and filter boxes of an account, the four-column file lists (remote and
// local), the placeholder rows of a new folder or file, the progress display and the account
// values a pane reports to the network manager. Each works on the controls it is given; the
// dialogs keep the state.
#pragma once

#include <functional>
#include <list>

#include <wx/string.h>

#include "NetRecords.h"

class wxChoice;
class wxListEvent;
class wxComboBox;
class wxGauge;
class wxListCtrl;
class wxObject;
class wxStatusBar;

namespace kor {

class Account;
class AccountEventData;
class AccountFTP;
class AccountList;
class NetManager;
class NetThreadFileBased;

extern const char* const kRemotePathHistoryKey;
extern const char* const kRemoteFilterHistoryKey;
extern const char* const kRemoteLastFilterKey;

// Images of the shared list by position: 0 a folder, 7 a plain file, 10 a link.
constexpr int kPaneImageFolder = 0;
constexpr int kPaneImageFile = 7;
constexpr int kPaneImageLink = 10;

// The extension of a file name for its picture: the text after the last dot, where a dot that
// begins the name does not count (".profile" has none).
wxString PaneNameExtension(const wxString& name);
// The picture of a list row: 0 for a folder, 10 for a link, else the manager's picture of the
// name's extension, 7 for a name without one (or without a manager).
int PaneRowImage(NetManager* manager, FileItemType type, const wxString& name);

AccountFTP* AsAccountFTP(Account* account);

// Whether a filter text compiles as a Perl-syntax expression; a leading "*" is tested as ".*".
// The text goes through the system's multibyte encoding; one that cannot be converted counts
// as empty.
bool FilterCompiles(const wxString& text);

// A list's text of a size: bytes up to 1023, else the traditional human-readable form.
wxString PaneSizeText(int64_t size);

// Deletes every row and column of a file list and makes its four columns "Name", "Size",
// "Date" and "Type", a third of the client width for the name and the rest by 2:4:3.
void MakeFileListColumns(wxListCtrl* list);
// The same widths for a list that has its four columns (others are left alone).
void SetFileListColumnWidths(wxListCtrl* list);

// The account choice: one entry per named account, sorted by name, each with the account id as
// a StringEventData; the index of an id (-1 when absent) and the id of an index (empty).
void LoadAccountChoice(wxChoice* choice, AccountList* accounts);
int AccountIndexInChoice(wxChoice* choice, const wxString& accountId);
wxString AccountIdInChoice(wxChoice* choice, int index);

// Empties the two boxes and fills them from an account: the folder history with the initial
// folder (else the last folder) as text, the filter history with the last filter as text (with
// the local filter type only when it compiles). Nothing is filled without an account.
void LoadAccountBoxes(AccountFTP* account, wxComboBox* folderBox, wxComboBox* filterBox);

// Posts one changed account value to the network manager (an 11001 account event from `source`).
void PostAccountValue(NetManager* manager, wxObject* source, const wxString& accountId, const wxString& key,
                      const wxString& value);

// A history event of another window on the pane's account: the folder or filter box takes the
// new history (its text emptied) and so does the pane's account copy. False when the event is
// not one of those.
bool ApplyHistoryEvent(const AccountEventData& data, const wxString& currentAccountId, AccountFTP* account,
                       wxComboBox* folderBox, wxComboBox* filterBox);

// The filter box applied: a new text is added to the box (a local filter only when it compiles)
// and stored as history and last filter through `post` and on the account; an empty text is
// stored as the last filter. True when the account filters locally (the caller refills its
// list), false when the server filters (the caller lists again).
bool ApplyFilterBox(wxComboBox* filterBox, AccountFTP* account,
                    const std::function<void(const wxString& key, const wxString& value)>& post);

// The filter that listing commands carry: empty when the account filters locally, else the text.
wxString ListingFilter(AccountFTP* account, const wxString& filterText);

// Refills a remote list from the listing: sorted in place by the sort key, folders left out when
// hidden, files not matching a local filter left out; each shown entry takes the current remote
// folder and its row points at it.
// Rows take their pictures by PaneRowImage.
void FillRemoteFileList(wxListCtrl* list, std::list<FileItem>& listing, int sortType, bool hideFolders,
                        const wxString& filterText, AccountFTP* account, const wxString& currentRemoteDirectory,
                        NetManager* manager);

// A placeholder row at the top of a list for a new folder or file, named by the first free form
// of "New Folder" or "newfile" among the list's rows, with its entry at the front of `listing`
// (its folder fields taken from `where`); its name is being edited. False when the list refused
// the row.
bool AddPlaceholderRow(wxListCtrl* list, std::list<FileItem>& listing, bool folder, const FileItem& where);
// Removes a placeholder row and its entry.
void DropPlaceholderRow(wxListCtrl* list, std::list<FileItem>& listing, long row, const FileItem* entry);

// What the end of a name edit in a remote list asks for. Refused: the placeholder row is gone
// and the edit refused (the event is not to be passed on); None: nothing to send.
enum class RemoteEdit { Refused, None, CreateFile, CreateFolder, Rename };
// Takes the end of a name edit in a remote list: a placeholder cancelled, left at its proposed
// name or named like another row is removed ("%s already exists on server." for the last); the
// edited entry is copied into `item`.
RemoteEdit TakeRemoteLabelEdit(wxListEvent& event, wxListCtrl* list, std::list<FileItem>& listing,
                               wxStatusBar* status, FileItem& item);
// Queues the command of an edit (create file, create folder or rename) on the thread.
void QueueRemoteEdit(NetThreadFileBased& thread, RemoteEdit edit, const FileItem& item, const wxString& label,
                     const wxString& requesterId);

// The gauge and the status text of a transfer's begin (13022), progress (13016) and end (13023)
// events; `upload` picks the progress text, `downloadEnd` the end text.
void ShowTransferProgress(int id, const NetEventData& data, bool upload, bool downloadEnd, wxGauge* gauge,
                          wxStatusBar* status);

// Asks whether to delete the entries (Yes and No); true on Yes. False without entries.
bool ConfirmRemoteDeletion(const FileItemList& items);

}  // namespace kor
