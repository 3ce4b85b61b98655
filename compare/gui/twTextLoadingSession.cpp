// Loading sides of a text session with their encodings and path histories.
#include "twTextLoadingSession.h"

#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "CMessageBoxEx.h"
#include "CTextModes.h"
#include "MenuItemImage.h"
#include "TextFile.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twConfig.h"
#include "twMDIChildFrame.h"
#include "twMessageBoxes.h"
#include "twMessages.h"
#include "twSessionEncodings.h"
#include "twSessionFiles.h"
#include "twSessionParts.h"
#include "twxComboBox.h"
#include "twxFileErrors.h"

namespace {

// A path combo as the side history sees it.
class ComboView : public twHistoryCombo {
 public:
  explicit ComboView(twxComboBox* combo) : combo_(combo) {}
  wxString ShortForm(const wxString& path) override {
    wxString shown = path;
    if (combo_) combo_->GetShortPath(shown);
    return shown;
  }
  // Matches against the text the combo shows, so an entry shown in short form is found only by its
  // ShortForm; -1 when nothing matches or there is no combo.
  int FindShown(const wxString& shown) override {
    if (!combo_) return -1;
    for (unsigned i = 0; i < combo_->GetCount(); ++i)
      if (combo_->GetString(i) == shown) return static_cast<int>(i);
    return -1;
  }
  void Delete(int index) override {
    if (combo_) combo_->Delete(static_cast<unsigned>(index));
  }
  int Insert(int position, const wxString& path) override {
    // A negative position becomes 0 with the last argument true; 0 and above is passed on
    // unchanged with that argument false.
    return combo_ ? combo_->InsertStringNew(position < 0 ? 0 : position, path, position < 0) : -1;
  }
  void Select(int index) override {
    if (combo_ && index >= 0) combo_->SetSelection(index);
  }

 private:
  twxComboBox* combo_;
};

twAppHelpers* App() { return twAppHelpers::Current(); }

// Stores the side's list in the program's history and writes it to the settings.
void StoreHistory(twMDIChildFrame& tab, int side) {
  // Only sides 1 and 2 are stored, so the call does nothing for side 3, although InsertString
  // below accepts it. The list is handed over first and written right after, so a path survives
  // even if the program ends early.
  twAppHelpers* app = App();
  if (!app || side < 1 || side > 2) return;
  app->SetHistoryDataFromSession(side, 0, &tab.m_slHistory[side - 1], 0, wxString());
  app->WriteHistory(false);
}

}  // namespace

void twInstallTextLoadingSession() { twSetTextLoading(std::make_unique<twTextLoadingSession>()); }

int twTextLoadingSession::InsertString(twMDIChildFrame& tab, twxComboBox* combo, int frame, int pos,
                                       const wxString& path) {
  if (frame < 1 || frame > 3) return -1;
  ComboView view(combo);
  return twSideHistory(tab.m_slHistory[frame - 1]).InsertString(view, pos, path);
}

// A path the side's list does not hold is at most reported and its box cleared, with 0 returned; a
// listed path is removed from the tab's list, the program's history, the combo and the session
// record, with 1 returned. Answering anything but Yes leaves all four as they were.
int twTextLoadingSession::ClearHistory(CTextModes& c, int side, const wxString& path) {
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  twxComboBox* combo = c.GetFileCombo(side);
  if (!d || !combo || (side != 1 && side != 2)) return 0;
  tab->SetGoButtonState(2, false);
  twxStringList& list = tab->m_slHistory[side - 1];
  twSideHistory history(list);
  twConfig* config = twConfig::Instance();
  const bool inList = !path.empty() && history.Contains(path);
  // Starts as Yes so that, with the question switched off in the settings, a listed path is
  // removed without asking.
  unsigned answer = kTwAnswerYes;
  if (!path.empty()) {
    if (!inList && config->showMessageIfFileDoesNotExist_) {
      // Bit 0 goes in set and comes back as the user left it; when it comes back cleared, the
      // setting is turned off and this message is not shown again.
      unsigned state = 1;
      twMessageBoxes::TWxMessageBoxEx(
          _("Cannot open file: %filename%\nIt may not exist or it \nmay be locked by another program.").wc_str(), 0,
          state, kTwMsgOk, 0, L"%filename%", path.wc_str(), 0);
      config->showMessageIfFileDoesNotExist_ = (state & 1) != 0;
    } else if (inList && config->historyDoesNotContain_) {
      unsigned state = 1;
      answer = twMessageBoxes::TWxMessageBoxEx(
          _("Cannot open file.\n\n%filename%\n\nIt may not exist or it may be locked by another program.\nDo you wish to remove this filepath from the history?")
              .wc_str(),
          0, state, kTwMsgYesNo, 0, L"%filename%", path.wc_str(), 0);
      config->historyDoesNotContain_ = (state & 1) != 0;
    }
  }
  // An empty path also ends here, since inList is false for it: 0 is returned without a message
  // and the box keeps its text.
  if (!inList) {
    if (!path.empty()) combo->SetWindowText(wxString(), wxString());
    return 0;
  }
  if (answer != kTwAnswerYes) return 0;
  // The list can hold the path more than once, so removal repeats until Contains no longer finds
  // it.
  history.RemoveIgnoreCase(path);
  while (history.Contains(path)) history.RemoveIgnoreCase(path);
  if (twAppHelpers* app = App()) {
    app->RemoveFromHistory(side, path, 0);
    app->WriteHistory(false);
  }
  ComboView view(combo);
  // An entry may be shown shortened or in full, so both forms are looked up. Each deletion shifts
  // the indexes after it, which is why every pass searches again from the start.
  for (int at; (at = view.FindShown(view.ShortForm(path))) >= 0 || (at = view.FindShown(path)) >= 0;) view.Delete(at);
  combo->SetWindowText(wxString(), wxString());
  // The name and its given flag are cleared together, so the session no longer refers to a file
  // that could not be opened.
  d->CopyStringToFileName(static_cast<unsigned char>(side), wxString());
  (side == 1 ? d->m_bPath1Given : d->m_bPath2Given) = 0;
  return 1;
}

