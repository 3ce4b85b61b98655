// A session tab: one page of the main window's sessions notebook holding one compare session.
// It owns the session details (which own the text compare controller), the layout and the run
// of the session, and answers the compare engine (twCompareSession) and the application
// helpers (twSessionTabAccess) for its session.
#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "korAuiMDIChildFrame.h"
#include "twCompareSession.h"
#include "twSessionAccess.h"
#include "twSessionDetails.h"
#include "twSessionParts.h"
#include "twxList.h"

class TwinlensXFrame;
class twxProgress;
typedef twxList<wxString, const wxString&> twxStringList;

class twMDIChildFrame : public korThemes::korAuiMDIChildFrame, public twCompareSession, public twSessionTabAccess {
 public:
  // A tab of compare mode `mode` titled `title` in the main window's notebook.
  twMDIChildFrame(int themeId, TwinlensXFrame* mainWindow, const wxString& title, int& tabId, int mode);
  ~twMDIChildFrame() override;

  // ---- Initialisation ----
  void CommonInit1();
  void Init(bool unused = false);
  int Init_TWSession_Instance();
  int InitInstance(unsigned char type, int unused, int flag);
  void InitSessionData();
  void UpdateSessionGUID(const wxString& text);

  // ---- The session string and option values ----
  wxString GetSettings(bool unused = false);
  wxString GetTextCompareOptionValue() const;
  wxString GetIgnoreOptionValue() const;
  wxString GetMiscellaneousValue() const;
  void SetCompareMode(int mode);
  void SetCompareMode(const wxString& sessionString);
  void SetFileNames(const wxString& first, const wxString& second, const wxString& third);

  // ---- Closing ----
  // 1: closing may go on; 0: stop. Sets the application's session-closing flag.
  int CloseSession(unsigned char c = 0, int* answer = nullptr, bool a = false, bool b = false);
  // Closes the loaded files; false when the user keeps one.
  bool CloseSessionAndFiles();
  // Gives up a text session's files before it reopens in another mode: each given name takes
  // its side's file name (side 3 only `withThird`), the histories are stored and every side is
  // closed, the paths kept. True, also at once when the frame of side 1 or 2 is missing.
  bool CloseTextSession(bool withThird, wxString* name1, wxString* name2, wxString* name3);
  // The tab's own close: files, the main window's empty state for the last tab, data, window.
  bool OnCloseWindowFinish();
  void DeleteSessionData();
  // Hands the path lists of sides 1 and 2 to the program's history (the folder rows when
  // `folders` is set); the caller writes the settings.
  void WriteHistory(int folders, int unused);

  // ---- Mode queries ----
  int GetCompareMode() const override;
  bool IsTSModes(int kind) const;
  bool IsDSModes() const;
  bool IsBSModes() const;
  twTextController* GetTSModes() const;
  int GetActiveFrame();

  // ---- Accessors ----
  twSessionDetails* GetSessionDetails() const { return m_pSessionDetails.get(); }
  int GetShowMode() const;
  void SetShowMode(int mode);
  int GetVerticalMode() const;
  void SetVerticalMode(bool vertical);
  int GetSessionID() const override;
  int GetFileName1Set() const;
  int GetFileName2Set() const;
  int GetFileName3Set() const;
  wxString GetTextFile1() const { return m_strFileName1; }
  wxString GetTextFile2() const { return m_strFileName2; }
  wxString GetTextFile3() const { return m_strFileName3; }
  int GetActiveLine() const { return m_nActiveLine; }
  void SetActiveLine(int line) { m_nActiveLine = line; }
  // Marks the tab for re-layout.
  void OnSize() { m_bResized = true; }
  bool IsResized() const { return m_bResized; }
  void ViewVertical(bool vertical);
  void MaximizeFrame(int pane);
  void CloseFrameFile(int frame);
  // The summary of the last result for the output window.
  wxString UpdateOutputWindow(int unused) const;
  // ---- Summary and result report (twSessionReport.cpp) ----
  // The difference summary (with the file names when asked); empty without session data.
  wxString GetDiffInfoString(bool withNames, int errorCode) const;
  // The names of the session's files, written when its files are closed.
  wxString ShowDiffInfo() const;
  void RefreshOutputWindow();
  // Asks for a file name and writes the report of the rows of `reportType` (0 all, 1 the
  // differences, 2 the matching rows).
  void SaveResult(unsigned reportType);
  // Writes the report to `path` through a new file renamed over it; false (with a message)
  // when it could not be written, the old file then being left as it was.
  bool SaveResToFile(const wxString& path, unsigned reportType);
  wxString m_strReportFolder;
  wxString m_strPresetReportPath;
  bool IsOutputCleared() const { return m_bOutputCleared; }
  void SetOutputCleared(bool cleared) { m_bOutputCleared = cleared; }

