// The editor's side of starting the compare program: the launch choices taken from the compare
// dialog's option word, the program to run, the argument list it is given, and the paths the
// compare command proposes. Nothing here touches a window.
#pragma once
#include <wx/string.h>

#include <cstdint>
#include <functional>
#include <vector>

// Bits of the compare dialog's option word (also the setting Compare/"FileCompareOption").
enum : uint32_t {
  qmCMP_FILES = 0x1,
  qmCMP_FOLDERS = 0x2,
  qmCMP_TWOWAY = 0x4,
  qmCMP_THREEWAY = 0x8,
  qmCMP_TEXT = 0x10,
  qmCMP_BINARY = 0x20,
  qmCMP_SMARTBINARY = 0x40,
  qmCMP_HIGHLIGHTED = 0x80,
  qmCMP_WORKINGCOPY = 0x100,
  qmCMP_IGNORECASE = 0x200,
  qmCMP_IGNORESPACES = 0x400,
  qmCMP_IGNOREBLANKLINES = 0x800,
  qmCMP_IGNORELINETERMINATORS = 0x1000,
  qmCMP_RECURSIVE = 0x2000,
};

// What a launch does, as read from the option word.
struct qmCompareChoice {
  bool folders = false;
  bool threeWay = false;
  bool workingCopy = false;
  bool highlighted = false;
  bool ignoreCase = false;
  bool ignoreLineTerminators = false;
  bool ignoreSpaces = false;
  bool ignoreBlankLines = false;
  bool recursive = false;
  // 0 text, 1 binary, 2 smart binary (binary wins when both bits are set).
  int binaryKind = 0;
};
qmCompareChoice qmCompareChoiceFromOptions(uint32_t options);

// The argument vector of the compare program: the program, the mode switch, the ignore switches
// (file compares only), then the first and second paths (the second also when empty) and, for a
// three-way compare with a third path, the third. Each path is one argument, as it stands, but
// for a relative path starting with "-", which is given as "./-..." so that it is no switch.
std::vector<wxString> qmCompareArguments(const wxString& program, const qmCompareChoice& choice,
                                         const wxString& first, const wxString& second, const wxString& third);

// The compare program and the kind the compare dialog is told: 0 the configured program, 2 the
// companion program ("twinlenslite"). An empty path when none was found.
struct qmCompareProgram {
  wxString path;
  int kind = 2;
};
// The configured path when not empty; else "twinlenslite" in `programFolder` (the folder of the
// running editor); else the first "twinlenslite" in the folders of `searchPath` (the PATH list).
// `runnable` says whether a file there can be run.
qmCompareProgram qmFindCompareProgram(const wxString& configured, const wxString& programFolder,
                                      const wxString& searchPath,
                                      const std::function<bool(const wxString&)>& runnable);

// The paths the compare command proposes: the current document's name first (when there is one,
// whatever it is), then the names of other open files, newest frame first, until three are
// gathered. A remote address, a name with no file on disk and a name already proposed are
// passed over.
std::vector<wxString> qmGatherComparePaths(const wxString* current, const std::vector<wxString>& framesNewestFirst,
                                           const std::function<bool(const wxString&)>& fileExists);

// Where quick open starts. `directoryUsage` 2: the working folder; 1: the current file's folder
// when the file exists; otherwise (and when that gives nothing) the folder of the last quick open.
// A start taken from the working folder or the last quick open gives way to the open project's
// folder. The result ends with a separator unless it is empty.
struct qmQuickOpenPlaces {
  int directoryUsage = 0;
  wxString workingFolder;
  wxString currentFile;
  bool currentFileExists = false;
  wxString lastQuickOpen;
  bool projectOpen = false;
  wxString projectFolder;
};
wxString qmQuickOpenStartFolder(const qmQuickOpenPlaces& places);
