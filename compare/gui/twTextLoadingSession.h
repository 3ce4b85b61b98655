// Loading a side of a text session: a typed, picked or dropped path is checked (refused over
// 782 characters, never cut), loaded with its detected or locked encoding, shown on the side's
// encoding tool, added on top of the side's path history (stored for the next start), and named
// in the tab's caption. A path that cannot be opened is offered for removal from the history,
// or reported and cleared from the combo.
#pragma once
#include "twTextViewParts.h"

class wxMenu;

class twTextLoadingSession : public twTextLoading {
 public:
  int LoadFileText(CTextModes& controller, int side, const wxString& path, bool pathGiven) override;
  int InsertString(twMDIChildFrame& tab, twxComboBox* combo, int frame, int pos, const wxString& path) override;
  void LoadCBFilePath(CTextModes& controller) override;
  void UpdateTabCaption(twMDIChildFrame& tab, bool flag) override;
  void TestNamesOnInitialUpdate(twMDIChildFrame& tab, int mask) override;
  // The encoding menu of a side: the eight encodings and "Lock encoding", checked while the
  // side is locked. Nothing while the tab's controls are off (a compare runs).
  void ShowCodeMenu(twMDIChildFrame& tab, int side, const wxPoint& screenPoint) override;
  // Reads side 1 or 2 in encoding `code` and compares again; nothing when the side already has
  // that encoding, has no file or a compare runs.
  void ChangeCode(CTextModes& controller, int side, int code) override;
  // Fills `menu` with the encoding menu's items.
  static void FillCodeMenu(wxMenu& menu, bool locked);
  // A command of the encoding menu (an encoding's id or the lock's) for the controller's
  // encoding-menu side: a locked side ignores encodings; the lock toggles.
  void OnCodeCommand(CTextModes& controller, int id);
  // Removes a path that cannot be opened from side 1 or 2 (asking first as the settings say);
  // 1 when it was removed.
  int ClearHistory(CTextModes& controller, int side, const wxString& path);
};

// Installs the session loading (the other parts stay).
void twInstallTextLoadingSession();
