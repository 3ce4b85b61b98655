/*
 * Fits the Merge menu of a menu bar to the compare mode and, in text modes, to the active frame.
 * twLoadMergeMenu first takes the menu off the bar or puts it back, then finds the Advanced Merge
 * and Accept All submenus by label and hands them to a MergePass, which removes, relabels or
 * creates items. The caller's cached pointer is the state that lasts between calls: it keeps the
 * menu while it is off the bar. The steps test what is present before they act, so the function
 * can run again after each session change.
 */
#include "twMergeMenu.h"

#include <wx/intl.h>
#include <wx/menu.h>

#include "commandid.h"
#include "twAppHelpers.h"
#include "twBmpProvider.h"
#include "twWindowCommands.h"

const char* const IDS_MERGE_MENU = "&Merge";

namespace {

// Holds the menus for one run and owns none of them. advanced_ may be null in folder modes, so
// SetTextLabels, which reads it, belongs to text modes only.
class MergePass {
 public:
  MergePass(wxMenuBar& bar, wxMenu* holding, wxMenu* accept, wxMenu* advanced)
      : bar_(bar), holding_(holding), accept_(accept), advanced_(advanced) {}

  void RemoveThirdFrameItems() {
    for (int id : {ID_MERGE_SECOND_TO_THIRD, ID_MERGE_THIRD_TO_SECOND, ID_MERGE_FIRST_TO_THIRD, ID_MERGE_THIRD_TO_FIRST})
      if (bar_.FindItem(id)) RemoveDirect(holding_, id);
  }
  void RemoveFromAccept(std::initializer_list<int> ids) {
    for (int id : ids)
      if (accept_->FindItem(id)) RemoveDirect(accept_, id);
  }
  // The text cases' removals: the third frame's items and the folder accept items.
  void RemoveFolderAndThirdFrameItems() {
    RemoveThirdFrameItems();
    RemoveFromAccept({ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, ID_MERGE_ACCEPT_FROM_FIRST_TO_THIRD,
                      ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, ID_MERGE_ACCEPT_FROM_SECOND_TO_THIRD,
                      ID_MERGE_ACCEPT_FROM_THIRD_TO_FIRST, ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND});
  }
  // A text case's labels, then the two frame-accept items.
  void SetTextLabels(bool secondThird) {
    for (const twMergeLabel& l : twMergeLabelSet(secondThird)) {
      wxMenuItem* item = l.keepShortcut ? bar_.FindItem(l.id) : advanced_->FindItem(l.id);
      if (item) Relabel(item, l.label, l.keepShortcut);
    }
    LabelOrCreate(accept_, ID_MERGE_ACCEPT_ALL_FROM_LEFT_FRAME, "Accept from Left Frame", 0, ID_MERGE_FIRST_TO_SECOND, true);
    LabelOrCreate(accept_, ID_MERGE_ACCEPT_ALL_FROM_RIGHT_FRAME, "Accept from Right Frame", 1, ID_MERGE_SECOND_TO_FIRST, true);
  }
  void RelabelTwoWayFolderItems() {
    if (wxMenuItem* item = bar_.FindItem(ID_MERGE_FIRST_TO_SECOND)) Relabel(item, "Merge First To Second", true);
    if (wxMenuItem* item = bar_.FindItem(ID_MERGE_SECOND_TO_FIRST)) Relabel(item, "Merge Second To First", true);
  }
  // An item found anywhere on the bar is relabelled where it stands, which avoids duplicates on
  // repeated runs. Otherwise one is created with the bitmap of command iconOf and inserted at the
  // given position, or last: position 5 in a menu of three items becomes 3.
  void LabelOrCreate(wxMenu* menu, int id, const char* label, size_t at, int iconOf, bool keepShortcut) {
    if (wxMenuItem* item = bar_.FindItem(id)) return Relabel(item, label, keepShortcut);
    auto* item = new wxMenuItem(menu, id, wxGetTranslation(label), wxEmptyString, wxITEM_NORMAL);
    const wxBitmap image = twBmpProvider::GetScaledBmp(iconOf, twAppHelpers::GetScaleFactor(), ILIS_NORMAL);
    if (image.IsOk()) item->SetBitmap(image);
    menu->Insert(std::min(at, menu->GetMenuItemCount()), item);
  }

  wxMenu* holding() const { return holding_; }
  wxMenu* accept() const { return accept_; }

 private:
  static void Relabel(wxMenuItem* item, const char* label, bool keepShortcut) {
    const wxString text = wxGetTranslation(label);
    // SetItemLabel replaces the whole label, including a shortcut after the tab, so that part has
    // to be carried over when it should stay.
    item->SetItemLabel(keepShortcut ? twLabelKeepingShortcut(item->GetItemLabel(), text) : text);
  }
  // Only an item the menu holds itself is taken off it, and destroyed.
  static void RemoveDirect(wxMenu* menu, int id) {
    if (wxMenuItem* item = menu->FindChildItem(id)) menu->Destroy(item);
  }

  wxMenuBar& bar_;
  wxMenu* holding_;
  wxMenu* accept_;
  wxMenu* advanced_;
};

}  // namespace

