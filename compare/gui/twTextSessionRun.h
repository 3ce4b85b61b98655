// The compare run of a text session tab: Go takes the paths of the path combos, reopens the
// files with their encodings and starts a twCompareRun; the tab's handlers answer the run's
// events (result set-up, controls, repaint, Go state, cursor) and show the result in the status
// bar and the output window when it completes. Closing the tab stops and joins the run first.
#pragma once
#include <memory>

#include <wx/longlong.h>
#include <wx/string.h>

#include "twSessionParts.h"

class CTextModes;
class twAppHelpers;
class twCompareRun;
class twMDIChildFrame;
namespace kor {
class korCommandEvent;
}

class twTextSessionRun : public twSessionRun {
 public:
  explicit twTextSessionRun(twMDIChildFrame& tab);
  ~twTextSessionRun() override;
  bool Compare() override;
  void StopAndJoin() override;
  bool IsRunning() const override;
  bool IsBuildingResult() const override { return IsRunning() && !m_bResultHandedOver; }
  // A run was started and its end has not yet been taken on this thread (its worker may have
  // returned already).
  bool HoldsRun() const { return m_pRun != nullptr; }
  // The block summary of the last result ("Pair [ 1 - 2 ] - ...").
  const wxString& GetBlockSummary() const { return m_strSummary; }
  // The result status code of the tab's shown result (1 a side could not be opened, 4 the pair
  // matches, 16 nothing to compare; 18 without a result or after an interrupted run).
  int ResultStatusCode() const;
  // The Go button's state applied to the session's Go tool.
  void ApplyGoState(int state);
  // The main window's status bar as the run's end leaves it: the summary and the result in
  // fields wide enough for them, the result's icon.
  void UpdateStatusBar();
  const twShownResult* GetShownResult() const override { return m_shown.shown ? &m_shown : nullptr; }
  bool IsOfTheRun(long serial) const override;

 private:
  void OnInitAll(kor::korCommandEvent& event);
  void OnEnableBut(kor::korCommandEvent& event);
  void OnTextRefresh(kor::korCommandEvent& event);
  void OnGoState(kor::korCommandEvent& event);
  void OnCursorState(kor::korCommandEvent& event);
  // The run's cursor on the tab and its children: busy or the normal one.
  void SetRunCursor(bool busy);
  void OnCompleted(kor::korCommandEvent& event);
  bool IsOfTheRun(const kor::korCommandEvent& event) const;
  // The main thread's end of a run whose worker has returned and been joined: the result code,
  // its message, whether it was stopped and closed the model; `dropped`: its completion event
  // and its last cursor and Go-state events never came.
  void EndRun(int code, const wxString& message, bool stopped, bool modelClosed, bool dropped);
  void HoldStopFlag(bool hold);
  // After a run that ended without a result: a result it was refused before it touched stays
  // shown with its counts; with `drop` (the run began to rewrite it, or was interrupted) it is
  // gone, and the panes show none.
  void KeepOrDropShownResult(bool drop);

  twMDIChildFrame& m_tab;
  std::shared_ptr<twCompareRun> m_pRun;
  wxString m_strSummary;
  twShownResult m_shown;
  // The worker has handed its result over (INIT_ALL): from then on it waits while the tab reads.
  bool m_bResultHandedOver = false;
  wxLongLong m_tStarted = 0;  // milliseconds at the start of the run
  twAppHelpers* m_pHolder = nullptr;  // the application whose progress table holds the run
  // A busy cursor asked for while the tab's window was not on the screen yet: made at the
  // window's first drawing (hooked) if it is still asked for (busy).
  struct CursorWait {
    bool busy = false;
    bool hooked = false;
  };
  std::shared_ptr<CursorWait> m_pCursorWait = std::make_shared<CursorWait>();
  int m_nHeldSession = 0;
};

// Installs the text sessions' run maker (the other session parts stay as installed).
void twInstallTextSessionRun();
