// The editor's view of one document: a child frame of the main window with one or two panes,
// each a text control showing a segment of the file. The logic lives in qmViewCore; this class
// makes the panes, binds their events, applies the settings of the file type and answers the
// interfaces through which the document, the undo history and the finders reach the view.
// Operations that the selection, edit and find parts of the view fill in later fail safely.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/docview.h>
#include <wx/font.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "qmDocumentView.h"
#include "qmFindView.h"
#include "qmReplaceTargets.h"
#include "qmUndoView.h"
#include "qmViewCol.h"
#include "qmViewCore.h"
#include "qmViewPanes.h"
#include "qmViewBookmarks.h"
#include "qmViewGoTo.h"
#include "qmViewAutoComplete.h"
#include "qmViewSearch.h"
#include "qmSpellTargets.h"

class qmDocument;
class qmXmlSelectedItem;
struct _xmlNode;
typedef _xmlNode* xmlNodePtr;
struct ReplacePrepare;
class qmTextCtrl;
class qmViewCtrlAdapter;
class qmViewPaneLink;
class qmViewColWindow;
class wxFrame;
class wxMBConv;
class wxWindow;
class wxScrollWinEvent;
class wxWebView;
class wxWebViewEvent;
class qmSpell;

// Splitter modes: 0 one pane, 1 the second pane below, 2 beside.
typedef int qmSplitterMode;

// What the view needs of the main window and its child frame. The main window installs its own;
// without one the view lives in a plain frame it is given (tests, the compare program).
class qmViewFrameLink : public qmMacroRecorder {
 public:
  // Creates the child frame for a view (a document tab of the main window, or a frame of its
  // own); null when none could be made.
  virtual wxWindow* CreateChildFrame(qmDocument* doc, class qmView* view) { (void)doc, (void)view; return nullptr; }
  virtual void OpenDocAddView(class qmView* view) { (void)view; }
  virtual void ClosingView(class qmView* view) { (void)view; }
  virtual void UpdatingViewTitle(class qmView* view) { (void)view; }
  virtual void NextPane(wxWindow* frame) { (void)frame; }
  virtual void FlushStatusMessage() {}
  // A pane's caret line or column changed: the status bar follows the view; with a new line
  // (1-based) the function list follows too.
  virtual void UpdateStatusBar(class qmView* view) { (void)view; }
  virtual void SyncFunctionList(long long line) { (void)line; }
  // The function list is shown (edits then count their lines), and an edit of the active pane
  // at a line changed the number of lines by delta.
  virtual bool IsFunctionListShown() { return false; }
  virtual void UpdateFunctionListLines(long long line, long long delta) { (void)line, (void)delta; }
  // A vertical scroll with synchronised scrolling on: every view follows (without a main
  // window, the panes of this view).
  virtual void SyncScroll(class qmView* view, int type, long long position);
  // The notification bar of a view's frame: the texts (the second a path shown between the
  // first and the third, the fourth the question), the notice id, the button set and the icon.
  // The frame reports the pressed button with qmView::OnNotificationEvent.
  virtual void ShowNotification(class qmView* view, const wxString& text1, const wxString& text2,
                                const wxString& text3, const wxString& text4, int id, int buttons, int icon) {
    (void)view, (void)text1, (void)text2, (void)text3, (void)text4, (void)id, (void)buttons, (void)icon;
  }
  virtual void HideNotification(class qmView* view) { (void)view; }
  // Shows or hides the document map of a view and stores the choice (without a main window,
  // the view's panes alone).
  virtual void DisplayDocMap(class qmView* view, bool show);
  // The main window's clipboard history takes a text.
  virtual void AddClipboardHistory(const wxString& text) { (void)text; }
  // The navigation history: an edit at `position` changed the file's size by `delta`; Back
  // (direction -1) and Forward (+1) from the caret's file position.
  virtual void RecordHistory(class qmView* view, long long position, long long delta) {
    (void)view, (void)position, (void)delta;
  }
  virtual bool GotoHistory(class qmView* view, long long position, int direction) {
    (void)view, (void)position, (void)direction;
    return false;
  }
  // A point of the navigation history for a view (a scroll records the caret's position).
  virtual void AddHistory(class qmView* view, long long position, bool merge, bool skipSameKind, int kind,
                          bool anyPosition) {
    (void)view, (void)position, (void)merge, (void)skipSameKind, (void)kind, (void)anyPosition;
  }
  // The status bar's message field (the incremental search's text), and a point of the
  // navigation history (kind 3: a find).
  virtual void ShowStatusMessage(const wxString& text) { (void)text; }
  virtual void AddNavigationHistory(long long position, int kind, bool flag) { (void)position, (void)kind, (void)flag; }
  // Looks a symbol (ending with a tab) up in the tag file in use; the answer comes later, by
  // events to the main window.
  virtual void FindCtagSymbol(const wxString& symbol) { (void)symbol; }
  // The main window's spell checker; null when there is none.
  virtual class qmSpell* SpellChecker() { return nullptr; }
};

// What the view does with its panes' mouse and key events; by default the view's own pointer
// and key handlers, which call the control's handling where they need it. False passes the
// event on to the control.
class qmViewCommands {
 public:
  virtual ~qmViewCommands() = default;
  virtual bool HandlePaneEvent(class qmView& view, wxEvent& event);
  // A command of the view's command table, by its handler's name; true when taken. What nobody
  // takes reaches the view's own handlers, else the main window.
  virtual bool HandleCommand(class qmView& view, const char* handler, wxCommandEvent& event) {
    (void)view, (void)handler, (void)event;
    return false;
  }
};

