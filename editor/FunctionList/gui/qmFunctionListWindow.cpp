// The function list pane (see qmFunctionListWindow.h).
#include "qmFunctionListWindow.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <map>
#include <thread>

#include <wx/filename.h>
#include <wx/intl.h>

#include "EncodingLookup.h"
#include "ThemeColorsWx.h"
#include "commandid.h"
#include "korTreeTextExtents.h"
#include "qmBmpProvider.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmLangSyntax.h"
#include "qmMain.h"
#include "qmProject.h"
#include "qmTextCtrl.h"
#include "qmView.h"

namespace {

using FunctionListKorMethod = void (wxEvtHandler::*)(kor::korCommandEvent&);

// The lines of a view's active pane for the language runs.
class FunctionListViewLines : public qmFunctionListLineSource {
 public:
  explicit FunctionListViewLines(qmView* view) : view_(view), ctrl_(view->GetTextCtrl()) {}
  wxString DocumentPath() override {
    auto* doc = dynamic_cast<qmDocument*>(view_->GetDocument());
    return doc ? doc->GetFilename() : wxString();
  }
  long long LineCount() override { return ctrl_ ? ctrl_->GetLineCountDisplay() : 0; }
  int LineLanguage(long long line) override {
    LS state;
    if (ctrl_) ctrl_->GetLineSyntax(line, state);
    return state.language;
  }
  long long LineStart(long long line) override { return ctrl_ ? ctrl_->LineIndex(line) : 0; }

 private:
  qmView* view_;
  qmTextCtrl* ctrl_;
};

qmDocManager* FunctionListDocManager() { return dynamic_cast<qmDocManager*>(wxDocManager::GetDocumentManager()); }

// The document's first editor view, null when it has none.
qmView* FunctionListFirstView(qmDocument* doc) {
  if (!doc) return nullptr;
  for (qmDocumentView* view : doc->GetQMViews())
    if (auto* editorView = dynamic_cast<qmView*>(view)) return editorView;
  return nullptr;
}

// A path as the user knows it: the working file of an open document maps to the document.
wxString FunctionListRealName(const wxString& path) {
  qmDocManager* manager = FunctionListDocManager();
  if (!manager) return wxString();
  wxString name;
  return manager->GetRealFileName(path, name) ? name : path;
}

}  // namespace

#define QM_FUNCLIST_EVT(type, id, handler) \
  wx__DECLARE_EVT1(type, id, wxEVENT_HANDLER_CAST(FunctionListKorMethod, qmFunctionListWindow::handler))

wxIMPLEMENT_DYNAMIC_CLASS(qmFunctionListWindow, wxPanel);

wxBEGIN_EVENT_TABLE(qmFunctionListWindow, korThemes::korPanel)
  EVT_TREE_ITEM_ACTIVATED(wxID_ANY, qmFunctionListWindow::OnDoubleClick)
  EVT_TREE_ITEM_GETTOOLTIP(wxID_ANY, qmFunctionListWindow::OnGetToolTip)
  EVT_RIGHT_DOWN(qmFunctionListWindow::OnRightClick)
  QM_FUNCLIST_EVT(korEVT_THREAD_EVENT, wxID_ANY, OnThreadEvent)
  QM_FUNCLIST_EVT(qmEVT_FUNCTIONLIST, qmFUNCTIONLIST_FILE_REQUEST, OnGetFilesInfo)
  QM_FUNCLIST_EVT(qmEVT_FUNCTIONLIST, qmFUNCTIONLIST_SEARCH_ENDED, OnUpdateComplete)
  QM_FUNCLIST_EVT(qmEVT_OUTPUT, wxID_ANY, OnOutput)
  EVT_MENU(qmFunctionListWindow::ID_SORT_ATOZ, qmFunctionListWindow::OnSortToolButtonAZ)
  EVT_MENU(qmFunctionListWindow::ID_SORT_ZTOA, qmFunctionListWindow::OnSortToolButtonZA)
  EVT_UPDATE_UI(qmFunctionListWindow::ID_SORT_ATOZ, qmFunctionListWindow::OnUpdateUISortToolAZ)
  EVT_UPDATE_UI(qmFunctionListWindow::ID_SORT_ZTOA, qmFunctionListWindow::OnUpdateUISortToolZA)
  EVT_MENU(qmFunctionListWindow::ID_ALL_PROJECT_FILES, qmFunctionListWindow::OnAllProjectFilesToolButton)
  EVT_MENU(qmFunctionListWindow::ID_REFRESH, qmFunctionListWindow::OnRefreshToolButton)
  EVT_MENU(qmFunctionListWindow::ID_COPY, qmFunctionListWindow::OnCopyToolButton)
