// Our docking notebook: pages shown as tabs in one or more tab strips, each strip a pane of the
// notebook's own docking manager so that the user can split the notebook by dragging a tab to
// an edge. Strips can lay their tabs out in several rows (korAUI_NB_MULTIPLE_LINES), each strip
// as tall as its rows. Page selection, closing, dragging and the tab clicks reach the owner as
// the toolkit's wxAuiNotebookEvent types (and korEVT_AUINOTEBOOK_TAB_DCLICK), sent with the
// notebook's id and the page's index in the notebook.
#pragma once
#include <wx/aui/auibook.h>
#include <wx/aui/framemanager.h>
#include <wx/bookctrl.h>
#include <wx/containr.h>

#include "AuiTabArt.h"
#include "AuiTabCtrl.h"
#include "AuiTabFrame.h"
#include "DefaultAttributesCache.h"

namespace kor {

// Window ids of the tab strips count up from here.
constexpr int kAuiBaseTabCtrlId = 5380;

class AuiNotebook : public wxNavigationEnabled<wxBookCtrlBase> {
 public:
  AuiNotebook() { Init(); }
  AuiNotebook(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE) {
    Init();
    Create(parent, id, pos, size, style);
  }
  ~AuiNotebook() override;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = 0);

  // Switching korAUI_NB_MULTIPLE_LINES on or off at run time re-lays out every strip.
  void SetWindowStyleFlag(long style) override;
  // Takes ownership; every strip gets its own copy.
  void SetArtProvider(AuiTabArt* art);
  AuiTabArt* GetArtProvider() const { return m_tabs.GetArtProvider(); }

  virtual void SetUniformBitmapSize(const wxSize& size);
  virtual void SetTabCtrlHeight(int height);

  bool AddPage(wxWindow* page, const wxString& caption, bool select = false,
               const wxBitmapBundle& bitmap = wxBitmapBundle());
  bool InsertPage(size_t pageIdx, wxWindow* page, const wxString& caption, bool select = false,
                  const wxBitmapBundle& bitmap = wxBitmapBundle());
  bool DeletePage(size_t page) override;
  bool RemovePage(size_t page) override;

  size_t GetPageCount() const override;
  wxWindow* GetPage(size_t pageIdx) const override;
  int FindPage(const wxWindow* page) const override;
  int GetPageIndex(wxWindow* pageWnd) const { return FindPage(pageWnd); }

  bool SetPageText(size_t page, const wxString& text) override;
  wxString GetPageText(size_t pageIdx) const override;
  bool SetPageToolTip(size_t page, const wxString& text);
  wxString GetPageToolTip(size_t pageIdx) const;
  bool SetPageBitmap(size_t page, const wxBitmapBundle& bitmap);
  wxBitmap GetPageBitmap(size_t pageIdx) const;

  int SetSelection(size_t newPage) override;
  int GetSelection() const override { return m_curPage; }
  int ChangeSelection(size_t n) override;

  // Moves a page into a new tab strip on the given side (wxTOP, wxBOTTOM, wxLEFT, wxRIGHT).
  virtual void Split(size_t page, int direction);

  const wxAuiManager& GetAuiManager() const { return m_mgr; }

  void SetNormalFont(const wxFont& font);
  void SetSelectedFont(const wxFont& font);
  void SetMeasuringFont(const wxFont& font);
  bool SetFont(const wxFont& font) override;
  // Each strip height measured asks these of a client DC of the notebook: kept until the
  // notebook's style can have changed.
  wxVisualAttributes GetDefaultAttributes() const override;
  bool SetForegroundColour(const wxColour& colour) override;
  bool SetBackgroundColour(const wxColour& colour) override;
  bool Reparent(wxWindowBase* newParent) override;

  // The notebook's stored strip height (in multi-row mode each strip has its own).
  int GetTabCtrlHeight() const;
  int GetHeightForPageHeight(int pageHeight);
  bool ShowWindowMenu();

  bool HasMultiplePages() const override { return true; }
  void SetPageSize(const wxSize& size) override;
  int HitTest(const wxPoint& pt, long* flags = nullptr) const override;
  int GetPageImage(size_t n) const override;
  bool SetPageImage(size_t n, int imageId) override;
  bool AddPage(wxWindow* page, const wxString& text, bool select, int imageId) override;
  bool DeleteAllPages() override;
  bool InsertPage(size_t index, wxWindow* page, const wxString& text, bool select,
                  int imageId) override;
  wxSize DoGetBestSize() const override;

  AuiTabCtrl* GetTabCtrlFromPoint(const wxPoint& pt);
  AuiTabCtrl* GetActiveTabCtrl();
  bool FindTab(wxWindow* page, AuiTabCtrl** ctrl, int* idx);
  // Every tab strip, in the order of the docking manager's panes.
  std::vector<AuiTabCtrl*> GetTabCtrls() const;

  // The page showing oldWindow shows newWindow instead, keeping its place, caption, tooltip,
  // bitmap and active flag; oldWindow is left alone. False (and nothing changed) when no page
  // or no strip shows oldWindow.
  bool SwapPages(wxWindow* oldWindow, wxWindow* newWindow);
  // Every strip shows its active page and hides the others.
  void DoShowHide();

