// What the main window's project, tag-file and find-dialog services reach outside the window:
// the project tree and toolbar, the session's restore of open files, the bookmark pane, the
// messages shown to the user, and the two find dialogs with the find driver's word pick-up.
// Each has a working default; the parts that own them replace it, tests give fakes.
#pragma once
#include <wx/arrstr.h>
#include <wx/bitmap.h>
#include <wx/string.h>

#include <vector>

class qmMain;
class qmProject;
class qmView;
class ToolData;
class wxWindow;

// The project tree item under the mouse.
struct qmProjectTreeHit {
  bool hit = false;         // an item with project data is under the point
  bool onButton = false;    // the point is on its expand button
  wxString fullPath;        // the item's full path (may be empty)
  wxString text;            // the item's label
  int image = -1;           // its normal image index
};

// The tooltip the project tree shows: empty text and bitmap hide it.
struct qmProjectTreeTip {
  wxString text;
  wxBitmap bitmap;
};

// The tip for a hit: the full path (else the label) when an item is hit, not on its button and
// the left button is up; the item's image when its index is inside the image list.
qmProjectTreeTip qmProjectTreeTipFor(const qmProjectTreeHit& hit, bool leftDown,
                                     const std::vector<wxBitmap>& images);

class qmMainProjectParts {
 public:
  virtual ~qmMainProjectParts() = default;
  // The project tree takes the project, drops its items and is built again under `name`.
  virtual void RebuildProjectTree(qmProject* project, const wxString& name) { (void)project, (void)name; }
  // The project tree drops its items and the keys it recorded (the project closed).
  virtual void ClearProjectTree() {}
  // The project toolbar made again from the project's tools.
  virtual void CreateProjTB(const std::vector<ToolData>& tools) { (void)tools; }
  // Reopens files with a window layout; the default opens each existing file in the document
  // manager (the layout needs the session's restore).
  virtual void RestoreOpenFilesAndPerspective(qmMain& frame, const wxArrayString& files, const wxString& perspective);
  // The bookmark pane shows the bookmarks of the documents now open.
  virtual void ShowBMKWin() {}
  // A message box without a parent window (wxICON_... and wxOK flags).
  virtual void ShowMessage(const wxString& text, const wxString& caption, long style);
  // The project tree under a window point, and its normal images; false without a tree.
  virtual bool ProjectTreeHitTest(const wxPoint& point, qmProjectTreeHit& hit) { (void)point, (void)hit; return false; }
  virtual std::vector<wxBitmap> ProjectTreeImages() { return {}; }
  virtual wxWindow* ProjectTreeWindow() { return nullptr; }
};

class qmMainFindDialogs {
 public:
  virtual ~qmMainFindDialogs() = default;
  // The hex find and replace dialog (null while the window has none); the default is the main
  // window's own, null until first shown.
  virtual wxWindow* GetHexDialog();
  // Shows it on the page of `type`; the default makes the main window's on first use.
  virtual void ShowHexDialog(int type);
  // The Find and Replace dialog on the page of `type` (0 to 3), and hidden.
  virtual void ShowFindDialog(int type);
  virtual void HideFindDialog();
  // The Perl regular-expression choice taken off the dialog or put back.
  virtual void SetPerlChoice(bool available);
  // The find driver's pick-up: replaces `text` by the view's selected text or, when there is
  // none, the word under the cursor; the default takes the selected text only.
  virtual void GetSelectedWordOrWordUnderCursor(qmView* view, wxString& text, int type);
  // Whether the view's active pane has a selection.
  virtual bool HasSelection(qmView* view);
  // Whether the view shows its active pane in hex.
  virtual bool IsHexMode(qmView* view);
};
