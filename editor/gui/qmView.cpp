// The editor view: its frame and panes, the wiring of the panes' events, closing, the frame
// title, pane activation and splitting, the settings of the file type, and the interfaces of the
// document, the undo history and the finders.
#include "qmView.h"

#include <wx/weakref.h>
#include "qmEventTypes.h"

#include <algorithm>
#include <utility>

#include <wx/frame.h>
#include <wx/toplevel.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "AuiMDIChildFrame.h"
#include "FileTypes.h"
#include "FontCodec.h"
#include "korTabArt.h"
#include "qmCodeFoldingThread.h"
#include "qmConfig.h"
#include "ReplacePrepare.h"
#include "commandid.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"
#include "qmTextCtrl.h"
#include "qmViewColWindow.h"
#include "qmViewCtrlAdapter.h"
#include "qmMessageBox.h"
#include "qmNavigationHistory.h"

// Joins one document to at most two text panes: it creates and destroys their controls, routes
// their events, applies the settings and answers the document, the finders and the edit code.
// Positions, carets and modes live in m_core, while m_adapters and m_paneLinks hold the controls
// under the same pane index. CreateTextCtrl wires a pane and loads its first text, and
// DestroyTextCtrl keeps the indexes in step when one goes. What concerns the main window goes
// through one frame link shared by all views. Some event handlers switch the active pane for the
// length of a call and then switch it back.
wxIMPLEMENT_DYNAMIC_CLASS(qmView, wxView);

namespace {
qmViewFrameLink defaultFrameLink;

// A view's frame is a document tab of the main window or a top-level frame of its own.
void ViewFrameSetTitle(wxWindow* frame, const wxString& title) {
  if (auto* tab = dynamic_cast<kor::AuiMDIChildFrame*>(frame))
    tab->SetTitle(title);
  else if (auto* top = dynamic_cast<wxTopLevelWindow*>(frame))
    top->SetTitle(title);
}
void ViewFrameBringForward(wxWindow* frame) {
  if (auto* tab = dynamic_cast<kor::AuiMDIChildFrame*>(frame))
    tab->Activate();
  else
    frame->Raise();
}

// Not null at any time: SetFrameLink puts the default back when it is given null, so FrameLink()
// can be used without a check. A link set from outside is not owned here and must stay alive while
// it is set.
qmViewFrameLink* frameLink = &defaultFrameLink;
qmViewCommands defaultViewCommands;

// The file types read from the settings' texts. Every view reads them several times as it opens
// (each settings pass of each pane): they are parsed again only when the texts differ from those
// last parsed.
const qmFileTypeProvider& ParsedFileTypes(const wxArrayString& texts) {
  // One cache serves all views, and callers get a reference into it: a call with other texts
  // replaces what an earlier caller still refers to. Take the type out with GetAt before doing
  // anything that may parse again.
  static wxArrayString parsedFrom;
  static qmFileTypeProvider parsed;
  static bool any = false;
  // The flag covers the first call. Without it an empty list of texts would equal the empty
  // parsedFrom, and the provider would not be built from the texts.
  if (!any || parsedFrom != texts) {
    parsed = qmFileTypeProvider(texts);
    parsedFrom = texts;
    any = true;
  }
  return parsed;
}
qmViewCommands* viewCommands = &defaultViewCommands;

// The font of a description. Every tab takes its file type's fonts at each settings pass: the
// fonts of the last descriptions are kept, and the same description gives the very same font
// (whose sameness the panes' font sets see without describing it again). Never destroyed:
// fonts outlive no toolkit shutdown this way.
wxFont DescribedFont(const qmFontDescription& description) {
  constexpr size_t kKept = 16;
  static auto* kept = new std::vector<std::pair<qmFontDescription, wxFont>>;
  for (const auto& k : *kept)
    if (k.first == description) return k.second;
  const wxFont font = qmFontCodec::ToFont(description);
  // The entry added first goes first, however often it was used: with 16 kept, the 17th
  // description drops the oldest. Fonts are returned by value, so one already handed out outlives
  // its entry.
  if (kept->size() >= kKept) kept->erase(kept->begin());
  kept->emplace_back(description, font);
  return font;
}

// The text font of a file type's fields; a null font when they make none.
wxFont TypeTextFont(const qmFileType& type) { return DescribedFont(type.TextFont()); }
}  // namespace

void qmView::SetFrameLink(qmViewFrameLink* link) { frameLink = link ? link : &defaultFrameLink; }
qmViewFrameLink& qmView::FrameLink() { return *frameLink; }
void qmView::SetViewCommands(qmViewCommands* commands) {
  viewCommands = commands ? commands : &defaultViewCommands;
}
qmViewCommands& qmView::ViewCommands() { return *viewCommands; }

namespace {

// The searches' status text and history points go to the main window.
class ViewSearchLink : public qmViewSearchHost {
 public:
  void StatusMessage(const wxString& text) override { qmView::FrameLink().ShowStatusMessage(text); }
  void FlushStatusMessage() override { qmView::FrameLink().FlushStatusMessage(); }
  void AddNavigationHistory(long long position, int kind, bool flag) override {
    qmView::FrameLink().AddNavigationHistory(position, kind, flag);
  }
};

// What auto-complete takes of the document, its file type and the main window.
class ViewAutoCompleteSources : public qmAutoCompleteSources {
 public:
  explicit ViewAutoCompleteSources(qmView& view) : view_(view) {}
  std::wstring Keywords(long long, wchar_t first) override {
    std::wstring list;
    // Index 0 is a language like the others; only a negative type leaves the list empty.
    const long long language = view_.SyntaxType();
    if (language >= 0) qmLangSyntax::FindWords(language, wxString(first), list);
    return list;
  }
  wxString AutoCompleteFile() override {
    const qmConfig* config = qmConfig::Instance();
    qmDocument* doc = view_.GetQMDocument();
    if (!config || !doc) return {};
    qmFileTypeProvider types(config->fileTypes);
    const int index = types.Match(doc->GetExtension());
    qmFileType type;
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    if (index < 0 || !types.GetAt(type, size_t(index))) return {};
    return type.autoCompleteFile;
  }
  bool Blocked() override {
    return view_.IsHexMode() || qmView::FrameLink().IsScriptRunning() || qmView::FrameLink().IsMacroPlaying();
  }

 private:
  // The view owns this object through m_autoCompleteSources, so the reference holds as long as the
  // object lives.
  qmView& view_;
};

}  // namespace

