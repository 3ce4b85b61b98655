// The processes the main window starts for user and project tools. A run starts its program
// with an argument vector (no shell sees its values), its standard output and error going to a
// capture file; the end of the program reaches the main window as an end-of-process event, whose
// handler delivers the output, removes the run's files and drops the run from the process list.
#pragma once

#include <sys/types.h>

#include <vector>

#include <wx/string.h>

#include "ToolData.h"
#include "korListCtrl.h"

class qmMain;

// A started external process of the main window's process list.
class qmExternalProcess {
 public:
  virtual ~qmExternalProcess() = default;
  virtual wxString GetType() const = 0;
  virtual void PreAction(qmMain*) {}
  virtual void PollAction(qmMain*) {}
  virtual void PostAction(qmMain*, int exitCode) { (void)exitCode; }
  virtual void Cleanup() {}
  long GetPid() const { return pid_; }
  void SetPid(long pid) { pid_ = pid; }

  wxString captureFile, outputFile, documentPath, runId;

 private:
  long pid_ = 0;
};

// One run of a tool, with its own copy of the tool's record.
class qmToolProcess : public qmExternalProcess {
 public:
  explicit qmToolProcess(const ToolData& tool) : tool_(tool) {}
  wxString GetType() const override;
  // Delivers the captured output as the tool says; raises the window after a tool that showed
  // its terminal.
  void PostAction(qmMain* main, int exitCode) override;
  // Removes the capture file.
  void Cleanup() override;
  const ToolData& Tool() const { return tool_; }
  // Makes sure the output file exists (the streams go straight to it).
  void ProcessOutput();
  void PrintOutput(qmMain* main);

 private:
  ToolData tool_;
};

// Starts the program of `argv` in `directory` (empty: the editor's), its output and errors
// written to a new capture file of the editor's temporary folder; with `showConsole` in a
// terminal window (qmFindConsoleTerminal, started as qmConsoleTerminalArguments gives it), whose
// end is waited for. Stores the paths in the
// record. The started pid, or 0 when nothing started (then no file is left).
long LaunchToolProcess(const std::vector<wxString>& argv, qmToolProcess* process, bool showConsole,
                       const wxString& directory);

// The Process List pane: one row per running process, its text the process id.
// The themed list of the "Tool Process List" pane, in list view: one row per running process,
// its process id in decimal.
class qmProcessListPane : public korThemes::korListCtrl {
 public:
  qmProcessListPane(wxWindow* parent, qmMain& main);
  void AddRow(long pid);
  void RemoveRow(long pid);
  // The process ids of the selected rows, top to bottom.
  std::vector<long> SelectedPids() const;

 private:
  void OnRightClick(wxListEvent& event);
  qmMain& main_;
};
