// The content parser and its command thread.
#include "qmContentParser.h"

#include <new>

#include <wx/log.h>

#include "korHelpers.h"

// Runs line index builds as commands on a worker thread. The thread's Parse packs a copied request
// into a command and queues it; ExecuteCommand later unpacks it, runs the build and hangs the
// result on the same command. An abort reaches a running build by a flag or by operation id, and
// the build's progress callback polls both through Aborted.
kor::ThreadCommand ThreadParseCmd;

bool qmContentParser::IsValidCommand(kor::ThreadCommandParams* command) {
  return command && command->command && *command->command == ThreadParseCmd;
}

bool qmContentParser::ExecuteCommand(kor::ThreadCommandParams* command) {
  aborted = false;
  if (!IsValidCommand(command) || !command->input.data) return false;
  // Ownership moves out of the command here; clearing the pointer keeps FreePayloads from deleting
  // the request a second time.
  std::unique_ptr<ContentParserInput> input(static_cast<ContentParserInput*>(command->input.data));
  command->input.data = nullptr;
  {
    std::lock_guard<std::mutex> hold(lock);
    runningOperation = command->operationId;
  }
  auto* output = new (std::nothrow) ContentParserOutput();
  if (!output) return false;
  const bool ok = Parse(*input, *output);
  // Attached even when Parse failed, so the receiver still gets the path.
  command->output.data = output;
  std::lock_guard<std::mutex> hold(lock);
  runningOperation.clear();
  return ok;
}

bool qmContentParser::Aborted() const {
  if (aborted) return true;
  std::lock_guard<std::mutex> hold(lock);
  // The id test outlasts the flag reset at the start of ExecuteCommand. With no operation running,
  // as in a direct Parse call, only the flag counts.
  return !runningOperation.empty() && runningOperation == abortedOperation;
}

void qmContentParser::AbortOperation(const wxString& operationId) {
  std::lock_guard<std::mutex> hold(lock);
  abortedOperation = operationId;
}

bool qmContentParser::Parse(const ContentParserInput& input, ContentParserOutput& output) {
  output.Clear();
  output.filePath = input.path;
  if (Aborted()) return false;
  const int eol = input.eolType == 2 ? 2 : input.eolType == 0 ? 0 : 1;
  // A file that cannot be read gives the path-only output; the toolkit's own error report of
  // the failed open must not reach the user as a message box from this thread.
  wxLogNull quiet;
  // Built aside, so an aborted or failed scan leaves no partial index in the output.
  ContentParserOutput built;
  const bool ok = qmLineIndex::Build(
      input.path, static_cast<qmFileEncoding>(input.encoding), eol, static_cast<int>(input.startOffset), built,
      [this](long long, long long) { return !Aborted(); }, kTableEntries);
  if (!ok || Aborted()) return false;
  built.filePath = input.path;
  // With startOffset 3 and a scan ending at 3, the index is emptied, yet the parse still succeeds.
  if (built.parsedEnd <= input.startOffset) {
    // No text: no lines and no entries, so the document keeps building its own index.
    built.offsets.clear();
    built.lineCount = 0;
  }
  output = std::move(built);
  return true;
}

qmContentParserThread::qmContentParserThread(wxEvtHandler* handler)
    : korCommandThread(handler, kThreadId, wxTHREAD_DETACHED) {
  target = &parser;
}

qmContentParserThread::~qmContentParserThread() {
  {
    wxCriticalSectionLocker hold(criticalSection);
    for (kor::ThreadCommandParams* command : queue) FreePayloads(*command);
    // The parser is a member and is destroyed before the base class, which must not keep a pointer
    // to it.
    target = nullptr;
  }
  gone->store(true);
}

void qmContentParserThread::FreePayloads(kor::ThreadCommandParams& command) {
  // The payloads are untyped pointers, so only a parse command's may be cast and deleted.
  if (!command.command || *command.command != ThreadParseCmd) return;
  delete static_cast<ContentParserInput*>(command.input.data);
  delete static_cast<ContentParserOutput*>(command.output.data);
  command.input.data = nullptr;
  command.output.data = nullptr;
}

wxString qmContentParserThread::Parse(const ContentParserInput& input, const wxString& requester) {
  auto* command = new kor::ThreadCommandParams(&ThreadParseCmd);
  command->input.data = new ContentParserInput(input);
  command->name = requester;
  command->operationId = kor::GenerateUUID();
  command->threadUUID = GetUUID();
  // Copied before the push, since the worker may take the command at once.
  const wxString id = command->operationId;
  PushCommand(command);
  return id;
}

void qmContentParserThread::Abort(const wxString& operationId) {
  wxCriticalSectionLocker hold(criticalSection);
  if (currentCommand && currentCommand->operationId == operationId) parser.AbortOperation(operationId);
  korCommandThread::Abort(operationId);
}

void qmContentParserThread::AbortAll() {
  wxCriticalSectionLocker hold(criticalSection);
  if (currentCommand && currentCommand->command && *currentCommand->command == ThreadParseCmd)
    parser.AbortOperation(currentCommand->operationId);
  korCommandThread::AbortAll();
}
