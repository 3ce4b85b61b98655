// The main window's update handlers: each gathers the facts its rule reads from the current view
// and document, the panes, the settings and the window, asks the rule, and applies the answer to
// the update event (or, for the few items the rules check on the menu itself, to the menu item).
#include <wx/menu.h>
#include <wx/splitter.h>
#include <wx/statusbr.h>

#include "commandid.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmKey.h"
#include "qmLangSyntax.h"
#include "qmMDIChildFrame.h"
#include "TemplateData.h"
#include "qmMain.h"
#include "qmMainUpdateUI.h"
#include "qmSplitterWindow.h"
#include "qmView.h"

namespace {

qmUiPaneState UiPaneStateOf(kor::AuiManager& aui, const wxString& name) {
  qmUiPaneState state;
  wxAuiPaneInfo& pane = aui.GetPane(name);
  if (!pane.IsOk()) return state;
  state.hasWindow = pane.window != nullptr;
  state.hidden = !pane.IsShown();
  state.autoHidden = pane.HasFlag(kor::optionAutoHide);
  return state;
}

// Menu items are changed only where the answer differs: each change is a round of the toolkit's
// signals.
void UiApplyToItem(const qmUiAnswer& answer, wxMenuItem* item) {
  if (!item) return;
  if (answer.enabled && item->IsEnabled() != *answer.enabled) item->Enable(*answer.enabled);
  if (answer.checked && item->IsCheckable() && item->IsChecked() != *answer.checked) item->Check(*answer.checked);
  if (answer.label && item->GetItemLabel() != *answer.label) item->SetItemLabel(*answer.label);
}

// The settings the rules read.
void UiSettingFacts(qmUiFacts& f) {
  const qmConfig* c = qmConfig::Instance();
  if (!c) return;
  f.copyNoSelect = c->copyNoSelect;
  f.showHideAllFiles = c->showHideAllFiles;
  f.showHideFoldLines = c->showHideFoldLines;
  f.displayRuler = c->displayRuler;
  f.displayLineNumbers = c->displayLineNumbers;
  f.displayDocMap = c->displayDocMap;
  f.showLCI = c->showLCI;
  f.lineSpacing = static_cast<int>(c->displayLineSpacing);
  f.showSpacesTabs = c->showSpacesTabs;
  f.showLineEndings = c->showLineEndings;
  f.showPageBreaks = c->showPageBreaks;
  f.showColumnMarkers = c->showColumnMarkers;
  f.noScrollColumnMarkers = c->noScrollColumnMarkers;
  f.synchronizedScrolling = c->synchronizedScrolling;
  f.mirrorDisplayFont = c->printMirrorDisplayFont;
  f.ctagFilePath = c->ctagFilePath;
  f.largeIcons = c->largeIconsMainToolbar;
  f.showPostMacroRecordOption = static_cast<int>(c->showPostMacroRecordOption);
  f.warnOnExitMacro = static_cast<int>(c->warnOnExitMacro);
}

void UiViewFacts(qmView& view, qmUiFacts& f) {
  f.hasView = true;
  f.fileSize = view.GetFileSize();
  f.hexMode = view.IsHexMode();
  f.columnMode = view.IsColumnMode();
  f.wordWrap = view.IsWordWrapOnPane(view.GetActivePaneId());
  f.carets = view.GetNumCarets();
  f.anySelection = view.IsSelectionActive(-1);
  f.mainSelection = view.IsSelectionActive(0);
  int64_t start = 0, end = 0;
  view.GetSelectPos(start, end);
  f.selectionStart = start;
  f.selectionEnd = end;
  f.split = view.IsSplit();
  f.browserView = view.IsBrowserView();
  f.highlightAll = view.GetHighlightAllActive();
  f.incrementalSearch = view.GetIncrementalSearch();
  f.syntaxHighlighted = view.IsSyntaxHighlighted();
  if (auto* frame = wxDynamicCast(view.GetChildFrame(), qmMDIChildFrame)) {
    f.hasDocumentFrame = true;
    if (wxSplitterWindow* splitter = frame->GetSplitter(); splitter && splitter->IsSplit())
      f.frameSplit = splitter->GetSplitMode() == wxSPLIT_HORIZONTAL ? 1 : 2;
  }
  qmDocument* doc = view.GetQMDocument();
  f.viewHasDocument = doc != nullptr;
  if (!doc) return;
  f.documentViews = static_cast<int>(doc->GetViews().GetCount());
  for (wxObject* other : doc->GetViews())
    if (auto* v = wxDynamicCast(other, qmView); v && v->IsBrowserView()) f.documentInBrowserView = true;
  // The language state under the caret (a language embedded in another), else the document's.
  const long long state = view.GetMultiLangStat() >= 0 ? view.GetMultiLangStat() : doc->GetSyntaxFileType();
  const wchar_t* comment = qmLangSyntax::GetCommentString(state);
  f.hasLineComment = comment && *comment;
}

void UiDocumentFacts(qmDocument& doc, qmUiFacts& f) {
  f.hasDocument = true;
  f.readOnly = doc.IsReadOnly();
  f.undoSteps = doc.UndoSteps();
  f.undoPosition = doc.UndoPosition();
  f.remote = doc.IsRemote();
  f.namedNew = doc.IsNamedNew();
  f.untitledNew = doc.IsNew() && !f.namedNew;
  f.language = doc.GetSyntaxFileType();
  f.languageValid = qmLangSyntax::IsSyntaxFileType(f.language);
  f.languageType = qmLangSyntax::GetSyntaxLangType(f.language);
  const wchar_t *open = nullptr, *close = nullptr, *openAlt = nullptr, *closeAlt = nullptr;
  long long openLen = 0, closeLen = 0, openAltLen = 0, closeAltLen = 0;
  qmLangSyntax::GetCommentString(f.language, &open, &openLen, &close, &closeLen, &openAlt, &openAltLen, &closeAlt,
                                 &closeAltLen);
  f.blockCommentOpenLength = open ? openLen : 0;
  f.blockCommentCloseLength = close ? closeLen : 0;
  f.fileName = doc.GetFilename();
}

}  // namespace

