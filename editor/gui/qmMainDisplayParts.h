// What the main window's display, window and template commands reach outside itself: the
// column-marker dialog, the Places pane's split, the template dialogs and their store, the web
// address opener and the popup menus. The main window holds none of them until they are set;
// a command whose part is missing does nothing.
#pragma once

#include <wx/arrstr.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>

class wxMenu;
class wxWindow;

// How a command's modal dialog is made: window id, translated title, position, size, style.
struct qmDialogPlacement {
  int id = -1;
  wxString title;
  wxPoint pos = wxDefaultPosition;
  wxSize size = wxDefaultSize;
  long style = 0;
};
// The placement of the commands' dialogs: default position, 400 by 300, the default dialog
// style with tab traversal and a resizable border.
qmDialogPlacement qmCommandDialogPlacement(int id, const wxString& title);

// The modal column-marker dialog.
class qmColumnMarkersDialog {
 public:
  virtual ~qmColumnMarkersDialog() = default;
  // Shows the dialog over `parent`, first loaded with `groups` and `activeGroup` when `load` is
  // set. True on OK, with the edited groups, the active group and whether the dialog was shown
  // for the first time.
  virtual bool Show(wxWindow* parent, const qmDialogPlacement& placement, bool load, wxArrayString& groups,
                    int& activeGroup, bool& firstTime) = 0;
};

// The Places pane: its file tree alone, or the places list below it.
class qmPlacesSplitPane {
 public:
  virtual ~qmPlacesSplitPane() = default;
  virtual void Split() = 0;
  virtual void UnSplit() = 0;
};

// The template list dialog, the template store and the insert-template dialog.
class qmTemplateCommands {
 public:
  virtual ~qmTemplateCommands() = default;
  // The list dialog on row `selection` (-1: none); it edits the main window's template list.
  // True when it ended with OK.
  virtual bool EditTemplates(wxWindow* parent, const qmDialogPlacement& placement, int selection) = 0;
  // The template store (made on first use) takes a copy of the main window's template list and
  // writes it to the template file.
  virtual void FlushTemplates() = 0;
  // The dialog that inserts a chosen template at the caret.
  virtual void InsertTemplate(wxWindow* parent, const qmDialogPlacement& placement) = 0;
};

// Opens a web address in the default browser, passed on as one argument; false when nothing
// could be started.
using qmAddressOpener = std::function<bool(const wxString& address)>;
// Shows a popup menu of `owner` at `at` (client coordinates); a chosen item arrives as a menu
// command of the owner.
using qmMenuPopup = std::function<void(wxWindow* owner, wxMenu& menu, const wxPoint& at)>;
