// The pieces of a remote pane shared by the remote file dialog and the browser.
#include "NetRemotePane.h"

#include <boost/regex.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/statusbr.h>

#include "Account.h"
#include "AccountList.h"
#include "NetListHelpers.h"
#include "NetManager.h"
#include "NetThread.h"
#include "korHelpers.h"
#include "NetTypes.h"
#include "event.h"

namespace kor {

const char* const kRemotePathHistoryKey = "Remote Path History";
const char* const kRemoteFilterHistoryKey = "Remote Filter History";
const char* const kRemoteLastFilterKey = "Remote Last Filter";

AccountFTP* AsAccountFTP(Account* account) { return dynamic_cast<AccountFTP*>(account); }

bool FilterCompiles(const wxString& text) {
  wxString pattern = text;
  if (pattern.StartsWith("*")) pattern.Prepend(".");
  const wxCharBuffer bytes = pattern.mb_str(*wxConvCurrent);
  const std::string converted = bytes.data() ? std::string(bytes.data()) : std::string();
  try {
    boost::regex expression(converted, boost::regex::perl);
    (void)expression;
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

wxString PaneSizeText(int64_t size) {
  if (size > 1023) {
    return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(size)), wxString(), 1,
                                            wxSIZE_CONV_TRADITIONAL);
  }
  return wxString::Format(_("%lld bytes"), static_cast<long long>(size));
}

void MakeFileListColumns(wxListCtrl* list) {
  list->ClearAll();
  const int width = list->GetClientSize().GetWidth();
  const int unit = (width - width / 3) / 9;
  list->InsertColumn(0, _("Name"), wxLIST_FORMAT_LEFT, width / 3);
  list->InsertColumn(1, _("Size"), wxLIST_FORMAT_RIGHT, 2 * unit);
  list->InsertColumn(2, _("Date"), wxLIST_FORMAT_LEFT, 4 * unit);
  list->InsertColumn(3, _("Type"), wxLIST_FORMAT_LEFT, 3 * unit);
}

void SetFileListColumnWidths(wxListCtrl* list) {
  if (list->GetColumnCount() < 4) return;
  const int width = list->GetClientSize().GetWidth();
  const int unit = (width - width / 3) / 9;
  list->SetColumnWidth(0, width / 3);
  list->SetColumnWidth(1, 2 * unit);
  list->SetColumnWidth(2, 4 * unit);
  list->SetColumnWidth(3, 3 * unit);
}

void LoadAccountChoice(wxChoice* choice, AccountList* accounts) {
  choice->Clear();
  if (!accounts) return;
  std::map<wxString, wxString> names;
  accounts->GetAccountNameMap(names);
  for (const auto& entry : AccountList::GetSortedVector(names)) {
    if (entry.second.empty()) continue;
    choice->Append(entry.second, new StringEventData(entry.first));
  }
}

int AccountIndexInChoice(wxChoice* choice, const wxString& accountId) {
  for (unsigned int i = 0; i < choice->GetCount(); ++i) {
    auto* data = dynamic_cast<StringEventData*>(choice->GetClientObject(i));
    const wxString id = data ? data->text : wxString();
    if (id == accountId) return static_cast<int>(i);
  }
  return -1;
}

wxString AccountIdInChoice(wxChoice* choice, int index) {
  if (index < 0 || index >= static_cast<int>(choice->GetCount())) return wxString();
  auto* data = dynamic_cast<StringEventData*>(choice->GetClientObject(index));
  return data ? data->text : wxString();
}

void LoadAccountBoxes(AccountFTP* ftp, wxComboBox* folderBox, wxComboBox* filterBox) {
  folderBox->Clear();
  folderBox->ChangeValue(wxString());
  filterBox->Clear();
  filterBox->ChangeValue(wxString());
  if (!ftp) return;
  for (const wxString& path : ftp->GetRemotePathHistory()) folderBox->Append(path);
  if (!ftp->GetInitialDirectory().empty()) {
    folderBox->ChangeValue(ftp->GetInitialDirectory());
  } else if (!ftp->GetRemoteLastDirectory().empty()) {
    folderBox->ChangeValue(ftp->GetRemoteLastDirectory());
  }
  for (const wxString& filter : ftp->GetRemoteFilterHistory()) filterBox->Append(filter);
  const wxString lastFilter = ftp->GetRemoteLastFilter();
  if (!lastFilter.empty()) {
    if (ftp->GetFilterType() == FilterTypeLocal) {
      if (FilterCompiles(lastFilter)) filterBox->ChangeValue(lastFilter);
    } else {
      filterBox->ChangeValue(lastFilter);
    }
  }
}

void PostAccountValue(NetManager* manager, wxObject* source, const wxString& accountId, const wxString& key,
                      const wxString& value) {
  if (!manager) return;
  auto* data = new AccountEventData(AccountEventData::AccountValueChanged);
  data->accountId = accountId;
  data->key = key;
  data->value = value;
  korCommandEvent post(korEVT_NET_ACCOUNT_EVENT, AccountEventData::AccountValueChanged);
  post.SetEventObject(source);
  post.SetClientObject(data);
  manager->AddPendingEvent(post);
}

bool ApplyHistoryEvent(const AccountEventData& data, const wxString& currentAccountId, AccountFTP* ftp,
                       wxComboBox* folderBox, wxComboBox* filterBox) {
  if (data.accountId != currentAccountId) return false;
  const bool paths = data.key == kRemotePathHistoryKey;
  const bool filters = data.key == kRemoteFilterHistoryKey;
  if (!paths && !filters) return false;
  wxArrayString values;
  FromString(values, data.value);
  wxComboBox* box = paths ? folderBox : filterBox;
  box->Clear();
  box->ChangeValue(wxString());
  box->Append(values);
  if (ftp) {
    if (paths) {
      ftp->SetRemotePathHistory(values);
    } else {
      ftp->SetRemoteFilterHistory(values);
    }
  }
  return true;
}

bool ApplyFilterBox(wxComboBox* filterBox, AccountFTP* ftp,
                    const std::function<void(const wxString& key, const wxString& value)>& post) {
  const wxString text = filterBox->GetValue();
  const bool known = filterBox->FindString(text, true) != wxNOT_FOUND;
  const bool local = ftp->GetFilterType() == FilterTypeLocal;
  auto storeLast = [&]() {
    post(kRemoteLastFilterKey, text);
    ftp->SetRemoteLastFilter(text);
  };
  if (!known && !text.empty()) {
    if (!local || FilterCompiles(text)) {
      const int added = filterBox->Append(text);
      filterBox->SetSelection(added);
      wxArrayString items = filterBox->GetStrings();
      wxString value;
      ToString(items, value);
      post(kRemoteFilterHistoryKey, value);
      ftp->SetRemoteFilterHistory(items);
      storeLast();
    }
  } else if (text.empty()) {
    storeLast();
  }
  return local;
}

wxString ListingFilter(AccountFTP* ftp, const wxString& filterText) {
  if (ftp && ftp->GetFilterType() == FilterTypeLocal) return wxString();
  return filterText;
}

wxString PaneNameExtension(const wxString& name) {
  const size_t dot = name.rfind('.');
  if (dot == wxString::npos || dot == 0) return wxString();
  return name.Mid(dot + 1);
}

int PaneRowImage(NetManager* manager, FileItemType type, const wxString& name) {
  if (type == FileItemTypeDirectory) return kPaneImageFolder;
  if (type == FileItemTypeLink) return kPaneImageLink;
  const wxString extension = PaneNameExtension(name);
  if (extension.empty() || !manager) return kPaneImageFile;
  return manager->GetImageId(extension);
}

void FillRemoteFileList(wxListCtrl* list, std::list<FileItem>& listing, int sortType, bool hideFolders,
                        const wxString& filterText, AccountFTP* ftp, const wxString& currentRemoteDirectory,
                        NetManager* manager) {
  list->DeleteAllItems();
  if (listing.empty()) return;
  listing.sort(FileItemSortFunctor(static_cast<FileItemSortType>(sortType)));
  std::unique_ptr<boost::regex> filter;
  if (ftp && ftp->GetFilterType() == FilterTypeLocal && !filterText.empty()) {
    wxString pattern = filterText;
    if (pattern.StartsWith("*")) pattern.Prepend(".");
    if (pattern != ".*" && pattern != ".*.*") {
      try {
        filter = std::make_unique<boost::regex>(std::string(pattern.utf8_str().data()), boost::regex::perl);
      } catch (const std::exception&) {
        filter.reset();
      }
    }
  }
  for (FileItem& item : listing) {
    const bool folder = item.type == FileItemTypeDirectory;
    if (folder && hideFolders) continue;
    if (filter && !folder) {
      const std::string name(item.name.utf8_str().data());
      if (!boost::regex_match(name, *filter)) continue;
    }
    item.remoteDir = currentRemoteDirectory;
    const long row = list->InsertItem(list->GetItemCount(), item.name);
    if (row == -1) continue;
    list->SetItemImage(row, PaneRowImage(manager, item.type, item.name));
    if (!folder) list->SetItem(row, 1, PaneSizeText(item.size));
    if (item.modified.IsValid()) {
      list->SetItem(row, 2, item.modified.FormatDate() + " " + item.modified.FormatTime());
    }
    list->SetItem(row, 3, item.typeText.Str());
    list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(&item));
  }
}

