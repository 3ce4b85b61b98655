/*
 * Starts a user's tool as a child process and delivers what it printed. LaunchToolProcess sends
 * the child's output to a capture file and records its path in the process object. PostAction
 * later reads that file and puts the text where the tool's capture setting says: an output view,
 * the output window or the current view's selection. Cleanup deletes the file, so it has to come
 * after PostAction. The pane lists process ids and passes its kill command to the main window.
 */
#include "qmToolProcess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/menu.h>

#include "commandid.h"
#include "korChildProcess.h"
#include "korHelpers.h"
#include "qmConfig.h"
#include "qmDocManager.h"
#include "qmDocument.h"
#include "qmMain.h"
#include "qmToolCommand.h"
#include "qmView.h"

namespace {

constexpr int kToolKillProcessId = 10000;

// Reads the bytes unconverted; a file that cannot be opened gives an empty string.
std::string ToolProcessBytes(const wxString& path) {
  std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The text with its line feeds turned into the document's line terminators.
wxString ToolProcessTerminators(wxString text, qmDocument* doc) {
  // The text must come with bare line feeds, since an existing "\r\n" would become "\r\r\n" in a
  // CRLF document. Without a document, or with another line ending type, it stays as it is.
  if (!doc) return text;
  if (doc->GetEOLType() == qmEOL_CRLF) text.Replace("\n", "\r\n");
  else if (doc->GetEOLType() == qmEOL_CR) text.Replace("\n", "\r");
  return text;
}

// Replaces [from, to) of the view's active pane, then writes the pending edits to the working file.
void ToolProcessReplace(qmView* view, const wxString& text, long long from, long long to) {
  if (!view) return;
  auto* doc = static_cast<qmDocument*>(view->GetDocument());
  const wxString converted = ToolProcessTerminators(text, doc);
  const std::wstring wide = converted.ToStdWstring();
  view->ReplaceTextOnPane(view->GetActivePaneId(), wide.c_str(), static_cast<long long>(wide.size()), from, to,
                          false);
  if (doc) doc->UpdateFile();
}

}  // namespace

wxString qmToolProcess::GetType() const { return _("Tool"); }

void qmToolProcess::PostAction(qmMain* main, int) {
  ProcessOutput();
  PrintOutput(main);
  if (tool_.GetShowConsole() && main) main->Raise();
}

void qmToolProcess::Cleanup() {
  // After a launch both names hold the same path. The second round finds the file gone, and the
  // existence check keeps wxRemoveFile from being called for it.
  for (const wxString& path : {captureFile, outputFile})
    if (!path.empty() && wxFileName::FileExists(path)) wxRemoveFile(path);
}

void qmToolProcess::ProcessOutput() {
  if (outputFile.empty()) return;
  // Makes sure the file exists before PrintOutput reads it. Without O_TRUNC, output already
  // captured is kept.
  const int fd = ::open(static_cast<const char*>(outputFile.fn_str()), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) ::close(fd);
}

void qmToolProcess::PrintOutput(qmMain* main) {
  if (!tool_.GetCaptureOP() || !main) return;
  const std::vector<wxString> lines = qmToolOutputLines(ToolProcessBytes(outputFile));
  wxString text;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Line feeds go between lines only, so the text does not end in one: a, b and c become
    // "a\nb\nc".
    if (i > 0) text += "\n";
    text += lines[i];
    // Only capture mode 3 writes line by line to the output window; the other modes just gather
    // the text for the switch below.
    if (tool_.GetCapture() != 3 || lines[i].empty()) continue;
    wxString file;
    long long number = 0;
    if (!qmToolOutputReference(lines[i], file, number)) {
      main->WriteToOutput(lines[i]);
      continue;
    }
    // A reference to a file that is not found is pointed at documentPath, keeping its line number.
    if (!wxFileName::FileExists(file)) file = documentPath;
    auto* record = new OUTWINSTRUCT;
    record->text = lines[i];
    record->file = file;
    record->line = number;
    record->flags = 0x1009;
    main->WriteToOutput(lines[i], record);
  }
  // Modes 0 and 2 append, with an empty range at the end of the file; mode 1 replaces from 0 to
  // the file size. Mode 3 was handled in the loop.
  switch (tool_.GetCapture()) {
    case 0:
    case 2: {
      qmView* view = main->GetToolOutputView(tool_.GetCapture() == 2);
      if (view) ToolProcessReplace(view, text, view->GetFileSize(), view->GetFileSize());
      break;
    }
    case 1: {
      qmView* view = main->GetToolOutputView(false);
      if (view) ToolProcessReplace(view, text, 0, view->GetFileSize());
      break;
    }
    case 4: {
      qmView* view = main->ToolCurrentView();
      if (!view) break;
      // 0 inserts the captured output and 1 the clipboard's text in its place; other values leave
      // the selection untouched.
      if (tool_.GetReplaceSelText() == 1) {
        text.clear();
        main->GetClipboardData(text);
      } else if (tool_.GetReplaceSelText() != 0) {
        break;
      }
      view->ReplaceSelection(ToolProcessTerminators(text, static_cast<qmDocument*>(view->GetDocument())));
      if (auto* doc = static_cast<qmDocument*>(view->GetDocument())) doc->UpdateFile();
      break;
    }
    default:
      break;
  }
}

