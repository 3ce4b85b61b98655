// The new-theme dialog (see dlgNewTheme.h).
#include "dlgNewTheme.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "ThemeLibrary.h"
#include "ThemeLoader.h"

namespace {
// Asks for the name of a new theme and for an existing theme to copy, and leaves the answers in
// themeName_ and selectedTheme_. Create builds the controls and fills the choice from the theme
// library, with each item's edited theme as client data. Each change of the name or the choice
// runs UpdateOkButton, which decides whether OK can be pressed; OnOk then checks for duplicates
// and tests the name again before it closes the dialog. The chosen theme is kept as a plain
// pointer, neither copied nor freed here.
enum { ID_NEW_THEME_NAME = 10001, ID_NEW_THEME_CHOICE = 10002 };
}

wxIMPLEMENT_DYNAMIC_CLASS(dlgNewTheme, wxDialog);

// Makes the object without its window, as dynamic creation requires; Create has to follow before
// the dialog is used.
dlgNewTheme::dlgNewTheme() { Init(); }

dlgNewTheme::dlgNewTheme(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

void dlgNewTheme::Init() {
  nameField_ = nullptr;
  themeChoice_ = nullptr;
  okButton_ = nullptr;
  nameProblem_ = nullptr;
  selectedTheme_ = nullptr;
  themeName_.clear();
}

bool dlgNewTheme::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  // Blocking events keeps the command events of the controls from travelling on to the parent
  // window.
  SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
  wxDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  // Fits the dialog to its controls and makes that its minimum size, so it must follow
  // CreateControls and precede the centring.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgNewTheme::CreateControls() {
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  SetSizer(sizer);
  sizer->Add(5, 5, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  sizer->Add(new wxStaticText(this, wxID_STATIC, _("Theme name:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  nameField_ = new wxTextCtrl(this, ID_NEW_THEME_NAME, wxEmptyString, wxDefaultPosition, wxSize(250, -1));
  sizer->Add(nameField_, 0, wxEXPAND | wxALL, 5);
  // Why a name cannot be used: it becomes the name of the theme's file.
  nameProblem_ = new wxStaticText(this, wxID_STATIC, wxEmptyString);
  nameProblem_->SetForegroundColour(wxColour(176, 0, 0));
  sizer->Add(nameProblem_, 0, wxEXPAND | wxLEFT | wxRIGHT, 5);
  sizer->Add(new wxStaticText(this, wxID_STATIC, _("Copy existing theme settings:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
  themeChoice_ = new wxChoice(this, ID_NEW_THEME_CHOICE);
  sizer->Add(themeChoice_, 0, wxEXPAND | wxALL, 5);
  sizer->Add(5, 5, 1, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  auto* buttons = new wxStdDialogButtonSizer;
  okButton_ = new wxButton(this, wxID_OK, _("&OK"));
  okButton_->SetDefault();
  buttons->AddButton(okButton_);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM, 5);

  // Client data is untyped, and OnOk casts it back to a Theme pointer, so the two places must
  // agree. Without a library the choice stays empty and OK can never be enabled.
  if (korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr())
    for (korThemes::ThemeLibraryItem* item : library->themes_)
      themeChoice_->Append(wxString::FromUTF8(item->name_), static_cast<void*>(item->editedTheme));
  if (themeChoice_->GetCount() > 0) themeChoice_->SetSelection(0);
  okButton_->Disable();

  nameField_->Bind(wxEVT_TEXT, &dlgNewTheme::OnNameChanged, this);
  themeChoice_->Bind(wxEVT_CHOICE, &dlgNewTheme::OnNameChanged, this);
  okButton_->Bind(wxEVT_BUTTON, &dlgNewTheme::OnOk, this);
}

void dlgNewTheme::UpdateOkButton() {
  const std::string name = nameField_->GetValue().utf8_string();
  // The same check that every theme file path goes through.
  const bool usable = name.empty() || !korThemes::ThemeLoader::ThemeFilePath("/", name).empty();
  const wxString problem = usable ? wxString() : _("This name cannot be a theme file name: it must not begin with a dot "
                                                   "or hold \"..\", a slash, a backslash or a control character.");
  if (nameProblem_->GetLabel() != problem) {
    nameProblem_->SetLabel(problem);
    // The 10 pixels are the 5-pixel borders left and right of the text: a client width of 300
    // wraps at 290. A window of 20 pixels or less uses 250 instead.
    nameProblem_->Wrap(GetClientSize().x > 20 ? GetClientSize().x - 10 : 250);
    Layout();
  }
  // An empty name shows no problem text, yet it must still keep OK disabled.
  okButton_->Enable(!name.empty() && usable && themeChoice_->GetSelection() != wxNOT_FOUND);
}

void dlgNewTheme::OnNameChanged(wxCommandEvent& event) {
  UpdateOkButton();
  // Lets further handlers of the same event run too.
  event.Skip();
}

void dlgNewTheme::OnOk(wxCommandEvent&) {
  const int selection = themeChoice_->GetSelection();
  if (selection == wxNOT_FOUND || static_cast<unsigned>(selection) >= themeChoice_->GetCount()) {
    EndModal(wxID_CANCEL);
    return;
  }
  // Both results are stored before the checks below, so they count only when the dialog ends with
  // wxID_OK.
  selectedTheme_ = static_cast<korThemes::Theme*>(themeChoice_->GetClientData(selection));
  themeName_ = nameField_->GetValue().utf8_string();
  if (korThemes::ThemeLibrary* library = korThemes::ThemeLibrary::GetPtr()) {
    for (const korThemes::ThemeLibraryItem* item : library->themes_) {
      // The comparison is exact, so names that differ only in case are not duplicates.
      if (item->name_ != themeName_) continue;
      if (prompts_) prompts_->ShowMessage("A theme with this name already exists.", "Save Theme Changes");
      else ShowDuplicateNameMessageBox(this);
      // The dialog stays open with the whole name selected, so typing replaces it.
      nameField_->SelectAll();
      nameField_->SetFocus();
      return;
    }
  }
  // The path is built only to test the name; a refused name or a null theme ends the dialog as
  // cancelled.
  const bool usable = !korThemes::ThemeLoader::ThemeFilePath("/", themeName_).empty();
  EndModal(selectedTheme_ && usable ? wxID_OK : wxID_CANCEL);
}

void dlgNewTheme::ShowDuplicateNameMessageBox(wxWindow* parent) {
  wxMessageBox("A theme with this name already exists.", "Save Theme Changes", wxOK | wxCENTRE, parent);
}
