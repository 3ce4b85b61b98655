// What the find and replace driver needs of the windows around it: the find dialogs, the macro
// recorder, the script state, the clipboards, the current view and the progress of a long
// search. The main window implements it through a thin adapter; tests use a fake.
#pragma once

#include <cstdint>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>

class Abortable;
class FINDSTRUCT;
class qmFindView;

class qmFindHost {
 public:
  virtual ~qmFindHost() = default;

  // The document manager's current view when it is an editor view, else null.
  virtual qmFindView* CurrentView() = 0;

  // The find dialog and the hex find dialog.
  virtual bool FindDialogShown() = 0;
  virtual bool HexFindDialogShown() = 0;
  virtual void CloseFindDialog() = 0;
  virtual bool HighlightAllEnabled() = 0;  // the find dialog offers "Highlight All"
  virtual bool ListLinesEnabled() = 0;     // the find dialog offers "List Lines"
  virtual void FindReplaceDialog() {}      // brings the find dialog up

  // A modal message box over the shown find dialog, else the hex find dialog, else the main
  // window. Returns the toolkit's answer, or -1 without showing anything when there is no window
  // to show it over. Main thread only.
  virtual int ShowMessageBox(const wxString& text, const wxString& caption, int style) = 0;

  // Records the request in the macro being recorded.
  virtual void AddFuncFR(int type, int command, int state, bool extend, const FINDSTRUCT& request) = 0;
  virtual bool ScriptRunning() = 0;
  virtual bool MacroPlaying() { return false; }
  // The flags of the macro being played (0x40: "Continue if search string not found") and
  // whether it reached the end of the file.
  virtual int MacroFileFlags() { return 0; }
  virtual bool MacroEndOfFile() { return false; }
  // The navigation history takes the position where a find in `view` began.
  virtual void AddPositionHistory(qmFindView* /*view*/, int64_t /*position*/) {}
  // Adds a text to the find history.
  virtual void AddHistory(const wxString& text) = 0;
  // The text of the active clipboard.
  virtual wxString ClipboardText() = 0;

  // The main-thread handler that shows the message boxes of worker threads (see
  // qmHandleFindMessageEvent); null when there is none.
  virtual wxEvtHandler* MessageHandler() = 0;

  // Progress of a long search on the main thread: shown or updated (the driver calls it at
  // most every 100 ms); a Cancel calls `source.Abort()`. EndFindProgress hides it again.
  virtual void UpdateFindProgress(Abortable& source) = 0;
  virtual void EndFindProgress() = 0;

  // The open documents for a find in all open files: the first editor view of each, in the
  // document manager's order. Without documents behind it: the current view alone.
  virtual std::vector<qmFindView*> OpenDocumentViews() {
    std::vector<qmFindView*> views;
    if (qmFindView* view = CurrentView()) views.push_back(view);
    return views;
  }
  // Activates the next document tab (the previous one with `backwards`); false when there is
  // no other tab to go to.
  virtual bool ActivateNextDocument(bool /*backwards*/) { return false; }
};