wxEND_EVENT_TABLE()

#undef QM_FUNCLIST_EVT

namespace {

// A list of this many results or more has the copies for its entries made on helper threads
// while the tree takes them: a copy of each result (three strings and any nested results) is
// about half of what filling the tree with a large list costs the main thread.
constexpr size_t kFunctionListCopiesAheadFrom = 16384;
constexpr unsigned kFunctionListCopyHelpers = 3;

// The data of the entries of one level, in list order: the list is cut into ranges; the first
// is copied by the caller as it goes, each other one by a helper thread of its own, and Take
// waits for a range only when the caller reaches it. Without helpers (a small list, one
// processor, no thread to be had) every copy is made by Take itself.
class FunctionListCopiesAhead {
 public:
  FunctionListCopiesAhead(const std::vector<FUNCTION_GROUP_RESULT>& results, const std::vector<size_t>* order,
                          size_t aheadFrom)
      : results_(results), order_(order) {
    const unsigned processors = std::thread::hardware_concurrency();
    if (results.size() < aheadFrom || processors < 2) return;
    const size_t ranges = std::min<size_t>(kFunctionListCopyHelpers, processors - 1) + 1;
    try {
      made_.assign(results.size(), nullptr);
      helpers_.resize(ranges);
    } catch (const std::exception&) {
      return;  // no room for the copies ahead: Take makes every one
    }
    rangeSize_ = (results.size() + ranges - 1) / ranges;
    try {
      for (size_t r = 1; r < ranges && r * rangeSize_ < results.size(); ++r)
        helpers_[r].thread = std::thread([this, r] { Copy(r); });
    } catch (const std::exception&) {
      // The ranges of helpers that did not start are copied by Take.
    }
  }
  ~FunctionListCopiesAhead() {
    for (Helper& h : helpers_)
      if (h.thread.joinable()) h.thread.join();
    for (qmFunctionTreeData* data : made_) delete data;  // made, never taken (the caller failed)
  }
  FunctionListCopiesAhead(const FunctionListCopiesAhead&) = delete;
  FunctionListCopiesAhead& operator=(const FunctionListCopiesAhead&) = delete;

  const FUNCTION_GROUP_RESULT& Result(size_t k) const { return results_[order_ ? (*order_)[k] : k]; }

  // The data for entry k, the caller's from now on.
  qmFunctionTreeData* Take(size_t k) {
    if (rangeSize_ != 0 && k >= rangeSize_) {
      Helper& h = helpers_[k / rangeSize_];
      if (h.thread.joinable()) {
        h.thread.join();
        if (h.failed) std::rethrow_exception(h.failed);
      }
      if (qmFunctionTreeData* data = made_[k]) {
        made_[k] = nullptr;
        return data;
      }
    }
    return new qmFunctionTreeData(Result(k));
  }

 private:
  struct Helper {
    std::thread thread;
    std::exception_ptr failed;
  };
  void Copy(size_t r) {
    try {
      const size_t end = std::min(results_.size(), (r + 1) * rangeSize_);
      for (size_t k = r * rangeSize_; k < end; ++k) made_[k] = new qmFunctionTreeData(Result(k));
    } catch (...) {
      helpers_[r].failed = std::current_exception();
    }
  }

