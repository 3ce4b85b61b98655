// The spell check's dialog for one misspelled word (see dlgCheckSpell.h).
#include "dlgCheckSpell.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// One misspelled word is shown with its suggestions, and the user's answer is kept for whoever
// opened the dialog. Create builds the window and its controls once, and OnInitDialog fills them
// from m_word and m_suggestions, which must be set before the dialog is shown. The answer buttons
// and a double click on a suggestion end in Finish, which stores the action and closes or hides
// the dialog. The handlers change neither the document nor the dictionary; they only report the
// choice through m_action, the return code and the text in changeTo_.
wxIMPLEMENT_DYNAMIC_CLASS(dlgCheckSpell, qmDialog);

wxBEGIN_EVENT_TABLE(dlgCheckSpell, qmDialog)
  EVT_INIT_DIALOG(dlgCheckSpell::OnInitDialog)
  EVT_SET_FOCUS(dlgCheckSpell::OnSetFocus)
  EVT_BUTTON(dlgCheckSpell::ID_SKIP, dlgCheckSpell::OnSkip)
  EVT_BUTTON(dlgCheckSpell::ID_CHANGE, dlgCheckSpell::OnChange)
  EVT_LISTBOX(dlgCheckSpell::ID_SUGGESTIONS, dlgCheckSpell::OnSuggestionSelected)
  EVT_LISTBOX_DCLICK(dlgCheckSpell::ID_SUGGESTIONS, dlgCheckSpell::OnSuggestionDoubleClicked)
  EVT_BUTTON(dlgCheckSpell::ID_IGNOREALL, dlgCheckSpell::OnIgnoreAll)
  EVT_BUTTON(dlgCheckSpell::ID_CHANGEALL, dlgCheckSpell::OnChangeAll)
  EVT_BUTTON(dlgCheckSpell::ID_LEARN, dlgCheckSpell::OnLearn)
  EVT_BUTTON(wxID_CANCEL, dlgCheckSpell::OnCancel)
wxEND_EVENT_TABLE()

dlgCheckSpell::dlgCheckSpell(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  Create(parent, id, caption, pos, size, style);
}

bool dlgCheckSpell::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  // With this style, command events from the controls stop at the dialog and do not travel on to
  // the parent window.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!qmDialog::Create(parent, id, caption, pos, size, style, "dlgCheckSpell")) return false;
  // The controls are children of this window, so they can be made only after the base Create has
  // succeeded.
  CreateControls();
  // Fits the dialog to its controls and makes that its smallest size. Centring comes afterwards
  // because it depends on the final size.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void dlgCheckSpell::CreateControls() {
  // The grid fills row by row, left cell before right, so the order of the Add calls below decides
  // where each box lands.
  auto* grid = new wxFlexGridSizer(3, 2, 0, 0);
  // Rows and columns count from 0: extra height goes to the third row with the suggestion list,
  // extra width to the left column, and the buttons keep their width.
  grid->AddGrowableRow(2);
  grid->AddGrowableCol(0);
  SetSizer(grid);

  // Row 1: the word and "&Skip".
  auto* wordBox = new wxBoxSizer(wxVERTICAL);
  grid->Add(wordBox, 1, wxEXPAND);
  wordBox->Add(new wxStaticText(this, wxID_STATIC, _("Not in Dictionary:")), 0, wxALL, 5);
  mispelledWord_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(200, -1), 0,
                                  wxDefaultValidator, "mispelledWord");
  wordBox->Add(mispelledWord_, 0, wxEXPAND | wxALL, 5);
  auto* skipBox = new wxBoxSizer(wxVERTICAL);
  grid->Add(skipBox, 0, wxEXPAND);
  // This stretching spacer pushes the button down to the level of the text field, past the label
  // on the left.
  skipBox->Add(5, 5, 1, wxALL, 5);
  auto* skip = new wxButton(this, ID_SKIP, _("&Skip"));
  skip->SetToolTip(_("Skip word and look for next misspelling"));
  skipBox->Add(skip, 0, wxEXPAND | wxALL, 5);

  // Row 2: the replacement and "C&hange".
  auto* changeBox = new wxBoxSizer(wxVERTICAL);
  grid->Add(changeBox, 1, wxEXPAND);
  changeBox->Add(new wxStaticText(this, wxID_STATIC, _("Change To:")), 0, wxALL, 5);
  changeTo_ = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                             "changeTo");
  changeBox->Add(changeTo_, 0, wxEXPAND | wxALL, 5);
  auto* changeButtonBox = new wxBoxSizer(wxVERTICAL);
  grid->Add(changeButtonBox, 0, wxEXPAND);
  changeButtonBox->Add(5, 5, 1, wxALL, 5);
  auto* change = new wxButton(this, ID_CHANGE, _("C&hange"));
  change->SetDefault();
  // Return presses it: the dialog's Enter rule presses the affirmative button.
  SetAffirmativeId(ID_CHANGE);
  change->SetToolTip(_("Replace word in document with this one"));
  changeButtonBox->Add(change, 0, wxEXPAND | wxALL, 5);

  // Row 3: the suggestions and the other answers.
  auto* listBox = new wxBoxSizer(wxVERTICAL);
  grid->Add(listBox, 1, wxEXPAND);
  // Single selection is what lets the handlers use GetSelection, which gives one index or
  // wxNOT_FOUND.
  changeSug_ = new wxListBox(this, ID_SUGGESTIONS, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE,
                             wxDefaultValidator, "changeSug");
  listBox->Add(changeSug_, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  grid->Add(buttons, 0, wxEXPAND);
  auto* ignoreAll = new wxButton(this, ID_IGNOREALL, _("&Ignore All"));
  ignoreAll->SetToolTip(_("Always ignore this word in this document"));
  buttons->Add(ignoreAll, 0, wxEXPAND | wxALL, 5);
  auto* changeAll = new wxButton(this, ID_CHANGEALL, _("Change &All"));
  changeAll->SetToolTip(_("Change every occurrence of word for this spell session"));
  buttons->Add(changeAll, 0, wxEXPAND | wxALL, 5);
  auto* learn = new wxButton(this, ID_LEARN, _("&Learn"));
  learn->SetToolTip(_("Add word to dictionary"));
  buttons->Add(learn, 0, wxEXPAND | wxALL, 5);
  // Takes up the spare height, so Cancel stays at the bottom edge, apart from the other answers,
  // when the dialog grows.
  buttons->Add(5, 5, 1, wxALL, 5);
  auto* cancel = new wxButton(this, wxID_CANCEL, _("Cancel"));
  cancel->SetToolTip(_("End spell session"));
  buttons->Add(cancel, 0, wxEXPAND | wxALL, 5);
}

