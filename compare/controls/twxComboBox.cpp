// The path field of a compare frame.
#include "twxComboBox.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/menu.h>

#include "CTextModes.h"
#include "TwinlensXFrame.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twDrawHelpers.h"
#include "twMDIChildFrame.h"
#include "twTextSessionLayout.h"
#include "twTextViewParts.h"
#include "twxAuiToolBar.h"
#include "twxTextCompareFrm.h"

namespace {
// Has to match the marker that twDrawHelpers::ShortenPathToWidth puts in, because SetWindowText
// tells a shortened path from a full one by it.
const wxString kElision = "(...)";

// The path kept beside a history entry (owned by the combo), or null.
wxString* KeptPath(const wxComboBox* combo, unsigned int n) {
  // The cast holds only while the client data of an entry is null or a wxString made with new, as
  // InsertStringNew stores it.
  return n < combo->GetCount() ? static_cast<wxString*>(combo->GetClientData(n)) : nullptr;
}

// Whether the keyboard focus is in `window` (the toolkit may focus an inner entry).
bool HasFocusWithin(const wxWindow* window) {
  for (const wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
    if (w == window) return true;
  return false;
}
}  // namespace

wxBEGIN_EVENT_TABLE(twxComboBox, korThemes::korComboBox)
  EVT_SET_FOCUS(twxComboBox::OnSetFocus)
  EVT_KILL_FOCUS(twxComboBox::OnComboKillFocus)
  EVT_KEY_DOWN(twxComboBox::OnKeyDownCmbbx)
  EVT_KEY_UP(twxComboBox::OnKeyUpCmbbx)
  EVT_LEFT_DCLICK(twxComboBox::OnLButtonDblClk)
  EVT_LEFT_DOWN(twxComboBox::OnLButtonDown)
  EVT_RIGHT_DOWN(twxComboBox::OnRButtonDown)
  EVT_MOTION(twxComboBox::OnMouseMove)
  EVT_SIZE(twxComboBox::OnSizeCombo)
  EVT_MENU(kTwComboCut, twxComboBox::OnCutText)
  EVT_MENU(kTwComboCopy, twxComboBox::OnCopyText)
  EVT_MENU(kTwComboPaste, twxComboBox::OnPasteText)
  EVT_MENU(kTwComboDelete, twxComboBox::OnDeleteText)
  EVT_MENU(kTwComboSelectAll, twxComboBox::OnSelectAll)
wxEND_EVENT_TABLE()

twxComboBox::twxComboBox(wxWindow* parent, int id, TARGET_TYPE target, int frame, const wxSize& size)
    : korThemes::korComboBox(0, parent, id, wxEmptyString, wxDefaultPosition, size, 0, nullptr, 0),
      m_nTargetType(target),
      m_nFrame(frame) {
  // SetDropTarget hands the target over to the window, which deletes it; the member is only a
  // pointer to it and must not be deleted here.
  m_pDropTarget = new twxDropTarget(frame);
  m_pDropTarget->SetTargetType(target);
  SetDropTarget(m_pDropTarget);
  // The session is the tab active at the time of construction. It stays null without a main frame,
  // which is why the methods test it before use.
  if (TwinlensXFrame* main = TwinlensXFrame::Existing()) m_pSession = main->GetActiveSessionTab();
  // Asks for Tab and Enter as key events too, which OnKeyDownCmbbx handles itself.
  SetWindowStyle(wxWANTS_CHARS);
}

// The toolkit does not free untyped client data, so the kept paths have to go before the base
// class drops the entries.
twxComboBox::~twxComboBox() { DeleteAllClientData(); }

// ---- Text ----

void twxComboBox::GetShortPath(wxString& text, wxString* full) {
  wxWindow* parent = GetParent() ? GetParent() : this;
  wxClientDC dc(parent);
  dc.SetFont(GetFont());
  // The field is the control less its drop-down button (about as wide as the control is high)
  // and the field's inner margins.
  wxRect rect = GetRect();
  // A control of 300 by 30 leaves 300 - 30 - 12 = 258 pixels for the text. A width of 0, as before
  // the first layout, makes the helper return the path unshortened.
  rect.width = std::max(0, rect.width - rect.height - 12);
  twDrawHelpers::GetShortenPath(text, &rect, &dc, full);
}

void twxComboBox::SetWindowText(const wxString& fullPath, const wxString& shownText, int shorten, bool force) {
  // A text with the marker is a shortened one and must not replace the full path: "/a/(...)/e.txt"
  // may be shown, but the path kept before stays.
  if (!fullPath.Contains(kElision)) m_strFullPath = fullPath;
  if (shownText.empty()) {
    // SetValue sends a text event and ChangeValue does not, so handlers of text changes hear of
    // the full path put in here but not of the field being emptied.
    if (!m_strFullPath.empty()) wxComboBox::SetValue(m_strFullPath);
    else ChangeValue(wxString());
    return;
  }
  wxString shown = shownText;
  // While the user works in the field it shows the whole path; leaving it shortens it.
  if (shorten && !HasFocusWithin(this)) GetShortPath(shown);
  const wxString cur = GetWindowText();
  // The field is compared with what it should show, so that a path that fits is shown too.
  if (GetValue() != shown || (force && m_strShownText != cur)) {
    m_strShownText = shown;
    ChangeValue(m_strShownText);
  }
}

void twxComboBox::GetWindowText(wxString& out) const { out = GetWindowText(); }

// While a full path is kept, it hides what the field holds. Text edited in the field counts only
// after it went through SetWindowText, as ChangeTextWrapper and OnDeleteText do.
wxString twxComboBox::GetWindowText() const { return m_strFullPath.empty() ? GetValue() : m_strFullPath; }

void twxComboBox::UpdateTextWidth() {
  const wxString t = GetWindowText();
  SetWindowText(t, t, 1, true);
}

void twxComboBox::ChangeTextWrapper() {
  if (!m_pSession) return;
  bTreeDragDrop = bExternalDragDrop = false;
  const int mode = m_pSession->GetCompareMode();
  if (mode != 3 && mode != 4) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  if (!layout || !layout->GetFrame(1) || !layout->GetFrame(2)) return;
  bool set = false;
  // Makes the field's own text the kept path. A field that shows a shortened path hands in the
  // marker too, so SetWindowText leaves its full path alone.
  auto adopt = [&set](twxComboBox* combo) {
    if (!combo) return;
    const wxString v = combo->GetValue();
    if (v.empty()) return;
    combo->SetWindowText(v, v, 0, false);
    set = true;
  };
  adopt(layout->GetCombo(1));
  adopt(layout->GetCombo(2));
  if (mode == 4 && layout->GetFrame(3)) adopt(layout->GetCombo(3));
  if (set) m_pSession->SetGoButtonState(2, false);
}

// ---- History ----

int twxComboBox::InsertStringNew(int pos, const wxString& text, bool append, const wxString* shownText,
                                 const wxString* fullPath) {
  wxString s = text;
  const unsigned int oldCount = GetCount();
  wxString* data = nullptr;
  // A given shown text is taken as it is; otherwise the text is shortened to the present width of
  // the field. A path is kept only where the entry's text may differ from it, and null means that
  // the entry's text is the path, which TWxGetLBtext relies on.
  if (shownText) {
    s = *shownText;
    if (fullPath) data = new wxString(*fullPath);
  } else {
    wxString full;
    GetShortPath(s, &full);
    if (s != text) data = new wxString(text);
  }
  int index;
  if (append) {
    Append(s);
    index = GetCount() ? static_cast<int>(GetCount()) - 1 : 0;
  } else {
    // A position equal to the count is allowed and adds at the end. When no entry is made, the new
    // string has no owner yet and has to be deleted before the return.
    if (pos < 0 || static_cast<unsigned>(pos) > GetCount()) {
      delete data;
      return -1;
    }
    index = Insert(s, static_cast<unsigned>(pos));
    if (index < 0) {
      delete data;
      return -1;
    }
  }
  // A new entry never holds a kept path yet; should the toolkit hand back a slot that does,
  // that path is released before the new one is stored.
  if (static_cast<unsigned>(index) < oldCount) delete KeptPath(this, static_cast<unsigned>(index));
  SetClientData(static_cast<unsigned>(index), data);
  return index;
}

void twxComboBox::TWxGetLBtext(int n, wxString& out) const {
  out.clear();
  if (n < 0 || static_cast<unsigned>(n) >= GetCount()) return;
  const wxString* kept = KeptPath(this, static_cast<unsigned>(n));
  out = kept && !kept->empty() ? *kept : GetString(static_cast<unsigned>(n));
}

void twxComboBox::Delete(unsigned int n) {
  if (n >= GetCount()) return;
  // The path has to go first: once the entry is removed, `n` names the one behind it, and the
  // pointer would be lost.
  delete KeptPath(this, n);
  SetClientData(n, nullptr);
  wxComboBox::Delete(n);
}

void twxComboBox::DeleteAllClientData() {
  for (unsigned int i = 0; i < GetCount(); ++i) {
    delete KeptPath(this, i);
    SetClientData(i, nullptr);
  }
}

void twxComboBox::Clear() {
  // Comes before the base call, since the kept paths can be reached only through the entries.
  DeleteAllClientData();
  ChangeValue(wxString());
  wxComboBox::Clear();
}

// ---- Focus and files ----

void twxComboBox::KillFocusWrapper(bool force) {
  if (!m_pSession || !m_pSession->GetSessionDetails()) return;
  // Lets the next click on a shortened path show the full one again, see OnLButtonDown.
  m_bFullShown = false;
  const wxString cur = GetWindowText();
  // The session counts as changed only when the field names another file than the session has for
  // this frame, or when forced, and never for an empty field.
  if (cur != m_pSession->SelectFileName(static_cast<unsigned char>(m_nFrame)) || force) {
    m_pSession->m_nEnterSide = 0;
    if (!cur.empty()) m_pSession->m_bPathsChanged = 1;
  }
  SetWindowText(cur, cur, 1, false);
}

// Tab order: field 1, field 2, field 3 when three files are compared, then the Go tool. From there
// twxAuiToolBar::TabOrderGoButton leads on. Without a third field, field 2 goes straight to Go.
void twxComboBox::SetTextFocus(int frame) {
  if (!m_pSession) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  if (!layout) return;
  auto focusField = [](twxComboBox* next) {
    if (!next) return;
    const wxString text = next->GetWindowText();
    if (!text.empty()) next->ChangeValue(text);
    next->SetFocus();
  };
  auto focusGo = [layout] {
    twxAuiToolBar* bar = layout->GetGoToolBar();
    if (!bar) return;
    // In the horizontal layout the Go tool sits on side 1's path bar.
    if (!bar->IsShown() && layout->GetFrame(1)) bar = layout->GetFrame(1)->GetPathBar();
    if (!bar) return;
    bar->SetFocus();
    // The focus is on the bar as a whole, so the hover mark is what shows the user that Go is the
    // current tool.
    if (wxAuiToolBarItem* go = bar->FindTool(kTwGoToolId)) bar->SetHoverItemFocus(go);
  };
  switch (frame) {
    case 1: focusField(layout->GetCombo(2)); break;
    case 2:
      if (m_pSession->GetCompareMode() == 4 && layout->GetCombo(3)) focusField(layout->GetCombo(3));
      else focusGo();
      break;
    case 3: focusGo(); break;
    default: break;
  }
}

void twxComboBox::LoadDroppedFileCmb(wxString& path) {
  if (!m_pSession || m_nTargetType != kTwTargetPathCombo) return;
  twTextSessionLayout* layout = twTextSessionLayout::Of(m_pSession);
  if (layout && m_nFrame >= 1 && m_nFrame <= 3)
    if (twxTextCompareFrm* panel = layout->GetFrame(m_nFrame)) panel->LoadDroppedFile(path);
  // Reached also when no frame took the file, so the marks of a finished drag do not linger.
  bTreeDragDrop = bExternalDragDrop = false;
}

// ---- Editing ----

void twxComboBox::TWxCmbbx_SelectAll() { SetSelection(0, static_cast<long>(GetValue().length())); }

void twxComboBox::GetPopupStates(bool states[4]) {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const bool selection = from != to;
  // The order is Cut, Copy, Paste, Delete, and ShowComboPopup pairs the states with its items by
  // index. Change both together.
  states[0] = states[1] = states[3] = selection;
  states[2] = true;
  if (wxTheClipboard->Open()) {
    if (wxTheClipboard->IsSupported(wxDF_TEXT)) {
      wxTextDataObject data;
      wxTheClipboard->GetData(data);
      states[2] = !data.GetText().empty();
    }
    // Belongs to the successful Open above; a clipboard left open would be locked for other
    // programs.
    wxTheClipboard->Close();
  }
}

void twxComboBox::ShowComboPopup() {
  bool states[4];
  GetPopupStates(states);
  struct Item {
    int id;
    const char* text;
    int image;
  };
  static const Item kItems[] = {{kTwComboCut, "Cut", 30023},
                                {kTwComboCopy, "Copy", 30024},
                                {kTwComboPaste, "Paste", 30026},
                                {kTwComboDelete, "Delete", 30200}};
  wxMenu menu;
  for (int i = 0; i < 4; ++i) {
    auto* item = new wxMenuItem(&menu, kItems[i].id, wxGetTranslation(kItems[i].text));
    wxBitmap image = twBmpProvider::GetScaledBmp(kItems[i].image, twAppHelpers::GetScaleFactor(), ILIS_NORMAL);
    // The GTK port needs this order: the bitmap before the item joins the menu, and Enable only
    // after it. Append also hands the item over to the menu.
    if (image.IsOk()) item->SetBitmap(image);
    menu.Append(item);
    item->Enable(states[i]);
  }
  // Returns once the menu is closed, so the menu can live on the stack. The chosen command arrives
  // through the event table.
  PopupMenu(&menu);
}

// ---- Handlers ----

void twxComboBox::OnSetFocus(wxFocusEvent& event) {
  // The user edits the whole path, not the shortened one. ChangeValue sends no text event, so
  // gaining the focus does not look like an edit.
  ChangeValue(GetWindowText());
  event.Skip();
}

void twxComboBox::OnComboKillFocus(wxFocusEvent& event) {
  KillFocusWrapper(false);
  event.Skip();
}

// A plain return consumes the key; only keys that reach the Skip at the end get the toolkit's own
// handling.
void twxComboBox::OnKeyDownCmbbx(wxKeyEvent& event) {
  if (!m_pSession) {
    event.Skip();
    return;
  }
  const int key = event.GetKeyCode();
  const bool control = event.ControlDown();
  switch (key) {
    case WXK_TAB: {
      const int mode = m_pSession->GetCompareMode();
      if (mode == 3 || mode == 4) SetTextFocus(m_nFrame);
      return;
    }
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // Set before OnEnterPress, which gets the session and can read from it which side Enter came
      // from.
      m_pSession->m_nEnterSide = m_nFrame;
      if (twGetTextLoading().OnEnterPress(*m_pSession, false, true, false)) {
        // The tab's own key handling (Go on Enter) takes the key next.
        wxKeyEvent copy(event);
        // The copy names the session as its source, and the original is not skipped, so the key is
        // handled once.
        copy.SetEventObject(m_pSession);
        m_pSession->GetEventHandler()->ProcessEvent(copy);
      }
      return;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
      // Without Control these are plain letters and go on to be typed.
      if (!control) break;
      if (key == 'A') TWxCmbbx_SelectAll();
      else if (key == 'C') Copy();
      else if (key == 'X') Cut();
      else if (m_nTargetType == 4 || m_nTargetType == 6 || m_nTargetType == 8) Paste();
      return;
    default:
      break;
  }
  event.Skip();
}

// Not skipped, so the toolkit's selection of a single word does not replace the selection of the
// whole text.
void twxComboBox::OnLButtonDblClk(wxMouseEvent&) { SetSelection(0, -1); }

void twxComboBox::OnLButtonDown(wxMouseEvent& event) {
  // The flag limits this to one click until KillFocusWrapper clears it. Later clicks would
  // otherwise put the kept path back over text typed since.
  if (!GetValue().empty() && GetWindowText() != GetValue() && !m_bFullShown) {
    m_bFullShown = true;
    if (!m_strFullPath.empty()) wxComboBox::SetValue(m_strFullPath);
  }
  event.Skip();
}

void twxComboBox::OnRButtonDown(wxMouseEvent& event) {
  ShowComboPopup();
  event.Skip();
}

void twxComboBox::OnMouseMove(wxMouseEvent& event) {
  if (!GetValue().empty()) SetToolTip(GetWindowText());
  event.Skip();
}

void twxComboBox::OnSizeCombo(wxSizeEvent& event) {
  // The width has changed, so the path is shortened anew from the full one and can also grow
  // longer again.
  UpdateTextWidth();
  event.Skip();
}

void twxComboBox::OnDeleteText(wxCommandEvent&) {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  if (from != to) Remove(from, to);
  const wxString v = GetValue();
  // The rest becomes the kept path, or GetWindowText would go on returning the old one. When
  // nothing is left, both texts are empty and the kept path is cleared too.
  SetWindowText(v, v, 0, false);
}