  // On the main window's activation: with "Show Message if file is changed outside" on and no
  // session closing, looks for files changed on disk (DateFilesOnRefresh).
  void CheckActiveSessionDates();

  // ---- The run ----
  // Starts the load and compare; nothing while the main window is closing. 1 when started.
  int Compare(int unused);
  // Stops a running compare and waits for its threads (once per run; data removal does it too).
  void StopAndJoinRun();
  // The serial of the compare run whose threads start the tab's progress phases from now on (0
  // none, as for a save): their status texts carry it. Set before the run's threads start and
  // cleared once they are joined.
  void SetPhaseRun(long serial) { m_nPhaseRun = serial; }
  // The state of the Go button (1 after Init, 2 paths present, 4 no paths).
  int GetGoState() const { return m_nGoState; }
  // Stores the Go state and shows it on the session's Go tool: image, tooltip, enabled.
  void SetGoButtonState(int state, bool unused);
  // The image id and tooltip of the Go tool for the stored state (the state asked for through
  // `state`, which is written back normalised; null: 2); returns whether the tool is enabled.
  bool GetPlayGoImageAndToolTip(int& image, int* state, wxString* tooltip, bool unused);
  // After files were closed: once no side has a path given, the Go tool has nothing to compare
  // (state 1) and no longer offers Refresh.
  void SetGoStateOnClose();

  // ---- twCompareSession ----
  const stTMSIgnoreOptions* GetIgnoreOptions() const override;
  int GetSidePresent(int side) const override;
  int GetTabStop() const override;
  bool IsClosingSession() const override { return m_bClosing != 0; }
  // The session's stop flag: set by closing, or by Abort in the application's progress table.
  bool IsStopRequested() const override;
  // The engine's phases report through one progress tracker per thread.
  void BeginPhase(const wxString& text, int64_t total) override;
  bool Step(int64_t count) override;
  void EndPhase(int status) override;
  // Records the modification times of sides 1 and 2; marks the result slots of a side changed
  // by another program (only when `compare`) for re-reading.
  int DateFilesOnRefresh(bool recordOnly, bool noCompare);
  void DateFilesOnRefresh() override { DateFilesOnRefresh(false, true); }
  // Abort: marks the session stopped in the application's progress table; the run then ends
  // with "Comparison interrupted".
  void StopClicked();

  // ---- twSessionTabAccess ----
  bool HasSessionData() const override { return m_pSessionDetails != nullptr; }
  bool IsClosed() const override { return m_bClosing != 0; }
  bool HasTextModes() const override { return GetTSModes() != nullptr; }
  int GetActivePane() const override;
  void InvalidatePane(int, int) override {}
  int InsertStringTail(twPathBox*, int, int, const wxString&, bool, bool) override { return -1; }
  wxEvtHandler* GetAccessHandler() override { return this; }
  void SetDblTrplValues(int doubleClick, int tripleClick) override;

