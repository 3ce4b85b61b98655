/*
 * Edits macros as text: the chosen macro's commands are turned into lines, and the lines are
 * parsed back into commands when the user agrees to update. Each entry of the choice carries its
 * Macro pointer as client data, and its position is also the macro's index in the store's lists of
 * names, keys, chords and flags. `currentMacro` is the index of the macro whose text is shown and
 * `changed` tells that the text may differ from its commands. InitLists fills the controls from
 * the store and has to run after Create; with no macros it leaves the editing controls disabled.
 */
#include "EditCreateMacro.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AddNewMacro.h"
#include "EvtData.h"
#include "MacroModify.h"
#include "macro.h"
#include "qmBitmapButton.h"
#include "qmBmpProvider.h"
#include "qmDocManager.h"
#include "qmKey.h"
#include "qmMacroFile.h"
#include "qmMacroText.h"
#include "qmMain.h"
#include "qmMessageBox.h"
#include "qmView.h"
#include "qmfunc.h"

namespace {

const long kDialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL | wxRESIZE_BORDER;

// Gives null when there is no main window or document manager, or when the current view is of
// another kind; callers must test it.
qmView* CurrentEditorView() {
  qmMain* main = qmWin();
  qmDocManager* manager = main ? main->GetDocManager() : nullptr;
  return manager ? dynamic_cast<qmView*>(manager->GetCurrentView()) : nullptr;
}

void TellNotSaved(bool notSaved) {
  if (qmMain* main = qmWin()) main->SetMacroNotSaved(notSaved);
}

}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(EditCreateMacro, qmDialog);

wxBEGIN_EVENT_TABLE(EditCreateMacro, qmDialog)
  EVT_CHOICE(10858, EditCreateMacro::OnSelectMacro)
  EVT_TEXT(10859, EditCreateMacro::OnItemTextMacroTextUpdated)
  EVT_BUTTON(10862, EditCreateMacro::OnAddCommand)
  EVT_LIST_ITEM_SELECTED(10860, EditCreateMacro::OnItemListCmdsSelected)
  EVT_LIST_ITEM_ACTIVATED(10860, EditCreateMacro::OnListDClick)
  EVT_BUTTON(10863, EditCreateMacro::OnAddParams)
  EVT_LIST_ITEM_ACTIVATED(10861, EditCreateMacro::OnParamListDClick)
  EVT_BUTTON(wxID_CLOSE, EditCreateMacro::OnCloseClick)
  EVT_BUTTON(10865, EditCreateMacro::OnNewMacroClick)
  EVT_BUTTON(10866, EditCreateMacro::OnModifyMacroClick)
  EVT_BUTTON(wxID_HELP, EditCreateMacro::OnHelpClick)
wxEND_EVENT_TABLE()

EditCreateMacro::EditCreateMacro(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                                 const wxSize& size, long style) {
  // Init clears the pointers that Create fills, so it must come first.
  Init();
  Create(parent, id, caption, pos, size, style);
}

// Only the two maps are deleted by hand. The controls are child windows and go with the dialog.
EditCreateMacro::~EditCreateMacro() {
  delete macFnMap;
  delete macFnIDMap;
}

bool EditCreateMacro::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                             const wxSize& size, long style) {
  SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
  qmDialog::Create(parent, id, caption, pos, size, style, "dialog");
  CreateControls();
  if (GetSizer()) GetSizer()->SetSizeHints(this);
  Centre();
  const wxBitmap add = qmBmpProvider::GetBmp16(30018, 0);
  addCmdButton->SetBitmap(add);
  addParamButton->SetBitmap(add);
  // Text events sent while the controls were being made don't count as an edit.
  changed = false;
  return true;
}

void EditCreateMacro::Init() {
  macroChoice = nullptr;
  macroText = nullptr;
  addCmdButton = nullptr;
  cmdList = nullptr;
  addParamButton = nullptr;
  paramList = nullptr;
  modifyButton = nullptr;
  macroFile = nullptr;
  macFnMap = nullptr;
  macFnIDMap = nullptr;
  changed = false;
  currentMacro = 0;
  findPending = false;
}

