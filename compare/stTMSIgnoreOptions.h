// The text ignore options of a compare session: which parts of the lines take no part in the
// line comparison.
#pragma once
#include <wx/string.h>

struct stTMSIgnoreOptions {
  int m_nFirstLines = 0;       // ignore the first N lines of each file
  int m_nLastLines = 0;        // ignore the last N lines of each file
  wxString m_strStartingWith;  // lines starting with the text
  wxString m_strEndingWith;    // lines ending with the text
  wxString m_strContaining;    // lines containing the text
  int m_bBlankLines = 0;       // blank lines
  int m_bSpaces = 0;           // spaces and tabs
  int m_bCase = 0;             // letter case
  int m_bTabs = 0;             // tabs (set together with m_bSpaces)
  int m_bLineTerminators = 0;  // CR and LF bytes
  wxString m_strFrom;          // a block of lines from a line holding this text ...
  wxString m_strTo;            // ... to a line holding this one
};