void dlgCheckSpell::OnInitDialog(wxInitDialogEvent&) {
  // Until a button says otherwise the answer is cancel, so an action left from an earlier showing
  // cannot be taken for a new one.
  m_action = kCancel;
  changeSug_->Clear();
  if (!m_suggestions.empty()) {
    changeSug_->Append(m_suggestions);
    // ChangeValue sets the text without sending a text event, which SetValue would send. For
    // suggestions "the" and "ten" the field starts with "the".
    changeTo_->ChangeValue(m_suggestions[0]);
  }
  // Selecting from code sends no list event, so OnSuggestionSelected does not run here and the
  // field had to be filled separately above. An empty list is left without a selection.
  if (changeSug_->GetCount() > 0 && changeSug_->GetSelection() == wxNOT_FOUND) changeSug_->SetSelection(0);
  mispelledWord_->ChangeValue(m_word);
  changeTo_->SetFocus();
}

// Skipping passes the event on, so the normal focus handling still takes place.
void dlgCheckSpell::OnSetFocus(wxFocusEvent& event) { event.Skip(); }

void dlgCheckSpell::Finish(int action, int code) {
  // Stored before closing, so the action is already in place when ShowModal returns.
  m_action = action;
  // EndModal is allowed only while the dialog runs modally. Otherwise the code is set by hand and
  // the window is hidden but not destroyed, so its fields can still be read and it can be shown
  // again.
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}

// Every answer except Cancel returns wxID_OK, so the return code only tells whether a choice was
// made; m_action tells which.
void dlgCheckSpell::OnSkip(wxCommandEvent&) { Finish(kSkip, wxID_OK); }
void dlgCheckSpell::OnChange(wxCommandEvent&) { Finish(kChange, wxID_OK); }

void dlgCheckSpell::OnSuggestionSelected(wxCommandEvent&) {
  const int at = changeSug_->GetSelection();
  // wxNOT_FOUND is -1, which the cast would turn into a huge index, so it is ruled out first.
  if (at != wxNOT_FOUND) changeTo_->ChangeValue(changeSug_->GetString(static_cast<unsigned>(at)));
}

// Copies nothing itself: the replacement is whatever changeTo_ holds at that moment.
void dlgCheckSpell::OnSuggestionDoubleClicked(wxCommandEvent&) { Finish(kChange, wxID_OK); }
void dlgCheckSpell::OnIgnoreAll(wxCommandEvent&) { Finish(kIgnoreAll, wxID_OK); }
void dlgCheckSpell::OnChangeAll(wxCommandEvent&) { Finish(kChangeAll, wxID_OK); }
void dlgCheckSpell::OnLearn(wxCommandEvent&) { Finish(kLearn, wxID_OK); }
void dlgCheckSpell::OnCancel(wxCommandEvent&) { Finish(kCancel, wxID_CANCEL); }
