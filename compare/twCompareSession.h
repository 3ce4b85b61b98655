// What the compare engine needs of the session that owns a compare run: its mode, its ignore
// options and side settings, the stop request and progress of each phase, temporary files and
// the line equality test. The session tab implements it; twBasicSession is a plain
// implementation for tools and tests.
#pragma once
#include <atomic>
#include <cstdint>
#include <wx/string.h>

#include "stTMSIgnoreOptions.h"

struct twByteTable;

// Completion states of a progress phase.
enum { twPROGRESS_COMPLETE = 2, twPROGRESS_ABORTED = 5 };

class twCompareSession {
 public:
  virtual ~twCompareSession() = default;

  // 3 two-way text, 4 three-way text, 5 and 6 binary, 1, 2 and 7 folders; -1 without session data.
  virtual int GetCompareMode() const = 0;
  // The session's ignore options; null without session data.
  virtual const stTMSIgnoreOptions* GetIgnoreOptions() const = 0;
  // Side 1, 2 or 3 is present (loaded) in the session.
  virtual int GetSidePresent(int side) const = 0;
  virtual int GetTabStop() const { return 2; }
  // The line-end setting of slot 0 (which 0), slots 1 and 2 (which 1) or slot 3 (which 2);
  // values 3 to 5 mean CR line ends.
  virtual int GetLineEndSetting(int which) const { return 0; }
  // -1 unless a single side is being reloaded.
  virtual int GetReloadSide() const { return -1; }
  // Row minus 1 of a line that carries the position mark after an edit.
  virtual void SetCurrentRow(int row) {}
  // The code page of the compare font for CJK font encodings, else `def`.
  virtual int GetCodePageByFont(int def) const { return def; }

  // The byte table a one-byte side of encoding `code` is read and written with (null: none).
  // Shared by every thread of a run; built once for the program.
  virtual const twByteTable* GetConversionTable(int code) const;

  // 1 when the two lines are equal under the ignore options. The default runs
  // TextCompareIgnore with GetIgnoreOptions().
  virtual int GetTextCompareIgnore(int mode, const char* a, const char* b, int64_t keptA,
                                   int64_t keptB, int64_t lengthA, int64_t lengthB, int flagsA,
                                   int flagsB) const;

  // Marks files changed on disk since they were loaded for the reload prompt.
  virtual void DateFilesOnRefresh() {}
  // True while a session is being closed (opening a file then skips the date check).
  virtual bool IsClosingSession() const { return false; }
  // An empty, private file in the temporary folder whose name begins "TWX-"; empty on failure.
  virtual wxString CreateEmptyTempFile(bool store);

  // Progress of the engine's phases. A phase starts with BeginPhase and ends with EndPhase and
  // twPROGRESS_COMPLETE or twPROGRESS_ABORTED. IsStopRequested is polled inside every phase.
  virtual void BeginPhase(const wxString& text, int64_t total) {}
  virtual bool Step(int64_t count) { return !IsStopRequested(); }
  virtual void EndPhase(int status) {}
  virtual bool IsStopRequested() const = 0;
};

// The counted progress of one long engine phase: BeginPhase with the phase's total, EndPhase
// when it ends. Advance is cheap enough for every line: the session is stepped (and asked
// whether to stop) at the first Advance and then only when the count passes the next mark,
// about 256 times over the phase and at least every 4096 units, so the tracker can show each
// percent and a stop request is seen within a few thousand lines.
class twPhaseSteps {
 public:
  twPhaseSteps(twCompareSession* session, const wxString& text, int64_t total);
  // Adds `units` to the count; false once the session asked the phase to stop.
  bool Advance(int64_t units) {
    m_nDone += units;
    return m_nDone < m_nNext || Mark();
  }
  // Steps the session now whatever the count; false when it asked the phase to stop.
  bool Mark();
  // Ends the phase (twPROGRESS_COMPLETE or twPROGRESS_ABORTED).
  void End(int status);
  int64_t Done() const { return m_nDone; }

 private:
  twCompareSession* m_pSession;
  int64_t m_nDone = 0;
  int64_t m_nNext = 0;
  int64_t m_nEvery = 1;
};

// A session without windows: fields set by its owner, a stop flag that another thread may set.
class twBasicSession : public twCompareSession {
 public:
  int m_nCompareMode = 3;
  bool m_bHasData = true;
  stTMSIgnoreOptions m_IgnoreOptions;
  int m_bSide[3] = {1, 1, 0};
  int m_nTabStop = 2;
  int m_nLineEnd[3] = {0, 0, 0};
  int m_nReloadSide = -1;
  int m_nCurrentRow = -1;
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nDateChecks{0};

  int GetCompareMode() const override { return m_bHasData ? m_nCompareMode : -1; }
  const stTMSIgnoreOptions* GetIgnoreOptions() const override {
    return m_bHasData ? &m_IgnoreOptions : nullptr;
  }
  int GetSidePresent(int side) const override {
    return m_bHasData && side >= 1 && side <= 3 ? m_bSide[side - 1] : 0;
  }
  int GetTabStop() const override { return m_nTabStop; }
  int GetLineEndSetting(int which) const override {
    return which >= 0 && which <= 2 ? m_nLineEnd[which] : 0;
  }
  int GetReloadSide() const override { return m_nReloadSide; }
  void SetCurrentRow(int row) override { m_nCurrentRow = row; }
  void DateFilesOnRefresh() override { ++m_nDateChecks; }
  bool IsStopRequested() const override { return m_bStop.load(std::memory_order_relaxed); }
};