wxArrayString qmView::autoCompletePopupText;

// The parts are built from one another: m_col takes m_colWindow, m_search takes m_searchLink and
// m_scanFindDriver, and m_autoComplete takes m_autoCompleteSources. Members are built in the order
// the class declares them, whatever this list says, so each part must be declared after those it
// takes. The view hands itself out while it is still being built; a part's constructor may keep
// the reference but must not use members declared later.
qmView::qmView()
    : m_core(nullptr, *this),
      m_colWindow(std::make_unique<qmViewColWindow>(*this)),
      m_col(std::make_unique<qmViewCol>(m_core, *m_colWindow)),
      m_searchLink(std::make_unique<ViewSearchLink>()),
      m_scanFindDriver(std::make_unique<qmViewScanFindDriver>(m_core, *this)),
      m_search(std::make_unique<qmViewSearch>(m_core, *m_searchLink, *m_scanFindDriver)),
      m_autoCompleteSources(std::make_unique<ViewAutoCompleteSources>(*this)),
      m_autoComplete(std::make_unique<qmViewAutoComplete>(m_core, *this, *m_autoCompleteSources)) {
  Init();
  InitNavigation();
  // The command table (the pressed button of the notification bar in the view's tab among it).
  BindViewCommands();
  // Hex mode commands.
  m_core.InitHex();
}

qmView::~qmView() {
  // The page goes with the view; a frame taken down before took it with it.
  DestroyBrowserCtrl();
}

void qmView::Init() {
  m_core.Data(0).Init();
  m_core.Data(1).Init();
  m_childFrame = nullptr;
  m_core.SetSplitMode(0);
  m_core.SetActivePane(0);
  m_keywordCheckPos = -1;
  // The fonts stay null until a settings pass fills them, so GetFont can return a null font before
  // that.
  m_textFont = m_hexFont = m_columnFont = wxNullFont;
  m_multiLangStat = -1;
}

qmDocument* qmView::GetQMDocument() const { return dynamic_cast<qmDocument*>(GetDocument()); }

// ---- creation and the panes ----

bool qmView::OnCreate(wxDocument* doc, long flags) {
  // The base class gets the document first, since GetQMDocument on the next line reads it from
  // there.
  if (doc && GetDocument() != doc) SetDocument(doc);
  m_core.SetDocument(GetQMDocument());
  // With this bit set the view is attached to its document but gets no frame, is not added to the
  // open documents and still counts as created.
  if (flags & 0x8000) return true;
  m_childFrame = FrameLink().CreateChildFrame(GetQMDocument(), this);
  // The link may decline to make a frame. The view then fails to open, before it has been added to
  // the open documents.
  if (!m_childFrame) return false;
  SetFrame(m_childFrame);
  FrameLink().OpenDocAddView(this);
  ViewFrameBringForward(m_childFrame);
  return true;
}

// Only records the window. Unlike OnCreate it does not call SetFrame, add the view to the open
// documents or bring anything forward.
void qmView::OnCreateReplacingRemotePlaceholder(wxWindow* frame) { m_childFrame = frame; }

// A control counts only while the core lists the very adapter kept here. A pane number above 1 is
// read from slot 0 to stay inside the array, and the comparison with the core's control for the
// number given then decides. Callers must expect null, also for a pane that is just being made or
// taken down.
qmTextCtrl* qmView::GetTextCtrl(unsigned pane) const {
  const auto& adapter = m_adapters[pane < 2 ? pane : 0];
  return adapter && m_core.Ctrl(pane) == adapter.get() ? adapter->Control() : nullptr;
}

qmPaneTextCtrl* qmView::GetCtrl(unsigned pane) const { return GetTextCtrl(pane); }

// Compares addresses only, so the source of any event can be passed in; null or a window that is
// not a pane gives -1.
int qmView::PaneOf(const wxObject* window) const {
  for (unsigned pane : m_core.GetPaneIds())
    if (window && GetTextCtrl(pane) == window) return int(pane);
  return -1;
}

qmTextCtrl* qmView::CreateTextCtrl(wxWindow* parent, wxDocument* doc, const wxSize& size, qmSplitterMode mode) {
  // Once the split mode is no longer 0 the view takes no further control, and the caller gets
  // null.
  if (m_core.SplitMode() != 0) return nullptr;
  if (doc && GetDocument() != doc) SetDocument(doc);
  m_core.SetDocument(GetQMDocument());
  auto* ctrl = new qmTextCtrl(parent, wxID_ANY, wxDefaultPosition, size, FirstTextFont());
  ApplyDocMapSettings(*ctrl);
  // Asked while the control rebuilds its lines; the control may outlive the view briefly.
  ctrl->foldableLinesSource = [owner = wxWeakRef<qmView>(this)]() -> const qmFoldableLines* {
    qmDocument* document = owner ? owner->GetQMDocument() : nullptr;
    return document ? &document->foldableLines : nullptr;
  };
  auto adapter = std::make_unique<qmViewCtrlAdapter>(ctrl);
  // The core chooses the index. The adapter has to be stored under it before the two calls further
  // down, because they look the control up through GetTextCtrl, which gives null until both sides
  // agree.
  const int pane = m_core.AddPane(adapter.get(), mode);
  m_adapters[pane] = std::move(adapter);
  m_paneLinks[pane] = std::make_unique<qmViewPaneLink>(*this, ctrl);
  // A plain pointer: m_paneLinks owns the link, which therefore has to outlive the control.
  // DestroyTextCtrl keeps to that order.
  ctrl->view = m_paneLinks[pane].get();
  SetupEventHandlersOnPane(unsigned(pane));
  OnInitialUpdateOnPane(unsigned(pane));
  ctrl->SetFocus();
  ctrl->Refresh();
  return ctrl;
}

// Gives a new control its file type's font from the start, before the settings pass runs. Without
// a configuration, a matching type or a usable font it falls back to m_textFont, which is itself
// null in a view that has had no pass yet.
wxFont qmView::FirstTextFont() const {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return m_textFont;
  const qmDocument* doc = GetQMDocument();
  const qmFileTypeProvider& types = ParsedFileTypes(config->fileTypes);
  const int index = types.Match(doc ? doc->GetExtension() : wxString("Default"));
  qmFileType type;
  if (index < 0 || !types.GetAt(type, size_t(index))) return m_textFont;
  const wxFont font = TypeTextFont(type);
  return font.IsOk() ? font : m_textFont;
}