class qmView : public wxView,
               public Findable,
               public qmViewPanes,
               public qmDocumentView,
               public qmUndoView,
               public qmFindView,
               public qmReplaceTargets,
               public qmViewHost {
 public:
  qmView();
  ~qmView() override;

  // The main window's link (not owned); shared by every view.
  static void SetFrameLink(qmViewFrameLink* link);
  static qmViewFrameLink& FrameLink();
  static void SetViewCommands(qmViewCommands* commands);
  static qmViewCommands& ViewCommands();

  // ---- creation and the panes ----
  bool OnCreate(wxDocument* doc, long flags) override;
  void OnCreateReplacingRemotePlaceholder(wxWindow* frame);
  // Creates the next pane (null when two exist); mode 0 for the first, 1 or 2 for the second.
  qmTextCtrl* CreateTextCtrl(wxWindow* parent, wxDocument* doc, const wxSize& size, qmSplitterMode mode);
  // The text font the settings give a new pane's control (SetFileTypeSettingsOnPane), which the
  // control takes its first metrics from: the font of the document's file type, or the view's
  // text font when the type gives none.
  wxFont FirstTextFont() const;
  // Destroys one pane, or both with null; the survivor is always pane 0.
  bool DestroyTextCtrl(qmTextCtrl* ctrl);
  void SetupEventHandlersOnPane(unsigned pane);
  void OnInitialUpdateOnPane(unsigned pane);
  qmTextCtrl* GetTextCtrl() const { return GetTextCtrl(m_core.ActivePane()); }
  qmTextCtrl* GetTextCtrl(unsigned pane) const;
  qmTextCtrl* GetActivePane() const { return GetTextCtrl(); }
  qmTextCtrl* GetPane(unsigned pane) const { return GetTextCtrl(pane); }
  unsigned GetActivePaneId() const override { return m_core.ActivePane(); }
  std::vector<std::pair<long long, long long>> CaretGoalsOnPane(unsigned pane) override {
    return m_core.CaretGoalsOnPane(pane);
  }
  void SetCaretGoalsOnPane(unsigned pane, const std::vector<std::pair<long long, long long>>& goals) override {
    m_core.SetCaretGoalsOnPane(pane, goals);
  }
  unsigned GetInactivePaneId() const { return m_core.GetInactivePaneId(); }
  std::vector<unsigned> GetPaneIds() const override { return m_core.GetPaneIds(); }
  qmViewData& ViewData(unsigned pane) { return m_core.Data(pane); }
  bool IsSplit() const { return m_core.SplitMode() != 0; }
  int GetSplitMode() const override { return m_core.SplitMode(); }
  qmViewCore& Core() { return m_core; }
  // Column mode of the panes and the rectangular block commands.
  qmViewCol& ColumnMode() { return *m_col; }
  qmViewColumnCommands* ColumnCommands() override { return m_col.get(); }

  // ---- document, frame and title ----
  qmDocument* GetQMDocument() const;
  wxWindow* GetChildFrame() const { return m_childFrame; }
  int GetIndexInViews() const;
  void UpdateViewFrameTitle(const wxString& title) override;
  bool OnClose(bool deleteWindow) override;
  void OnClosingDocument() override {}
  void OnDraw(wxDC*) override {}
  void OnUpdate(wxView* sender, wxObject* hint) override;
  wxPrintout* OnCreatePrintout() override { return nullptr; }
  void OnActivateView(bool activate, wxView* activeView, wxView* deactiveView) override;
  // The document's line index arrived: panes shown before it get their line numbers.
  void UpdateViewParserInfo() { m_core.LineIndexArrived(); }
  bool TryBefore(wxEvent& event) override;
  void OnNextPane(wxCommandEvent& event);

  // ---- per-pane switches ----
  bool IsWordWrapOnPane(unsigned pane) const { return m_core.Data(pane).wordWrap; }
  bool IsColumnModeOnPane(unsigned pane) const { return m_core.Data(pane).columnMode; }
  bool IsHexModeOnPane(unsigned pane) const override { return m_core.Data(pane).hexMode; }
  void WordWrapOnPane(unsigned pane, bool on) override;
  long long GetMultiLangStat() const { return m_multiLangStat; }
  bool IsBrowserView() const override { return m_browserView; }
  // The web view of the browser view; null while the view is off (or had no frame to show it).
  wxWebView* GetBrowserViewCtrl() const;
  // Gives the keyboard focus to the page of the browser view; false, doing nothing, while it is off.
  bool FocusBrowserPage();
  bool ShowDocMap(bool show);
  bool IsDocMapShown() const;
  void ClearGlyphCache();

  // ---- pane activation, split and settings ----
  bool CheckActivePane(wxWindow* window, bool setFocus);
  bool SetViewPaneId(unsigned pane);
  bool ActivateNextPane();
  void HandleSetFocus(bool focusControl) override;
  // Checks the document's file on disk and asks or reloads (`force`: its contents count as
  // changed); the answer to a notice comes back as a notification event (id: the notice,
  // integer: the pressed button, wxID_YES for yes).
  void HandleFileHasChanged(bool force);
  void OnNotificationEvent(wxCommandEvent& event);
  int NoticeShown() const { return m_noticeId; }
  void HandleKillFocus(bool passToControl);
  bool OnSplitWindow();
  bool SetFileTypeSettingsOnPane(unsigned pane, const wxString& extension);
  bool SetFileTypeSettingsOnPane(unsigned pane, int index);
  void UpdateAllSettings(bool reposition) override;
  void UpdateAllSettingsOnPane(unsigned pane, bool reposition);
  // Whether a pane shows the folding column: "Show Hide Fold Lines" on, and for a highlighted
  // document a size below the larger of "No Temp Threshold" (KiB) and 51,200,000 bytes that the
  // folding worker also takes; other documents follow "Show Hide All Files".
  bool ShowFoldingOnPane(unsigned pane) const;
  bool ShowFolding() const { return ShowFoldingOnPane(m_core.ActivePane()); }
  bool ShowHideFoldingOnPane(unsigned pane, bool show);
  bool ShowHideFolding(bool show) { return ShowHideFoldingOnPane(m_core.ActivePane(), show); }
  bool ReloadSplitterWindow(bool toLineCol, long long delta);
  void GoToLineCol(long long line, long long column, bool tabsAsOne, bool select, bool show);
  const wxFont& GetFont() const;
  const std::vector<long long>& GetTabStops() const { return m_core.TypeSettings().tabStops; }
  long long GetIndentWidth() const { return m_core.TypeSettings().indentWidth; }

  // ---- forwarding (active pane) ----
  long long GetFileSize() { return m_core.GetFileSizeOnPane(m_core.ActivePane()); }
  long long Char2FilePos(long long index) { return m_core.Char2FilePosOnPane(m_core.ActivePane(), index); }
  long long GetCurPos(int caret) const;
  int ECNumCarets() const;
  void AddFunc(int id, long long first, long long second, long long third, long long fourth, const wchar_t* text);
  void StatusMessage(const wxString& message);

  // ---- qmViewPanes ----
  long long GetFileStartPosOnPane(unsigned pane) const override { return m_core.GetFileStartPosOnPane(pane); }
  long long GetFileEndPosOnPane(unsigned pane) const override { return m_core.GetFileEndPosOnPane(pane); }
  bool IsModifiedECOnPane(unsigned pane) const override { return m_core.IsModifiedECOnPane(pane); }
  long long GetTextLengthOnPane(unsigned pane) const override { return m_core.GetTextLengthOnPane(pane); }
  void UpdateFileOnPane(unsigned pane) override;
  void SetModifyECOnPane(unsigned pane, bool modified) override;
  qmViewData& GetViewDataOnPane(unsigned pane) override { return m_core.Data(pane); }
  const qmViewData& GetViewDataOnPane(unsigned pane) const override { return m_core.Data(pane); }
  long long Char2FilePosOnPane(unsigned pane, long long index) override { return m_core.Char2FilePosOnPane(pane, index); }
  long long GetFileSizeOnPane(unsigned pane) override { return m_core.GetFileSizeOnPane(pane); }
  long long File2CharPosInSegmentOnPane(unsigned pane, long long position) override {
    return m_core.File2CharPosInSegmentOnPane(pane, position);
  }
  void SetPosDeltaOnPane(unsigned pane, bool history, long long position, long long delta, int skipId) override {
    m_core.SetPosDeltaOnPane(pane, history, position, delta, skipId);
  }
  void GetAndSetSelOnPane(unsigned pane, int caret) override;
  int GetNumCarets() const override { return m_core.Data(m_core.ActivePane()).numCarets; }
  long long GetLineFromFilePosOnPane(unsigned pane, long long position, bool bypass) override {
    return m_core.GetLineFromFilePosOnPane(pane, position, bypass);
  }
  bool IsFilePosInSegmentOnPane(unsigned pane, long long position) override {
    return m_core.IsFilePosInSegmentOnPane(pane, position);
  }
  long long GetStartOfLineFilePosOnPane(unsigned pane, long long position) override {
    return m_core.GetStartOfLineFilePosOnPane(pane, position);
  }
  void SetLineDeltaOnPane(unsigned, long long, bool, long long, bool) override {}
  bool HideorShowLinesOnPane(unsigned pane, long long first, long long last, bool hide) override;
  void UpdateHiddenCountOnPane(unsigned pane, bool scroll) override;
  long long FirstLineNumberOnPane(unsigned pane) override { return m_core.Data(pane).firstLineNumber; }
  long long LastLineNumberOnPane(unsigned pane) override { return m_core.LastLineNumberOnPane(pane); }
  void UpdateHiddenLinesOnPane(unsigned pane) override;
  qmPaneTextCtrl* GetCtrl(unsigned pane) const override;
  void ReloadViewOnPane(unsigned pane, bool byLineAndColumn, long long delta) override {
    m_core.ReloadViewOnPane(pane, byLineAndColumn, delta);
  }
  // Exact: a line not known yet is counted. The view itself is not const, only this access.
  long long GetLineNumberOnPane(unsigned pane) const override {
    return const_cast<qmViewCore&>(m_core).CaretLineOnPane(pane);
  }
  // The pane shows a segment whose line numbers the line index has not reached yet.
  bool LineNumbersPendingOnPane(unsigned pane) const { return m_core.Data(pane).segLinesUnknown; }
  long long GetColumnNumberOnPane(unsigned pane) const override { return m_core.Data(pane).columnNumber; }
  // The active pane's position text: "Ln 1, Col 1", or "Pos: 1fH, 31" in hex mode.
  wxString GetLineNumberDisplay() const { return wxString(m_core.Data(m_core.ActivePane()).lineNumberDisplay); }
  void ReleaseAutoColumnModeOnPane(unsigned pane) override { m_col->ReleaseAutoColumnModeOnPane(pane); }
  void ReleaseFindTargetsOnPane(unsigned pane, bool force) override { m_core.ReleaseFindTargetsOnPane(pane, force); }
  void GoToLineColOnPane(unsigned pane, long long line, long long column, bool tabsAsOne, bool select,
                         bool show) override {
    m_core.GoToLineColOnPane(pane, line, column, tabsAsOne, select, show);
  }
  bool NewFilePosOnPane(unsigned pane, long long position, int screenPos, bool reread, bool resetLineInfo,
                        long long row) override {
    return m_core.NewFilePosOnPane(pane, position, screenPos, reread, resetLineInfo, row);
  }
  long long FileFirstVisLinePosOnPane(unsigned pane) override { return m_core.FileFirstVisLinePosOnPane(pane); }
  unsigned GetDelayedTextChangeCounterOnPane(unsigned pane) const override;
  void SetDelayedTextChangeCounterOnPane(bool pane, unsigned counter) override;
  bool IsSelectionActiveOnPane(unsigned pane, int entry) override;
  void AddSegLineNumOnPane(unsigned pane, long long delta) override { m_core.Data(pane).firstLineNumber += delta; }
  std::vector<long long>& SegmentStartsOnPane(unsigned pane) override { return m_core.SegmentStartsOnPane(pane); }

  // ---- qmDocumentView ----
  qmViewPanes& Panes() override { return *this; }
  qmUndoView& UndoView() override { return *this; }
  void MoveSegmentEndOnPane(unsigned pane, long long delta) override { m_core.Data(pane).fileEndPos += delta; }
  void MoveSegmentOnPane(unsigned pane, long long delta) override;
  bool ReplaceTextOnPane(unsigned pane, const wchar_t* text, long long length, long long from, long long to,
                         bool moveCaret) override;
  void LoadBookmark() override {}
  bool GetWordWrapOnPane(unsigned pane) const override { return IsWordWrapOnPane(pane); }
  bool GetColumnModeOnPane(unsigned pane) const override { return IsColumnModeOnPane(pane); }
  long long GetFileSelPosOnPane(unsigned pane) const override { return m_core.Data(pane).caretPos; }
  std::vector<BOOKMARK> GetBookmarksVectorOnPane(unsigned pane) const override { return m_core.Data(pane).bookmarks; }
  void SetBookmarkVectorOnPane(unsigned pane, const std::vector<BOOKMARK>& b) override { m_core.Data(pane).bookmarks = b; }
  void EditColumnsOnPane(unsigned pane, bool on) override { m_col->EditColumnsOnPane(pane, on, false, nullptr); }
  void EditHexOnPane(unsigned pane, bool on) override;
  void SetSelectPosOnPane(unsigned pane, long long start, long long end) override;
  void SplitRestore(int, const FILESTATE&, const std::vector<BOOKMARK>&) override {}
  bool OnBrowserMode() override;
  bool HasNotification() const override { return m_noticeId != 0; }
  int NotificationId() const override { return m_noticeId; }
  void ShowNotification(const wxString& text1, const wxString& text2, const wxString& text3, const wxString& text4,
                        int id, int buttons, int icon) override;
  void HideNotification() override;
  void ActivateFrame() override;
  void TrimTrailingSpaces() override { TrimSpacesReturns(qmCMD_TRIM_TRAILING_SPACES); }
  void OnSavedAs() override {}

  // ---- qmUndoView (edits and selections fill these in; until then they refuse) ----
  void ReleaseFindTargets(bool force) override { m_core.ReleaseFindTargetsOnPane(m_core.ActivePane(), force); }
  void KillIncrementalSearch() override { m_search->KillIncrementalSearch(); }
  void KillAutoComplete() override;
  long long GetFileSelStartPos(int index) override;
  long long GetFileSelEndPos(int index) override;
  bool IsSelectionActive(int index) override { return IsSelectionActiveOnPane(m_core.ActivePane(), index); }
  uint8_t GetSelDir(int index) override { return m_core.GetSelDirOnPane(m_core.ActivePane(), index) ? 1 : 0; }
  long long GetSelText(std::vector<wchar_t>& text, int index) override;
  long long GetText(std::vector<wchar_t>& text, long long start, long long end) override;
  bool GetCharAt(long long offset, wchar_t& ch, int index) override {
    return m_core.GetCharAtOnPane(m_core.ActivePane(), offset, ch, index);
  }
  bool GetInsertMode() override { return true; }
  bool IsHexMode() override { return IsHexModeOnPane(m_core.ActivePane()); }
  bool GetHexAsciiMode() override { return m_core.GetHexAsciiModeOnPane(m_core.ActivePane()); }
  bool IsColumnMode() override { return IsColumnModeOnPane(m_core.ActivePane()); }
  bool GetColumnModeAuto() override { return m_core.Data(m_core.ActivePane()).columnModeAuto; }
  void ReleaseAllCarets() override { m_core.ReleaseAllCaretsOnPane(m_core.ActivePane()); }
  bool EditHex(bool on) override;
  void EditColumns(bool on, bool automatic, wxString* message) override { m_col->EditColumns(on, automatic, message); }
  void SetHexAsciiMode(bool on) override { m_core.SetHexAsciiModeOnPane(m_core.ActivePane(), on); }
  void SetCharHex(const uint8_t* state) override;
  void SetSelectPos(long long start, long long end, bool caretAtEnd, bool noScroll, bool activeLook, bool setColumns,
                    bool skipBOM) override;
  void SetColumnSelection(long long line1, long long line2, long long column1, long long column2, bool autoColumn,
                          bool flag) override {
    m_col->SetColumnSelection(line1, line2, column1, column2, autoColumn, flag);
  }
  bool AddCaret(long long anchor, long long caret, bool last) override {
    return m_core.AddCaretOnPane(m_core.ActivePane(), anchor, caret, last);
  }
  void FreezeEC(bool lock) override;
  void ThawEC() override;
  bool IsFilePosInSegment(long long pos) override { return m_core.IsFilePosInSegmentOnPane(m_core.ActivePane(), pos); }
  void NewFilePos(long long pos, int where, bool reread, bool reset, long long row) override {
    m_core.NewFilePosOnPane(m_core.ActivePane(), pos, where, reread, reset, row);
  }
  long long String2FilePos(long long pos, long long count, const wchar_t* text) override {
    return m_core.String2FilePos(pos, count, text);
  }
  long long UndoReplaceSelect(const wchar_t* text, long long length, long long start, long long end, bool) override {
    return m_core.UndoReplaceSelectOnPane(m_core.ActivePane(), text, length, start, end);
  }
  void SetPosDelta(long long position, long long delta, int skipId) override {
    m_core.SetPosDeltaOnPane(m_core.ActivePane(), true, position, delta, skipId);
  }

  // ---- qmFindView ----
  wxString WorkingFilePath() override;
  int BOMSize() override { return int(m_core.BOMSize()); }
  bool MultiUndoOff() override { return false; }
  // The document's undo records of the Perl finder's replace one and replace all
  // (qmViewReplaceAll.cpp).
  void SaveReplaceUndo(int64_t pos, const char* text, int64_t len, int64_t start, int64_t end) override;
  void StartOrStopMultiUndo(bool start) override;
  bool MultiSaveUndo(int64_t pos, const std::string& found, const std::string& replacement,
                     qmxLCITextPositionInfo* info) override;
  int64_t CountReturns(const char* text, int64_t len) override;
  void NotifySizeChanged() override;
  void GetSelectPos(int64_t& start, int64_t& end) override;
  int64_t GetLineFromFilePos(int64_t pos) override {
    return m_core.GetLineFromFilePosOnPane(m_core.ActivePane(), pos, false);
  }
  int64_t FileFirstVisLinePos() override { return m_core.FileFirstVisLinePosOnPane(m_core.ActivePane()); }
  void SetSelectPos(int64_t anchor, int64_t caret, bool collapse) override;
  void NewFilePos(int64_t pos, int screenPos) override {
    m_core.NewFilePosOnPane(m_core.ActivePane(), pos, screenPos, false, false, 0);
  }
  bool AskYesNo(const wxString& text, const wxString& caption) override;
  bool AllowRewind() override { return false; }
  // Find and replace in the view (qmViewFindReplace.cpp).
  wxString GetSelText() override;
  int LineTerminatorKind() override;
  int DocumentEncoding() override;
  bool IsDocumentModified() override;
  int64_t GetStartOfLineFilePos(int64_t pos) override;
  bool HasFindTargets() override;
  qmFile* SearchFile() override;
  bool FindInSegment(int64_t from, int64_t to, FINDSTRUCT& request, int64_t& start, int64_t& end) override;
  bool RangeInSegment(int64_t start, int64_t end) override;
  void SetSingleFindTarget(int64_t start, int64_t end) override;
  void ResendFindTargets() override;
  void SetFindHighlight(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo) override;
  Findable* FindTargetSink() override { return this; }
  void SelectFound(int64_t anchor, int64_t caret) override;
  void SelectFoundColumns(int64_t start, int64_t end) override;
  bool SelectionUpward() override;
  bool InColumnMode() override;
  bool ColumnBlockSelected() override;
  void GetColumnBlock(int32_t& from, int32_t& to) override;
  void SelectColumnBlock(int64_t firstLine, int64_t lastLine, int32_t columnFrom, int32_t columnTo) override;
  int64_t ColumnOfFilePos(int64_t pos) override;
  int64_t FilePosAfterText(int64_t pos, int64_t count, const wxString& text) override;
  std::vector<long long> FindTabStops() override { return GetTabStops(); }
  bool ReplaceSelection(const wxString& text) override;
  wxString WordAtCaret(bool select) override;
  void UnhideLine(int64_t line) override;
  bool InHexMode() override { return IsHexMode(); }
  bool IsReadOnlyLocked() override;
  // Replace all in the document's working file (qmViewReplaceAll.cpp).
  int64_t ReplaceInRange(int64_t start, int64_t end, FINDSTRUCT& request, Abortable* abortable,
                         int64_t countBefore) override;
  int64_t ReplaceInColumns(int64_t start, int64_t end, int32_t columnFrom, int32_t columnTo, int64_t lineOrigin,
                           FINDSTRUCT& request, Abortable* abortable) override;
  void UndoGroup(bool open) override;
  void FileReplaced(int64_t start, int64_t end, int64_t growth) override;
  // Keeps what a replace run of `count` replacements counted of its lines for FileReplaced.
  void KeepReplacedLines(long long count, const FINDSTRUCT& request);

  // ---- qmReplaceTargets ----
  long long GetLineFromFilePos(long long pos) override {
    return m_core.GetLineFromFilePosOnPane(m_core.ActivePane(), pos, false);
  }
  void MultiSaveTarget(long long start, long long end) override {
    m_core.AddFindTargetOnPane(m_core.ActivePane(), start, end);
  }

  // ---- Findable ----
  bool AddFindTarget(int64_t start, int64_t end) override {
    return m_core.AddFindTargetOnPane(m_core.ActivePane(), start, end);
  }
  bool UpdateFindTargets(bool repaint) { return m_core.UpdateFindTargetsOnPane(m_core.ActivePane(), repaint); }
  bool UpdateFindTargetsOnPane(unsigned pane, bool repaint) { return m_core.UpdateFindTargetsOnPane(pane, repaint); }
  bool ReplaceFindTarget(int64_t start, int64_t end) {
    return m_core.ReplaceFindTargetOnPane(m_core.ActivePane(), start, end);
  }
  bool AdjustFindTargets(long long position, long long delta) {
    return m_core.AdjustFindTargetsOnPane(m_core.ActivePane(), position, delta);
  }
  bool SetSelectInversion(long long start, long long end, long long firstColumn, long long lastColumn) {
    return m_core.SetSelectInversion(start, end, firstColumn, lastColumn);
  }
  bool FindHighlightReleased() { return m_core.FindHighlightReleased(); }
  bool ReleaseFindHighlight() { return m_core.ReleaseFindHighlight(); }
  bool ECFindNext(long long from, long long to, FINDSTRUCT* request, long long& matchStart, long long& matchEnd) {
    return m_core.ECFindNext(from, to, request, matchStart, matchEnd);
  }

  // ---- qmViewHost ----
  bool UpdateFile() override;
  bool IsRemoteDocument() const override;
  long long SyntaxType() const override;
  bool IsSyntaxHighlighted() const override;
  void StartContentParser() override;
  void ShowError(const wxString& message) override;
  qmUndoView* EditUndoView() override { return this; }
  void PrepareDocumentChange(unsigned pane, long long a, long long b) override;
  void NotifyDocumentChange(unsigned pane, long long start, long long end, const wchar_t* text, long long length,
                            long long sizeDelta, long long lineDelta, bool throughFile) override;
  long long LineCountBeforeFileChange(long long sizeBefore) override;
  void FollowFileChangeInHiddenLines(unsigned pane, long long start, long long newEnd, long long linesBefore) override;
  bool IndependentBookmarks() const override;
  bool AllowZeros() const override;
  bool AllowLowAscii() const override;
  bool GroupedUndo() const override;
  bool InsertMode() const override;
  bool AutoIndent() const override;
  bool ShowAutoUnhide() const override;
  void DocumentFoldsChanged() override { ShowDocumentFolds(); }
  void SegmentShown(unsigned pane) override;
  void BeforeCaretMove(bool checkKeyword) override;
  void TextTyped(int caret) override;
  void StopUndoChain() override;
  bool IsShiftDown() const override;
  bool IgnoreKeyboard() const override { return GetIgnoreKeyboard(); }
  void AutoCopySelection() override { CheckForAutoCopy(); }
  bool MultiCaretBlocked() const override;
  void UpdateLineNumberOnPane(unsigned pane) override;
  bool SetClipboardText(const wchar_t* text, long long length, bool append) override;
  // The same for well-formed UTF-8 text (a copied block).
  bool SetClipboardUtf8Text(const char* text, long long length, bool append);
  bool SetClipboardUtf8Text(qmPlainTable<char>&& text);
  long long GetClipboardText(std::vector<wchar_t>& text) override;
  void AddClipboardHistory(const wchar_t* text, long long length) override;
  bool ScriptOrMacroRunning() const override;
  void RecordHistory(long long position, long long delta) override { FrameLink().RecordHistory(this, position, delta); }
  bool IsFunctionListShown() const override { return FrameLink().IsFunctionListShown(); }
  void UpdateFunctionListLines(long long line, long long delta) override {
    FrameLink().UpdateFunctionListLines(line, delta);
  }
  void BusyCursor(bool on) override;
  // Hex mode (qmViewHex.cpp): the raw clipboard, the pane's font, macro recording.
  bool SetClipboardRaw(const char* bytes, long long length, bool append) override;
  long long GetClipboardRaw(std::vector<char>& bytes) override;
  void HexModeChanged(unsigned pane, bool on) override;
  void RecordCommand(int id, long long first, long long second) override { AddFunc(id, first, second, 0, 0, nullptr); }

  // ---- hex mode commands of the active pane (qmViewHex.cpp) ----
  void OnHexEdit(wxCommandEvent& event);
  void OnHexCopy(wxCommandEvent& event);
  void OnHexInsert(wxCommandEvent& event);
  bool HexEdit();
  bool HexInsertOrDelete(long long count, bool remove) { return m_core.HexInsertOrDelete(count, remove); }
  bool ProcessCharHex(wchar_t ch) { return m_core.ProcessCharHex(ch); }

  // ---- macro and script playback (qmViewInput.cpp) ----
  // Before a run: the pane takes "InsertMode", the keyboard is ignored (its keys type nothing)
  // and the Shift selection ends.
  void MacroScriptBegin();
  // After it: "InsertMode" again, the keyboard back, and a Shift selection still open ends
  // (copied first with "Auto Copy Selection").
  void MacroScriptEnd();
  // Copies the main selection to the clipboard when there is one and "Auto Copy Selection" is on.
  void CheckForAutoCopy();
  // The ignore-keyboard flag of the panes' controls.
  void SetIgnoreKeyboard(bool on);
  bool GetIgnoreKeyboard() const;

  // ---- keyboard and mouse of the panes (each handler returns whether it used the event) ----
  bool OnKeyDownPane(wxKeyEvent& event);
  bool OnKeyUpPane(wxKeyEvent& event);
  bool OnCharPane(wxKeyEvent& event);
  bool OnLButtonDownPane(wxMouseEvent& event);
  bool OnLButtonUpPane(wxMouseEvent& event);
  bool OnMiddleButtonDownPane(wxMouseEvent& event);
  bool OnMiddleButtonUpPane(wxMouseEvent& event);
  bool OnRButtonDownPane(wxMouseEvent& event);
  bool OnRButtonUpPane(wxMouseEvent& event);
  bool OnLButtonDblClkPane(wxMouseEvent& event);
  void DoTripleClick(bool commandAlone);
  bool OnMouseMovePane(wxMouseEvent& event);
  bool OnMouseWheelPane(wxMouseEvent& event);
  // The view's copy of the main selection follows the control, and the status bar the caret.
  void RefreshSelectionFromPane();

  // ---- caret, scroll and line commands (menu, toolbar and key-table ids) ----
  // Runs the command of the table in qmViewNavCommands.cpp with the event's id; false when the
  // table has none (the view's command table reaches it for the ids it binds).
  bool RunNavigationCommand(wxCommandEvent& event);
  // Runs the Go To, bookmark, folding or changed-line command of the table in
  // qmViewMarkCommands.cpp with the event's id; false when the table has none.
  bool RunMarkCommand(wxCommandEvent& event);
  // The hidden-lines event of a pane's control after it rebuilt its display lines; false for
  // another event.
  bool RunMarkEvent(wxCommandEvent& event);
  // Every pane of every editor view of every open document (of this view alone without a
  // document manager: `self`) takes the document map's font size; a new pane's control takes
  // the settings of the map.
  static void ApplyDocMapZoom(int size, qmView* self = nullptr);
  void ApplyDocMapSettings(qmTextCtrl& ctrl);
  // The main window's bookmark list follows the bookmarks.
  void ShowBookmarkList();

  // ---- hiding lines and the folding column (qmViewFoldCommands.cpp) ----
  // Runs the hide-lines command of `handler`; false when it is not it.
  bool RunFoldCommand(const char* handler, wxCommandEvent& event);
  // Folds the block at a point of the active pane's folding column (the control's coordinates;
  // null: the caret line) or shows it again; then every pane of the document shows its folds.
  bool FoldHideLines(const wxPoint* point);
  // Hides the lines between the selection's first and last lines, or folds the caret's block.
  bool ViewHide();
  // A left button press in the folding column of the pane of `ctrl`.
  void OnLeftDownGutter(wxWindow* ctrl, const wxPoint& point);
  // Every pane of every view of the document shows all its lines, then the document's ranges.
  void ShowDocumentFolds();

  // ---- column mode and caret commands (qmViewColumnCommands.cpp) ----
  // Runs the column or caret command of `handler`; false when it is none of them.
  bool RunColumnCommand(const char* handler, wxCommandEvent& event);
  // Cut Columns, Delete Columns, Insert/Fill Columns or Insert Number by its command id, with
  // its dialog; nothing on a read-only document or in hex mode.
  void ColInsertDelete(long long command);
  // The dialogs' last fill text, number base and leading-zeros choice while the program runs.
  static wxString m_colFill;
  static bool m_colDecimal;
  static bool m_colLeadingZero;
  // Sum Columns and the conversions between delimited text and fixed columns, each with its
  // dialog; the conversions do nothing on a read-only document or in hex mode.
  void OnSumColumns();
  void OnConvertToFixedcolumn();
  void OnConvertFromFixedcolumn();
  // The formatted sum of the numbers in the active pane's selection or column block ("Page
  // Break Char" also ends a line); empty in hex mode.
  wxString SumColumns(wchar_t ignoreChar);
  bool ScanForColumns(const wxString& separator, wxString& widths, bool firstLineOnly, bool ignoreQuote,
                      bool ignoreDoubleQuote);
  bool ConvertFileToFixedColumns(const wxString& separator, const wxString& widths, bool keepDelimiter,
                                 bool ignoreQuote, bool ignoreDoubleQuote);
  bool ConvertFileFromFixedColumns(const wxString& separator, const wxString& widths);
  // The dialogs' last values while the program runs.
  static wchar_t m_sumIgnoreChar;
  static wxString m_colSeparator;
  static wxString m_colFieldWidths;
  static bool m_colFirstLineOnly;
  static bool m_colKeepDelimiter;
  static bool m_colIgnoreQuote;
  static bool m_colIgnoreDoubleQuote;

  // ---- the outside tools (qmViewTools.cpp, qmViewXmlLint.cpp, qmViewHtmlTidy.cpp) ----
  // Runs the tool command of `handler`; false when it is none of them.
  bool RunToolCommand(const char* handler, wxCommandEvent& event);
  // Asks for the xmllint options, stores them and runs xmllint on a copy of the document; the
  // findings go to the output window, or the output file opens as a document.
  void OnXmlLint();
  // Asks for the HTML Tidy options, stores them and runs tidy on a copy of the document; the
  // report goes to the output window and, when asked, the tidied text replaces this document's
  // or fills a new document.
  void OnHtmlTidy();
  // The document's pending edits written into its working file, and a copy of that file made
  // for a tool (named after the document, in this run's temporary folder); empty when no copy
  // could be made. `asUtf8`: a document of another encoding is copied as its text in UTF-8.
  wxString ToolInputCopy(bool asUtf8 = false);
  // The text of the file `path`, decoded with `conv`, in place of this view's whole text as one
  // undo step (which brings back the former text and caret), with the document's line
  // terminators; the caret then at the start. False, with nothing changed, for a read-only
  // document, a hex pane, or a file that is no text of that encoding (a message says so).
  bool FillFromFile(const wxString& path, const wxMBConv& conv);

  // ---- the Artistic Style run (qmViewAstyle.cpp) ----
  // Runs the Artistic Style command of `handler`; false when it is none of them.
  bool RunAstyleCommand(const char* handler, wxCommandEvent& event);
  void OnToolsAstyle(wxCommandEvent& event);
  // Asks for the Artistic Style options, stores them and reformats a copy of the document with
  // astyle; the reformatted text replaces the document's as one undo step.
  void OnAStyler();

  // ---- word count, convert to hard returns and rename (qmViewDialogCommands.cpp) ----
  // Runs the dialog command of `handler`; false when it is none of them.
  bool RunDialogCommand(const char* handler, wxCommandEvent& event);
  // Gives the document's file the new name (name and extension, no folder) in its folder on
  // disk, never replacing a file; then the document, its titles and the recent-file lists
  // follow. False, with the file and the document as they were, when nothing was renamed.
  bool RenameDocument(qmDocument* document, const wxString& newName);

  // ---- HTML entities and percent-escapes of the selection (qmViewHtmlCommands.cpp) ----
  // Runs OnClickHtmlText2Html or OnClickHtmlEncodeDecode; false for any other handler.
  bool RunHtmlCommand(const char* handler, wxCommandEvent& event);
  // Replaces the main selection of the active pane by its HTML or URL form in the variant of
  // the command id (ID_HTML_NORMAL .. ID_HTML_URLDECODE), as one undo step. False without a
  // selection, for another id, on a read-only document or in hex mode.
  bool ConvertSelectionHtml(int id);

  // ---- the HTML toolbar's templates and the HTML protector (qmViewHtmlTemplates.cpp) ----
  // Runs OnHtmlCommand or OnHtmlProtector; false for any other handler.
  bool RunHtmlTemplateCommand(const char* handler, wxCommandEvent& event);
  // The template of an HTML toolbar command (ID_HTML_CMD01 .. ID_HTML_CMD23) around the
  // selection, the colour commands after the colour picker's OK, as one undo step.
  void HtmlTemplateCommand(int id);
  // Replaces the first "<html" .. "</html>" block of the document by the script that writes it.
  void HtmlProtector();
  // Replaces the selection by the template without its bars, then puts the selected text (or
  // `inserted` in its place) and the caret where the first bar stood.
  void PlaceHtmlTemplate(const std::wstring& templ, const std::wstring* inserted);
  std::wstring HtmlSelectedText();

  // ---- the number converter (qmViewNumberCommand.cpp) ----
  // Runs the number converter command when `handler` is its handler; false otherwise.
  bool RunNumberCommand(const char* handler, wxCommandEvent& event);

  // ---- the colour picker (qmViewColorCommand.cpp) ----
  // Runs the colour picker command when `handler` is its handler; false otherwise.
  bool RunColorPickerCommand(const char* handler, wxCommandEvent& event);

  // ---- the CSS style builder (qmViewStyleBuilderCommand.cpp) ----
  // Runs the style builder command when `handler` is its handler; false otherwise.
  bool RunStyleBuilderCommand(const char* handler, wxCommandEvent& event);

  // ---- where the XML manager's nodes stand in the text, and their edits (qmViewXmlNodes.cpp) ----
  // The searches run in the document's working file on the active pane; see qmXmlNodeText.
  // The manager's selected item, which tells which of several tags on one line is meant.
  static void SetXmlSelection(qmXmlSelectedItem* selection);
  static qmXmlSelectedItem* XmlSelection();
  bool FindNodePosition(long long start, const wxString& text, long long& position);
  bool SearchClosingPosSingleTag(long long start, long long& end, bool anyTag);
  bool SearchClosingPosAttributeNode(long long start, long long& end);
  static bool SearchForValidEndNodePosition(const wxString& text, const wxString& startTag);
  bool GetNodeStartPosition(const wxString& tag, long long start, long long line, long long& position);
  bool CheckStartLineOfMultipleNode(const wxString& tag, long long& line, long long& selStart, long long& selEnd,
                                    long long& lineStart);
  bool FindStartEndPosOfNode(long long& attributePos, const wxString& name, long long line, long long& start,
                             long long& end, xmlNodePtr node, const wxString& attribute, bool attributeFlag);
  bool FindNodeTextStartEndPosition(const wxString& name, long long nodeStart, long long nodeEnd, long long& start,
                                    long long& end);
  bool FindNodeAttribStartEndPosition(const wxString& attribute, long long nodeStart, long long nodeEnd,
                                      long long& start, long long& end);
  long long FindAttributeName(long long nodeStart, const wxString& tag, const wxString& attribute);
  bool XmlReplaceNodeElementText(long long nodeStart, long long nodeEnd, const wxString& oldText,
                                 const wxString& newText, bool rename);
  bool XmlReplaceNodeText(long long start, long long end, const wxString& oldText, const wxString& newText,
                          bool flag);
  bool XmlReplaceNodeAttribute(long long start, long long end, const wxString& oldText, const wxString& newText,
                               bool flag);
  bool XmlReplaceComments(long long start, long long end, const wxString& oldText, const wxString& newText);

  // ---- text and document commands (qmViewTextCommands.cpp) ----
  // Runs the text or document command of the table in qmViewTextCommands.cpp named by the
  // handler (trim, join hard returns, reformat, re-indent, read-only, revert); false when it has none.
  bool RunTextCommand(const char* handler, wxCommandEvent& event);
  // Line-start text (qmViewTextCommands.cpp). AddCharacters puts `text` (length characters) at
  // the start of every line of the selection, or of the caret's line; RemoveCharacters takes the
  // first `count` characters of `text` away where a line starts with them, or with `indents`
  // up to `count` columns of leading white space (a tab counting as the first tab width, and
  // taken whole). A selection that ends at the start of a line leaves that line alone. The
  // lines stream through the view's conversion frame (qmViewCore::EditLineStarts), with its
  // progress dialog and Cancel. One undo step each; false when refused (read-only, hex mode,
  // nothing to add or remove), cancelled, failed or when nothing changed.
  bool AddCharacters(const wchar_t* text, long long length);
  bool RemoveCharacters(const wchar_t* text, long long count, bool indents);
  // While a command rewrites the file in many edits (true), the parse of the document's
  // contents that each edit would start waits; the matching false starts it once when one
  // waited.
  void DeferContentParser(bool defer);

  // ---- indent commands (qmViewIndentCommands.cpp) ----
  // Runs Add Indents or Remove Indents (their dialogs first); false for any other handler.
  bool RunIndentCommand(const char* handler, wxCommandEvent& event);
  // Indents the selected lines by `count` spaces; -1 is one indent step (the Tab key): a tab,
  // or the indent width in spaces where the file type uses spaces. Nothing on a read-only
  // document or in hex mode.
  bool AddIndents(long long count);
  // Up to `count` columns of leading white space taken from the selected lines.
  bool RemoveIndents(long long count);
  // The line comment of the language at the caret added to, or removed from, those lines; a
  // language without a line comment changes nothing.
  bool AddComments();
  bool RemoveComments();

  // ---- block comment and Base64 commands (qmViewBlockCommands.cpp) ----
  // Runs the block comment or Base64 command named by the handler; false when it is none of them.
  bool RunBlockCommand(const char* handler, wxCommandEvent& event);
  // Wraps the selection in the block-comment opener and closer of the language at the caret, as
  // one undo step; the selected lines get line comments instead when the selection reaches
  // beyond the pane's segment, or when the language does not nest block comments and the
  // selection is empty or holds an opener or closer that stands as code.
  bool AddBlockComment();
  // Takes the opener and closer away from a selection that begins with the one and ends with the
  // other (one undo step, the caret where the opener was); else uncomments its lines.
  bool RemoveBlockComment();
  // The opener inserted at the selection start and the closer after the selection, as one undo
  // step; the first visible line stays at the top.
  bool AddCharactersStartEnd(const wchar_t* opener, const wchar_t* closer);
  // Whether the file text from `position` (0 when negative) is the opener, or the text that ends
  // at `position` is the closer; `found`: where it starts.
  bool FindBlockOn(long long position, const wchar_t* opener, long long& found);
  bool FindBlockOff(long long position, const wchar_t* closer, long long& found);
  // Whether the document's language's scan of `limit` characters of a line from its start ends
  // inside a block comment.
  bool CheckBlockComment(const wchar_t* line, long long limit);
  // Replace the selection by the Base64 encoding of its UTF-8 bytes, or by the text that its
  // Base64 block decodes to, lines and blanks between its characters skipped (bytes that are no
  // text stay bytes in a UTF-8 document); text that is no Base64 is told and left; true.
  bool EncodeBase64();
  bool DecodeBase64();

  // ---- selection, clipboard, undo and redo commands (menu, toolbar and keys) ----
  void OnSetSelection(wxCommandEvent& event);
  void OnSelectWord(wxCommandEvent& event);
  // Find Symbol in CTAG File: the word at the caret looked up in the tag file in use.
  void OnFindCtagSymbol(wxCommandEvent& event);
  void OnSelectLine(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnPathToCB(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnCopyAppend(wxCommandEvent& event);
  void OnCut(wxCommandEvent& event);
  void OnCutAppend(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnPasteCopy(wxCommandEvent& event);
  void OnUndo(wxCommandEvent& event);
  void OnRedo(wxCommandEvent& event);
  void RunFocusCommand(wxCommandEvent& event, int record, unsigned flags, const std::function<void()>& operation);
  bool IncrementalSearchChar(wchar_t ch) override { return m_search->IncrementalSearch(ch); }
  bool EndIncrementalSearch() override { return m_search->KillIncrementalSearch(); }

  // ---- incremental search, highlight all and the ctags lookup (active pane) ----
  void ToggleIncrementalSearch() { m_search->ToggleIncrementalSearch(); }
  bool IncrementalSearch(wchar_t ch) { return m_search->IncrementalSearch(ch); }
  bool GetIncrementalSearch() const { return m_search->GetIncrementalSearch(); }
  bool HighlightAllActive(bool wholeWords) { return m_search->HighlightAllActive(wholeWords); }
  bool GetHighlightAllActive() const { return m_search->GetHighlightAllActive(); }
  void SearchInCtag(const wxString& pattern) { m_search->SearchInCtag(pattern); }
  // The driver the view's searches run through (the view's own file-scan driver by default).
  void SetFindDriver(qmViewFindDriver* driver);

  // ---- auto-complete (active pane) ----
  // Collects the candidates for the partial word at the caret and opens the pane's list; false
  // when nothing is offered.
  bool AutoComplete(wchar_t ch, bool force);
  bool AutoCompleteReplaceWord(const wxString& word) { return m_autoComplete->AutoCompleteReplaceWord(word); }
  // The candidates of the last collection, in display order.
  static wxArrayString autoCompletePopupText;

  // ---- clipboard, navigation and line commands of the active pane ----
  bool EditCopy(bool append) { return m_core.EditCopy(append); }
  void EditCut(bool append) { m_core.EditCut(append); }
  bool EditPaste() { return m_core.EditPaste(); }
  bool EditPasteCopy(bool copyFirst) { return m_core.EditPasteCopy(copyFirst); }

 public:
  // ---- caret moves, word selection and scrolling of the active pane ----
  bool ChangePos(int code, bool shift, bool ctrl) { return m_core.ChangePosOnPane(m_core.ActivePane(), code, shift, ctrl); }
  // The main caret's line at the top, centre or bottom of the active pane.
  bool LineToTop() { return m_core.NewFilePosOnPane(m_core.ActivePane(), m_core.Data(m_core.ActivePane()).caretPos, qmScreenTop, false, false, 0), true; }
  bool LineToCenter() { return m_core.NewFilePosOnPane(m_core.ActivePane(), m_core.Data(m_core.ActivePane()).caretPos, qmScreenCentre, false, false, 0), true; }
  bool LineToBottom() { return m_core.NewFilePosOnPane(m_core.ActivePane(), m_core.Data(m_core.ActivePane()).caretPos, qmScreenBottom, false, false, 0), true; }
  // The six scroll commands on the active pane, by command id; false for any other id.
  bool ScrollWindow(int commandId);
  bool IsAutoCompleteActive();
  bool FunctionSelect(bool selecting, bool ignoreMouse) { return m_core.FunctionSelect(selecting, ignoreMouse); }
  long long GetWord(std::vector<wchar_t>& text, bool select, bool useDelimiters, bool extraWordChars, bool takeBlanks,
                    bool autoCopy, bool releaseCarets) {
    return m_core.GetWordOnPane(m_core.ActivePane(), text, select, useDelimiters, extraWordChars, takeBlanks, autoCopy,
                                releaseCarets);
  }
  long long SelectWord(bool select, bool useDelimiters, bool extraWordChars, bool takeBlanks, bool autoCopy,
                       bool releaseCarets);
  bool MultiCaretMode() const { return m_core.MultiCaretMode(); }
  bool CheckReleaseAllCarets() { return m_core.CheckReleaseAllCarets(); }
  // A vertical scroll-bar event of the active pane (every pane of the view with synchronised
  // scrolling on).
  void OnVScroll(int type, long long position);
  void SyncScroll(int type, long long position);
  // Set when the XML manager should parse the document again the next time this view is
  // activated; read and cleared by the main window.
  bool GetPendingXml() const { return m_pendingXml; }
  void SetPendingXml(bool pending) { m_pendingXml = pending; }

  // ---- line conversions of the active pane (qmViewConvert.cpp): a whole-file run shows its
  // progress with Cancel once it has taken half a second ----
  void TabsToSpaces() { ConvertTabsSpaces(qmCMD_TABS_TO_SPACES); }
  void SpacesToTabs() { ConvertTabsSpaces(qmCMD_SPACES_TO_TABS); }
  void SpacesToTabsAll() { ConvertTabsSpaces(qmCMD_SPACES_TO_TABS_ALL); }
  void ConvertTabsSpaces(int command);
  void ToUpperCase() { ConvertCase(qmCMD_UPPER_CASE); }
  void ToLowerCase() { ConvertCase(qmCMD_LOWER_CASE); }
  void Capitalize() { ConvertCase(qmCMD_CAPITALIZE); }
  void InvertCase() { ConvertCase(qmCMD_INVERT_CASE); }
  // Hard wrap at a column (0: the window's width), trim trailing spaces, return to wrap, and
  // the word count of a range into slot 0 (file) or 1 (selection).
  void WrapToReturn(long long column);
  void TrimSpacesReturns(int command);
  void ReturnToWrap() { TrimSpacesReturns(qmCMD_RETURN_TO_WRAP); }
  void WordCount(long long from, long long to, bool slot, WORDCOUNTSTATS& stats) {
    m_core.WordCount(from, to, slot, stats);
  }
  // Reformats the paragraph at the caret or the lines of the selection by the reformatting
  // options; false when refused, cancelled or out of memory.
  bool ReformatParagraph();
  void ConvertCase(int command);
  // Re-indent of the selection (`selectionOnly`: refused without one) or the whole file; true
  // when it ran. XML broken into one element per line and re-indented, as one undo step.
  bool ReIndentFile(bool selectionOnly);
  void XmlFileConverterToLineTerminators();

  // ---- the browser view (qmViewBrowser.cpp) ----
  // The command: turns the browser view on or off, and the focus goes to what is shown.
  void OnBrowserView(wxCommandEvent& event);
  // Turns the browser view off and on again, which shows the document's current text; false,
  // doing nothing, when it is off.
  bool OnBrowserRefresh();
  // A theme switch: a text the browser view shows in a page of the editor's takes the current
  // theme's colours (a page the user wrote keeps its own).
  void ApplyBrowserTheme();

  // ---- the command table, braces, bookmarks, Go To and the position history ----
  void BindViewCommands();
  void InitNavigation();
  void RunViewCommand(const char* handler, wxCommandEvent& event);
  void OnMatchBrace(wxCommandEvent& event);
  void OnGoToBrace(wxCommandEvent& event);
  void OnGoToBraceSelect(wxCommandEvent& event);
  qmViewBookmarks& Bookmarks() { return *m_bookmarks; }
  qmViewGoTo& GoToCommand() { return *m_goTo; }
  bool GoTo(long long value, long long column, int mode, bool select, bool noDialog);
  bool OnBack();
  bool OnForward();
  bool AtEndOfFile();
  // Folds every block of the file (with a progress dialog and Cancel after half a second), or
  // removes the folds; every pane of the view shows the document's folds again.
  bool CollapseAll();
  bool ExpandAll();
  void BookmarksChanged(unsigned pane) override { m_bookmarks->UpdateBookmarksOnPane(pane, true); }
  static wxArrayString GuidTokenizer(const wxString& text);
  static wxArrayString GuidDivide(const std::wstring& text);
  // A new GUID at the caret(s) in the form of the command (qmViewGuid.cpp); InsertGuid takes a
  // qmGuidForm and is false when nothing was inserted (read-only document, no GUID).
  void OnConstGuid(wxCommandEvent& event);
  void OnDefineGuid(wxCommandEvent& event);
  void OnImplementolecreateGuid(wxCommandEvent& event);
  void OnRawValueGuid(wxCommandEvent& event);
  bool InsertGuid(int form);

  // ---- spell checking (qmSpellCheck.cpp) ----
  // The command: an interactive check of the active pane's selection or of the whole file.
  void OnSpellCheck(wxCommandEvent& event);
  bool SpellCheck() { return SpellCheckOnPane(m_core.ActivePane()); }
  // False when the check could not start (no checker, hex mode, no dictionary); true otherwise,
  // also when the user cancelled.
  bool SpellCheckOnPane(unsigned pane);
  // Spell as you type: the caret's line of the active pane marked again. Always true.
  bool CheckSpelling(long long ignored, int caret);
  // Marks the misspelled words of the file range [start, end) into the view's list.
  void UpdateMisspelledWordsOnPane(unsigned pane, long long start, long long end);
  void UpdateMisspelledWords(long long start, long long end) {
    UpdateMisspelledWordsOnPane(m_core.ActivePane(), start, end);
  }
  // The view's list of misspelled ranges (file positions, at most 100,000 entries).
  bool AddSpellTarget(long long start, long long end);
  bool RemoveSpellTargetOnPane(unsigned pane, long long start, long long end);
  bool RemoveSpellTarget(long long start, long long end) { return RemoveSpellTargetOnPane(m_core.ActivePane(), start, end); }
  bool RemoveSelectedSpellTargetOnPane(unsigned pane);
  bool RemoveSelectedSpellTarget() { return RemoveSelectedSpellTargetOnPane(m_core.ActivePane()); }
  // The pane was given new text: the segment's marks go, the control takes the list's
  // underlines, and the lines on screen are marked (MarkShownSpellingOnPane).
  bool UpdateSpellTargetsOnPane(unsigned pane, bool repaint);
  bool UpdateSpellTargets(bool repaint) { return UpdateSpellTargetsOnPane(m_core.ActivePane(), repaint); }
  const std::vector<SPELLTARGETS>& GetSpellTargets() const { return m_spellTargets; }
  // Spell as you type: the lines on the pane's screen that no check has looked at since the
  // text was shown or edited are marked and underlined (the control asks before it paints);
  // true when some were.
  bool MarkShownSpellingOnPane(unsigned pane);
  // The ranges of a line that the checks take: the line up to its end or a CR or LF, at most
  // kSpellLinePart characters (qmView::EndOfLine).
  static long long EndOfLine(const wchar_t* text, long long length);

 private:
  // Reads [start, end) of a pane in pieces and hands each line of each piece to `line`
  // (text, length, index in the piece, piece file position, piece); a false from it stops the
  // walk (false). With columns (-1: none) each line is narrowed to [columnFrom, columnTo).
  bool WalkSpellLinesOnPane(unsigned pane, long long start, long long end, long long columnFrom, long long columnTo,
                            const std::function<bool(const wchar_t*, long long, long long, long long,
                                                     const std::vector<wchar_t>&, long long&)>& line);
  bool SpellAsYouTypeOn() const;
  // The file position where a pane's segment ends now.
  long long SpellSegmentEnd(unsigned pane);
  // Drops the list's entries that start in [start, end).
  void EraseSpellTargets(long long start, long long end);
  // Marks the lines of the control's text [from, to) (at line or line-part borders) again with
  // the checker bound: their earlier marks and underlines go, their misspelled words are added
  // and underlined, and the range counts as checked. True when it found misspelled words.
  bool RemarkSpellingOnPane(unsigned pane, qmTextCtrl& ctrl, long long from, long long to);
  // Whether the document's language lets spell as you type check it.
  bool SpellAsYouTypeChecksLanguage();
  // The checker for spell as you type: null without one and while a check has it bound (the
  // panes repaint and move their carets while the spelling dialog waits; binding the checker
  // then would end that check).
  qmSpell* FreeSpellChecker();
  std::vector<SPELLTARGETS> m_spellTargets;

 private:
  // Suspends or resumes a pane's painting.
  void FreezeECOnPane(unsigned pane);
  void ThawECOnPane(unsigned pane);
  // Whether the block-comment delimiter at a file position stands as code on its line: an
  // opener opens a comment there, a closer ends one opened earlier on the line.
  bool TestBlockComment(const wchar_t* delimiter, long long length, long long position, bool opener);
  // The selection replaced by its Base64 encoding (`encode`) or decoding.
  bool ConvertSelectionBase64(bool encode);

 private:
  void Init();
  void OnPaneEvent(wxEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  int PaneOf(const wxObject* window) const;

  qmViewCore m_core;
  // DeferContentParser: how many holds keep edits from starting their content parse, and
  // whether one was held back.
  int m_deferContentParser = 0;
  bool m_contentParserDeferred = false;
  friend class qmViewColWindow;
  std::unique_ptr<qmViewColWindow> m_colWindow;
  std::unique_ptr<qmViewCol> m_col;
  // The change being made: the document's record of the panes it reaches.
  std::unique_ptr<ReplacePrepare> m_prepare;
  wxWindow* m_childFrame = nullptr;
  std::unique_ptr<qmViewCtrlAdapter> m_adapters[2];
  // Each pane's control asks the view through its link (the control's `view`).
  std::unique_ptr<qmViewPaneLink> m_paneLinks[2];
  bool m_inputMethodActive = false;
  long long m_keywordCheckPos = -1;
  wxFont m_textFont;
  wxFont m_hexFont;
  wxFont m_columnFont;
  bool m_focusClick = false;
  int m_noticeId = 0;
  long long m_multiLangStat = -1;
  // The view's own searches and the driver they run through.
  std::unique_ptr<qmViewSearchHost> m_searchLink;
  std::unique_ptr<qmViewScanFindDriver> m_scanFindDriver;
  std::unique_ptr<qmViewSearch> m_search;
  std::unique_ptr<qmAutoCompleteSources> m_autoCompleteSources;
  std::unique_ptr<qmViewAutoComplete> m_autoComplete;
  void OnAutoCompletePick(wxCommandEvent& event);
  bool m_browserView = false;
  // The browser view shows the text in a page of the editor's (no page the user wrote).
  bool m_browserTextPage = false;
  // The theme script of the theme the text page was made in: a load that ends in another theme
  // gives the page the current one (a switch while the page loaded).
  std::string m_browserPageTheme;
  void OnBrowserPageLoaded(wxWebViewEvent& event);
  // The browser view's web view, a child of the child frame; empty once the frame took it down.
  wxWeakRef<wxWindow> m_browserCtrl;
  void DestroyBrowserCtrl();
  void OnBrowserFrameSize(wxSizeEvent& event);
  long long m_endOfFileCheckPos = -1;
  bool m_pendingXml = false;
  // The caret line each pane last reported to the function list.
  long long m_reportedLine[2] = {-1, -1};
  // Pointer input: the last double click (time -1 after a triple click), the caret count at the
  // last press and the wheel's lines not yet scrolled, per pane.
  long long m_lastDblClickTime = 0;
  wxPoint m_lastDblClickPoint;
  int m_caretsAtPress[2] = {0, 0};
  float m_wheelRest[2] = {0, 0};
  // Bookmarks and Go To of the panes.
  std::unique_ptr<qmBookmarkHost> m_bookmarkHost;
  std::unique_ptr<qmViewBookmarks> m_bookmarks;
  std::unique_ptr<qmGoToHost> m_goToHost;
  std::unique_ptr<qmViewGoTo> m_goTo;
  // A pane's folds and bookmarks are being put on again after its control's rebuild.
  bool m_reapplyingHidden = false;
  // The replacement the Perl finder recorded for undo and is about to write into the working
  // file (start -1: none); the panes take it up when the finder reports the new size.
  struct FinderEdit {
    int64_t start = -1, end = -1, length = 0, sizeBefore = -1;
  } m_finderEdit;
  // Where the last replacement of the latest replace all ends in the file after it (-1: not
  // known): the lines after it are the lines that stood after it before.
  long long m_replacedTo = -1;
  // What the last replace run counted of its lines: the change of the count and the line (in
  // the file before it) of its last replacement's end; kept for FileReplaced.
  bool m_replacedLinesKnown = false;
  long long m_replacedLineDelta = 0, m_replacedEndLine = -1;

  wxDECLARE_DYNAMIC_CLASS(qmView);
};
