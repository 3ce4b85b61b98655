// The Artistic Style options dialog.
#include "ArtisticStyle.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include <algorithm>

#include "qmMessageBox.h"

wxIMPLEMENT_DYNAMIC_CLASS(ArtisticStyle, wxDialog);

wxBEGIN_EVENT_TABLE(ArtisticStyle, wxDialog)
  EVT_BUTTON(wxID_OK, ArtisticStyle::OnButtonReformatClick)
  EVT_BUTTON(wxID_CANCEL, ArtisticStyle::OnButtonCancelClick)
wxEND_EVENT_TABLE()

namespace {

// The identifiers of the indentation boxes, in bit order.
const int kAstyleIndentIds[qmAstyleIndentCount] = {10724, 10000, 10001, 10002, 10003,
                                                   10004, 10005, 10006, 10007, 10008};

// The option list's entry `index`; empty when the list is shorter.
wxString AstyleEntryText(const wxArrayString& list, size_t index) {
  return index < list.size() ? list[index] : wxString();
}

// A box set from a stored "1" or "0"; an empty entry leaves it.
void AstyleLoadBox(wxCheckBox* box, const wxString& entry) {
  if (!entry.empty()) box->SetValue(qmAstyleReadInt(entry) != 0);
}

// A combo's selection set from a stored index; an empty entry, or one that names no entry,
// leaves it.
void AstyleLoadCombo(wxComboBox* combo, const wxString& entry) {
  if (entry.empty()) return;
  const int index = qmAstyleReadInt(entry);
  // The sign is tested first, because a negative index turned unsigned would become a huge number.
  // With four entries, 3 selects the last one and 4 changes nothing.
  if (index >= 0 && unsigned(index) < combo->GetCount()) combo->SetSelection(index);
}

void AstyleErrorBox(const wxString& message) { qmMessageBox(message, "Quillmark", wxOK | wxICON_ERROR, nullptr); }

}  // namespace

// Makes only the empty object; Create has to follow before any method that reads a control, since
// Init leaves them all null.
ArtisticStyle::ArtisticStyle() { Init(); }

ArtisticStyle::ArtisticStyle(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  // Init must run before Create: it nulls the control pointers, so running it afterwards would
  // lose the ones CreateControls has stored.
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool ArtisticStyle::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  // Set before the window exists, so that from the start command events of the controls stop at
  // this dialog and do not travel up to the parent's handlers.
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  if (!wxDialog::Create(parent, id, caption, pos, size, style)) return false;
  CreateControls();
  // Fits the dialog to its controls and makes that its smallest size; centring comes after, since
  // it depends on the final size.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void ArtisticStyle::Init() {
  for (wxCheckBox*& box : m_indentBoxes) box = nullptr;
  m_maxIndent = m_minIndent = nullptr;
  m_brackets = m_breakBlocksCombo = m_padding = m_style = m_mode = nullptr;
  m_breakBlocks = m_breakElseIf = m_keepOneLineStatements = m_keepOneLineBlocks = nullptr;
  m_options = 0;
  m_optionList.clear();
}

