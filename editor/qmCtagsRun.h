// The pieces of a ctags run that need no window: the program's argument vector, the list file
// of the files to tag, the folders an automatic run may write to, and a project file recognised
// by its opening bytes.
#pragma once
#include <wx/arrstr.h>
#include <wx/string.h>

#include <string>
#include <vector>

class qmProject;

// The template used when the user has given none: "%fi" is the list file, "%fo" the tag file.
extern const wchar_t* const qmCtagsDefaultTemplate;

// Splits a command or an options text the way a shell splits a line (blanks separate, single
// and double quotes group, a backslash escapes); nothing is expanded.
wxArrayString qmCtagsSplitOptions(const wxString& text);

// The argument vector of a run: the program (the stored command: a whole text in single quotes,
// or one naming an existing file, is the program as it stands; otherwise the command is split),
// then the template split into arguments with every "%fi" replaced by `listPath` and every
// "%fo" by `tagPath`. A path never passes through a shell, so quotes or blanks in it stay data.
// Empty when the command is empty.
wxArrayString qmCtagsArguments(const wxString& command, const wxString& templ, const wxString& listPath,
                               const wxString& tagPath);

// A command as it is stored after the program was found: the path in single quotes.
wxString qmCtagsQuoteCommand(const wxString& path);

// The places a program the editor starts is looked for, in order: the shared data folder, then
// each absolute folder of PATH.
std::vector<wxString> qmShippedProgramCandidates(const wxString& name);
// The first candidate that is an executable file and answers `versionSwitch` with exit code 0,
// run from an argument vector; empty when none does. Looks at no setting: safe on any thread.
wxString qmFirstAnsweringProgram(const std::vector<wxString>& candidates, const char* versionSwitch);

// The ctags program that answers "--version" with exit code 0: the one shipped in the shared
// data folder, else the first "ctags" on PATH. It is run from an argument vector, never through
// a shell. Empty when neither answers.
wxString qmCtagsProbe();
// While the "CtagExePath" setting is empty, fills it with the probe's program as stored (in
// single quotes); it stays empty when no program answers.
void qmCtagsProbeEmptySetting();
// While that setting is empty, starts the probe on a worker, so that the next
// qmCtagsProbeEmptySetting waits for its answer instead of running the program then.
void qmCtagsProbeAhead();

// Writes `files` to the list file, one a line ended by LF, in the file-name encoding. A path
// holding a line break (it would read as two entries) or having no form in that encoding is left
// out and named in `skipped`. False when the file cannot be opened or written.
bool qmCtagsWriteList(const wxString& listPath, const wxArrayString& files, wxArrayString* skipped = nullptr);

// The project's files in project order with every folder entry (ending in "/") replaced by the
// files below it, hidden ones included; a relative entry resolves against `projectDir`.
wxArrayString qmCtagsProjectFiles(qmProject& project, const wxString& projectDir);

// Whether `path` lies inside `folder` (after both are made absolute and their "." and ".."
// parts resolved); the folder itself does not count.
bool qmPathInsideFolder(const wxString& path, const wxString& folder);

// The opening bytes of a project file hold both of its markers.
constexpr size_t qmProjectSniffBytes = 16000;
bool qmBytesLookLikeProject(const std::string& bytes);
// Reads at most qmProjectSniffBytes of the file; false when it cannot be read.
bool qmFileLooksLikeProject(const wxString& path);
