#pragma once
// The toolkit set-up of a benchmark program that reaches the editor's settings: the settings
// file is placed through the toolkit's standard paths, which need an application object, and
// the settings open a session folder of their own for the run. The application removes that
// folder at its exit; a benchmark program run by hand would otherwise leave one more folder in
// the user's home at every run.
#include <wx/init.h>

#include "qmConfig.h"

class BenchConsole {
 public:
  BenchConsole() = default;
  BenchConsole(const BenchConsole&) = delete;
  BenchConsole& operator=(const BenchConsole&) = delete;
  ~BenchConsole() { qmConfig::RemoveSessionTempDir(); }

  bool IsOk() const { return toolkit_.IsOk(); }

 private:
  wxInitializer toolkit_;
};
