#include "qmCompareLaunch.h"

#include <wx/filename.h>
#include <wx/tokenzr.h>

#include <algorithm>

#include "qmRemoteFileText.h"

namespace {

// The text before the last separator, with a separator appended when anything is left.
wxString QuickOpenCutToFolder(const wxString& path) {
  const wxString sep = wxFileName::GetPathSeparator();
  const int at = path.Find(wxFileName::GetPathSeparator(), true);
  const wxString folder = at == wxNOT_FOUND ? wxString() : path.Left(size_t(at));
  return folder.empty() ? folder : folder + sep;
}

}  // namespace

qmCompareChoice qmCompareChoiceFromOptions(uint32_t options) {
  qmCompareChoice choice;
  choice.folders = options & qmCMP_FOLDERS;
  choice.threeWay = options & qmCMP_THREEWAY;
  choice.workingCopy = options & qmCMP_WORKINGCOPY;
  choice.highlighted = options & qmCMP_HIGHLIGHTED;
  choice.ignoreCase = options & qmCMP_IGNORECASE;
  choice.ignoreLineTerminators = options & qmCMP_IGNORELINETERMINATORS;
  choice.ignoreSpaces = options & qmCMP_IGNORESPACES;
  choice.ignoreBlankLines = options & qmCMP_IGNOREBLANKLINES;
  choice.recursive = options & qmCMP_RECURSIVE;
  choice.binaryKind = (options & qmCMP_BINARY) ? 1 : (options & qmCMP_SMARTBINARY) ? 2 : 0;
  return choice;
}

std::vector<wxString> qmCompareArguments(const wxString& program, const qmCompareChoice& choice,
                                         const wxString& first, const wxString& second, const wxString& third) {
  std::vector<wxString> args{program};
  if (choice.folders) {
    args.push_back(choice.threeWay ? "-w" : "-d");
    if (choice.recursive) args.push_back("-r");
  } else {
    if (choice.binaryKind == 1)
      args.push_back("-p");
    else if (choice.binaryKind == 2)
      args.push_back("-x");
    else
      args.push_back(choice.threeWay ? "-3" : "-t");
    if (choice.ignoreCase) args.push_back("-i");
    if (choice.ignoreSpaces) args.push_back("-b");
    if (choice.ignoreBlankLines) args.push_back("-B");
    if (choice.ignoreLineTerminators) args.push_back("-lt");
  }
  // A relative path that starts with "-" would be read as a switch: it is given as "./-...".
  auto asPath = [](const wxString& path) { return path.StartsWith("-") ? "./" + path : path; };
  args.push_back(asPath(first));
  args.push_back(asPath(second));
  if (choice.threeWay && !third.empty()) args.push_back(asPath(third));
  return args;
}

qmCompareProgram qmFindCompareProgram(const wxString& configured, const wxString& programFolder,
                                      const wxString& searchPath,
                                      const std::function<bool(const wxString&)>& runnable) {
  if (!configured.empty()) return {configured, 0};
  const wxString name = "twinlenslite";
  if (!programFolder.empty()) {
    const wxString beside = wxFileName(programFolder, name).GetFullPath();
    if (runnable(beside)) return {beside, 2};
  }
  wxStringTokenizer folders(searchPath, ":", wxTOKEN_RET_EMPTY_ALL);
  while (folders.HasMoreTokens()) {
    const wxString folder = folders.GetNextToken();
    // An empty entry and a relative one would name the working folder: not searched.
    if (folder.empty() || !wxIsAbsolutePath(folder)) continue;
    const wxString candidate = wxFileName(folder, name).GetFullPath();
    if (runnable(candidate)) return {candidate, 2};
  }
  return {wxString(), 2};
}

std::vector<wxString> qmGatherComparePaths(const wxString* current, const std::vector<wxString>& framesNewestFirst,
                                           const std::function<bool(const wxString&)>& fileExists) {
  std::vector<wxString> paths;
  if (current) paths.push_back(*current);
  if (paths.size() > 2) return paths;
  for (const wxString& name : framesNewestFirst) {
    if (paths.size() >= 3) break;
    if (qmIsRemoteFileText(name) || !fileExists(name)) continue;
    if (std::find(paths.begin(), paths.end(), name) != paths.end()) continue;
    paths.push_back(name);
  }
  return paths;
}

wxString qmQuickOpenStartFolder(const qmQuickOpenPlaces& places) {
  const wxString sep = wxFileName::GetPathSeparator();
  wxString folder;
  bool fromDefault = false;
  if (places.directoryUsage == 2) {
    folder = places.workingFolder;
    if (!folder.empty() && !folder.EndsWith(sep)) folder += sep;
    fromDefault = true;
  } else if (places.directoryUsage == 1) {
    if (!places.currentFile.empty() && places.currentFileExists) folder = places.currentFile;
  }
  if (folder.empty()) {
    folder = places.lastQuickOpen;
    fromDefault = true;
  }
  folder = QuickOpenCutToFolder(folder);
  if (fromDefault) {
    // The project's folder is a folder: with its separator, the cut keeps all of it.
    if (places.projectOpen) {
      folder = places.projectFolder;
      if (!folder.empty() && !folder.EndsWith(sep)) folder += sep;
    }
    folder = QuickOpenCutToFolder(folder);
  }
  return folder;
}
