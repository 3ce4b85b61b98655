// Column mode's window side.
#include "qmViewColWindow.h"

#include <utility>

#include <wx/utils.h>

#include "qmConfig.h"
#include "qmTextCtrl.h"
#include "qmView.h"

bool qmViewColWindow::CtrlSetColumnMode(unsigned pane, bool on) {
  qmTextCtrl* c = view.GetTextCtrl(pane);
  if (!c) return false;
  if (c->columnMode == on) return true;
  return c->SetColumnMode(on);
}

bool qmViewColWindow::CtrlSetColSel(unsigned pane, long long start, long long end) {
  qmTextCtrl* c = view.GetTextCtrl(pane);
  if (!c) return false;
  c->SetColSel(start, end);
  c->PaintAll();
  return true;
}

bool qmViewColWindow::CtrlGetColumnSelection(unsigned pane, long long& start, long long& end) {
  qmTextCtrl* c = view.GetTextCtrl(pane);
  if (!c) return false;
  c->GetColumnSelection(start, end);
  return true;
}

void qmViewColWindow::SetPaneFont(unsigned pane, bool column) {
  qmTextCtrl* c = view.GetTextCtrl(pane);
  const wxFont& font = column ? view.m_columnFont : view.m_textFont;
  if (!c || !font.IsOk()) return;
  const qmConfig* config = qmConfig::Instance();
  c->SetTextFont(font, config ? config->displayLineSpacing : 0);
}

bool qmViewColWindow::IsProportionalFontOnPane(unsigned pane) {
  const qmTextCtrl* c = view.GetTextCtrl(pane);
  return c && !c->fixedPitch;
}

void qmViewColWindow::FreezePane(unsigned pane) { view.FreezeECOnPane(pane); }

void qmViewColWindow::ThawPane(unsigned pane) { view.ThawECOnPane(pane); }

void qmViewColWindow::StatusMessage(const wxString& text) { view.StatusMessage(text); }

bool qmViewColWindow::SetClipboardData(const wchar_t* text, long long length, bool append) {
  return view.SetClipboardText(text, length, append);
}

bool qmViewColWindow::SetClipboardUtf8(const char* text, long long length, bool append) {
  return view.SetClipboardUtf8Text(text, length, append);
}

bool qmViewColWindow::SetClipboardUtf8Block(qmPlainTable<char>&& block) {
  return view.SetClipboardUtf8Text(std::move(block));
}

long long qmViewColWindow::ColumnOverstrike() const {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->columnOverstrike : 0;
}

bool qmViewColWindow::MultiCaretSetting() const {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->multiCaretMode : true;
}

long long qmViewColWindow::MaxColumns() const {
  const qmConfig* config = qmConfig::Instance();
  return config ? config->maxColumns : 4096;
}

bool qmViewColWindow::InsertModeOnPane(unsigned pane) const {
  (void)pane;
  return view.InsertMode();
}

qmUndoView* qmViewColWindow::ColumnUndoView() { return &view; }

void qmViewColWindow::BusyCursor(bool on) {
  if (on) {
    wxBeginBusyCursor();
    ++busy;
  } else if (busy > 0) {
    --busy;
    wxEndBusyCursor();
  }
}

void qmViewColWindow::RecordColumnModeCommand() { view.AddFunc(qmViewCol::kColumnModeCommand, 0, 0, 0, 0, nullptr); }

void qmViewColWindow::ReleaseExtraCarets(unsigned pane) {
  view.Core().ReleaseAllCaretsOnPane(pane);
  if (qmTextCtrl* c = view.GetTextCtrl(pane)) c->RemoveCaret(-1);
  view.Core().UpdateECCaretsOnPane(pane);
}

void qmViewColWindow::FocusPane(unsigned pane) {
  if (qmTextCtrl* c = view.GetTextCtrl(pane)) c->SetFocus();
}