// Side 3, or a path not marked as given, goes straight to the base class without checks, history
// or caption. Otherwise the steps run from check to load to bookkeeping, and each failure returns
// 0 before the encoding, history and caption are touched.
int twTextLoadingSession::LoadFileText(CTextModes& c, int side, const wxString& path, bool pathGiven) {
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d || (side != 1 && side != 2) || !pathGiven) return twTextLoading::LoadFileText(c, side, path, pathGiven);
  if (twIsPathTooLong(path)) {
    twShowMessage(twPathTooLongMessage() + "\n" + path, _("TwinlensX Lite"));
    return 0;
  }
  if (path.empty() || !wxFileExists(path)) {
    ClearHistory(c, side, path);
    return 0;
  }
  if (!twTextLoading::LoadFileText(c, side, path, true)) return 0;
  // The encoding: the side's locked one, else what the file's bytes say (OEM reads as ANSI).
  CTextFile file(tab, static_cast<unsigned char>(side), path, 1);
  const int code = twSideEncoding(&file, side == 1 ? d->m_nLockedEncoding1 : d->m_nLockedEncoding2);
  (side == 1 ? d->m_nEncoding1 : d->m_nEncoding2) = static_cast<int16_t>(code);
  c.SetCodeIcon(side);
  InsertString(*tab, c.GetFileCombo(side), side, 0, path);
  c.SetWindowTextC(side, path);
  // Must follow InsertString: it hands over the tab's own list, and the new path would otherwise
  // be missing from what is written.
  StoreHistory(*tab, side);
  UpdateTabCaption(*tab, false);
  tab->SetGoButtonState(2, false);
  return 1;
}

void twTextLoadingSession::LoadCBFilePath(CTextModes& c) {
  twMDIChildFrame* tab = c.GetTab();
  twAppHelpers* app = App();
  if (!tab || !app) return;
  for (int side = 1; side <= 2; ++side) {
    twxComboBox* combo = c.GetFileCombo(side);
    twxStringList& list = tab->m_slHistory[side - 1];
    app->GetHistoryDataToSession(side, &list, 0, nullptr, nullptr);
    // The list is filled before this test, so a side without a combo still gets its history.
    if (!combo) continue;
    // The newest path on top, as the list holds them, and "<clear history>" below them.
    for (auto* n = list.GetHeadPosition(); n; n = n->next) combo->InsertStringNew(-1, n->value, true);
    ComboView view(combo);
    twSideHistory(list).AddMarkerAfterFill(view);
  }
}

// The flag has no effect. The caption is built from the session record, so file names must be
// stored there before this is called.
void twTextLoadingSession::UpdateTabCaption(twMDIChildFrame& tab, bool) {
  twSessionDetails* d = tab.GetSessionDetails();
  if (!d) return;
  const wxString caption = twTabCaption(*d);
  tab.SetTitle(caption);
  d->m_strSessionName = caption;
}

void twTextLoadingSession::TestNamesOnInitialUpdate(twMDIChildFrame& tab, int mask) {
  if (twSessionDetails* d = tab.GetSessionDetails()) twTestNamesOnInitialUpdate(*d, mask);
}

// ---- The encoding menu ----

