// Remote files at the main window: opening one from its stored text form, the placeholder tab
// that stands for it while it downloads, its stored name, and the remote tree's tooltips.
#include <wx/docview.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <utility>

#include "NetRecords.h"
#include "SimpleLogger.h"
#include "FileUtilities.h"
#include "korHelpers.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmMainNet.h"
#include "qmConfig.h"
#include "qmRemoteFileText.h"

// Turns stored remote texts into requests to the network service and gathers their failures, so
// that files asked for together end in one message box. Batched requests go through
// OpenRemoteFileAt, which files each accepted one under its request id or, for a lookup, its
// remote path. Answers are matched by TakeRemoteOpenRequest and counted off by
// RemoteRequestAnswered. A batch reports once it is closed to new files and has no request
// waiting. Batch number 0 means no batch. The rest makes placeholder documents, starts the network
// manager and feeds the remote tree's tooltip.
#define QM_REMOTE_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

// Compared with the class name each document template registers; if the two differ, no placeholder
// can be made.
const wxString kRemotePlaceholderDocClass = "qmRemotePlaceholderDoc";

}  // namespace

// The request id is dropped and nothing is filed, so this request belongs to no batch and a
// refusal shows only in the return value.
bool qmMain::OpenRemoteFile(const wxString& address) {
  wxString requestId;
  return RequestRemoteFile(address, requestId);
}

bool qmMain::OpenRemoteFileAt(const wxString& address, long long line, long long column) {
  // The files named at once (a command line, a second start's hand-over) are asked for together:
  // the batch takes files until the requests of the moment are made, or the hand-over ends.
  if (!gatheringRemoteBatch_) {
    gatheringRemoteBatch_ = OpenRemoteBatch(false);
    // CallAfter runs once control is back in the event loop, so further calls from the same
    // handler still find this batch. During a hand-over EndRemoteHandOver closes it instead.
    if (remoteHandOvers_ == 0) CallAfter(&qmMain::EndRemoteOpenMoment);
  }
  const unsigned batch = gatheringRemoteBatch_;
  wxString requestId;
  if (!RequestRemoteFile(address, requestId)) {
    // The empty message is what the report words as an unknown or unusable account. The refused
    // file is never counted as waiting.
    NoteUnopenedRemoteFile(batch, address, wxString());
    return false;
  }
  KeepRemoteOpenRequest(requestId, {address, false, line, column, batch});
  return true;
}

// Counts the request in its batch, so each one kept needs one RemoteRequestAnswered or the batch
// never reports. A lookup has no id and is filed by path in a list, where the same path may stand
// more than once.
void qmMain::KeepRemoteOpenRequest(const wxString& requestId, const qmRemoteOpenRequest& request) {
  if (request.batch) {
    const auto batch = remoteOpenBatches_.find(request.batch);
    if (batch != remoteOpenBatches_.end()) ++batch->second.waiting;
  }
  if (!requestId.empty())
    remoteDownloads_[requestId] = request;
  else
    remoteLookups_.emplace_back(qmRemoteAddressPath(request.text), request);
}

// Removes what it finds, so one answer uses up one request. The id is tried first, then the oldest
// lookup of that path: two lookups of one path are handed out in the order they were made. The
// batch's count is left alone, and on false `request` is unchanged.
bool qmMain::TakeRemoteOpenRequest(const wxString& requestId, const wxString& remotePath,
                                   qmRemoteOpenRequest& request) {
  const auto download = remoteDownloads_.find(requestId);
  if (download != remoteDownloads_.end()) {
    request = download->second;
    remoteDownloads_.erase(download);
    return true;
  }
  for (auto it = remoteLookups_.begin(); it != remoteLookups_.end(); ++it) {
    if (it->first != remotePath) continue;
    request = it->second;
    remoteLookups_.erase(it);
    return true;
  }
  return false;
}