// The window's own answers while no part has set its sources.
class qmMainUiOwnSources : public qmUiStateSources {
 public:
  explicit qmMainUiOwnSources(qmMain& main) : main_(main) {}
  bool IsProjectOpen() override { return main_.projectPathSource_ && !main_.projectPathSource_().empty(); }
  bool IsMacroRecording() override { return main_.GetMacroRecorder()->IsRecording(); }
  bool IsQuickRecording() override { return main_.IsQuickRecording(); }
  bool MacrosLoaded() override { return main_.GetDefaultCommandServices().MacroCount() > 0; }
  std::vector<std::optional<wxString>> TemplateNames() override {
    std::vector<std::optional<wxString>> names;
    for (TemplateData* record : main_.GetTemplateData())
      names.push_back(record ? std::optional<wxString>(record->GetName()) : std::nullopt);
    return names;
  }

 private:
  qmMain& main_;
};

qmUiStateSources& qmMain::UiSources() {
  if (uiSources_) return *uiSources_;
  if (!ownUiSources_) ownUiSources_ = std::make_shared<qmMainUiOwnSources>(*this);
  return *ownUiSources_;
}

qmUiFacts qmMain::GatherUiFacts(qmUiRule rule, int id) {
  qmUiFacts f;
  UiSettingFacts(f);
  const unsigned needs = qmUiRuleNeeds(rule);
  qmDocManager* manager = GetDocManager();
  if (needs & qmUiNeedView) {
    qmView* view = manager ? wxDynamicCast(manager->GetCurrentView(), qmView) : nullptr;
    if (view) UiViewFacts(*view, f);
    if (auto* doc = manager ? wxDynamicCast(manager->GetCurrentDocument(), qmDocument) : nullptr) {
      UiDocumentFacts(*doc, f);
      // Only a known line: the menus are not worth counting the lines before the caret.
      if (view && (needs & qmUiNeedChangedLines) && !view->LineNumbersPendingOnPane(view->GetActivePaneId())) {
        const unsigned line = static_cast<unsigned>(view->GetLineNumberOnPane(view->GetActivePaneId()) + 1);
        f.changedLineBefore = doc->GetPrevChangedLine(line).first;
        f.changedLineAfter = doc->GetNextChangedLine(line).first;
      }
    }
  }
  if (needs & qmUiNeedWindow) {
    f.historyIndex = history_.CurrentIndex();
    const long long next = f.historyIndex + 1;
    f.historyNextHasView = next >= 0 && next < qmNavigationHistory::kSlots &&
                           history_.At(static_cast<int>(next)).view != nullptr;
    f.remoteEngine = GetMainService(qmMainServiceKind::network) != nullptr;
    qmUiStateSources& sources = UiSources();
    f.projectOpen = sources.IsProjectOpen();
    f.macroRecording = sources.IsMacroRecording();
    f.quickRecording = sources.IsQuickRecording();
    f.macrosLoaded = sources.MacrosLoaded();
    wxStatusBar* bar = GetStatusBar();
    f.hasStatusBar = bar != nullptr;
    f.statusBarShown = bar && bar->IsShown();
    f.windowStyle = GetWindowStyleFlag();
    f.activeClipboard = GetActiveClipboard();
  }
  if ((needs & qmUiNeedPane) && qmUiRulePane(rule)) f.pane = UiPaneStateOf(aui_, qmUiRulePane(rule));
  if (needs & qmUiNeedToolbars)
    for (const wxString& name : GetToolBarNames()) f.toolbars.push_back(UiPaneStateOf(aui_, name));
  if (needs & qmUiNeedKeys) f.keyText = qmUiKeyText(wxKeyTab::ApplicationTable(), id);
  if (needs & qmUiNeedTemplates) f.templateNames = UiSources().TemplateNames();
  if (needs & qmUiNeedDocuments) {
    f.editorDocManager = manager != nullptr;
    if (manager)
      for (wxObject* doc : manager->GetDocuments()) {
        ++f.openDocuments;
        if (auto* editorDoc = wxDynamicCast(doc, qmDocument)) {
          f.anyEditorDocument = true;
          f.anyModified = f.anyModified || editorDoc->IsModified();
        }
      }
  }
  return f;
}