  const std::vector<FUNCTION_GROUP_RESULT>& results_;
  const std::vector<size_t>* order_;
  size_t rangeSize_ = 0;  // 0: no helpers
  std::vector<qmFunctionTreeData*> made_;
  std::vector<Helper> helpers_;
};

// InsertItems in a given order: `order` holds indices into `results`, or is null for the list's
// own order. Each result is copied once, straight into its entry's data; a large list is not
// first copied whole into a sorted one. When `entries` is given, the data of each entry made at
// this level (not of nested ones) is appended to it, in tree order. A level of `copiesAheadFrom`
// results or more has its copies made ahead on helper threads (the pane's own tree; InsertItems
// copies each as it goes).
void FunctionListInsertOrdered(const wxTreeItemId& parent, wxTreeCtrl* tree,
                               const std::vector<FUNCTION_GROUP_RESULT>& results, const std::vector<size_t>* order,
                               std::vector<qmFunctionTreeData*>* entries, size_t copiesAheadFrom) {
  if (entries) entries->reserve(entries->size() + results.size());
  FunctionListCopiesAhead copies(results, order, copiesAheadFrom);
  std::map<wxString, wxTreeItemId> groups;
  auto group = groups.end();
  for (size_t k = 0; k < results.size(); ++k) {
    const FUNCTION_GROUP_RESULT& result = copies.Result(k);
    // The results of one group mostly follow each other: the group of the last one is tried first.
    if (group == groups.end() || group->first != result.groupName) {
      group = groups.find(result.groupName);
      if (group == groups.end()) {
        const wxTreeItemId node = tree->AppendItem(parent, result.groupName);
        tree->SetItemBold(node, true);
        group = groups.emplace(result.groupName, node).first;
      }
    }
    auto* data = copies.Take(k);
    const wxTreeItemId item = tree->AppendItem(group->second, data->Result().name, -1, -1, data);
    if (entries) entries->push_back(data);
    if (!data->Result().children.empty())
      FunctionListInsertOrdered(item, tree, data->Result().children, nullptr, nullptr, copiesAheadFrom);
  }
}

}  // namespace

void InsertItems(const wxTreeItemId& parent, wxTreeCtrl* tree, const std::vector<FUNCTION_GROUP_RESULT>& results) {
  FunctionListInsertOrdered(parent, tree, results, nullptr, nullptr, SIZE_MAX);
}

void GetAllTreeItemText(wxTreeCtrl* tree, const wxTreeItemId& item, wxString& text) {
  if (!item.IsOk() || !tree->ItemHasChildren(item)) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie)) {
    text << tree->GetItemText(child) << '\n';
    GetAllTreeItemText(tree, child, text);
  }
}

long long qmFunctionListEntryLine(wxTreeCtrl* tree, const wxTreeItemId& item) {
  long long line = 0;
  for (wxTreeItemId at = item; at.IsOk(); at = tree->GetItemParent(at))
    if (auto* data = dynamic_cast<qmFunctionTreeData*>(tree->GetItemData(at))) line += data->Result().firstLine;
  return line;
}

qmFunctionListWindow::qmFunctionListWindow(int controlId, wxEvtHandler* owner, wxWindow* parent, int id,
                                           const wxPoint& pos, const wxSize& size, long style, const wxString& name) {
  Init();
  Create(controlId, owner, parent, id, pos, size, style, name);
}

qmFunctionListWindow::~qmFunctionListWindow() {
  // Whatever the thread sends from now on is dropped by the cut link instead of reaching a
  // pane that is gone. The thread deletes itself once stopped, and its end event may never be
  // handled (dropped here, or left with a window that does not wait): the pane goes once the
  // thread has ended, so that no window or program that ends after it destroys what the
  // thread still uses.
  if (link_) link_->Detach();
  Stop();
  if (threadRan_) link_->WaitForThreadEnd();
}

void qmFunctionListWindow::Init() {
  owner_ = nullptr;
  tree_ = nullptr;
  toolbar_ = nullptr;
  thread_ = nullptr;
  sizer_ = nullptr;
  sortMode_ = qmFUNCLIST_UNSORTED;
}

bool qmFunctionListWindow::Create(int, wxEvtHandler* owner, wxWindow* parent, int id, const wxPoint& pos,
                                  const wxSize& size, long style, const wxString& name) {
  if (!korThemes::korPanel::Create(parent, id, pos, size, style, name)) return false;
  owner_ = owner;

  link_ = std::make_shared<qmFunctionListLink>(this);
  thread_ = new qmFunctionListThread(link_);
  if (thread_->Run() == wxTHREAD_NO_ERROR) {
    threadRan_ = true;
    thread_->Pause();
  } else {
    delete thread_;  // never started: not deleted by itself
    thread_ = nullptr;
  }

  qmConfig* config = qmConfig::Instance();
  sortMode_ = int(config->funcListSortFunctions);
  if (sortMode_ < qmFUNCLIST_UNSORTED || sortMode_ > qmFUNCLIST_ZTOA) sortMode_ = qmFUNCLIST_UNSORTED;
  allProjectFilesTool_ = bool(config->funcListSearchProjectFiles);
  // The toolbar and the tree are made when the pane is first realized, that is first shown,
  // before it is drawn: the pane is hidden at most starts, and the two cost the toolkit more to
  // make than the panel. Whoever asks for either before gets it made then.
  Bind(wxEVT_CREATE, [this](wxWindowCreateEvent& event) {
    event.Skip();
    if (event.GetWindow() == this) MakeControls();
  });
  return true;
}

