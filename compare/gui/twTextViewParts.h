// The two parts of a text session's views that other work fills in, each behind a small
// interface: the windows of the line lists and scaled maps (the base makes the session's line
// lists and plain themed panes for the scaled maps), and the loading of
// a side with the path history behind the path combos (the base checks that the file exists
// and shows its path; it keeps no history). Install replacements with twSetPaneMaker and
// twSetTextLoading; tests install fakes the same way.
#pragma once
#include <memory>

#include <wx/gdicmn.h>
#include <wx/string.h>

class CTextModes;
class twMDIChildFrame;
class twxComboBox;
class wxWindow;

// Pane roles of the line lists (the list's pane index).
enum twPaneRole : int {
  kTwPaneLeft = 0,         // frame 1's line list, id 11023
  kTwPaneRight = 1,        // frame 2's, id 11024
  kTwPaneThird = 2,        // frame 3's, id 11025
  kTwPaneLeftMap = 3,      // left scrollable map, id 11028
  kTwPaneRightMap = 4,     // right scrollable map, id 11029
  kTwPaneActiveTop = 5,    // active-line window, top list, id 11026
  kTwPaneActiveBottom = 6, // active-line window, bottom list, id 11027
};

// Makes the line lists and the scaled difference maps of a text session. The frame panels call
// it; the window belongs to `parent`.
class twPaneMaker {
 public:
  virtual ~twPaneMaker() = default;
  // A line list of the role (pane index 0..6) with the window id, size and style given.
  virtual wxWindow* MakeLineList(twMDIChildFrame& tab, wxWindow* parent, int id, int role, const wxSize& size,
                                 long style);
  // The scaled difference map, left (id 10029) or right (id 10030).
  virtual wxWindow* MakeScaledMap(twMDIChildFrame& tab, wxWindow* parent, int id, bool left, const wxSize& size);
};
// Installs the maker (owned from then on; null restores the base) and returns the old one.
std::unique_ptr<twPaneMaker> twSetPaneMaker(std::unique_ptr<twPaneMaker> maker);
twPaneMaker& twGetPaneMaker();

// Loading a side, closing it, its encoding and the path history of the combos.
class twTextLoading {
 public:
  virtual ~twTextLoading() = default;
  // Loads side 1 or 2 of the controller's session: `path` when `pathGiven`, else the file the
  // user picks in the open-file dialog (started at the side's start path). Shows the path in
  // the side's combo and its encoding on the encoding tool. Non-zero when loaded; other sides
  // set the Go button to 2 and give 0. The base checks only that the file exists.
  virtual int LoadFileText(CTextModes& controller, int side, const wxString& path, bool pathGiven);
  // Closes side 1 or 2: its file, path and encoding tool, its text in the result; both panes
  // are emptied. With `recompare` (and a new empty file object) the sides still loaded are
  // compared again; `keepState` leaves the controller's load flags, the map flags and the combo
  // to the caller (the session closing). 1 when closed; 0 for other sides and while a compare
  // runs, which leaves the side loaded.
  virtual int CloseFile(CTextModes& controller, int side, bool recompare, bool noNewObject, bool keepState);
  // Closes every loaded side when the session's text is given up as a whole (the session
  // reopening in another mode): each side with its flag, file and path set is closed, the file
  // objects and the result go. With `keepPaths` the paths and flags of sides 1 and 2 are noted
  // first and, with `noCompare` and without `noRestore`, put back afterwards; otherwise what
  // is left is compared again. Nothing happens unless the controller is whole.
  virtual void CloseFiles(CTextModes& controller, bool keepPaths, bool noCompare, bool noRestore);
  // Reloads side 1 or 2 with text format code `code` and compares again.
  virtual void ChangeCode(CTextModes& controller, int side, int code) {}
  // Pops up the encoding menu of side 1..3 at `screenPoint` (the side has a file loaded).
  virtual void ShowCodeMenu(twMDIChildFrame& tab, int side, const wxPoint& screenPoint) {}
  // Loads the path in the combo of the tab's Enter side (twMDIChildFrame::m_nEnterSide):
  // completes it, handles the history's clear entry, loads it and updates the history.
  // Non-zero on success. The base loads the combo's full text.
  virtual int OnEnterPress(twMDIChildFrame& tab, bool a, bool b, bool c);
  // Adds `path` to a combo's history at `pos`; the index, or -1. The base adds nothing.
  virtual int InsertString(twMDIChildFrame& tab, twxComboBox* combo, int frame, int pos, const wxString& path) {
    return -1;
  }
  // Refills the path combos of the session from the stored history.
  virtual void LoadCBFilePath(CTextModes& controller) {}
  // The last used paths of a compare mode, and storing the session's paths as the last used.
  virtual void GetLastUsedPaths(twMDIChildFrame& tab, wxString& path1, wxString& path2, wxString& path3, int mode) {}
  virtual void SaveLastUsedFileOrFolder(twMDIChildFrame& tab) {}
  // Sets the tab's caption from the loaded files.
  virtual void UpdateTabCaption(twMDIChildFrame& tab, bool flag) {}
  // Tidies the session's paths of the sides in `mask` at the initial update.
  virtual void TestNamesOnInitialUpdate(twMDIChildFrame& tab, int mask) {}
};
// Installs the loading (owned from then on; null restores the base) and returns the old one.
std::unique_ptr<twTextLoading> twSetTextLoading(std::unique_ptr<twTextLoading> loading);
twTextLoading& twGetTextLoading();

// Installs the text session's own parts for every new session tab: the text compare controller
// (CTextModes, three-way in mode 4) and the window tree (twTextSessionLayout). The program
// calls it at start-up; tests that want real session windows call it too.
void twInstallTextSessionParts();
