// The sort options dialog.
#include "dlgAdvancedGNUSortOptions.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valtext.h>

#include "korHelpers.h"
#include "qmConfig.h"

// Lets the user choose what to sort and how, and keeps the choices in workingSettings. Validators
// tie most controls to its fields: they fill the controls when the dialog opens and store the
// values when OK is accepted. Which controls are usable depends on the ticks and the scope, so
// handlers read these into a qmSortOptionsState, let the qmSortOptions functions apply their
// rules, and copy the result back to the controls. Create must succeed before any of this, because
// it makes the controls that the other methods use unchecked. Whether the two panes are folded is
// kept in qmConfig instead.
wxIMPLEMENT_DYNAMIC_CLASS(dlgAdvancedGNUSortOptions, wxDialog);

// Only the keys pane reports folding and unfolding to a handler. The state of the options pane is
// simply read when OK is clicked.
wxBEGIN_EVENT_TABLE(dlgAdvancedGNUSortOptions, wxDialog)
  EVT_INIT_DIALOG(dlgAdvancedGNUSortOptions::OnInitDialog)
  EVT_CHOICE(ID_SORT_SCOPE, dlgAdvancedGNUSortOptions::OnComboboxSortSelected)
  EVT_CHECKBOX(ID_OUTPUT_NEW_FILE, dlgAdvancedGNUSortOptions::OnCheckboxOutputNewFileClick)
  EVT_CHECKBOX(ID_MERGE, dlgAdvancedGNUSortOptions::OnCheckboxMergeClick)
  EVT_CHECKBOX(ID_DELIMITER, dlgAdvancedGNUSortOptions::OnCheckboxGlobalDelimiterClick)
  EVT_CHECKBOX(ID_LOCALE, dlgAdvancedGNUSortOptions::OnCheckboxGlobalLocaleClick)
  EVT_CHECKBOX(ID_USE_ENTIRE_LINE, dlgAdvancedGNUSortOptions::OnCheckboxUseLineAsKeyClick)
  EVT_COLLAPSIBLEPANE_CHANGED(ID_KEYS_PANE, dlgAdvancedGNUSortOptions::OnCollapsiblepaneKeysPaneChanged)
  EVT_BUTTON(wxID_OK, dlgAdvancedGNUSortOptions::OnOkClick)
wxEND_EVENT_TABLE()

namespace {

// Gives six items: five shared orders at 0 to 4 and the caller's own at 5. Both callers preselect
// 5, so a new order added before the last one moves that index.
wxArrayString OrderChoices(const wxString& last) {
  wxArrayString items;
  for (const wxString& s : {_("Dictionary"), _("Numeric"), _("Month"), _("Version"), _("Random")})
    items.push_back(s);
  items.push_back(last);
  return items;
}

}  // namespace

// For two-step creation: the control pointers stay null until the caller runs Create.
dlgAdvancedGNUSortOptions::dlgAdvancedGNUSortOptions() { Init(); }

dlgAdvancedGNUSortOptions::dlgAdvancedGNUSortOptions(wxWindow* parent, wxWindowID id, const wxString& caption,
                                                     const wxPoint& pos, const wxSize& size, long style) {
  // Runs before Create so that the pointers are null, not undefined, if the window cannot be made.
  Init();
  Create(parent, id, caption, pos, size, style);
}

void dlgAdvancedGNUSortOptions::Init() {
  scopeChoice = nullptr;
  outputNewFileCheck = mergeCheck = delimiterCheck = localeCheck = entireLineCheck = nullptr;
  optionsPane = keysPane = nullptr;
  delimiterText = nullptr;
  localeChoice = nullptr;
}

