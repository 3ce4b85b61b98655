// The built-in start-up services: each does nothing until its own code is written, except the
// close that ends the process.
#include "QmxAppServices.h"

#include "qmMain.h"

void qmStartupServices::CloseAndQuit(qmMain& frame) {
  // Closing the main window ends the program.
  frame.Close(false);
}

namespace {
qmStartupServices* startupServicesInstalled = nullptr;
}  // namespace

qmStartupServices& qmGetStartupServices() {
  static qmStartupServices builtIn;
  return startupServicesInstalled ? *startupServicesInstalled : builtIn;
}

void qmSetStartupServices(qmStartupServices* services) { startupServicesInstalled = services; }
