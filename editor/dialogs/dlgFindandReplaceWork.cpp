// The Find and Replace dialog between and at its requests: the eight actions that store the
// options and send a request to the main window, the keys of its fields and panes, the focus,
// which controls enable which, the option boxes that store themselves and the where lists that
// follow the open project and the favourite files.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/collpane.h>
#include <wx/combobox.h>
#include <wx/dirdlg.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <cstdint>

#include "EvtData.h"
#include "dlgFindandReplace.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmEventTypes.h"
#include "qmMain.h"
#include "qmBitmapButton.h"
#include "qmTextCtrlWithUndo.h"

namespace {

constexpr uint32_t frWorkKeepSetUp = 0x1000;
constexpr int frWorkAllOpen = 2;
constexpr int frWorkFavorites = 3;
constexpr int frWorkProject = 4;
constexpr int frWorkListed = 5;

// The where code of an in-files list's selection; no selection counts as files listed.
int frWorkWhereCode(const wxChoice* choice) {
  const int index = choice ? choice->GetSelection() : wxNOT_FOUND;
  if (index == wxNOT_FOUND) return frWorkListed;
  return static_cast<int>(reinterpret_cast<intptr_t>(choice->GetClientData(static_cast<unsigned>(index))));
}

// Shift held and no other modifier, read from the keyboard at this moment (the pointer's
// modifier mask as well: the key map reports only the left-hand modifier keys).
bool frWorkShiftAlone() {
  const wxMouseState mouse = wxGetMouseState();
  const bool shift = wxGetKeyState(WXK_SHIFT) || mouse.ShiftDown();
  const bool control = wxGetKeyState(WXK_CONTROL) || mouse.ControlDown();
  const bool alt = wxGetKeyState(WXK_ALT) || mouse.AltDown();
  const bool meta = wxGetKeyState(WXK_WINDOWS_LEFT) || wxGetKeyState(WXK_WINDOWS_RIGHT) || mouse.MetaDown();
  return shift && !control && !alt && !meta;
}

// Presses a button the way a dialog presses one from code: only a shown and enabled button acts.
void frWorkPress(wxWindow* window) {
  auto* button = wxDynamicCast(window, wxButton);
  if (!button || !button->IsShown() || !button->IsEnabled()) return;
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->GetEventHandler()->ProcessEvent(click);
}

// Adds an entry with its code to the list when it lacks it (`wanted`), or deletes it. True when
// the list's selection was deleted.
bool frWorkFollow(wxChoice* choice, const wxString& text, int code, bool wanted) {
  if (!choice) return false;
  const int index = choice->FindString(text, false);
  if (wanted && index == wxNOT_FOUND) {
    choice->Append(text, reinterpret_cast<void*>(static_cast<intptr_t>(code)));
  } else if (!wanted && index != wxNOT_FOUND) {
    const bool selected = choice->GetSelection() == index;
    choice->Delete(static_cast<unsigned>(index));
    if (selected) choice->SetSelection(wxNOT_FOUND);
    return selected;
  }
  return false;
}

}  // namespace

// ---- the requests ----