void qmView::SetupEventHandlersOnPane(unsigned pane) {
  qmTextCtrl* ctrl = GetTextCtrl(pane);
  if (!ctrl) return;
  for (const auto& type : {wxEVT_KEY_DOWN, wxEVT_KEY_UP, wxEVT_CHAR})
    ctrl->Bind(type, [this](wxKeyEvent& e) { OnPaneEvent(e); });
  for (const auto& type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_LEFT_DCLICK,
                           wxEVT_MOTION, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_MOUSEWHEEL})
    ctrl->Bind(type, [this](wxMouseEvent& e) { OnPaneEvent(e); });
  for (const auto& type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP,
                           wxEVT_SCROLLWIN_LINEDOWN, wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN,
                           wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE})
    ctrl->Bind(type, &qmView::OnScroll, this);
  ctrl->Bind(wxEVT_SIZE, &qmView::OnSize, this);
  ctrl->Bind(wxEVT_SET_FOCUS, &qmView::OnSetFocus, this);
  ctrl->Bind(wxEVT_KILL_FOCUS, &qmView::OnKillFocus, this);
  ctrl->Bind(qmEVT_AUTOCOMPLETE, &qmView::OnAutoCompletePick, this);
}

void qmView::OnPaneEvent(wxEvent& event) {
  // The view commands handle the keys and the mouse; until they do the control does.
  if (!viewCommands->HandlePaneEvent(*this, event)) event.Skip();
}

void qmView::OnInitialUpdateOnPane(unsigned pane) {
  qmViewData& d = m_core.Data(pane);
  // A pane already set up keeps its settings and is only brought back to its caret. The settings
  // and the start position below are for a new one.
  if (m_core.ECInitedOnPane(pane)) {
    m_core.NewFilePosOnPane(pane, d.caretPos, qmScreenCentreIfOff, true, false, 0);
    return;
  }
  UpdateAllSettings(false);
  if (qmDocument* doc = GetQMDocument()) {
    // Only pane 0 takes hex mode from the document. Pane 1 is given false here and gets the first
    // pane's mode in OnSplitWindow.
    if (doc->IsOpenInHex() != d.hexMode) EditHexOnPane(pane, pane == 0 && doc->IsOpenInHex());
  }
  // The text is placed last, when the settings and the hex mode it is shown with are in force.
  m_core.NewFilePosOnPane(pane, d.fileStartPos, qmScreenRowIfOff, true, false, 0);
}

void qmView::OnUpdate(wxView* sender, wxObject*) {
  for (unsigned pane : m_core.GetPaneIds()) {
    if (!m_core.Ctrl(pane)) continue;
    // With a sender each pane is placed again at the start of the segment it already shows;
    // without one the panes go through their initial update.
    if (sender)
      m_core.NewFilePosOnPane(pane, m_core.Data(pane).fileStartPos, qmScreenRowIfOff, true, false, 0);
    else
      OnInitialUpdateOnPane(pane);
  }
}

bool qmView::DestroyTextCtrl(qmTextCtrl* ctrl) {
  auto destroy = [](std::unique_ptr<qmViewCtrlAdapter>& a) {
    if (a) a->Control()->Destroy();
    a.reset();
  };
  // Null stands for all panes. The core lets go of them first, so GetTextCtrl no longer finds a
  // control that is being destroyed.
  if (!ctrl) {
    m_core.RemovePane(nullptr, false);
    destroy(m_adapters[1]);
    destroy(m_adapters[0]);
    // The links go after the controls, which point to them.
    m_paneLinks[0].reset();
    m_paneLinks[1].reset();
    return true;
  }
  const int pane = PaneOf(ctrl);
  if (pane < 0) return true;
  const qmConfig* config = qmConfig::Instance();
  // Bookmarks count as shared unless the setting makes them independent; with no configuration
  // they are shared as well.
  const bool shared = !(config && config->indepentdentBookmarks);
  m_core.RemovePane(m_adapters[pane].get(), shared);
  std::unique_ptr<qmViewCtrlAdapter> gone = std::move(m_adapters[pane]);
  // Held until the function returns, so that the link is still there while its control is
  // destroyed below.
  std::unique_ptr<qmViewPaneLink> goneLink = std::move(m_paneLinks[pane]);
  // When pane 0 goes and pane 1 remains, pane 1 becomes pane 0. The adapter and the link have to
  // move together, or the control would be found under one index and its link under another.
  if (pane == 0 && m_adapters[1]) {
    m_adapters[0] = std::move(m_adapters[1]);
    m_paneLinks[0] = std::move(m_paneLinks[1]);
  }
  destroy(gone);
  return true;
}

// ---- document, frame and title ----

int qmView::GetIndexInViews() const {
  const wxDocument* doc = GetDocument();
  // A lone view and a view missing from the list both give 0, the same as the first of several.
  if (!doc || doc->GetViews().GetCount() < 2) return 0;
  int index = 0;
  for (wxList::compatibility_iterator node = doc->GetViews().GetFirst(); node; node = node->GetNext(), ++index)
    if (node->GetData() == this) return index;
  return 0;
}

void qmView::UpdateViewFrameTitle(const wxString& title) {
  wxString text = title;
  const wxDocument* doc = GetDocument();
  if (doc && doc->IsModified()) text += korThemes::korTabArt::modifiedStr;
  // The number counts from 1 and comes after the modified mark: the second of two views of a
  // modified document shows its title, the mark and then \":2\". A lone view gets no number.
  if (doc && doc->GetViews().GetCount() >= 2) text << ":" << (GetIndexInViews() + 1);
  if (m_childFrame) ViewFrameSetTitle(m_childFrame, text);
  FrameLink().UpdatingViewTitle(this);
}

bool qmView::OnClose(bool deleteWindow) {
  qmDocument* doc = GetQMDocument();
  // With other views left the document stays open, so it is only updated and not asked to close.
  // The last view does ask it, and a refusal returns before anything has been taken down.
  if (doc && doc->GetViews().GetCount() > 1) {
    doc->UpdateFile();
  } else if (doc && !doc->Close()) {
    return false;
  }
  // Deactivating ends the incremental search, and the link hears of the closing, while the panes
  // still exist.
  Activate(false);
  FrameLink().ClosingView(this);
  DestroyBrowserCtrl();
  DestroyTextCtrl(nullptr);
  // With deleteWindow false the frame is left to the caller, and m_childFrame keeps pointing to
  // it.
  if (deleteWindow && m_childFrame) {
    m_childFrame->Destroy();
    m_childFrame = nullptr;
    SetFrame(nullptr);
  }
  return true;
}

