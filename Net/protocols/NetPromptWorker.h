// What a protocol object needs of the worker thread it runs on before it asks the main thread
// for a password, a pass phrase or a host-key decision. The network worker threads implement
// it; on any other thread nothing is asked.
#pragma once

namespace kor {

class NetPromptWorker {
 public:
  virtual ~NetPromptWorker() = default;
  // True once the thread is asked to stop: an unanswered question is then given up, as a cancel.
  virtual bool PromptStopRequested() = 0;
};

}  // namespace kor
