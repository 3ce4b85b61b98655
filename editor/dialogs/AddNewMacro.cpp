/*
 * Collects the settings of one macro and leaves them in the controls, so the getters work once
 * Create has run and for as long as the dialog object lives. The check for a duplicate name needs
 * a store passed through SetMacroFileObj before the dialog is shown; without one it is skipped.
 * Key events in the hot-key field go to two free functions that write the key as text. OK reads
 * that text back, may take the key from its present command, and leaves binding it to the macro to
 * the caller.
 */
#include "AddNewMacro.h"

#include <wx/checkbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "qmKey.h"
#include "qmMacroFile.h"
#include "qmMessageBox.h"
#include "qmfunc.h"

namespace {

struct KeyName {
  int code;
  const char* name;
};
// Codes that are neither digits of the number pad nor F keys, which are computed before this table
// is searched. An empty name means the key is known but shows no text, so its code isn't turned
// into a character.
const KeyName kKeyNames[] = {
    {8, "BACKSPACE"}, {9, "TAB"}, {13, "RETURN"}, {27, "ESC"}, {32, "SPACE"}, {127, "DEL"},
    {306, "Shift+"}, {307, "Alt+"}, {308, "Cmd+"}, {311, "CAPSLOCK"}, {312, "END"}, {313, "HOME"},
    {314, "LEFT ARROW"}, {315, "UP ARROW"}, {316, "RIGHT ARROW"}, {317, "DOWN ARROW"}, {322, "INS"},
    {364, "NUMLOCK"}, {365, "SCROLLLOCK"}, {366, "PGUP"}, {367, "PGDN"}, {368, ""}, {370, "Num ENTER"},
    {375, "Num Home"}, {376, "Num Left"}, {377, "Num Up"}, {378, "Num Right"}, {379, "Num Down"},
    {380, "Num PgUp"}, {381, "Num PgDn"}, {382, "Num End"}, {383, ""}, {384, "Num Ins"}, {385, "Num Del"},
    {387, "Num *"}, {388, "Num Add"}, {389, ""}, {390, "Num -"}, {391, "Num ."}, {392, "Num /"},
    {396, "XCtrl+"},
};

}  // namespace

// Two ranges are computed: 324 to 333 give "Num 0" to "Num 9" (327 is "Num 3") and 340 to 363 give
// "F1" to "F24" (346 is "F7"). A code found nowhere is taken as a character, so 65 gives "A".
wxString _wxKeyPress::KeyCodeToStr(int code) {
  if (code == 0) return wxString();
  if (code >= 324 && code <= 333) return wxGetTranslation(wxString::Format("Num %d", code - 324));
  if (code >= 340 && code <= 363) return wxGetTranslation(wxString::Format("F%d", code - 339));
  for (const KeyName& k : kKeyNames)
    if (k.code == code) return *k.name ? wxGetTranslation(k.name) : wxString();
  return wxString(wxUniChar(code));
}

wxIMPLEMENT_DYNAMIC_CLASS(AddNewMacro, qmDialog);

wxBEGIN_EVENT_TABLE(AddNewMacro, qmDialog)
  EVT_BUTTON(wxID_OK, AddNewMacro::OnOKClick)
  EVT_BUTTON(wxID_CANCEL, AddNewMacro::OnCancelClick)
wxEND_EVENT_TABLE()

AddNewMacro::AddNewMacro(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  Init();
  Create(parent, id, caption, pos, size, style);
  // The field exists only after Create, so the handlers are bound here. They don't skip the event,
  // which keeps the control from also typing the pressed character.
  hotKeyField->Bind(wxEVT_KEY_DOWN, &AddNewMacro::OnHKeyPress, this);
  hotKeyField->Bind(wxEVT_KEY_UP, &AddNewMacro::OnHKeyUp, this);
}

bool AddNewMacro::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style);
  CreateControls();
  // Fits the dialog to its controls and makes that its minimum, so the size passed in is only a
  // starting value.
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  return true;
}

void AddNewMacro::Init() {
  nameField = nullptr;
  showCancelBox = nullptr;
  continueBox = nullptr;
  hotKeyField = nullptr;
  macroStore = nullptr;
  replaceExisting = false;
  replaceIndex = -1;
}