// True means the request was accepted, not that the file opened. `requestId` is filled only for an
// accepted download; true with an empty id marks a lookup, which also needs the remote tree's
// window to exist.
bool qmMain::RequestRemoteFile(const wxString& text, wxString& requestId) {
  QM_REMOTE_LOG << "Opening Remote File: " << text.utf8_string() << std::endl;
  requestId.clear();
  const qmRemoteFileRequest request = qmParseRemoteFileText(text);
  switch (request.kind) {
    case qmRemoteFileRequest::download: {
      if (!remoteNetwork_) return false;
      const wxString id = kor::GenerateUUID();
      if (!remoteNetwork_->OpenFile(wxString(), request.path, request.account, id)) return false;
      requestId = id;
      return true;
    }
    case qmRemoteFileRequest::lookup:
      return remoteNetwork_ && remoteNetwork_->GetTreeWindow() && remoteNetwork_->LookupAndOpenRemotePath(request.path);
    case qmRemoteFileRequest::none:
      break;
  }
  return false;
}

void qmMain::BeginRemoteHandOver() { ++remoteHandOvers_; }

// Hand-overs may overlap: with two begun, the first end leaves the count at 1 and the batch stays
// open; the second brings it to 0 and closes it.
void qmMain::EndRemoteHandOver() {
  if (remoteHandOvers_ > 0) --remoteHandOvers_;
  EndRemoteOpenMoment();
}

void qmMain::EndRemoteOpenMoment() {
  // A second start's files join until the last hand-over of the moment has ended.
  if (remoteHandOvers_ > 0) return;
  const unsigned batch = gatheringRemoteBatch_;
  // Cleared before closing, because closing may show a message box whose event loop can ask for
  // more files; those must start a new batch, not join this one.
  gatheringRemoteBatch_ = 0;
  if (batch) CloseRemoteBatch(batch);
}

unsigned qmMain::OpenRemoteBatch(bool lastSession) {
  // The second increment skips 0 when the counter wraps, since 0 stands for no batch.
  if (++lastRemoteOpenBatch_ == 0) ++lastRemoteOpenBatch_;
  remoteOpenBatches_[lastRemoteOpenBatch_].lastSession = lastSession;
  return lastRemoteOpenBatch_;
}

// For a file whose request was counted, call this before RemoteRequestAnswered: the last answer
// can finish and erase the batch, and a later note would then get a message box of its own.
void qmMain::NoteUnopenedRemoteFile(unsigned batch, const wxString& text, const wxString& message) {
  const auto found = remoteOpenBatches_.find(batch);
  if (found == remoteOpenBatches_.end()) {
    // Asked for on its own: named at once.
    ReportUnopenedRemoteFiles({{text, message}}, false);
    return;
  }
  auto& unopened = found->second.unopened;
  // The same file named twice for the same reason is named once.
  if (std::find(unopened.begin(), unopened.end(), std::make_pair(text, message)) == unopened.end())
    unopened.emplace_back(text, message);
}

void qmMain::ReportUnfetchedRemoteFile(const wxString& account, const wxString& remotePath, const wxString& message) {
  // OpenRemoteBatch never hands out 0, so this is reported at once.
  NoteUnopenedRemoteFile(0, account + "|" + remotePath, message);
}

void qmMain::RemoteRequestAnswered(unsigned batch) {
  const auto found = remoteOpenBatches_.find(batch);
  if (found == remoteOpenBatches_.end()) return;
  if (found->second.waiting > 0) --found->second.waiting;
  FinishRemoteBatch(batch);
}

// Also finishes a batch with nothing waiting, as when every file was refused on request and no
// answer will come.
void qmMain::CloseRemoteBatch(unsigned batch) {
  const auto found = remoteOpenBatches_.find(batch);
  if (found == remoteOpenBatches_.end()) return;
  found->second.closed = true;
  FinishRemoteBatch(batch);
}

void qmMain::FinishRemoteBatch(unsigned batch) {
  const auto found = remoteOpenBatches_.find(batch);
  if (found == remoteOpenBatches_.end() || !found->second.closed || found->second.waiting > 0) return;
  // Taken out of the map before reporting: the message box runs the event loop, where other
  // answers may change the map or reach this batch again.
  const qmRemoteOpenBatch done = std::move(found->second);
  remoteOpenBatches_.erase(found);
  ReportUnopenedRemoteFiles(done.unopened, done.lastSession);
}