void dlgFindandReplace::SendRequest(int type, int command, bool extend, uint32_t state, const AllOpenFiles* files) {
  EvtData record(nullptr, nullptr);
  record.kind = static_cast<uint32_t>(type);
  record.extend = extend;
  record.command = static_cast<uint32_t>(command);
  record.state = state;
  if (files) record.openFiles = *files;
  kor::korCommandEvent event(qmEVT_FINDREPLACE, GetId());
  event.SetEventObject(this);
  event.SetClientData(&record);
  // Synchronous: the record lives until the main window is done with it.
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void dlgFindandReplace::RunViewAction(int type, int command, bool extend, bool mayContinue) {
  if (qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl()) AddToHistory(find->GetValue(), findHistory);
  if (qmTextCtrlWithUndo* replace = GetCurrentReplaceWithCtrl()) AddToHistory(replace->GetValue(), replaceHistory);
  SaveSettings();
  SaveFindValue();
  if (messageLine) messageLine->SetLabel(wxEmptyString);
  SendRequest(type, command, extend, !modified && mayContinue ? frWorkKeepSetUp : 0, nullptr);
  modified = false;
}

bool dlgFindandReplace::FindMayContinue() const {
  return findWhere->GetSelection() == 1 || findHighlightAll->GetValue() || findSearchColumn->GetValue();
}

bool dlgFindandReplace::ReplaceMayContinue() const {
  return replaceWhere->GetSelection() == 1 || replaceSearchColumn->GetValue();
}

void dlgFindandReplace::OnBtnFindNextClick(wxCommandEvent&) { RunViewAction(0, 1, frWorkShiftAlone(), FindMayContinue()); }
void dlgFindandReplace::OnBtnFindPreviousClick(wxCommandEvent&) {
  RunViewAction(0, 0, frWorkShiftAlone(), FindMayContinue());
}
void dlgFindandReplace::OnBtnFindCountAllClick(wxCommandEvent&) { RunViewAction(0, 2, false, false); }
void dlgFindandReplace::OnBtnReplaceClick(wxCommandEvent&) {
  RunViewAction(2, 3, frWorkShiftAlone(), ReplaceMayContinue());
}
void dlgFindandReplace::OnBtnReplaceNextClick(wxCommandEvent&) {
  RunViewAction(2, 1, frWorkShiftAlone(), ReplaceMayContinue());
}
void dlgFindandReplace::OnBtnReplaceAllClick(wxCommandEvent&) { RunViewAction(2, 4, false, false); }

void dlgFindandReplace::OnBtnFifFindClick(wxCommandEvent&) {
  fifFind->SetLabel(_("Stop"));
  AddToHistory(findWhat[1]->GetValue(), findHistory);
  AddToHistory(fifFileType->GetValue(), fileTypeHistory);
  AddToHistory(fifDirectory->GetValue(), directoryHistory);
  StoreForInFiles();
  AllOpenFiles files;
  if (qmConfig::Instance()->frFIFWhere == frWorkAllOpen) FillOpenFiles(files);
  SendRequest(1, 5, false, 0, &files);
  modified = false;
}

void dlgFindandReplace::OnBtnRifClick(wxCommandEvent&) {
  const wxString question = _("Replace in Files may potentially modify many files on your drive.") + "\n\n" +
                            _("Please confirm you wish to perform the Replace In Files shown - Are you sure?");
  if (wxMessageBox(question, _("Replace in Files"), wxYES_NO | wxICON_WARNING, nullptr) != wxYES) return;
  rifReplaceAll->SetLabel(_("Stop"));
  AddToHistory(findWhat[3]->GetValue(), findHistory);
  AddToHistory(replaceWith[1]->GetValue(), replaceHistory);
  AddToHistory(rifFileType->GetValue(), fileTypeHistory);
  AddToHistory(rifDirectory->GetValue(), directoryHistory);
  StoreForInFiles();
  SendRequest(3, 4, false, 0, nullptr);
  modified = false;
}

// The in-files actions store everything and load it back, so that both pages' history combo
// boxes list what was just added.
void dlgFindandReplace::StoreForInFiles() {
  SaveSettings();
  SaveFindValue();
  LoadSettings();
  EnableWindows();
  messageLine->SetLabel(wxEmptyString);
}

void dlgFindandReplace::FillOpenFiles(AllOpenFiles& files) {
  qmMain* main = qmWin();
  qmDocManager* manager = main ? main->GetDocManager() : nullptr;
  if (!manager) return;
  for (wxDocument* document : manager->GetDocumentsVector()) {
    auto* doc = dynamic_cast<qmDocument*>(document);
    if (!doc) continue;
    // What the panes hold goes to the working file first: the search reads that file.
    doc->UpdateFile();
    const qmFile& working = doc->GetWorkingFile();
    const wxString workPath = working.IsOpened() && !working.GetPath().empty() ? working.GetPath() : doc->GetPathName();
    files.emplace_back(workPath, doc->GetFilename());
  }
}

void dlgFindandReplace::FIFRIFStopped() {
  if (fifFind) fifFind->SetLabel(fifFindLabel);
  if (rifReplaceAll) rifReplaceAll->SetLabel(rifReplaceAllLabel);
}

void dlgFindandReplace::InitAccelerators() {
  struct Entry {
    int page;
    int key;
    int command;
  };
  static const Entry entries[] = {
      {0, 'L', ID_ACCEL_FIRST + 2}, {0, 'N', ID_ACCEL_FIRST + 0}, {0, 'P', ID_ACCEL_FIRST + 1},
      {1, 'F', ID_ACCEL_FIRST + 6}, {2, 'L', ID_ACCEL_FIRST + 5}, {2, 'N', ID_ACCEL_FIRST + 4},
      {2, 'R', ID_ACCEL_FIRST + 3}, {3, 'L', ID_ACCEL_FIRST + 7},
  };
  std::vector<wxAcceleratorEntry> table;
  for (const Entry& e : entries)
    if (e.page == currentType) table.emplace_back(wxACCEL_CTRL, e.key, e.command);
  SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(table.size()), table.data()));
}

// ---- enabling ----