bool AddPlaceholderRow(wxListCtrl* list, std::list<FileItem>& listing, bool folder, const FileItem& where) {
  const wxString proposed = folder ? _("New Folder") : _("newfile");
  const wxString numbered = folder ? _("New Folder %d") : _("newfile%d");
  wxString name = proposed;
  for (int counter = 1; FindItemByName(list, name) != -1; ++counter) {
    name = wxString::Format(numbered, counter);
  }
  const long row = list->InsertItem(0, name);
  if (row == -1) return false;
  list->SetItemImage(row, folder ? kPaneImageFolder : kPaneImageFile);
  if (!folder) list->SetItem(row, 1, "0");
  list->SetItem(row, 2, wxDateTime::Now().FormatDate());
  const wxString typeText = folder ? _("Folder") : _("File");
  list->SetItem(row, 3, typeText);
  FileItem item;
  item.name = name;
  item.type = folder ? FileItemTypeDirectory : FileItemTypeFile;
  item.typeText = typeText;
  item.remoteDir = where.remoteDir;
  item.localDir = where.localDir;
  item.newFolder = folder;
  item.newFile = !folder;
  listing.push_front(item);
  list->SetItemPtrData(row, reinterpret_cast<wxUIntPtr>(&listing.front()));
  list->EditLabel(row);
  return true;
}