bool qmView::TryBefore(wxEvent& event) {
  // The document is offered each event before the view; true means it was handled there and goes
  // no further.
  wxDocument* doc = GetDocument();
  return doc && doc->ProcessEventLocally(event);
}

void qmView::OnNextPane(wxCommandEvent&) {
  if (m_childFrame) FrameLink().NextPane(m_childFrame);
}

void qmView::ActivateFrame() {
  if (m_childFrame) ViewFrameBringForward(m_childFrame);
}

bool qmView::ShowDocMap(bool show) {
  // The answer is the state of the last pane that has a control, or false when none has one.
  bool shown = false;
  for (unsigned pane : m_core.GetPaneIds())
    if (qmTextCtrl* c = GetTextCtrl(pane)) {
      c->ShowDocMap(show);
      shown = c->docMapShown;
    }
  return shown;
}

bool qmView::IsDocMapShown() const {
  // A split view reports no map, even when its panes show one.
  if (IsSplit()) return false;
  const qmTextCtrl* c = GetTextCtrl(0);
  return c && c->docMapShown;
}

void qmView::ClearGlyphCache() {
  for (unsigned pane : m_core.GetPaneIds())
    if (qmTextCtrl* c = GetTextCtrl(pane)) c->ClearGlyphCache();
}

unsigned qmView::GetDelayedTextChangeCounterOnPane(unsigned pane) const {
  const qmTextCtrl* c = GetTextCtrl(pane);
  return c ? c->GetDelayedTextChangeCounter() : 0;
}

void qmView::SetDelayedTextChangeCounterOnPane(bool secondPane, unsigned counter) {
  if (qmTextCtrl* c = GetTextCtrl(secondPane ? 1u : 0u)) c->SetDelayedTextChangeCounter(counter);
}

void qmView::UpdateLineNumberOnPane(unsigned pane) {
  const qmViewData& d = m_core.Data(pane);
  if (pane < 2 && !d.hexMode && d.lineNumber >= 0 && d.lineNumber != m_reportedLine[pane]) {
    m_reportedLine[pane] = d.lineNumber;
    FrameLink().SyncFunctionList(d.lineNumber + 1);
  }
  FrameLink().UpdateStatusBar(this);
}

// ---- activation and focus ----

bool qmView::CheckActivePane(wxWindow* window, bool setFocus) {
  for (unsigned pane : m_core.GetPaneIds()) {
    qmTextCtrl* c = GetTextCtrl(pane);
    // The pane that is already active is passed over, so true means that the active pane has
    // really changed.
    if (!c || c != window || c == GetTextCtrl()) continue;
    // Done before the switch, so that the incremental search is ended while the old pane is still
    // the active one.
    if (setFocus) HandleKillFocus(true);
    m_core.SetActivePane(IsSplit() ? pane : 0);
    if (setFocus) c->SetFocus();
    return true;
  }
  return false;
}

bool qmView::SetViewPaneId(unsigned pane) {
  // Without a split, pane 0 is made active whatever was asked for, and the result is false all the
  // same.
  if (!IsSplit()) {
    m_core.SetActivePane(0);
    return false;
  }
  if (pane > 1 || !m_core.Ctrl(pane)) return false;
  m_core.SetActivePane(pane);
  return true;
}

bool qmView::ActivateNextPane() {
  const std::vector<unsigned> ids = m_core.GetPaneIds();
  if (ids.size() < 2) return false;
  // Goes round at the end: with panes 0 and 1, pane 1 is followed by 0 and pane 0 by 1.
  SetViewPaneId(m_core.ActivePane() == ids.back() ? ids.front() : m_core.ActivePane() + 1);
  return true;
}

void qmView::OnActivateView(bool activate, wxView*, wxView*) {
  if (!activate) HandleKillFocus(true);
}

// The flag makes no difference: losing the focus and leaving a pane both just end the incremental
// search.
void qmView::HandleKillFocus(bool) { EndIncrementalSearch(); }

bool qmView::AutoComplete(wchar_t ch, bool force) {
  qmTextCtrl* ctrl = GetTextCtrl();
  // A popup that is already open is left alone; the list behind it is shared by all views and
  // would be overwritten by another Collect.
  if (!ctrl || ctrl->IsAutoCompleteActive()) return false;
  if (!m_autoComplete->Collect(ch, force, qmAutoCompleteSettings::FromConfig(), autoCompletePopupText)) return false;
  std::vector<wchar_t> word;
  long long start = 0;
  m_autoComplete->GetAutoCompleteWord(word, start);
  return ctrl->AutoCompletePopup(autoCompletePopupText, wxString(word.data(), word.size()));
}

void qmView::KillAutoComplete() {
  for (unsigned pane : m_core.GetPaneIds())
    if (qmTextCtrl* ctrl = GetTextCtrl(pane)) ctrl->KillAutoComplete();
}

void qmView::OnAutoCompletePick(wxCommandEvent& event) {
  AutoCompleteReplaceWord(event.GetString());
  autoCompletePopupText.Clear();
  if (qmTextCtrl* ctrl = GetTextCtrl()) ctrl->Refresh();
}

void qmView::SetFindDriver(qmViewFindDriver* driver) {
  // The running search belongs to the old driver and is ended before its object is replaced. Null
  // brings back the built-in scan driver. A driver passed in stays the property of the caller, who
  // must keep it alive while it is set.
  m_search->KillIncrementalSearch();
  m_search = std::make_unique<qmViewSearch>(m_core, *m_searchLink,
                                            driver ? *driver : static_cast<qmViewFindDriver&>(*m_scanFindDriver));
}

void qmView::HandleSetFocus(bool) {
  m_focusClick = false;
  HandleFileHasChanged(false);
}

void qmView::OnSetFocus(wxFocusEvent& event) {
  if (auto* window = dynamic_cast<wxWindow*>(event.GetEventObject())) {
    // CheckActivePane is called without its focus handling, because the focus is already moving.
    // The search of the pane being left is therefore ended here, before the switch.
    if (window != GetTextCtrl()) HandleKillFocus(true);
    CheckActivePane(window, false);
  }
  HandleSetFocus(false);
  event.Skip();
}

void qmView::OnKillFocus(wxFocusEvent& event) {
  HandleKillFocus(false);
  event.Skip();
}

