// The command thread: a queue of commands executed one at a time on a worker.
#include "korCommandThread.h"

#include <utility>

namespace kor {

// Starts at 2 because the two commands below are given 0 and 1 explicitly.
int ThreadCommand::counter_ = 2;
ThreadCommand ThreadExitCmd(0);
ThreadCommand ThreadIdleCmd(1);

ThreadCommandTarget::~ThreadCommandTarget() {}

void ThreadCommandParams::Swap(ThreadCommandParams& other) {
  name.swap(other.name);
  threadUUID.swap(other.threadUUID);
  operationId.swap(other.operationId);
  std::swap(command, other.command);
  std::swap(input.data, other.input.data);
  std::swap(output.data, other.output.data);
  std::swap(flag, other.flag);
}

// The critical section guards the queue and the running command's state, and has to be the
// recursive kind: Entry() calls PopCommand() and AbortAll() calls Abort() with it already held.
// The mutex and condition serve only the wake-up in PushCommand().
korCommandThread::korCommandThread(wxEvtHandler* handler, int id, wxThreadKind kind)
    : korRegisteredThread(handler, id, kind),
      mutex(new wxMutex()),
      condition(new wxCondition(*mutex)),
      criticalSection(wxCRITSEC_DEFAULT) {
  Create();
}

// Commands still queued are freed without an aborted event. The condition goes before the mutex it
// was built on.
korCommandThread::~korCommandThread() {
  for (ThreadCommandParams* command : queue) delete command;
  queue.clear();
  delete condition;
  delete mutex;
}

// Takes ownership of the command: the loop, an abort or the destructor deletes it.
wxThreadError korCommandThread::PushCommand(ThreadCommandParams* command) {
  // All of it while the queue is held: once the loop can take the command (the exit command
  // above all) the thread may end and delete itself, so nothing of it is touched after the
  // queue is let go.
  wxCriticalSectionLocker lock(criticalSection);
  queue.push_back(command);
  {
    // Wakes the loop at once rather than at its next look at the queue.
    wxMutexLocker hold(*mutex);
    // Remembers a push that comes while the loop is not waiting. If it lands after the loop found
    // the queue empty but before its wait, the signal alone would be lost; the flag makes the loop
    // skip the wait.
    pushed = true;
    condition->Signal();
  }
  return IsPaused() ? Resume() : wxTHREAD_NO_ERROR;
}

ThreadCommandParams* korCommandThread::PopCommand() {
  wxCriticalSectionLocker lock(criticalSection);
  if (queue.empty()) return nullptr;
  ThreadCommandParams* command = queue.front();
  queue.pop_front();
  return command;
}

// The exit command is pushed after the queue is emptied, or AbortAll() would delete it too. The
// thread may be gone once this returns.
wxThreadError korCommandThread::Stop() {
  ForceResume();
  AbortAll();
  return PushCommand(new ThreadCommandParams(&ThreadExitCmd));
}

// A running command is only told to stop through its target, with the critical section held, and
// still ends with its ended event. Otherwise the first queued match is removed with an aborted
// event; later ones with the same id stay.
void korCommandThread::Abort(const wxString& operationId) {
  wxCriticalSectionLocker lock(criticalSection);
  abort = true;
  if (target && currentCommand && currentCommand->operationId == operationId) {
    target->Abort();
    return;
  }
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if ((*it)->operationId == operationId) {
      ThreadCommandParams* command = *it;
      PostCommandEvent(THREAD_EVENT_COMMAND_ABORTED, *command);
      queue.erase(it);
      delete command;
      return;
    }
  }
}

void korCommandThread::AbortAll() {
  wxCriticalSectionLocker lock(criticalSection);
  for (ThreadCommandParams* command : queue) {
    // Posted before the delete, as the event's record is built from the command.
    PostCommandEvent(THREAD_EVENT_COMMAND_ABORTED, *command);
    delete command;
  }
  queue.clear();
  abort = true;
  // The queue is empty by now, so this can reach only the running command's target.
  if (busy) Abort(currentCommand ? currentCommand->operationId : wxString());
}

void korCommandThread::ExecuteCommand(ThreadCommandParams* command) {
  if (command && target) target->ExecuteCommand(command);
}

void korCommandThread::ForceResume() {
  if (IsPaused()) Resume();
}

// Once set, the flag stays set after the command ends, until the loop starts the next one.
bool korCommandThread::GetAbort() {
  wxCriticalSectionLocker lock(criticalSection);
  return abort;
}