  // The split layout as text (see NotebookPerspective.h); empty when the notebook has no
  // size or its strips show a window that is not one of its pages.
  wxString SaveNotebookPerspective();
  // Rebuilds a saved split layout on an unsplit notebook whose pages were added again in the
  // same order; an empty or malformed text, or a notebook already split, changes nothing.
  void RestoreNotebookPerspective(const wxString& text);

 protected:
  void Init();
  wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
  void DoFreeze() override;
  void DoThaw() override;
  bool TryBefore(wxEvent& event) override;

  // Recalculates the strip heights (each strip its own in multi-row mode); always true. While
  // the notebook is frozen only a forced call does the work: the thaw does it for the others.
  virtual bool UpdateTabCtrlHeight(bool force = false);
  virtual int CalculateTabCtrlHeight();
  virtual wxSize CalculateNewSplitSize();
  wxWindow* DoRemovePage(size_t) override { return nullptr; }
  virtual int DoModifySelection(size_t n, bool events);

  void DoSizing();
  void InitNotebook(long style);
  AuiTabFrame* GetTabFrameFromTabCtrl(wxWindow* tabCtrl);
  std::vector<AuiTabFrame*> GetTabFrames() const;
  AuiTabCtrl* CreateTabFrame(AuiTabFrame** frame);
  void RemoveEmptyTabFrames();
  void UpdateHintWindowSize();
  // Reads the art copy and flags into a strip after the art or flags changed.
  void RefreshTabCtrlArt(AuiTabCtrl* ctrl);
  void ScheduleHeightUpdate();
  // Activates the child frame shown by each strip (the tabbed MDI frames' pages).
  virtual void ActivateShownChildFrames() {}
  void RefreshStrips();

  void OnChildFocusNotebook(wxChildFocusEvent& evt);
  void OnRender(wxAuiManagerEvent& evt);
  void OnSize(wxSizeEvent& evt);
  void OnTabClicked(wxAuiNotebookEvent& evt);
  void OnTabBeginDrag(wxAuiNotebookEvent& evt);
  void OnTabDragMotion(wxAuiNotebookEvent& evt);
  void OnTabEndDrag(wxAuiNotebookEvent& evt);
  void OnTabCancelDrag(wxAuiNotebookEvent& evt);
  void OnTabButton(wxAuiNotebookEvent& evt);
  void OnTabMiddleDown(wxAuiNotebookEvent& evt);
  void OnTabMiddleUp(wxAuiNotebookEvent& evt);
  void OnTabRightDown(wxAuiNotebookEvent& evt);
  void OnTabRightUp(wxAuiNotebookEvent& evt);
  void OnTabBgDClick(wxAuiNotebookEvent& evt);
  void OnTabDClick(wxAuiNotebookEvent& evt);
  void OnNavigationKeyNotebook(wxNavigationKeyEvent& event);
  void OnSysColourChanged(wxSysColourChangedEvent& event);

  // Selects the page showing win (sending the changing and changed events).
  void SetSelectionToWindow(wxWindow* win);
  // Sends a notebook event about the page at notebook index `page` to the owner.
  bool SendNotebookEvent(wxEventType type, int page, int oldPage = -1, bool* allowed = nullptr);
  // Closes the page at notebook index idx after asking the owner; true when it went.
  bool ClosePageAsked(int idx);
  // Closes the page showing wnd (asking the owner) once the current event is over.
  void CloseLater(wxWindow* wnd);
  // Sends a strip's event on to the owner with the page's notebook index; returns the index.
  int ForwardTabEvent(wxAuiNotebookEvent& evt, bool* handled = nullptr, bool* allowed = nullptr);
  // The strip of another of our notebooks under a screen point, and that notebook.
  AuiTabCtrl* OtherNotebookStripAt(const wxPoint& screenPt, AuiNotebook** book);
  // Asks the owner of the target notebook whether a dragged tab may be dropped there.
  bool AskDropAllowed(AuiNotebook* target, int selection);
  // Moves a dragged page from one strip into another (of this notebook).
  void MovePageToTabCtrl(AuiTabCtrl* src, wxWindow* page, AuiTabCtrl* dest, int destIdx);

  wxAuiManager m_mgr;
  AuiTabContainer m_tabs;  // every page, in the notebook's order
  int m_curPage = -1;
  int m_tabIdCounter = kAuiBaseTabCtrlId;
  wxWindow* m_dummyWnd = nullptr;
  wxSize m_requestedBmpSize{-1, -1};
  int m_requestedTabCtrlHeight = -1;
  wxFont m_selectedFont;
  wxFont m_normalFont;
  // Measured when a strip first needs it after a change that found no strip to size: a notebook
  // gets its art, fonts and style before its first page, and each would measure the tabs.
  int StoredTabCtrlHeight() const;
  mutable int m_tabCtrlHeight = 20;
  mutable bool m_tabCtrlHeightStale = false;
  int m_lastDragX = 0;
  unsigned int m_flags = 0;
  bool m_heightUpdatePending = false;
  // A selection changed while frozen: the thaw shows the selected pages, hides the rest and
  // scrolls each strip to its active tab.
  bool m_showHideAtThaw = false;
  mutable DefaultAttributesCache m_defaultAttrs;

  wxDECLARE_EVENT_TABLE();
};

}  // namespace kor
