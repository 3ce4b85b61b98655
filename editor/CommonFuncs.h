// Shared state and look-ups behind the objects that scripts see and behind macro playback:
// finding open documents and views by file name, driving the output window, reading the
// clipboard, and the flags and string answer of requests a worker hands to the main thread.
#pragma once
#include <vector>

#include <wx/string.h>

class qmDocument;
class qmView;

// What CommonFuncs needs of the main window and its document manager; the main window
// implements it and registers itself with CommonFuncs::SetHost.
class CommonFuncsHost {
 public:
  virtual ~CommonFuncsHost() = default;
  // The open editor documents in the document manager's order.
  virtual std::vector<qmDocument*> GetEditorDocuments() const = 0;
  virtual wxString GetDocumentPath(const qmDocument* document) const = 0;
  virtual qmView* GetFirstQMView(qmDocument* document) const = 0;
  // Whether the docking pane of the output window ("Output Window") is hidden.
  virtual bool IsOutputPaneHidden() const = 0;
  virtual void SetScriptShowStatus(bool show) = 0;
  virtual void ClearOutputWindow() = 0;
  virtual void OnOutputWinCopy() = 0;
  virtual void ShowOutputWin(bool show) = 0;
  virtual void GetClipboardData(wxString& text) = 0;
};

class CommonFuncs {
 public:
  static void SetHost(CommonFuncsHost* host);

  // The first open document whose path equals `name` exactly (with case), or null.
  qmDocument* GetDocumentByDocName(wxString name);
  // The first view of that document, or null.
  qmView* GetViewByDocName(wxString name);
  bool OutputWindowIsVisible(bool& visible) const;
  void OutputWindowShowStatus(bool show);
  bool GetShowStatus() const { return showStatus; }
  void OutputWindowClear() const;
  void OutputWindowCopy() const;
  void OutputWindowShowWindow(bool show);
  wxString OnGetClipboardData();

  void SetStringFnValue(wxString value) { stringFnValue = std::move(value); }
  wxString GetStringFnValue() const { return stringFnValue; }
  void SetGetStringActive(bool on) { getStringActive = on; }
  bool IsGetStringActive() const { return getStringActive; }

  void SetPropCBIdxActive(bool on) { propCBIdx = on; }
  bool IsPropCBIdxActive() const { return propCBIdx; }
  void SetPropCBDataActive(bool on) { propCBData = on; }
  bool IsPropCBDataActive() const { return propCBData; }
  void SetPropShowOPActive(bool on) { propShowOP = on; }
  bool IsPropShowOPActive() const { return propShowOP; }
  void SetPropShowStatusActive(bool on) { propShowStatus = on; }
  bool IsPropShowStatusActive() const { return propShowStatus; }
  void SetPropOPWinVisibleActive(bool on) { propOPWinVisible = on; }
  bool IsPropOPWinVisibleActive() const { return propOPWinVisible; }
  void SetPropOpenActive(bool on) { propOpen = on; }
  bool IsPropOpenActive() const { return propOpen; }
  void SetPropIsNameActive(bool on) { propIsName = on; }
  bool IsPropIsNameActive() const { return propIsName; }
  void SetPropIsExtnActive(bool on) { propIsExtn = on; }
  bool IsPropIsExtnActive() const { return propIsExtn; }
  void SetPropIfCharIsActive(bool on) { propIfCharIs = on; }
  bool IsPropIfCharIsActive() const { return propIfCharIs; }
  void SetPropIfCharIsGtActive(bool on) { propIfCharIsGt = on; }
  bool IsPropIfCharIsGtActive() const { return propIfCharIsGt; }
  void SetPropIfSelActive(bool on) { propIfSel = on; }
  bool IsPropIfSelActive() const { return propIfSel; }
  void SetPropIsEOFActive(bool on) { propIsEOF = on; }
  bool IsPropIsEOFActive() const { return propIsEOF; }
  void SetPropIsColGtActive(bool on) { propIsColGt = on; }
  bool IsPropIsColGtActive() const { return propIsColGt; }
  void SetPropIsColActive(bool on) { propIsCol = on; }
  bool IsPropIsColActive() const { return propIsCol; }

 private:
  bool showStatus = false;
  bool getStringActive = false;
  bool propCBIdx = false;
  bool propCBData = false;
  bool propShowOP = false;
  bool propShowStatus = false;
  bool propOPWinVisible = false;
  bool propOpen = false;
  bool propIsName = false;
  bool propIsExtn = false;
  bool propIfCharIs = false;
  bool propIfCharIsGt = false;
  bool propIfSel = false;
  bool propIsEOF = false;
  bool propIsColGt = false;
  bool propIsCol = false;
  wxString stringFnValue;
};