void twLoadMergeMenu(wxMenuBar& bar, wxMenu*& cached, int mode, int activeFrame,
                     const std::function<int(const wxString&)>& menuIndexOf) {
  const wxString title = wxGetTranslation(IDS_MERGE_MENU);
  const bool text = mode == 3 || mode == 4;
  const bool folder = mode == 1 || mode == 2 || mode == 7;
  int at = bar.FindMenu(title);
  if (!text && !folder) {
    // Remove gives the menu to the caller, so cached must keep it or it would leak. If the menu is
    // already off the bar, cached is left as it is.
    if (at != wxNOT_FOUND) cached = bar.Remove(static_cast<size_t>(at));
    return;
  }
  if (at == wxNOT_FOUND) {
    at = menuIndexOf("Merge");
    if (at < 0) return;
    // A fresh menu is empty, so the run ends below when Advanced Merge is not found in it.
    if (!cached) cached = new wxMenu;
    // A menu file with fewer menus than the bar had still gets its Merge menu back, last.
    at = std::min(at, static_cast<int>(bar.GetMenuCount()));
    // From here the bar owns the menu, although cached still points to it.
    if (!bar.Insert(static_cast<size_t>(at), cached, title)) return;
  }
  wxMenu* merge = bar.GetMenu(static_cast<size_t>(at));
  if (!merge) return;

  const int advancedId = merge->FindItem(wxGetTranslation("Advanced Merge"));
  wxMenu* advancedHolder = nullptr;
  wxMenuItem* advanced = advancedId == wxNOT_FOUND ? nullptr : bar.FindItem(advancedId, &advancedHolder);
  if (!advanced || !advancedHolder) return;
  advanced->Enable(text);
  if (text && !advanced->GetSubMenu()) return;

  // The lookup goes down through submenus; holding then receives the menu that directly contains
  // Accept All, which is where the third frame's items are removed or added.
  const int acceptId = advancedHolder->FindItem(wxGetTranslation("Accept All"));
  wxMenu* holding = nullptr;
  wxMenuItem* accept = acceptId == wxNOT_FOUND ? nullptr : bar.FindItem(acceptId, &holding);
  if (!accept || !holding || !accept->GetSubMenu()) return;

  MergePass pass(bar, holding, accept->GetSubMenu(), advanced->GetSubMenu());
  if (text) {
    if (activeFrame == 0) {
      pass.RemoveFolderAndThirdFrameItems();
      pass.SetTextLabels(false);
    }
    // Mode 3 comes here whatever the frame; mode 4 does so for frame 1 and uses the other label
    // set for frame 3.
    if (activeFrame == 1 || mode == 3) {
      pass.SetTextLabels(false);
      pass.RemoveFolderAndThirdFrameItems();
    }
    if (activeFrame == 3 && mode == 4) {
      pass.SetTextLabels(true);
      pass.RemoveFolderAndThirdFrameItems();
    }
    return;
  }

  pass.RemoveFromAccept({ID_MERGE_ACCEPT_ALL_FROM_LEFT_FRAME, ID_MERGE_ACCEPT_ALL_FROM_RIGHT_FRAME});
  if (mode == 1 || mode == 7) {
    pass.RemoveThirdFrameItems();
    pass.RemoveFromAccept({ID_MERGE_ACCEPT_FROM_FIRST_TO_THIRD, ID_MERGE_ACCEPT_FROM_SECOND_TO_THIRD,
                           ID_MERGE_ACCEPT_FROM_THIRD_TO_FIRST, ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND});
    // Mode 7 only loses items; mode 1 goes on to relabel and create its own.
    if (mode == 7) return;
    pass.RelabelTwoWayFolderItems();
    pass.LabelOrCreate(pass.accept(), ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, "Accept from First To Second", 0, ID_MERGE_FIRST_TO_SECOND, false);
    pass.LabelOrCreate(pass.accept(), ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, "Accept from Second To First", 1, ID_MERGE_SECOND_TO_FIRST, false);
    return;
  }
  // 3-way folder session.
  pass.RelabelTwoWayFolderItems();
  // Rows run in rising position within each menu, so each insert finds the earlier ones in place.
  // Moves to a higher side share the first-to-second icon, moves to a lower side the
  // second-to-first one.
  struct Row {
    int id;
    const char* label;
    bool inAccept;
    size_t at;
    int iconOf;
  } static const kRows[] = {
      {ID_MERGE_SECOND_TO_THIRD, "Merge Second To Third", false, 3, ID_MERGE_FIRST_TO_SECOND},
      {ID_MERGE_THIRD_TO_SECOND, "Merge Third To Second", false, 4, ID_MERGE_SECOND_TO_FIRST},
      {ID_MERGE_FIRST_TO_THIRD, "Merge First To Third", false, 5, ID_MERGE_FIRST_TO_SECOND},
      {ID_MERGE_THIRD_TO_FIRST, "Merge Third To First", false, 6, ID_MERGE_SECOND_TO_FIRST},
      {ID_MERGE_ACCEPT_FROM_FIRST_TO_SECOND, "Accept from First To Second", true, 0, ID_MERGE_FIRST_TO_SECOND},
      {ID_MERGE_ACCEPT_FROM_FIRST_TO_THIRD, "Accept from First To Third", true, 1, ID_MERGE_FIRST_TO_SECOND},
      {ID_MERGE_ACCEPT_FROM_SECOND_TO_FIRST, "Accept from Second To First", true, 2, ID_MERGE_SECOND_TO_FIRST},
      {ID_MERGE_ACCEPT_FROM_SECOND_TO_THIRD, "Accept from Second To Third", true, 3, ID_MERGE_FIRST_TO_SECOND},
      {ID_MERGE_ACCEPT_FROM_THIRD_TO_FIRST, "Accept from Third To First", true, 4, ID_MERGE_SECOND_TO_FIRST},
      {ID_MERGE_ACCEPT_FROM_THIRD_TO_SECOND, "Accept from Third To Second", true, 5, ID_MERGE_SECOND_TO_FIRST},
  };
  for (const Row& r : kRows)
    pass.LabelOrCreate(r.inAccept ? pass.accept() : pass.holding(), r.id, r.label, r.at, r.iconOf, false);
}