void qmFunctionListWindow::MakeControls() {
  // A pane made for dynamic creation and never created has no window to hold them.
  if (tree_ || !GetHandle()) return;
  toolbar_ = new korThemes::korAuiToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
  toolbar_->AddTool(ID_ALL_PROJECT_FILES, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_ALL_PROJECT_FILES, 0),
                    wxNullBitmap, wxITEM_CHECK, _("Show functions from all project files"), wxEmptyString, nullptr);
  toolbar_->AddTool(ID_REFRESH, wxEmptyString, qmBmpProvider::GetBmp16(int(ID_BROWSER_REFRESH), 0),
                    _("Refresh function list"));
  toolbar_->AddTool(ID_COPY, wxEmptyString, qmBmpProvider::GetBmp16(int(ID_EDIT_COPY), 0),
                    _("Copy function list to clipboard"));
  toolbar_->AddTool(ID_SORT_ATOZ, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_SORT_ASCENDING, 0), wxNullBitmap,
                    wxITEM_CHECK, _("Sort functions alphabetically"), wxEmptyString, nullptr);
  toolbar_->AddTool(ID_SORT_ZTOA, wxEmptyString, qmBmpProvider::GetBmp16(QMBMP_SORT_DESCENDING, 0), wxNullBitmap,
                    wxITEM_CHECK, _("Sort functions alphabetically in reverse"), wxEmptyString, nullptr);
  toolbar_->ToggleTool(ID_SORT_ATOZ, sortMode_ == qmFUNCLIST_ATOZ);
  toolbar_->ToggleTool(ID_SORT_ZTOA, sortMode_ == qmFUNCLIST_ZTOA);
  toolbar_->ToggleTool(ID_ALL_PROJECT_FILES, allProjectFilesTool_);
  toolbar_->Realize();

  tree_ = new korThemes::korTreeCtrl(0, this, ID_TREE, wxDefaultPosition, wxDefaultSize,
                                     wxTR_HAS_BUTTONS | wxTR_HIDE_ROOT | wxBORDER_NONE | wxVSCROLL | wxHSCROLL);
  tree_->SetMinSize(wxSize(1, 1));

  sizer_ = new wxBoxSizer(wxVERTICAL);
  sizer_->Add(toolbar_, 0, wxEXPAND, 0);
  sizer_->Add(tree_, 1, wxEXPAND | wxRIGHT, korThemes::GetDefaultMargin());
  SetSizer(sizer_);
  ApplyThemeLocal();
  Layout();
  // The list the tree would hold by now: the last one a search or an edit listed.
  if (listed_) Sort();
}

void qmFunctionListWindow::ClearTree() {
  listed_ = false;
  topEntries_.clear();
  topEntriesRoot_ = wxTreeItemId();
  // The hidden root is not counted by GetCount.
  if (tree_ && tree_->GetRootItem().IsOk()) tree_->DeleteAllItems();
}

void qmFunctionListWindow::RefreshFunctionList() {
  results_.clear();
  ClearTree();
  if (!thread_) return;
  searchAsked_ = true;
  thread_->RefreshFunctionList();
}

void qmFunctionListWindow::Stop() {
  if (thread_ && thread_->IsAlive()) {
    thread_->Stop();
    thread_ = nullptr;
  }
}

