// The spell folder and its ignore-list files (see qmSpellIgnoreList.h).
#include "qmSpellIgnoreList.h"

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include "korSafeFile.h"
#include "qmSpellService.h"

wxString qmSpellIgnoreFileName(int tag) { return wxString::Format("ignore-%08X.csv", static_cast<unsigned>(tag)); }

wxString qmSpellFolder(const wxString& setting, const wxString& configDir) {
  if (!setting.empty()) return setting;
  const wxString folder = configDir + "spell";
  if (!wxDirExists(folder)) wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
  return wxDirExists(folder) ? folder : configDir;
}

namespace {

// Whether the bytes are well-formed UTF-8 without zero bytes.
bool IsWordListText(const std::string& bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t more = 0;
    unsigned long value = 0, least = 0;
    if ((c & 0xE0) == 0xC0) more = 1, value = c & 0x1F, least = 0x80;
    else if ((c & 0xF0) == 0xE0) more = 2, value = c & 0x0F, least = 0x800;
    else if ((c & 0xF8) == 0xF0) more = 3, value = c & 0x07, least = 0x10000;
    else return false;
    for (size_t k = 1; k <= more; ++k) {
      if (i + k >= n) return false;
      const unsigned char d = static_cast<unsigned char>(bytes[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      value = (value << 6) | (d & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

}  // namespace

qmIgnoreListRead qmReadIgnoreList(const wxString& path, std::set<std::wstring>& words) {
  words.clear();
  if (!wxFileName::FileExists(path)) return qmIgnoreListRead::missing;
  wxFile file;
  if (!wxFileName::IsFileReadable(path) || !file.Open(path, wxFile::read)) return qmIgnoreListRead::unreadable;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = file.Read(buffer, sizeof buffer);
    if (got == wxInvalidOffset) return qmIgnoreListRead::unreadable;
    if (got == 0) break;
    bytes.append(buffer, static_cast<size_t>(got));
  }
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (!IsWordListText(bytes)) return qmIgnoreListRead::damaged;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (end > start) words.insert(qmSpellFromUtf8(bytes.substr(start, end - start)));
    start = end + 1;
  }
  return qmIgnoreListRead::read;
}

std::string qmIgnoreListBytes(const std::set<std::wstring>& words) {
  std::string bytes;
  for (const std::wstring& word : words) {
    if (word.empty()) continue;
    bytes += qmSpellToUtf8(word);
    bytes += '\n';
  }
  return bytes;
}

bool qmWriteIgnoreList(const wxString& path, const std::set<std::wstring>& words) {
  return kor::WriteFileReplacing(path, qmIgnoreListBytes(words));
}

int qmDeleteIgnoreLists(const wxString& folder) {
  wxDir dir;
  if (folder.empty() || !wxDirExists(folder) || !dir.Open(folder)) return 0;
  wxArrayString doomed;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more; more = dir.GetNext(&name)) {
    const wxFileName fn(name);
    if (fn.GetExt() == "csv" && fn.GetName().StartsWith("ignore-")) doomed.Add(name);
  }
  int deleted = 0;
  for (const wxString& n : doomed)
    if (wxRemoveFile(wxFileName(folder, n).GetFullPath())) ++deleted;
  return deleted;
}
