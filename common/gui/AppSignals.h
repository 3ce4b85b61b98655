// Ends a GUI program cleanly on SIGTERM and SIGINT, as if the user quit.
#pragma once

namespace kor {
// Installs the handlers; they run on the GUI thread and close every top-level window.
void InstallQuitOnTerminate();
}  // namespace kor