void qmFunctionListWindow::Sort() {
  listed_ = true;
  if (!tree_) return;
  // File order is the results' own: no list of indices to hold while the tree fills.
  const bool sorted = sortMode_ == qmFUNCLIST_ATOZ || sortMode_ == qmFUNCLIST_ZTOA;
  const std::vector<size_t> order = sorted ? qmFunctionListOrder(results_, sortMode_) : std::vector<size_t>();
  tree_->Freeze();
  topEntries_.clear();
  topEntriesRoot_ = wxTreeItemId();
  try {
    tree_->DeleteAllItems();
    const wxTreeItemId root = tree_->AddRoot("Function List");
    // The entries below the group nodes are in view once the groups are expanded, and the tree
    // measures each of them at the Thaw: a long list has them measured while the tree fills.
    // Nested entries stay collapsed and are not measured.
    if (results_.size() >= korThemes::korTreeTextExtents::kAheadFrom) {
      std::vector<const wxString*> names;
      names.reserve(results_.size());
      for (const FUNCTION_GROUP_RESULT& result : results_) names.push_back(&result.name);
      tree_->MeasureRowsAhead(std::move(names));
    }
    FunctionListInsertOrdered(root, tree_, results_, sorted ? &order : nullptr, &topEntries_,
                              kFunctionListCopiesAheadFrom);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId group = tree_->GetFirstChild(root, cookie); group.IsOk();
         group = tree_->GetNextChild(root, cookie))
      tree_->Expand(group);
    topEntriesRoot_ = root;
  } catch (...) {
    // A fill cut short (no memory left, say) leaves an empty list that takes input and paints,
    // not a frozen tree holding part of one; the failure goes on to the caller.
    tree_->DropRowsAhead();  // its helpers read the results
    listed_ = false;
    topEntries_.clear();
    tree_->DeleteAllItems();
    tree_->Thaw();
    throw;
  }
  tree_->Thaw();
  // Still frozen by a window above it: the rows are measured at that window's Thaw, when the
  // results may have changed; what was measured ahead is not kept until then.
  if (tree_->IsFrozen()) tree_->DropRowsAhead();
}

void qmFunctionListWindow::SortButtonClicked() {
  ClearTree();
  qmConfig::Instance()->funcListSortFunctions = sortMode_;
  Sort();
}

void qmFunctionListWindow::ToggleSort(int mode) {
  sortMode_ = qmFunctionListToggledMode(sortMode_, mode);
  SortButtonClicked();
}

bool qmFunctionListWindow::ProjectOpen() {
  qmMain* main = qmWin();
  return main && main->IsProjectOpen();
}

bool qmFunctionListWindow::AllProjectFiles() {
  return qmConfig::Instance()->funcListSearchProjectFiles && ProjectOpen();
}

void qmFunctionListWindow::GetFilesInfo(std::vector<FUNCTIONLIST_FILE>& list) {
  list.clear();
  if (qmConfig::Instance()->funcListSearchProjectFiles) {
    if (!ProjectOpen()) return;
    qmArray<wxString, const wxString&> paths;
    qmProject::GetInstance()->GetAllFiles(paths, true, true);
    for (size_t i = 0; i < size_t(paths.GetSize()); ++i) {
      const wxString path = paths[i];
      if (!wxFileName::FileExists(path)) continue;
      FUNCTIONLIST_FILE file;
      file.encoding = int(GetSystemEncoding());
      GetFileInfo(path, file);
      list.push_back(file);
    }
    return;
  }
  qmDocManager* manager = FunctionListDocManager();
  auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetCurrentDocument()) : nullptr;
  if (!FunctionListFirstView(doc)) return;
  FUNCTIONLIST_FILE file;
  file.encoding = int(GetSystemEncoding());
  GetFileInfo(doc->GetFilename(), file);
  list.push_back(file);
}

void qmFunctionListWindow::GetFileInfo(const wxString& path, FUNCTIONLIST_FILE& file) {
  qmDocManager* manager = FunctionListDocManager();
  if (!manager) return;
  auto* doc = dynamic_cast<qmDocument*>(manager->GetDocumentByPath(path, 3));
  file.path = path;
  if (qmView* view = FunctionListFirstView(doc)) {
    file.encoding = int(doc->GetEncoding());
    file.language = int(doc->GetSyntaxFileType());
    file.open = true;
    file.workingPath = doc->GetPathName();
    GetMultiSyntaxList(view, file.segments, file.language);
  } else {
    file.encoding = int(GetSystemEncoding());
    file.language = int(qmLangSyntax::GetSyntaxFileType(path));
    GetMultiSyntaxList(nullptr, file.segments, file.language);
  }
}

