// One sort run without its windows: the documents prepared for the sort program (pending edits
// written, a final line end added, CR ends widened to CR LF, selections written to files), the
// results file and the script, and at the end the sorted outputs put back, opened as new
// documents or merged, the documents restored and every file of the run deleted. A run that
// fails, is cancelled or does not start leaves every document as it was. The windows' side
// (views, locking bar, new documents, the output window) comes through qmSortRunHost.
#pragma once

#include <functional>
#include <vector>

#include <wx/string.h>

#include "qmGNUSortData.h"
#include "qmSortScript.h"

class qmDocumentCore;

class qmSortRunHost {
 public:
  virtual ~qmSortRunHost() = default;
  // Writes the edits still held in the document's views into its working file.
  virtual void WritePendingEdits(qmDocumentCore& doc) = 0;
  // The selected texts of the document's views that have a selection, in view order.
  virtual std::vector<std::wstring> SelectedTexts(qmDocumentCore& doc) = 0;
  // Whether a run holds the document; locking makes it read-only with the sort bar.
  virtual bool IsLockedForSort(qmDocumentCore& doc) = 0;
  virtual void LockForSort(qmDocumentCore& doc) = 0;
  virtual void UnlockForSort(qmDocumentCore& doc) = 0;
  // The document's file name, as the output window names it.
  virtual wxString FileName(qmDocumentCore& doc) = 0;
  // Replaces the first view's selection, or the whole text, as one undoable edit, with the text
  // `sorted` gives (its characters, `length` of them). It is asked once, after the text to be
  // replaced was read, and may wait for the text then; null: there is none, nothing is replaced.
  using SortedText = std::function<const wchar_t*(size_t& length)>;
  virtual bool ReplaceText(qmDocumentCore& doc, const SortedText& sorted) = 0;
  // The working file was overwritten: the views read it again and the undo history is cleared.
  virtual void WorkingFileReplaced(qmDocumentCore& doc) = 0;
  // A new document titled `title` takes the file at `path` as its text (the file is moved into
  // it), with the encoding and line ends of `like` when given.
  virtual bool OpenAsNewDocument(const wxString& title, const wxString& path, qmDocumentCore* like) = 0;
  // A message box for a refusal.
  virtual void ShowMessage(const wxString& text) = 0;
  virtual void WriteToOutput(const wxString& text) = 0;
};

class qmSortRun {
 public:
  // The host outlives the run; a run destroyed before its end finishes as a failed run.
  qmSortRun(qmSortRunHost& host, const qmGNUSortData& settings, const wxString& tempDir);
  ~qmSortRun();
  // Prepares the documents and writes the results file and the script; false when there is
  // nothing to start (everything restored and deleted, the reason shown when there is one).
  bool Prepare(const std::vector<qmDocumentCore*>& documents);
  // The program and its arguments that run the script.
  std::vector<wxString> Command() const;
  // The shell started with this process id: the documents are locked. A pid of 0 or less: the
  // run ends as if it had failed.
  void Started(long pid);
  // The shell ended: results read, documents unlocked, outputs put back when it succeeded,
  // documents restored otherwise, the summary written, the run's files deleted.
  void Finish(int exitCode);

  const wxString& ResultsPath() const { return resultsPath; }
  const wxString& ScriptPath() const { return scriptPath; }
  long Pid() const { return pid; }

 private:
  void Restore(size_t k);
  void PutBack(size_t k);
  void DeleteFiles();

  qmSortRunHost& host;
  qmGNUSortData settings;
  wxString tempDir;
  wxString resultsPath, scriptPath, mergePath;
  qmSortEntryList entries;              // the document pointers stay empty: see `documents`
  std::vector<qmDocumentCore*> documents;
  std::vector<bool> selections;         // the entry sorts a selection (a file of its own)
  std::vector<bool> utf8Copies;         // the entry sorts a UTF-8 copy of UTF-16 or UTF-32 text
  std::vector<wxString> selectionFiles;
  long pid = 0;
  bool finished = false;
};
