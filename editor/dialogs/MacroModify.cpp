#include "MacroModify.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AddNewMacro.h"
#include "macro.h"
#include "qmMacroFile.h"
#include "qmMessageBox.h"
#include "qmfunc.h"

namespace {

const char kDeletedSuffix[] = " - Deleted!";

}  // namespace

wxString qmMacroHotKeyText(uint32_t word) {
  if (word == 0) return wxString();
  _wxKeyPress press;
  qmMacroKeyWordToPress(word, press);
  wxString text;
  if (press.control) text += wxGetTranslation("Ctrl + ");
  if (press.command) text += wxGetTranslation("Cmd + ");
  if (press.alt) text += wxGetTranslation("Alt + ");
  if (press.shift) text += wxGetTranslation("Shift + ");
  text += _wxKeyPress::KeyCodeToStr(press.key);
  text.Replace("XCtrl", "Ctrl");
  return text;
}

wxIMPLEMENT_DYNAMIC_CLASS(MacroModify, qmDialog);

wxBEGIN_EVENT_TABLE(MacroModify, qmDialog)
  EVT_INIT_DIALOG(MacroModify::OnInit)
  EVT_LIST_ITEM_SELECTED(10870, MacroModify::OnLISTMACROsSelected)
  EVT_BUTTON(10000, MacroModify::OnDelMacroClick)
  EVT_BUTTON(10001, MacroModify::OnRenameMacroClick)
  EVT_CHECKBOX(10872, MacroModify::OnChanged)
  EVT_CHECKBOX(10873, MacroModify::OnChanged)
  EVT_TEXT(10002, MacroModify::OnChanged)
  EVT_BUTTON(wxID_OK, MacroModify::OnMacOKClick)
  EVT_BUTTON(wxID_CANCEL, MacroModify::OnCancelClick)
  EVT_CLOSE(MacroModify::OnCloseWindow)
wxEND_EVENT_TABLE()

MacroModify::MacroModify(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
  hotKeyField->Bind(wxEVT_KEY_DOWN, &MacroModify::OnHKeyPress, this);
  hotKeyField->Bind(wxEVT_KEY_UP, &MacroModify::OnHKeyUp, this);
}

bool MacroModify::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void MacroModify::Init() {
  macroList = nullptr;
  deleteButton = nullptr;
  renameButton = nullptr;
  showCancelBox = nullptr;
  continueBox = nullptr;
  hotKeyField = nullptr;
  okButton = nullptr;
  macroStore = nullptr;
  lastRow = -1;
  currentFirst = _wxKeyPress();
  currentSecond = _wxKeyPress();
}

void MacroModify::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  auto* grid = new wxFlexGridSizer(2, 2, 0, 0);
  grid->AddGrowableRow(0);
  grid->AddGrowableRow(1);
  grid->AddGrowableCol(0);
  grid->AddGrowableCol(1);
  top->Add(grid, 1, wxEXPAND | wxALL, 5);

  auto* listColumn = new wxBoxSizer(wxVERTICAL);
  grid->Add(listColumn, 1, wxEXPAND | wxALL, 5);
  listColumn->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Select Macro:")), 0, wxALL, 5);
  macroList = new wxListCtrl(this, 10870, wxDefaultPosition, wxSize(300, 150), wxLC_REPORT | wxLC_SINGLE_SEL);
  listColumn->Add(macroList, 1, wxEXPAND | wxALL, 5);

  auto* buttons = new wxBoxSizer(wxVERTICAL);
  grid->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  deleteButton = new wxButton(this, 10000, wxGetTranslation("Delete"));
  buttons->Add(deleteButton, 0, wxEXPAND | wxALL, 5);
  renameButton = new wxButton(this, 10001, wxGetTranslation("Rename"));
  buttons->Add(renameButton, 0, wxEXPAND | wxALL, 5);

  auto* boxes = new wxBoxSizer(wxVERTICAL);
  grid->Add(boxes, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  showCancelBox = new wxCheckBox(this, 10872, wxGetTranslation("Show Cancel dialog for this macro"));
  showCancelBox->SetValue(false);
  boxes->Add(showCancelBox, 0, wxALL, 5);
  continueBox = new wxCheckBox(this, 10873, wxGetTranslation("Continue if search string not found"));
  continueBox->SetValue(false);
  boxes->Add(continueBox, 0, wxALL, 5);

  auto* frame = new wxStaticBoxSizer(new wxStaticBox(this, wxID_ANY, wxString()), wxHORIZONTAL);
  grid->Add(frame, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  frame->Add(new wxStaticText(frame->GetStaticBox(), wxID_STATIC, wxGetTranslation("Hotkey:")), 0,
             wxALIGN_CENTER_VERTICAL | wxALL, 5);
  frame->Add(25, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 0);
  hotKeyField = new wxTextCtrl(frame->GetStaticBox(), 10002, wxString(), wxDefaultPosition, wxSize(200, -1));
  frame->Add(hotKeyField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  okButton = static_cast<wxButton*>(FindWindow(wxID_OK));
  if (okButton) okButton->Disable();
}

void MacroModify::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  if (okButton) okButton->Disable();
}

long MacroModify::SelectedRow() const { return macroList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); }

