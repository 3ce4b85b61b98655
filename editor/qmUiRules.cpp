// The update rules of the main window's command items (see qmUiRules.h).
#include "qmUiRules.h"

#include <wx/intl.h>

#include "commandid.h"
#include "qmKey.h"
#include "qmMenuText.h"
#include "qmfunc.h"

namespace {

struct UiRuleRow {
  const char* name;
  unsigned needs;
  const char* pane;
};

const UiRuleRow kUiRuleRows[] = {
#define QM_UI_RULE(handler, needs, pane) {#handler, static_cast<unsigned>(needs), pane},
#include "qmUiRules.inc"
#undef QM_UI_RULE
};
static_assert(sizeof(kUiRuleRows) / sizeof(kUiRuleRows[0]) == static_cast<size_t>(qmUiRule::count),
              "one row per rule");

// The language type of word files marked as scripts the editor runs itself.
constexpr long long kUiScriptLanguageType = 19;
// The toolkit's stay-on-top window style.
constexpr long kUiStayOnTop = 0x8000;

qmUiAnswer UiEnabled(bool on) { return qmUiAnswer().Enable(on); }

// Enabled and checked together; without the view both are off.
qmUiAnswer UiEnabledChecked(bool enabled, bool checked) { return qmUiAnswer().Enable(enabled).Check(checked); }

bool UiHasExtension(const qmUiFacts& f, const char* a, const char* b = nullptr) {
  const wxString ext = qmUiFileExtension(f.fileName);
  return ext.IsSameAs(a, false) || (b && ext.IsSameAs(b, false));
}

// The clipboard commands: copy, cut, the two appending forms, paste copy, paste and the path.
qmUiAnswer UiClipboardRule(int rawId, const qmUiFacts& f) {
  if (!f.hasView) return UiEnabled(false);
  const int id = wxReturnNativeId(rawId);
  if (id == ID_PATH_TO_CLIPBOARD) return UiEnabled(true);
  const bool copy = id == wxID_COPY, cut = id == wxID_CUT, paste = id == wxID_PASTE;
  const bool pasteCopy = id == ID_EDIT_PASTECOPY, cutAppend = id == ID_EDIT_CUTAPPEND;
  // Every command that changes the text stays off on a read-only document; cut-append removes
  // the selection as cut does.
  if ((cut || cutAppend || paste || pasteCopy) && f.readOnly) return UiEnabled(false);
  if (pasteCopy && f.carets >= 2) return UiEnabled(false);
  if (f.hexMode) return UiEnabled(f.mainSelection ? (cut || copy || paste) : paste);
  if (paste || f.anySelection) return UiEnabled(true);
  return UiEnabled(f.copyNoSelect);
}

// The hex-edit switch: it can always be left, but entered only on a single unsplit view of a
// file with bytes.
qmUiAnswer UiHexRule(const qmUiFacts& f) {
  if (!f.hasView) return UiEnabledChecked(false, false);
  if (!f.viewHasDocument || f.split || f.documentViews > 1 || f.fileSize <= 0)
    return UiEnabledChecked(f.hexMode, false);
  return UiEnabledChecked(true, f.hexMode);
}

qmUiAnswer UiTemplateRule(int id, const qmUiFacts& f) {
  qmUiAnswer answer;
  const int index = id - ID_INSERTTEMP0;
  if (index < 0) return answer;
  if (static_cast<size_t>(index) < f.templateNames.size()) {
    if (const auto& name = f.templateNames[static_cast<size_t>(index)]) answer.label = *name + '\t' + f.keyText;
    return answer;
  }
  answer.label = wxString::Format(wxGetTranslation("User Template%d"), index);
  return answer;
}

qmUiAnswer UiQuickRecordRule(const qmUiFacts& f) {
  qmUiAnswer answer;
  if (f.quickRecording) {
    answer.label = wxGetTranslation("Stop Quick Recording");
    return answer.Enable(true);
  }
  wxString label = wxGetTranslation("Quick Record");
  if (!f.keyText.empty()) label << '\t' << f.keyText;
  answer.label = label;
  return answer.Enable(!f.macroRecording);
}

// The "View As" items: the item at the document's language index, or the last one (no language),
// is checked; without a view every item is off.
qmUiAnswer UiViewAsRule(const qmUiFacts& f) {
  if (!f.hasView) return UiEnabledChecked(false, false);
  const bool last = f.viewAsPosition == f.viewAsCount - 1;
  qmUiAnswer answer;
  answer.checked = f.viewAsPosition >= 0 &&
                   (f.viewAsPosition == f.language || (last && f.language == -1));
  return answer;
}

qmUiAnswer UiPaneRule(const qmUiFacts& f) {
  qmUiAnswer answer;
  answer.checked = !f.pane.autoHidden && !f.pane.hidden;
  return answer;
}

}  // namespace