void EditCreateMacro::CreateControls() {
  auto* top = new wxBoxSizer(wxHORIZONTAL);
  SetSizer(top);

  auto* left = new wxBoxSizer(wxVERTICAL);
  top->Add(left, 2, wxEXPAND | wxBOTTOM, 5);
  left->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Macro:")), 0, wxALL, 5);
  macroChoice = new wxChoice(this, 10858, wxDefaultPosition, wxSize(250, -1));
  left->Add(macroChoice, 0, wxEXPAND | wxALL, 5);
  // Without wrapping, a line of the control is a line of the text, which AddCommand relies on when
  // it looks at the last one.
  macroText = new wxTextCtrl(this, 10859, wxString(), wxDefaultPosition, wxSize(250, 300), wxTE_MULTILINE | wxTE_DONTWRAP);
#ifdef __WXOSX__
  // The system would otherwise swap typed quotes and dashes for typographic ones, and the macro
  // parser would get different characters.
  macroText->OSXDisableAllSmartSubstitutions();
#endif
  left->Add(macroText, 1, wxEXPAND | wxALL, 5);
  macroText->Bind(wxEVT_KEY_DOWN, &EditCreateMacro::OnKeyDown, this);

  auto* middle = new wxBoxSizer(wxVERTICAL);
  top->Add(middle, 1, wxEXPAND | wxBOTTOM, 5);
  auto* upper = new wxBoxSizer(wxHORIZONTAL);
  middle->Add(upper, 2, wxEXPAND | wxALL, 0);
  addCmdButton = new qmBitmapButton(this, 10862, wxNullBitmap, wxDefaultPosition, wxSize(32, 32), wxBU_AUTODRAW);
  upper->Add(addCmdButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* cmdColumn = new wxBoxSizer(wxVERTICAL);
  upper->Add(cmdColumn, 1, wxEXPAND | wxALL, 0);
  cmdColumn->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Command:")), 0, wxALL, 5);
  cmdList = new wxListCtrl(this, 10860, wxDefaultPosition, wxSize(150, 200), wxLC_REPORT);
  cmdColumn->Add(cmdList, 1, wxEXPAND | wxALL, 5);
  auto* lower = new wxBoxSizer(wxHORIZONTAL);
  middle->Add(lower, 1, wxEXPAND | wxALL, 0);
  addParamButton = new qmBitmapButton(this, 10863, wxNullBitmap, wxDefaultPosition, wxSize(32, 32), wxBU_AUTODRAW);
  lower->Add(addParamButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
  auto* paramColumn = new wxBoxSizer(wxVERTICAL);
  lower->Add(paramColumn, 1, wxEXPAND | wxALL, 0);
  paramColumn->Add(new wxStaticText(this, wxID_STATIC, wxGetTranslation("Non-numeric Parameters")), 0, wxALL, 5);
  paramList = new wxListCtrl(this, 10861, wxDefaultPosition, wxSize(150, 100), wxLC_REPORT);
  paramColumn->Add(paramList, 1, wxEXPAND | wxALL, 5);

  auto* right = new wxBoxSizer(wxVERTICAL);
  top->Add(right, 0, wxEXPAND | wxBOTTOM, 5);
  right->Add(new wxButton(this, wxID_CLOSE, wxGetTranslation("Close")), 0, wxEXPAND | wxALL, 5);
  right->Add(new wxButton(this, 10865, wxGetTranslation("New Macro"), wxDefaultPosition, wxSize(110, -1)), 0,
             wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
  modifyButton = new wxButton(this, 10866, wxGetTranslation("Modify"));
  right->Add(modifyButton, 0, wxEXPAND | wxALL, 5);
  right->Add(5, 5, 1, wxALL, 5);
  right->Add(new wxButton(this, wxID_HELP, wxGetTranslation("&Help")), 0, wxEXPAND | wxALL, 5);
}

// Sorting comes last because it compares the item data that PrepareCmdList attaches. From then on
// a command's position in the list is no longer its row in funcDescMacro.
void EditCreateMacro::InitLists() {
  PrepareCmdList();
  PrepareMacroList();
  if (paramList->GetColumnCount() == 0) paramList->InsertColumn(0, wxGetTranslation("Parameters"));
  paramList->SetColumnWidth(0, 150);
  cmdList->SortItems(&EditCreateMacro::CmdListCompareFunc, 0);
}

// The list hands over the items' data, here CmdItem pointers, not their positions. An item without
// data counts as equal to any other.
int wxCALLBACK EditCreateMacro::CmdListCompareFunc(wxIntPtr a, wxIntPtr b, wxIntPtr) {
  const auto* x = reinterpret_cast<const CmdItem*>(a);
  const auto* y = reinterpret_cast<const CmdItem*>(b);
  if (!x || !y) return 0;
  return x->name.CmpNoCase(y->name);
}

// A table row gives up to two list entries, one for each of its names, with the same code and row.
// Both names lead to the code in macFnIDMap, but macFnMap holds one name per code, so the
// alternative name, added second, replaces the first there.
void EditCreateMacro::PrepareCmdList() {
  if (cmdList->GetColumnCount() == 0) cmdList->InsertColumn(0, wxGetTranslation("Macro Commands"));
  cmdList->SetColumnWidth(0, 150);
  delete macFnMap;
  delete macFnIDMap;
  macFnMap = new MacFnMap;
  macFnIDMap = new MacFnIDMap;
  auto add = [this](long row, const wxString& name, uint32_t code) {
    // The list position can differ from the table row, as rows may have no name or two. The
    // returned position is therefore the one used to attach the data.
    const long at = cmdList->InsertItem(row, name);
    (*macFnMap)[code] = name;
    (*macFnIDMap)[name] = uint8_t(code);
    cmdItems.push_back(std::unique_ptr<CmdItem>(new CmdItem{name, row}));
    // The list keeps a bare pointer. cmdItems owns each CmdItem through its own unique_ptr, so the
    // address stays valid when the vector grows.
    cmdList->SetItemPtrData(at, wxUIntPtr(cmdItems.back().get()));
  };
  for (long row = 0; row < kMacroCommandRows; ++row) {
    const MacroCommandDesc& d = funcDescMacro[row];
    if (d.name) add(row, wxString::FromUTF8(d.name), uint32_t(d.code));
    if (d.altName) add(row, wxString::FromUTF8(d.altName), uint32_t(d.code));
  }
}

// Names and macros are matched by position, and a name beyond the end of the macro list gets a
// null pointer, which MacroAt passes on to its callers.
void EditCreateMacro::PrepareMacroList() {
  if (macroFile) {
    const wxArrayString names = macroFile->GetMacroList();
    const std::vector<Macro*> data = macroFile->GetMacroData();
    for (size_t i = 0; i < names.size(); ++i)
      macroChoice->Append(names[i], i < data.size() ? static_cast<void*>(data[i]) : nullptr);
    if (macroChoice->GetCount() > 0) {
      // Setting the selection from code sends no choice event, so the macro has to be displayed
      // explicitly.
      macroChoice->SetSelection(0);
      DisplayMacro(0);
      currentMacro = 0;
      modifyButton->Enable();
      return;
    }
  }
  // Reached without a store as well as with an empty one. DisplayMacro enables the lists and the
  // text again once there is a macro to show.
  cmdList->Disable();
  paramList->Disable();
  macroText->Disable();
  modifyButton->Disable();
}

// Null stands for a negative index such as "no selection", an index past the end, or an entry
// without a macro.
Macro* EditCreateMacro::MacroAt(int index) const {
  if (index < 0 || unsigned(index) >= macroChoice->GetCount()) return nullptr;
  return static_cast<Macro*>(macroChoice->GetClientData(unsigned(index)));
}

void EditCreateMacro::DisplayMacro(unsigned index) {
  Macro* macro = MacroAt(int(index));
  if (!macro) return;
  // ChangeValue sends no text event, so showing a macro doesn't set `changed` the way typing does.
  macroText->ChangeValue(qmMacroToText(macro->commands, macroFile));
  cmdList->Enable();
  paramList->Enable();
  macroText->Enable();
}

// Writes the shown text into the macro at `index`, so that index must be the macro the text
// belongs to. Having no macro there counts as success, as there is nothing to save. False means
// the text could not be parsed; the user has then been told which line failed.
bool EditCreateMacro::SaveEditedMacro(int index) {
  Macro* macro = MacroAt(index);
  if (!macro) return true;
  findPending = false;
  std::vector<EvtData*> read;
  wxString caption, failedLine;
  // The whole text is parsed into a separate list first, so a faulty line leaves the macro's
  // present commands untouched.
  if (!qmMacroFromText(macroText->GetValue(), macro->Version(), macroFile, read, caption, failedLine)) {
    qmMessageBox(failedLine, caption, wxOK, this);
    return false;
  }
  // The macro owns its commands: the old ones are destroyed before the list is overwritten, and
  // the newly read ones become its own.
  macro->DestroyCommands();
  macro->commands = read;
  return true;
}

// Takes one macro out of the store by index. The macros after it move down by one, so indices
// collected earlier stay right only for those before it.
void EditCreateMacro::DeleteMacro(int index) {
  if (!macroFile) return;
  std::vector<Macro*> data = macroFile->GetMacroData();
  if (index < 0 || size_t(index) >= data.size()) return;
  data.erase(data.begin() + index);
  wxArrayString names = macroFile->GetMacroList();
  if (size_t(index) < names.size()) names.RemoveAt(size_t(index));
  // Done while the store's lists still have their old length, so `index` still means the macro
  // being removed.
  macroFile->RemoveHotKey(wxKeyTab::ApplicationTable(), index);
  macroFile->SetMacroList(names);
  // The store destroys the macro that is no longer in its list.
  macroFile->SetMacroData(data);
}

// Inserts the first selected command at the cursor. A line break goes in front if the last line of
// the text has anything but blanks, so after "TOP" the command starts a line of its own, while an
// empty text gets it without a blank line above.
void EditCreateMacro::AddCommand() {
  const long item = cmdList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (item < 0) return;
  wxString text = cmdList->GetItemText(item);
  const int lines = macroText->GetNumberOfLines();
  wxString last = lines > 0 ? macroText->GetLineText(lines - 1) : wxString();
  last.Trim(true).Trim(false);
  if (!last.empty()) text = "\r\n" + text;
  macroText->WriteText(text);
  changed = true;
}

void EditCreateMacro::AddParam() {
  const long item = paramList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
  if (item < 0) return;
  // The leading blank separates the parameter from the command or parameter before it.
  macroText->WriteText(" " + paramList->GetItemText(item));
}

int EditCreateMacro::Ask(const wxString& text) {
  return qmMessageBox(text, wxGetTranslation("Macros Changed!"), wxYES_NO | wxCANCEL, nullptr);
}

// When this runs the control has already moved to the new entry while `currentMacro` still names
// the macro on display. Edits are therefore saved to `currentMacro`, not to the selection.
void EditCreateMacro::OnSelectMacro(wxCommandEvent&) {
  if (macroChoice->GetCount() == 0) {
    modifyButton->Disable();
    return;
  }
  modifyButton->Enable();
  const int s = macroChoice->GetSelection();
  if (s != int(currentMacro) && changed) {
    const int answer = Ask(wxGetTranslation(
        "Macros have changed and not been updated. Do you wish to update macros first?"));
    if (answer == wxCANCEL) {
      macroChoice->SetSelection(int(currentMacro));
      DisplayMacro(currentMacro);
      return;
    }
    if (answer == wxYES) {
      // A text that can't be parsed puts the selection back on the edited macro, and `changed`
      // stays set.
      if (!SaveEditedMacro(int(currentMacro))) {
        macroChoice->SetSelection(int(currentMacro));
        DisplayMacro(currentMacro);
        return;
      }
      changed = false;
    }
  }
  if (s >= 0 && unsigned(s) < macroChoice->GetCount()) {
    currentMacro = uint32_t(s);
    DisplayMacro(currentMacro);
  }
}

void EditCreateMacro::OnItemTextMacroTextUpdated(wxCommandEvent& event) {
  changed = true;
  event.Skip();
}

// Any key counts as an edit here, even an arrow key. The event must be skipped on, or the control
// would not receive the typed character.
void EditCreateMacro::OnKeyDown(wxKeyEvent& event) {
  changed = true;
  event.Skip();
}

void EditCreateMacro::OnAddCommand(wxCommandEvent&) { AddCommand(); }
void EditCreateMacro::OnListDClick(wxListEvent&) { AddCommand(); }
void EditCreateMacro::OnAddParams(wxCommandEvent&) { AddParam(); }
void EditCreateMacro::OnParamListDClick(wxListEvent&) { AddParam(); }

void EditCreateMacro::OnItemListCmdsSelected(wxListEvent& event) {
  // Cleared first, so a command without parameters leaves an empty list and not those of the
  // command selected before.
  paramList->DeleteAllItems();
  // The event gives a position in the sorted list; the row in funcDescMacro comes from the item's
  // data. The parameter array ends with a null pointer.
  const auto* item = reinterpret_cast<const CmdItem*>(cmdList->GetItemData(event.GetIndex()));
  if (item && item->row >= 0 && item->row < kMacroCommandRows)
    if (const char* const* params = funcDescMacro[item->row].params)
      for (long i = 0; params[i]; ++i) paramList->InsertItem(i, wxString::FromUTF8(params[i]));
  event.Skip();
}

void EditCreateMacro::OnCloseClick(wxCommandEvent&) {
  if (changed) {
    const int answer = Ask(wxGetTranslation("Macros have changed and not been updated. Do you wish to update the macros?"));
    TellNotSaved(true);
    // Cancel keeps the dialog open. No closes it without writing the text back to the macro.
    if (answer == wxCANCEL) return;
    if (answer == wxYES) SaveEditedMacro(macroChoice->GetSelection());
  }
  EndModal(wxID_OK);
}

// Makes a macro, or empties an existing one of the same name, then selects it for editing. The
// settings are copied out of the definition dialog before anything is altered, so cancelling that
// dialog changes nothing.
void EditCreateMacro::OnNewMacroClick(wxCommandEvent&) {
  wxString name, hotKeyText;
  bool noCancelDialog = false, continueNotFound = false, replace = false;
  int replaceIndex = -1;
  qmView* view = CurrentEditorView();
  {
    AddNewMacro dialog(this, 10880, wxGetTranslation("Macro Definition"), wxDefaultPosition, wxSize(400, 300),
                       kDialogStyle);
    dialog.SetMacroFileObj(macroFile);
    if (dialog.ShowModal() != wxID_OK) return;
    name = dialog.GetMacName();
    hotKeyText = dialog.GetHotKey();
    noCancelDialog = !dialog.ShowCancelDlg();
    continueNotFound = dialog.ContinueOnSearchStr();
    replace = dialog.ReplaceExisting();
    replaceIndex = dialog.GetReplaceIndex();
  }
  if (qmMain* main = qmWin()) main->SetLastMacroIndex(-1);
  if (!macroFile) macroFile = qmMacroFile::GetInstance(3, false, nullptr, false, wxString());
  if (!macroFile) return;
  std::vector<uint32_t> hotKeys = macroFile->GetMacroHotKeys();
  std::vector<uint32_t> chords = macroFile->GetMacroChords();
  std::vector<uint32_t> flags = macroFile->GetMacroFlags();
  std::vector<Macro*> data = macroFile->GetMacroData();
  // The index was found in the list of names. If there is no macro at that position, a new one is
  // appended instead.
  if (replace && (replaceIndex < 0 || size_t(replaceIndex) >= data.size())) replace = false;

  // The field writes "Cmd + Shift + F7"; without blanks it is "Cmd+Shift+F7" when parsed. A text
  // that is empty or can't be parsed leaves `hotKey` at 0, which means no key.
  hotKeyText.Replace(" ", wxString());
  _wxKeyPress press;
  bool alt = false, control = false, shift = false, command = false;
  int code = 0;
  uint32_t hotKey = 0;
  if (wxStringToKey(hotKeyText.wc_str(), alt, control, shift, command, code)) {
    press.alt = alt, press.control = control, press.shift = shift, press.command = command, press.key = code;
    hotKey = qmMacroKeyPressToWord(press);
  }
  // The first flag is the opposite of its check box. With both boxes ticked, as the dialog starts,
  // the word is 0x40; with only the cancel box cleared it is 0xC0.
  uint32_t flagWord = 0;
  if (noCancelDialog) flagWord |= 0x80;
  if (continueNotFound) flagWord |= 0x40;

  Macro* macro;
  int index;
  wxKeyTab* table = wxKeyTab::ApplicationTable();
  if (replace) {
    // The macro of that name is emptied and takes the new key and options in its place.
    index = replaceIndex;
    macro = data[size_t(index)];
    macro->DestroyCommands();
    // The key, chord and flag lists may be shorter than the macro list, so each is checked by
    // itself.
    if (size_t(index) < hotKeys.size()) {
      // The old key is known only from this list, so its binding has to be removed before the
      // entry is overwritten.
      if (table && hotKeys[size_t(index)] != 0) {
        _wxKeyPress old;
        qmMacroKeyWordToPress(hotKeys[size_t(index)], old);
        if (_wxKeyCommand* bound = table->ShortCutByKey(&old)) table->RemoveKeyCommandExact(bound);
      }
      hotKeys[size_t(index)] = hotKey;
    }
    if (size_t(index) < chords.size()) chords[size_t(index)] = 0;
    if (size_t(index) < flags.size()) flags[size_t(index)] = flagWord;
    if (hotKey && table) {
      _wxKeyCommand binding;
      binding.first = press;
      // The command id carries the macro's position: index 2 gives kMacroHotKeyIdBase + 2. A macro
      // that changes position therefore needs its binding renewed.
      binding.id = kMacroHotKeyIdBase + index;
      table->AddKeyCommand(binding, true);
    }
  } else {
    // The new macro goes to the end, so its index is the count before it is appended. The lists
    // copied above are still without it.
    index = int(data.size());
    if (hotKey && table) {
      _wxKeyCommand binding;
      binding.first = press;
      binding.id = kMacroHotKeyIdBase + int(hotKeys.size());
      table->AddKeyCommand(binding, true);
    }
    macro = new Macro();
    // The first macro gets tag 0, a later one the store's current tag plus one.
    macro->tag = data.empty() ? 0 : int32_t(macroFile->GetCurrentMacroTag()) + 1;
    // The store takes the macro with its name, number, key and options.
    macroFile->AppendMacro(macro, name, hotKey, 0, flagWord);
  }
  // Only a replacement altered these copies. After an append they lack the new macro's entries,
  // and writing them back would drop its key and options.
  if (replace) {
    macroFile->SetMacroHotKeys(hotKeys);
    macroFile->SetMacroChords(chords);
    macroFile->SetMacroFlags(flags);
  }
  // The macro starts by setting the hex and column modes the current view has now, or both off
  // without a view, so that it doesn't depend on the mode at playback.
  macro->commands.push_back(qmNewMacroCommand(view && view->IsHexMode() ? qmMacHexOn : qmMacHexOff));
  macro->commands.push_back(
      qmNewMacroCommand(view && view->IsColumnMode() ? qmMacColumnModeOn : qmMacColumnModeOff));

  // A replaced macro keeps its Macro object, so its entry in the choice already points to the
  // right one.
  if (!replace) macroChoice->Append(name, static_cast<void*>(macro));
  macroChoice->SetSelection(index);
  macroText->ChangeValue(wxString());
  currentMacro = uint32_t(index);
  DisplayMacro(currentMacro);
  // With the cursor at the end, the next command added follows the two mode commands.
  macroText->SetInsertionPointEnd();
  modifyButton->Enable();
  changed = true;
  TellNotSaved(true);
}

// The edited text has to be in the macro before the Modify dialog opens, so any answer but Yes, or
// a text that can't be parsed, ends here.
void EditCreateMacro::OnModifyMacroClick(wxCommandEvent&) {
  if (changed) {
    const int answer = Ask(wxGetTranslation("Macros have changed and not been updated. Do you wish to update the macros?"));
    if (answer != wxYES) return;
    if (!SaveEditedMacro(macroChoice->GetSelection())) return;
    changed = false;
  }
  const int a = macroChoice->GetSelection();
  if (macroChoice->GetCount() > 0 && a >= 0 && macroFile) {
    const wxString kept = macroText->GetValue();
    MacroModify dialog(this, 10868, wxGetTranslation("Macro Modify"), wxDefaultPosition, wxSize(400, 300),
                       wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    dialog.SetMacroFileObj(macroFile);
    dialog.PrepareMacroList(a);
    if (dialog.ShowModal() == wxID_OK) {
      TellNotSaved(true);
      const std::vector<int> deletions = dialog.GetDelMacList();
      // Taken from the back so that, with ascending indices, the earlier ones stay right: for 1
      // and 3, deleting 1 first would make 3 mean the macro that was at 4.
      for (auto it = deletions.rbegin(); it != deletions.rend(); ++it) DeleteMacro(*it);
      // The entries of deleted macros still point to destroyed objects, so the choice is rebuilt
      // from the store.
      macroChoice->Clear();
      PrepareMacroList();
      const int count = int(macroChoice->GetCount());
      // Keeps the position where it can. With five macros and the last one selected, a is 4;
      // deleting one leaves a count of 4, so 3 is selected. When none are left from a single
      // macro, the result is -1 and nothing is selected.
      const int selected = a < count ? a : a - 1;
      if (selected >= 0) macroChoice->SetSelection(selected);
      currentMacro = uint32_t(selected < 0 ? 0 : selected);
      if (count > 0)
        macroText->SetValue(kept);
      else
        macroText->SetValue(wxString());
      wxArrayString names;
      for (unsigned i = 0; i < macroChoice->GetCount(); ++i) names.Add(macroChoice->GetString(i));
      macroFile->SetMacroList(names);
      // The dialog's keys, chords and flags must be in the store before LoadHotKeys runs, as the
      // key table is filled from there.
      macroFile->SetMacroHotKeys(dialog.GetMacroHotKeys());
      macroFile->SetMacroChords(dialog.GetMacroChords());
      macroFile->SetMacroFlags(dialog.GetMacroFlags());
      macroFile->LoadHotKeys(wxKeyTab::ApplicationTable());
      DisplayMacro(currentMacro);
    }
    modifyButton->Enable();
  }
  // Overrides the Enable above when the last macro has been deleted.
  if (macroChoice->GetCount() == 0) modifyButton->Disable();
}

void EditCreateMacro::OnHelpClick(wxCommandEvent&) {
  if (qmMain* main = qmWin()) main->DisplayHelpTopicModal(wxGetTranslation("Edit Macro Command"), this);
}
