// The criteria of a search for duplicate files: texts, sizes and dates, and the include,
// exclude and excluded-folder lists. One object per process; a search reads it.
#pragma once
#include <cstdint>
#include <list>

#include <wx/arrstr.h>
#include <wx/string.h>

class twxDuplicateCriteria {
 public:
  // The one object, made on first use.
  static twxDuplicateCriteria* GetInstance();
  // Frees the lists; a later GetInstance makes a new object.
  virtual ~twxDuplicateCriteria();

  // Sets the numbers and the texts between them to their start values; the first three texts,
  // the lists and the array stay.
  void ResetValues();
  // Each appends the strings, in order, to its list; earlier entries stay.
  void SetIncludeFilter(wxArrayString filters);
  void SetExcludeFilter(wxArrayString filters);
  void SetExcludeFolder(wxArrayString folders);

  wxString m_strText1, m_strText2, m_strText3;
  uint64_t m_nValue1 = 0, m_nValue2 = 0;
  wxString m_strText4;
  int32_t m_nValue3 = 0;
  double m_dLimit = 0;
  wxString m_strText5;
  uint64_t m_nValue4 = 0, m_nValue5 = 0;
  int32_t m_nValue6 = 0;
  std::list<wxString>* m_pIncludeFilters;
  std::list<wxString>* m_pExcludeFilters;
  std::list<wxString>* m_pExcludeFolders;
  wxArrayString m_arrStrings;
  int32_t m_nValue7 = 0;

 private:
  twxDuplicateCriteria();
  twxDuplicateCriteria(const twxDuplicateCriteria&) = delete;
  twxDuplicateCriteria& operator=(const twxDuplicateCriteria&) = delete;
  static twxDuplicateCriteria* s_instance;
};
