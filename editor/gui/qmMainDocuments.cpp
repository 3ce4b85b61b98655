// The main window's side of the documents: their tabs, the window title, the open-documents
// panel, the status bar, the background analyses, save all and auto-save.
#include <unistd.h>

#include <optional>

#include <wx/filename.h>
#include <wx/tglbtn.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>


#include "FirstDraw.h"
#include "korContainers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmDocumentPrompts.h"
#include "qmMDIChildFrame.h"
#include "qmMain.h"
#include "commandid.h"
#include "qmView.h"
#include "qmViewFrameAdapter.h"
#include "qmViewPaneLocation.h"
#include "qmEventRecords.h"
#include "qmEventTypes.h"

namespace {

qmView* MainDocsEditorView(wxView* view) { return dynamic_cast<qmView*>(view); }

qmDocument* MainDocsDocumentOf(wxView* view) {
  return view ? dynamic_cast<qmDocument*>(view->GetDocument()) : nullptr;
}

qmSaveFacts MainDocsSaveFacts(qmDocument& doc) {
  qmSaveFacts facts;
  facts.modified = doc.IsModified();
  facts.untitled = doc.IsNew();
  facts.remote = doc.IsRemote();
  facts.saveIdle = doc.GetBackupMode() == qmDocument::kBackupIdle;
  return facts;
}

// The view's position text for the caret of the active pane, taken afresh from its control: a
// caret set without a status update (a bare selection change) is shown where it is. A line the
// line index has not reached yet is "Ln ?", never a guess.
wxString MainDocsPositionText(qmView& view) {
  view.Core().CaretLineFieldsOnPane(view.GetActivePaneId());
  return view.GetLineNumberDisplay();
}

}  // namespace

qmMDIChildFrame* qmMain::CreateChildFrame(qmDocument* document, qmView* view) {
  qmDocManager* manager = GetDocManager();
  const wxString title =
      document && manager && document->GetDocumentManager() == manager ? manager->GetNextNewDocumentName() : wxString();
  auto* frame = new qmViewChildFrame(document, view, this, title);
  if (!frame->GetSplitter()) {
    frame->Destroy();
    return nullptr;
  }
  return frame;
}

void qmMain::SetTitle(wxView* view) {
  wxDocument* doc = view ? view->GetDocument() : nullptr;
  // Each reopened tab would retitle the window (the title composed, the file's name handed to
  // the desktop): only the last title asked is seen, given when the restore ends. Asked for no
  // view, it is the title of the document current then, also when the placeholder of a file
  // gone was closed last.
  if (restoringOpenFiles_) {
    titleAfterRestore_ = true;
    titleDocumentAfterRestore_ = doc;
    return;
  }
  SetTitleForDocument(doc);
}

void qmMain::SetTitleForDocument(wxDocument* shown, bool orCurrent) {
  if (!shown && orCurrent && GetDocManager()) shown = GetDocManager()->GetCurrentDocument();
  qmConfig* config = qmConfig::Instance();
  qmTitleFacts facts;
  facts.titleNameOnly = config->titleNameOnly;
  if (auto* doc = dynamic_cast<qmDocument*>(shown)) {
    facts.hasDocument = true;
    facts.titleName = doc->GetTitleNameOnly();
    facts.filePath = doc->GetFilename();
    facts.modified = doc->IsModified();
    facts.untitled = doc->IsNew();
    facts.remote = doc->IsRemote();
  } else if (shown) {
    // A page that is no file (the welcome page) is named by its tab: the window stands for no
    // file, and never for the file of the tab behind it.
    wxView* view = shown->GetFirstView();
    auto* tab = view ? dynamic_cast<kor::AuiMDIChildFrame*>(view->GetFrame()) : nullptr;
    const wxString name = tab ? tab->GetTitle() : wxString();
    if (!name.empty()) {
      facts.hasDocument = true;
      facts.titleName = facts.filePath = name;
      facts.untitled = true;
    }
  }
  if (projectPathSource_) facts.projectPath = projectPathSource_();
  facts.administrator = getuid() == 0;
  const qmWindowTitle title = qmComposeWindowTitle(facts);
  if (title.representsFile) {
    SetFrameTitleFileName(this, title.representedPath);
  } else {
    SetFrameTitleFileName(this, wxString());
    SetTitle(title.title);
  }
}