// With one reason the files come first and the error once below them. With two, A failing for x
// and B for y, the text reads A, "Error: x", a blank line, B, "Error: y".
void qmMain::ReportUnopenedRemoteFiles(const std::vector<std::pair<wxString, wxString>>& files, bool lastSession) {
  if (files.empty()) return;
  wxString text;
  if (lastSession)
    text = files.size() == 1 ? _("This remote file of the last session could not be opened:")
                             : _("These remote files of the last session could not be opened:");
  else
    text = files.size() == 1 ? _("This remote file could not be opened:") : _("These remote files could not be opened:");
  text += "\n";
  // The files of one reason together, the reasons in the order they first came.
  std::vector<wxString> reasons;
  for (const auto& file : files)
    if (std::find(reasons.begin(), reasons.end(), file.second) == reasons.end()) reasons.push_back(file.second);
  for (const wxString& reason : reasons) {
    text += "\n";
    for (const auto& file : files) {
      if (file.second != reason) continue;
      const qmRemoteFileRequest request = qmParseRemoteFileText(file.first);
      if (request.kind == qmRemoteFileRequest::download)
        text += request.path + " (" + _("account") + " " + request.account + ")";
      else
        text += file.first;
      text += "\n";
    }
    // One reason for all of them follows the list after a blank line; several follow their
    // files each.
    if (reasons.size() == 1) text += "\n";
    if (reason.empty())
      text += _("The remote account is not known or cannot be used.");
    else
      text += (reasons.size() == 1 ? _("Error:\n\n") : _("Error: ")) + reason;
    text += "\n";
  }
  // Drops the line break that the last reason left at the end.
  text.RemoveLast();
  QM_REMOTE_LOG << text.utf8_string() << std::endl;
  wxMessageBox(text, "Quillmark", wxOK | wxICON_WARNING | wxCENTRE, this);
}

// Null when there is no document manager, no template for the placeholder class, or the created
// document is of another class.
wxDocument* qmMain::CreateRemoteFilePlaceholder(const wxString& text) {
  QM_REMOTE_LOG << "Creating Remote File Placeholder: " << text.utf8_string() << std::endl;
  qmDocManager* manager = GetDocManager();
  if (!manager) return nullptr;
  for (wxDocTemplate* docTemplate : manager->GetTemplatesVector()) {
    wxClassInfo* info = docTemplate->GetDocClassInfo();
    if (!info || kRemotePlaceholderDocClass != info->GetClassName()) continue;
    wxDocument* doc = docTemplate->CreateDocument(remotePlaceholderEntry, wxDOC_SILENT);
    auto* placeholder = dynamic_cast<qmRemotePlaceholderDoc*>(doc);
    if (!placeholder) return nullptr;
    // The placeholder is known by the remote text it stands for.
    placeholder->SetPlaceholderName(text);
    // The name is set only after the document is created, so the titles have to be refreshed to
    // show it.
    placeholder->UpdateFrameTitlesInViews();
    return doc;
  }
  return nullptr;
}

// A remote document gives its account and path, such as "work|/srv/a.txt" for account "work"; any
// other gives its plain file name, and null gives an empty string.
wxString qmMain::GetRemoteFriendlyFileName(wxDocument* document) {
  if (!document) return wxString();
  auto* doc = dynamic_cast<qmDocument*>(document);
  if (doc && doc->IsRemote()) return doc->GetRemoteAccount() + "|" + doc->GetRemotePath();
  return document->GetFilename();
}

void qmMain::InitNet() {
  // The network manager, once, with the accounts of the editor's account store.
  if (!networkManager_) {
    QM_REMOTE_LOG("Creating network manager instance.");
    const qmConfig* config = qmConfig::Instance();
    auto manager = std::make_unique<qmMainNetManager>(
        this, qmAccountStoreAddress(false, false, wxString(), config->CommonConfigPath(true), config->ConfigPath(true)));
    QM_REMOTE_LOG("Starting network manager thread.");
    // A failed start is only logged; the manager is kept and the tree is still loaded below.
    if (!manager->Start()) QM_REMOTE_LOG << "The remote accounts could not be loaded." << std::endl;
    // A network service already set stays in use. The raw pointer remains valid after the move
    // below, which passes on ownership without moving the object.
    if (!remoteNetwork_) remoteNetwork_ = manager.get();
    networkManager_ = std::move(manager);
  }
  if (!remoteNetwork_) return;
  remoteNetwork_->LoadTree();
  BindRemoteTreeTooltips(remoteNetwork_->GetTreeWindow());
}