void qmView::OnScroll(wxScrollWinEvent& event) {
  // The scrolled pane need not be the active one, while OnVScroll works on the active pane. The
  // pane is switched for the call and switched back at the end. Vertical events are not skipped,
  // so they stop here; horizontal ones are left to the control.
  qmTextCtrl* active = GetTextCtrl();
  CheckActivePane(dynamic_cast<wxWindow*>(event.GetEventObject()), false);
  if (event.GetOrientation() == wxVERTICAL) {
    // The bar stands for the whole file: the view scrolls and re-reads segments.
    const int type = qmTextCtrl::ScrollTypeOf(event);
    OnVScroll(type, event.GetPosition());
  } else {
    event.Skip();
  }
  CheckActivePane(active, false);
}

void qmView::OnVScroll(int type, long long position) {
  const unsigned pane = m_core.ActivePane();
  const auto& adapter = m_adapters[pane];
  // Taken from the adapter as the bar's last known place. Both the thumb release test and the
  // core's scroll step are measured against it.
  const long long barPosition = adapter ? adapter->barPosition : 0;
  // Letting go of the thumb where it stands is no scroll.
  if (type == qmScrollThumbRelease && position == barPosition) return;
  // Back returns to where the caret was before the scroll.
  FrameLink().AddHistory(this, m_core.Data(pane).caretPos, true, true, qmNavigationHistory::kJump, true);
  const qmConfig* config = qmConfig::Instance();
  // The link decides which views move. qmViewFrameLink::SyncScroll comes back to the view's own
  // SyncScroll, which moves every pane against its own bar position, and the single-pane scroll
  // below must then not run as well.
  if (config && config->synchronizedScrolling) {
    FrameLink().SyncScroll(this, type, position);
    return;
  }
  m_core.DoVScrollOnPane(pane, type, position, barPosition);
}

void qmView::SyncScroll(int type, long long position) {
  for (unsigned pane : m_core.GetPaneIds()) {
    const auto& adapter = m_adapters[pane];
    m_core.DoVScrollOnPane(pane, type, position, adapter ? adapter->barPosition : 0);
  }
}

long long qmView::SelectWord(bool select, bool useDelimiters, bool extraWordChars, bool takeBlanks, bool autoCopy,
                             bool releaseCarets) {
  if (qmTextCtrl* c = GetTextCtrl()) c->KillPersistentSelection();
  return m_core.SelectWordOnPane(m_core.ActivePane(), select, useDelimiters, extraWordChars, takeBlanks, autoCopy,
                                 releaseCarets);
}

void qmView::BeforeCaretMove(bool checkKeyword) {
  EndIncrementalSearch();
  KillAutoComplete();
  // The line the caret leaves is checked again (spell as you type).
  if (checkKeyword) CheckSpelling(-1, 0);
}

void qmView::TextTyped(int caret) { CheckSpelling(-1, caret); }

void qmView::StopUndoChain() {
  if (qmDocument* doc = GetQMDocument()) doc->StopUndoChain(this);
}

bool qmView::IsShiftDown() const { return wxGetKeyState(WXK_SHIFT); }

bool qmView::MultiCaretBlocked() const {
  return m_inputMethodActive || FrameLink().IsScriptRunning() || FrameLink().IsMacroPlaying();
}

bool qmView::SetClipboardText(const wchar_t* text, long long length, bool append) {
  qmTextCtrl* ctrl = GetTextCtrl();
  return ctrl && ctrl->SetClipboardData(text, length, append);
}

bool qmView::SetClipboardUtf8Text(const char* text, long long length, bool append) {
  qmTextCtrl* ctrl = GetTextCtrl();
  return ctrl && ctrl->SetClipboardUtf8(text, length, append);
}

bool qmView::SetClipboardUtf8Text(qmPlainTable<char>&& text) {
  // The table is handed on only when there is a control; otherwise the caller's bytes stay as they
  // are.
  qmTextCtrl* ctrl = GetTextCtrl();
  return ctrl && ctrl->SetClipboardUtf8(std::move(text));
}

long long qmView::GetClipboardText(std::vector<wchar_t>& text) {
  text.clear();
  qmTextCtrl* ctrl = GetTextCtrl();
  if (!ctrl) return 0;
  // The count returned by the control rules, not the size of the buffer: 6 characters with a count
  // of 5 are cut to 5. A count of 0 or less empties the buffer and is returned as 0, so callers
  // never see a negative length.
  const long long n = ctrl->GetClipboardData(text);
  if (n <= 0) text.clear();
  else if (static_cast<long long>(text.size()) > n) text.resize(size_t(n));
  return std::max(n, 0LL);
}

void qmView::AddClipboardHistory(const wchar_t* text, long long length) {
  // The length is passed along, so the text needs no closing zero. It must not be negative, since
  // the cast would make it huge.
  FrameLink().AddClipboardHistory(wxString(text, static_cast<size_t>(length)));
}

bool qmView::ScriptOrMacroRunning() const { return FrameLink().IsScriptRunning() || FrameLink().IsMacroPlaying(); }

void qmView::BusyCursor(bool on) {
  // The toolkit counts these calls, so each switching on needs its switching off. The test keeps a
  // surplus off from ending a busy cursor that is not there.
  if (on)
    wxBeginBusyCursor();
  else if (wxIsBusy())
    wxEndBusyCursor();
}

void qmView::OnSize(wxSizeEvent& event) {
  qmTextCtrl* active = GetTextCtrl();
  CheckActivePane(dynamic_cast<wxWindow*>(event.GetEventObject()), false);
  event.Skip();
  CheckActivePane(active, false);
  // The pane lays its rows out after this handler; its scroll bar follows the new page.
  const int pane = PaneOf(event.GetEventObject());
  if (pane >= 0)
    CallAfter([this, pane] {
      // The pane may have gone before this runs, so the core is asked for it again. That is why
      // the number is captured and not the control.
      if (m_core.Ctrl(unsigned(pane))) m_core.SetScrollPositionsOnPane(unsigned(pane));
    });
}

// ---- split and settings ----