void qmMain::UpdatingViewTitle(wxView* view, wxWindow* frame) {
  if (frame) SetTitle(static_cast<wxView*>(nullptr));
  OpenDocUpdate();
  // A retitle follows an open, a save or a change of the modified state: the file's size and
  // time may have changed with it. Only the current view's facts are taken.
  UpdateStatusBar(view);
}

void qmMain::ActivatingView(wxView* view) {
  if (view && view->GetFrame()) SetTitle(view);
  UpdateStatusBar(view);
  OpenDocSelect(view);
  if (functionListPane_ && functionListPane_->IsShown()) functionListPane_->RefreshFunctionList();
  if (xmlManagerPane_ && xmlManagerPane_->IsShown()) {
    qmView* editorView = MainDocsEditorView(view);
    ProcessXml(MainDocsDocumentOf(view), true, editorView && editorView->GetPendingXml());
    if (editorView) editorView->SetPendingXml(false);
  }
  if (bookmarkListPane_ && bookmarkListPane_->IsShown()) bookmarkListPane_->LoadListCtrl(0);
  if (view) InitiateCFAnalysis(MainDocsDocumentOf(view), true);
}

void qmMain::ClosingView(wxView* view) {
  // The only view of the only document is still the current one for the toolkit while it
  // closes: the window would keep the name of a file no longer open.
  wxDocument* closing = view ? view->GetDocument() : nullptr;
  qmDocManager* manager = GetDocManager();
  if (!restoringOpenFiles_ && closing && manager && manager->GetCurrentDocument() == closing &&
      closing->GetViews().GetCount() <= 1)
    SetTitleForDocument(nullptr, false);
  else
    SetTitle(static_cast<wxView*>(nullptr));
  UpdateStatusBar(nullptr);
  if (view) OpenDocRemView(view);
  // The history never points at a view that is gone.
  RemoveHistory(dynamic_cast<qmView*>(view));
  if (functionListPane_ && functionListPane_->IsShown()) functionListPane_->RefreshFunctionList();
  if (view && bookmarkListPane_ && bookmarkListPane_->IsShown()) bookmarkListPane_->LoadListCtrl(0);
}

// ---- open-documents panel ----

wxString qmMain::OpenDocTitle(wxView* view) {
  qmDocument* doc = MainDocsDocumentOf(view);
  wxString frameTitle;
  if (view && view->GetFrame()) frameTitle = view->GetFrame()->GetLabel();
  if (!doc) return frameTitle;
  return qmOpenDocLabel(doc->GetFilename(), qmConfig::Instance()->openDocPath, doc->IsModified(), frameTitle);
}

void qmMain::OpenDocAddView(wxView* view) {
  if (!openDocPanel_ || !view || openDocPanel_->HasView(view)) return;
  // While a session's files open the items are sorted once, after the last of them (with
  // their labels, OpenDocUpdate), not again for every file added.
  if (restoringOpenFiles_) {
    openDocPanel_->AppendView(view, OpenDocTitle(view));
    openDocsAfterRestore_ = true;
    return;
  }
  openDocPanel_->AddView(view, OpenDocTitle(view));
}

bool qmMain::OpenDocRemView(wxView* view) {
  return openDocPanel_ && view && openDocPanel_->RemoveView(view);
}

void qmMain::OpenDocSelect(wxView* view) {
  if (openDocPanel_ && view) openDocPanel_->SelectView(view);
}

void qmMain::OpenDocUpdate() {
  if (!openDocPanel_) return;
  // Every open while restoring retitles its view, and each retitle relabels every item: the
  // items are relabelled once, when the last file has opened.
  if (restoringOpenFiles_) {
    openDocsAfterRestore_ = true;
    return;
  }
  openDocPanel_->RelabelAll([this](wxView* view) { return OpenDocTitle(view); });
  openDocPanel_->Sort();
}

// ---- background analyses ----

void qmMain::ParseFile(const wxString& path) {
  if (parseQueue_) parseRequests_.Request(*parseQueue_, path);
}

void qmMain::ParseFile(const ContentParserInput& input) {
  if (parseQueue_) parseRequests_.Request(*parseQueue_, input);
}

void qmMain::AbortParseFile(const wxString& path) {
  if (parseQueue_) parseRequests_.Abort(*parseQueue_, path);
}