bool dlgAdvancedGNUSortOptions::Create(wxWindow* parent, wxWindowID id, const wxString& caption,
                                       const wxPoint& pos, const wxSize& size, long style) {
  // Set before the window is created. SetExtraStyle replaces the whole set of extra styles, so the
  // flag that stops command events from reaching the parent window is named again. The other flag
  // makes validation and data transfer descend into nested windows, where the pane controls live.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWS_EX_VALIDATE_RECURSIVELY);
  // On failure no controls are made and the pointers stay null.
  if (!wxDialog::Create(parent, id, caption, pos, size, style))
    return false;
  CreateControls();
  // Comes after CreateControls, which folds or unfolds the panes last, so that the minimum size
  // fits the state in which they are shown.
  if (GetSizer())
    GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void dlgAdvancedGNUSortOptions::CreateControls() {
  // The validators below keep pointers to these fields, not copies. workingSettings therefore has
  // to stay in place as long as the controls exist, which holds because it belongs to the dialog.
  qmGNUSortData& d = workingSettings;
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);

  // Scope.
  auto* scopeRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(scopeRow, 0, wxEXPAND | wxALL, 5);
  scopeRow->Add(new wxStaticText(this, wxID_STATIC, _("Sort:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  wxArrayString scopes;
  scopes.push_back(_("Current Document"));
  scopes.push_back(_("All Open Documents"));
  scopeChoice = new wxChoice(this, ID_SORT_SCOPE, wxDefaultPosition, wxDefaultSize, scopes);
  scopeChoice->SetSelection(0);
  // SetValidator stores a clone, so passing a temporary is fine here and below.
  scopeChoice->SetValidator(wxGenericValidator(&d.scope));
  scopeRow->Add(scopeChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* outputRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(outputRow, 0, wxEXPAND | wxALL, 5);
  outputNewFileCheck = new wxCheckBox(this, ID_OUTPUT_NEW_FILE, _("Output to New File"));
  outputNewFileCheck->SetValidator(wxGenericValidator(&d.outputToNewFile));
  outputRow->Add(outputNewFileCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  mergeCheck = new wxCheckBox(this, ID_MERGE, _("Merge Sort Results"));
  mergeCheck->SetValidator(wxGenericValidator(&d.mergeResults));
  outputRow->Add(mergeCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(orderRow, 0, wxEXPAND | wxALL, 5);
  orderRow->Add(new wxStaticText(this, wxID_STATIC, _("Order:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* orderChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, OrderChoices(_("Default")));
  // Item 5 is "Default", the last one from OrderChoices. This is a starting choice; the transfer
  // in OnInitDialog then applies d.sortOrder.
  orderChoice->SetSelection(5);
  orderChoice->SetValidator(wxGenericValidator(&d.sortOrder));
  orderRow->Add(orderChoice, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  // Options pane.
  optionsPane = new wxCollapsiblePane(this, ID_OPTIONS_PANE, _("Options"));
  top->Add(optionsPane, 0, wxEXPAND | wxALL, 5);
  // A collapsible pane's contents must be children of its inner pane window, not of the pane
  // control, or they would not fold with it.
  wxWindow* options = optionsPane->GetPane();
  auto* optionsBox = new wxStaticBoxSizer(wxVERTICAL, options, wxEmptyString);
  options->SetSizer(new wxBoxSizer(wxVERTICAL));
  options->GetSizer()->Add(optionsBox, 1, wxEXPAND);
  auto* grid = new wxFlexGridSizer(4, 2, 0, 0);
  optionsBox->Add(grid, 0, wxALL, 5);
  // The controls are made children of the static box itself, which makes them grandchildren of the
  // pane window.
  wxWindow* box = optionsBox->GetStaticBox();
  // Ties a new check box to one bool of the settings. The id matters only for boxes with an entry
  // in the event table, here the delimiter and locale ones.
  auto addCheck = [&](const wxString& label, bool* field, wxWindowID id = wxID_ANY) {
    auto* check = new wxCheckBox(box, id, label);
    check->SetValidator(wxGenericValidator(field));
    return check;
  };
  grid->Add(addCheck(_("&Remove Duplicates"), &d.removeDuplicates), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(addCheck(_("&Ignore Case"), &d.ignoreCase), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(addCheck(_("&Reverse Order"), &d.reverseOrder), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(addCheck(_("Stable Sort"), &d.stableSort), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(addCheck(_("Ignore Leading Blanks"), &d.ignoreLeadingBlanks), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* delimiterRow = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(delimiterRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  delimiterCheck = addCheck(_("Delimiter:"), &d.useDelimiter, ID_DELIMITER);
  delimiterRow->Add(delimiterCheck, 0, wxALIGN_CENTER_VERTICAL);
  delimiterText = new wxTextCtrl(box, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(90, -1));
  delimiterText->SetValidator(wxGenericValidator(&d.delimiter));
  delimiterRow->Add(delimiterText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
  auto* localeRow = new wxBoxSizer(wxHORIZONTAL);
  grid->Add(localeRow, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  localeCheck = addCheck(_("Locale:"), &d.useLocale, ID_LOCALE);
  localeRow->Add(localeCheck, 0, wxALIGN_CENTER_VERTICAL);
  wxArrayString locales;
  // The list comes from the system, so its contents differ from one machine to another.
  kor::GetInstalledLocales(locales);
  localeChoice = new wxChoice(box, wxID_ANY, wxDefaultPosition, wxSize(90, -1), locales);
  localeChoice->SetValidator(wxGenericValidator(&d.locale));
  localeRow->Add(localeChoice, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
  // Fills the eighth cell of the grid of four rows by two columns, after five check boxes, the
  // delimiter row and the locale row.
  grid->AddSpacer(0);

  // A child of the dialog, not of the keys pane, so it stays visible when that pane is folded and
  // is not reached when ApplyState disables the keys.
  entireLineCheck = new wxCheckBox(this, ID_USE_ENTIRE_LINE, _("Use Entire Line as Key"));
  entireLineCheck->SetValidator(wxGenericValidator(&d.useEntireLine));
  top->Add(entireLineCheck, 0, wxALL, 5);

  // Keys pane.
  keysPane = new wxCollapsiblePane(this, ID_KEYS_PANE, _("Keys"));
  top->Add(keysPane, 0, wxEXPAND | wxALL, 5);
  wxWindow* keys = keysPane->GetPane();
  auto* keysBox = new wxStaticBoxSizer(wxVERTICAL, keys, wxEmptyString);
  keys->SetSizer(new wxBoxSizer(wxVERTICAL));
  keys->GetSizer()->Add(keysBox, 1, wxEXPAND);
  wxWindow* kbox = keysBox->GetStaticBox();
  auto* bag = new wxGridBagSizer(0, 0);
  keysBox->Add(bag, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  bag->Add(new wxStaticText(kbox, wxID_STATIC, wxEmptyString), wxGBPosition(0, 0));
  auto* heads = new wxGridSizer(1, 4, 0, 0);
  for (const wxString& head : {_("Start Field"), _("Start Char."), _("End Field"), _("End Char.")})
    heads->Add(new wxStaticText(kbox, wxID_STATIC, head), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  bag->Add(heads, wxGBPosition(0, 1), wxGBSpan(1, 4));
  const wxString keyLabels[] = {_("Key &1"), _("Key &2"), _("Key &3"), _("Key &4")};
  for (int k = 0; k < qmGNUSortData::kKeyCount; ++k) {
    qmGNUSortData::SortKey& key = d.keys[k];
    // Each key takes two rows below the headings in row 0: key 0 uses rows 1 and 2, key 3 uses
    // rows 7 and 8. The second row holds the key's extra options.
    const int row = 1 + 2 * k;
    bag->Add(new wxStaticText(kbox, wxID_STATIC, keyLabels[k]), wxGBPosition(row, 0), wxDefaultSpan,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* fields = new wxGridSizer(1, 4, 0, 0);
    // The order of these four pointers has to match the headings above: start field, start
    // character, end field, end character.
    for (wxString* text : {&key.startField, &key.startChar, &key.endField, &key.endChar}) {
      auto* field = new wxTextCtrl(kbox, wxID_ANY);
      field->SetValidator(wxTextValidator(wxFILTER_NUMERIC, text));
      fields->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }
    bag->Add(fields, wxGBPosition(row, 1), wxGBSpan(1, 4));
    auto* extras = new wxBoxSizer(wxHORIZONTAL);
    auto* ignoreCase = new wxCheckBox(kbox, wxID_ANY, _("Ignore Case"));
    ignoreCase->SetValidator(wxGenericValidator(&key.keyIgnoreCase));
    extras->Add(ignoreCase, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* ignoreBlanks = new wxCheckBox(kbox, wxID_ANY, _("Ignore Blanks"));
    ignoreBlanks->SetValidator(wxGenericValidator(&key.keyIgnoreBlanks));
    extras->Add(ignoreBlanks, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // The same orders as for the whole sort, but here the last item is "Global" in place of
    // "Default".
    auto* type = new wxChoice(kbox, wxID_ANY, wxDefaultPosition, wxSize(120, -1), OrderChoices(_("Global")));
    type->SetSelection(5);
    type->SetValidator(wxGenericValidator(&key.keyOrder));
    extras->Add(type, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    bag->Add(extras, wxGBPosition(row + 1, 0), wxGBSpan(1, 5), wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL);
  }

  top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 5);
  // Only the label changes. The button keeps wxID_OK, which the event table and the standard OK
  // handling depend on.
  if (auto* ok = dynamic_cast<wxButton*>(FindWindow(wxID_OK)))
    ok->SetLabel(_("&Sort"));
  if (auto* cancel = dynamic_cast<wxButton*>(FindWindow(wxID_CANCEL)))
    cancel->SetLabel(_("&Cancel"));

  const qmConfig* config = qmConfig::Instance();
  // Restores the folding saved by the last OK. This is done once the panes have their contents,
  // and before Create works out the dialog's size.
  keysPane->Collapse(config->sortKeysCollapsed);
  optionsPane->Collapse(config->sortOptionsCollapsed);
}

// Takes a snapshot of the ticks and the scope only. The enabled flags are not filled in here, so a
// state has to go through qmSortOptionsEnable before ApplyState may use it.
qmSortOptionsState dlgAdvancedGNUSortOptions::ReadState() const {
  qmSortOptionsState s;
  // Item 0 is "Current Document"; any other selection counts as all open documents.
  s.allDocuments = scopeChoice->GetSelection() != 0;
  s.mergeChecked = mergeCheck->GetValue();
  s.outputNewFileChecked = outputNewFileCheck->GetValue();
  s.useDelimiter = delimiterCheck->GetValue();
  s.useLocale = localeCheck->GetValue();
  s.useEntireLine = entireLineCheck->GetValue();
  return s;
}

// Writes back the merge and new-file ticks as well as the enabled flags, so the rules can change a
// tick together with its availability. The delimiter, locale and entire-line ticks are only inputs
// and stay untouched.
void dlgAdvancedGNUSortOptions::ApplyState(const qmSortOptionsState& s) {
  mergeCheck->Enable(s.mergeEnabled);
  outputNewFileCheck->Enable(s.outputNewFileEnabled);
  mergeCheck->SetValue(s.mergeChecked);
  outputNewFileCheck->SetValue(s.outputNewFileChecked);
  delimiterText->Enable(s.delimiterEnabled);
  localeChoice->Enable(s.localeEnabled);
  // Goes exactly two levels down: the static box in the pane, then the labels, fields, check boxes
  // and lists inside it. A control nested deeper would keep its state.
  for (wxWindow* child : keysPane->GetPane()->GetChildren()) {
    child->Enable(s.keysEnabled);
    for (wxWindow* inner : child->GetChildren())
      inner->Enable(s.keysEnabled);
  }
}

// Recomputes everything from the present state of the controls, so it can be called after any
// change and does not need to know which one happened.
void dlgAdvancedGNUSortOptions::EnableWindows() {
  qmSortOptionsState s = ReadState();
  qmSortOptionsEnable(s);
  ApplyState(s);
}

void dlgAdvancedGNUSortOptions::OnInitDialog(wxInitDialogEvent& event) {
  // Must come before EnableWindows, which reads the ticks from the controls and not from
  // workingSettings; in the other order the rules would see the values from before the transfer.
  TransferDataToWindow();
  EnableWindows();
  // Skipping lets the standard dialog initialisation run too.
  event.Skip();
}

void dlgAdvancedGNUSortOptions::OnComboboxSortSelected(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

// Uses the click rule instead of EnableWindows and copies back only the merge tick. ApplyState
// would be wrong here, since this state's enabled flags have not been computed.
void dlgAdvancedGNUSortOptions::OnCheckboxOutputNewFileClick(wxCommandEvent& event) {
  qmSortOptionsState s = ReadState();
  qmSortOptionsOutputNewFileClicked(s);
  // Setting a check box from code sends no click event, so this handler and OnCheckboxMergeClick
  // do not trigger each other.
  mergeCheck->SetValue(s.mergeChecked);
  event.Skip();
}

// The counterpart of the handler above: a click on merge can change only the new-file tick.
void dlgAdvancedGNUSortOptions::OnCheckboxMergeClick(wxCommandEvent& event) {
  qmSortOptionsState s = ReadState();
  qmSortOptionsMergeClicked(s);
  outputNewFileCheck->SetValue(s.outputNewFileChecked);
  event.Skip();
}

void dlgAdvancedGNUSortOptions::OnCheckboxGlobalDelimiterClick(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

void dlgAdvancedGNUSortOptions::OnCheckboxGlobalLocaleClick(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

// The new tick reaches the rules through useEntireLine in ReadState, and the resulting keysEnabled
// is applied to the whole keys pane.
void dlgAdvancedGNUSortOptions::OnCheckboxUseLineAsKeyClick(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

// Applies the enabled states again after the pane was folded or unfolded.
void dlgAdvancedGNUSortOptions::OnCollapsiblepaneKeysPaneChanged(wxCollapsiblePaneEvent& event) {
  EnableWindows();
  event.Skip();
}

// Saves the folding only on OK; cancelling leaves the configuration as it was.
void dlgAdvancedGNUSortOptions::OnOkClick(wxCommandEvent& event) {
  qmConfig* config = qmConfig::Instance();
  config->sortKeysCollapsed = keysPane->IsCollapsed();
  config->sortOptionsCollapsed = optionsPane->IsCollapsed();
  // Without this the dialog would stay open: the standard OK handling, which validates, moves the
  // control values into workingSettings and closes the dialog, runs only if the event is skipped.
  event.Skip();
}
