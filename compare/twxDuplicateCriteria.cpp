// The process-wide criteria of a duplicate-file search.
#include "twxDuplicateCriteria.h"

#include <limits>

twxDuplicateCriteria* twxDuplicateCriteria::s_instance = nullptr;

twxDuplicateCriteria* twxDuplicateCriteria::GetInstance() {
  if (!s_instance) s_instance = new twxDuplicateCriteria();
  return s_instance;
}

twxDuplicateCriteria::twxDuplicateCriteria()
    : m_pIncludeFilters(new std::list<wxString>),
      m_pExcludeFilters(new std::list<wxString>),
      m_pExcludeFolders(new std::list<wxString>) {}

twxDuplicateCriteria::~twxDuplicateCriteria() {
  delete m_pIncludeFilters;
  delete m_pExcludeFilters;
  delete m_pExcludeFolders;
  if (s_instance == this) s_instance = nullptr;
}

void twxDuplicateCriteria::ResetValues() {
  m_nValue1 = m_nValue2 = 0;
  m_strText4.clear();
  m_nValue3 = 0;
  m_dLimit = std::numeric_limits<double>::max();
  m_strText5.clear();
  m_nValue4 = m_nValue5 = 0;
  m_nValue6 = 0;
}

void twxDuplicateCriteria::SetIncludeFilter(wxArrayString filters) {
  m_pIncludeFilters->insert(m_pIncludeFilters->end(), filters.begin(), filters.end());
}

void twxDuplicateCriteria::SetExcludeFilter(wxArrayString filters) {
  m_pExcludeFilters->insert(m_pExcludeFilters->end(), filters.begin(), filters.end());
}

void twxDuplicateCriteria::SetExcludeFolder(wxArrayString folders) {
  m_pExcludeFolders->insert(m_pExcludeFolders->end(), folders.begin(), folders.end());
}