void qmMain::HoldParsesUntilFirstDraw() {
  if (!parseQueue_) return;
  parseRequests_.Hold();
  // Whichever comes first releases them; the other then finds nothing held.
  const auto release = [this] {
    if (parseHoldTimer_) parseHoldTimer_->Stop();
    if (parseQueue_ && parseRequests_.Held()) parseRequests_.Release(*parseQueue_);
  };
  platform::AfterFirstDraw(this, release);
  parseHoldTimer_ = std::make_unique<wxTimer>(this);
  Bind(wxEVT_TIMER, [release](wxTimerEvent&) { release(); }, parseHoldTimer_->GetId());
  parseHoldTimer_->StartOnce(kParseHoldMaxMs);
}

void qmMain::InitiateCFAnalysis(qmDocument* document, bool flag) {
  if (IsBeingDeleted() || !startupComplete_ || !document || !codeFoldingRequests_) return;
  for (qmViewPaneLocation& pane : document->GetViewPaneLocations(qmViewPaneLocation()))
    pane.SetDelayedTextChangeCounter(0);
  if (document->GetFileSize() > 0) codeFoldingRequests_->SendRestartParser(document, flag);
}

void qmMain::InitiateCFAnalysisOnIdle(wxView* view) {
  qmView* editorView = MainDocsEditorView(view);
  if (!editorView || IsBeingDeleted()) return;
  qmViewPaneLocation(editorView, editorView->GetActivePaneId()).SetDelayedTextChangeCounter(kDelayedAnalysisIdles);
}

void qmMain::CountDownDelayedAnalysis() {
  qmDocManager* manager = GetDocManager();
  qmView* view = manager ? MainDocsEditorView(manager->GetCurrentView()) : nullptr;
  if (!view) return;
  qmViewPaneLocation pane(view, view->GetActivePaneId());
  const unsigned counter = pane.GetDelayedTextChangeCounter();
  if (counter == 0) return;
  pane.SetDelayedTextChangeCounter(counter - 1);
  if (counter == 1) InitiateCFAnalysis(MainDocsDocumentOf(view), true);
}

void qmMain::ProcessXml(qmDocument* document, bool force, bool extra) {
  if (!xmlManagerPane_ || !document) return;
  qmXmlFacts facts;
  facts.autoParse = xmlManagerPane_->AutoParse();
  facts.isXml = xmlManagerPane_->ParseExt(document, extra);
  facts.hasCache = xmlManagerPane_->IsCacheFor(document->GetFilename(), facts.cacheFlag);
  const qmXmlAction action = qmXmlParseDecision(facts, force);
  wxEvtHandler* handler = xmlManagerPane_->GetActionHandler();
  if (action == qmXML_NONE || !handler) return;
  auto* record = new XMLMANAGER_ACTION_EVENT;
  record->path = document->GetFilename();
  record->action = action;
  kor::korCommandEvent event(qmEVT_XMLMANAGER, kXmlManagerActionId);
  event.SetClientObject(record);
  handler->AddPendingEvent(event);
}

void qmMain::NotifyTextControlDeletion(qmTextCtrl* control) {
  if (codeFoldingRequests_ && control) codeFoldingRequests_->ReleaseTextControl(control);
}

void qmMain::SyncScroll(int type, long long position) {
  const qmConfig* config = qmConfig::Instance();
  qmDocManager* manager = GetDocManager();
  if (!config || !config->synchronizedScrolling || !manager) return;
  for (wxDocument* doc : manager->GetDocumentsVector())
    for (wxView* view : doc->GetViewsVector())
      if (qmView* editorView = MainDocsEditorView(view)) editorView->SyncScroll(type, position);
}

void qmMain::SyncFunctionList(long long line) {
  if (functionListPane_) functionListPane_->Sync(line);
}

void qmMain::ActivateGoToLineCol(wxView* view, long long line, long long column) {
  qmView* editorView = MainDocsEditorView(view);
  if (!editorView) return;
  editorView->Activate(true);
  if (auto* frame = dynamic_cast<qmMDIChildFrame*>(editorView->GetChildFrame())) {
    frame->Activate();
    frame->ActivatePane(static_cast<int>(editorView->GetActivePaneId()));
  }
  editorView->GoToLineCol(line - 1, column - 1, false, false, true);
  const qmConfig* config = qmConfig::Instance();
  if (config && !config->showAutoUnhide)
    qmViewPaneLocation(editorView, editorView->GetActivePaneId()).HideorShowLines(line - 1, line - 1, false);
}