// Returns the child's process id, or 0 when nothing was started; the process object gets its file
// paths only on success.
long LaunchToolProcess(const std::vector<wxString>& argv, qmToolProcess* process, bool showConsole,
                       const wxString& directory) {
  if (argv.empty() || !process) return 0;
  const wxString capture = qmConfig::Instance()->TempPath(true) + process->runId + ".fifo";
  // A regular file despite its suffix, emptied if it exists and open to the current user only. It
  // is opened before the child starts so that it can serve as its output.
  const int fd = ::open(static_cast<const char*>(capture.fn_str()), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return 0;
  std::vector<std::string> args;
  kor::ChildOptions options;
  // A folder that does not exist is not entered.
  if (!directory.empty() && wxFileName::DirExists(directory)) {
    wxFileName folder = wxFileName::DirName(directory);
    folder.MakeAbsolute();
    options.cwd = folder.GetPath().utf8_str().data();
  }
  if (showConsole) {
    // The terminal shows the run; tee keeps its output. The values reach the shell only as its
    // positional parameters.
    args = {"sh", "-c", "f=$1; shift; \"$@\" 2>&1 | tee -- \"$f\"", "sh", std::string(capture.utf8_str().data())};
  }
  // With a console these follow the script's own parameters. For the command "make all", $1 is the
  // capture path, and after the shift "$@" is "make all".
  for (const wxString& a : argv) args.emplace_back(a.utf8_str().data());
  if (showConsole) {
    const char* path = std::getenv("PATH");
    // Wraps the finished list in the terminal's command line, so it has to come after the tool's
    // arguments are added.
    args = qmConsoleTerminalArguments(qmFindConsoleTerminal(path ? path : ""), options.cwd, args);
  }
  options.newGroup = true;
  options.stdoutFd = fd;
  options.stderrToStdout = true;
  const pid_t pid = kor::SpawnChild(args, options);
  ::close(fd);
  // The process object does not know the file yet, so Cleanup could not remove it; it is deleted
  // here.
  if (pid <= 0) {
    wxRemoveFile(capture);
    return 0;
  }
  process->captureFile = process->outputFile = capture;
  return pid;
}

// ---- the Process List pane ----

qmProcessListPane::qmProcessListPane(wxWindow* parent, qmMain& main)
    : korThemes::korListCtrl(3, parent, 20498, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxLC_ICON), main_(main) {
  SetWindowStyleFlag(wxBORDER_NONE | wxLC_LIST);
  Bind(wxEVT_LIST_ITEM_RIGHT_CLICK, &qmProcessListPane::OnRightClick, this);
}

void qmProcessListPane::AddRow(long pid) { InsertItem(GetItemCount(), wxString::Format("%ld", pid)); }

void qmProcessListPane::RemoveRow(long pid) {
  // The whole text has to match, so looking for 12 does not find 123.
  const long row = FindItem(-1, wxString::Format("%ld", pid));
  if (row != wxNOT_FOUND) DeleteItem(row);
}

std::vector<long> qmProcessListPane::SelectedPids() const {
  std::vector<long> pids;
  for (long row = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row != -1;
       row = GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
    long pid = 0;
    if (GetItemText(row).ToLong(&pid)) pids.push_back(pid);
  }
  return pids;
}

void qmProcessListPane::OnRightClick(wxListEvent& event) {
  const long row = event.GetIndex();
  // A right click on an unselected row makes it the only selected one; on a row already selected
  // it keeps the whole selection, so several processes can be ended at once.
  if (row >= 0 && !(GetItemState(row, wxLIST_STATE_SELECTED) & wxLIST_STATE_SELECTED)) {
    for (long other = GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); other != -1;
         other = GetNextItem(other, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
      SetItemState(other, 0, wxLIST_STATE_SELECTED);
    SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
  }
  if (GetItemCount() == 0 || SelectedPids().empty()) return;
  wxMenu menu;
  menu.Append(kToolKillProcessId, _("Kill Process"));
  // The command goes to the main window, whose event table ends the selected processes.
  const int chosen = GetPopupMenuSelectionFromUser(menu, ScreenToClient(wxGetMousePosition()));
  if (chosen == kToolKillProcessId) {
    wxCommandEvent kill(wxEVT_MENU, kToolKillProcessId);
    main_.ProcessWindowEvent(kill);
  }
}
