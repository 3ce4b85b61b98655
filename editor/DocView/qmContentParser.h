// The content parser: builds the line index of a document's working file on a command thread,
// so that line numbers of a file of gigabytes are known without the main thread reading it.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include <wx/string.h>

#include "korCommandThread.h"
#include "qmLineIndex.h"

// A parse request, carried as the command's input.
struct ContentParserInput {
  long long startOffset = 0;  // where the text starts (after a byte-order mark): line 0
  wxString path;              // the file to scan
  int32_t eolType = 4;        // 0 CR LF, 1 LF, 2 CR; any other kind is read as LF
  int32_t encoding = 0;       // qmFileEncoding
  int32_t language = -1;      // carried with the request, not used by the scan
};

// The command type of a parse request.
extern kor::ThreadCommand ThreadParseCmd;

class qmContentParser : public kor::ThreadCommandTarget {
 public:
  // Entries the index keeps at most before it keeps only every tenth line.
  static constexpr size_t kTableEntries = 1000000;

  void Abort() override { aborted = true; }
  ~qmContentParser() override = default;
  // Takes the request out of the command, parses and stores a new ContentParserOutput in the
  // command's output (the receiver of the end event frees it).
  bool ExecuteCommand(kor::ThreadCommandParams* command) override;
  bool IsValidCommand(kor::ThreadCommandParams* command) override;

  // The output holds only the path when the file cannot be read or the parse is aborted; an
  // empty file gives an output without entries.
  bool Parse(const ContentParserInput& input, ContentParserOutput& output);
  bool Aborted() const;

  // Marks one operation as aborted, whether or not it has started yet (the thread's abort can
  // come between taking a command and executing it).
  void AbortOperation(const wxString& operationId);

 private:
  std::atomic<bool> aborted{false};
  mutable std::mutex lock;
  wxString runningOperation;
  wxString abortedOperation;
};

// The command thread that runs the parser: id 4, detached.
class qmContentParserThread : public kor::korCommandThread {
 public:
  static constexpr int kThreadId = 4;
  explicit qmContentParserThread(wxEvtHandler* handler);
  // Frees the requests of commands still queued.
  ~qmContentParserThread() override;

  // Queues a parse of a copy of `input`; returns the new operation id.
  wxString Parse(const ContentParserInput& input, const wxString& requester);

  void Abort(const wxString& operationId) override;
  void AbortAll() override;

  // Set when the thread object is gone (a detached thread deletes itself).
  std::shared_ptr<std::atomic<bool>> GoneFlag() const { return gone; }

  // Frees the records a parse command carries (its request and its result).
  static void FreePayloads(kor::ThreadCommandParams& command);

 private:
  qmContentParser parser;
  std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
};