wxString qmMain::GetCurrentViewPath(bool full) {
  qmDocManager* manager = GetDocManager();
  qmDocument* doc = manager ? MainDocsDocumentOf(manager->GetCurrentView()) : nullptr;
  if (!doc) return wxString();
  wxString path;
  if (!doc->GetFilename().empty()) {
    wxFileName name(doc->GetFilename());
    name.Normalize(wxPATH_NORM_ALL & ~wxPATH_NORM_CASE);
    path = name.GetFullPath();
  }
  if (path.empty()) path = doc->GetTitle();
  return full ? path : wxFileName(path).GetFullName();
}

void qmMain::SaveAll() {
  qmDocManager* manager = GetDocManager();
  if (!manager) return;
  for (wxDocument* d : manager->GetDocumentsVector())
    if (auto* doc = dynamic_cast<qmDocument*>(d); doc && qmSaveAllTakes(MainDocsSaveFacts(*doc))) doc->Save();
}

void qmMain::OnSaveAll(wxCommandEvent&) { SaveAll(); }

void qmMain::AutoSaveAllDocuments() {
  qmDocManager* manager = GetDocManager();
  if (!manager) return;
  const qmConfig* config = qmConfig::Instance();
  for (wxDocument* d : manager->GetDocumentsVector()) {
    auto* doc = dynamic_cast<qmDocument*>(d);
    if (!doc || !qmAutoSaveTakes(MainDocsSaveFacts(*doc), config->autoSaveNewFiles, config->autoSaveRemoteFiles))
      continue;
    doc->SetBackupMode(qmDocument::kAutoSaveRequested);
    doc->Save();
  }
}

// ---- status bar ----

void qmMain::UpdateStatusBar(wxView* view) {
  // Each reopened tab would fill it (the file's time read, the date formatted): only the view
  // current at the end is shown.
  if (restoringOpenFiles_) {
    statusBarAfterRestore_ = true;
    return;
  }
  // A macro moves the caret thousands of times a second; the bar shows where it is at each
  // repaint.
  if (GetMacroStatus()) {
    statusBarAfterStep_ = true;
    return;
  }
  FillStatusBar(view);
}

void qmMain::FillStatusBarAfterSteps() {
  if (!statusBarAfterStep_) return;
  statusBarAfterStep_ = false;
  qmDocManager* manager = GetDocManager();
  FillStatusBar(manager ? manager->GetCurrentView() : nullptr);
}

void qmMain::FillStatusBar(wxView* view) {
  ++statusBarFills_;
  qmDocManager* manager = GetDocManager();
  wxView* current = manager ? manager->GetCurrentView() : nullptr;
  // The Caps Lock field keeps its text here: the write or the idle flush that ends the status
  // pass reads the key's state once, for every update of the pass.
  qmStatusBarRecord& pending = statusBarState_.Pending();
  const bool caps = !pending[qmSB_CAPS].empty();
  if (!view || view != current) {
    if (current) return;
    qmFillEmptyStatusRecord(caps, pending);
    statusBarState_.LeaveCapsToNextUse();
    statusBarState_.WritePending();
    return;
  }
  qmView* editorView = MainDocsEditorView(view);
  qmDocument* doc = MainDocsDocumentOf(view);
  if (!editorView || !doc) return;
  qmStatusViewFacts facts;
  facts.caretCount = editorView->GetNumCarets();
  facts.languageName = doc->GetSyntaxLangName();
  facts.readOnly = doc->IsReadOnly();
  facts.eol = doc->GetEOLType();
  facts.encoding = doc->GetEncoding();
  facts.positionText = MainDocsPositionText(*editorView);
  facts.clipboard = GetActiveClipboard();
  // The size as the active pane sees it: typing not yet written to the working file counts.
  facts.fileSize = std::max(0LL, editorView->GetFileSize());
  int64_t start = 0, end = 0;
  editorView->GetSelectPos(start, end);
  facts.selectionLength = end > start ? end - start : 0;
  wxString path;
  if (!doc->IsNew() && !doc->IsRemote()) path = doc->GetFilename();
  if (path.empty() || !wxFileName::FileExists(path)) path = doc->GetWorkingFile().GetPath();
  if (!path.empty()) {
    facts.modTime = wxFileName(path).GetModificationTime();
    facts.modTimeKnown = facts.modTime.IsValid();
  }
  qmFillStatusRecord(facts, caps, pending);
  statusBarState_.LeaveCapsToNextUse();
}

