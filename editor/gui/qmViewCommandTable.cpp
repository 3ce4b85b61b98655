// The view's command table bound to the view: every entry reaches RunViewCommand with its
// handler's name; the view commands take it first, then the handlers the view itself has, and
// anything else passes on to the main window.
#include "qmViewCommandTable.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "qmEventTypes.h"
#include "qmView.h"

const std::vector<qmViewCommandEntry>& qmViewCommandEntries() {
  static const std::vector<qmViewCommandEntry> entries = {
#define QM_VIEW_COMMAND(idName, id, handler) {wxEVT_MENU, id, -1, #idName, #handler},
#define QM_VIEW_COMMAND_RANGE(firstName, first, lastName, last, handler) {wxEVT_MENU, first, last, #firstName, #handler},
#define QM_VIEW_EVENT(eventType, handler) {eventType, wxID_ANY, -1, #eventType, #handler},
#include "qmViewCommandTable.inc"
#undef QM_VIEW_COMMAND
#undef QM_VIEW_COMMAND_RANGE
#undef QM_VIEW_EVENT
  };
  return entries;
}

namespace {

// The entries by event type and id, so an event finds its entry without a walk over all of them.
class qmViewCommandIndex {
 public:
  qmViewCommandIndex() {
    for (const qmViewCommandEntry& entry : qmViewCommandEntries()) {
      if (entry.first == wxID_ANY) {
        anyId_.emplace_back(entry.type, entry.handler);
        continue;
      }
      const int last = entry.last < 0 ? entry.first : entry.last;
      for (int id = entry.first; id <= last; ++id) byId_.push_back({entry.type, id, entry.handler});
      types_.push_back(entry.type);
    }
    for (const auto& any : anyId_) types_.push_back(any.first);
    std::stable_sort(byId_.begin(), byId_.end(), [](const Row& a, const Row& b) {
      return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    std::sort(types_.begin(), types_.end());
    types_.erase(std::unique(types_.begin(), types_.end()), types_.end());
  }

  // The handler of the first entry taking this event, or null.
  const char* Find(wxEventType type, int id) const {
    auto it = std::lower_bound(byId_.begin(), byId_.end(), Row{type, id, nullptr}, [](const Row& a, const Row& b) {
      return a.type != b.type ? a.type < b.type : a.id < b.id;
    });
    if (it != byId_.end() && it->type == type && it->id == id) return it->handler;
    for (const auto& any : anyId_)
      if (any.first == type) return any.second;
    return nullptr;
  }

  const std::vector<wxEventType>& Types() const { return types_; }

 private:
  struct Row {
    wxEventType type;
    int id;
    const char* handler;
  };
  std::vector<Row> byId_;
  std::vector<std::pair<wxEventType, const char*>> anyId_;
  std::vector<wxEventType> types_;
};

const qmViewCommandIndex& ViewCommandIndex() {
  static const qmViewCommandIndex index;
  return index;
}

}  // namespace

void qmView::BindViewCommands() {
  // One binding per event type: the toolkit compares every event the view sees with each of its
  // bindings in turn, and update requests for every command item pass here on every idle pass.
  for (wxEventType type : ViewCommandIndex().Types()) {
    Bind(wxEventTypeTag<wxCommandEvent>(type), [this](wxCommandEvent& event) {
      const char* handler = ViewCommandIndex().Find(event.GetEventType(), event.GetId());
      if (handler == nullptr) {
        event.Skip();
        return;
      }
      RunViewCommand(handler, event);
    });
  }
}

void qmView::RunViewCommand(const char* handler, wxCommandEvent& event) {
  if (ViewCommands().HandleCommand(*this, handler, event)) return;
  struct Own {
    const char* name;
    void (qmView::*run)(wxCommandEvent&);
  };
  static const Own own[] = {
      {"OnNextPane", &qmView::OnNextPane},
      {"OnBrowserView", &qmView::OnBrowserView},
      {"OnNotificationEvent", &qmView::OnNotificationEvent},
      // ---- braces, bookmarks, folding and Go To ----
      {"OnMatchBrace", &qmView::OnMatchBrace},
      {"OnGoToBrace", &qmView::OnGoToBrace},
      {"OnGoToBraceSelect", &qmView::OnGoToBraceSelect},
      // ---- GUID insertion ----
      {"OnConstGuid", &qmView::OnConstGuid},
      {"OnDefineGuid", &qmView::OnDefineGuid},
      {"OnImplementolecreateGuid", &qmView::OnImplementolecreateGuid},
      {"OnRawValueGuid", &qmView::OnRawValueGuid},
      // ---- hex mode ----
      {"OnHexEdit", &qmView::OnHexEdit},
      {"OnHexCopy", &qmView::OnHexCopy},
      {"OnHexInsert", &qmView::OnHexInsert},
      // ---- selection, clipboard, undo and redo ----
      {"OnSetSelection", &qmView::OnSetSelection},
      {"OnSelectWord", &qmView::OnSelectWord},
      {"OnFindCtagSymbol", &qmView::OnFindCtagSymbol},
      {"OnSelectLine", &qmView::OnSelectLine},
      {"OnSelectAll", &qmView::OnSelectAll},
      {"OnPathToCB", &qmView::OnPathToCB},
      {"OnCopy", &qmView::OnCopy},
      {"OnCopyAppend", &qmView::OnCopyAppend},
      {"OnCut", &qmView::OnCut},
      {"OnCutAppend", &qmView::OnCutAppend},
      {"OnPaste", &qmView::OnPaste},
      {"OnPasteCopy", &qmView::OnPasteCopy},
      {"OnUndo", &qmView::OnUndo},
      {"OnRedo", &qmView::OnRedo},
      // ---- spell checking ----
      {"OnSpellCheck", &qmView::OnSpellCheck},
  };
  for (const Own& o : own)
    if (std::strcmp(o.name, handler) == 0) {
      (this->*o.run)(event);
      return;
    }
  // The caret, scroll and line commands, by id.
  if (RunNavigationCommand(event)) return;
  // Column mode and the caret commands, by handler.
  if (RunColumnCommand(handler, event)) return;
  // Go To, bookmarks, folding and changed lines, by id.
  if (RunMarkEvent(event) || RunMarkCommand(event)) return;
  // Hide lines, by handler.
  if (RunFoldCommand(handler, event)) return;
  // Comments, trimming, reformatting, read-only and revert, by handler.
  if (RunTextCommand(handler, event)) return;
  // Block comments and Base64 of the selection, by handler.
  if (RunBlockCommand(handler, event)) return;
  // Word count, convert to hard returns and rename, with their dialogs, by handler.
  if (RunDialogCommand(handler, event)) return;
  // Add and Remove Indents, by handler.
  if (RunIndentCommand(handler, event)) return;
  // The number converter, by handler.
  if (RunNumberCommand(handler, event)) return;
  // The colour picker, by handler.
  if (RunColorPickerCommand(handler, event)) return;
  // The CSS style builder, by handler.
  if (RunStyleBuilderCommand(handler, event)) return;
  // HTML entities and URL encodings of the selection, by handler and id.
  if (RunHtmlCommand(handler, event)) return;
  // The HTML toolbar's templates and the HTML protector, by handler.
  if (RunHtmlTemplateCommand(handler, event)) return;
  // The xmllint run, by handler.
  if (RunToolCommand(handler, event)) return;
  // Artistic Style, by handler.
  if (RunAstyleCommand(handler, event)) return;
  // Not built yet: the event goes on to the main window.
  event.Skip();
}