void twTextLoadingSession::FillCodeMenu(wxMenu& menu, bool locked) {
  int count = 0;
  const twEncodingRow* rows = twEncodingRows(&count);
  for (int i = 0; i < count; ++i) {
    // The menu owns the item once it is appended; the bitmap is set before that, as some wxWidgets
    // ports need.
    auto* item = new wxMenuItem(&menu, rows[i].commandId, wxGetTranslation(rows[i].label), wxString());
    wxBitmap image = twBmpProvider::GetScaledBmp(rows[i].imageId, twAppHelpers::GetScaleFactor(), ILIS_NORMAL);
    if (image.IsOk()) item->SetBitmap(image);
    menu.Append(item);
    kor::ShowMenuItemImage(item);
  }
  menu.AppendCheckItem(twCMD_CODE_LOCK, _("Lock encoding"))->Check(locked);
}

void twTextLoadingSession::ShowCodeMenu(twMDIChildFrame& tab, int side, const wxPoint& screenPoint) {
  CTextModes* c = CTextModes::Of(&tab);
  twSessionDetails* d = tab.GetSessionDetails();
  if (!c || !d || side < 1 || side > 3) return;
  if (!tab.m_bCommandsEnabled || (tab.GetRun() && tab.GetRun()->IsRunning())) return;
  // Set before the menu opens, because the command event carries only an id and OnCodeCommand
  // reads the side from here.
  c->m_nCodeMenuSide = side;
  // A negative value means unlocked; 0 and above is the encoding the side is locked to.
  const int locked[3] = {d->m_nLockedEncoding1, d->m_nLockedEncoding2, d->m_nLockedEncoding3};
  wxMenu menu;
  FillCodeMenu(menu, locked[side - 1] >= 0);
  // The captured pointers are used only while PopupMenu runs, which returns once the menu is
  // dismissed; the menu and its handler end with this function.
  menu.Bind(wxEVT_MENU, [this, c](wxCommandEvent& event) { OnCodeCommand(*c, event.GetId()); });
  const wxPoint at = tab.ScreenToClient(screenPoint) + wxPoint(2, 5);
  tab.PopupMenu(&menu, at);
}

void twTextLoadingSession::OnCodeCommand(CTextModes& c, int id) {
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  const int side = c.m_nCodeMenuSide;
  if (!d || side < 1 || side > 3) return;
  int* locked[3] = {&d->m_nLockedEncoding1, &d->m_nLockedEncoding2, &d->m_nLockedEncoding3};
  const int16_t current[3] = {d->m_nEncoding1, d->m_nEncoding2, d->m_nEncoding3};
  int& lock = *locked[side - 1];
  if (id == twCMD_CODE_LOCK) {
    // Unlocking side 1 or 3, and locking side 2, have the side's lines converted anew.
    const bool wasLocked = lock >= 0;
    // The lock takes the side's current encoding: an unlocked side whose encoding is 2 gets a lock
    // of 2, and choosing the item again sets it back to -1.
    lock = wasLocked ? -1 : current[side - 1];
    if (side == 2 && !wasLocked) {
      // Side 2 occupies slots 1 and 2, side 1 slot 0 and side 3 slot 3. The slots are only marked
      // here; unlike ChangeCode, no compare is started.
      c.MarkSlotForReload(1);
      c.MarkSlotForReload(2);
    } else if (side != 2 && wasLocked) {
      c.MarkSlotForReload(side == 1 ? 0 : 3);
    }
    return;
  }
  int count = 0;
  const twEncodingRow* rows = twEncodingRows(&count);
  for (int i = 0; i < count; ++i)
    if (rows[i].commandId == id) {
      if (lock < 0 && side != 3) ChangeCode(c, side, rows[i].value);
      return;
    }
}

// The session's encoding field is not written here: the pick is stored in m_nPickedEncoding, the
// side's slots are marked, and only then is the compare started, so that it finds both.
void twTextLoadingSession::ChangeCode(CTextModes& c, int side, int code) {
  twMDIChildFrame* tab = c.GetTab();
  twSessionDetails* d = tab ? tab->GetSessionDetails() : nullptr;
  if (!d || !c.AllIsHere(1) || (side != 1 && side != 2)) return;
  if (side == 1) c.SetActivePair(1);
  // The panes are switched before the remaining checks, so this happens even when a run is active
  // or the side already has the encoding.
  c.SwitchPanes(side, true);
  if (tab->GetRun() && tab->GetRun()->IsRunning()) return;
  const int current = side == 1 ? d->m_nEncoding1 : d->m_nEncoding2;
  const std::unique_ptr<CTextFile>& file = side == 1 ? c.m_pFile1 : c.m_pFile2;
  if (code == current || !file) return;
  c.m_nPickedEncoding[side - 1] = code;
  if (side == 1) {
    c.MarkSlotForReload(0);
  } else {
    c.MarkSlotForReload(1);
    c.MarkSlotForReload(2);
  }
  tab->Compare(0);
}