void qmMain::WriteStatusBar(const qmStatusBarRecord& record) {
  if (!statusBar_) return;
  {
    // The fields are written with the bar's drawing held and the bar is drawn once, at the
    // end, with its new widths: a field written alone would be drawn at once, each after its
    // own round trip to the display server.
    wxWindowUpdateLocker batch(statusBar_);
    for (int field : {qmSB_EOL, qmSB_ENCODING, qmSB_SYNTAX, qmSB_MODIFIED, qmSB_SIZE, qmSB_READONLY})
      statusBar_->SetStatusText(record[field], field);
    if (auto* toggle = dynamic_cast<wxToggleButton*>(statusBar_->FindWindow(ID_SB_READONLY))) {
      // A new label lays the button out again: the label it already shows is left as it is.
      if (toggle->GetLabel() != record[qmSB_READONLY]) {
        toggle->SetLabel(record[qmSB_READONLY]);
        ++readOnlyLabelWrites_;
      }
      const bool pressed = record[qmSB_READONLY] == _("R/O");
      if (toggle->GetValue() != pressed) toggle->SetValue(pressed);
    }
    for (int field : {qmSB_POSITION, qmSB_CARETS, qmSB_CAPS, qmSB_MESSAGE})
      statusBar_->SetStatusText(record[field], field);
    UpdateStatusBarFieldSize();
  }
  // A message is on the screen at once, before the work it announces; the writes of an idle
  // pass are drawn by the paint that follows it.
  if (!statusBar_->LeavesDrawingToPaint()) statusBar_->DrawNow();
}

void qmMain::StatusMessageHandler(const wxString& text) {
  statusBarState_.Pending()[qmSB_MESSAGE] = text;
  statusBarState_.WritePending();
}

void qmMain::FlushStatusMessage() { StatusMessageHandler(qmStatusHelpText()); }

void qmMain::UpdateStatusBarFieldSize() {
  if (!statusBar_) return;
  qmStatusBarRecord shown;
  for (int i = 0; i < qmSB_FIELD_COUNT; ++i) shown[i] = statusBar_->GetStatusText(i);
  // The device context is made only for a text not measured before.
  std::optional<wxClientDC> dc;
  const wxFont font = statusBar_->GetFont();
  statusTextWidths_.Begin(font.IsOk() ? font.GetNativeFontInfoDesc() : wxString(), [&](const wxString& text) {
    if (!dc) {
      dc.emplace(statusBar_);
      dc->SetFont(font);
    }
    return dc->GetTextExtent(text).GetWidth();
  });
  wxWindow* encoding = statusBar_->FindWindow(ID_SB_ENCODING);
  const int buttonWidth = encoding ? encoding->GetSize().GetWidth() : 0;
  const auto widths = qmStatusFieldSizes(
      shown, [&](const wxString& text) { return statusTextWidths_.Width(text); }, buttonWidth);
  statusBar_->SetStatusWidths(qmSB_FIELD_COUNT, widths.data());
  const int height = statusBar_->GetSize().GetHeight();
  // Before the frame lays the bar out it is a pixel or so high: buttons squeezed into that are
  // below their border and padding, which the toolkit refuses. They are placed by the bar's size
  // event once it has its height.
  if (height < statusBar_->GetBestSize().GetHeight()) return;
  wxRect r;
  for (auto [id, field] : {std::pair{ID_SB_ENCODING, qmSB_ENCODING}, std::pair{ID_SB_SYNTAX, qmSB_SYNTAX}}) {
    wxWindow* button = statusBar_->FindWindow(id);
    if (!button || !statusBar_->GetFieldRect(field, r)) continue;
    const int w = button->GetSize().GetWidth();
    button->SetSize(r.x + r.width - w, 0, w, height);
  }
  if (wxWindow* toggle = statusBar_->FindWindow(ID_SB_READONLY); toggle && statusBar_->GetFieldRect(qmSB_READONLY, r))
    toggle->SetSize(r.x, toggle->GetPosition().y, r.width, height + 3);
}

void qmMain::OnIdle(wxIdleEvent& event) {
  event.Skip();
  CheckChangedFilesOnIdle();
  FillStatusBarAfterSteps();
  // The fields the flush writes are drawn with the paint that follows this pass, all at once.
  if (statusBar_) statusBar_->LeaveDrawingToPaint(true);
  statusBarState_.FlushOnIdle();
  if (statusBar_) statusBar_->LeaveDrawingToPaint(false);
  // No analysis starts while the window closes.
  if (!closing_ && !closed_) CountDownDelayedAnalysis();
}
