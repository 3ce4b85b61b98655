#include "dlgHexFindReplace.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "EvtData.h"
#include "dlgFindandReplace.h"
#include "qmConfig.h"
#include "qmEventTypes.h"
#include "qmFindReplace.h"

namespace {

int HexFindKeyboardModifiers() {
  const wxMouseState state = wxGetMouseState();
  int modifiers = 0;
  if (state.ShiftDown()) modifiers |= wxMOD_SHIFT;
  if (state.ControlDown()) modifiers |= wxMOD_CONTROL;
  if (state.RawControlDown()) modifiers |= wxMOD_RAW_CONTROL;
  if (state.AltDown()) modifiers |= wxMOD_ALT;
  if (state.MetaDown()) modifiers |= wxMOD_META;
  return modifiers;
}

dlgHexFindReplace::ModifierSource hexFindModifierSource = HexFindKeyboardModifiers;

const char* const kHexFindNote =
    "HEX strings should have two characters per byte an each byte may be separated from another with a "
    "space.\nExample: FF FE FD or FFFEFD";

wxArrayString HexFindRegexChoices() {
  wxArrayString choices;
  choices.Add(wxGetTranslation("Perl"));
  choices.Add(wxGetTranslation("Unix"));
  choices.Add(wxGetTranslation("Quillmark"));
  return choices;
}

// A combo box's text, and its drop-down list the history when there is one.
void HexFindFillCombo(wxComboBox* combo, const wxString& text, const wxArrayString& history) {
  if (!combo) return;
  combo->Clear();
  if (!history.empty()) combo->Append(history);
  combo->SetValue(text);
}

int HexFindChoiceIndex(wxComboBox* choice, int stored) {
  if (!choice) return stored;
  const int count = static_cast<int>(choice->GetCount());
  return stored >= 0 && stored < count ? stored : 0;
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(dlgHexFindReplace, qmDialog);

wxBEGIN_EVENT_TABLE(dlgHexFindReplace, qmDialog)
  EVT_INIT_DIALOG(dlgHexFindReplace::OnInitDialog)
  EVT_NOTEBOOK_PAGE_CHANGING(dlgHexFindReplace::ID_NOTEBOOK_HEXFINDREPLACE,
                             dlgHexFindReplace::OnNotebookHexFindReplacePageChanging)
  EVT_NOTEBOOK_PAGE_CHANGED(dlgHexFindReplace::ID_NOTEBOOK_HEXFINDREPLACE,
                            dlgHexFindReplace::OnNotebookHexfindreplacePageChanged)
  EVT_BUTTON(dlgHexFindReplace::ID_FIND_PREVIOUS, dlgHexFindReplace::OnButtonHexFindPreviousClick)
  EVT_BUTTON(dlgHexFindReplace::ID_FIND_NEXT, dlgHexFindReplace::OnButtonHexFindNextClick)
  EVT_BUTTON(dlgHexFindReplace::ID_REPLACE_NEXT, dlgHexFindReplace::OnButtonHexReplaceNextClick)
  EVT_BUTTON(dlgHexFindReplace::ID_REPLACE_REPLACE, dlgHexFindReplace::OnButtonHexReplaceClick)
  EVT_BUTTON(dlgHexFindReplace::ID_REPLACE_ALL, dlgHexFindReplace::OnButtonReplaceAllClick)
wxEND_EVENT_TABLE()

dlgHexFindReplace::~dlgHexFindReplace() = default;

void dlgHexFindReplace::SetModifierSource(ModifierSource source) {
  hexFindModifierSource = source ? source : HexFindKeyboardModifiers;
}

void dlgHexFindReplace::Init() {
  notebook = nullptr;
  findPage = replacePage = nullptr;
  findWhat = replaceFindWhat = replaceWith = nullptr;
  findAscii = findMatchCase = findUseRegex = nullptr;
  replaceAscii = replaceMatchCase = replaceUseRegex = nullptr;
  findRegexType = replaceRegexType = nullptr;
  findNext = replaceNext = nullptr;
  created = false;
  currentType = 4;
}

bool dlgHexFindReplace::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                               const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  const wxString caption = title.empty() ? wxGetTranslation("Hex Find/Replace") : title;
  if (!qmDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  created = true;
  LoadSettings();
  return true;
}

void dlgHexFindReplace::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  notebook = new wxNotebook(this, ID_NOTEBOOK_HEXFINDREPLACE);
  top->Add(notebook, 1, wxEXPAND | wxALL, 5);
  const wxArrayString regexChoices = HexFindRegexChoices();

  // One page: the texts with the note, the options, then the buttons at the bottom right.
  auto makePage = [&](wxWindowID pageId, bool replace) {
    auto* page = new wxPanel(notebook, pageId);
    auto* grid = new wxFlexGridSizer(3, 1, 0, 0);
    grid->AddGrowableRow(2);
    grid->AddGrowableCol(0);
    page->SetSizer(grid);

    auto* texts = new wxBoxSizer(wxVERTICAL);
    grid->Add(texts, 0, wxEXPAND, 0);
    texts->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation("Find what:")), 0, wxALL, 5);
    auto* what = new wxComboBox(page, replace ? ID_REPLACE_FIND_WHAT : ID_FIND_WHAT, wxEmptyString, wxDefaultPosition,
                                wxDefaultSize, 0, nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
    texts->Add(what, 0, wxEXPAND | wxALL, 5);
    what->Bind(wxEVT_TEXT_ENTER, &dlgHexFindReplace::OnComboBoxUpdate, this);
    if (replace) {
      replaceFindWhat = what;
      texts->Add(new wxStaticText(page, wxID_STATIC, wxGetTranslation("Replace with:")), 0, wxALL, 5);
      replaceWith = new wxComboBox(page, ID_REPLACE_WITH, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                   nullptr, wxCB_DROPDOWN | wxTE_PROCESS_ENTER);
      texts->Add(replaceWith, 0, wxEXPAND | wxALL, 5);
      replaceWith->Bind(wxEVT_TEXT_ENTER, &dlgHexFindReplace::OnComboBoxUpdate, this);
    } else {
      findWhat = what;
    }
    auto* note = new wxStaticText(page, wxID_STATIC, wxGetTranslation(kHexFindNote));
    note->Wrap(300);
    texts->Add(note, 0, wxALL, 5);

    auto* options = new wxBoxSizer(wxVERTICAL);
    grid->Add(options, 0, wxEXPAND, 0);
    auto* ascii = new wxCheckBox(page, replace ? ID_REPLACE_ASCII : ID_FIND_ASCII, wxGetTranslation("Find ASCII"));
    options->Add(ascii, 0, wxALL, 5);
    auto* matchCase =
        new wxCheckBox(page, replace ? ID_REPLACE_MATCHCASE : ID_FIND_MATCHCASE, wxGetTranslation("Match case"));
    matchCase->Enable(false);
    options->Add(matchCase, 0, wxALL, 5);
    auto* regexRow = new wxFlexGridSizer(1, 2, 0, 0);
    regexRow->AddGrowableCol(1);
    options->Add(regexRow, 0, wxEXPAND, 0);
    auto* useRegex = new wxCheckBox(page, replace ? ID_REPLACE_USEREGEX : ID_FIND_USEREGEX,
                                    wxGetTranslation("Use regular expressions:"));
    useRegex->Enable(false);
    regexRow->Add(useRegex, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* regexType = new wxComboBox(page, replace ? ID_REPLACE_REGEXTYPE : ID_FIND_REGEXTYPE, regexChoices[0],
                                     wxDefaultPosition, wxDefaultSize, regexChoices, wxCB_READONLY);
    regexType->SetSelection(0);
    regexType->Enable(false);
    regexRow->Add(regexType, 0, wxALIGN_RIGHT | wxALIGN_CENTER_VERTICAL, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    grid->Add(buttons, 0, wxALIGN_RIGHT | wxALIGN_BOTTOM, 0);
    if (replace) {
      replaceNext = new wxButton(page, ID_REPLACE_NEXT, wxGetTranslation("Next"));
      buttons->Add(replaceNext, 0, wxALL, 5);
      buttons->Add(new wxButton(page, ID_REPLACE_REPLACE, wxGetTranslation("Replace")), 0, wxALL, 5);
      buttons->Add(new wxButton(page, ID_REPLACE_ALL, wxGetTranslation("Replace All")), 0, wxALL, 5);
      replaceAscii = ascii, replaceMatchCase = matchCase, replaceUseRegex = useRegex, replaceRegexType = regexType;
      replacePage = page;
    } else {
      buttons->Add(new wxButton(page, ID_FIND_PREVIOUS, wxGetTranslation("Previous")), 0, wxALL, 5);
      findNext = new wxButton(page, ID_FIND_NEXT, wxGetTranslation("Next"));
      buttons->Add(findNext, 0, wxALL, 5);
      findAscii = ascii, findMatchCase = matchCase, findUseRegex = useRegex, findRegexType = regexType;
      findPage = page;
    }
    page->Bind(wxEVT_SET_FOCUS, &dlgHexFindReplace::OnSetFocus, this);
    notebook->AddPage(page, wxGetTranslation(replace ? "Replace" : "Find"));
  };
  makePage(ID_PANEL_FIND, false);
  makePage(ID_PANEL_REPLACE, true);
  notebook->Bind(wxEVT_SET_FOCUS, &dlgHexFindReplace::OnSetFocus, this);
}

void dlgHexFindReplace::ShowType(int type) {
  currentType = type == 4 ? 4 : 5;
  LoadSettings();
  if (notebook) notebook->ChangeSelection(currentType == 4 ? 0 : 1);
  UpdatePaneDependencies();
  Show(true);
}

void dlgHexFindReplace::LoadSettings() {
  qmConfig* config = qmConfig::Instance();
  if (!config || !findWhat) return;
  findHistory = config->frHexFindWhatHistory;
  replaceHistory = config->frHexReplaceWithHistory;
  HexFindFillCombo(findWhat, config->frHexFindWhat, findHistory);
  HexFindFillCombo(replaceFindWhat, config->frHexFindWhat, findHistory);
  HexFindFillCombo(replaceWith, config->frHexReplaceWith, replaceHistory);
  findMatchCase->SetValue(config->frHexFindMatchCase);
  findAscii->SetValue(config->frHexFindAscii);
  findUseRegex->SetValue(config->frHexFindUseRegex);
  findRegexType->SetSelection(HexFindChoiceIndex(findRegexType, config->frHexFindRegexType));
  replaceMatchCase->SetValue(config->frHexReplaceMatchCase);
  replaceAscii->SetValue(config->frHexReplaceAscii);
  replaceUseRegex->SetValue(config->frHexReplaceUseRegex);
  replaceRegexType->SetSelection(HexFindChoiceIndex(replaceRegexType, config->frHexReplaceRegexType));
}

void dlgHexFindReplace::SaveSettings() {
  qmConfig* config = qmConfig::Instance();
  if (!config || !findWhat) return;
  config->frHexFindWhatHistory = findHistory;
  config->frHexReplaceWithHistory = replaceHistory;
  config->frHexFindWhat = FindWhatOf(currentType)->GetValue();
  config->frHexReplaceWith = replaceWith->GetValue();
  config->frHexFindMatchCase = findMatchCase->GetValue();
  config->frHexFindAscii = findAscii->GetValue();
  config->frHexFindUseRegex = findUseRegex->GetValue();
  config->frHexFindRegexType = findRegexType->GetSelection();
  config->frHexReplaceMatchCase = replaceMatchCase->GetValue();
  config->frHexReplaceAscii = replaceAscii->GetValue();
  config->frHexReplaceUseRegex = replaceUseRegex->GetValue();
  config->frHexReplaceRegexType = replaceRegexType->GetSelection();
}

void dlgHexFindReplace::AddToHistory(const wxString& text, wxArrayString& history) {
  // The same rule as the Find and Replace dialog's histories.
  dlgFindandReplace::AddToHistory(text, history);
}

void dlgHexFindReplace::SelectTextOfPage(int type) {
  if (!findWhat) return;
  if (type == 5) replaceWith->SelectAll();
  wxComboBox* what = FindWhatOf(type);
  what->SelectAll();
  what->SetFocus();
}

void dlgHexFindReplace::SelectFindReplaceText() { SelectTextOfPage(currentType); }

void dlgHexFindReplace::UpdatePaneDependencies() {
  wxButton* next = currentType == 4 ? findNext : replaceNext;
  if (next) next->SetDefault();
}

void dlgHexFindReplace::ResizeToFit() {
  if (!created || !notebook) return;
  wxWindow* page = notebook->GetCurrentPage();
  if (!page) return;
  page->Fit();
  const wxSize inner = page->GetClientSize();
  notebook->SetClientSize(inner.x + 10, inner.y + 40);
  const wxSize outer = notebook->GetSize();
  SetSizeHints(wxSize(outer.x + 10, outer.y + 10), wxSize(outer.x + 11, outer.y + 11));
  SetClientSize(outer.x + 10, outer.y + 10);
  Refresh();
}

void dlgHexFindReplace::SendRequest(int type, int command, bool extendAllowed) {
  AddToHistory(FindWhatOf(type)->GetValue(), findHistory);
  if (type == 5) AddToHistory(replaceWith->GetValue(), replaceHistory);
  SaveSettings();
  // Shift alone extends the selection to what is found; Shift with another modifier does not.
  const bool extend = extendAllowed && hexFindModifierSource() == wxMOD_SHIFT;
  wxWindow* parent = GetParent();
  if (!parent) return;
  EvtData record(nullptr, nullptr);
  record.kind = static_cast<uint32_t>(type);
  record.command = static_cast<uint32_t>(command);
  record.state = FR_STATE_DIALOG;
  record.extend = extend;
  kor::korCommandEvent event(qmEVT_FINDREPLACE, GetId());
  event.SetEventObject(this);
  event.SetClientData(&record);
  parent->GetEventHandler()->ProcessEvent(event);
}

void dlgHexFindReplace::OnInitDialog(wxInitDialogEvent& event) {
  SelectFindReplaceText();
  event.Skip();
}

void dlgHexFindReplace::OnNotebookHexFindReplacePageChanging(wxBookCtrlEvent& event) {
  if (created) SelectTextOfPage(event.GetOldSelection() == 0 ? 4 : 5);
  event.Skip();
}

void dlgHexFindReplace::OnNotebookHexfindreplacePageChanged(wxBookCtrlEvent& event) {
  if (created) {
    // The find text of the page left goes to the settings and from there into both pages.
    SaveSettings();
    LoadSettings();
  }
  currentType = event.GetSelection() == 0 ? 4 : 5;
  UpdatePaneDependencies();
  if (created) SelectFindReplaceText();
  event.Skip();
}

void dlgHexFindReplace::OnButtonHexFindPreviousClick(wxCommandEvent& event) {
  SendRequest(FR_HEX_FIND, FR_CMD_FIND_PREVIOUS, true);
  event.Skip();
}

void dlgHexFindReplace::OnButtonHexFindNextClick(wxCommandEvent& event) {
  SendRequest(FR_HEX_FIND, FR_CMD_FIND_NEXT, true);
  event.Skip();
}

void dlgHexFindReplace::OnButtonHexReplaceNextClick(wxCommandEvent& event) {
  SendRequest(FR_HEX_REPLACE, FR_CMD_FIND_NEXT, true);
  event.Skip();
}

void dlgHexFindReplace::OnButtonHexReplaceClick(wxCommandEvent& event) {
  SendRequest(FR_HEX_REPLACE, FR_CMD_REPLACE, true);
  event.Skip();
}

void dlgHexFindReplace::OnButtonReplaceAllClick(wxCommandEvent& event) {
  SendRequest(FR_HEX_REPLACE, FR_CMD_REPLACE_ALL, false);
  event.Skip();
}

void dlgHexFindReplace::OnComboBoxUpdate(wxCommandEvent&) {
  // Enter in any of the texts is the current page's "Next".
  wxButton* next = currentType == 4 ? findNext : replaceNext;
  if (!next || !next->IsEnabled()) return;
  wxCommandEvent click(wxEVT_BUTTON, next->GetId());
  click.SetEventObject(next);
  next->GetEventHandler()->ProcessEvent(click);
}

void dlgHexFindReplace::OnSetFocus(wxFocusEvent& event) { event.Skip(); }