unsigned qmUiRuleNeeds(qmUiRule rule) { return kUiRuleRows[static_cast<size_t>(rule)].needs; }
const char* qmUiRulePane(qmUiRule rule) { return kUiRuleRows[static_cast<size_t>(rule)].pane; }
const char* qmUiRuleName(qmUiRule rule) { return kUiRuleRows[static_cast<size_t>(rule)].name; }

wxString qmUiFileExtension(const wxString& fileName) {
  const size_t slash = fileName.find_last_of(wxS("/\\"));
  const wxString name = slash == wxString::npos ? fileName : fileName.Mid(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == wxString::npos ? wxString() : name.Mid(dot + 1);
}

qmUiAnswer qmUiRuleAnswer(qmUiRule rule, int id, const qmUiFacts& f) {
  const bool v = f.hasView;
  const bool d = f.hasDocument;
  const bool nonEmpty = v && f.fileSize > 0;
  const bool textMode = v && !f.hexMode;
  const bool writable = v && d && !f.readOnly;
  switch (rule) {
    // ---- shared rules ----
    case qmUiRule::OnUpdateIfView:
    case qmUiRule::OnUpdateFind:
    case qmUiRule::OnUpdateFilePrint:
    case qmUiRule::OnUpdateSelectAll:
    case qmUiRule::OnChooseFontUpdate:
      return UiEnabled(v);
    case qmUiRule::OnUpdateIfNotReadOnly:
      return UiEnabled(writable);
    case qmUiRule::OnUpdateIfNonEmptyFile:
      return UiEnabled(nonEmpty);
    case qmUiRule::OnUpdateIfNonEmptyNotReadOnly:
      return UiEnabled(nonEmpty && writable);
    case qmUiRule::OnUpdateIfNonEmptyNotHexMode:
      return UiEnabled(nonEmpty && textMode);
    case qmUiRule::OnUpdateIfNonEmptyNotReadOnlyNotHexMode:
      return UiEnabled(nonEmpty && writable && textMode);
    case qmUiRule::OnUpdateIfSyntaxFile:
      return UiEnabled(v && f.syntaxHighlighted);
    case qmUiRule::OnUpdateIfNonViewNotHexMode:
    case qmUiRule::OnUpdateDuplicateWindow:
      return UiEnabled(textMode);

    // ---- clipboard, undo and redo ----
    case qmUiRule::OnCopyUpdate:
      return UiClipboardRule(id, f);
    case qmUiRule::OnUndoUpdate:
      return UiEnabled(d && f.undoPosition != 0 && !f.readOnly);
    case qmUiRule::OnRedoUpdate:
      return UiEnabled(d && f.undoSteps != f.undoPosition && !f.readOnly);

    // ---- editing modes ----
    case qmUiRule::OnUpdateAddRemoveIndents:
      return UiEnabled(textMode && !f.columnMode && writable);
    case qmUiRule::OnUpdateAddRemoveComments:
      return UiEnabled(textMode && !f.columnMode && writable && f.hasLineComment);
    case qmUiRule::OnUpdateAddRemoveBlockComments:
      return UiEnabled(textMode && writable && f.blockCommentOpenLength > 0 && f.blockCommentCloseLength > 0 &&
                       f.mainSelection && f.selectionStart != f.selectionEnd);
    case qmUiRule::OnUpdateHex:
      return UiHexRule(f);
    case qmUiRule::OnUpdateHexInsert:
      return UiEnabled(v && f.hexMode);
    case qmUiRule::OnUpdateHexCopy:
      return UiEnabled(nonEmpty && f.hexMode);
    case qmUiRule::OnUpdateEditColumn:
      return UiEnabledChecked(textMode, v && f.columnMode);
    case qmUiRule::OnUpdateEditColumnMode:
      return UiEnabled(nonEmpty && f.columnMode && writable && textMode);
    case qmUiRule::OnUpdateSumcolumns:
      return UiEnabled(textMode && f.mainSelection);
    case qmUiRule::OnUpdateWordWrap:
      return UiEnabledChecked(textMode, v && f.wordWrap);
    case qmUiRule::OnUpdateIncrementalSearch:
      return UiEnabledChecked(nonEmpty && textMode, v && f.incrementalSearch);
    case qmUiRule::OnUpdateReindentFile:
      return UiEnabled(nonEmpty && writable && textMode && f.syntaxHighlighted && f.mainSelection);
    case qmUiRule::OnUpdateCodeFolding:
      return UiEnabled(v && f.showHideFoldLines && f.syntaxHighlighted);
    case qmUiRule::OnUpdateHideShowLines:
      return UiEnabled(nonEmpty && f.showHideAllFiles);
    case qmUiRule::OnUpdateSpellCheck:
    case qmUiRule::OnUpdateWordCount:
      return UiEnabled(nonEmpty && textMode);
    case qmUiRule::OnUpdateHighlightAllActive:
      return UiEnabledChecked(v, v && f.highlightAll);
    case qmUiRule::OnUpdateNextPane:
      return UiEnabled(v && f.split);
    case qmUiRule::OnUpdateRemoveCaret:
      return UiEnabled(v && f.carets > 1);
    case qmUiRule::OnUpdateEncodeBase64:
    case qmUiRule::OnUpdateDecodeBase64:
      return UiEnabled(writable && f.selectionStart != f.selectionEnd);
    case qmUiRule::OnUpdatePrevChangedLine:
      return UiEnabled(v && d && f.changedLineBefore);
    case qmUiRule::OnUpdateNextChangedLine:
      return UiEnabled(v && d && f.changedLineAfter);
    case qmUiRule::OnUpdateBackLastPosition:
      return UiEnabled(f.historyIndex > 0);
    case qmUiRule::OnUpdateForwardNextPosition:
      return UiEnabled(f.historyIndex <= 98 && f.historyNextHasView);
    case qmUiRule::OnUpdateAstyle:
      return UiEnabled(v && f.fileSize > 2);
    case qmUiRule::OnUpdateHTMLTidy:
      return UiEnabled(nonEmpty && d && UiHasExtension(f, "html", "htm"));
    case qmUiRule::OnUpdateXMLLint:
      return UiEnabled(nonEmpty && d && UiHasExtension(f, "xml"));
    case qmUiRule::OnUpdateIfNonTagFileNotEmpty:
      return UiEnabled(nonEmpty && !f.ctagFilePath.empty());
    case qmUiRule::OnUpdatePlayActiveScript:
      return UiEnabled(d && f.languageValid && f.languageType == kUiScriptLanguageType);

    // ---- display switches ----
    case qmUiRule::OnUpdateDisplayRuler:
      return v ? UiEnabledChecked(true, f.displayRuler) : UiEnabled(false);
    case qmUiRule::OnUpdateDisplayLinenum:
      return v ? UiEnabledChecked(true, f.displayLineNumbers) : UiEnabled(false);
    case qmUiRule::OnUpdateShowLineChangeIndicator:
      return UiEnabledChecked(v, v && f.showLCI);
    case qmUiRule::OnUpdateDisplayDocMap: {
      const bool on = textMode && !f.split;
      return UiEnabledChecked(on, on && f.displayDocMap);
    }
    case qmUiRule::OnUpdateSpacingNormal:
      return UiEnabledChecked(v, f.lineSpacing == 0);
    case qmUiRule::OnUpdateSpacingOneHalf:
      return UiEnabledChecked(v, f.lineSpacing == 1);
    case qmUiRule::OnUpdateSpacingDouble:
      return UiEnabledChecked(v, f.lineSpacing == 2);
    case qmUiRule::OnUpdateShowSpacesTabs:
      return UiEnabledChecked(v, f.showSpacesTabs);
    case qmUiRule::OnUpdateShowLineEndings:
      return UiEnabledChecked(v, f.showLineEndings);
    case qmUiRule::OnUpdateShowPageBreaks:
      return UiEnabledChecked(v, f.showPageBreaks);
    case qmUiRule::OnUpdateShowColumnMarkers:
      return UiEnabledChecked(v, f.showColumnMarkers);
    case qmUiRule::OnUpdateNoScrollColumnMarkers:
      return UiEnabledChecked(v, f.noScrollColumnMarkers);
    case qmUiRule::OnUpdateSyncScroll:
      return UiEnabledChecked(v, f.synchronizedScrolling);
    case qmUiRule::OnUpdateMirrorDisplayFont:
      return UiEnabledChecked(true, f.mirrorDisplayFont);

    // ---- windows and files ----
    case qmUiRule::OnUpdateSplitWindow:
    case qmUiRule::OnUpdateSplitVertical: {
      const bool on = textMode && f.hasDocumentFrame;
      const int mode = rule == qmUiRule::OnUpdateSplitWindow ? 1 : 2;
      return UiEnabledChecked(on, on && f.frameSplit == mode);
    }
    case qmUiRule::OnUpdateBrowserView:
      return UiEnabledChecked(v, v && f.browserView);
    case qmUiRule::OnUpdateBrowserRefresh:
      return UiEnabled(v && f.documentInBrowserView);
    case qmUiRule::OnUpdateRename:
      return UiEnabled(d && !f.remote);
    case qmUiRule::OnUpdateFileDelete:
      return UiEnabled(d && !f.remote && !f.untitledNew && !f.namedNew);
    case qmUiRule::OnUpdateNetSaveAs:
      return UiEnabled(d && f.remoteEngine);
    case qmUiRule::OnUpdateReadOnly:
      return UiEnabledChecked(d, d && f.readOnly);
    case qmUiRule::OnUpdateFileConvert:
    case qmUiRule::OnUpdateFileViewEncoding:
    case qmUiRule::OnUpdateConvertLineTerminator:
    case qmUiRule::OnUpdateSort:
      return UiEnabled(d);
    case qmUiRule::OnUpdateViewAs:
      return UiViewAsRule(f);
    case qmUiRule::OnUpdateSortFile:
    case qmUiRule::OnUpdateSortAllFiles:
    case qmUiRule::OnUpdateSortAndMergeAllFiles:
    case qmUiRule::OnUpdateSortOptions:
    case qmUiRule::OnProjectRecentList:
      return qmUiAnswer();

    // ---- projects ----
    case qmUiRule::OnProjectCloseUpdate:
    case qmUiRule::OnProjectSettingsUpdate:
    case qmUiRule::OnProjectAddFolderUpdate:
    case qmUiRule::OnProjectAddGroupFolderUpdate:
    case qmUiRule::OnProjectAddFileUpdate:
    case qmUiRule::OnUpdateProjTool:
      return UiEnabled(f.projectOpen);
    case qmUiRule::OnProjectBackupUpdate:
    case qmUiRule::OnProjectRestoreUpdate:
      return UiEnabled(false);

    // ---- macros ----
    case qmUiRule::OnMacroLoadUpdate:
    case qmUiRule::OnMacroLoadAppendUpdate:
    case qmUiRule::OnMacroEditUpdate:
    case qmUiRule::OnMacroRecordUpdate:
      return UiEnabled(!f.macroRecording);
    case qmUiRule::OnMacroSaveUpdate:
    case qmUiRule::OnMacroDeleteAllUpdate:
    case qmUiRule::OnMacroModifyUpdate:
    case qmUiRule::OnMacroPlayUpdate:
      return UiEnabled(!f.macroRecording && f.macrosLoaded);
    case qmUiRule::OnMacroStopRecUpdate:
      return UiEnabled(f.macroRecording);
    case qmUiRule::OnMacroQuickRecUpdate:
      return UiQuickRecordRule(f);
    case qmUiRule::OnShowPostRecordUpdate:
      return qmUiAnswer().Check(f.showPostMacroRecordOption == 1);
    case qmUiRule::OnWarnNotSaveUpdate:
      return qmUiAnswer().Check(f.warnOnExitMacro == 1);

    // ---- panes, toolbars, window ----
    case qmUiRule::OnUpdateAsciiTable:
    case qmUiRule::OnUpdateProjFrame:
    case qmUiRule::OnUpdateFunctionList:
    case qmUiRule::OnUpdateOutputWindow:
    case qmUiRule::OnBookmarkListUpdate:
    case qmUiRule::OnViewBookList:
    case qmUiRule::OnUpdateViewClipList:
    case qmUiRule::OnUpdateViewMacroList:
    case qmUiRule::OnViewScriptListUpdate:
    case qmUiRule::OnViewTemplateListUpdate:
    case qmUiRule::OnViewProcessListUpdate:
    case qmUiRule::OnViewTagListUpdate:
    case qmUiRule::OnXmlManagerUpdate:
      return UiPaneRule(f);
    case qmUiRule::OnUpdateToolbars:
      return qmUiAnswer().Check(f.pane.hasWindow && !f.pane.hidden);
    case qmUiRule::OnUpdateShowAllToolBars: {
      bool allShown = true;
      for (const qmUiPaneState& bar : f.toolbars) allShown = allShown && !(bar.hasWindow && bar.hidden);
      return qmUiAnswer().Check(allShown);
    }
    case qmUiRule::OnUpdateLargeIcons:
      return qmUiAnswer().Check(f.largeIcons);
    case qmUiRule::OnUpdateSmallIcons:
      return qmUiAnswer().Check(!f.largeIcons);
    case qmUiRule::OnUpdateViewStatusBar:
      return qmUiAnswer().Check(f.hasStatusBar && f.statusBarShown);
    case qmUiRule::OnAlwaysOnTopUpdate:
      return qmUiAnswer().Check((f.windowStyle & kUiStayOnTop) != 0);
    case qmUiRule::OnClipboardUpdate:
      return qmUiAnswer().Check(id == ID_CLIPBOARD_NORMAL + f.activeClipboard);
    case qmUiRule::OnUpdateTemplate:
      return UiTemplateRule(id, f);
    case qmUiRule::OnUpdateUserToolCfg:
    case qmUiRule::OnUpdateWebSearch:
    case qmUiRule::OnUpdateShowWelcomePage:
      return UiEnabled(true);

    // ---- the open documents ----
    case qmUiRule::OnSaveAllUpdate:
      return UiEnabled(f.anyModified);
    case qmUiRule::OnUpdateFilePrintAll:
      return UiEnabled(f.anyEditorDocument);
    case qmUiRule::OnQuickOpenUpdate:
      return UiEnabled(f.editorDocManager && f.openDocuments >= 1);

    case qmUiRule::count:
      break;
  }
  return qmUiAnswer();
}

wxString qmUiKeyText(wxKeyTab* table, int id) {
  const _wxKeyCommand* binding = table ? table->ShortCut(id) : nullptr;
  return binding ? qmKeyCommandText(*binding) : wxString();
}
