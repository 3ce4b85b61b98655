// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#include "AppSignals.h"

#include <csignal>

#include <wx/app.h>
#include <wx/toplevel.h>

namespace kor {
namespace {
void QuitFromSignal(int) {
  // The toolkit calls this from its main loop, not from the signal context.
  wxWindowList copy = wxTopLevelWindows;
  for (wxWindow* w : copy) w->Close(true);
  if (wxTheApp) wxTheApp->ExitMainLoop();
}
}  // namespace

void InstallQuitOnTerminate() {
  if (!wxTheApp) return;
  wxTheApp->SetSignalHandler(SIGTERM, QuitFromSignal);
  wxTheApp->SetSignalHandler(SIGINT, QuitFromSignal);
}
}  // namespace kor