wxWindow* qmMain::CreateRemoteTreePane(wxWindow* parent) {
  wxWindow* tree = remoteNetwork_ ? remoteNetwork_->MakeTreeWindow(parent) : nullptr;
  BindRemoteTreeTooltips(tree);
  return tree;
}

// Both InitNet and CreateRemoteTreePane may pass the same tree, so each handler is unbound before
// it is bound; otherwise it would run twice per event.
void qmMain::BindRemoteTreeTooltips(wxWindow* tree) {
  if (!tree) return;
  tree->Unbind(wxEVT_MOTION, &qmMain::OnNetViewMouseMotion, this);
  tree->Unbind(wxEVT_LEAVE_WINDOW, &qmMain::OnNetViewMouseLeaveWindow, this);
  tree->Bind(wxEVT_MOTION, &qmMain::OnNetViewMouseMotion, this);
  tree->Bind(wxEVT_LEAVE_WINDOW, &qmMain::OnNetViewMouseLeaveWindow, this);
  // No entry's tooltip stays over the tree's context menus: a tip shown when the menu opens
  // takes the pointer from it and the menu closes at once. (Bound handlers run before the
  // tree's own, which opens the menu.)
  tree->Unbind(wxEVT_TREE_ITEM_RIGHT_CLICK, &qmMain::OnNetViewMenuOpening, this);
  tree->Unbind(wxEVT_RIGHT_DOWN, &qmMain::OnNetViewMenuOpening, this);
  tree->Bind(wxEVT_TREE_ITEM_RIGHT_CLICK, &qmMain::OnNetViewMenuOpening, this);
  tree->Bind(wxEVT_RIGHT_DOWN, &qmMain::OnNetViewMenuOpening, this);
}

void qmMain::OnNetViewMenuOpening(wxEvent& event) {
  // Skipping lets the tree's own handler still run and open its menu.
  event.Skip();
  GetRemoteToolTip().OnPrePopup();
}

qmToolTipGeneric& qmMain::GetRemoteToolTip() {
  if (!remoteToolTip_) remoteToolTip_ = std::make_unique<qmToolTipGeneric>();
  return *remoteToolTip_;
}

qmToolTipText qmMain::RemoteEntryToolTip(const kor::FileItem& item, bool hit, bool onButton, bool leftDown) {
  qmToolTipText text;
  if (!hit || onButton || leftDown) return text;
  // The local folder wins over the remote one. Folder "/srv/www" and name "a.txt" give
  // "/srv/www/a.txt"; a folder already ending in either slash gets no second one.
  wxString folder = item.localDir.empty() ? item.remoteDir : item.localDir;
  // A listing's folder comes without its closing separator; the title is still one path.
  if (!folder.empty() && !item.name.empty() && !folder.EndsWith("/") && !folder.EndsWith("\\")) folder += "/";
  const wxString title = folder + item.name;
  if (title.empty()) return text;
  text.title = title;
  if (item.type == kor::FileItemTypeFile) text.lines.push_back(_("Size") + ": " + qmRemoteEntrySizeText(item.size));
  if (item.modified.IsValid()) text.lines.push_back(_("Date Modified") + ": " + qmGetDateTimeString(item.modified));
  return text;
}

void qmMain::OnNetViewMouseMotion(wxMouseEvent& event) {
  event.Skip();
  wxWindow* tree = remoteNetwork_ ? remoteNetwork_->GetTreeWindow() : nullptr;
  if (!tree) return;
  kor::FileItem item;
  bool onButton = false;
  wxBitmap icon;
  const bool hit = remoteNetwork_->HitEntry(event.GetPosition(), item, onButton, icon);
  qmToolTipText text = RemoteEntryToolTip(item, hit, onButton, event.LeftIsDown());
  // The icon is added only to a tip that has text, so it cannot appear alone while a button is
  // pressed or the pointer is on an expand button.
  if (text && icon.IsOk()) text.image = icon;
  // Empty text is passed on as well, so the tooltip also learns of moves that are over no entry.
  GetRemoteToolTip().OnMouseMotionEvent(tree, event, text, 0);
}

void qmMain::OnNetViewMouseLeaveWindow(wxMouseEvent& event) {
  event.Skip();
  GetRemoteToolTip().OnMouseLeaveWindow(event);
}
