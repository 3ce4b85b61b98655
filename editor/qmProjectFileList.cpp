// The list of known projects.
#include "qmProjectFileList.h"

#include <map>

#include "qmConfig.h"

qmProjectFileList* qmProjectFileList::GetInstance() {
  // One list per configuration folder, made on first use and never destroyed, so that a
  // pointer handed out stays valid.
  static std::map<wxString, qmProjectFileList*> lists;
  const wxString path = qmConfig::Instance()->ConfigPath(true) + "projects.lst";
  qmProjectFileList*& list = lists[path];
  if (!list) list = new qmProjectFileList(path);
  return list;
}

qmProjectFileList::qmProjectFileList(const wxString& path) : ini(nullptr, wxIni::openReadWrite) {
  ini.Open(path.wc_str(), wxIni::openCreate);
}

bool qmProjectFileList::AddToProjectList(const wchar_t* path, bool) {
  // After the highest number, so that a gap ("1", "3") never makes a key that is taken; keys
  // that are not numbers stay and are skipped.
  wxArrayString keys;
  ini.GetSectionKeys("Projects", keys);
  long long highest = 0;
  for (const wxString& key : keys) {
    long long n = 0;
    if (key.ToLongLong(&n) && n > highest) highest = n;
  }
  return ini.WriteString("Projects", wxString::Format("%lld", highest + 1), path ? path : L"");
}

wxArrayString qmProjectFileList::GetProjectList() const {
  wxArrayString values;
  ini.GetSectionValues("Projects", values);
  return values;
}
