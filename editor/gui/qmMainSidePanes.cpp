// The main window's side panes (the ASCII table, the clipboard history and the bookmark list)
// and the favourite files dialog.
#include "AsciiTable.h"
#include "BkMrkList.h"
#include "CBHistory.h"
#include "dlgFavoFil.h"
#include "qmDeferredControls.h"
#include "qmMain.h"
#include "qmMainLayout.h"
#include "SimpleLogger.h"

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

constexpr int kAsciiTableWindowId = 20492;
constexpr int kClipboardHistoryWindowId = 20491;
constexpr int kFavoriteFilesWindowId = 10352;

}  // namespace

wxWindow* qmMain::CreateAsciiTableWindow() {
  return new AsciiTable(this, kAsciiTableWindowId);
}

// The pane that every copied or cut text reaches.
wxWindow* qmMain::CreateClipboardHistoryWindow() {
  QM_LOG("Creating clipboard history.");
  auto* history = new CBHistory(this, kClipboardHistoryWindowId);
  SetClipboardHistoryPane(history);
  return history;
}

// The bookmark list, which the main window reloads and follows the caret lines with. It is made
// when the pane is first shown or asked for, and ends with the colours a list made with the
// window would have: the pane colours last given, then the theme, and the pane colours again
// when they came after the last theme switch. Until then no list is there to reload.
wxWindow* qmMain::CreateBookmarkListWindow() {
  return new qmDeferredPane(
      this,
      [this](wxWindow* parent) {
        auto* list = new BkMrkList(1, parent, wxID_ANY);
        SetBookmarkListPane(list);
        SetBookmarkHighlight(list);
        ColorPaneWindow(list, paneColors_.data());
        return list;
      },
      [this] {
        if (paneColorsLast_)
          if (auto* list = dynamic_cast<BkMrkList*>(bookmarkListPane_)) ColorPaneWindow(list, paneColors_.data());
      });
}

void qmMain::OnViewASCIITable(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_ASCII_TABLE_ID);
  ActivateCurrentView();
}

void qmMain::OnViewClipList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_CLIPBOARD_HISTORY_ID);
  ActivateCurrentView();
}

void qmMain::OnFavorites(wxCommandEvent&) {
  auto* dialog = new dlgFavoFil(this, kFavoriteFilesWindowId, _("Favorite Files"), wxDefaultPosition, wxSize(400, 300),
                                wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMINIMIZE_BOX);
  dialog->ShowModal();
  dialog->Destroy();
  ActivateCurrentView();
}
