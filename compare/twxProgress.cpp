// Progress trackers of the compare run's steps.
#include "twxProgress.h"

#include <algorithm>

#include <wx/intl.h>

#include "twAppHelpers.h"
#include "twEvents.h"

// Digits are written from the end of the array backwards, which 20 places allow for the largest
// uint64_t. The do-while runs once even for 0, so that gives "0". "Hashing", " ", 42, "%" and "
// Completed" become "Hashing 42% Completed".
wxString twPercentText(const wxString& text, const wchar_t* before, uint64_t percentage, const wchar_t* after,
                       const wxString& completed) {
  wchar_t digits[20];
  size_t first = sizeof digits / sizeof digits[0];
  do {
    digits[--first] = static_cast<wchar_t>(L'0' + percentage % 10);
    percentage /= 10;
  } while (percentage);
  wxString line;
  line.reserve(text.length() + completed.length() + 32);
  line.append(text).append(before).append(digits + first, sizeof digits / sizeof digits[0] - first);
  line.append(after).append(completed);
  return line;
}

// The caller gives the record up in every case: it is deleted here or goes with the event, so it
// must not be touched after the call.
void twxPostPrgrsMessage(_STATUSINFO_* record, long run) {
  if (!record) return;
  twMainWindowAccess* window = twAppHelpers::GetMainWindowAccess();
  twSessionTabAccess* active = window ? window->GetActiveSession() : nullptr;
  wxEvtHandler* target = window ? window->GetAccessHandler() : nullptr;
  if (!active || !active->HasSessionData() || !target) {
    delete record;
    return;
  }
  auto* event = new kor::korCommandEvent(twxEVT_WM_STATUS_BAR_WRITE, -1);
  event->SetClientObject(record);
  event->SetExtraLong(run);
  // QueueEvent takes over the event and returns at once; the handler runs later from the event
  // loop, so a step does not wait for the status bar.
  target->QueueEvent(event);
}

twxProgress::twxProgress(twAppHelpers* app, int sessionId, int kind)
    : m_pApp(app), m_nSessionId(sessionId), m_nKind(kind) {
  if (m_pApp) {
    int64_t counter = 0;
    m_pApp->GetStoppedCounterData(sessionId, nullptr, &counter, nullptr);
    // The first tracker of a run clears a stop left from an earlier run.
    if (counter <= 0) m_pApp->SetProgressStopData(sessionId, 0);
    // Paired with the call with 0 in the destructor. Copying is deleted, so each tracker makes
    // both calls once. The counter is read above, before this call, to tell whether other trackers
    // are there already.
    m_pApp->SetProgressCounterData(sessionId, 1);
    // Taken after the stop is cleared: setIncrement and TestAborted ask the progress table only
    // once the generation differs from this one.
    m_nStopGeneration = m_pApp->m_nStopGeneration;
    m_nRedisplayGeneration = m_pApp->m_nRedisplayGeneration;
  }
  m_strCompleted = _(" Completed");
}

twxProgress::~twxProgress() {
  if (m_pApp) m_pApp->SetProgressCounterData(m_nSessionId, 0);
}

// A tracker without a session (-1) is never active, so it shows nothing but can still count.
bool twxProgress::IsActive() const {
  twMainWindowAccess* window = twAppHelpers::GetMainWindowAccess();
  twSessionTabAccess* active = window ? window->GetActiveSession() : nullptr;
  return active && m_nSessionId != -1 && active->GetSessionID() == m_nSessionId;
}

// This is the mode of the active tab, whichever it is; the callers here test IsActive first, so
// that it is the mode of the tracker's own session.
int twxProgress::CompareModeOfActive() const {
  twMainWindowAccess* window = twAppHelpers::GetMainWindowAccess();
  twSessionTabAccess* active = window ? window->GetActiveSession() : nullptr;
  return active ? active->GetCompareMode() : -1;
}

bool twxProgress::QueryStopped() const {
  if (!m_pApp) return false;
  int stopped = 0;
  m_pApp->GetStoppedCounterData(m_nSessionId, &stopped, nullptr, nullptr);
  return stopped != 0;
}

void twxProgress::SetInitData(uint64_t total, const wxString& text, int show, bool hide) {
  m_bCounted = true;
  m_bDisplaying = hide ? 0 : show;
  m_nTotal = total;
  m_strText = text;
  // Must come last: it derives the step from m_nTotal and may show the text at once.
  InitPercentage(0);
}

void twxProgress::SetInitDataReqursive(const wxString& text, int show, int compareMode, int kind,
                                       bool hide) {
  m_strText = text;
  if (m_pApp) {
    m_nStopGeneration = m_pApp->m_nStopGeneration;
    m_nRedisplayGeneration = m_pApp->m_nRedisplayGeneration;
  }
  m_bDisplaying = show;
  m_nKind = kind;
  if (hide) {
    m_bDisplaying = 0;
    return;
  }
  // Only the text is posted, marked as the start of a phase; with the tab in the background
  // nothing is posted.
  if (show && IsActive() && m_pApp) {
    if (_STATUSINFO_* info = m_pApp->GetStatusInfo(text)) {
      info->phaseStart = 1;
      info->sessionId = m_nSessionId;
      info->compareMode = compareMode;
      twxPostPrgrsMessage(info, m_nRunSerial);
    }
  }
}

void twxProgress::InitPercentage(int showCounts) {
  m_nStepIndex = 1;
  // One percent of the total, rounded down. A total below 100 gives 0, and then every call of
  // setIncrement redisplays.
  m_nStep = m_nTotal / 100;
  if (m_pApp) {
    m_nStopGeneration = m_pApp->m_nStopGeneration;
    m_nRedisplayGeneration = m_pApp->m_nRedisplayGeneration;
  }
  m_nKind = showCounts;
  setIncrement(0, -1, false);
}