void AddNewMacro::CreateControls() {
  auto* top = new wxFlexGridSizer(0, 1, 0, 0);
  SetSizer(top);
  auto* nameBox = new wxBoxSizer(wxVERTICAL);
  top->Add(nameBox, 0, wxALL, 5);
  nameBox->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Macro Name:")), 0, wxALL, 5);
  nameField = new wxTextCtrl(this, 10881, wxString(), wxDefaultPosition, wxSize(250, -1), 0);
  nameBox->Add(nameField, 0, wxALL, 5);
  auto* options = new wxBoxSizer(wxVERTICAL);
  top->Add(options, 0, wxALL, 5);
  showCancelBox = new wxCheckBox(this, 10882, wxGetTranslation("Show Cancel dialog for this macro"));
  showCancelBox->SetValue(true);
  options->Add(showCancelBox, 0, wxALL, 5);
  continueBox = new wxCheckBox(this, 10883, wxGetTranslation("Continue if search string not found"));
  continueBox->SetValue(true);
  options->Add(continueBox, 0, wxALL, 5);
  auto* keyRow = new wxBoxSizer(wxHORIZONTAL);
  top->Add(keyRow, 0, wxALL, 5);
  keyRow->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Hotkey:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  hotKeyField = new wxTextCtrl(this, 10000, wxString(), wxDefaultPosition, wxSize(180, -1), 0);
  keyRow->Add(hotKeyField, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  top->Add(qmOkCancelButtons(this), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
}

wxString AddNewMacro::GetMacName() const { return nameField->GetValue(); }
wxString AddNewMacro::GetHotKey() const { return hotKeyField->GetValue(); }
bool AddNewMacro::ShowCancelDlg() const { return showCancelBox->GetValue(); }
bool AddNewMacro::ContinueOnSearchStr() const { return continueBox->GetValue(); }

void AddNewMacro::OnOKClick(wxCommandEvent&) {
  // An earlier OK may have set these and then been stopped at the key question. The name can have
  // changed since, so the old answer must not survive.
  replaceExisting = false;
  replaceIndex = -1;
  const wxString name = nameField->GetValue();
  if (macroStore) {
    const wxArrayString names = macroStore->GetMacroList(false);
    for (size_t i = 0; i < names.size(); ++i) {
      // Names are compared with case, and unnamed macros are passed over, so an empty name never
      // asks about replacing one.
      if (names[i].empty() || names[i] != name) continue;
      // Any answer but Yes returns without EndModal, which leaves the dialog open for another
      // name.
      if (qmMessageBox(wxGetTranslation("Do you wish to delete the existing macro with this name?"),
                       wxGetTranslation("Macro name already exists!"), wxYES_NO, nullptr) != wxYES)
        return;
      replaceExisting = true;
      replaceIndex = int(i);
      break;
    }
  }
  const wxString key = hotKeyField->GetValue();
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (key.empty() || !table || !table->FindCurrentAssignment(key, wxString())) {
    EndModal(wxID_OK);
    return;
  }
  if (qmMessageBox(wxGetTranslation("Defined Key is used for another command.\nDo you want to assign it with this macro anyway?"),
                   wxGetTranslation("Key already assigned!"), wxYES_NO, this) != wxYES)
    return;
  // The table is asked to remove a binding by its key, so only the `first` part of the pattern is
  // filled. The command's new binding is not added here.
  _wxKeyCommand pattern;
  bool alt = false, control = false, shift = false, command = false;
  int code = 0;
  wxStringToKey(key.wc_str(), alt, control, shift, command, code);
  pattern.first.alt = alt, pattern.first.control = control, pattern.first.shift = shift;
  pattern.first.command = command, pattern.first.key = code;
  table->RemoveKeyCommand(pattern);
  EndModal(wxID_OK);
}

void AddNewMacro::OnCancelClick(wxCommandEvent&) { EndModal(wxID_CANCEL); }

// The prefixes come in a fixed order whatever the order of pressing. Shift alone writes "Shift + "
// and F7 with it then gives "Shift + F7".
void qmHotKeyFieldKeyDown(wxTextCtrl* hotKeyField, wxKeyEvent& event) {
  const int code = event.GetKeyCode();
  const wxString name = _wxKeyPress::KeyCodeToStr(code);
  if (event.CmdDown() || event.RawControlDown() || event.AltDown() || event.ShiftDown() || event.MetaDown()) {
    wxString prefixes;
    if (event.CmdDown()) prefixes += "Cmd + ";
#ifdef __WXOSX__
    // Elsewhere the Control key is the Command key and shows as "Cmd".
    if (event.RawControlDown()) prefixes += "Ctrl + ";
#endif
    if (event.AltDown()) prefixes += "Alt + ";
    if (event.ShiftDown()) prefixes += "Shift + ";
    hotKeyField->SetValue(prefixes);
    // Codes 306 to 308 and 396 are modifiers reporting their own press, whose prefix is already
    // there. Backspace (8) and Delete (127) with a modifier also leave just the prefixes.
    if (code != 8 && code != 127 && (code < 306 || code > 308) && code != 396) {
      hotKeyField->ChangeValue(prefixes + name);
      hotKeyField->SetInsertionPointEnd();
    }
  } else if (code == 8 || code == 127) {
    hotKeyField->SetValue(wxString());
  } else {
    hotKeyField->SetValue(name);
  }
}

void qmHotKeyFieldKeyUp(wxTextCtrl* hotKeyField, wxKeyEvent& event) {
  wxString text = hotKeyField->GetValue();
  // A prefix ends in a blank, so "Shift + " must be trimmed to "Shift +" before the test for "+"
  // can match. A finished "Shift + F7" doesn't end in "+" and stays when Shift is let go.
  text.Trim(true).Trim(false);
  const int code = event.GetKeyCode();
  if (code >= 306 && code <= 308 && text.EndsWith("+")) hotKeyField->SetValue(wxString());
}

void AddNewMacro::OnHKeyPress(wxKeyEvent& event) { qmHotKeyFieldKeyDown(hotKeyField, event); }

void AddNewMacro::OnHKeyUp(wxKeyEvent& event) { qmHotKeyFieldKeyUp(hotKeyField, event); }