void qmFunctionListWindow::GetMultiSyntaxList(qmView* view, std::vector<FUNCTIONLIST_MULTISYNTYPE>& list,
                                              int language) {
  bool mixed = false;
  if (view && language != -1) {
    const long long type = qmLangSyntax::GetSyntaxLangType(language);
    mixed = type >= 0 && type < qmLangSyntax::kTypes && qmLangSyntax::multiLangSyntax[type] != 0;
  }
  if (mixed && view->GetTextCtrl()) {
    FunctionListViewLines lines(view);
    qmFunctionListSegments(&lines, true, language, list);
  } else {
    qmFunctionListSegments(nullptr, false, language, list);
  }
}

void qmFunctionListWindow::UpdateLines(long firstLine, long delta) { UpdatePositions(firstLine, delta); }

void qmFunctionListWindow::UpdatePositions(long long firstLine, long long delta) {
  if (AllProjectFiles()) return;
  qmFunctionListShiftLines(results_, firstLine, delta);
  const wxTreeItemId root = tree_ ? tree_->GetRootItem() : wxTreeItemId();
  if (!root.IsOk()) {
    Sort();
    return;
  }
  // A shift changes no order: the tree keeps its items, their expansion and its scroll position
  // (a rebuild on every Enter would cost a large list a visible pause), and its entries take
  // the new lines just as the results did. The data of the entries below the group nodes were
  // kept in a list when the tree was built: shifting through it reads no tree item, where a walk
  // of the tree cost a list of a million entries tens of milliseconds at every Enter.
  if (root == topEntriesRoot_) {
    for (qmFunctionTreeData* data : topEntries_) data->ShiftLines(firstLine, delta);
    return;
  }
  // A tree this pane did not build: every entry's data in it is one made by
  // FunctionListInsertOrdered (group nodes have none), taken as such without a run-time type check.
  wxTreeItemIdValue groups, entries;
  for (wxTreeItemId group = tree_->GetFirstChild(root, groups); group.IsOk(); group = tree_->GetNextChild(root, groups))
    for (wxTreeItemId entry = tree_->GetFirstChild(group, entries); entry.IsOk();
         entry = tree_->GetNextChild(group, entries))
      if (auto* data = static_cast<qmFunctionTreeData*>(tree_->GetItemData(entry))) data->ShiftLines(firstLine, delta);
}

void qmFunctionListWindow::SetBGColor(const wxColour& colour) {
  MakeControls();
  if (!tree_) return;
  tree_->SetBackgroundColour(colour);
  tree_->Refresh();
}

void qmFunctionListWindow::SetFGColor(const wxColour& colour) {
  MakeControls();
  if (!tree_) return;
  tree_->SetForegroundColour(colour);
  tree_->Refresh();
}

void qmFunctionListWindow::OnDoubleClick(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk() || !tree_) return;
  auto* data = dynamic_cast<qmFunctionTreeData*>(tree_->GetItemData(item));
  if (!data) return;
  const FUNCTION_GROUP_RESULT& result = data->Result();
  auto* record = new OPENFILE_EVENT;
  record->path = FunctionListRealName(result.path);
  record->line = qmFunctionListEntryLine(tree_, item);
  record->column = 0;
  kor::korCommandEvent open(qmEVT_OPENFILE, GetId());
  open.SetClientObject(record);
  if (owner_) owner_->ProcessEvent(open);
  qmDocManager* manager = FunctionListDocManager();
  if (auto* view = manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr)
    if (qmMain* main = qmWin()) main->AddHistory(view, view->Core().GetFileCurPosOnPane(view->GetActivePaneId(), 0), true,
                                                 false, 3, false);
}

void qmFunctionListWindow::OnThreadEvent(kor::korCommandEvent& event) {
  if (owner_) owner_->ProcessEvent(event);
}

void qmFunctionListWindow::OnGetFilesInfo(kor::korCommandEvent& event) {
  auto* request = dynamic_cast<qmFunctionListRequest*>(static_cast<kor::ThreadEventBase*>(event.GetClientData()));
  if (!request) return;
  searchAsked_ = false;
  GetFilesInfo(*request->GetData());
  request->Signal();
}

