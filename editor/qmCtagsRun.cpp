// Argument vectors, list files and path checks of the ctags runs.
#include "qmCtagsRun.h"

#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "korChildProcess.h"
#include "qmArray.h"
#include "qmConfig.h"
#include "qmProject.h"
#include "qmTraverser.h"

const wchar_t* const qmCtagsDefaultTemplate = L"-L %fi -f %fo";

wxArrayString qmCtagsSplitOptions(const wxString& text) {
  return wxCmdLineParser::ConvertStringToArgs(text, wxCMD_LINE_SPLIT_UNIX);
}

wxString qmCtagsQuoteCommand(const wxString& path) { return "'" + path + "'"; }

std::vector<wxString> qmShippedProgramCandidates(const wxString& name) {
  std::vector<wxString> candidates;
  candidates.push_back(qmConfig::Instance()->SharePath(true) + name);
  // PATH is split at ":" only, as the shell splits it (a folder name may hold ";"); an empty or
  // relative entry would depend on the working directory and is passed over.
  wxString path;
  if (wxGetEnv("PATH", &path))
    for (const wxString& folder : wxSplit(path, ':', '\0'))
      if (folder.StartsWith("/")) candidates.push_back(folder + "/" + name);
  return candidates;
}

wxString qmFirstAnsweringProgram(const std::vector<wxString>& candidates, const char* versionSwitch) {
  for (const wxString& candidate : candidates) {
    if (!wxFileName::FileExists(candidate) || !wxFileName::IsFileExecutable(candidate)) continue;
    kor::ChildOptions quiet;
    quiet.quiet = true;
    if (kor::RunAndWait({std::string(candidate.fn_str()), versionSwitch}, quiet) == 0) return candidate;
  }
  return wxString();
}

namespace {

// The programs the probe tries. The program's own name: a translation of it would name another
// program.
std::vector<wxString> CtagsCandidates() { return qmShippedProgramCandidates("ctags"); }

wxString CtagsFirstAnswering(const std::vector<wxString>& candidates) {
  return qmFirstAnsweringProgram(candidates, "--version");
}

// A probe run on a worker while a project is open, for the close that stores its answer.
struct CtagsProbeAhead {
  std::thread worker;
  wxString found;  // the worker's answer; read only after the join
  ~CtagsProbeAhead() {
    if (worker.joinable()) worker.join();
  }
  // The answer of a probe under way or done, waited for; false when none was started.
  bool Take(wxString& answer) {
    if (!worker.joinable()) return false;
    worker.join();
    answer = found;
    found.clear();
    return true;
  }
};

CtagsProbeAhead& ProbeAhead() {
  static CtagsProbeAhead ahead;
  return ahead;
}

}  // namespace

wxString qmCtagsProbe() { return CtagsFirstAnswering(CtagsCandidates()); }

void qmCtagsProbeAhead() {
  if (!qmConfig::Instance()->ctagExePath.empty()) return;
  CtagsProbeAhead& ahead = ProbeAhead();
  if (ahead.worker.joinable()) return;  // one is under way
  try {
    ahead.worker = std::thread([&ahead, candidates = CtagsCandidates()] { ahead.found = CtagsFirstAnswering(candidates); });
  } catch (const std::system_error&) {
    // No thread: the close probes as it waits.
  }
}

void qmCtagsProbeEmptySetting() {
  qmConfig* config = qmConfig::Instance();
  wxString found;
  const bool taken = ProbeAhead().Take(found);
  if (!config->ctagExePath.empty()) return;
  if (!taken) found = qmCtagsProbe();
  config->ctagExePath = found.empty() ? wxString() : qmCtagsQuoteCommand(found);
}

