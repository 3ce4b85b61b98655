// The progress tracker of one long step of a compare run (counting lines, converting, hashing,
// comparing, building the result): counts become a percentage, redisplayed about once per
// percent in the main window's status bar while the step's session is the active tab, and the
// stop flag of the session in the application's progress table is asked at every step.
#pragma once
#include <cstdint>

#include <wx/string.h>

class twAppHelpers;
class _STATUSINFO_;

// Hands a status record to the main window's status bar when the active tab is a session with
// data; the event owns it from then on. A record that is not posted is deleted. `run` is the
// serial of the compare run the text is of (0: none), carried in the event's GetExtraLong: the
// main window shows no text of a run that has ended.
void twxPostPrgrsMessage(_STATUSINFO_* record, long run = 0);
// A step's text: the phase's text, the percentage between its two separators, and the
// completion word, as "%s%s%llu%s%s" gives it. A run's workers post one at every step, so it is
// put together in place rather than through a format string.
wxString twPercentText(const wxString& text, const wchar_t* before, uint64_t percentage, const wchar_t* after,
                       const wxString& completed);

class twxProgress {
 public:
  // A tracker of session `sessionId` (-1: none) in the application's progress table.
  twxProgress(twAppHelpers* app, int sessionId, int kind = 0);
  virtual ~twxProgress();
  twxProgress(const twxProgress&) = delete;
  twxProgress& operator=(const twxProgress&) = delete;

  // Starts a counted step of `total`; `show` writes its text, `hide` keeps it quiet.
  void SetInitData(uint64_t total, const wxString& text, int show, bool hide);
  // Starts a step that shows its text without counting.
  void SetInitDataReqursive(const wxString& text, int show, int compareMode, int kind, bool hide);
  void InitPercentage(int showCounts);
  // Advances to `current`; false when the step must stop.
  bool setIncrement(uint64_t current, int kind = -1, bool showCounts = false);
  // False when the step must stop.
  bool TestAborted(int kind = -1);
  // Ends the step with a completion word: 2 "Complete", 3 "Failure", 4 "Incomplete", 5 "Aborted".
  void SetComplete(unsigned kind = 2);
  void SetAborted(unsigned kind = 5);
  void setProgressTotal(uint64_t total);
  void displayProgress(bool showCounts);
  void displayProgressComplete(unsigned kind);
  // The compare run whose step this is (its serial; 0 none): every text the tracker posts
  // carries it.
  void SetRunSerial(long run) { m_nRunSerial = run; }

  uint64_t GetCurrent() const { return m_nCurrent; }
  uint64_t GetTotal() const { return m_nTotal; }
  int64_t GetLastPercentage() const { return m_nLastPercentage; }

 private:
  bool IsActive() const;
  int CompareModeOfActive() const;
  bool QueryStopped() const;

  twAppHelpers* m_pApp;
  bool m_bTotalMode = false;
  bool m_bCounted = true;
  uint64_t m_nTotal = 0;
  uint64_t m_nCurrent = 0;
  int64_t m_nLastPercentage = -1;
  wxString m_strText;
  int m_nSessionId;
  uint64_t m_nGrandTotal = 0;
  uint64_t m_nAccumulated = 0;
  uint64_t m_nAccumulatedBase = 0;
  wxString m_strCompleted;
  uint64_t m_nStepIndex = 1;
  uint64_t m_nStep = 0;
  int m_bDisplaying = 0;
  int m_nStopGeneration = 0;
  int m_nRedisplayGeneration = 0;
  int m_nKind;
  long m_nRunSerial = 0;
};
