// The state a file is remembered in from one session to the next: per view its positions,
// modes, split and bookmarks, per document its encoding, line terminators, language and folds.
#include "qmConfig.h"
#include "qmDocument.h"
#include "qmLangSyntax.h"

namespace {

// The key of the n-th view (from 1): the path, with ":n" from the second view on.
wxString ViewStateKey(const wxString& path, int n) { return n < 2 ? path : path + ":" + wxString::Format("%d", n); }

// A first pane's record: what the view and its first pane show.
FILESTATE PaneRecord(qmDocumentView& view, unsigned pane, FILESTATE record) {
  qmViewPanes& panes = view.Panes();
  record.columnMode = view.GetColumnModeOnPane(pane);
  record.filePosition = view.GetFileSelPosOnPane(pane);
  record.column = panes.GetColumnNumberOnPane(pane) + 1;
  record.line = panes.GetLineNumberOnPane(pane) + 1;
  record.wordWrap = view.GetWordWrapOnPane(pane);
  return record;
}

}  // namespace

void qmDocument::SetSyntaxFileType(long long type) {
  syntaxType = type;
  syntaxLangName = qmLangSyntax::IsSyntaxFileType(type) ? qmLangSyntax::GetLanguageName(type) : wxString();
}

bool qmDocument::IsSyntaxHighlighted() const { return qmLangSyntax::IsSyntaxFileType(syntaxType); }

long long qmDocument::DetectSyntaxFileType(const wxString& path) { return qmLangSyntax::GetSyntaxFileType(path); }

void qmDocument::UpdateAllSettings(bool reapply) {
  for (qmDocumentView* view : GetQMViews()) view->UpdateAllSettings(reapply);
}

wxString qmDocument::FileStateKey(const wxString& path) const {
  // A remote file's name is the path on its server: under the account's name, so that neither a
  // local file of the same path nor the same path on another account shares its state. Local
  // keys are absolute paths and never start like this.
  if (remote && path == remoteName) return remoteAccount + "|" + path;
  return path;
}

void qmDocument::SaveFileState(const wxString& name) {
  const wxString path = FileStateKey(name);
  qmConfig* config = qmConfig::Instance();
  FILESTATE base;
  base.encoding = encoding;
  base.lineTerminator = int(eolType);
  base.fileSize = file.IsOpened() ? file.NonCachedLength() : -1;
  base.language = syntaxLangName;
  config->fileState[path] = base;
  config->codeFoldingNew[path] = hiddenLines.Ranges();

  const std::list<qmDocumentView*> views = GetQMViews();
  int n = 0;
  for (qmDocumentView* view : views) {
    const wxString key = ViewStateKey(path, ++n);
    FILESTATE record = base;
    record.splitMode = view->GetSplitMode();
    record.browserView = view->IsBrowserView();
    record.hexMode = view->Panes().IsHexModeOnPane(0);
    record = PaneRecord(*view, 0, record);
    config->fileState[key] = record;
    config->bookmarks[key] = config->saveBookmarks ? view->GetBookmarksVectorOnPane(0) : std::vector<BOOKMARK>();
    if (record.splitMode != 0) {
      FILESTATE second = PaneRecord(*view, 1, record);
      second.hexMode = false;
      second.browserView = false;
      config->fileStateAlt[key] = second;
      config->bookmarksAlt[key] = config->saveBookmarks && config->indepentdentBookmarks
                                      ? view->GetBookmarksVectorOnPane(1)
                                      : std::vector<BOOKMARK>();
    }
  }
  // The entries of views the file no longer has.
  for (int stale = n + 1;; ++stale) {
    const wxString key = ViewStateKey(path, stale);
    if (stale < 2) continue;
    if (!config->fileState.count(key) && !config->fileStateAlt.count(key) && !config->bookmarks.count(key) &&
        !config->bookmarksAlt.count(key))
      break;
    config->EraseFileStateKey(key);
    config->EraseFileStateAltKey(key);
    config->EraseBookmarksKey(key);
    config->EraseBookmarksAltKey(key);
  }
}

bool qmDocument::RestoreFileState(const wxString& name) {
  if (isNew) return false;
  const wxString path = FileStateKey(name);
  UpdateFile();
  qmConfig* config = qmConfig::Instance();
  auto stored = config->fileState.find(path);
  if (stored == config->fileState.end()) return false;
  const FILESTATE state = stored->second;
  bool changed = false;

  // The stored encoding counts only where the encoding was left to detection.
  if (openEncoding == static_cast<qmFileEncoding>(1) && state.encoding != encoding &&
      state.encoding != static_cast<qmFileEncoding>(1)) {
    SetEncoding(state.encoding);
    lineIndex.ClearLineInfo();  // the line index is rebuilt in the new encoding
    changed = true;
  }
  const long long language = qmLangSyntax::LangToFileType(state.language);
  if (language != -1) {
    if (language != syntaxType) changed = true;
    SetSyntaxFileType(language);
  }
  // Folds only fit the file they were made on.
  const long long length = file.IsOpened() ? file.NonCachedLength() : -1;
  auto folds = config->codeFoldingNew.find(path);
  if (state.fileSize == length && folds != config->codeFoldingNew.end()) {
    hiddenLines.Assign(folds->second);  // sorted, each range once, pairs that are no range dropped
  }

  std::list<qmDocumentView*> views = GetQMViews();
  if (views.empty()) return changed;
  auto next = views.begin();
  for (int n = 1;; ++n) {
    const wxString key = ViewStateKey(path, n);
    auto entry = config->fileState.find(key);
    if (entry == config->fileState.end()) break;
    const FILESTATE record = entry->second;
    qmDocumentView* view = nullptr;
    if (next != views.end()) {
      view = *next++;
    } else {
      wxDocTemplate* docTemplate = GetDocumentTemplate();
      wxView* made = docTemplate ? docTemplate->CreateView(this, wxDOC_SILENT) : nullptr;
      view = dynamic_cast<qmDocumentView*>(made);
      if (!view) break;
    }
    if (config->saveBookmarks) {
      auto marks = config->bookmarks.find(key);
      view->SetBookmarkVectorOnPane(0, marks != config->bookmarks.end() ? marks->second : std::vector<BOOKMARK>());
    }
    qmViewPanes& panes = view->Panes();
    panes.UpdateHiddenLinesOnPane(0);
    view->WordWrapOnPane(0, record.wordWrap);
    view->EditColumnsOnPane(0, record.columnMode);
    view->EditHexOnPane(0, record.hexMode);
    if (!record.hexMode)
      panes.GoToLineColOnPane(0, record.line - 1, record.column - 1, false, false, false);
    else
      view->SetSelectPosOnPane(0, record.filePosition, record.filePosition);
    if (record.splitMode != 0) {
      std::vector<BOOKMARK> marks;
      if (config->saveBookmarks && config->indepentdentBookmarks) {
        auto alt = config->bookmarksAlt.find(key);
        if (alt != config->bookmarksAlt.end()) marks = alt->second;
      }
      auto alt = config->fileStateAlt.find(key);
      view->SplitRestore(record.splitMode, alt != config->fileStateAlt.end() ? alt->second : record, marks);
    }
    // A view already showing the page keeps it (the command toggles).
    if (record.browserView && !view->IsBrowserView()) view->OnBrowserMode();
  }
  return changed;
}