void qmFunctionListWindow::OnUpdateComplete(kor::korCommandEvent&) {
  // The end of a search that a later refresh aborted: what it found is only part of the list,
  // and the search that refresh asked for follows. The tree stays empty until that one ends.
  if (searchAsked_) return;
  ClearTree();
  if (thread_) {
    std::lock_guard<std::recursive_mutex> guard(thread_->CommandLock());
    results_ = thread_->TakeResults();
  }
  Sort();
}

void qmFunctionListWindow::OnOutput(kor::korCommandEvent& event) {
  auto* batch = qmEventRecord<qmOutputBatch>(event);
  if (!batch) return;
  if (!(batch->flags & 0x100)) {
    if (batch->flags & 0x2000) {
      // A status text: the thread announces files far faster than the status bar can show
      // them, so only the latest one waiting is passed on. A backlog of thousands would keep
      // the main thread busy long after the search, and a close waiting for the thread's end.
      pendingStatus_.reset(static_cast<kor::korCommandEvent*>(event.Clone()));
      if (!statusPassQueued_) {
        statusPassQueued_ = true;
        CallAfter(&qmFunctionListWindow::PassStatus);
      }
      return;
    }
    if (owner_) owner_->QueueEvent(event.Clone());
    return;
  }
  if (batch->lines.empty()) return;
  const OUTWINSTRUCT& line = batch->lines.front();
  FUNCTION_GROUP_RESULT report;
  int breaks = 0;
  report.name = qmFunctionListStripBreaks(line.text, breaks);
  report.firstLine = line.line - breaks;
  report.lastLine = line.number;
  report.path = line.file;
  wxString name;
  if (qmDocManager* manager = FunctionListDocManager(); manager && manager->GetRealFileName(line.file, name))
    report.path = name;
  report.groupName = _("Function");
  qmFunctionListInsertReport(results_, report, [&report] {
    qmDocManager* manager = FunctionListDocManager();
    auto* doc = manager ? dynamic_cast<qmDocument*>(manager->GetDocumentByPath(report.path, 3)) : nullptr;
    const long long language = doc ? doc->GetSyntaxFileType() : qmLangSyntax::GetSyntaxFileType(report.path);
    if (!qmLangSyntax::KeywordsExcluded(language)) return false;
    const std::wstring word = report.name.ToStdWstring();
    if (qmLangSyntax::WordMatchStyle(word.c_str(), (long long)word.size(), language) == -1) return false;
    for (long long group = 0; group < 20; ++group)
      if (qmLangSyntax::ExcludeKeywords(language, group)) return true;
    return false;
  });
}

void qmFunctionListWindow::PassStatus() {
  statusPassQueued_ = false;
  if (pendingStatus_ && owner_) owner_->QueueEvent(pendingStatus_.release());
  pendingStatus_.reset();
}

void qmFunctionListWindow::OnSortToolButtonAZ(wxCommandEvent&) { ToggleSort(qmFUNCLIST_ATOZ); }

void qmFunctionListWindow::OnSortToolButtonZA(wxCommandEvent&) { ToggleSort(qmFUNCLIST_ZTOA); }

void qmFunctionListWindow::OnUpdateUISortToolAZ(wxUpdateUIEvent& event) { event.Check(sortMode_ == qmFUNCLIST_ATOZ); }

void qmFunctionListWindow::OnUpdateUISortToolZA(wxUpdateUIEvent& event) { event.Check(sortMode_ == qmFUNCLIST_ZTOA); }

void qmFunctionListWindow::OnAllProjectFilesToolButton(wxCommandEvent&) {
  qmConfig* config = qmConfig::Instance();
  config->funcListSearchProjectFiles = !config->funcListSearchProjectFiles;
  RefreshFunctionList();
}

void qmFunctionListWindow::OnRefreshToolButton(wxCommandEvent&) { RefreshFunctionList(); }

void qmFunctionListWindow::OnCopyToolButton(wxCommandEvent&) {
  wxString text;
  if (tree_ && tree_->GetRootItem().IsOk()) GetAllTreeItemText(tree_, tree_->GetRootItem(), text);
  auto* record = new CLIPBOARD_EVENT_DATA;
  record->setClipboard = true;
  record->text = text;
  kor::korCommandEvent copy(qmEVT_CLIPBOARD, GetId());
  copy.SetClientObject(record);
  if (owner_) owner_->ProcessEvent(copy);
}