bool MacroModify::Marked(long row) const {
  auto* macro = reinterpret_cast<Macro*>(macroList->GetItemData(row));
  return macro && macro->deleted;
}

void MacroModify::PrepareMacroList(int row) {
  if (!macroStore) return;
  hotKeys = macroStore->GetMacroHotKeys();
  chords = macroStore->GetMacroChords();
  flags = macroStore->GetMacroFlags();
  if (macroList->GetColumnCount() == 0) {
    macroList->InsertColumn(0, wxGetTranslation("List of Macros"), wxLIST_FORMAT_LEFT);
    macroList->SetColumnWidth(0, 300);
  }
  const wxArrayString names = macroStore->GetMacroList(false);
  const std::vector<Macro*> data = macroStore->GetMacroData(false);
  for (size_t i = 0; i < names.size(); ++i) {
    const long at = macroList->InsertItem(long(i), names[i]);
    macroList->SetItemPtrData(at, wxUIntPtr(i < data.size() ? data[i] : nullptr));
  }
  if (macroList->GetItemCount() > 0 && row >= 0 && row < macroList->GetItemCount()) {
    const bool okEnabled = okButton && okButton->IsEnabled();
    lastRow = row;
    macroList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    DisplayMacroDetails(row);
    if (okButton && !okEnabled) okButton->Disable();
  }
}

void MacroModify::SelectMacro(int row) {
  if (row < 0 || row >= macroList->GetItemCount()) return;
  const bool okEnabled = okButton && okButton->IsEnabled();
  lastRow = row;
  macroList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  DisplayMacroDetails(row);
  if (okButton) okButton->Enable(okEnabled);
}

void MacroModify::DisplayMacroDetails(int row) {
  hotKeyField->SetValue(wxString());
  if (row >= 0 && size_t(row) < hotKeys.size()) {
    qmMacroKeyWordToPress(hotKeys[row], currentFirst);
    if (size_t(row) < chords.size()) qmMacroKeyWordToPress(chords[row], currentSecond);
    hotKeyField->SetValue(qmMacroHotKeyText(hotKeys[row]));
  }
  if (row >= 0 && size_t(row) < flags.size()) {
    continueBox->SetValue((flags[row] & 0x40) != 0);
    showCancelBox->SetValue((flags[row] & 0x80) == 0);
  }
}

void MacroModify::OnLISTMACROsSelected(wxListEvent& event) {
  const bool okEnabled = okButton && okButton->IsEnabled();
  const long row = event.GetIndex();
  if (row < 0) return;
  deleteButton->SetLabel(Marked(row) ? wxGetTranslation("Undelete") : wxGetTranslation("Delete"));
  DisplayMacroDetails(int(row));
  lastRow = row;
  if (okButton && !okEnabled) okButton->Disable();
}

void MacroModify::OnChanged(wxCommandEvent&) {
  if (okButton) okButton->Enable();
}

