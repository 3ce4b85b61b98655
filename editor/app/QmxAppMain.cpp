// The editor's process entry: the toolkit checks that it matches the build, creates the
// application object and runs it.
#include "QmxApp.h"

namespace {
wxAppConsole* QmxCreateApp() {
  wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Quillmark");
  return new QmxApp;
}
}  // namespace

int main(int argc, char** argv) {
  wxApp::SetInitializerFunction(QmxCreateApp);
  return wxEntry(argc, argv);
}
