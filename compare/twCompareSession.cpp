// Default services of a compare session that need no window.
#include "twCompareSession.h"

#include <algorithm>
#include <cstdlib>
#include <unistd.h>
#include <wx/filename.h>

#include "twConfig.h"
#include "twSessionEncodings.h"

wxString twCompareSession::CreateEmptyTempFile(bool) {
  // The session folder of the program; the system's one only before it exists.
  wxString dir = twConfig::TempPath(false);
  if (dir.empty() || !wxFileName::DirExists(dir)) dir = wxFileName::GetTempDir();
  std::string pattern = std::string(dir.fn_str()) + "/TWX-XXXXXX";
  int fd = mkstemp(pattern.data());  // created 0600
  if (fd < 0) return wxString();
  close(fd);
  return wxString(pattern.c_str(), *wxConvFileName);
}

const twByteTable* twCompareSession::GetConversionTable(int code) const {
  return twGetEncodingTable(code);
}

twPhaseSteps::twPhaseSteps(twCompareSession* session, const wxString& text, int64_t total)
    : m_pSession(session) {
  m_nEvery = total > 0 ? std::min<int64_t>(4096, std::max<int64_t>(1, total / 256)) : 4096;
  if (m_pSession) m_pSession->BeginPhase(text, total > 0 ? total : 0);
}

bool twPhaseSteps::Mark() {
  m_nNext = m_nDone + m_nEvery;
  return !m_pSession || m_pSession->Step(m_nDone);
}

void twPhaseSteps::End(int status) {
  if (m_pSession) m_pSession->EndPhase(status);
}