  // ---- Difference navigation, go to line and the map kind (twEditViewCommands.cpp) ----
  // Next and previous difference of a text session (compare modes 3 and 4).
  void OnPGGoNext(wxCommandEvent& event);
  void OnPGGoPrev(wxCommandEvent& event);
  void OnGoNext();
  void OnGoPrev();
  // Whether going to the next / previous difference is possible now.
  void enableGotoNext(int on) { m_bGotoNext = on ? 1 : 0; }
  void enableGotoPrev(int on) { m_bGotoPrev = on ? 1 : 0; }
  bool IsGotoNextEnabled() const { return m_bGotoNext != 0; }
  bool IsGotoPrevEnabled() const { return m_bGotoPrev != 0; }
  // Reads a line and a column from the go-to text and moves the active line there; 1 always.
  int TestDataForErrorsFromLineCol(wxString text);
  int SetPosLineCol(unsigned line, int column);
  // Switches between the scaled and the scrollable difference map (toggle: invert the choice).
  void OnScalescroll(bool toggle);

  // ---- Clipboard helpers (twSessionClipboard.cpp) ----
  bool OpenClipboard();
  bool CloseClipboard();
  bool ClearClipboard();
  // Reads plain text from the opened clipboard (and closes it); false without text.
  bool GetClipboardData(wxString& out);
  // Puts plain text on the opened clipboard; a refusal says so and empties it.
  bool SetClipboardData(const wchar_t* text);
  bool SetClipboardData(const wxString& text);
  // Opens the clipboard, replaces its content with the text and closes it: 1 or 0.
  int CopyFunctionH(const wchar_t* text);
  int CopyFunctionS(wxString text);
  int CopyFunctionS_old(const wxString&) { return 0; }
  // A line's UTF-8 bytes as wide text (empty for a null line).
  static wxString ConvertCopyBuffer(class twxZeroLine* line);

  TwinlensXFrame* GetMainWindow() const { return m_pMainWindow; }
  // The path histories of sides 1 to 3 (newest first, "<clear history>" last when present).
  twxStringList m_slHistory[3];
  // The session's compare run (null without one).
  twSessionRun* GetRun() const { return m_pRun.get(); }
  // The layout of the session's frames (see twTextSessionLayout).
  twSessionLayout* GetLayout() const { return m_pLayout.get(); }
  // The path recorded for frame 1, 2 or 3 (empty without session data).
  wxString SelectFileName(unsigned char frame) const;
  // Whether a change of one file has the other loaded files read again too (set only by the
  // reload question's All and None).
  bool GetReloadAll() const { return m_bReloadAll != 0; }
  void SetReloadAll(bool on) { m_bReloadAll = on ? 1 : 0; }

  // Members other parts of the session read and write.
  int m_bClosing = 0;
  // The two sides' conversion threads of a run both note their file's date in the session
  // record (through DateFilesOnRefresh); one at a time.
  std::mutex m_dateFilesMutex;
  int m_nGoState = 1;
  // A run has compared the session's files: the Go tool offers Refresh in state 4.
  bool m_bRefresh = false;
  wxString m_strSessionGUID;
  wxString m_strFirstObject, m_strSecondObject, m_strThirdObject;
  wxString m_strFileName1, m_strFileName2, m_strFileName3;
  int m_nCompareRequest = 0;
  int m_nTabId = 0;
  int m_nActiveLine = -1;
  int m_bMaximized[3] = {0, 0, 0};
  int m_bCommandsEnabled = 1;
  int m_nLastClickedFrame = 0;  // the compare frame (1, 2, 3) the user last pressed a button in
  int m_nEnterSide = 0;         // the frame whose path field pressed Enter; 0 none
  int m_bPathsChanged = 0;      // a path field was left with a path other than its side's file
  int m_bGotoNext = 0, m_bGotoPrev = 0;

 private:
  TwinlensXFrame* m_pMainWindow = nullptr;
  std::unique_ptr<twSessionDetails> m_pSessionDetails;
  std::unique_ptr<twSessionLayout> m_pLayout;
  std::unique_ptr<twSessionRun> m_pRun;
  std::atomic<bool> m_bStop{false};
  std::mutex m_PhaseMutex;
  std::map<std::thread::id, std::unique_ptr<twxProgress>> m_Phases;
  std::atomic<long> m_nPhaseRun{0};
  int m_bReloadAll = 0;
  bool m_bRunJoined = false;
  bool m_bResized = false;
  bool m_bOutputCleared = false;
};