void dlgFindandReplace::EnableWindows() {
  if (!created) return;
  const bool currentDocument = findWhere->GetSelection() == 0;
  findHighlightAll->Enable(currentDocument);
  findListLines->Enable(currentDocument);
  findRegex->Enable(findUseRegex->GetValue());
  fifRegex->Enable(fifUseRegex->GetValue());
  replaceRegex->Enable(replaceUseRegex->GetValue());
  rifRegex->Enable(rifUseRegex->GetValue());
  findColumnFrom->Enable(findSearchColumn->GetValue());
  findColumnTo->Enable(findSearchColumn->GetValue());

  const int fif = frWorkWhereCode(fifWhere);
  wxWindow* fifListed[] = {fifFileType, fifDirectory, fifBrowse};
  for (wxWindow* w : fifListed) w->Enable(fif == frWorkListed);
  wxWindow* fifOnDisk[] = {fifRecursive, fifUnicode, fifUseEncoding, fifIgnoreHidden, fifIgnoreDirectories, fifIgnoreFiles};
  for (wxWindow* w : fifOnDisk) w->Enable(fif != frWorkAllOpen);
  fifEncoding->Enable(fifUseEncoding->GetValue() && fif != frWorkAllOpen);

  const int rif = frWorkWhereCode(rifWhere);
  wxWindow* rifListed[] = {rifFileType, rifDirectory, rifBrowse};
  for (wxWindow* w : rifListed) w->Enable(rif == frWorkListed);
  rifEncoding->Enable(rifUseEncoding->GetValue());
}

bool dlgFindandReplace::HighlightAllEnabled() const { return findHighlightAll && findHighlightAll->IsEnabled(); }
bool dlgFindandReplace::ListLinesEnabled() const { return findListLines && findListLines->IsEnabled(); }

// ---- keys ----

wxButton* dlgFindandReplace::DefaultActionButton() const {
  wxButton* buttons[4] = {findNext, fifFind, replaceNext, rifReplaceAll};
  return currentType >= 0 && currentType < 4 ? buttons[currentType] : nullptr;
}

bool dlgFindandReplace::StepHistory(qmTextCtrlWithUndo* field, const wxArrayString& list, bool down) {
  if (!field || list.empty()) return false;
  const wxString text = field->GetValue();
  long from = 0, to = 0;
  field->GetSelection(&from, &to);
  if (!text.empty() && !(from == 0 && to == field->GetLastPosition())) return false;
  const int last = static_cast<int>(list.size()) - 1;
  int i = -1;
  for (int k = last; k >= 0; --k)
    if (list[k] == text) {
      i = k;
      break;
    }
  if (i < 0) i = down ? 0 : last;
  const int next = down ? (i == last ? 0 : i + 1) : (i == 0 ? last : i - 1);
  field->SetValue(list[next]);
  field->SelectAll();
  return true;
}

void dlgFindandReplace::OnKeyDown(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  if ((key == 'A' || key == 'a') && event.AltDown()) {
    // Consumed on every page, so that the button's own mnemonic cannot press it a second time.
    wxWindow* all[4] = {FindWindow(ID_FIND_COUNTALL), nullptr, FindWindow(ID_REPLACE_ALL), rifReplaceAll};
    if (currentType >= 0 && currentType < 4) frWorkPress(all[currentType]);
    event.StopPropagation();
    return;
  }
  wxWindow* from = wxDynamicCast(event.GetEventObject(), wxWindow);
  qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl();
  qmTextCtrlWithUndo* replace = GetCurrentReplaceWithCtrl();
  if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
    const int modifiers = event.GetModifiers();
    if (modifiers == wxMOD_NONE) {
      frWorkPress(DefaultActionButton());
      return;
    }
    // Control+Enter types a line break into a find or replace field.
    if (modifiers == wxMOD_CONTROL) {
      if (auto* field = wxDynamicCast(from, wxTextCtrl)) {
        field->WriteText("\n");
        return;
      }
    }
    event.Skip();
    return;
  }
  if (key == WXK_TAB && (from == find || (from && from == replace))) {
    if (from == find && replace) replace->SelectAll();
    from->Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  if ((key == WXK_UP || key == WXK_DOWN) && from && (from == find || from == replace)) {
    const wxArrayString& list = from == find ? findHistory : replaceHistory;
    if (StepHistory(static_cast<qmTextCtrlWithUndo*>(from), list, key == WXK_DOWN)) return;
  }
  event.Skip();
}

void dlgFindandReplace::OnTextCtrlEnter(wxCommandEvent& event) {
  if (wxGetKeyState(WXK_CONTROL)) {
    event.Skip();
    return;
  }
  frWorkPress(DefaultActionButton());
}

void dlgFindandReplace::OnCtrlKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_RETURN && event.GetModifiers() == wxMOD_NONE) {
    frWorkPress(DefaultActionButton());
    return;
  }
  event.Skip();
}

void dlgFindandReplace::OnChar(wxKeyEvent& event) { event.Skip(); }

// ---- focus ----

