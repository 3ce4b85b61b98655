// The auto-complete list of a text control: a list box child placed below the main caret's line
// (above it near the bottom of the window). While it is open the typed characters still go to
// the control; the vertical keys move through the list; Tab, Return or a double click pick.
#include <wx/listbox.h>

#include "qmEventTypes.h"
#include "qmTextCtrl.h"

namespace {

const wxSize kTextCtrlAutoCompleteSize(300, 100);

bool AutoCompleteKeptKey(int key) {
  switch (key) {
    case WXK_LEFT: case WXK_UP: case WXK_RIGHT: case WXK_DOWN: case WXK_PAGEUP: case WXK_PAGEDOWN:
    case WXK_BACK: case WXK_TAB: case WXK_RETURN: case WXK_ESCAPE: case WXK_DELETE:
    case WXK_NUMPAD_ENTER:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool qmTextCtrl::AutoCompletePopup(const wxArrayString& words, const wxString& prefix) {
  if (!autoCompleteList_) {
    autoCompleteList_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, kTextCtrlAutoCompleteSize, 0, nullptr,
                                      wxLB_SINGLE | wxWANTS_CHARS);
    autoCompleteList_->Hide();
    autoCompleteList_->Bind(wxEVT_CHAR_HOOK, &qmTextCtrl::OnAutoCompleteCharHook, this);
    autoCompleteList_->Bind(wxEVT_KEY_DOWN, &qmTextCtrl::OnAutoCompleteKeyDown, this);
    autoCompleteList_->Bind(wxEVT_CHAR, &qmTextCtrl::OnAutoCompleteChar, this);
    autoCompleteList_->Bind(wxEVT_LISTBOX_DCLICK, &qmTextCtrl::OnAutoCompleteDblClk, this);
    autoCompleteList_->Bind(wxEVT_KILL_FOCUS, &qmTextCtrl::OnAutoCompleteKillFocus, this);
  }
  const wxString lowerPrefix = prefix.Lower();
  int initial = 0;
  for (size_t i = 0; i < words.size(); ++i)
    if (words[i].Lower().StartsWith(lowerPrefix)) {
      initial = static_cast<int>(i);
      break;
    }
  // Below the caret's line when the rows under it leave room for the list, else above it.
  const qmCaret& caret = carets[0];
  const long long row = LinePositionFromFirstVisibleLine(caret.pos);
  const long long height = std::max<long long>(caretHeight, 1);
  const int top = (LinesPerPage(false) - row) * height > 99 ? caret.screenY + int(height) : caret.screenY - 100;
  autoCompleteList_->Move(caret.screenX, top);
  autoCompleteList_->Clear();
  autoCompleteList_->Append(words);
  autoCompleteList_->Show();
  if (!words.empty()) {
    autoCompleteList_->SetSelection(initial);
    autoCompleteList_->SetFirstItem(std::max(initial - 1, 0));
  }
  autoCompleteList_->SetFocus();
  return true;
}

bool qmTextCtrl::UpdateAutoCompleteSelection(const wxString& typed) {
  if (!IsAutoCompleteActive()) return false;
  const wxString lower = typed.Lower();
  for (unsigned i = 0; i < autoCompleteList_->GetCount();) {
    const wxString entry = autoCompleteList_->GetString(i);
    if (entry.length() < typed.length() || entry == typed) {
      autoCompleteList_->Delete(i);
      continue;
    }
    if (entry.Lower().StartsWith(lower)) {
      autoCompleteList_->SetSelection(int(i));
      autoCompleteList_->EnsureVisible(int(i));
      return true;
    }
    ++i;
  }
  return false;
}

bool qmTextCtrl::KillAutoComplete() {
  if (!IsAutoCompleteActive()) return true;
  autoCompleteList_->Hide();
  autoCompleteList_->Clear();
  Refresh();
  SetFocus();
  return true;
}

wxString qmTextCtrl::GetAutoCompleteSelection() const {
  if (!autoCompleteList_) return wxString();
  const int at = autoCompleteList_->GetSelection();
  return at >= 0 && unsigned(at) < autoCompleteList_->GetCount() ? autoCompleteList_->GetString(unsigned(at)) : wxString();
}

bool qmTextCtrl::IsAutoCompleteActive() const { return autoCompleteList_ && autoCompleteList_->IsShown(); }

void qmTextCtrl::AutoCompletePick() {
  wxCommandEvent pick(qmEVT_AUTOCOMPLETE, GetId());
  pick.SetEventObject(this);
  pick.SetString(GetAutoCompleteSelection());
  pick.SetInt(0);
  KillAutoComplete();
  GetEventHandler()->ProcessEvent(pick);
}

void qmTextCtrl::OnAutoCompleteCharHook(wxKeyEvent& event) {
  // The list's own keys reach its key-down handler; typed characters go on to its character
  // handler, which hands them to the control.
  if (AutoCompleteKeptKey(event.GetKeyCode())) event.DoAllowNextEvent();
  event.Skip();
}

void qmTextCtrl::OnAutoCompleteKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_UP: case WXK_DOWN: case WXK_PAGEUP: case WXK_PAGEDOWN:
      event.Skip();
      return;
    case WXK_LEFT: case WXK_RIGHT: case WXK_BACK: case WXK_DELETE: {
      KillAutoComplete();
      wxKeyEvent forwarded(event);
      forwarded.SetEventObject(this);
      forwarded.SetId(GetId());
      GetEventHandler()->ProcessEvent(forwarded);
      return;
    }
    case WXK_TAB: case WXK_RETURN: case WXK_NUMPAD_ENTER:
      AutoCompletePick();
      return;
    case WXK_ESCAPE:
      KillAutoComplete();
      return;
    default:
      event.Skip();  // the character event follows
      return;
  }
}

void qmTextCtrl::OnAutoCompleteChar(wxKeyEvent& event) {
  // Typing goes on into the text while the list stays open.
  wxKeyEvent forwarded(event);
  forwarded.SetEventObject(this);
  forwarded.SetId(GetId());
  GetEventHandler()->ProcessEvent(forwarded);
}

void qmTextCtrl::OnAutoCompleteDblClk(wxCommandEvent&) { AutoCompletePick(); }

void qmTextCtrl::OnAutoCompleteKillFocus(wxFocusEvent& event) {
  if (IsAutoCompleteActive()) {
    autoCompleteList_->Hide();
    autoCompleteList_->Clear();
    Refresh();
  }
  event.Skip();
}
