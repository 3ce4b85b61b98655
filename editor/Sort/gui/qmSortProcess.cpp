/*
 * Runs a sort in a child process and carries its outcome back into the open documents. PreAction
 * prepares the run and Start spawns the shell and watches its pid; the watch's callback then goes
 * through OnTerminate and PostAction to qmSortRun::Finish, which calls back into qmSortGuiHost to
 * unlock documents and put the sorted text back. Once Start has succeeded the process object
 * deletes itself when the shell ends; after a failed Start it still belongs to the caller.
 */
#include "qmSortProcess.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "qmDocManager.h"
#include "qmMain.h"
#include "qmView.h"

namespace {

// A local static, built at first use, so setting it does not depend on the order in which source
// files are initialised. One target serves the runs of all windows.
std::function<void(const wxString&)>& SortProcessOutput() {
  static std::function<void(const wxString&)> output;
  return output;
}

// The cast is to a reference: a core that is not a qmDocument throws std::bad_cast instead of
// giving null, so callers have nothing to test.
qmDocument& SortGuiDocument(qmDocumentCore& doc) { return dynamic_cast<qmDocument&>(doc); }

std::vector<qmView*> SortGuiViews(qmDocumentCore& doc) {
  std::vector<qmView*> views;
  for (qmDocumentView* view : SortGuiDocument(doc).GetQMViews())
    if (auto* v = dynamic_cast<qmView*>(view)) views.push_back(v);
  return views;
}

// The first view whose active pane has a selection; null when none has one.
qmView* SortGuiSelectingView(qmDocumentCore& doc) {
  for (qmView* view : SortGuiViews(doc))
    if (view->Core().IsSelectionActiveOnPane(view->Core().ActivePane(), 0)) return view;
  return nullptr;
}

}  // namespace

void qmSetSortOutput(std::function<void(const wxString&)> output) { SortProcessOutput() = std::move(output); }

// ---- the Process List ----

qmSortMainProcessRows::qmSortMainProcessRows(qmMain& main) : main_(&main) {}

// The pane is handed the pid alone, so the command is in the window's list before the pane is
// asked for a row. With no pane, the list still records the process.
void qmSortMainProcessRows::AddRow(long pid, const wxString& command) {
  if (!main_) return;
  main_->ExternalProcesses().push_back({pid, command});
  if (qmProcessListPane* pane = main_->GetProcessListPane()) pane->AddRow(pid);
}

void qmSortMainProcessRows::RemoveRow(long pid) {
  if (!main_) return;
  if (qmProcessListPane* pane = main_->GetProcessListPane()) pane->RemoveRow(pid);
  auto& rows = main_->ExternalProcesses();
  for (auto it = rows.begin(); it != rows.end(); ++it)
    if (it->pid == pid) {
      // Leaving at once is needed, since the erase invalidates the iterator the loop would go on
      // with.
      rows.erase(it);
      return;
    }
}

// ---- documents and views ----

void qmSortGuiHost::WritePendingEdits(qmDocumentCore& doc) { SortGuiDocument(doc).UpdateFile(); }

std::vector<std::wstring> qmSortGuiHost::SelectedTexts(qmDocumentCore& doc) {
  // The selection that ReplaceText puts the sorted lines back into.
  qmView* view = SortGuiSelectingView(doc);
  if (!view) return {};
  std::vector<wchar_t> text;
  const long long length = view->Core().GetSelTextOnPane(view->Core().ActivePane(), text, 0);
  if (length <= 0 || text.empty()) return {};
  // The reported length is cut to the characters the buffer holds, so the copy cannot run past its
  // end.
  return {std::wstring(text.data(), size_t(std::min<long long>(length, (long long)text.size())))};
}

bool qmSortGuiHost::IsLockedForSort(qmDocumentCore& doc) { return SortGuiDocument(doc).GetSortProcess() != nullptr; }

// The document is given a pointer into the process object, so it has to be unlocked before that
// object goes. Finish does this, and the destructor reaches Finish through Cleanup.
void qmSortGuiHost::LockForSort(qmDocumentCore& doc) { SortGuiDocument(doc).LockForSort(&link_); }

void qmSortGuiHost::UnlockForSort(qmDocumentCore& doc) { SortGuiDocument(doc).UnlockForSort(); }

wxString qmSortGuiHost::FileName(qmDocumentCore& doc) {
  qmDocument& d = SortGuiDocument(doc);
  const wxString name = wxFileName(d.GetFilename()).GetFullName();
  // A document without a file name is named by its title.
  return name.empty() ? d.GetTitleNameOnly() : name;
}

bool qmSortGuiHost::ReplaceText(qmDocumentCore& doc, const SortedText& sorted) {
  qmView* view = SortGuiSelectingView(doc);
  long long start = -1, end = -1;
  // With a selection, start and end stay -1 and the selection is replaced. Without one they span
  // the text after the byte-order mark: a 3-byte mark in a 1000-byte file gives 3 to 1000.
  if (!view) {
    const std::vector<qmView*> views = SortGuiViews(doc);
    if (views.empty()) return false;
    view = views.front();
    start = doc.GetBOMSize();
    end = doc.GetFileSize();
  }
  qmViewCore& core = view->Core();
  const unsigned pane = core.ActivePane();
  // The whole text replaced: its undo step keeps the old text, which is read here into a room
  // of its own and handed over rather than copied out of the file's room once more.
  qmDecodeRoom oldRoom;
  const wchar_t* oldText = nullptr;
  const long long oldLength = start >= 0 ? core.ReadFileTextInPlaceOnPane(pane, start, end, oldText, &oldRoom) : -1;
  if (oldLength <= 0) oldText = nullptr;
  size_t length = 0;
  // Asked for only after the old text is read, because this call waits for the worker decoding the
  // output; the two passes thus overlap. Null leaves the document untouched, while a non-null text
  // of length 0 is still a replacement.
  const wchar_t* text = sorted(length);
  if (!text) return false;
  return core.ReplaceSelectOnPane(pane, text, (long long)length, false, false, false, start, end, false, 0, false,
                                  oldText, oldText ? oldLength : 0);
}