bool qmView::OnSplitWindow() {
  if (!IsSplit() || !m_core.Ctrl(1)) return false;
  const long long position = m_core.FileFirstVisLinePosOnPane(0);
  const qmTextCtrl* c0 = GetTextCtrl(0);
  // Noted before the second pane is touched. The result tells the caller whether the first pane's
  // caret line was in sight at the split.
  const bool wasVisible = c0 && c0->IsVisible(c0->actCaret().line);
  qmViewData& d1 = m_core.Data(1);
  const qmViewData& d0 = m_core.Data(0);
  // The second pane starts with its caret at the first pane's first visible line.
  SetSelectPosOnPane(1, position, position);
  m_core.NewFilePosOnPane(1, position, qmScreenTop, true, false, 0);
  // The second pane takes over the first one's modes once its position is set. Word wrap is left
  // out for a pane that is already in hex mode.
  if (d0.wordWrap && !d1.hexMode) WordWrapOnPane(1, true);
  if (d0.columnMode) EditColumnsOnPane(1, true);
  if (d0.hexMode) EditHexOnPane(1, true);
  return wasVisible;
}

void qmView::WordWrapOnPane(unsigned pane, bool on) { m_core.WordWrapOnPane(pane, on); }

void qmView::EditHexOnPane(unsigned pane, bool on) { m_core.EditHexOnPane(pane, on); }

bool qmView::EditHex(bool on) { return m_core.EditHexOnPane(m_core.ActivePane(), on); }

bool qmView::SetFileTypeSettingsOnPane(unsigned pane, const wxString& extension) {
  const qmConfig* config = qmConfig::Instance();
  if (!config) return false;
  const int index = ParsedFileTypes(config->fileTypes).Match(extension);
  // An extension that matches no type gives false and changes nothing.
  return index >= 0 && SetFileTypeSettingsOnPane(pane, index);
}

bool qmView::SetFileTypeSettingsOnPane(unsigned pane, int index) {
  const qmConfig* config = qmConfig::Instance();
  if (!config || index < 0) return false;
  qmFileType type;
  if (!ParsedFileTypes(config->fileTypes).GetAt(type, size_t(index))) return false;
  qmViewTypeSettings s;
  s.tabStops = qmParseTabStops(type.tabStops);
  s.useSpaces = type.useSpaces;
  s.indentSpaces = type.indentSpaces;
  s.wordWrapDefault = type.wordWrap;
  s.wrapMethod = type.wrapMethod;
  s.wrapColumnSetting = type.wrapColumn;
  // The text font from the type's fields; the hex and column fonts fall back to it.
  const wxFont textFont = TypeTextFont(type);
  // A type without a usable font leaves the earlier text font in place. This has to come before
  // the hex and column fonts, which fall back to m_textFont. The three fonts belong to the view as
  // a whole; the mode of each pane only picks one of them.
  if (textFont.IsOk()) m_textFont = textFont;
  const wxFont hex = type.hexFont.ok ? DescribedFont(type.hexFont) : wxNullFont;
  m_hexFont = hex.IsOk() ? hex : m_textFont;
  const wxFont column = type.columnFont.ok ? DescribedFont(type.columnFont) : wxNullFont;
  m_columnFont = column.IsOk() ? column : m_textFont;
  const qmViewData& d = m_core.Data(pane);
  if (qmTextCtrl* c = GetTextCtrl(pane)) {
    // Hex mode wins over column mode. GetFont chooses in the same order, and the two must stay
    // alike.
    const wxFont& font = d.hexMode ? m_hexFont : d.columnMode ? m_columnFont : m_textFont;
    if (font.IsOk()) c->SetTextFont(font, config->displayLineSpacing);
  }
  m_core.ApplyTypeSettingsOnPane(pane, s);
  return true;
}

const wxFont& qmView::GetFont() const {
  const qmViewData& d = m_core.Data(m_core.ActivePane());
  return d.hexMode ? m_hexFont : d.columnMode ? m_columnFont : m_textFont;
}

void qmView::UpdateAllSettings(bool reposition) {
  // The gutter's switches first: bookmarks always, line numbers and the change indicator as set.
  if (const qmConfig* config = qmConfig::Instance())
    for (unsigned pane : m_core.GetPaneIds())
      if (qmTextCtrl* c = GetTextCtrl(pane)) c->ShowBookmarks(true, config->displayLineNumbers, config->showLCI);
  for (unsigned pane : m_core.GetPaneIds()) UpdateAllSettingsOnPane(pane, reposition);
}

void qmView::UpdateAllSettingsOnPane(unsigned pane, bool reposition) {
  const qmConfig* config = qmConfig::Instance();
  qmDocument* doc = GetQMDocument();
  // The pane stays frozen until all settings are in. Every way through the function has to reach
  // the thaw at its end, so an early return must not be added in between.
  FreezeECOnPane(pane);
  if (doc) m_core.SetLineTypeOnPane(pane, int(doc->GetEOLType()));
  SetFileTypeSettingsOnPane(pane, doc ? doc->GetExtension() : wxString("Default"));
  if (doc) m_core.SetEncodingOnPane(pane, doc->GetEncoding());
  if (config) {
    m_core.SetInsertModeOnPane(pane, config->insertMode);
    m_core.SetShowCodesOnPane(pane, config->showSpacesTabs, config->showLineEndings, config->showPageBreaks);
    m_core.DisplayLineNumbersOnPane(pane, config->displayLineNumbers);
    m_core.SetRulerOptionsOnPane(pane, config->displayRuler, false);
    std::vector<wxString> groups(config->columnMarkerGroups.begin(), config->columnMarkerGroups.end());
    m_core.SetColumnMarkersOnPane(pane, config->activeColumnMarkerGroup, groups);
    m_core.SetNoScrollColumnMarkersOnPane(pane, config->noScrollColumnMarkers);
    m_core.ShowColumnMarkersOnPane(pane, config->showColumnMarkers);
  }
  ShowHideFoldingOnPane(pane, ShowFoldingOnPane(pane));
  if (qmTextCtrl* c = GetTextCtrl(pane)) {
    qmTextCtrlCore::CfgUpdate();
    c->Refresh();
  }
  // New fonts, wrapping or codes can shift the rows, so the text is placed again with the line
  // that was first in view at the top.
  if (reposition) m_core.NewFilePosOnPane(pane, m_core.FileFirstVisLinePosOnPane(pane), qmScreenTop, true, false, 0);
  ThawECOnPane(pane);
}