wxArrayString qmCtagsArguments(const wxString& command, const wxString& templ, const wxString& listPath,
                               const wxString& tagPath) {
  wxArrayString args;
  const wxString trimmed = wxString(command).Trim(true).Trim(false);
  if (trimmed.empty()) return args;
  // A command the probe stored, or a path typed whole, is the program itself.
  if (trimmed.length() >= 2 && trimmed.StartsWith("'") && trimmed.EndsWith("'") &&
      trimmed.find('\'', 1) == trimmed.length() - 1) {
    args.Add(trimmed.Mid(1, trimmed.length() - 2));
  } else if (wxFileName::FileExists(trimmed)) {
    args.Add(trimmed);
  } else {
    args = qmCtagsSplitOptions(trimmed);
  }
  for (wxString arg : qmCtagsSplitOptions(templ)) {
    // One pass over the argument, so that a path holding "%fo" is not replaced again.
    wxString out;
    for (size_t i = 0; i < arg.length(); ++i) {
      if (arg[i] == '%' && i + 2 < arg.length() && arg[i + 1] == 'f' && (arg[i + 2] == 'i' || arg[i + 2] == 'o')) {
        out += arg[i + 2] == 'i' ? listPath : tagPath;
        i += 2;
      } else {
        out += arg[i];
      }
    }
    args.Add(out);
  }
  return args;
}

bool qmCtagsWriteList(const wxString& listPath, const wxArrayString& files, wxArrayString* skipped) {
  // Opened for update without truncation: the list file is made fresh for every run.
  wxFFile file;
  {
    wxLogNull quiet;
    if (!file.Open(listPath, "r+b") && !file.Open(listPath, "wb")) return false;
  }
  bool ok = true;
  for (const wxString& path : files) {
    const wxCharBuffer bytes = path.mb_str(*wxConvFileName);
    const bool unencodable = !path.empty() && bytes.length() == 0;
    if (unencodable || path.find_first_of("\r\n") != wxString::npos) {
      if (skipped) skipped->Add(path);
      continue;
    }
    std::string line(bytes.data(), bytes.length());
    line += '\n';
    if (file.Write(line.data(), line.size()) != line.size()) ok = false;
  }
  return file.Close() && ok;
}

wxArrayString qmCtagsProjectFiles(qmProject& project, const wxString& projectDir) {
  qmArray<wxString, const wxString&> entries;
  project.GetAllFiles(entries, true, false);
  wxArrayString files;
  for (int i = 0; i < entries.GetCount(); ++i) {
    wxFileName name(entries[i]);
    if (!name.IsAbsolute() && !projectDir.empty()) name.MakeAbsolute(projectDir);
    if (!qmProject::IsDynFolder(entries[i])) {
      files.Add(name.GetFullPath());
      continue;
    }
    const wxString dir = name.GetPath();
    if (!wxDir::Exists(dir)) continue;
    wxDir walk(dir);
    if (!walk.IsOpened()) continue;
    qmTraverser traverser(files, false, wxString(), true);
    walk.Traverse(traverser, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
  }
  return files;
}

namespace {
wxString CtagsNormalised(const wxString& path) {
  wxFileName name(path);
  name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE | wxPATH_NORM_TILDE);
  return name.GetFullPath();
}
}  // namespace

bool qmPathInsideFolder(const wxString& path, const wxString& folder) {
  if (path.empty() || folder.empty()) return false;
  const wxString p = CtagsNormalised(path);
  wxString f = CtagsNormalised(folder);
  if (!f.EndsWith(wxFILE_SEP_PATH)) f += wxFILE_SEP_PATH;
  return p.length() > f.length() && p.StartsWith(f);
}

bool qmBytesLookLikeProject(const std::string& bytes) {
  // Searched as bytes: a character cut at the end of the sample does not hide the markers.
  const std::string head = bytes.substr(0, qmProjectSniffBytes);
  return head.find("Signature") != std::string::npos && head.find("QM Proj: v.1") != std::string::npos;
}

bool qmFileLooksLikeProject(const wxString& path) {
  if (path.empty()) return false;
  std::FILE* file = std::fopen(path.fn_str(), "rb");
  if (!file) return false;
  std::string bytes(qmProjectSniffBytes, '\0');
  const size_t got = std::fread(&bytes[0], 1, bytes.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || got == 0) return false;
  bytes.resize(got);
  return qmBytesLookLikeProject(bytes);
}