void dlgFindandReplace::OnSetFocus(wxFocusEvent& event) {
  if (created) SelectFindReplaceText();
  event.Skip();
}

void dlgFindandReplace::OnCtrlSetFocus(wxFocusEvent& event) {
  if (qmTextCtrlWithUndo* find = GetCurrentFindWhatCtrl()) find->SetFocus();
  event.Skip();
}

void dlgFindandReplace::OnKillFocus(wxFocusEvent& event) {
  qmConfig& config = *qmConfig::Instance();
  if (event.GetEventObject() == findColumnFrom) config.frFindColumnFrom = findColumnFrom->GetValue();
  if (event.GetEventObject() == findColumnTo) config.frFindColumnTo = findColumnTo->GetValue();
}

// ---- options that store themselves (and so leave the dialog unmodified) ----

#define FR_WORK_STORE_CHECK(handler, control, member)                             \
  void dlgFindandReplace::handler(wxCommandEvent&) { qmConfig::Instance()->member = control->GetValue(); }
FR_WORK_STORE_CHECK(OnCheckboxFindMatchcaseClick, findMatchCase, frFindMatchCase)
FR_WORK_STORE_CHECK(OnCheckboxFindMatchwholewordClick, findWholeWord, frFindWholeWords)
FR_WORK_STORE_CHECK(OnCheckboxFindHighlightallClick, findHighlightAll, frFindHighlightAll)
FR_WORK_STORE_CHECK(OnCheckboxFindListlinesClick, findListLines, frFindListLines)
FR_WORK_STORE_CHECK(OnCheckboxFindCloseafterClick, findCloseAfter, frFindCloseAfter)
FR_WORK_STORE_CHECK(OnCheckboxReplaceCloseafterClick, replaceCloseAfter, frReplaceCloseAfter)
#undef FR_WORK_STORE_CHECK

void dlgFindandReplace::OnCheckboxFindSearchcolumnClick(wxCommandEvent&) {
  const bool on = findSearchColumn->GetValue();
  qmConfig::Instance()->frFindColumnSearch = on;
  findColumnFrom->Enable(on);
  findColumnTo->Enable(on);
}

void dlgFindandReplace::OnCheckboxFindUseregexClick(wxCommandEvent&) {
  const bool on = findUseRegex->GetValue();
  qmConfig::Instance()->frFindUseRegex = on;
  findRegex->Enable(on);
}

void dlgFindandReplace::OnComboboxFindRegexSelected(wxCommandEvent&) {
  const int index = findRegex->GetSelection();
  if (index != wxNOT_FOUND) qmConfig::Instance()->frFindRegexType = index + regexOffset;
}

void dlgFindandReplace::OnComboboxFindWhereSelected(wxCommandEvent& event) {
  qmConfig::Instance()->frFindWhere = findWhere->GetSelection();
  EnableWindows();
  // Another range is another search: the next request sets it up anew rather than continuing
  // the last one over the range it had.
  event.Skip();
}

void dlgFindandReplace::OnComboboxFifWhereSelected(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

void dlgFindandReplace::OnComboboxRifWhereSelected(wxCommandEvent& event) {
  EnableWindows();
  event.Skip();
}

void dlgFindandReplace::OnComboboxReplaceWhereSelected(wxCommandEvent& event) { event.Skip(); }

void dlgFindandReplace::OnTxtFindTextUpdated(wxCommandEvent& event) { event.Skip(); }

// ---- the where lists follow the project and the favourite files ----

void dlgFindandReplace::OnActivate(wxActivateEvent& event) {
  if (created) {
    qmMain* main = qmWin();
    const bool projectOpen = main && main->IsProjectOpen();
    const bool favorites = !qmConfig::Instance()->filesFavoriteFiles.empty();
    bool lostSelection = false;
    for (wxChoice* where : {fifWhere, rifWhere}) {
      lostSelection |= frWorkFollow(where, _("Project files"), frWorkProject, projectOpen);
      lostSelection |= frWorkFollow(where, _("Favorite files"), frWorkFavorites, favorites);
    }
    // A list that lost its selection now means files listed: its dependants follow.
    if (lostSelection) EnableWindows();
  }
  event.Skip();
}

// ---- browse buttons ----

void dlgFindandReplace::BrowseInto(wxComboBox* directory) {
  wxDirDialog chooser(nullptr, _("Select a directory"), wxEmptyString, wxDD_DEFAULT_STYLE);
  const bool chosen = chooser.ShowModal() == wxID_OK;
  Raise();
  if (chosen) directory->SetValue(chooser.GetPath());
}

void dlgFindandReplace::OnBtnFifBrowseClick(wxCommandEvent&) { BrowseInto(fifDirectory); }
void dlgFindandReplace::OnBtnRifBrowseClick(wxCommandEvent&) { BrowseInto(rifDirectory); }