bool qmView::ShowFoldingOnPane(unsigned pane) const {
  (void)pane;
  const qmConfig* config = qmConfig::Instance();
  if (!config || !config->showHideFoldLines) return false;
  // The size limits apply to highlighted files only. Any other file follows showHideAllFiles,
  // whatever its size. The answer is the same for both panes.
  if (IsSyntaxHighlighted()) {
    qmDocument* doc = GetQMDocument();
    if (!doc) return false;
    // The threshold is kept in KiB; a column past the worker's own limit would never be filled.
    const long long size = doc->GetFileSize();
    const long long threshold = std::max<long long>(config->noTempThreshold, 0) * 1024;
    return size < std::max<long long>(threshold, qmCodeFoldingThread::kMaxDocumentSize) &&
           size <= qmCodeFoldingThread::kMaxDocumentSize;
  }
  return config->showHideAllFiles;
}

bool qmView::ShowHideFoldingOnPane(unsigned pane, bool show) {
  if (qmTextCtrl* c = GetTextCtrl(pane)) c->ShowHideFolding(show);
  return true;
}

void qmView::FreezeECOnPane(unsigned pane) {
  if (qmViewPaneCtrl* c = m_core.Ctrl(pane)) c->Freeze();
}

void qmView::ThawECOnPane(unsigned pane) {
  if (qmViewPaneCtrl* c = m_core.Ctrl(pane)) c->Thaw();
}

void qmView::FreezeEC(bool lock) {
  qmViewData& d = m_core.Data(m_core.ActivePane());
  // A call without lock leaves a flag set earlier as it is; ThawEC clears it in any case.
  if (lock) d.ecLocked = true;
  FreezeECOnPane(m_core.ActivePane());
}

void qmView::ThawEC() {
  m_core.Data(m_core.ActivePane()).ecLocked = false;
  ThawECOnPane(m_core.ActivePane());
}

bool qmView::ReloadSplitterWindow(bool toLineCol, long long delta) {
  if (!IsSplit()) return false;
  qmTextCtrl* active = GetTextCtrl();
  const unsigned other = GetInactivePaneId();
  // ReloadViewOnPane is given the active pane's number, so the other pane is made active for the
  // reload. CheckActivePane then switches back without moving the focus, and its true means that
  // this switch took place.
  if (m_core.Ctrl(other)) m_core.SetActivePane(other);
  m_core.ReloadViewOnPane(m_core.ActivePane(), toLineCol, delta);
  return CheckActivePane(active, false);
}

void qmView::GoToLineCol(long long line, long long column, bool tabsAsOne, bool select, bool show) {
  m_core.GoToLineColOnPane(m_core.ActivePane(), line, column, tabsAsOne, select, show);
}

// ---- forwarding ----

long long qmView::GetCurPos(int caret) const { return const_cast<qmViewCore&>(m_core).GetCurPos(caret); }
int qmView::ECNumCarets() const { return int(const_cast<qmViewCore&>(m_core).ECNumCarets()); }

void qmView::AddFunc(int id, long long first, long long second, long long third, long long fourth,
                     const wchar_t* text) {
  qmRecordViewFunc(FrameLink(), id, first, second, third, fourth, text);
}

void qmView::StatusMessage(const wxString& message) {
  // Opens an error box, and ShowError ends here too. The searches' messages take another way,
  // through ViewSearchLink to the main window.
  qmMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, nullptr);
}

// ---- selections (kept by the core in file positions) ----

void qmView::GetAndSetSelOnPane(unsigned pane, int caret) { m_core.GetAndSetSelOnPane(pane, caret); }

void qmView::SegmentShown(unsigned pane) {
  // Called when a pane shows another part of the file. Carets, hidden lines, bookmarks and
  // spelling marks all have to be set anew for that part; the hidden lines and bookmarks are
  // skipped when the pane has none.
  m_core.CaretsFollowSegmentOnPane(pane);
  // The document's folds and the pane's bookmarks in the new segment.
  if (m_core.HasHiddenLinesOnPane(pane)) UpdateHiddenLinesOnPane(pane);
  if (!m_core.BookmarksOf(pane).empty()) m_bookmarks->UpdateBookmarksOnPane(pane, false);
  // The misspelled words of the new text (spell as you type).
  UpdateSpellTargetsOnPane(pane, false);
}

bool qmView::IsSelectionActiveOnPane(unsigned pane, int entry) { return m_core.IsSelectionActiveOnPane(pane, entry); }

void qmView::SetSelectPosOnPane(unsigned pane, long long start, long long end) {
  m_core.SetSelectPosOnPane(pane, start, end, true, true, false, true, false);
}

void qmView::SetSelectPos(long long start, long long end, bool caretAtEnd, bool noScroll, bool activeLook,
                          bool setColumns, bool skipBOM) {
  m_core.SetSelectPosOnPane(m_core.ActivePane(), start, end, caretAtEnd, noScroll, activeLook, setColumns, skipBOM);
}

void qmView::SetSelectPos(int64_t anchor, int64_t caret, bool collapse) {
  // Collapsing drops the anchor: anchor 10 and caret 25 become an empty selection at 25, otherwise
  // the range is 10 to 25.
  SetSelectPosOnPane(m_core.ActivePane(), collapse ? caret : anchor, caret);
}

void qmView::GetSelectPos(int64_t& start, int64_t& end) {
  const qmViewData& d = m_core.Data(m_core.ActivePane());
  start = d.selStart;
  end = d.selEnd;
}

long long qmView::GetFileSelStartPos(int index) { return m_core.GetFileSelStartPosOnPane(m_core.ActivePane(), index); }

long long qmView::GetFileSelEndPos(int index) { return m_core.GetFileSelEndPosOnPane(m_core.ActivePane(), index); }

long long qmView::GetSelText(std::vector<wchar_t>& text, int index) {
  // Without an active selection the buffer is emptied as well, so no text of an earlier call is
  // left in it.
  if (!IsSelectionActive(index)) {
    text.clear();
    return 0;
  }
  return GetText(text, GetFileSelStartPos(index), GetFileSelEndPos(index));
}

long long qmView::GetText(std::vector<wchar_t>& text, long long start, long long end) {
  return m_core.GetTextOnPane(m_core.ActivePane(), text, start, end);
}

void qmView::MoveSegmentOnPane(unsigned pane, long long delta) {
  qmViewData& d = m_core.Data(pane);
  // Both ends move by the same amount, so the segment keeps its length: a delta of -5 turns 1000
  // to 2000 into 995 to 1995. No text is read again.
  d.fileStartPos += delta;
  d.fileEndPos += delta;
}

void qmView::UpdateFileOnPane(unsigned pane) { m_core.UpdateFileOnPane(pane); }

void qmView::SetModifyECOnPane(unsigned pane, bool modified) {
  if (qmViewPaneCtrl* c = m_core.Ctrl(pane)) c->Modify(modified);
}

