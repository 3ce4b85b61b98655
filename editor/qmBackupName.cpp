// Building and choosing versioned backup names.
#include "qmBackupName.h"

#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include <wx/confbase.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include "korFileIO.h"

namespace {

// $NAME and ${NAME} as a shell would expand them (a variable that is not set stays as
// written); with `leading`, also a "~" that begins the text as a path.
wxString ExpandBackupText(const wxString& text, bool leading) {
  wxString out = text;
  if (leading && out.StartsWith("~") && (out.length() == 1 || out[1] == '/')) out = wxGetHomeDir() + out.Mid(1);
  return wxExpandEnvVars(out);
}

wxString JoinFolder(const wxString& folder, const wxString& more) {
  if (folder.empty()) return more;
  if (more.empty()) return folder;
  if (folder.EndsWith("/")) return folder + (more.StartsWith("/") ? more.Mid(1) : more);
  return folder + (more.StartsWith("/") ? more : "/" + more);
}

wxString TimeText(const char* format) {
  const time_t now = std::time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  char buf[16] = {};
  std::strftime(buf, sizeof buf, format, &local);
  return wxString::FromUTF8(buf);
}

bool BackupExists(const wxString& name, time_t* mtime = nullptr) {
  struct stat st {};
  if (::lstat(kor::PathBytes(name).c_str(), &st) != 0) return false;
  if (mtime) *mtime = st.st_mtime;
  return true;
}

}  // namespace

wxString qmBackupFileName(const wxString& path, const wxString& format, const wxString& backupFolder,
                          int& counter, bool& counterUsed) {
  counterUsed = false;
  const wxFileName saved(path);
  const wxString fileFolder = saved.GetPath(wxPATH_GET_VOLUME);
  const wxString backupDir = backupFolder.empty() ? fileFolder : ExpandBackupText(backupFolder, true);
  wxString folder, name;
  // Pieces between the "$" signs; an empty one before the first "$" is skipped.
  wxArrayString pieces = wxSplit(format, '$', '\0');
  for (size_t i = 0; i < pieces.size(); ++i) {
    const wxString& piece = pieces[i];
    if (piece.empty()) continue;
    // A "~" counts as the home folder only where it begins the whole name.
    const bool leading = folder.empty() && name.empty();
    const wxString literal = ExpandBackupText(piece.Mid(1), false);
    switch (static_cast<wchar_t>(piece[0].GetValue())) {
      case 'n': name = saved.GetName(); break;
      case 'e':
        if (saved.HasExt()) name += "." + saved.GetExt();
        break;
      case 'c':
        name << counter++;
        counterUsed = true;
        break;
      case 'p': folder = JoinFolder(folder, fileFolder); break;
      case 'b': folder = JoinFolder(folder, backupDir); break;
      case 's': name << static_cast<long>(::getpid()); break;
      case 'u': name += wxGetUserId(); break;
      case 'Y': name += TimeText("%Y"); break;
      case 'y': name += TimeText("%y"); break;
      case 'm': name += TimeText("%m"); break;
      case 'd': name += TimeText("%d"); break;
      case 'H': name += TimeText("%H"); break;
      case 'M': name += TimeText("%M"); break;
      default:
        // Not a code: the piece is literal text, "$" included.
        name += (i == 0 && !format.StartsWith("$") ? "" : "$") + ExpandBackupText(piece, leading);
        continue;
    }
    name += literal;
  }
  if (name.empty()) name = saved.GetFullName();
  // A literal may carry folders of its own ("$b/old/$n"); an absolute one stands alone.
  if (name.StartsWith("/")) return name;
  return JoinFolder(folder.empty() ? backupDir : folder, name);
}

wxString qmChooseBackupName(const wxString& path, const wxString& format, const wxString& backupFolder,
                            int maxNumber) {
  constexpr int kNoLimitTries = 100000;
  const int last = maxNumber > 0 ? maxNumber : kNoLimitTries;
  for (int number = 0; number <= last; ++number) {
    int counter = number;
    bool used = false;
    const wxString name = qmBackupFileName(path, format, backupFolder, counter, used);
    if (name.empty()) return name;
    if (!used || !BackupExists(name)) return name;
  }
  if (maxNumber <= 0) return wxString();
  // Every number is taken: the oldest backup receives the new one.
  wxString oldest;
  time_t oldestTime = 0;
  for (int number = 0; number <= maxNumber; ++number) {
    int counter = number;
    bool used = false;
    const wxString name = qmBackupFileName(path, format, backupFolder, counter, used);
    time_t when = 0;
    if (BackupExists(name, &when) && (oldest.empty() || when < oldestTime)) {
      oldest = name;
      oldestTime = when;
    }
  }
  return oldest;
}
