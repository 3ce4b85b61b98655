// The project a project file belongs to, with a fixed project directory.
#pragma once
#include "qmProjectFile.h"
#include "wxIni.h"

class FakeProjectOwner : public qmProjectOwner {
 public:
  explicit FakeProjectOwner(const wxString& dir) : dir_(dir) {}
  wxString GetFullPath(const wchar_t* path) override { return wxGetFullPath(path, dir_.wc_str()); }
  wxString GetProjectDirectory() override { return dir_; }

 private:
  wxString dir_;
};