void qmSortGuiHost::WorkingFileReplaced(qmDocumentCore& doc) {
  qmDocument& d = SortGuiDocument(doc);
  // The panes' held text is older than the file: it is dropped, never written over it.
  for (qmViewPaneLocation& pane : d.GetViewPaneLocations(qmViewPaneLocation())) pane.SetModifyEC(false);
  d.ReplaceTempFile(d.GetWorkingFile().GetPath());
  // The recorded steps belong to the contents just replaced, so a result copied in this way cannot
  // be undone.
  d.ClearUndo(true);
  d.Modify(true);
  d.UpdateAllViews();
  d.StartContentParser();
}

// Takes over the file at `path`: on success it becomes the new document's working file, and the
// failure paths remove it. `like` supplies the encoding and line ending; it is null for merge
// results.
bool qmSortGuiHost::OpenAsNewDocument(const wxString& title, const wxString& path, qmDocumentCore* like) {
  auto* manager = dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager());
  qmDocument* made = nullptr;
  if (manager && like)
    made = manager->NewDocument(title, like->GetEncoding(), like->GetEOLType());
  else if (manager)
    made = dynamic_cast<qmDocument*>(manager->CreateDocument(title, qmDocManager::kNew | qmDocManager::kNewNamed));
  if (!made) {
    wxRemoveFile(path);
    return false;
  }
  made->SetTitle(title);
  made->UpdateFrameTitlesInViews();
  // The output takes the place of the new document's (empty) working file.
  const wxString work = made->GetWorkingFile().GetPath();
  // The working file already exists, so the rename has to be allowed to overwrite it. The document
  // takes the file up only once the rename has succeeded.
  if (!wxRenameFile(path, work, true) || !made->ReplaceTempFile(work)) {
    wxRemoveFile(path);
    return false;
  }
  made->ClearUndo(true);
  made->Modify(true);
  made->UpdateAllViews();
  made->StartContentParser();
  return true;
}

void qmSortGuiHost::ShowMessage(const wxString& text) { qmDocumentPrompts().ShowMessage(text, parent_.get()); }

void qmSortGuiHost::WriteToOutput(const wxString& text) {
  if (SortProcessOutput())
    SortProcessOutput()(text);
  else if (auto* main = dynamic_cast<qmMain*>(parent_.get()))
    main->WriteToOutput(text);
  else
    wxLogDebug("%s", text);
}

// ---- the process ----

qmSortProcess::qmSortProcess(const qmGNUSortData& settings, const wxString& tempDir, wxWindow* parent,
                             std::shared_ptr<qmSortProcessRows> rows, std::function<void()> onEnd)
    : wxProcess(wxPROCESS_DEFAULT),
      host_(*this, parent),
      run_(std::make_unique<qmSortRun>(host_, settings, tempDir)),
      rows_(std::move(rows)),
      onEnd_(std::move(onEnd)),
      allFiles_(settings.scope == 1) {}

qmSortProcess::~qmSortProcess() {
  // Without this a later end of the shell would call back into a destroyed object. The pointer is
  // null when no watch was started or its callback has already run.
  if (watch_) watch_->Drop();
  Cleanup();
}

bool qmSortProcess::PreAction(const std::vector<qmDocument*>& documents) {
  std::vector<qmDocumentCore*> cores(documents.begin(), documents.end());
  return run_->Prepare(cores);
}

bool qmSortProcess::Start() {
  const std::vector<wxString> command = run_->Command();
  std::vector<std::string> argv;
  // Converted as file names are, since one of the arguments is the path of the script the shell
  // must open.
  for (const wxString& arg : command) argv.emplace_back(arg.fn_str());
  kor::ChildOptions options;
  options.newGroup = true;
  const pid_t pid = kor::SpawnChild(argv, options);
  if (pid <= 0) {
    run_->Started(0);  // ends as a failed run: everything restored and deleted
    return false;
  }
  pid_ = pid;
  watch_ = kor::ChildWatch::Start(pid, [this](int code) {
    // Cleared first because OnTerminate deletes this object, and the destructor would otherwise
    // drop the watch from within its own callback.
    watch_ = nullptr;
    OnTerminate(int(pid_), code);
  });
  rows_->AddRow(pid, GetType());
  run_->Started(pid);
  return true;
}

wxString qmSortProcess::GetType() const { return _("Sort"); }

void qmSortProcess::PostAction(int exitCode) {
  if (pid_ > 0) rows_->RemoveRow(pid_);
  run_->Finish(exitCode);
  // Cleared last, as the row is found by this pid. From here on Cancel does nothing and PollAction
  // answers false.
  pid_ = 0;
}

void qmSortProcess::Cleanup() {
  // Finishing twice does nothing; a run that never ended ends as a failed one.
  if (run_) run_->Finish(-1);
}

// Only sends the signal. The documents stay locked until the shell's end reaches the watch and the
// run is finished.
void qmSortProcess::Cancel() {
  if (pid_ > 0) wxProcess::Kill(int(pid_), wxSIGTERM, wxKILL_CHILDREN);
}

void qmSortProcess::OnTerminate(int, int status) {
  PostAction(status);
  if (onEnd_) onEnd_();
  // Requires an object made with new, and no member may be touched afterwards. The destructor's
  // Cleanup finds the run already finished.
  delete this;
}
