// The docked "Function List" pane: a toolbar over a tree of the functions of the active
// document, or of every file of the open project, found by the pane's own worker thread.
// Group nodes are bold and come in the order of their first entry; a double click opens the
// file at the function, Copy puts the list on the clipboard, and edits of the active view shift
// the stored lines until the next refresh.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "korCommandEvent.h"
#include "korContainers.h"
#include "korTreeCtrl.h"
#include "qmEventRecords.h"
#include "qmFunctionListModel.h"
#include "qmFunctionListThread.h"

class qmView;

// The result an entry of the tree stands for, nested results included.
class qmFunctionTreeData : public wxTreeItemData {
 public:
  explicit qmFunctionTreeData(const FUNCTION_GROUP_RESULT& result) : result_(result) {}
  explicit qmFunctionTreeData(FUNCTION_GROUP_RESULT&& result) : result_(std::move(result)) {}
  const FUNCTION_GROUP_RESULT& Result() const { return result_; }
  // An edit at `firstLine` added `delta` lines (removed when negative): a result from that line on
  // moves with them; nested results count from it and stay.
  void ShiftLines(long long firstLine, long long delta) { qmFunctionListShiftResult(result_, firstLine, delta); }

 private:
  FUNCTION_GROUP_RESULT result_;
};

// Appends under `parent` one bold node per group name, in the order of each group's first
// result, and under it the entries of that group in list order; nested results go below their
// entry the same way.
void InsertItems(const wxTreeItemId& parent, wxTreeCtrl* tree, const std::vector<FUNCTION_GROUP_RESULT>& results);
// Appends the text of every item below `item`, pre-order, one per line.
void GetAllTreeItemText(wxTreeCtrl* tree, const wxTreeItemId& item, wxString& text);
// The line of an entry: its own plus those of the entries it is nested in.
long long qmFunctionListEntryLine(wxTreeCtrl* tree, const wxTreeItemId& item);

class qmFunctionListWindow : public korThemes::korPanel {
 public:
  // Tool and control ids.
  enum : int {
    ID_SORT_ATOZ = 10000,
    ID_SORT_ZTOA = 10001,
    ID_ALL_PROJECT_FILES = 10002,
    ID_REFRESH = 10003,
    ID_COPY = 10004,
    ID_TREE = 10005,
  };

  qmFunctionListWindow() { Init(); }
  qmFunctionListWindow(int controlId, wxEvtHandler* owner, wxWindow* parent, int id,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxTAB_TRAVERSAL | wxBORDER_NONE, const wxString& name = wxPanelNameStr);
  ~qmFunctionListWindow() override;

  bool Create(int controlId, wxEvtHandler* owner, wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
              const wxString& name = wxPanelNameStr);

  // Empties the results and the tree and asks the thread for a new search.
  void RefreshFunctionList();
  // Ends the thread; the pane asks for no search afterwards. Its end is waited for when the
  // pane is destroyed.
  void Stop();
  // Rebuilds the tree from the results in the current sort mode.
  void Sort();
  void SortButtonClicked();

  // The answer to the thread's file request.
  void GetFilesInfo(std::vector<FUNCTIONLIST_FILE>& list);
  void GetFileInfo(const wxString& path, FUNCTIONLIST_FILE& file);
  static void GetMultiSyntaxList(qmView* view, std::vector<FUNCTIONLIST_MULTISYNTYPE>& list, int language);

  // An edit of the active view at `firstLine` changed the number of lines by `delta`.
  void UpdateLines(long firstLine, long delta);
  void UpdatePositions(long long firstLine, long long delta);
  void Sync(long long line) { (void)line; }
  void SetBGColor(const wxColour& colour);
  void SetFGColor(const wxColour& colour);
  // "Search Project Files" is on and a project is open.
  bool AllProjectFiles();

  int GetSortMode() const { return sortMode_; }
  const std::vector<FUNCTION_GROUP_RESULT>& GetResults() const { return results_; }
  // Made at the first ask when the pane has not been shown yet.
  wxTreeCtrl* GetTree() {
    MakeControls();
    return tree_;
  }
  wxAuiToolBar* GetToolBar() {
    MakeControls();
    return toolbar_;
  }

 protected:
  void Init();
  std::vector<FUNCTION_GROUP_RESULT> results_;

 private:
  // The toolbar and the tree with the sizer that holds them, once.
  void MakeControls();
  void ClearTree();
  void ToggleSort(int mode);
  // Whether a project is open, and its files.
  static bool ProjectOpen();

  void OnDoubleClick(wxTreeEvent& event);
  void OnGetToolTip(wxTreeEvent& event) { (void)event; }
  void OnRightClick(wxMouseEvent& event) { (void)event; }
  void OnThreadEvent(kor::korCommandEvent& event);
  void OnGetFilesInfo(kor::korCommandEvent& event);
  void OnUpdateComplete(kor::korCommandEvent& event);
  void OnOutput(kor::korCommandEvent& event);
  // Passes the latest status text waiting to the owner.
  void PassStatus();
  void OnSortToolButtonAZ(wxCommandEvent& event);
  void OnSortToolButtonZA(wxCommandEvent& event);
  void OnUpdateUISortToolAZ(wxUpdateUIEvent& event);
  void OnUpdateUISortToolZA(wxUpdateUIEvent& event);
  void OnAllProjectFilesToolButton(wxCommandEvent& event);
  void OnRefreshToolButton(wxCommandEvent& event);
  void OnCopyToolButton(wxCommandEvent& event);

  korThemes::korAuiToolBar* toolbar_;
  korThemes::korTreeCtrl* tree_;
  wxBoxSizer* sizer_;
  qmFunctionListThread* thread_;
  // Whether the thread was started: the pane's destruction waits for its end.
  bool threadRan_ = false;
  // The thread's way to this pane; cut when the pane goes, so nothing late reaches it.
  std::shared_ptr<qmFunctionListLink> link_;
  int sortMode_;
  wxEvtHandler* owner_;
  std::unique_ptr<kor::korCommandEvent> pendingStatus_;
  bool statusPassQueued_ = false;
  // A refresh asked for a search whose file request has not come yet: an end that arrives
  // before it closes a search the refresh cut short, and its partial list is not shown.
  bool searchAsked_ = false;
  // The tree holds (or, not made yet, is to hold) the list Sort builds from the results, not
  // nothing as a refresh leaves it.
  bool listed_ = false;
  // The toggle of the all-project-files tool as the pane was created.
  bool allProjectFilesTool_ = false;
  // The data of the entries directly below the tree's group nodes, in tree order, as Sort built
  // them under the root `topEntriesRoot_`: what a line shift moves. Emptied whenever the pane
  // deletes the tree's items; only the pane adds or removes them.
  std::vector<qmFunctionTreeData*> topEntries_;
  wxTreeItemId topEntriesRoot_;

  wxDECLARE_DYNAMIC_CLASS(qmFunctionListWindow);
  wxDECLARE_EVENT_TABLE();
};
