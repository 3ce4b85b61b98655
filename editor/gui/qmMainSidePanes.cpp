// The main window's side panes: the ASCII table and the clipboard history.
#include "AsciiTable.h"
#include "qmMain.h"
#include "qmMainLayout.h"

namespace {

constexpr int kAsciiTableWindowId = 20492;

}  // namespace

wxWindow* qmMain::CreateAsciiTableWindow() {
  return new AsciiTable(this, kAsciiTableWindowId);
}

void qmMain::OnViewASCIITable(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_ASCII_TABLE_ID);
  ActivateCurrentView();
}

void qmMain::OnViewClipList(wxCommandEvent&) {
  ToggleDockableWindowVisibility(IDS_CLIPBOARD_HISTORY_ID);
  ActivateCurrentView();
}