void qmMain::ApplyUiRule(qmUiRule rule, wxUpdateUIEvent& event) {
  const qmUiAnswer answer = qmUiRuleAnswer(rule, event.GetId(), GatherUiFacts(rule, event.GetId()));
  if (answer.enabled) event.Enable(*answer.enabled);
  if (answer.checked && event.IsCheckable()) event.Check(*answer.checked);
  if (answer.label) event.SetText(*answer.label);
}

// Every rule's handler answers through the event, but for the five below that change menu
// items themselves.
#define QM_UI_RULE(handler, needs, pane) \
  void qmMain::handler(wxUpdateUIEvent& event) { ApplyUiRule(qmUiRule::handler, event); }
#define QM_UI_MENU_RULE(handler, needs, pane)
#include "qmUiRules.inc"
#undef QM_UI_MENU_RULE
#undef QM_UI_RULE

// The "View As" items are checked on the submenu: without a view every item goes off, with one
// the asked item is checked when it stands for the document's language (the last item: none).
void qmMain::OnUpdateViewAs(wxUpdateUIEvent& event) {
  wxMenu* menu = viewAsMenu_;
  if (!menu) return;
  qmUiFacts f = GatherUiFacts(qmUiRule::OnUpdateViewAs, event.GetId());
  f.viewAsCount = static_cast<int>(menu->GetMenuItemCount());
  if (!f.hasView) {
    for (int i = 0; i < f.viewAsCount; ++i) {
      f.viewAsPosition = i;
      UiApplyToItem(qmUiRuleAnswer(qmUiRule::OnUpdateViewAs, event.GetId(), f),
                    menu->FindItemByPosition(static_cast<size_t>(i)));
    }
    return;
  }
  size_t position = 0;
  wxMenuItem* item = menu->FindChildItem(event.GetId(), &position);
  if (!item) return;
  f.viewAsPosition = static_cast<int>(position);
  UiApplyToItem(qmUiRuleAnswer(qmUiRule::OnUpdateViewAs, event.GetId(), f), item);
}