void MacroModify::OnDelMacroClick(wxCommandEvent&) {
  const long row = SelectedRow();
  if (row < 0) return;
  auto* macro = reinterpret_cast<Macro*>(macroList->GetItemData(row));
  if (macro && macro->deleted) {
    if (qmMessageBox(wxGetTranslation("Do you want to undelete this macro?"), wxGetTranslation("Confirm UnDelete!"),
                     wxYES_NO, nullptr) != wxYES)
      return;
    if (okButton) okButton->Enable();
    deleteButton->SetLabel(wxGetTranslation("Delete"));
    wxString text = macroList->GetItemText(row);
    text.Replace(kDeletedSuffix, wxString());
    macroList->SetItemText(row, text);
    macro->deleted = false;
    auto at = std::find(pendingDeletions.begin(), pendingDeletions.end(), int(row));
    if (at != pendingDeletions.end()) pendingDeletions.erase(at);
    return;
  }
  if (qmMessageBox(wxGetTranslation("Do you want to delete this macro?"), wxGetTranslation("Confirm Delete!"), wxYES_NO,
                   nullptr) != wxYES)
    return;
  if (okButton) okButton->Enable();
  pendingDeletions.push_back(int(row));
  wxString text = macroList->GetItemText(row);
  if (!text.empty() && text.Last() == wxUniChar(0)) text.RemoveLast();
  macroList->SetItemText(row, text + kDeletedSuffix);
  if (macro) macro->deleted = true;
  deleteButton->SetLabel(wxGetTranslation("Undelete"));
}