// ---- finders ----

wxString qmView::WorkingFilePath() {
  qmDocument* doc = GetQMDocument();
  if (!doc) return wxString();
  // The finders read what the panes wrote back: the working file, a temporary copy included.
  const qmFile& working = doc->GetWorkingFile();
  // The document's own path is used when the working file is not open or has no path.
  return working.IsOpened() && !working.GetPath().empty() ? working.GetPath() : doc->GetPathName();
}

int64_t qmView::CountReturns(const char* text, int64_t len) {
  qmDocument* doc = GetQMDocument();
  return doc ? doc->GetLineIndex().CountReturns(text, len) : 0;
}

void qmView::NotifySizeChanged() {
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  doc->NotifySizeChanged();
  // The finder wrote the replacement it recorded: the panes show it and the document is
  // modified. A write that did not give the size expected leaves the panes as they are.
  const FinderEdit edit = m_finderEdit;
  // The record is cleared before it is used, so it counts for one notification only. A negative
  // start means that no replacement was recorded.
  m_finderEdit = FinderEdit();
  if (edit.start < 0) return;
  // Replacing positions 10 to 15 by 8 gives a growth of 8 - 5 = 3, so a file of 100 must now
  // measure 103 for the panes to follow.
  const int64_t growth = edit.length - (edit.end - edit.start);
  if (doc->GetFileSize() == edit.sizeBefore + growth) FileReplaced(edit.start, edit.end, growth);
}

bool qmView::AskYesNo(const wxString& text, const wxString& caption) {
  return qmMessageBox(text, caption, wxYES_NO | wxICON_QUESTION, nullptr) == wxYES;
}

// ---- the document's side ----

bool qmView::UpdateFile() {
  if (qmDocument* doc = GetQMDocument()) doc->UpdateFile();
  // A pane whose write-back failed keeps its edits and its modified flag.
  for (unsigned pane : m_core.GetPaneIds())
    if (m_core.IsModifiedECOnPane(pane)) return false;
  return true;
}

bool qmView::IsRemoteDocument() const {
  const qmDocument* doc = GetQMDocument();
  return doc && doc->IsRemote();
}

long long qmView::SyntaxType() const {
  const qmDocument* doc = GetQMDocument();
  return doc ? doc->GetSyntaxFileType() : -1;
}

// Every language highlights, the first (index 0) included; -1 is none.
bool qmView::IsSyntaxHighlighted() const {
  const qmDocument* doc = GetQMDocument();
  return doc && doc->GetSyntaxFileType() >= 0;
}

void qmView::StartContentParser() {
  // While held, a request only raises the flag, so however many come in, the parser is started
  // once when the hold ends.
  if (m_deferContentParser > 0) {
    m_contentParserDeferred = true;
    return;
  }
  if (qmDocument* doc = GetQMDocument()) doc->StartContentParser();
}

void qmView::DeferContentParser(bool defer) {
  // Nested holds end with the outermost.
  m_deferContentParser += defer ? 1 : (m_deferContentParser > 0 ? -1 : 0);
  // With two holds the first release leaves 1 and nothing happens; the second leaves 0 and starts
  // the parser if it was asked for meanwhile. A release without a hold leaves the count at 0.
  if (m_deferContentParser > 0 || !m_contentParserDeferred) return;
  m_contentParserDeferred = false;
  StartContentParser();
}

// ---- the edit pipeline's document side ----

void qmView::ShowError(const wxString& message) { StatusMessage(message); }

void qmView::PrepareDocumentChange(unsigned pane, long long a, long long b) {
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  // The result waits here for the NotifyDocumentChange of the same edit. Another preparation
  // before that replaces it.
  m_prepare = std::make_unique<ReplacePrepare>(doc->PrepareDocumentChange(qmViewPaneLocation(this, pane), a, b));
}

void qmView::NotifyDocumentChange(unsigned pane, long long start, long long end, const wchar_t* text,
                                  long long length, long long sizeDelta, long long lineDelta, bool throughFile) {
  qmDocument* doc = GetQMDocument();
  if (!doc) return;
  // Taken out at once, so a preparation serves one change only, even when the change went through
  // the file and it is not used.
  std::unique_ptr<ReplacePrepare> prepare = std::move(m_prepare);
  if (throughFile || !prepare)
    doc->NotifyDocumentChange(qmViewPaneLocation(this, pane), start, end, sizeDelta, lineDelta);
  else
    doc->NotifyDocumentChange(*prepare, text, length, sizeDelta, lineDelta);
}

long long qmView::LineCountBeforeFileChange(long long sizeBefore) {
  qmDocument* doc = GetQMDocument();
  // Without a document there is no count, which -1 tells apart from a file of 0 lines.
  return doc ? doc->LineCountBeforeFileChange(sizeBefore) : -1;
}

void qmView::FollowFileChangeInHiddenLines(unsigned pane, long long start, long long newEnd, long long linesBefore) {
  if (qmDocument* doc = GetQMDocument())
    doc->FollowFileChangeInHiddenLines(qmViewPaneLocation(this, pane), start, newEnd, linesBefore);
}

bool qmView::ReplaceTextOnPane(unsigned pane, const wchar_t* text, long long length, long long from, long long to,
                               bool moveCaret) {
  qmViewPaneCtrl* c = m_core.Ctrl(pane);
  // Text is not replaced in a pane in hex mode; false tells the caller that nothing was changed.
  if (!c || m_core.Data(pane).hexMode) return false;
  return c->ReplaceText(text, length, from, to, moveCaret, 0);
}

// These switches are read from the configuration at every call, so a changed setting holds from
// the next question on. They rely on the configuration being there.
bool qmView::IndependentBookmarks() const { return qmConfig::Instance()->indepentdentBookmarks; }
bool qmView::AllowZeros() const { return qmConfig::Instance()->allowZeros; }
bool qmView::AllowLowAscii() const { return qmConfig::Instance()->allowLowAscii; }
bool qmView::GroupedUndo() const { return qmConfig::Instance()->groupedUndo; }
bool qmView::InsertMode() const { return qmConfig::Instance()->insertMode; }
bool qmView::AutoIndent() const { return qmConfig::Instance()->autoIndent; }
bool qmView::ShowAutoUnhide() const { return qmConfig::Instance()->showAutoUnhide; }

void qmViewFrameLink::SyncScroll(qmView* view, int type, long long position) {
  if (view) view->SyncScroll(type, position);
}