// A toolbar's item is checked on the toolbars submenu while the toolbar its label names shows.
void qmMain::OnUpdateToolbars(wxUpdateUIEvent& event) {
  wxMenuItem* item = toolbarsMenu_ ? toolbarsMenu_->FindChildItem(event.GetId()) : nullptr;
  if (!item) return;
  qmUiFacts f = GatherUiFacts(qmUiRule::OnUpdateToolbars, event.GetId());
  f.pane = UiPaneStateOf(aui_, wxMenuItem::GetLabelText(item->GetItemLabel()));
  UiApplyToItem(qmUiRuleAnswer(qmUiRule::OnUpdateToolbars, event.GetId(), f), item);
}

// The Edit menu's clipboard items show which clipboard is active, each item when it is asked
// for (every item of the menu is asked in one pass); the status bar follows.
void qmMain::OnClipboardUpdate(wxUpdateUIEvent& event) {
  const qmUiFacts f = GatherUiFacts(qmUiRule::OnClipboardUpdate, event.GetId());
  if (wxMenuBar* bar = GetMenuBar()) {
    const int index = bar->FindMenu(_("Edit"));
    if (index != wxNOT_FOUND)
      UiApplyToItem(qmUiRuleAnswer(qmUiRule::OnClipboardUpdate, event.GetId(), f),
                    bar->GetMenu(static_cast<size_t>(index))->FindItem(event.GetId()));
  }
  // The status bar shows the active clipboard: it is refreshed when that changed since the last
  // update (every refresh asks the display for the keyboard state).
  if (f.activeClipboard == uiShownClipboard_) return;
  uiShownClipboard_ = f.activeClipboard;
  qmDocManager* manager = GetDocManager();
  UpdateStatusBar(manager ? manager->GetCurrentView() : nullptr);
}

namespace {

// An option of the "Macro" menu, checked on the menu itself; nothing without that menu.
void UiApplyToMacroMenu(wxMenuBar* bar, int id, const qmUiAnswer& answer) {
  const int index = bar ? bar->FindMenu(_("Macro")) : wxNOT_FOUND;
  if (index == wxNOT_FOUND) return;
  UiApplyToItem(answer, bar->GetMenu(static_cast<size_t>(index))->FindItem(id));
}

}  // namespace

void qmMain::OnShowPostRecordUpdate(wxUpdateUIEvent& event) {
  const qmUiFacts f = GatherUiFacts(qmUiRule::OnShowPostRecordUpdate, event.GetId());
  UiApplyToMacroMenu(GetMenuBar(), ID_MACRO_SHOWPOSTRECORD,
                     qmUiRuleAnswer(qmUiRule::OnShowPostRecordUpdate, ID_MACRO_SHOWPOSTRECORD, f));
}

void qmMain::OnWarnNotSaveUpdate(wxUpdateUIEvent& event) {
  const qmUiFacts f = GatherUiFacts(qmUiRule::OnWarnNotSaveUpdate, event.GetId());
  UiApplyToMacroMenu(GetMenuBar(), ID_MACRO_WARNNOTSAVE,
                     qmUiRuleAnswer(qmUiRule::OnWarnNotSaveUpdate, ID_MACRO_WARNNOTSAVE, f));
}