bool korCommandThread::IsBusy() {
  wxCriticalSectionLocker lock(criticalSection);
  return busy;
}

bool korCommandThread::IsExecutingLongCommand() {
  wxCriticalSectionLocker lock(criticalSection);
  return longCommand;
}

size_t korCommandThread::GetCommandQueueLength() {
  wxCriticalSectionLocker lock(criticalSection);
  return queue.size();
}

ThreadCommand* korCommandThread::GetCurrentCommand() {
  wxCriticalSectionLocker lock(criticalSection);
  return currentCommand ? currentCommand->command : &ThreadIdleCmd;
}

wxString korCommandThread::GetCurrentOperationId() {
  wxCriticalSectionLocker lock(criticalSection);
  if (!currentCommand || !currentCommand->command) return wxString();
  const ThreadCommand& type = *currentCommand->command;
  // The exit command is current for a moment between its popping and the loop's end; it counts as
  // no operation.
  if (type == ThreadIdleCmd || type == ThreadExitCmd) return wxString();
  return currentCommand->operationId;
}

// Returned by value under the lock, since the loop deletes the command once it has run.
ThreadCommandParams korCommandThread::GetCurrentCommandParams() {
  wxCriticalSectionLocker lock(criticalSection);
  return currentCommand ? *currentCommand : ThreadCommandParams();
}

// Index 0 is the next command to run, not the running one. The loop may pop between two calls, so
// an index can name another command by then, or none (null).
ThreadCommand* korCommandThread::GetCommandAtIndex(size_t index) {
  wxCriticalSectionLocker lock(criticalSection);
  return index < queue.size() ? queue[index]->command : nullptr;
}

wxString korCommandThread::GetOperationAtIndex(size_t index) {
  wxCriticalSectionLocker lock(criticalSection);
  return index < queue.size() ? queue[index]->operationId : wxString();
}

ThreadCommandParams korCommandThread::GetCommandParamsAtIndex(size_t index) {
  wxCriticalSectionLocker lock(criticalSection);
  return index < queue.size() ? *queue[index] : ThreadCommandParams();
}

// True for an operation that is still queued, too.
bool korCommandThread::IsOperationRunning(const wxString& operationId) {
  wxCriticalSectionLocker lock(criticalSection);
  if (target && currentCommand && currentCommand->operationId == operationId) return true;
  for (const ThreadCommandParams* command : queue)
    if (command->operationId == operationId) return true;
  return false;
}

void korCommandThread::PostCommandEvent(int eventId, const ThreadCommandParams& command) {
  wxEvtHandler* handler = GetEventHandler();
  if (!handler) return;
  korCommandEvent event(korEVT_THREAD_EVENT, eventId);
  event.SetClientObject(new ThreadCommandEventData(command));
  handler->AddPendingEvent(event);
}

wxThread::ExitCode korCommandThread::Entry() {
  korRegisteredThread::Entry();
  if (TestDestroy()) return 0;
  while (!TestDestroy()) {
    ThreadCommandParams* command;
    {
      // Popping and publishing the command in one step, so that an abort never misses it.
      wxCriticalSectionLocker lock(criticalSection);
      command = PopCommand();
      currentCommand = command;
    }
    if (!command) {
      // Until a command is pushed; the loop still looks every 10 ms for Delete and Pause.
      wxMutexLocker hold(*mutex);
      if (!pushed) condition->WaitTimeout(10);
      pushed = false;
      continue;
    }
    if (command->command && *command->command == ThreadExitCmd) {
      {
        wxCriticalSectionLocker lock(criticalSection);
        // Cleared before the delete, so that the getters never read a freed command.
        currentCommand = nullptr;
      }
      delete command;
      return 0;
    }
    {
      wxCriticalSectionLocker lock(criticalSection);
      abort = false;
      busy = true;
      PostCommandEvent(THREAD_EVENT_COMMAND_STARTED, *command);
    }
    // Run without the critical section, so that other threads can push, query and abort meanwhile.
    ExecuteCommand(command);
    {
      wxCriticalSectionLocker lock(criticalSection);
      busy = false;
      longCommand = false;
      PostCommandEvent(THREAD_EVENT_COMMAND_ENDED, *command);
      currentCommand = nullptr;
    }
    delete command;
  }
  // Reached when the thread is asked to end by Delete; what is still queued is left to the
  // destructor.
  return 0;
}

}  // namespace kor
