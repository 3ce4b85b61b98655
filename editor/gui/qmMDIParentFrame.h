// The base of the editor's main window: a themed tabbed MDI frame whose tabs are the documents.
// It routes every event through the document manager (and so the current view and its document)
// before its own tables, keeps the order in which the tabs were last active for Control+Tab,
// applies the file-tab settings, and offers the tab context menu, double-click close and sorting.
#pragma once
#include <wx/menu.h>

#include <list>
#include <vector>

#include "MenuStruct.h"
#include "korContainers.h"
#include "qmActiveFrames.h"

class qmDocManager;
class qmMDIClientWindow;

// A text field with an undo list of its own (the find dialog's fields): undo and redo go to it
// while it has the focus, never to the document.
class qmOwnUndoField {
 public:
  virtual ~qmOwnUndoField() = default;
  virtual void OnUndo(wxCommandEvent& event) = 0;
  virtual void OnRedo(wxCommandEvent& event) = 0;
};

// The main window's command that customises the context menus.
constexpr int qmID_CUSTOMIZE_POPUP_MENU = 20495;

class qmMDIParentFrame : public korThemes::korAuiMDIParentFrame {
 public:
  using ActiveFrames = std::list<kor::AuiMDIChildFrame*>;

  qmMDIParentFrame() = default;
  ~qmMDIParentFrame() override;

  bool Create(qmDocManager* docManager, wxWindow* parent, wxWindowID id, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_FRAME_STYLE, const wxString& name = wxFrameNameStr);
  kor::AuiMDIClientWindow* OnCreateClient() override;
  bool ProcessEvent(wxEvent& event) override;
  bool Destroy() override;

  qmDocManager* GetDocManager() const { return docManager_; }
  qmMDIClientWindow* GetClient() const;
  // Where the tab context menu finds the user's "File Tabs" menu (not owned; may be null).
  void SetContextMenuModel(qmContextMenuModel* model) { menuModel_ = model; }

  // ---- recently active frames ----
  void AddToActiveFrames(kor::AuiMDIChildFrame* frame);
  void RemoveFromActiveFrames(kor::AuiMDIChildFrame* frame);
  // Least recently active first.
  const ActiveFrames& GetLastActiveFrames() const { return activeFrames_.Frames(); }
  // A key event of the process (from the application's event filter): Control+Tab walks are
  // committed when Control is released.
  void KeyNotification(wxKeyEvent& event);

  // Frame B (made without a tab) takes frame A's tab; false without a notebook or a tab of A.
  bool SwapTabs(kor::AuiMDIChildFrame* frameA, kor::AuiMDIChildFrame* frameB);
  // Gives the notebook the style word of "FileTabsRowState" and "FileTabsOrientation".
  void HandleFileTabsFlags();
  // Appends the items of a context-menu model node to `menu`; returns `menu`.
  wxMenu* CreateMenuItems(const qmMenuModelNode& node, wxMenu* menu);
  // The tab context menu for the tab at `index` (the menu shown on a right click).
  wxMenu* BuildTabMenu(int index);

 protected:
  bool TryBefore(wxEvent& event) override;

  void OnChangeFileTabs(wxCommandEvent& event);
  void OnMenuSortFileTabs(wxCommandEvent& event);
  void OnLeastActiveDocument(wxCommandEvent& event);
  void OnPreviousActiveDocument(wxCommandEvent& event);
  void OnNextWindow(wxCommandEvent& event);
  void OnPreviousWindow(wxCommandEvent& event);
  void OnUpdateWindowCommands(wxUpdateUIEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnKey(wxKeyEvent& event) { event.Skip(); }

  void OnPageChanging(wxAuiNotebookEvent& event);
  void OnPageChanged(wxAuiNotebookEvent& event);
  void OnDblClickButtonUp(wxAuiNotebookEvent& event);
  void OnRButtonUp(wxAuiNotebookEvent& event);

 private:
  // The child frame of page `index`; null for an invalid index or another kind of page.
  kor::AuiMDIChildFrame* ChildAt(int index) const;
  bool HasManyDocuments() const;

  qmDocManager* docManager_ = nullptr;
  qmContextMenuModel* menuModel_ = nullptr;
  qmActiveFrames<kor::AuiMDIChildFrame> activeFrames_;

  wxDECLARE_DYNAMIC_CLASS(qmMDIParentFrame);
  wxDECLARE_EVENT_TABLE();
};