void MacroModify::OnRenameMacroClick(wxCommandEvent&) {
  const long row = SelectedRow();
  if (row < 0) return;
  if (Marked(row)) {
    qmMessageBox(wxGetTranslation("Macro deleted! Press Delete again to undelete it?"),
                 wxGetTranslation("Confirm UnDelete!"), wxOK, nullptr);
    return;
  }
  RenameMacro dialog(this, 10869, wxGetTranslation("Rename Macro"), wxDefaultPosition, wxSize(400, 300),
                     wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
  dialog.SetOldMacName(macroList->GetItemText(row));
  if (dialog.ShowModal() != wxID_OK) return;
  if (okButton) okButton->Enable();
  macroList->SetItemText(row, dialog.GetNewMacName());
}

bool MacroModify::SaveLastSelection() {
  if (lastRow < 0) return false;
  const long selected = SelectedRow();
  if (selected >= 0 && Marked(selected)) return true;
  const size_t row = size_t(lastRow);
  const wxString firstText = hotKeyField->GetValue();
  const wxString secondText;
  if (!firstText.empty() || !secondText.empty()) {
    _wxKeyPress first, second;
    bool alt = false, control = false, shift = false, command = false;
    int key = 0;
    wxString compact = firstText;
    compact.Replace(" ", wxString());
    if (wxStringToKey(compact.wc_str(), alt, control, shift, command, key)) {
      first.alt = alt, first.control = control, first.shift = shift, first.command = command, first.key = key;
      if (wxStringToKey(secondText.wc_str(), alt, control, shift, command, key))
        second.alt = alt, second.control = control, second.shift = shift, second.command = command, second.key = key;
    }
    if (first != currentFirst || second != currentSecond) {
      wxKeyTab* table = wxKeyTab::ApplicationTable();
      if (table && table->FindCurrentAssignment(compact, secondText)) {
        if (qmMessageBox(wxGetTranslation("Defined Key is used for another command.\nDo you want to assign it with "
                                          "this macro anyway?"),
                         wxGetTranslation("Key already assigned!"), wxYES_NO, this) == wxNO)
          return false;
        if (row < hotKeys.size() && hotKeys[row] != 0) {
          // The macro gives up its old key.
          _wxKeyPress oldFirst, oldSecond;
          qmMacroKeyWordToPress(hotKeys[row], oldFirst);
          if (row < chords.size() && chords[row] != 0) qmMacroKeyWordToPress(chords[row], oldSecond);
          if (_wxKeyCommand* bound = table->ShortCutByKey(&oldFirst, &oldSecond)) table->RemoveKeyCommandExact(bound);
          // A macro that has the new key loses it.
          _wxKeyCommand wanted;
          wanted.first = first;
          wanted.second = second;
          if (macroStore) {
            const int other = macroStore->FindHotKeyInMacros(&wanted);
            if (other >= 0) {
              if (_wxKeyCommand* bound = table->ShortCutByKey(&first, second.key ? &second : nullptr))
                table->RemoveKeyCommandExact(bound);
              macroStore->EraseMacroHotKey(&wanted);
              if (size_t(other) < hotKeys.size()) hotKeys[other] = 0;
              if (size_t(other) < chords.size()) chords[other] = 0;
              if (size_t(other) < flags.size()) flags[other] = 0;
            }
          }
          currentFirst = first;
          currentSecond = second;
        }
      }
    }
    if (row < hotKeys.size()) hotKeys[row] = qmMacroKeyPressToWord(first);
    if (row < chords.size()) chords[row] = qmMacroKeyPressToWord(second);
  }
  if (row < flags.size()) {
    if (showCancelBox->GetValue())
      flags[row] &= ~0x80u;
    else
      flags[row] |= 0x80u;
    if (continueBox->GetValue())
      flags[row] |= 0x40u;
    else
      flags[row] &= ~0x40u;
  }
  return true;
}

void MacroModify::OnMacOKClick(wxCommandEvent&) {
  wxArrayString names;
  for (long i = 0; i < macroList->GetItemCount(); ++i) names.Add(macroList->GetItemText(i));
  if (!SaveLastSelection()) return;
  if (macroStore) macroStore->SetMacroList(names);
  std::sort(pendingDeletions.begin(), pendingDeletions.end());
  for (auto it = pendingDeletions.rbegin(); it != pendingDeletions.rend(); ++it) {
    const size_t row = size_t(*it);
    if (row < hotKeys.size()) hotKeys.erase(hotKeys.begin() + row);
    if (row < chords.size()) chords.erase(chords.begin() + row);
    if (row < flags.size()) flags.erase(flags.begin() + row);
  }
  EndModal(wxID_OK);
}

void MacroModify::CancelMarks() {
  pendingDeletions.clear();
  for (long i = 0; i < macroList->GetItemCount(); ++i)
    if (auto* macro = reinterpret_cast<Macro*>(macroList->GetItemData(i))) macro->deleted = false;
}

void MacroModify::OnCancelClick(wxCommandEvent&) {
  CancelMarks();
  EndModal(wxID_CANCEL);
}

void MacroModify::OnCloseWindow(wxCloseEvent&) {
  CancelMarks();
  if (IsModal()) EndModal(wxID_CANCEL);
}

void MacroModify::OnHKeyPress(wxKeyEvent& event) { qmHotKeyFieldKeyDown(hotKeyField, event); }

void MacroModify::OnHKeyUp(wxKeyEvent& event) { qmHotKeyFieldKeyUp(hotKeyField, event); }

wxIMPLEMENT_DYNAMIC_CLASS(RenameMacro, qmDialog);

wxBEGIN_EVENT_TABLE(RenameMacro, qmDialog)
wxEND_EVENT_TABLE()

RenameMacro::RenameMacro(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
}

bool RenameMacro::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre(wxBOTH);
  return true;
}

void RenameMacro::Init() { nameField = nullptr; }

void RenameMacro::CreateControls() {
  auto* top = new wxBoxSizer(wxVERTICAL);
  SetSizer(top);
  top->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Macro Name:")), 0, wxALL, 5);
  nameField = new wxTextCtrl(this, 10871, wxString(), wxDefaultPosition, wxSize(250, -1));
  top->Add(nameField, 0, wxEXPAND | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

void RenameMacro::SetOldMacName(const wxString& name) { nameField->SetValue(name); }

wxString RenameMacro::GetNewMacName() const { return nameField->GetValue(); }
