// Paths of the compare panes: quotes, the empty-file placeholder, "." and ".." components and
// separators.
#include <cwchar>
#include <vector>

#include "twAppHelpers.h"
#include "utils.h"

namespace {

constexpr int kPanePathBuffer = 783;  // 782 characters and a terminator
const wchar_t kEmptyFile[] = L"%EMPTY_FILE%";

// Resolves "." and ".." after the first '/'; what stands before it stays, and so do doubled
// separators.
std::wstring NormalisePanePath(const std::wstring& path) {
  const size_t first = path.find(L'/');
  if (first == std::wstring::npos) return path;
  struct Component {
    std::wstring text;
    bool slash;
  };
  std::vector<Component> kept;
  size_t start = first + 1;
  for (;;) {
    const size_t end = path.find(L'/', start);
    const bool slash = end != std::wstring::npos;
    const std::wstring comp = path.substr(start, slash ? end - start : std::wstring::npos);
    if (comp == L"..") {
      if (!kept.empty()) kept.pop_back();
    } else if (comp != L".") {
      kept.push_back({comp, slash});
    }
    if (!slash) break;
    start = end + 1;
  }
  std::wstring out = path.substr(0, first + 1);
  for (const Component& c : kept) {
    out += c.text;
    if (c.slash) out += L'/';
  }
  return out;
}

}  // namespace

bool twAppHelpers::IsFTPFile(const wxString& path, bool*) {
  return !path.empty() && path.Contains("//") &&
         (path.Contains("ftp://") || path.Contains("sftp://"));
}

bool twAppHelpers::RemoveQuotesW(wchar_t* buffer, int count) {
  if (!buffer || count <= 0) return false;
  int kept = 0;
  for (int i = 0; i < count; ++i)
    if (buffer[i] != L'"') buffer[kept++] = buffer[i];
  for (int i = kept; i < count; ++i) buffer[i] = 0;
  return kept != 0;
}

int twAppHelpers::TestForFullPathW(wchar_t* path, int& emptyFile, int& out1, int& out2,
                                   int capacity, int) {
  out1 = 0;
  out2 = 0;
  if (!path || capacity < kPanePathBuffer) return 0;
  RemoveQuotesW(path, kPanePathBuffer - 1);
  if (std::wcscmp(path, kEmptyFile) == 0) {
    emptyFile = 1;
    return 0;
  }
  emptyFile = 0;
  const std::wstring original(path, wcsnlen(path, kPanePathBuffer - 1));
  if (IsFTPFile(original)) return 0;
  const std::wstring normal = NormalisePanePath(original);
  std::wmemset(path, 0, capacity);
  std::wmemcpy(path, normal.data(), std::min(normal.size(), static_cast<size_t>(capacity) - 1));
  return 0;
}

void twAppHelpers::RemoveExtraSlases(wxString& path) {
  if (IsFTPFile(path)) return;
  wxString out = "/";
  size_t start = 0;
  while (start <= path.length()) {
    size_t end = path.find('/', start);
    if (end == wxString::npos) end = path.length();
    if (end > start) out += path.substr(start, end - start) + "/";
    start = end + 1;
  }
  path = out;
}

wxString twAppHelpers::ValidateComboFilePath(wxString path, wchar_t) {
  if (path.empty() || IsFTPFile(path)) return path;
  wxString out;
  for (const wxUniChar c : path)
    if (c != '/' || !out.EndsWith("/")) out += c;
  return AddRemoveSlashes(out, 1, 0);
}

void twAppHelpers::RemoveBothSlashes(wxString& path) {
  auto isSlash = [&path]() { return path.EndsWith("/") || path.EndsWith("\\"); };
  if (!isSlash()) return;
  path.RemoveLast();
  if (isSlash()) path.RemoveLast();
}