void DropPlaceholderRow(wxListCtrl* list, std::list<FileItem>& listing, long row, const FileItem* entry) {
  list->DeleteItem(row);
  listing.remove_if([entry](const FileItem& listed) { return &listed == entry; });
}

RemoteEdit TakeRemoteLabelEdit(wxListEvent& event, wxListCtrl* list, std::list<FileItem>& listing,
                               wxStatusBar* status, FileItem& item) {
  const long row = event.GetIndex();
  auto* entry = row == -1 ? nullptr : reinterpret_cast<FileItem*>(list->GetItemData(row));
  if (!entry) return RemoteEdit::None;
  item = *entry;
  const wxString label = event.GetLabel();
  const bool cancelled = event.IsEditCancelled();
  if (item.newFolder || item.newFile) {
    // The placeholder goes with its row, so that no later refill shows it again.
    if (cancelled || label == item.name) {
      event.Veto();
      DropPlaceholderRow(list, listing, row, entry);
      return RemoteEdit::Refused;
    }
    if (FindItemByName(list, label) != -1) {
      status->SetStatusText(wxString::Format(_("%s already exists on server."), label), 0);
      event.Veto();
      DropPlaceholderRow(list, listing, row, entry);
      return RemoteEdit::Refused;
    }
    return item.newFile ? RemoteEdit::CreateFile : RemoteEdit::CreateFolder;
  }
  if (cancelled || label == item.name) return RemoteEdit::None;
  return RemoteEdit::Rename;
}

void QueueRemoteEdit(NetThreadFileBased& thread, RemoteEdit edit, const FileItem& item, const wxString& label,
                     const wxString& requesterId) {
  switch (edit) {
    case RemoteEdit::CreateFile: thread.FileCreateStart(label, requesterId, GenerateUUID()); break;
    case RemoteEdit::CreateFolder: thread.FolderCreateStart(label, requesterId, GenerateUUID()); break;
    case RemoteEdit::Rename:
      thread.RenameStart(item.name, label, requesterId, GenerateUUID(), NET_USER_DATA_DEFAULT());
      break;
    default: break;
  }
}

void ShowTransferProgress(int id, const NetEventData& data, bool upload, bool downloadEnd, wxGauge* gauge,
                          wxStatusBar* status) {
  if (id == NetIdTransferBegin) {
    status->SetStatusText(_("Waiting on server..."), 0);
    gauge->SetValue(1);
  }
  if (id == NetIdProgress) {
    const double done = data.bytesDone;
    const double total = data.bytesTotal;
    if (done >= 0 && total > 0) {
      auto human = [](double count) {
        return wxFileName::GetHumanReadableSize(wxULongLong(static_cast<unsigned long long>(count)),
                                                _("Not available"), 1, wxSIZE_CONV_TRADITIONAL);
      };
      const int percent = static_cast<int>(done * 100.0 / total);
      gauge->SetValue(std::min(100, std::max(0, percent)));
      const wxString direction = upload ? _("Uploading %d%%  -  ") : _("Downloading %d%%  -  ");
      status->SetStatusText(wxString::Format(direction, percent) + human(done) + " / " + human(total), 0);
    } else {
      gauge->Pulse();
    }
  }
  if (id == NetIdTransferEnd) {
    gauge->SetValue(0);
    status->SetStatusText((downloadEnd ? _("Download complete - ") : _("Upload complete - ")) +
                              wxDateTime::Now().FormatTime(),
                          0);
  }
}

bool ConfirmRemoteDeletion(const FileItemList& items) {
  if (items.empty()) return false;
  wxString names;
  for (const FileItem& item : items) names += "    " + item.name + "\n";
  const wxString question = items.size() == 1 ? _("Are you sure you want to delete this item:\n\n")
                                              : _("Are you sure you want to delete these items:\n\n");
  return wxMessageBox(question + names, _("Confirm Deletion"), wxYES_NO | wxCENTRE, nullptr) == wxYES;
}

}  // namespace kor
