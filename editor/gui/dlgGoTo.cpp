// The Go To dialog and the navigation dialogs the main window installs.
#include "dlgGoTo.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>

#include "EditBookmark.h"
#include "EditMenuBmk.h"
#include "dlgHex.h"
#include "qmMain.h"

namespace {

// The default field text of each mode when its list is empty: "1\1", nothing, "1".
wxString GoToDefaultValue(int mode) {
  if (mode == 0) return _("1\\1");
  if (mode == 2) return _("1");
  return wxString();
}

}  // namespace

// Builds and wires the controls but leaves the list empty. The caller sets the list pointers and
// the mode between construction and ShowModal; showing the dialog then raises the init event, from
// which OnInitDialog fills list and field.
dlgGoTo::dlgGoTo(wxWindow* parent, int id, const wxString& title, const wxPoint& position, const wxSize& size,
                 long style)
    : qmDialog(parent, id, title, position, size, style) {
  SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS);
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  const wxString modes[] = {_("&Line/Column"), _("&Bookmark"), _("&Page Break")};
  m_modeBox = new wxRadioBox(this, wxID_ANY, _("Goto: "), wxDefaultPosition, wxDefaultSize, 3, modes, 1,
                             wxRA_SPECIFY_COLS, wxDefaultValidator, "gotoMode");
  m_modeBox->SetSelection(0);
  top->Add(m_modeBox, 0, wxALL, 5);

  auto* middle = new wxBoxSizer(wxVERTICAL);
  m_valueText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                               wxDefaultValidator, "gotoValue");
  middle->Add(m_valueText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);
  m_histList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(120, -1), 0, nullptr, wxLB_SINGLE,
                             wxDefaultValidator, "gotoHist");
  middle->Add(m_histList, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  top->Add(middle, 1, wxEXPAND, 0);

  auto* right = new wxBoxSizer(wxVERTICAL);
  auto* go = new wxButton(this, wxID_OK, _("Goto"));
  go->SetDefault();
  right->Add(go, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  right->Add(5, 5, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  right->Add(new wxButton(this, wxID_CANCEL, _("Cancel")), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  top->Add(right, 0, wxALL, 5);

  SetSizer(top);
  top->Fit(this);
  top->SetSizeHints(this);
  Centre(wxBOTH);

  Bind(wxEVT_INIT_DIALOG, &dlgGoTo::OnInitDialog, this);
  m_modeBox->Bind(wxEVT_RADIOBOX, &dlgGoTo::OnModeChange, this);
  m_histList->Bind(wxEVT_LISTBOX, &dlgGoTo::OnListSelect, this);
  m_histList->Bind(wxEVT_LISTBOX_DCLICK, &dlgGoTo::OnListDoubleClick, this);
  go->Bind(wxEVT_BUTTON, &dlgGoTo::OnGoto, this);
  m_valueText->Bind(wxEVT_KEY_DOWN, &dlgGoTo::OnValueKeyDown, this);
  m_histList->Bind(wxEVT_SET_FOCUS, &dlgGoTo::OnListFocus, this);
}

void dlgGoTo::ShowModeList() {
  m_histList->Clear();
  const int mode = m_modeBox->GetSelection();
  // Mode 0 shows the line history, 1 the bookmarks, 2 the page history. A null pointer is treated
  // like an empty list: the control stays empty and the field gets the default of the mode.
  const wxArrayString* list = mode == 0 ? m_lineHist : mode == 1 ? m_bookmarkList : m_pageHist;
  if (list && !list->empty()) {
    m_histList->Append(*list);
    // ChangeValue, unlike SetValue, sends no text event.
    m_valueText->ChangeValue((*list)[0]);
  } else {
    m_valueText->ChangeValue(GoToDefaultValue(mode));
  }
}

void dlgGoTo::OnInitDialog(wxInitDialogEvent&) {
  ShowModeList();
  // Selects the preset text, so typing replaces it.
  m_valueText->SetSelection(0, 512);
  m_valueText->SetFocus();
}

void dlgGoTo::OnModeChange(wxCommandEvent& event) {
  event.Skip();
  ShowModeList();
}

void dlgGoTo::OnListSelect(wxCommandEvent& event) {
  event.Skip();
  const int selected = m_histList->GetSelection();
  // Clicking an entry copies it into the field, the one place from which OnGoto and GoTo take the
  // text.
  if (selected != wxNOT_FOUND) m_valueText->ChangeValue(m_histList->GetString(static_cast<unsigned>(selected)));
}

void dlgGoTo::OnListDoubleClick(wxCommandEvent& event) {
  event.Skip();
  // The click has already put the entry into the field through OnListSelect, so ending with
  // wxID_OK is enough for GoTo to return it.
  EndModal(wxID_OK);
}

void dlgGoTo::OnGoto(wxCommandEvent& event) {
  const wxString text = m_valueText->GetValue();
  const int mode = m_modeBox->GetSelection();
  // Bookmarks have no history to update, so mode 1 gives null and the block below is skipped, as
  // it is for empty text.
  wxArrayString* history = mode == 2 ? m_pageHist : mode == 0 ? m_lineHist : nullptr;
  if (history && !text.empty()) {
    // The list shows this history, so an index in it is an index in the history.
    const int found = m_histList->FindString(text, false);
    if (found != wxNOT_FOUND && static_cast<size_t>(found) < history->size()) history->RemoveAt(static_cast<size_t>(found));
    // Moves the text to the front instead of listing it twice: with "10", "5", "7" and "5"
    // confirmed, index 1 is removed and the history becomes "5", "10", "7". The search ignores
    // case, and the newly typed spelling is the one kept.
    history->Insert(text, 0);
  }
  // Needed for closing: the skipped event goes on to the default OK handling of the dialog, which
  // ends it with wxID_OK.
  event.Skip();
}

void dlgGoTo::OnValueKeyDown(wxKeyEvent& event) {
  // The Down key leads from the field into the list and starts at its first entry. Selecting from
  // code raises no list event, so the field keeps its text until the user picks an entry.
  if (event.GetKeyCode() == WXK_DOWN) {
    m_histList->SetFocus();
    if (!m_histList->IsEmpty()) m_histList->SetSelection(0);
  }
  event.Skip();
}

void dlgGoTo::OnListFocus(wxFocusEvent& event) {
  // Covers reaching the list by other ways, such as Tab; an existing selection is kept.
  if (m_histList->GetSelection() == wxNOT_FOUND && !m_histList->IsEmpty()) m_histList->SetSelection(0);
  event.Skip();
}

bool qmViewNavigationDialogsShown::EditBookmarkName(qmView&, wxString& name, bool editing) {
  return qmAskBookmarkName(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, name, editing);
}

bool qmViewNavigationDialogsShown::EditBookmarkList(qmView& view, std::vector<BOOKMARK>& list) {
  EditMenuBmk dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
  // The dialog is filled from the view before it is shown, and SetListBMK runs before GetListBMK
  // reads the result. On cancel the caller's list is untouched, as it is cleared only after kOK.
  dialog.LoadListBox(&view);
  if (dialog.ShowModal() != EditMenuBmk::kOK) return false;
  dialog.SetListBMK();
  list.clear();
  dialog.GetListBMK(list);
  return true;
}

void qmViewNavigationDialogsShown::ShowBookmarkList(qmView&) {
  // Does nothing when there is no application object or its top window is not a qmMain.
  if (auto* main = dynamic_cast<qmMain*>(wxTheApp ? wxTheApp->GetTopWindow() : nullptr)) main->ShowBMKWin();
}

bool qmViewNavigationDialogsShown::GoTo(qmView&, qmGoToRequest& request) {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  dlgGoTo dialog(parent, wxID_ANY, _("Go To"), wxDefaultPosition, wxSize(400, 300));
  // A mode outside 0 to 2 falls back to 0, so 3 or -1 opens on Line/Column. It must be set before
  // ShowModal, because the init event picks the list by it.
  dialog.m_modeBox->SetSelection(request.mode >= 0 && request.mode < 3 ? request.mode : 0);
  // These histories are static members, so entries added by OnGoto outlive this local dialog and
  // are shared between views.
  dialog.m_lineHist = &qmViewGoTo::gotoLineHist;
  dialog.m_pageHist = &qmViewGoTo::gotoPageHist;
  dialog.m_bookmarkList = &request.bookmarks;
  // Cancelling leaves the request as it came in; mode and text are written together only on
  // confirmation.
  if (dialog.ShowModal() != wxID_OK) return false;
  request.mode = dialog.m_modeBox->GetSelection();
  request.text = dialog.m_valueText->GetValue();
  return true;
}

bool qmViewNavigationDialogsShown::HexGoTo(qmView&, wxString& text) {
  wxWindow* parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
  // Asks through the current prompts, so a replacement installed with qmHexPrompts::Set answers
  // here as well.
  return qmHexPrompts::Current().AskGoto(parent, text);
}
