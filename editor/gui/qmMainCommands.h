// What the main window's command dispatch reaches outside itself. Handlers of the main window
// whose work is not built into it yet hand their events to a qmMainPendingHandlers; the default
// command handler reaches the script, macro, template and output lists, the user clipboards and
// the toolbars through a qmDefaultCommandServices.
#pragma once
#include <wx/event.h>
#include <wx/string.h>

#include <cstddef>

class wxListEvent;
class wxProcessEvent;
class wxAuiManagerEvent;
class wxTreeCtrl;
class wxView;
namespace kor {
class korCommandEvent;
}

class qmMainPendingHandlers {
 public:
  virtual ~qmMainPendingHandlers() = default;
  // `handler` is the main window's handler method that received the event ("OnEncryptFile").
  // True when the event was taken; false lets it go on as if the handler had skipped it.
  virtual bool Handle(const char* handler, wxEvent& event) = 0;
};

class qmDefaultCommandServices {
 public:
  virtual ~qmDefaultCommandServices() = default;

  // The script list pane: its selected row (-1 when none), running the selected script, adding
  // one, editing and removing the script of a row, and the selection of a row.
  virtual int SelectedScript();
  virtual void RunScriptFromList();
  virtual void AddScript();
  virtual void EditScript(int row);
  virtual void RemoveScript(int row);
  virtual void SelectScript(int row, bool selected);

  // The macro list and the loaded macro file (no file: no macros).
  virtual int SelectedMacro();
  virtual void PlayMacroOnce(int index);
  virtual size_t MacroCount();
  virtual void PlayMacroHotKey(int index);

  // The template list pane's first selected row, -1 when none.
  virtual int SelectedTemplate();

  // The output window (by default the main window's own).
  virtual void CopyOutput();
  virtual void CopySelectedOutput();
  virtual void ClearOutput();

  // The clipboards: 0 is the system clipboard, 1 to 9 the user clipboards (by default the main
  // window's own, and its status bar).
  virtual void SetActiveClipboard(int n);
  virtual void UpdateStatusBar(wxView* view);

  // The main toolbar made anew with labels in mode 0 (icons and text), 1 (icons only) or 2
  // (text only), replacing the old one in its pane (by default the main window's own); the
  // toolbar customisation dialog.
  virtual void CreateMainToolBar(int mode);
  virtual void CustomizeToolbar(const wxString& toolbarName);

  // The project tree shown on the side pane's "Project" page (null while it has none).
  virtual wxTreeCtrl* ProjectTree();
  // The controls of the other side-pane pages that take the focus; null: the page itself.
  virtual wxWindow* OpenFilesList();
  virtual wxWindow* PlacesPanel();
  virtual wxWindow* FavoritesList();

  // Set by the main window that uses these services.
  class qmMain* main = nullptr;
};
