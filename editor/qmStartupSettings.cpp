// The start-up step over the user's configuration folder: key table, tag list copy, theme
// folders and word-file folder.
#include "qmStartupSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <future>
#include <memory>
#include <vector>

#include <wx/datetime.h>
#include <wx/file.h>
#include <wx/log.h>
#include <wx/strconv.h>

#include "FileUtilities.h"
#include "Folders.h"
#include "SimpleLogger.h"
#include "ThemeLoader.h"
#include "korSafeFile.h"
#include "qmConfig.h"
#include "qmFolderFiles.h"
#include "qmKey.h"
#include "korFileIO.h"

extern const kor::EmbeddedFile builtin_wordfiles_files[];

#define QM_LOG SimpleLogger(__FILE__, __LINE__, true)

namespace {

const char* const kTagListName = "TAGLIST.QMT";


bool PathExists(const wxString& path) {
  struct stat st;
  return ::stat(kor::PathBytes(path).c_str(), &st) == 0;
}

bool IsDirectory(const wxString& path) {
  struct stat st;
  return ::stat(kor::PathBytes(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// One new folder (its parent must exist), private to the user.
bool MakeFolder(const wxString& path) { return ::mkdir(kor::PathBytes(path).c_str(), 0700) == 0; }

bool ReadWholeFile(const wxString& path, std::string& out) {
  wxLogNull quiet;
  wxFile file;
  if (!file.Open(path, wxFile::read)) return false;
  const wxFileOffset length = file.Length();
  if (length < 0) return false;
  try {
    out.assign(static_cast<size_t>(length), '\0');
  } catch (const std::exception& e) {
    QM_LOG << e.what() << std::endl;
    return false;
  }
  if (length == 0) return true;
  const ssize_t got = file.Read(&out[0], out.size());
  if (got < 0) return false;
  out.resize(static_cast<size_t>(got));
  return true;
}

bool WriteBuiltin(const wxString& path, const kor::EmbeddedFile& file) {
  return kor::WriteFileReplacing(path, file.data, file.size);
}

// Languages that the built-in word files define; a legacy section naming one is not split off.
const char* const kBuiltinLanguages[] = {
    "C/C++", "AppleScript", "Bash",   "C#",  "CSS 1.0-2.1",  "HTML", "Java", "MySQL", "Objective-C/C++",
    "Perl",  "PHP",         "Python", "Ruby", "Visual Basic", "VBScript ASP", "XML", "XSL"};

bool NamesBuiltinLanguage(const std::string& headerLine) {
  for (const char* name : kBuiltinLanguages)
    if (headerLine.find(name) != std::string::npos) return true;
  return false;
}

// Case A: every section of the legacy file that is not a built-in language becomes a file of
// its own in the new folder.
void SplitLegacyWordFile(const wxString& legacyFile, const wxString& dir) {
  QM_LOG << "Creating wordfile directory: " << dir << std::endl;
  MakeFolder(dir);
  QM_LOG << "Upgrading from single wordfile to wordfile directory." << std::endl;
  QM_LOG << "Extracting languages from single wordfile." << std::endl;

  std::string bytes;
  std::vector<std::string> sections;
  if (ReadWholeFile(legacyFile, bytes)) sections = qmSplitLegacyWordFile(bytes);
  QM_LOG << "Total languages to extract: " << sections.size() << std::endl;

  for (const std::string& section : sections) {
    const std::string header = section.substr(0, section.find('\n'));
    if (NamesBuiltinLanguage(header)) continue;
    wxString target = dir + "/" + qmLegacySectionName(header);
    while (PathExists(target + ".qmw")) target += "_";
    QM_LOG << "Creating new wordfile: " << target << ".qmw" << std::endl;
    kor::WriteFileReplacing(target + ".qmw", section);
  }
}

// Case B: built-in word files left by an older version go to a dated backup folder; the
// current built-in text takes each one's place, so that its language stays available.
void BackUpBuiltinWordFiles(const wxString& dir) {
  QM_LOG << "Upgrading wordfiles." << std::endl;
  wxArrayString files;
  if (!qmListFolderFiles(dir, "qmw", files)) return;
  QM_LOG << "Backing up existing wordfiles." << std::endl;

  const wxString backup = dir + "/Backup_" + wxDateTime::Now().Format() + "/";
  platform::MakePrivateDirs(backup);

  for (const wxString& path : files) {
    const wxString name = path.AfterLast('/');
    const kor::EmbeddedFile* builtin = kor::FindEmbedded(qmBuiltinWordFiles(), kor::PathBytes(name).c_str());
    if (!builtin) continue;
    const wxString source = dir + "/" + name;
    const wxString target = backup + name;
    if (PathExists(target) || !PathExists(source)) continue;
    QM_LOG << "Backing up wordfile: " << name << std::endl;
    QM_LOG << "From: " << source << std::endl;
    QM_LOG << "To: " << target << std::endl;
    if (!qmCopyFileData(source, target)) continue;
    // The old file (or the link that named it) goes; a new file takes the name.
    ::unlink(kor::PathBytes(source).c_str());
    if (!WriteBuiltin(source, *builtin))
      QM_LOG << "Error creating wordfile: " << source << std::endl;
  }
}

// The files that the step copies or creates, when they are written on a worker: the tag
// list's copy first, then the word files.
struct SettingsFiles {
  bool copyTagList = false;
  wxString tagListMaster, tagListUser;
  std::vector<kor::NewFile> wordFiles;  // the bytes are the built-in texts
};

// The errors of kor::WriteNewFiles for the word files, logged as the step logs them.
void LogWordFileErrors(const std::vector<kor::NewFile>& files, const std::vector<int>& errors) {
  for (size_t i = 0; i < files.size(); ++i)
    if (errors[i] != 0 && errors[i] != EEXIST)
      QM_LOG << "Error creating wordfile: " << wxString::FromUTF8(files[i].path) << ": "
             << std::strerror(errors[i]) << std::endl;
}

// What the hidden writes of the word files gave (kor::WriteNewFilesHidden).
struct HiddenWordFiles {
  std::vector<int> result;
  std::vector<long long> modifiedNs;
};

// The files of qmLoadSaveSettingsAhead still being written, and their word files' errors.
struct PendingSettingsFiles {
  std::vector<kor::NewFile> wordFiles;
  std::shared_future<HiddenWordFiles> hidden;  // set before the flushes
  std::future<std::vector<int>> errors;
  bool handedOut = false;  // qmWordFilesBeingWritten gave them
};

PendingSettingsFiles& Pending() {
  static PendingSettingsFiles pending;
  return pending;
}

// Case C: a new folder receives every built-in word file.
// The files are written together (see kor::WriteNewFiles): a file never takes its name before
// its bytes are on the disk, and one that another program put there first is kept. With
// `later`, they are only listed there, to be written by the caller.
void WriteBuiltinWordFiles(const wxString& dir, SettingsFiles* later) {
  if (!MakeFolder(dir)) {
    // Another program starting at the same time made it and fills it.
    if (errno != EEXIST)
      QM_LOG << "Cannot create wordfile directory " << dir << ": " << std::strerror(errno) << std::endl;
    return;
  }
  QM_LOG << "Copying master wordfiles to user configuration." << std::endl;
  std::vector<kor::NewFile> files;
  for (const kor::EmbeddedFile* f = qmBuiltinWordFiles(); f->name; ++f) {
    const wxString path = dir + "/" + wxString::FromUTF8(f->name);
    QM_LOG << "Creating wordfile: " << f->name << std::endl;
    QM_LOG << "At: " << path << std::endl;
    files.push_back({kor::PathBytes(path), f->data, f->size});
  }
  if (later) {
    later->wordFiles = std::move(files);
    return;
  }
  LogWordFileErrors(files, kor::WriteNewFiles(files));
}

// With `later`, the copy is only listed there, to be made by the caller.
void CopyTagList(qmConfig& config, SettingsFiles* later) {
  if (!config.tagListFilename.empty()) return;
  const wxString user = config.ConfigPath(true) + kTagListName;
  if (!PathExists(user)) {
    const wxString master = config.SharePath(true) + kTagListName;
    QM_LOG << "Copying master tag list to user configuration." << std::endl;
    QM_LOG << "Copying from: " << master << std::endl;
    QM_LOG << "Copying to: " << user << std::endl;
    if (later) {
      later->copyTagList = true;
      later->tagListMaster = master;
      later->tagListUser = user;
    } else {
      qmCopyFileData(master, user);
    }
  }
  config.tagListFilename = user;
}

void MakeThemeFolders(const qmConfig& config) {
  const wxString defaults = qmGetDefaultThemeDir(config);
  if (!IsDirectory(defaults)) {
    QM_LOG << "Creating default theme directory: " << defaults << std::endl;
    MakeFolder(defaults);
  }
  const wxString custom = qmGetCustomThemeDir(config);
  if (!IsDirectory(custom)) {
    QM_LOG << "Creating custom theme directory: " << custom << std::endl;
    MakeFolder(custom);
  }
}

void PrepareWordFileDir(const qmConfig& config, SettingsFiles* later) {
  const wxString dir = qmGetWordFileDir(config);
  const wxString& legacy = config.languageFile;
  const bool dirExists = PathExists(dir);
  if (!legacy.empty() && PathExists(legacy) && !IsDirectory(legacy) && !dirExists)
    SplitLegacyWordFile(legacy, dir);
  else if (!config.tagGroupUpgrade && IsDirectory(dir))
    BackUpBuiltinWordFiles(dir);
  else if (!dirExists)
    WriteBuiltinWordFiles(dir, later);
}

void LoadSaveSettings(qmConfig& config, wxKeyTab* keyTable, bool loadKeyTable, SettingsFiles* later) {
  if (loadKeyTable) {
    QM_LOG << "Loading keymapping table." << std::endl;
    const wxString configDir = config.ConfigPath(true);
    if (!LoadKeyTable(keyTable, false, config.keyMapMode, configDir))
      LoadKeyTable(keyTable, true, config.keyMapMode, configDir);
  }
  CopyTagList(config, later);
  MakeThemeFolders(config);
  PrepareWordFileDir(config, later);
  config.tagGroupUpgrade = true;
  config.synchronizedScrolling = false;
}

}  // namespace

const kor::EmbeddedFile* qmBuiltinWordFiles() { return builtin_wordfiles_files; }

wxString qmGetWordFileDir(const qmConfig& config) {
  if (!config.languageFileDir.empty()) return config.languageFileDir;
  return config.ConfigPath(true) + "wordfiles";
}

wxString qmGetDefaultThemeDir(const qmConfig& config) {
  return config.ConfigPath(true) + korThemes::ThemeLoader::DEFAULT_THEME_FOLDER;
}

wxString qmGetCustomThemeDir(const qmConfig& config) {
  return config.ConfigPath(true) + korThemes::ThemeLoader::CUSTOM_THEME_FOLDER;
}

void qmLoadSaveSettings(qmConfig& config, wxKeyTab* keyTable, bool loadKeyTable) {
  LoadSaveSettings(config, keyTable, loadKeyTable, nullptr);
}

void qmLoadSaveSettingsAhead(qmConfig& config, wxKeyTab* keyTable, bool loadKeyTable) {
  qmFinishSettingsFiles();
  SettingsFiles files;
  LoadSaveSettings(config, keyTable, loadKeyTable, &files);
  if (!files.copyTagList && files.wordFiles.empty()) return;
  // A first start's copies: the flushes they wait for (the first of a start carries the
  // journal's commit of the folders just made) take as long as much of the rest of the start.
  // The word files' bytes go out first: the language step needs them written, not flushed.
  PendingSettingsFiles& pending = Pending();
  pending.wordFiles = files.wordFiles;
  pending.handedOut = false;
  auto hidden = std::make_shared<std::promise<HiddenWordFiles>>();
  pending.hidden = hidden->get_future().share();
  pending.errors = std::async(std::launch::async, [files = std::move(files), hidden] {
    kor::HiddenNewFiles written = kor::WriteNewFilesHidden(files.wordFiles);
    hidden->set_value({written.result, written.modifiedNs});
    if (files.copyTagList) qmCopyFileData(files.tagListMaster, files.tagListUser);
    return kor::PlaceNewFiles(files.wordFiles, written);
  });
}

std::vector<qmLangSyntax::FileBytes> qmWordFilesBeingWritten() {
  PendingSettingsFiles& pending = Pending();
  std::vector<qmLangSyntax::FileBytes> out;
  if (!pending.errors.valid() || pending.wordFiles.empty()) return out;
  HiddenWordFiles hidden;
  try {
    hidden = pending.hidden.get();
  } catch (const std::future_error&) {
    // The worker ended before writing them: what it did is on the disk once it is waited for.
    qmFinishSettingsFiles();
    return out;
  }
  for (size_t i = 0; i < pending.wordFiles.size(); ++i) {
    if (hidden.result[i] != 0) continue;  // it will not be there
    const kor::NewFile& f = pending.wordFiles[i];
    out.push_back({wxString::FromUTF8(f.path), static_cast<const char*>(f.data), f.size, hidden.modifiedNs[i]});
  }
  pending.handedOut = true;
  return out;
}

bool qmFinishSettingsFiles() {
  PendingSettingsFiles& pending = Pending();
  if (!pending.errors.valid()) return true;
  const std::vector<int> errors = pending.errors.get();
  LogWordFileErrors(pending.wordFiles, errors);
  bool asGiven = true;
  if (pending.handedOut) {
    const HiddenWordFiles& hidden = pending.hidden.get();
    for (size_t i = 0; i < errors.size(); ++i)
      if (hidden.result[i] == 0 && errors[i] != 0) asGiven = false;
  }
  pending.wordFiles.clear();
  pending.hidden = {};
  pending.handedOut = false;
  return asGiven;
}

std::vector<std::string> qmSplitLegacyWordFile(const std::string& bytes) {
  std::vector<std::string> sections;
  size_t pos = 0;
  const size_t n = bytes.size();
  while (pos < n) {
    size_t end = pos;
    while (end < n && bytes[end] != '\n' && bytes[end] != '\r') ++end;
    const size_t length = end - pos;
    const bool opens = length >= 3 && bytes[pos] == '/' && bytes[pos + 1] == 'L';
    if (opens) {
      sections.emplace_back(bytes, pos, length);
    } else if (!sections.empty()) {
      sections.back() += '\n';
      sections.back().append(bytes, pos, length);
    }
    if (end < n) end += (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ? 2 : 1;
    pos = end;
  }
  return sections;
}

wxString qmLegacySectionName(const std::string& headerLine) {
  // Word files are ISO-8859-1: one byte is one character.
  const wxString header(headerLine.data(), wxConvISO8859_1, headerLine.size());
  const int first = header.Find('"');
  wxString name;
  if (first != wxNOT_FOUND) name = header.Mid(first + 1).BeforeFirst('"');
  if (name.empty()) return "wordfile";
  for (wxString::iterator it = name.begin(); it != name.end(); ++it) {
    const wxUniChar c = *it;
    // NUL too: a name cut short at a NUL would name another file than the one checked.
    if (c == ':' || c == '/' || c == '\\' || c == '"' || c == '\'' || c == '(' || c == ')' ||
        c == ' ' || c == 0)
      *it = '_';
  }
  return name;
}
