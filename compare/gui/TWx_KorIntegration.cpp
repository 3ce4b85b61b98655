// Hand-off to related programs: presence tests, requests and the shared path buffer.
#include "TWx_KorIntegration.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>

#include <wx/app.h>
#include <wx/intl.h>

#include "CTW_SWNotInstalledDlg.h"
#include "twAppHelpers.h"

namespace {

// What the application knows of the two products; nothing records them as installed.
struct RelatedProgram {
  wxString path;
  bool installed = false;
};
RelatedProgram g_wardstone, g_seekwell;

constexpr int kJobWardstone = 9;
constexpr int kJobSeekwell = 10;

}  // namespace

// The path is emptied so that a caller reusing its string does not go on with an old location.
bool CTWx_KorIntegration::IsSW(wxString& path) {
  path.clear();
  return false;
}

bool CTWx_KorIntegration::IsWS(wxString& path, bool&) {
  path.clear();
  return false;
}

bool CTWx_KorIntegration::TW_SendFilesToKorApp(const wxArrayString* paths, int product, int mode) {
  if (!paths || product < 1) return false;
  int job = -1;
  if (product == 1) {
    // The path and the flag must both be set; otherwise the notice is shown and no request is
    // created.
    if (g_wardstone.path.empty() || !g_wardstone.installed) {
      ShowNotInstalledDlg(0);
      return false;
    }
    job = kJobWardstone;
  } else if (product == 2) {
    if (g_seekwell.path.empty() || !g_seekwell.installed) {
      ShowNotInstalledDlg(1);
      return false;
    }
    job = kJobSeekwell;
  }
  auto request = std::make_unique<stKorAppRequest>();
  // The list is copied because the detached worker may still run after the caller's array is gone.
  request->paths = *paths;
  request->mode = mode;
  // Ownership leaves the smart pointer here, so exactly one side frees the request: the worker
  // once it runs, or the catch block when the thread can't be started.
  stKorAppRequest* owned = request.release();
  try {
    std::thread([job, owned] {
      if (job == kJobSeekwell) TW_SendFilesToSWXThread(owned);
      else if (job == kJobWardstone) TW_SendFilesToWSXThread(owned);
      else delete owned;
    }).detach();
  } catch (...) {
    delete owned;  // the worker never ran
    return false;
  }
  return true;
}

// With freeList set the caller gives up the list, which is deleted here although nothing is sent.
bool CTWx_KorIntegration::TW_SendFilesToWSX(wxArrayString* paths, bool, bool freeList, int, bool) {
  if (freeList) delete paths;
  return false;
}

wxString CTWx_KorIntegration::SWCommandLine(const stKorAppRequest& request) {
  wxString line = request.mode == 1 ? "--add" : "-p";
  // The limit counts positions, not paths written. Of four paths whose second does not exist, the
  // first and third are added and the fourth is not looked at.
  for (size_t i = 0; i < request.paths.size() && i < 3; ++i) {
    const wxString& path = request.paths[i];
    if (!path.empty() && twAppHelpers::IsFileFolderExists(path.wc_str())) line << " \"" << path << "\"";
  }
  return line;
}

int CTWx_KorIntegration::TW_SendFilesToSWXThread(stKorAppRequest* request) {
  if (request) SWCommandLine(*request);  // built, but no program is started
  delete request;
  return 0;
}

int CTWx_KorIntegration::TW_SendFilesToWSXThread(stKorAppRequest* request) {
  delete request;
  return 0;
}

void CTWx_KorIntegration::ShowNotInstalledDlg(int index) {
  const wxString title = index == 0 ? _("Wardstone is not installed") : _("Seekwell is not installed");
  CTW_SWNotInstalledDlg dialog(index, wxTheApp ? wxTheApp->GetTopWindow() : nullptr, 10413, title,
                               wxDefaultPosition, wxSize(342, 200), CTW_SWNotInstalledDlg::kStyle);
  dialog.ShowModal();
}

// One path of 4 characters gives 9 + 16 + 4 = 29 bytes. FormatMWRMappedBuffer fills 20 of them,
// terminator included, and the last 9 stay zero.
size_t CTWx_KorIntegration::GetMWRFileMappingLength(const wxArrayString* paths) {
  size_t size = 9;
  if (!paths) return size;
  for (const wxString& path : *paths) size += 4 * path.length() + 4;
  return size;
}

bool CTWx_KorIntegration::FormatMWRMappedBuffer(void* buffer, size_t size, const wxArrayString* paths) {
  if (!buffer || !wxTheApp || !wxTheApp->GetTopWindow()) return true;
  std::memset(buffer, 0, size);
  if (!paths) return true;
  auto* bytes = static_cast<unsigned char*>(buffer);
  size_t at = 0;
  for (const wxString& path : *paths) {
    for (wxUniChar c : path) {
      // Room is tested before each unit, so a short buffer cuts the list off inside a path instead
      // of being overrun.
      if (at + 4 > size) return true;
      const uint32_t unit = c.GetValue();
      std::memcpy(bytes + at, &unit, 4);
      at += 4;
    }
    if (at + 4 > size) return true;
    at += 4;  // the terminator is already zero
  }
  return true;
}