// Called at every step, so the usual path is a few comparisons: the stop flag is looked up only
// when the stop generation has moved, the kind differs or there is no session. m_nStopGeneration
// is not renewed here, so after a move the flag is looked up at each call until the next step
// starts.
bool twxProgress::setIncrement(uint64_t current, int kind, bool showCounts) {
  m_nCurrent = current;
  const int effective = kind >= 0 ? kind : m_nKind;
  const int generation = m_pApp ? m_pApp->m_nStopGeneration.load() : 0;
  if (generation != m_nStopGeneration || effective != m_nKind || m_nSessionId == -1) {
    if (QueryStopped()) return false;
  }
  const int redisplay = m_pApp ? m_pApp->m_nRedisplayGeneration.load() : 0;
  // With a total of 1000 the step is 10: counts 1 to 10 return here, 11 redisplays and raises the
  // index to 2, and the next one shown is 21. For current 0 the unsigned current - 1 wraps to the
  // largest value, so the start of a step is shown. A moved redisplay generation forces the text
  // out between two percents.
  if (current - 1 < m_nStep * m_nStepIndex && current <= m_nTotal && redisplay == m_nRedisplayGeneration)
    return true;
  m_nRedisplayGeneration = redisplay;
  // The index rises by one per redisplay, so a caller whose counts jump by more than a step
  // redisplays at every call.
  if (current != 0 && current < m_nTotal) ++m_nStepIndex;
  if (current > m_nTotal) m_nCurrent = m_nTotal;
  if (m_bDisplaying) displayProgress(showCounts);
  return true;
}

// The same test as in setIncrement, for places that have no new count. True means go on, in spite
// of the name.
bool twxProgress::TestAborted(int kind) {
  const int effective = kind >= 0 ? kind : m_nKind;
  const int generation = m_pApp ? m_pApp->m_nStopGeneration.load() : 0;
  if (generation == m_nStopGeneration && effective == m_nKind && m_nSessionId != -1) return true;
  return !QueryStopped();
}

// The count is brought to the total first, so that the completion word is posted after any
// percentage.
void twxProgress::SetComplete(unsigned kind) {
  setIncrement(m_nTotal, -1, false);
  if (m_bDisplaying) displayProgressComplete(kind);
}

void twxProgress::SetAborted(unsigned kind) { SetComplete(kind); }

void twxProgress::setProgressTotal(uint64_t total) {
  m_nGrandTotal = total;
  m_bTotalMode = true;
}

void twxProgress::displayProgress(bool showCounts) {
  const bool active = IsActive();
  // Keeps the division below defined for a step with nothing to count, which shows 0%.
  const uint64_t total = m_nTotal ? m_nTotal : 1;
  wxString text;
  int64_t percentage;
  if (!m_bTotalMode) {
    percentage = static_cast<int64_t>(std::min<uint64_t>(m_nCurrent * 100 / total, 100));
    // m_nLastPercentage is set below this, so it keeps its old value while another tab is active.
    if (!active) return;
    if (m_pApp) m_pApp->SetProgressRedisplay(0);
    m_nLastPercentage = percentage;
    if (showCounts)
      text = wxString::Format("%s %llu/%llu", m_strText, static_cast<unsigned long long>(m_nCurrent),
                              static_cast<unsigned long long>(total));
    else
      text = twPercentText(m_strText, L" ", static_cast<uint64_t>(percentage), L"%", m_strCompleted);
  } else {
    if (!m_nGrandTotal || !m_nCurrent) return;
    // A part that ends at 100 of 100 is not shown; what has accumulated becomes the base of the
    // next part. With 90 accumulated, count 5 of the next part makes 95.
    if (m_nCurrent == 100 && m_nTotal == 100) {
      m_nAccumulatedBase = m_nAccumulated;
      return;
    }
    if (m_nGrandTotal == m_nTotal) return;
    m_nAccumulated = m_nCurrent + m_nAccumulatedBase;
    percentage = static_cast<int64_t>(std::min<uint64_t>(m_nAccumulated * 100 / total, 100));
    if (!active) return;
    if (m_pApp) {
      m_pApp->SetProgressRedisplay(0);
      m_pApp->m_nProgressRedisplayAny = 0;
    }
    m_nLastPercentage = percentage;
    text = twPercentText(m_strText, L"", static_cast<uint64_t>(percentage), L" %", m_strCompleted);
  }
  if (!m_pApp) return;
  if (_STATUSINFO_* info = m_pApp->GetStatusInfo(text)) {
    info->reserved2 = 0;
    info->percent = static_cast<int32_t>(percentage);
    info->complete = m_bCounted ? 1 : 0;
    info->sessionId = m_nSessionId;
    info->compareMode = CompareModeOfActive();
    info->hideGauge = 0;
    twxPostPrgrsMessage(info, m_nRunSerial);
  }
}

void twxProgress::displayProgressComplete(unsigned kind) {
  wxString word;
  switch (kind) {
    case 2: word = _("Complete"); break;
    case 3: word = _("Failure"); break;
    case 4: word = _("Incomplete"); break;
    case 5: word = _("Aborted"); break;
    default: break;
  }
  if (!IsActive() || !m_pApp) return;
  if (_STATUSINFO_* info = m_pApp->GetStatusInfo(word)) {
    info->complete = 1;
    info->sessionId = m_nSessionId;
    info->compareMode = CompareModeOfActive();
    info->completionShown = 1;
    twxPostPrgrsMessage(info, m_nRunSerial);
  }
}
