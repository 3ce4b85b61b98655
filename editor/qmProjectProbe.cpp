#include "qmProjectProbe.h"

#include <memory>

#include <wx/filename.h>

#include "qmProjectFile.h"

namespace {

// Paths of the probe resolve against the file's own folder; nothing is written.
class ProbeOwner : public qmProjectOwner {
 public:
  explicit ProbeOwner(const wxString& dir) : dir_(dir) {}
  wxString GetFullPath(const wchar_t* path) override {
    wxFileName name(path ? path : L"");
    if (!name.IsAbsolute()) name.MakeAbsolute(dir_);
    return name.GetFullPath();
  }
  wxString GetProjectDirectory() override { return dir_; }

 private:
  wxString dir_;
};

}  // namespace

bool qmProjectFileOpens(const wxString& path) {
  if (path.empty() || !wxFileName::FileExists(path)) return false;
  ProbeOwner owner(wxFileName(path).GetPath());
  std::unique_ptr<qmProjectFile> file(qmProjectFile::GetInstance(path.wc_str(), true, false, &owner));
  if (!file) return false;
  const wxString signature = file->GetString(L"Project ID", L"Signature");
  return signature.Find(L"QM Proj: v.1") != wxNOT_FOUND;
}
