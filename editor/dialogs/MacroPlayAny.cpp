#include "MacroPlayAny.h"

#include <cerrno>
#include <cstdlib>

#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "macro.h"
#include "qmMacroFile.h"

bool qmParseMacroCount(const wxString& text, int64_t& value) {
  const wxScopedCharBuffer bytes = text.utf8_str();
  const char* start = bytes.data();
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(start, &end, 10);
  if (end == start || errno == ERANGE) return false;
  value = int64_t(v);
  return true;
}

wxIMPLEMENT_DYNAMIC_CLASS(MacroPlayAny, qmDialog);

wxBEGIN_EVENT_TABLE(MacroPlayAny, qmDialog)
  EVT_BUTTON(wxID_OK, MacroPlayAny::OnMacroPlayAnyOK)
  EVT_BUTTON(wxID_CANCEL, MacroPlayAny::OnMacroPlayAnyCancel)
  EVT_INIT_DIALOG(MacroPlayAny::OnDialogActivate)
wxEND_EVENT_TABLE()

MacroPlayAny::MacroPlayAny(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                           const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool MacroPlayAny::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                          const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void MacroPlayAny::Init() {
  preselectIndex = 0;
  macroList = nullptr;
  countField = nullptr;
  toEndBox = nullptr;
  macroStore = nullptr;
  playToEnd = false;
  selectedIndex = -1;
  repeatCount = 1;
}

void MacroPlayAny::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Select macro to play:")), 0, wxALL, 5);
  macroList = new wxListCtrl(this, 10776, wxDefaultPosition, wxSize(250, 150),
                             wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
  top->Add(macroList, 0, wxALL, 5);
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  top->Add(grid, 0, wxALL, 5);
  auto* countLabel = new wxStaticText(this, wxID_STATIC, wxGetTranslation("Specify number of times to repeat macro:"));
  countLabel->Wrap(200);
  grid->Add(countLabel, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  countField = new wxTextCtrl(this, 10777, wxString());
  grid->Add(countField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  grid->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Play macro to End of File")), 0,
            wxALIGN_CENTER_VERTICAL | wxALL, 5);
  toEndBox = new wxCheckBox(this, 10778, wxString());
  grid->Add(toEndBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void MacroPlayAny::OnDialogActivate(wxInitDialogEvent& event) {
  event.Skip();
  if (macroStore) {
    const wxArrayString names = macroStore->GetMacroList(false);
    const std::vector<Macro*> data = macroStore->GetMacroData(false);
    if (macroList->GetColumnCount() == 0) {
      macroList->InsertColumn(0, wxGetTranslation("Macro List"), wxLIST_FORMAT_LEFT);
      macroList->SetColumnWidth(0, 250);
    }
    for (size_t i = 0; i < names.size(); ++i) {
      macroList->InsertItem(long(i), names[i]);
      macroList->SetItemPtrData(long(i), wxUIntPtr(i < data.size() ? data[i] : nullptr));
    }
    const long rows = macroList->GetItemCount();
    if (rows > 0) {
      const long row = preselectIndex == -1 ? rows - 1 : preselectIndex;
      if (row >= 0 && row < rows) macroList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }
  }
  countField->SetValue(wxString::Format("%lld", static_cast<long long>(repeatCount)));
  toEndBox->SetValue(false);
}

void MacroPlayAny::OnMacroPlayAnyOK(wxCommandEvent&) {
  const long row = macroList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row >= 0) selectedIndex = int(row);
  playToEnd = toEndBox->GetValue();
  qmParseMacroCount(countField->GetValue(), repeatCount);
  EndModal(wxID_OK);
}

void MacroPlayAny::OnMacroPlayAnyCancel(wxCommandEvent&) {
  selectedIndex = -1;
  playToEnd = false;
  EndModal(wxID_CANCEL);
}

wxArrayPtrVoid MacroPlayAny::GetMacroData() const {
  wxArrayPtrVoid result;
  const long row = macroList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (row < 0) return result;
  void* macro = reinterpret_cast<void*>(macroList->GetItemData(row));
  for (int64_t i = 1; i <= repeatCount; ++i) result.Add(macro);
  return result;
}
