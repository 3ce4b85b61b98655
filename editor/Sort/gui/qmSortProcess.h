// A sort run in its own process: the shell that runs the run's script is started as the leader
// of a new process group (so that a cancel reaches `sort` too), shows in the Process List while
// it runs, and its end finishes the run on the main thread. The documents are the editor's own,
// reached through qmSortGuiHost.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <wx/process.h>
#include <wx/weakref.h>

#include "korChildProcess.h"
#include "qmDocument.h"
#include "qmSortRun.h"

#include "qmMain.h"

// The Process List as a sort process fills it: a row while the process runs.
class qmSortProcessRows {
 public:
  virtual ~qmSortProcessRows() = default;
  virtual void AddRow(long pid, const wxString& command) = 0;
  virtual void RemoveRow(long pid) = 0;
};

// The main window's external-process list.
class qmSortMainProcessRows : public qmSortProcessRows {
 public:
  explicit qmSortMainProcessRows(qmMain& main);
  void AddRow(long pid, const wxString& command) override;
  void RemoveRow(long pid) override;

 private:
  wxWeakRef<qmMain> main_;  // the window may go before the run ends
};

// Where the run's summary goes (the output window); null restores the default, which keeps the
// text in the application log.
void qmSetSortOutput(std::function<void(const wxString&)> output);

// The editor's documents and views as a sort run uses them.
class qmSortGuiHost : public qmSortRunHost {
 public:
  qmSortGuiHost(qmSortProcessLink& link, wxWindow* parent) : link_(link), parent_(parent) {}
  void WritePendingEdits(qmDocumentCore& doc) override;
  std::vector<std::wstring> SelectedTexts(qmDocumentCore& doc) override;
  bool IsLockedForSort(qmDocumentCore& doc) override;
  void LockForSort(qmDocumentCore& doc) override;
  void UnlockForSort(qmDocumentCore& doc) override;
  wxString FileName(qmDocumentCore& doc) override;
  bool ReplaceText(qmDocumentCore& doc, const SortedText& sorted) override;
  void WorkingFileReplaced(qmDocumentCore& doc) override;
  bool OpenAsNewDocument(const wxString& title, const wxString& path, qmDocumentCore* like) override;
  void ShowMessage(const wxString& text) override;
  void WriteToOutput(const wxString& text) override;

 private:
  qmSortProcessLink& link_;
  wxWeakRef<wxWindow> parent_;
};

class qmSortProcess : public wxProcess, public qmSortProcessLink {
 public:
  // `onEnd` runs after the run has finished, just before the object deletes itself.
  qmSortProcess(const qmGNUSortData& settings, const wxString& tempDir, wxWindow* parent,
                std::shared_ptr<qmSortProcessRows> rows, std::function<void()> onEnd = {});
  ~qmSortProcess() override;

  // Prepares the documents; false when there is nothing to run.
  bool PreAction(const std::vector<qmDocument*>& documents);
  // Starts the shell as a process group leader; false when it did not start (the run then ends
  // as a failed one and every document is as it was).
  bool Start();
  // Whether the shell still runs.
  bool PollAction() const { return pid_ > 0 && wxProcess::Exists(int(pid_)); }
  // The shell ended: results put back or documents restored, the row removed.
  void PostAction(int exitCode);
  // Every file of the run deleted; the documents restored when the run did not end.
  void Cleanup();
  // Signals the whole process group.
  void Cancel();

  // The kind of process, as the Process List names it.
  wxString GetType() const;
  bool SortsAllOpenFiles() const override { return allFiles_; }
  long GetPid() const override { return pid_; }
  const qmSortRun& Run() const { return *run_; }

  void OnTerminate(int pid, int status) override;

 private:
  qmSortGuiHost host_;
  std::unique_ptr<qmSortRun> run_;
  std::shared_ptr<qmSortProcessRows> rows_;
  std::function<void()> onEnd_;
  long pid_ = 0;
  kor::ChildWatch* watch_ = nullptr;  // the shell's end, watched by its pid
  bool allFiles_ = false;
};
