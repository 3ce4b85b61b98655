// The built-in start-up services: each does nothing until its own code is written, except the
// network engine's start and the close that ends the process.
#include "QmxAppServices.h"

#include "NetManager.h"
#include "ThemeColorsWx.h"
#include "qmArtProvider.h"
#include "qmBmpProvider.h"
#include "qmMain.h"
#include "qmRes.h"

void qmStartupServices::InitBmpProvider() {
  // The high-resolution strips on a scaled display; the folders, volumes and files of the file
  // trees and the message boxes' signs come from the program's own pictures (the desktop's icon
  // theme would be read for them, a 512 px picture decoded for the floppy among them, when the
  // Places tree is first made).
  qmResImgLists::retinaDisplayDetected = korThemes::isRetinaDisplayAttached();
  ::InitBmpProvider();
  qmInitNativeProvider(qmBmpProvider::FileViewStrip(qmResImgLists::retinaDisplayDetected), &qmBmpProvider::ArtBitmap);
}

void qmStartupServices::InitNetwork(const wxString& tempPath) { kor::NetManager::ClassInit(tempPath); }

bool qmStartupServices::OpenRemoteFile(qmMain& frame, const wxString& text, long long line, long long column) {
  return frame.OpenRemoteFileAt(text, line, column);
}

bool qmStartupServices::OpenIfProject(qmMain& frame, const wxString& path) { return frame.OpenIfProject(path); }

bool qmStartupServices::LoadProject(qmMain& frame) { return frame.LoadProject(); }

void qmStartupServices::AutoLoadPlayMacro(qmMain& frame) { frame.AutoLoadPlayMacro(); }

void qmStartupServices::RestoreOpenFilesAndPerspective(qmMain& frame, const wxArrayString& files,
                                                       const wxString& perspective, const wxString& currentFile,
                                                       int viewIndex) {
  frame.RestoreOpenFilesAndPerspective(files, perspective, currentFile, viewIndex);
}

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