// Builds two columns, the indentation box on the left and the formatting, style and mode boxes on
// the right, above the button row. Each control is a child of the dialog, which destroys it; the
// members are plain references.
void ArtisticStyle::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* columns = new wxBoxSizer(wxHORIZONTAL);
  top->Add(columns, 1, wxEXPAND | wxALL, 5);

  auto* indentation = new wxStaticBoxSizer(wxVERTICAL, this, _("Indentation"));
  columns->Add(indentation, 0, wxEXPAND | wxALL, 5);
  for (int bit = 0; bit < qmAstyleIndentCount; ++bit) {
    // The box at index `bit` stands for that bit of the option set, so identifiers, labels and the
    // load and save loops all have to keep one order.
    m_indentBoxes[bit] = new wxCheckBox(this, kAstyleIndentIds[bit], wxGetTranslation(qmAstyleIndentSwitches[bit].label));
    indentation->Add(m_indentBoxes[bit], 0, wxALL, 5);
  }
  const auto limitRow = [&](const wxString& label, int id, unsigned long maxLength) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    indentation->Add(row, 0, wxEXPAND | wxALL, 0);
    row->Add(new wxStaticText(this, wxID_STATIC, label), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    row->AddStretchSpacer();
    // The filter checks characters and the length limit bounds the digits: three still allow 999
    // and one still allows 9, so the ranges are tested again when Reformat is pressed.
    auto* field = new wxTextCtrl(this, id, wxEmptyString, wxDefaultPosition, wxSize(100, -1), 0,
                                 wxTextValidator(wxFILTER_NUMERIC));
    field->SetMaxLength(maxLength);
    row->Add(field, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return field;
  };
  m_maxIndent = limitRow(_("max-indent:"), 10725, 3);
  m_minIndent = limitRow(_("min-indent:"), 10726, 1);

  auto* right = new wxBoxSizer(wxVERTICAL);
  columns->Add(right, 1, wxEXPAND | wxALL, 0);
  auto* formatting = new wxStaticBoxSizer(wxVERTICAL, this, _("Formatting"));
  right->Add(formatting, 0, wxEXPAND | wxALL, 5);
  auto* grid = new wxFlexGridSizer(2);
  formatting->Add(grid, 0, wxEXPAND | wxALL, 0);
  const auto combo = [this](int id, int width, const wxArrayString& entries) {
    auto* made = new wxComboBox(this, id, wxEmptyString, wxDefaultPosition, wxSize(width, -1), entries, wxCB_DROPDOWN);
    // At least as wide as its longest entry needs: the toolkit's drop-down button takes part
    // of the width, and a cut "break-closing" could not be read.
    int longest = 0;
    for (const wxString& entry : entries) longest = std::max(longest, made->GetTextExtent(entry).x);
    made->SetMinSize(wxSize(std::max(width, made->GetSizeFromTextSize(longest).x), -1));
    return made;
  };
  const auto label = [&](const wxString& text) {
    grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  };
  const auto box = [&](int id, const wxString& text) {
    auto* check = new wxCheckBox(this, id, text);
    grid->Add(check, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return check;
  };
  // Fills the second cell of a row. The grid has two columns and takes items in order, so a row
  // with one control would otherwise pull the next one up beside it.
  const auto empty = [&] { grid->Add(5, 5, 0, wxALL, 5); };
  label(_("brackets:"));
  // Settings store the position in this list, not the word: 1 stands for "break". Reordering or
  // inserting entries changes what stored settings select; the same holds for the padding list.
  m_brackets = combo(10738, 100, wxSplit("attach,break,break-closing,linux", ','));
  grid->Add(m_brackets, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_breakBlocks = box(10748, _("break blocks"));
  m_breakBlocksCombo = combo(10749, 100, wxArrayString(1, "all"));
  grid->Add(m_breakBlocksCombo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_breakElseIf = box(10750, _("break else if()"));
  empty();
  label(_("space padding:"));
  m_padding = combo(10762, 100, wxSplit("oper,paren,paren-in,paren-out", ','));
  grid->Add(m_padding, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  m_keepOneLineStatements = box(10763, _("keep one line state"));
  empty();
  m_keepOneLineBlocks = box(10773, _("keeps one line blocks"));
  empty();

  const auto group = [&](const wxString& title, int id, const wxArrayString& entries) {
    auto* sizer = new wxStaticBoxSizer(wxVERTICAL, this, title);
    right->Add(sizer, 1, wxEXPAND | wxALL, 5);
    wxComboBox* choice = combo(id, 120, entries);
    sizer->Add(choice, 0, wxALL, 5);
    return choice;
  };
  // The leading comma makes the first entry empty, so index 0 is a blank choice and "ansi" is 1.
  // The mode list works the same way.
  m_style = group(_("Style"), 10729, wxSplit(",ansi,kr,linux,gnu,java", ','));
  m_mode = group(_("Mode"), 10730, wxSplit(",c,cs,java", ','));

  auto* buttons = new wxStdDialogButtonSizer;
  auto* reformat = new wxButton(this, wxID_OK, _("&Reformat"));
  reformat->SetDefault();
  buttons->SetAffirmativeButton(reformat);
  buttons->SetCancelButton(new wxButton(this, wxID_CANCEL, _("Cancel")));
  buttons->Realize();
  top->Add(buttons, 0, wxEXPAND | wxALL, 5);
}

// The entry numbers have to match the order in which SaveIndentFormattingSetting adds them. The
// controls must exist already. Because clear bits and empty entries change nothing, loading over a
// dialog already in use does not reset it.
void ArtisticStyle::LoadIndentFormattingSetting() {
  for (int bit = 0; bit < qmAstyleIndentCount; ++bit)
    if (m_options & (1u << bit)) m_indentBoxes[bit]->SetValue(true);
  AstyleLoadCombo(m_brackets, AstyleEntryText(m_optionList, 0));
  AstyleLoadBox(m_breakBlocks, AstyleEntryText(m_optionList, 1));
  AstyleLoadCombo(m_breakBlocksCombo, AstyleEntryText(m_optionList, 2));
  AstyleLoadBox(m_breakElseIf, AstyleEntryText(m_optionList, 3));
  AstyleLoadCombo(m_padding, AstyleEntryText(m_optionList, 4));
  AstyleLoadBox(m_keepOneLineStatements, AstyleEntryText(m_optionList, 5));
  AstyleLoadBox(m_keepOneLineBlocks, AstyleEntryText(m_optionList, 6));
}

void ArtisticStyle::SaveIndentFormattingSetting() {
  // Both results are rebuilt from nothing, so repeated saves do not pile up entries or keep old
  // bits. Bits 0 and 3 checked give 1 + 8 = 9.
  m_optionList.clear();
  m_options = 0;
  for (int bit = 0; bit < qmAstyleIndentCount; ++bit)
    if (m_indentBoxes[bit]->GetValue()) m_options |= 1u << bit;
  const auto flag = [](const wxCheckBox* box) { return wxString(box->GetValue() ? "1" : "0"); };
  m_optionList.Add(wxString::Format("%d", m_brackets->GetSelection()));
  m_optionList.Add(flag(m_breakBlocks));
  m_optionList.Add(wxString::Format("%d", m_breakBlocksCombo->GetSelection()));
  m_optionList.Add(flag(m_breakElseIf));
  m_optionList.Add(wxString::Format("%d", m_padding->GetSelection()));
  m_optionList.Add(flag(m_keepOneLineStatements));
  m_optionList.Add(flag(m_keepOneLineBlocks));
}

// Reads the controls directly, not m_options or m_optionList, so it also carries the limits, style
// and mode, which SaveIndentFormattingSetting leaves out. The limits and the break-blocks combo go
// as text, the other combos as positions, -1 when nothing is selected.
qmAstyleChoice ArtisticStyle::Chosen() const {
  qmAstyleChoice choice;
  for (int bit = 0; bit < qmAstyleIndentCount; ++bit)
    if (m_indentBoxes[bit]->GetValue()) choice.indentation |= 1u << bit;
  choice.minIndent = m_minIndent->GetValue();
  choice.maxIndent = m_maxIndent->GetValue();
  choice.brackets = m_brackets->GetSelection();
  choice.breakBlocks = m_breakBlocks->GetValue();
  choice.breakBlocksText = m_breakBlocksCombo->GetValue();
  choice.breakElseIf = m_breakElseIf->GetValue();
  choice.padding = m_padding->GetSelection();
  choice.keepOneLineStatements = m_keepOneLineStatements->GetValue();
  choice.keepOneLineBlocks = m_keepOneLineBlocks->GetValue();
  choice.style = m_style->GetSelection();
  choice.mode = m_mode->GetSelection();
  return choice;
}

void ArtisticStyle::OnButtonReformatClick(wxCommandEvent&) {
  const wxString maxText = m_maxIndent->GetValue(), minText = m_minIndent->GetValue();
  const int maxIndent = qmAstyleReadInt(maxText), minIndent = qmAstyleReadInt(minText);
  // An empty field skips its range test. Both bounds are included, so 120 passes and 121 is
  // refused; each refusal returns before anything is saved and the dialog stays open.
  if (!maxText.empty() && (maxIndent < 0 || maxIndent > 120)) {
    AstyleErrorBox(_("Valid maximum indent value should be between 0 to 120."));
    return;
  }
  if (!minText.empty() && (minIndent < 0 || minIndent > 3)) {
    AstyleErrorBox(_("Valid minimum indent value should be between 0 to 3."));
    return;
  }
  if (maxIndent < minIndent) {
    AstyleErrorBox(_("Minimum indent can not be greater then maximum indent."));
    m_maxIndent->SetFocus();
    return;
  }
  // Saved before the modal loop ends, so that the caller finds m_options and m_optionList filled
  // when ShowModal returns.
  SaveIndentFormattingSetting();
  EndModal(wxID_OK);
}

void ArtisticStyle::OnButtonCancelClick(wxCommandEvent&) { EndModal(wxID_CANCEL); }
