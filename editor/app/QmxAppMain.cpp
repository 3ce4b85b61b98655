// The editor's process entry: the toolkit checks that it matches the build, creates the
// application object and runs it.
#include "QmxApp.h"
#include "qmIPC.h"

namespace {
wxAppConsole* QmxCreateApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quillmark");
  return new QmxApp;
}
}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInitializerFunction(QmxCreateApp);
  const int rc = wxEntry(argc, argv);
  // A start that handed its files to the running editor did its work.
  return qmIPCHandedOver() ? 0 : rc;
}
