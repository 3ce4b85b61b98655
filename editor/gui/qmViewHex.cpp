// The hex-mode commands of the view's window half: Hex Edit, Hex Copy Selected View and Hex
// Insert/Delete, the raw clipboard of the panes and the hex font of a pane in hex mode.
#include <cstring>

#include <wx/app.h>

#include "commandid.h"
#include "dlgHex.h"
#include "qmConfig.h"
#include "qmTextCtrl.h"
#include "qmView.h"

void qmView::SetCharHex(const uint8_t* state) {
  HAC hac;
  std::memcpy(&hac, state, sizeof hac);
  m_core.SetCharHexOnPane(m_core.ActivePane(), &hac);
}

bool qmView::SetClipboardRaw(const char* bytes, long long length, bool append) {
  qmTextCtrl* ctrl = GetTextCtrl();
  return ctrl && ctrl->SetClipboardData(bytes, length, append);
}

long long qmView::GetClipboardRaw(std::vector<char>& bytes) {
  bytes.clear();
  qmTextCtrl* ctrl = GetTextCtrl();
  const long long n = ctrl ? ctrl->GetClipboardData(bytes) : 0;
  if (n <= 0)
    bytes.clear();
  else if (static_cast<long long>(bytes.size()) > n)
    bytes.resize(size_t(n));
  return std::max(n, 0LL);
}

void qmView::HexModeChanged(unsigned pane, bool on) {
  qmTextCtrl* c = GetTextCtrl(pane);
  const qmConfig* config = qmConfig::Instance();
  if (!c || !config) return;
  // The control leaving hex mode restores nothing of what entering switched off (line numbers,
  // folding column, insert mode, show codes, syntax): the settings are applied again. The pane
  // is read anew around its position right after, so nothing is repositioned here.
  if (!on) UpdateAllSettings(false);
  const wxFont& font = on ? m_hexFont : m_core.Data(pane).columnMode ? m_columnFont : m_textFont;
  if (font.IsOk()) c->SetTextFont(font, config->displayLineSpacing);
}

bool qmView::HexEdit() {
  const unsigned pane = m_core.ActivePane();
  if (!UpdateFile()) return IsHexModeOnPane(pane);
  const qmConfig* config = qmConfig::Instance();
  if (IsHexModeOnPane(pane)) {
    m_core.HexEditOnPane(pane);
    ShowDocMap(config ? config->displayDocMap : true);
  } else {
    m_core.InitHex();
    m_core.HexEditOnPane(pane);
    if (IsHexModeOnPane(pane)) ShowDocMap(false);
  }
  AddFunc(ID_HEX_EDIT, 0, 0, 0, 0, nullptr);
  return IsHexModeOnPane(pane);
}

void qmView::OnHexEdit(wxCommandEvent&) {
  HexEdit();
  if (qmTextCtrl* c = GetTextCtrl()) c->SetFocus();
}

void qmView::OnHexCopy(wxCommandEvent&) {
  m_core.HexCopy();
  if (qmTextCtrl* c = GetTextCtrl()) c->SetFocus();
}

void qmView::OnHexInsert(wxCommandEvent&) {
  wxString countText = "1";
  bool remove = false;
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  if (qmHexPrompts::Current().AskInsertDelete(parent, countText, remove)) {
    const long long count = qmLeadingNumber(countText);
    AddFunc(ID_HEX_INSERT, count, remove ? 1 : 0, 0, 0, nullptr);
    m_core.HexInsertOrDelete(count, remove);
  }
  if (qmTextCtrl* c = GetTextCtrl()) c->SetFocus();
}
