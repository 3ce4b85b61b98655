// What the application helpers need of a compare session tab and of the main window's list of
// session tabs. The session and main window classes implement these; tests use fakes.
#pragma once

#include <wx/event.h>
#include <wx/string.h>

// A session's path box (the themed combo box of a pane).
class twPathBox {
 public:
  virtual ~twPathBox() = default;
  virtual void Clear() = 0;
  virtual int GetCount() const = 0;
};

class twSessionTabAccess {
 public:
  virtual ~twSessionTabAccess() = default;
  virtual bool HasSessionData() const = 0;
  // Set once the session has agreed to close and its files are closed.
  virtual bool IsClosed() const = 0;
  // Whether the session data has a text compare controller.
  virtual bool HasTextModes() const = 0;
  // 1 folder, 2 three-way folder, 3 text, 4 three-way text, 5/6 binary, 7 folder sync; -1
  // without session data.
  virtual int GetCompareMode() const = 0;
  virtual int GetActivePane() const = 0;
  // Redraws the line list of pane 1..3 (erasing the background when erase is 1); nothing when
  // the pane has no list.
  virtual void InvalidatePane(int pane, int erase) = 0;
  // The session's numeric id; 0 without session data.
  virtual int GetSessionID() const = 0;
  // Shortens the text into the box at position (appended with atEnd) and adds the path at the
  // head of the pane's list; -1 without session data or for an empty text. With check false the
  // box is searched first: "<clear history>" is refused, an equal item is replaced.
  virtual int InsertStringTail(twPathBox* box, int listNumber, int position, const wxString& text,
                               bool check, bool atEnd) = 0;
  // The session window's event handler (null in tests that need none).
  virtual wxEvtHandler* GetAccessHandler() { return nullptr; }
  // Makes a new empty temporary file; its path in a new[] buffer (null on failure).
  virtual wchar_t* CreateEmptyTempFile(wchar_t*& name, bool store) {
    name = nullptr;
    return nullptr;
  }
  // Stores the double-click (select a word) and triple-click (select a line) options.
  virtual void SetDblTrplValues(int doubleClick, int tripleClick) = 0;
};

class twMainWindowAccess {
 public:
  virtual ~twMainWindowAccess() = default;
  virtual int GetSessionCount() const = 0;
  virtual twSessionTabAccess* GetSession(int index) const = 0;
  // The active session tab, or null.
  virtual twSessionTabAccess* GetActiveSession() const = 0;
  // The main window's event handler.
  virtual wxEvtHandler* GetAccessHandler() { return nullptr; }
  virtual void SetPaneText(int pane, const wxString& text) {}
  // Stops the session's running comparison, or closes it (null: nothing to stop).
  virtual void OnStop(twSessionTabAccess* session) {}
  // Frees the main window's memory reserve and stops the running comparison.
  virtual void ForceToStopCompare(int how) {}
};
