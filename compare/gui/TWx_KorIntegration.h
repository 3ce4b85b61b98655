// Handing paths to the maker's related programs, the file finder Seekwell (2) and the security
// tool Wardstone (1). Neither is ever found on this system: the presence tests report nothing,
// a request shows the not-installed notice, and no step starts a process.
#pragma once
#include <cstddef>

#include <wx/arrstr.h>
#include <wx/string.h>

// A request for a worker: the paths and the mode (1 "--add", else "-p"). The worker frees it.
struct stKorAppRequest {
  wxArrayString paths;
  int mode = 0;
};

class CTWx_KorIntegration {
 public:
  virtual ~CTWx_KorIntegration() = default;

  static bool IsSW(wxString& path);
  static bool IsWS(wxString& path, bool& installed);
  static bool IsSWXAvailable(bool) { return true; }
  // True when the request's worker was started; a missing product shows its notice.
  static bool TW_SendFilesToKorApp(const wxArrayString* paths, int product, int mode);
  static bool TW_SendFilesToWSX(wxArrayString* paths, bool flag, bool freeList, int number, bool other);
  static int TW_SendFilesToSWXThread(stKorAppRequest* request);
  static int TW_SendFilesToWSXThread(stKorAppRequest* request);
  // Seekwell's command line for a request: "-p" or "--add", then each of the first three paths
  // that exists, in double quotes.
  static wxString SWCommandLine(const stKorAppRequest& request);
  // index 0 Wardstone, 1 Seekwell.
  static void ShowNotInstalledDlg(int index);
  // The size of the shared path buffer: 9 bytes, and 4 bytes per character plus 4 per path.
  static size_t GetMWRFileMappingLength(const wxArrayString* paths);
  // Zero-fills the buffer and writes the paths in 4-byte units, each closed by a 4-byte zero,
  // never beyond `size`. Nothing is written without a top window; true in every case.
  static bool FormatMWRMappedBuffer(void* buffer, size_t size, const wxArrayString* paths);
};
