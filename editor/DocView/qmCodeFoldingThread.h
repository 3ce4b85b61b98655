// The code-folding worker: one long-lived thread that finds which lines of a document open a
// foldable block. It reads the document's working file line by line, taking the stretches
// that open panes hold in memory from their controls, and publishes the ascending 0-based
// numbers of the lines whose block closes at least two lines further down. The main thread
// drives it through a one-slot command mailbox; a new command stops a running analysis at the
// next line.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/thread.h>

#include "EncodingLookup.h"
#include "FileUtilities.h"

class qmFile;
class qmTextCtrlCore;

// Polled by long work to learn that it should stop.
class qmAbortable {
 public:
  virtual bool AbortRequested() = 0;
  virtual ~qmAbortable() = default;
};

// One pane of a document as the analysis sees it.
struct qmCFPaneFacts {
  qmTextCtrlCore* control = nullptr;
  long long start = -1;  // file positions of the segment the control holds
  long long end = -1;
  bool foldingEnabled = false;
};

// What the analysis needs of a document; the editor's document implements it.
class qmCFDocumentSource {
 public:
  virtual ~qmCFDocumentSource() = default;
  virtual long long GetFileSize() = 0;
  // The name under which the document manager knows the document.
  virtual wxString GetCFName() const = 0;
  // The full path of the working file.
  virtual wxString GetCFWorkingPath() const = 0;
  virtual qmFileEOL GetCFEOLType() const = 0;
  virtual qmFileEncoding GetCFEncoding() const = 0;
  virtual long long GetCFLanguage() const = 0;
  // Every pane of every view of the document, in view order.
  virtual std::vector<qmCFPaneFacts> GetCFPanes() = 0;
};

struct qmCFViewInfo {
  qmTextCtrlCore* control = nullptr;  // not owned
  long long start = -1;
  long long end = -1;
  void Clear() {
    control = nullptr;
    start = end = -1;
  }
};

// A copy of what the worker needs of a document, taken on the main thread.
struct qmCFDocumentInfo {
  wxString name;
  wxString path;
  long long size = 0;
  int32_t eolChar = 10;  // 13 for CR-only documents
  int32_t encoding = 9;  // ASCII
  long long language = -1;
  std::vector<qmCFViewInfo> panes;

  void AssignFrom(qmCFDocumentSource* document, bool includePanes);
  void Clear();
};

// Reads the lines of a snapshot: from pane texts where a pane holds the file position at the
// start or at a chunk boundary, else from the working file. A copy shares the chunks read so
// far, so a look-ahead costs the line, not the chunk.
class qmFileLineReader {
 public:
  static constexpr long long kChunkBytes = 262144;
  static constexpr unsigned long kLineMax = 20000;

  qmFileLineReader(const qmCFDocumentInfo& snapshot, qmAbortable* abortable);
  // The next line with its terminator (text followed by two zeros; the length excludes them),
  // or {nullptr, 0} on failure or abort.
  std::pair<wchar_t*, long long> ReadNextLine(qmFile& file);
  long long GetLine() const { return linesRead; }
  bool Eof() const;

 private:
  bool Aborting() const { return abortable && abortable->AbortRequested(); }
  void AppendChars(const wchar_t* from, long long count);
  // Appends the current control's line `controlLine` from `from`; true when a further line follows.
  bool AppendControlLine(long long from);

  const qmCFDocumentInfo* snapshot;
  qmAbortable* abortable;
  long long filePos = 0;
  std::shared_ptr<const std::vector<wchar_t>> chunk;
  size_t chunkIndex = 0;
  qmTextCtrlCore* control = nullptr;
  long long controlStart = -1, controlEnd = -1, controlLine = 0;
  long long lastSegmentStart = -1;
  std::vector<wchar_t> line;
  long long linesRead = 0;
};

class qmCodeFoldingThread : public wxThread, public qmAbortable {
 public:
  enum CMD : int32_t { CMD_NOTHING = 0, CMD_EXIT = 1, CMD_ABORT = 2, CMD_ABORT_WAIT = 3, CMD_RESTART = 4 };
  static constexpr long long kMaxDocumentSize = 51200000;

  explicit qmCodeFoldingThread(wxEvtHandler* mainWindow);

  void SendRestartParser(qmCFDocumentSource* document, bool includePanes);
  void SendExit();
  void SendAbortParser();
  void SendAbortParserAndWait();
  // Returns once the worker no longer reads the control. The caller must not hold the text lock.
  void SendTextControlDeletionNotificationAndWait(qmTextCtrlCore* control);
  wxString GetReturnValue(std::vector<long long>& lines);

  bool AbortRequested() override;

  // One analysis of a snapshot, run on the calling thread; true when it reached the end.
  // The worker's own; tests and measurements call it directly.
  bool StartParser(const qmCFDocumentInfo& snapshot);
  // The trace name of a command.
  static wxString CommandName(int32_t command, const wxString& name);

 protected:
  ExitCode Entry() override;

 private:
  void Post(int32_t command);
  void SendProcessedNotification();
  void Log(const char* text) { (void)text; }
  void LogCommand(int32_t command, const wxString& name);

  wxEvtHandler* mainWindow;
  std::mutex commandLock;
  std::condition_variable commandCondition;
  int32_t pendingCommand = CMD_NOTHING;
  qmCFDocumentInfo pendingRequest;
  int32_t state = 0;  // 0 constructed, 1 running, 2 exit accepted
  std::mutex ackLock;
  std::condition_variable ackCondition;
  bool acknowledged = false;
  std::vector<long long> workingLines;
  std::recursive_mutex resultLock;
  std::vector<long long> publishedLines;
  wxString publishedName;
};
